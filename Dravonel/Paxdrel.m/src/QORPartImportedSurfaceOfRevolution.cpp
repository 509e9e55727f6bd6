// Importer of an exchange surface of revolution: the generatrix pieces swept about the axis, the
// full turn and its halves, the axis crossings and the map of the exchange parameters.
#include "QORPartImportedSurfaceOfRevolution.h"

#include "QORCurve.h"
#include "QORDXExchangeOptions.h"
#include "QORDXImportGeomOptions.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeMapping.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeGeneratrixCurveLimits.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeSurfaceOfRevolution.h"
#include "QORLine.h"
#include "QORMathConstants.h"
#include "QORMathPoint2D.h"
#include "QORPartCurveTools.h"
#include "QORPartError.h"
#include "QORPartImportedCurve.h"
#include "QORPartImportedRetrieveKOBodies.h"
#include "QORPartImportedSurfaceOfRevolutionSupport.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"
#include "QORRevolutionSurface.h"
#include "QORSurLimits.h"

#include <cmath>
#include <cstdlib>
#include <vector>

// Turns one exchange surface of revolution into revolution patches and keeps what is needed to
// place the input's p-curves on them. CreateC2 does the work in one pass: it converts the
// generatrix to curves, tests each against the axis, sweeps it, and cuts a full turn into two
// halves when splitting is on. On the way it fills the UV map, the breaking knots, the closure
// flags, _CanUse2D and the list of source curves. GetNewParams, GetBreakingKnots and
// RetrieveGeometry read that state, so they give useful answers after CreateC2 has run. An
// importer that reuses another's surfaces takes its knots from that first importer.
QOR_IMPLEMENT_CLASS(QORPartImportedSurfaceOfRevolution, QORClassPlain, QORPartImportedSurface,
                    QORNullLateType, "Dravonel")

using QORPartRevolutionSupport::Detail;
using QORPartRevolutionSupport::kClassName;

namespace {

constexpr const char* kSourceFile = "QORPartImportedSurfaceOfRevolution";
/// Lines the conversion's errors are raised from.
constexpr int kLineNoContainer = 215;
constexpr int kLineNoImporter = 262;
constexpr int kLineNoPieces = 301;
constexpr int kLineNotACurve = 372;
constexpr int kLineNoSurface = 418;
constexpr int kLineRethrow = 560;

constexpr const char* kKeySurRev = "QORPartImportedSurfaceOfRevolution.Error.SurRev";
constexpr const char* kKeySurRevBas = "QORPartImportedSurfaceOfRevolution.Error.SurRevBas";
constexpr const char* kKeyCatCrv = "QORPartImportedSurfaceOfRevolution.Error.SurRevCatCrv";
constexpr const char* kKeyIntersect = "QORPartImportedSurfaceOfRevolution.Error.SurRevIntersect";
constexpr const char* kKeyIntersectCor =
    "QORPartImportedSurfaceOfRevolution.Error.SurRevIntersectCor";
constexpr const char* kKeyModifAngle = "QORPartImportedSurfaceOfRevolution.Info.ModifAngle";
constexpr const char* kKeyInvParam = "QORPartImportedSurfaceOfRevolution.Warning.InvParamProfil";
constexpr int kKeySeverity = 0;

/// SplitCurveInTwo's tolerance for a generatrix halved at its middle (absolute).
constexpr double kHalfSplitTolerance = 0.002;
/// Answers of the axis test: both ends on the axis, a crossing elsewhere (or more).
constexpr int kAxisAtBothEnds = 2;
constexpr int kAxisCrossed = 3;
/// Factor of the model size for an unbounded generatrix side.
constexpr double kUnboundedFactor = 10.0;

const QORPartSettings::ImportedSurfaceOfRevolution& Settings() {
  return QORPartSettings::Loaded()._ImportedSurfaceOfRevolution;
}

// The exception raised here from CreateC2 is caught by that method's own handler, which may adjust
// the recorded status before throwing again.
[[noreturn]] void RaisePartError(int line) { (new QORPartError)->Throw(kSourceFile, line); }

// Deletes the generatrix pieces' list (the curves stay in the container) on every way out.
struct PieceList {
  QORListValQORBaseUnknown_var* list = nullptr;
  ~PieceList() { Drop(); }
  void Drop() {
    // Nulling the pointer after removal lets CreateC2 drop the list early; the destructor's later
    // Drop then no longer holds the old pointer.
    QORPartImportedElement::RemoveList(list);
    list = nullptr;
  }
};

void SendLimitsDetail(const char* head, const QORSurLimits& limits) {
  Detail("%s U = %g --> %g ; V = %g --> %g", head, limits.GetLowU(), limits.GetHighU(),
         limits.GetLowV(), limits.GetHighV());
}

// The V range of surface limited to [low, high].
void LimitV(QORSurface* surface, double low, double high) {
  QORSurLimits limits = surface->GetLimits();
  // The constructor takes both low values first and both high values after them (low U, low V,
  // high U, high V), so swapping the middle two arguments would mix the directions.
  surface->SetLimits(QORSurLimits(limits.GetLowU(), low, limits.GetHighU(), high));
}

} // namespace

QORPartImportedSurfaceOfRevolution::QORPartImportedSurfaceOfRevolution() {
  // 2D use starts switched off; CreateC2 turns it on once it knows the p-curve mode, and may turn
  // it off again when the map cannot hold.
  _CanUse2D = 0;
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedSurfaceOfRevolution");
}

QORPartImportedSurfaceOfRevolution::~QORPartImportedSurfaceOfRevolution() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedSurfaceOfRevolution");
  // GetBreakingKnots hands out these arrays without copying them, so pointers obtained from it end
  // with this object.
  delete[] _UBreakingKnots;
  _UBreakingKnots = nullptr;
  _NbUBreakingKnots = 0;
  delete[] _VBreakingKnots;
  _VBreakingKnots = nullptr;
  _NbVBreakingKnots = 0;
  delete _GeometryKO;
  _GeometryKO = nullptr;
}

// Replaces the whole array with a single value and sets the count with it, so count and array stay
// in step. A pointer handed out earlier for the same direction is no longer valid afterwards.
void QORPartImportedSurfaceOfRevolution::SetOneKnot(int& count, double*& knots, double value) {
  delete[] knots;
  knots = new double[1]{value};
  count = 1;
}

// Curve and code are appended together, so entry i of _GeometryKOTypes belongs to entry i of
// _GeometryKO. A null curve adds to neither list, and the curve list is created on first use.
void QORPartImportedSurfaceOfRevolution::RecordKO(QORCurve* curve, int code) {
  if (!curve)
    return;
  if (!_GeometryKO)
    _GeometryKO = new QORListPtrQORBaseUnknown;
  _GeometryKO->Append(curve);
  _GeometryKOTypes.Append(code);
}

// The base class computes the parameters first; _MappingUV is then applied to its result in place.
// newParams holds n interleaved pairs, so point i = 1 sits at indices 2 (U) and 3 (V). The base
// call runs even when n is zero or newParams is null.
void QORPartImportedSurfaceOfRevolution::GetNewParams(int n, double* newParams, double* oldParams) {
  QORPartImportedSurface::GetNewParams(n, newParams, oldParams);
  if (n <= 0 || !newParams)
    return;
  if (LevelReached(QORPartMessageLevel::kTexts)) {
    double c[6] = {};
    _MappingUV.GetCoef(c);
    Detail("[7509] -- Surface of Revolution -- Mapping UV : %g %g %g", c[0], c[1], c[2]);
    Detail("[7509] -- Surface of Revolution --              : %g %g %g", c[3], c[4], c[5]);
  }
  for (int i = 0; i < n; ++i) {
    // Both coordinates are read into one point before either is written back, since the map may
    // mix U and V.
    const QORMathPoint2D mapped =
        _MappingUV * QORMathPoint2D(newParams[2 * i], newParams[2 * i + 1]);
    newParams[2 * i] = mapped.GetX();
    newParams[2 * i + 1] = mapped.GetY();
    Detail("[7012] -- PCurve reparameterization -- New, New Point (%d/%d)  U = %g  V = %g", i + 1,
           n, newParams[2 * i], newParams[2 * i + 1]);
  }
}

// Direction 1 is U and 2 is V; another value gives a zero count and a null array. The caller
// receives the importer's own array and must not delete it.
void QORPartImportedSurfaceOfRevolution::GetBreakingKnots(int direction, int& count,
                                                          double*& knots) {
  count = 0;
  knots = nullptr;
  // A reusing importer made no conversion of its own: its p-curves break where the first
  // importer's patches meet.
  if (!_Converted && _FirstImporter) {
    _FirstImporter->GetBreakingKnots(direction, count, knots);
    return;
  }
  if (direction == 1) {
    count = _NbUBreakingKnots;
    knots = _UBreakingKnots;
  } else if (direction == 2) {
    count = _NbVBreakingKnots;
    knots = _VBreakingKnots;
  }
}

// CreateC2 collects the curves this hands on; if none were recorded there is no list and nothing
// is retrieved.
void QORPartImportedSurfaceOfRevolution::RetrieveGeometry(QORPartInterface* documentEngine,
                                                          QORBaseUnknown_var& input) {
  if (!_GeometryKO || !documentEngine)
    return;
  QORPartImportedRetrieveKOBodies retrieve(documentEngine, input, _ExchangeErr);
  retrieve.Run(*_GeometryKO, &_GeometryKOTypes);
}

// Tries the limits interface of the surface first and falls back to the parameter extents of the
// curve. Returns E_FAIL if neither interface is available. The caller should preset min and max,
// because a side with neither a limit point nor the unbounded flag keeps its incoming value.
// Points handed back belong to the caller, who releases them with free.
HRESULT QORPartImportedSurfaceOfRevolution::ManageGeneratrixCurveLimits(
    QORBaseUnknown_var& curve, QORBaseUnknown_var& limits, QORGeoFactory* container,
    double*& startPoint, double*& endPoint, double& min, double& max) {
  HRESULT result = E_FAIL;
  QORIExchangeGeneratrixCurveLimits_var generatrixLimits(limits.Ptr());
  if (generatrixLimits && container) {
    double lo = 0.0;
    double hi = 0.0;
    short unbounded = 0;
    const HRESULT read =
        generatrixLimits->GetGeneratrixCurveLimits(1, startPoint, endPoint, lo, hi, unbounded);
    if (SUCCEEDED(read)) {
      double modelSize = container->GetModelSize();
      if (Settings().QORDXSuite358927_1 == 1)
        modelSize *= kUnboundedFactor;
      // Each side is settled separately: a limit point brings its own parameter, otherwise an
      // unbounded curve runs to the model size. With a start point at 2, no end point, the flag
      // set and a model size of 1000, the range is 2 to 1000, or 2 to 10000 when the setting
      // applies the factor.
      if (startPoint)
        min = lo;
      else if (unbounded == 1)
        min = -modelSize;
      if (endPoint)
        max = hi;
      else if (unbounded == 1)
        max = modelSize;
      Detail("[7528] -- Surface of Revolution -- Param of generatrix curve from "
             "GetGeneratrixCurveLimits -- Input Min = %g ; Input Max = %g",
             min, max);
      return S_OK;
    }
  }
  QORIExchangeCurve_var exchangeCurve(curve.Ptr());
  if (exchangeCurve) {
    result = exchangeCurve->GetParamExtents(&min, &max);
    if (result == S_OK)
      Detail("[7529] -- Surface of Revolution -- Param of generatrix curve from GetParamExtents "
             "-- Input Min = %g ; Input Max = %g",
             min, max);
    else
      Detail("[7513] -- Surface of Revolution -- NO Param of generatrix (default param are Min = "
             "0.0 and Max = 1.0 ) ");
  }
  return result;
}

// Appends the patches to surfaces and returns the grid counts through nbU and nbV. Without a part
// interface it leaves all three untouched; with an input that is not a surface of revolution it
// returns zero counts and does not mark itself converted. Failures leave as a QORError after the
// status has been recorded.
void QORPartImportedSurfaceOfRevolution::CreateC2(QORListPtrQORSurface& surfaces, int& nbU,
                                                  int& nbV) {
  if (!_PartInterface)
    return;
  // The list and the generatrix are declared outside the try block: the handler still needs the
  // generatrix to query its status, and the list is released even when the handler throws again.
  PieceList pieces;
  QORIExchangeCurve_var generatrix;
  try {
    SendEntry("CreateC2", kClassName);
    nbU = 0;
    nbV = 0;
    QORIExchangeSurfaceOfRevolution_var revolution(_InputSurface.Ptr());
    if (!revolution)
      return;
    // Set before the steps that can fail; from here on GetBreakingKnots answers from this
    // importer's own arrays, no longer from the first importer's.
    _Converted = 1;
    PartTracePut(2, "Create SurfaceOfRevolution in Part \n");
    QORPartImportedSurfaceSupport::TraceInputName(_InputSurface.Ptr(), "%s\n", "%s\n");

    double axis[3] = {};
    double origin[3] = {};
    double a0 = 0.0;
    double a1 = 0.0;
    revolution->GetSurfaceOfRevolutionDataGeom(axis, origin, &a0, &a1, generatrix);

    QORGeoFactory_var container = _PartInterface->GetGeometricContainer();
    if (!container) {
      SendNoContainer();
      RaisePartError(kLineNoContainer);
    }
    const double resolution = container->GetResolution();

    // Full turn: the surfaces make one whole turn from the start angle, so that the exchange
    // angle a0 (where the input's angles start) lands where the patches start; from 0 instead,
    // every p-curve of a turn starting elsewhere would be turned by a0.
    Detail("[7501] -- Surface of Revolution -- InitialStartAngle %g -- InitialEndAngle %g", a0, a1);
    // The resolution lets a turn that falls just short of 2 Pi count as full. With a0 = 1 and a1 =
    // 7.2831853, the range becomes exactly 1 to 1 + 2 Pi; a longer input range is cut to one turn
    // as well.
    bool full = a1 - a0 + resolution >= QOR2PI;
    double startAngle = a0;
    double endAngle = a1;
    if (full) {
      endAngle = startAngle + QOR2PI;
      _IsClosed = 1;
      // This flag describes the input and stays set even if an axis crossing later reduces the
      // patches to a half turn, whereas _IsClosed is cleared in that case.
      _IsInputClosedV = 1;
      Detail("[7502] -- Surface of Revolution -- Closed Surface / ModifiedStartAngle %g -- "
             "ModifiedEndAngle %g",
             startAngle, endAngle);
    }

    // The generatrix's importer.
    PartTracePut(4, "Create of Generatrix in Part \n");
    QORIExchangeElement_var handle;
    IID type{};
    // The importer is first asked for by curve type; the static mapping is tried only if that
    // gives no handle. A missing generatrix, a missing handle and a handle of another class all
    // end in the same error below.
    if (generatrix && SUCCEEDED(generatrix->GetCurveType(&type)))
      handle = _PartInterface->CreateOutputElement(type);
    if (!handle && generatrix)
      if (const QORExchangeMapping* mapping = StaticMapping())
        handle = QORIExchangeElement_var(mapping->Construct(generatrix.Ptr()).Ptr());
    auto* curveImporter = dynamic_cast<QORPartImportedCurve*>(handle.GetImpl());
    if (!curveImporter) {
      PartTracePut(4, "Type of Generatrix is not known ...\n");
      PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kNotSupportedOther);
      SendAboutInput(kKeySurRev, kKeySeverity);
      RaisePartError(kLineNoImporter);
    }

    // Splitting is the default when there are no geometry options. The same value decides here
    // about closed generatrices and further down about halving a full turn, so the two follow one
    // setting.
    unsigned char split = 1;
    if (const QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance())
      options->GetSplitSurfaceMode(split);
    if (split != 0)
      curveImporter->SplitIfClosed();

    // The generatrix range the exchange limits give, and the limit points for its importer.
    bool hasRange = false;
    double rangeMin = 0.0;
    double rangeMax = 1.0;
    // When this setting is off, or no range can be read, hasRange stays false and the final map
    // reads the curve's extents itself.
    if (Settings().QORDXConvergence358927Back == 1) {
      QORBaseUnknown_var curveHandle(generatrix.Ptr());
      double* startPoint = nullptr;
      double* endPoint = nullptr;
      if (ManageGeneratrixCurveLimits(curveHandle, _InputSurface, container.Ptr(), startPoint,
                                      endPoint, rangeMin, rangeMax) == S_OK) {
        hasRange = true;
        curveImporter->SetLimitsForGeneratrixCurve(startPoint, endPoint);
      }
      // Released whether or not the limits were accepted; free does nothing for a point that was
      // not supplied.
      std::free(startPoint);
      std::free(endPoint);
    }

    QORBaseUnknown_var generatrixInput(generatrix.Ptr());
    pieces.list = curveImporter->CreateInBrastin(generatrixInput, _PartInterface);
    // Asked after the conversion of the curve. The axis test below can still set this flag for a
    // generatrix that is open itself but has both ends on the axis.
    _IsInputClosedU = curveImporter->IsInputCurveClosed();
    if (_IsInputClosedU)
      Detail("[7417] - Revolution Surface - Is Closed in U");
    if (_IsInputClosedV)
      Detail("[7427] - Revolution Surface - Is Closed in V");
    if (!pieces.list) {
      SendAboutInput(kKeySurRevBas, kKeySeverity);
      PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kDegenerate);
      RaisePartError(kLineNoPieces);
    }

    // The axis frame.
    double reference[3] = {};
    // The reference direction is optional. Without one the frame helper receives null instead of
    // the zero vector the array starts with.
    const bool hasReference = revolution->GetReferenceDirection(reference) == S_OK;
    if (hasReference)
      Detail("[7503] -- Surface of Revolution -- RefDirection X = %g Y = %g Z = %g", reference[0],
             reference[1], reference[2]);
    const QORMathAxis frame =
        QORPartRevolutionSupport::RevolutionFrame(origin, axis, hasReference ? reference : nullptr);
    // Taken from the finished frame instead of the raw input arrays, so the line used in the axis
    // test and the swept surfaces share one axis.
    const QORMathPoint axisOrigin = frame.GetOrigin();
    const QORMathVector axisDirection = frame.GetThirdDirection();
    PartTracePrint(6, "Origine de l'axe de Revo:[%f,%f,%f]\n", origin[0], origin[1], origin[2]);
    PartTracePrint(6, "Axe de Revolution:[%f,%f,%f]\n", axisDirection.GetX(), axisDirection.GetY(),
                   axisDirection.GetZ());
    PartTracePrint(6, "Axe de Revolution non norme:[%f,%f,%f]\n", axis[0], axis[1], axis[2]);

    // The 2D road.
    short pcurveMode = 1;
    bool twoDTaken = false;
    {
      QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
      if (options && options->FullTopoMode() == 0) {
        pcurveMode = -1;
        if (const QORDXImportGeomOptions* geometry = QORDXImportGeomOptions::GetInstance())
          geometry->GetModeImportPCurves(pcurveMode);
        if (pcurveMode > 0)
          _CanUse2D = 1;
        twoDTaken = true;
      }
    }

    const int n = pieces.list->Size();
    Detail("[7504] -- Surface of Revolution -- List Of Generatrix Size = %d", n);
    if (n != 1)
      Detail("[7510] -- Surface of Revolution -- Not ONE (and only ONE) HRX curve as Surface of "
             "Revolution Generatix... ");

    QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
    // The lists count from 1 and surfaces may already hold entries from the caller. With three
    // present, this conversion starts at position 4, and the later loops begin there so as to
    // leave the earlier entries alone.
    const int firstOut = surfaces.Size() + 1;
    int created = 0;
    int converted = 0;
    bool notACurve = false;
    bool cylinderFlag = false;
    // Per converted piece: its first patch's position in surfaces and whether it has a second.
    std::vector<int> firstOfPiece;
    for (int k = 1; k <= n; ++k) {
      QORCurve* piece = dynamic_cast<QORCurve*>((*pieces.list)[k].Ptr());
      QORCurve* secondHalf = nullptr;
      bool firstConversion = true;
      // Runs once for an ordinary piece and twice for a halved one, with the second half taking
      // the place of piece on the second pass.
      while (true) {
        if (!piece) {
          SendAboutInput(kKeyCatCrv, kKeySeverity);
          notACurve = true;
          break;
        }
        if (firstConversion)
          Detail("[7522] -- Surface of Revolution -- Generatrix Curve # %d Param = %g --> %g", k,
                 piece->GetLimits().GetStart(), piece->GetLimits().GetEnd());

        // Where the piece meets the axis.
        int h = 0;
        double crossing = 0.0;
        QORLine* axisLine = container->CreateLine(axisOrigin, axisDirection);
        if (axisLine) {
          // Recorded before the test runs, so the curve is already in the list if the test throws.
          // Only the first pass records, which keeps the uncut source curve and not its halves.
          if (firstConversion)
            RecordKO(piece, kKOWithAxisTest);
          h = tools->IsCurveIntersectingAxis(piece, axisLine, container.Ptr(), crossing);
          if (h == kAxisAtBothEnds) {
            _IsInputClosedU = 1;
            Detail("[7417] - Revolution Surface - Is Closed in U");
          }
          Detail("[7530] -- Surface of Revolution -- IsCurveIntersectingAxis returns %d", h);
          if (full)
            Detail("[7531] -- Surface of Revolution -- Full revolution (2 Pi) ");
          if (h == kAxisAtBothEnds && Settings().QORDXSplitHalfCircle == 0) {
            Detail("[7532] -- Surface of Revolution -- !! Generatrix intersects Axis twice, at "
                   "extremities... ");
            Detail("%32s==> If the face is KO, set the variable QORDXSplitHalfCircle then retry "
                   "the import... ",
                   "");
          }
          if (h > kAxisAtBothEnds) {
            Detail("[7533] -- Surface of Revolution -- !! Generatrix intersects Axis more than "
                   "twice and/or otherwise than at extremities !! ");
            Detail("%32s==> This could generates invalid or unsupported geometry... ", "");
          }
          // The line serves the test alone; left in place, the container would gain one extra line
          // per pass.
          container->Remove(axisLine);
        } else if (firstConversion) {
          RecordKO(piece, kKOBeforeAxisTest);
        }

        // A piece with both ends on the axis is halved on request.
        if (h == kAxisAtBothEnds && Settings().QORDXSplitHalfCircle == 1 && split != 0 &&
            firstConversion) {
          Detail("[7505] -- Surface of Revolution -- Curve from generatrix Split in 2 ");
          // The halves are cut from two clones, so the source piece in the list keeps its limits.
          // A half circle with its diameter on the axis becomes two quarter arcs that each touch
          // the axis at one end. If cloning or cutting fails, the clones are removed and the piece
          // is swept whole.
          QORCurve* first = tools->CloneCurve(piece, container.Ptr());
          QORCurve* second = tools->CloneCurve(piece, container.Ptr());
          if (first && second && tools->SplitCurveInTwo(first, second, kHalfSplitTolerance) == 1) {
            piece = first;
            secondHalf = second;
          } else {
            if (first)
              container->Remove(first);
            if (second)
              container->Remove(second);
          }
        }

        // The crossing is reported and the status set to invalid, yet the conversion goes on with
        // a reduced shape. An ellipse keeps its low limit and ends at the crossing: 0 to 6.28 with
        // a crossing at 3.14 becomes 0 to 3.14.
        if (h >= kAxisCrossed) {
          SendAboutInput(kKeyIntersect, kKeySeverity);
          if (piece->IsAKindOf("QOREllipse")) {
            QORCrvLimits limits = piece->GetLimits();
            limits.SetHigh(crossing);
            piece->SetLimits(limits);
            SendAboutInput(kKeyIntersectCor, kKeySeverity);
          }
          PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kInvalid);
          // Off the 2D road, a sweep longer than Pi is reduced to Pi from the same start, for
          // example 0 to 2 Pi becomes 0 to Pi. Clearing full makes this piece and the later ones
          // produce one patch each and keeps nbV at 1.
          if (!twoDTaken && endAngle - startAngle > QORPI) {
            endAngle = startAngle + QORPI;
            full = false;
            _IsClosed = 0;
            SendAboutInput(kKeyModifAngle, kKeySeverity);
            // The earlier pieces follow the half turn: their second halves go, their first
            // patches keep the half turn, so the grid stays one row of patches.
            for (std::size_t p = 0; p < firstOfPiece.size(); ++p) {
              const int at = firstOfPiece[p];
              QORSurface* kept = surfaces[at];
              if (kept)
                LimitV(kept, startAngle, endAngle);
            }
            // Runs from the end so that a removal does not shift the positions still to be
            // visited, which firstOfPiece refers to. With first patches at 1 and 3, positions 4
            // and 2 are removed.
            for (int at = surfaces.Size(); at >= firstOut; --at) {
              bool isFirst = false;
              for (int f : firstOfPiece)
                isFirst = isFirst || f == at;
              if (!isFirst) {
                if (QORSurface* dropped = surfaces[at])
                  container->Remove(dropped);
                surfaces.RemovePosition(at);
                --created;
              }
            }
            // The kept patches now lie next to each other, so their positions are numbered again:
            // 1 and 3 become 1 and 2.
            for (std::size_t p = 0; p < firstOfPiece.size(); ++p)
              firstOfPiece[p] = firstOut + static_cast<int>(p);
          }
        }

        if (notACurve) {
          pieces.Drop();
          RaisePartError(kLineNotACurve);
        }

        // The patches of the piece.
        PartTracePrint(4, "Creation of the %d RevolutionSurface \n", converted + 1);
        // Read after the axis test, which may just have cleared full. Both patches are created
        // over the whole turn and are cut to their halves only after recognition, mapping and
        // balancing.
        const bool halves = split != 0 && full;
        QORSurface* s1 = container->CreateRevolutionSurface(piece, frame, startAngle, endAngle);
        QORSurface* s2 = nullptr;
        if (halves) {
          s2 = container->CreateRevolutionSurface(piece, frame, startAngle, endAngle);
          created += 2;
          Detail("[7511] -- Surface of Revolution -- 2 surfaces have been created with HRXIDs : "
                 "%u and %u",
                 s1 ? s1->GetPersistentTag() : 0u, s2 ? s2->GetPersistentTag() : 0u);
        } else {
          created += 1;
          Detail("[7512] -- Surface of Revolution -- 1 surface has been created with HRXIDs : %u",
                 s1 ? s1->GetPersistentTag() : 0u);
        }
        // A missing first patch is fatal, so its partner is removed from the container before the
        // error. A missing second patch is tolerated and shows up in the patch count check at the
        // end.
        if (!s1) {
          if (s2)
            container->Remove(s2);
          PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kDegenerate);
          SendAboutInput(kKeySurRev, kKeySeverity);
          pieces.Drop();
          RaisePartError(kLineNoSurface);
        }
        // Read before recognition, so the map of this piece is built on the limits of the surface
        // as it was swept, with U along the generatrix and V as the angle.
        const QORSurLimits l1 = s1->GetLimits();

        // With a single piece on the 2D road, a cylinder (or sphere) is looked for.
        if (pcurveMode > 0 && n == 1) {
          Detail("[7506] -- Surface of Revolution -- Surface To Canonic  ");
          PartTracePut(4, "reconnaissance de Cylindre \n");
          if (RecognizeCanonic(container.Ptr(), s1, l1, _MappingUV, true))
            cylinderFlag = true;
          if (s2) {
            // The second patch covers the same turn as the first, so its map goes into a throwaway
            // transformation and cannot overwrite the one the first patch put in _MappingUV.
            QORMathTransformation2D dropped;
            RecognizeCanonic(container.Ptr(), s2, s2->GetLimits(), dropped, false);
          }
          PartTracePut(4, "fin de reconnaissance de Cylindre \n");
          _CanUse2D = 1;
        }

        // The exchange parameters onto this piece's patch.
        double g0 = 0.0;
        double g1 = 1.0;
        const HRESULT extents =
            generatrix ? generatrix->GetParamExtents(&g0, &g1) : static_cast<HRESULT>(E_FAIL);
        if (extents == E_FAIL) {
          // Without extents no exchange parameter can be placed on the patches.
          _CanUse2D = 0;
          if (LevelReached(QORPartMessageLevel::kTexts)) {
            Detail("[7519] -- Surface of Revolution -- NO Param of generatrix ");
            SendAboutInput(kKeyInvParam, kKeySeverity);
          }
        } else {
          Detail("[7518] -- Surface of Revolution -- Param of generatrix %g --> %g", g0, g1);
        }
        SendLimitsDetail("[7960] -- Surface of Revolution -- Param of surface ", l1);
        // Exchange generatrix parameters go onto U and exchange angles onto V. Unless a cylinder
        // is recognized or the p-curve mode is 0, a second call below does the same for the range
        // of all the patches together.
        SetNewParametrisation(g0, g1, l1.GetLowU(), l1.GetHighU(), a0, a1, l1.GetLowV(),
                              l1.GetHighV());
        SendLimitsDetail("[7961] -- Surface of Revolution -- SetNewParametrisation ", l1);

        // Stored before the append, so it is the position s1 is about to take; the half turn
        // correction of a later piece relies on it.
        firstOfPiece.push_back(surfaces.Size() + 1);
        surfaces.Append(s1);
        Detail("[7525] -- Surface of Revolution -- 1 surface has been added with HRXIDs : %u",
               s1->GetPersistentTag());
        if (halves && s2) {
          surfaces.Append(s2);
          Detail("[7525] -- Surface of Revolution -- 2nd surface has been added with HRXIDs : %u",
                 s2->GetPersistentTag());
        }
        ++converted;
        if (!secondHalf)
          break;
        piece = secondHalf;
        secondHalf = nullptr;
        firstConversion = false;
      }
    }

    // The grid counts.
    nbU = converted;
    nbV = 1;
    if (split != 0 && full) {
      if (cylinderFlag) {
        nbU = 2;
        nbV = 1;
      } else {
        nbV = 2;
      }
    }
    pieces.Drop();

    const int made = surfaces.Size() - firstOut + 1;
    if (!cylinderFlag && made > 1) {
      QORListPtrQORSurface own;
      // Only the patches of this conversion are passed on, not those the caller already had in
      // surfaces.
      for (int i = firstOut; i <= surfaces.Size(); ++i)
        own.Append(surfaces[i]);
      BalancePatches(own, axisOrigin, axisDirection, container.Ptr());
    }

    // Half turns.
    if (split != 0 && full) {
      // Relies on the two patches of a piece being appended in pairs: the odd one takes the lower
      // half, the even one the upper. For V from 0 to 6.28 they get 0 to 3.14 and 3.14 to 6.28.
      // The middle is taken from the whole range before either limit changes. A cylinder is cut
      // along U instead.
      for (int i = firstOut; i <= surfaces.Size(); ++i) {
        QORSurface* patch = surfaces[i];
        if (!patch)
          continue;
        const int index = i - firstOut + 1;
        const QORSurLimits limits = patch->GetLimits();
        const QORSurParam middle = limits.GetMiddle();
        if (!cylinderFlag) {
          if (index % 2 == 1)
            LimitV(patch, limits.GetLowV(), middle.GetParamV());
          else
            LimitV(patch, middle.GetParamV(), limits.GetHighV());
        } else if (index % 2 == 1) {
          patch->SetLimits(QORSurLimits(limits.GetLowU(), limits.GetLowV(), middle.GetParamU(),
                                        limits.GetHighV()));
        } else {
          patch->SetLimits(QORSurLimits(middle.GetParamU(), limits.GetLowV(), limits.GetHighU(),
                                        limits.GetHighV()));
          // The middle of the full U range is where the two cylinder halves meet, so a p-curve
          // crossing it has to break there.
          if (_CanUse2D)
            SetOneKnot(_NbUBreakingKnots, _UBreakingKnots, middle.GetParamU());
        }
      }
    }

    // The box of the patches and the final map.
    QORSurLimits box;
    for (int i = firstOut; i <= surfaces.Size(); ++i) {
      QORSurface* patch = surfaces[i];
      if (!patch)
        continue;
      const QORSurLimits limits = patch->GetLimits();
      // An empty box has no range to extend, so the first patch supplies it whole and the
      // following ones enlarge it.
      if (box.IsEmpty())
        box = limits;
      else
        box.AddInside(limits);
      Detail("[7517] -- Surface of Revolution -- Param of surface # %d U = %g --> %g ; V = %g --> "
             "%g",
             i - firstOut + 1, limits.GetLowU(), limits.GetHighU(), limits.GetLowV(),
             limits.GetHighV());
    }
    // A cylinder is left out because its map was settled during the piece loop and its angle runs
    // along U, while this step assumes the angle along V.
    if (pcurveMode != 0 && !cylinderFlag && !box.IsEmpty()) {
      if (made > 1) {
        const QORSurParam middle = box.GetMiddle();
        // The pieces must follow one another along U for the union's map to hold; at most one
        // U knot is kept, so more than two pieces also leave the loops to be trimmed in 3D.
        bool tiling = converted <= 2;
        const int perPiece = nbV;
        // With nbV patches per piece, piece p starts at firstOut + p * nbV, so for two per piece
        // the starts are 1 and 3. U ranges 0 to 2 and 2 to 5 follow one another; 0 to 2 and 0 to 3
        // do not, and the 2D road is then closed and no U knot is stored.
        for (int p = 1; tiling && p < converted; ++p) {
          QORSurface* before = surfaces[firstOut + (p - 1) * perPiece];
          QORSurface* after = surfaces[firstOut + p * perPiece];
          tiling = before && after &&
                   std::fabs(after->GetLowParam().GetParamU() -
                             before->GetHighParam().GetParamU()) <= resolution;
        }
        if (converted > 1 && !tiling) {
          _CanUse2D = 0;
        } else if (nbU == 2) {
          const double knot = surfaces[firstOut]->GetHighParam().GetParamU();
          SetOneKnot(_NbUBreakingKnots, _UBreakingKnots, knot);
          Detail("[7817] -- Surface of Revolution -- _UBreakingKnots %g", knot);
        }
        if (nbV == 2) {
          // The box spans the whole turn again after the cut, so its middle is the edge shared by
          // the two half turns: Pi for a turn from 0.
          SetOneKnot(_NbVBreakingKnots, _VBreakingKnots, middle.GetParamV());
          Detail("[7818] -- Surface of Revolution -- _VBreakingKnots %g", middle.GetParamV());
        }
      }
      // The range from the exchange limits is preferred, since it also covers trimmed and
      // unbounded generatrices; otherwise the curve's extents are used, starting from 0 and 1.
      double g0 = rangeMin;
      double g1 = rangeMax;
      if (!hasRange) {
        g0 = 0.0;
        g1 = 1.0;
        if (generatrix)
          generatrix->GetParamExtents(&g0, &g1);
      }
      SetNewParametrisation(g0, g1, box.GetLowU(), box.GetHighU(), a0, a1, box.GetLowV(),
                            box.GetHighV());
      SendLimitsDetail("[7516] -- Surface of Revolution -- SetNewParametrisation (2) ", box);
    }

    QORListValQORBaseUnknown_var list;
    // The order is piece by piece, with the two halves of a piece next to each other. It must
    // agree with the nbU and nbV passed along with the list.
    for (int i = firstOut; i <= surfaces.Size(); ++i)
      if (QORSurface* patch = surfaces[i])
        list.Append(QORBaseUnknown_var(patch));
    CreateWorkingSurfaces(&list, nbU, nbV);

    if (LevelReached(QORPartMessageLevel::kErrors)) {
      // Only reports and changes nothing. Patches created, patches listed and grid cells should
      // agree: three pieces in a full turn give 6, 6 and 3 x 2.
      if (created == made && made == nbU * nbV)
        Detail("[7515] -- Surface of Revolution -- Nb of patches =  %d", made);
      else
        Detail("[7514] -- Surface of Revolution -- !!! Nb of patches is not correct !!! Nb of "
               "created faces =  %d ... List Size =  %d ... But Nb U x Nb V =  %d",
               created, made, nbU * nbV);
    }
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    SendException("CreateC2", kClassName);
    if (generatrix) {
      // A generatrix that was itself degenerate or not supported explains the failure, so the
      // surface's status is replaced by kNotSupportedOther, even if a more general one was set
      // before the throw.
      const int status = GetSpecialStatus(generatrix.Ptr());
      if (status == QORPartStatus::kDegenerate || status == QORPartStatus::kNotSupported) {
        PartTracePut(1, " Generatrix not supported... ");
        PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kNotSupportedOther);
      }
    }
    error->Throw(kSourceFile, kLineRethrow);
  }
}
