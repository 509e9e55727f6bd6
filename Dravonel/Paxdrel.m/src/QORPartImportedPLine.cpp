// Importer of an exchange p-line as modeler p-lines on the C2 patches of its support.
#include "QORPartImportedPLine.h"

#include "QORBreakPCurveImport.h"
#include "QORDXStats.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeResultTable.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORIExchangeBSplinePCurve.h"
#include "QORIExchangePCurve.h"
#include "QORIExchangePLine.h"
#include "QORIExchangeProperty.h"
#include "QORKnotVector.h"
#include "QORMathDirection2D.h"
#include "QORMathPoint2D.h"
#include "QORMathSetOfPoints.h"
#include "QORMultiSurface.h"
#include "QORPCurve.h"
#include "QORPLine.h"
#include "QORPLineOnMultiSurface.h"
#include "QORPartError.h"
#include "QORPartImportedSurface.h"
#include "QORPartImportedWorkingSurface.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"
#include "QORSoftwareConfiguration.h"
#include "QORSurLimits.h"
#include "QORTolerance.h"
#include "QORXGMElementsManager.h"
#include "QORXGMPLineCurve.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Turns one exchange p-line, or a two-pole B-spline p-curve, into a straight 2D segment and lays
// it on the patches of the support surface. Both creation entries reduce their input to four
// numbers (start u, v, end u, v), orient them, pass them through the support's parameter change
// and then build one modeler p-line per patch crossed. A null list means failure, while an empty
// list means that the grid operator made nothing. Separately, GetXGMElement fills an XGM line for
// the same input, which the base class uses for its 3D fallback. Everything relies on the support
// surface held by the base class.
QOR_IMPLEMENT_CLASS(QORPartImportedPLine, QORClassPlain, QORPartImportedPCurve, QORNullLateType,
                    "Dravonel")

namespace {

constexpr const char* kSourceFile = "QORPartImportedPLine";
// Fixed lines of the errors this importer raises.
constexpr int kLineNoContainer = 1393;
// Used when the handler of CreateInBrastin raises again what it caught. The missing-container
// error is thrown inside the same try block, so it passes through that handler too.
constexpr int kLineCaught = 1376;
constexpr int kLineNoContainerPBSpline = 1405;
constexpr int kLineCaughtPBSpline = 1402;
constexpr int kLineNoContainerOld = 1443;

constexpr const char* kKeyNoContainer = "QORPartImported.Error.GeomFact";
constexpr const char* kKeyNewLine = "QORPartImportedPLine.Error.NewLineCreation";

/// Statistics timers of the creation and of the fill of an XGM element.
constexpr int kTimerXGMCreate = 30;
// Same number as in the base class, so the support fill there and the line fill here are both
// charged to one timer.
constexpr int kTimerXGMFill = 31;

/// Half-length, in model sizes, of the segment made for an unbounded p-line.
constexpr double kUnboundedHalfLength = 10.0;

// A null sink answers false, so a call guarded by this test may dereference the sink without a
// check of its own.
bool LevelReached(const QORExchangeErr* sink, int level) {
  return sink && sink->GetCurLevel() >= level;
}

// The sink must not be null: it is dereferenced at once, and callers test LevelReached first.
void SendText(QORExchangeErr* sink, const char* text) {
  sink->PutUnicodeMessage(QORUnicodeString(text), QORPartMessageLevel::kTexts,
                          QORExchangeErr::kDetailTextKind);
}

// The p-lines of list leave the container with it: nobody would refer to them any more.
void DropWithPCurves(QORListValQORBaseUnknown_var*& list, QORGeoFactory* container) {
  if (!list)
    return;
  // Without a container only the list itself is freed. The list must still be whole here, because
  // its entries are the only way to find the p-lines to remove.
  if (container)
    for (int i = 1; i <= list->Size(); ++i)
      container->Remove(dynamic_cast<QORIHRXObject*>((*list)[i].Ptr()));
  QORPartImportedElement::RemoveList(list);
  list = nullptr;
}

// The segment P + s0 D to P + s1 D into points (start u, v, end u, v).
void Segment(const QORMathPoint2D& p, const QORMathVector2D& d, double s0, double s1,
             double* points) {
  // With P = (1, 2), D = (1, 0), s0 = 3 and s1 = 5, the result is (4, 2) to (6, 2). Nothing
  // requires s0 < s1; swapped values give the reversed segment.
  points[0] = p.GetX() + s0 * d.GetX();
  points[1] = p.GetY() + s0 * d.GetY();
  points[2] = p.GetX() + s1 * d.GetX();
  points[3] = p.GetY() + s1 * d.GetY();
}

} // namespace

QORPartImportedPLine::QORPartImportedPLine() {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedPLine");
}

QORPartImportedPLine::~QORPartImportedPLine() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedPLine");
}

// Looks at working surface 0 only. It tells whether the support has any geometry to lay a p-line
// on, not whether every patch has its surface.
bool QORPartImportedPLine::SupportHasSurface() const {
  if (!_SupportSurface)
    return false;
  QORPartImportedWorkingSurface* working = _SupportSurface->GetOneOfWorkingSurface(0);
  return working && working->GetSurface();
}

// Swaps the two ends in place when the p-curve runs against its geometry: (0, 0, 1, 2) becomes (1,
// 2, 0, 0). Both callers run it before the support's parameter change, so the traced coordinates
// are still those of the input.
void QORPartImportedPLine::OrientAndTrace(double* points, const QORBaseUnknown_var&) {
  if (IsOpposedToGeometry()) {
    std::swap(points[0], points[2]);
    std::swap(points[1], points[3]);
    PartTracePut(4, "Line has been inverted\n");
  }
  PartTracePut(2, "Create Line in Part:\n");
  PartTracePrint(6, "StartPoint :X=%f,Y=%f\n", points[0], points[1]);
  PartTracePrint(6, "EndPoint   :X=%f,Y=%f\n", points[2], points[3]);
}

// Tries three sources for the segment in turn: the end points, the line cut by its parameter
// extents, then the line cut at a fixed multiple of the model size. Unreadable input or a support
// without a surface gives null. Exceptions are raised again for CreateListOfPCurves, which lets a
// stop of the import through and turns other errors into a missing list.
QORListValQORBaseUnknown_var*
QORPartImportedPLine::CreateInBrastin(QORBaseUnknown_var& input, QORPartInterface* documentEngine) {
  if (!documentEngine)
    return nullptr;
  // List and container are declared outside the try so that the handler can still reach them and
  // take the p-lines already made out of the container.
  QORListValQORBaseUnknown_var* list = nullptr;
  QORGeoFactory_var container;
  try {
    container = documentEngine->GetGeometricContainer();
    if (!container) {
      if (QORExchangeErr* sink = GetExchangeErr())
        sink->PutMsg(kKeyNoContainer, QORPartCatalog::kImport);
      (new QORPartError)->Throw(kSourceFile, kLineNoContainer);
    }
    QORIExchangeProperty_var property(input);
    QORIExchangePLine_var pline(input);
    QORIExchangePCurve_var pcurve(input);
    // Both interfaces are needed: the end points and the extents come from the p-curve one, the
    // origin and direction from the p-line one.
    if (!pline || !pcurve)
      return nullptr;

    double points[4] = {0.0, 0.0, 0.0, 0.0};
    if (pcurve->GetEndPoints(&points[0], &points[2]) != S_OK) {
      double origin[2] = {0.0, 0.0};
      double direction[2] = {0.0, 0.0};
      // Without end points the line data are all there is: a p-line that gives none is
      // unreadable, and nothing is made for it.
      if (pline->GetLineData(origin, direction) != S_OK)
        return nullptr;
      const QORMathPoint2D p(origin[0], origin[1]);
      const QORMathDirection2D d(direction[0], direction[1]);
      double t0 = 0.0;
      double t1 = 0.0;
      // Extents are parameters along the line counted from its origin, so they go straight into
      // Segment as s0 and s1.
      if (pcurve->GetPParamExtents(&t0, &t1) == S_OK) {
        Segment(p, d, t0, t1, points);
      } else {
        const double half = kUnboundedHalfLength * container->GetModelSize();
        Segment(p, d, -half, half, points);
      }
    }
    OrientAndTrace(points, input);

    if (!SupportHasSurface())
      return nullptr;
    // The same array is input and output, and 2 is the number of points. It has to come before the
    // creation, which compares the segment with the patches in the support's parameters.
    _SupportSurface->GetNewParams(2, points, points);
    QORBaseUnknown_var unused;
    list = CreateNewPLine(points, unused, documentEngine);
    // Only a null list is reported here. An empty one is returned without this message, and
    // RetrieveGeometry then tries a 3D curve instead.
    if (!list && LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
      _ExchangeErr->PutMsgPard(property.Ptr(), kKeyNewLine, QORPartCatalog::kImport,
                               QORPartMessageLevel::kErrors);
    return list;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(2, "<E> Exception capturee dans QORPartImportedPLine::CreateInBrastin !!!\n");
    DropWithPCurves(list, container.Ptr());
    error->Throw(kSourceFile, kLineCaught);
  }
}

// Handles a B-spline p-curve that is really a segment. Only the p-curve interface is required at
// first; the B-spline one matters when there are no end points, and then anything but two poles
// gives null. Unlike CreateInBrastin, it records the first p-line made as the result of the input.
QORListValQORBaseUnknown_var*
QORPartImportedPLine::CreateInBrastinFromPBSpline(QORBaseUnknown_var& input,
                                                  QORPartInterface* documentEngine) {
  if (!documentEngine)
    return nullptr;
  QORListValQORBaseUnknown_var* list = nullptr;
  QORGeoFactory_var container;
  try {
    container = documentEngine->GetGeometricContainer();
    if (!container) {
      if (_ExchangeErr)
        _ExchangeErr->PutMsg(kKeyNoContainer, QORPartCatalog::kImport);
      (new QORPartError)->Throw(kSourceFile, kLineNoContainerPBSpline);
    }
    QORIExchangeProperty_var property(input);
    QORIExchangeBSplinePCurve_var bspline(input);
    QORIExchangePCurve_var pcurve(input);
    if (!pcurve)
      return nullptr;

    double points[4] = {0.0, 0.0, 0.0, 0.0};
    if (pcurve->GetEndPoints(&points[0], &points[2]) != S_OK) {
      if (!bspline)
        return nullptr;
      int degree = 0;
      int poleCount = 0;
      int knotCount = 0;
      short rational = 0;
      short closed = 0;
      short periodic = 0;
      bspline->GetBSplineInfo(&degree, &poleCount, &knotCount, &rational, &closed, &periodic);
      // Two poles and at least the two end knots; a translator's larger count is read as given,
      // within what an array can hold.
      constexpr int kTwoPoles = 2;
      if (poleCount != kTwoPoles || knotCount < 2 ||
          knotCount > std::numeric_limits<int>::max() / 2)
        return nullptr;
      std::vector<double> poles(2 * kTwoPoles, 0.0);
      std::vector<double> knots(static_cast<std::size_t>(knotCount), 0.0);
      std::vector<double> weights(kTwoPoles, 1.0);
      if (bspline->GetBSplineData(kTwoPoles, knotCount, kTwoPoles, poles.data(), knots.data(),
                                  weights.data()) != S_OK)
        return nullptr;
      // The first and last knots bound the parameter range that the two poles span, and are used
      // below to bring the extents to the 0 to 1 scale of s.
      const double k0 = knots.front();
      const double k1 = knots.back();
      const QORMathPoint2D p(poles[0], poles[1]);
      // The difference of the poles, not normalised: s runs from 0 at the first pole to 1 at the
      // second.
      const QORMathVector2D v(poles[2] - poles[0], poles[3] - poles[1]);
      double t0 = 0.0;
      double t1 = 0.0;
      if (pcurve->GetPParamExtents(&t0, &t1) == S_OK) {
        // Extents are read on the knot range, unless it is too short to divide by (the knot
        // tolerance of the container's tolerance object).
        if (k1 - k0 > container->GetTolerance()->GetKnotTolerance()) {
          // With knots from 2 to 6 and extents 3 and 5, t0 becomes 0.25 and t1 becomes 0.75. Poles
          // (0, 0) and (4, 8) then give the segment (1, 2) to (3, 6). When the knot range is
          // within tolerance, the extents are used as values of s unchanged.
          t0 = (t0 - k0) / (k1 - k0);
          t1 = (t1 - k0) / (k1 - k0);
        }
        Segment(p, v, t0, t1, points);
      } else {
        const double half = kUnboundedHalfLength * container->GetModelSize();
        Segment(p, v, -half, half, points);
      }
    }
    OrientAndTrace(points, input);

    if (_SupportSurface)
      _SupportSurface->GetNewParams(2, points, points);
    // The two-pole road always lays the segment over the grid, whatever the setting says.
    list = NewCreatePLine(points, container);
    // The container was checked above, so a null list here means that there is no support surface.
    // A grid that yields no p-line gives an empty list and does not come this way.
    if (!list) {
      if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
        _ExchangeErr->PutMsgPard(property.Ptr(), kKeyNewLine, QORPartCatalog::kImport,
                                 QORPartMessageLevel::kErrors);
      return nullptr;
    }
    // Only the first p-line is recorded against the input, even when the segment was cut over
    // several patches; the others are known only through the returned list.
    if (list->Size() > 0)
      PutResult(input.Ptr(), (*list)[1].Ptr(), QORPartStatus::kCreated);
    return list;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(
        2, "<E> Exception capturee dans QORPartImportedPLine::CreateInBrastinFromPBSpline !!!\n");
    DropWithPCurves(list, container.Ptr());
    error->Throw(kSourceFile, kLineCaughtPBSpline);
  }
}

// Chooses between the two creation roads by the setting. A missing container is an error raised on
// the former road, whereas NewCreatePLine answers it with null.
QORListValQORBaseUnknown_var*
QORPartImportedPLine::CreateNewPLine(const double* points, QORBaseUnknown_var&,
                                     QORPartInterface* documentEngine) {
  if (!documentEngine || !points || !_SupportSurface)
    return nullptr;
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  // The setting holds 1 for the multi-surface road (variable absent), 0 for the former one.
  if (QORPartSettings::Loaded()._ImportedPLine.QORDXOldCreatePLineCreation != 0)
    return NewCreatePLine(points, container);
  if (!container) {
    if (_ExchangeErr)
      _ExchangeErr->PutMsg(kKeyNoContainer, QORPartCatalog::kImport);
    (new QORPartError)->Throw(kSourceFile, kLineNoContainerOld);
  }
  return OldCreatePLine(points, container);
}

// Former road: builds the segment as a degree 1 NURBS form, cuts it at the support's breaking
// knots and creates one p-line per piece on the patch that the breaker names. The caller must have
// checked the support and the container, since both are used here without a test.
QORListValQORBaseUnknown_var* QORPartImportedPLine::OldCreatePLine(const double* points,
                                                                   QORGeoFactory_var& container) {
  // The length serves as the last knot, so the parameter measures distance in the u, v plane: (0,
  // 0) to (3, 4) gives knots 0 and 5, each doubled to clamp the ends.
  const double length = std::hypot(points[2] - points[0], points[3] - points[1]);
  const double knotValues[2] = {0.0, length};
  const int multiplicities[2] = {2, 2};
  const QORKnotVector knots(1, false, 2, knotValues, multiplicities);
  QORMathSetOfPoints poles;
  poles.Append(points[0], points[1], 0.0);
  poles.Append(points[2], points[3], 0.0);

  QOR_var<QORSoftwareConfiguration> configuration =
      QOR_var<QORSoftwareConfiguration>::Adopt(new QORSoftwareConfiguration);
  const QORFrFNurbsMultiForm form(configuration.Ptr(), poles, 1, knots, 2, false, nullptr,
                                  QORGetDefaultTolerance());
  if (!form.IsValid())
    return nullptr;

  int countU = 0;
  int countV = 0;
  double* knotsU = nullptr;
  double* knotsV = nullptr;
  // Direction 1 is u and direction 2 is v. These knots are where the segment has to be cut so that
  // each piece stays on one patch.
  _SupportSurface->GetBreakingKnots(1, countU, knotsU);
  _SupportSurface->GetBreakingKnots(2, countV, knotsV);
  QORBreakPCurveImport* breaker = QORCreateBreakPCurveImport(
      configuration.Ptr(), &form, countU, knotsU, countV, knotsV, QORGetDefaultTolerance());
  if (!breaker)
    return nullptr;
  int count = 0;
  QORFrFNurbsMultiForm** pieces = nullptr;
  int* indices = nullptr;
  if (breaker->Run() != QORRunOk || breaker->GetResult(count, pieces, indices) != S_OK ||
      count < 1) {
    breaker->Remove();
    return nullptr;
  }
  // The breaker can go now: the pieces and both arrays belong to this method from here on, and are
  // deleted after the loop.
  breaker->Remove();

  auto* list = new QORListValQORBaseUnknown_var;
  bool failed = false;
  for (int k = 0; k < count && !failed; ++k) {
    const QORFrFNurbsMultiForm* piece = pieces[k];
    // A null piece is passed over and does not fail the segment, unlike a piece with a bad form or
    // no surface.
    if (!piece)
      continue;
    // indices runs parallel to pieces: entry k names the working surface that piece k lies on,
    // counted from 0.
    QORPartImportedWorkingSurface* working = _SupportSurface->GetOneOfWorkingSurface(indices[k]);
    QORSurface_var surface = working ? working->GetSurface() : QORSurface_var();
    QORMathPoint2D first;
    QORMathPoint2D last;
    // A piece that is not one straight segment on an existing patch fails the whole segment.
    if (!piece->GetKnotVector().IsValid() || piece->GetNumberOfPoles() != 2 || !surface ||
        !piece->GetPoles(first, last)) {
      failed = true;
      break;
    }
    QORPLine* pline = container->CreatePLine(QORSurParam(first.GetX(), first.GetY()),
                                             QORSurParam(last.GetX(), last.GetY()), surface.Ptr());
    if (pline)
      list->Append(QORBaseUnknown_var(pline));
  }
  // Runs over the full count, not just the pieces visited, because the loop above stops at the
  // first failure. Deleting a null piece does nothing.
  for (int k = 0; k < count; ++k)
    delete pieces[k];
  delete[] pieces;
  delete[] indices;
  // All or nothing: the p-lines made before the failing piece leave the container as well, and the
  // null list tells the caller that the segment failed.
  if (failed)
    DropWithPCurves(list, container.Ptr());
  return list;
}

// Multi-surface road: gives the whole C2 patch grid and the segment to one operator, which does
// the cutting itself. Null comes back only for missing points, support or container; otherwise the
// caller gets a list that it owns, possibly empty.
QORListValQORBaseUnknown_var* QORPartImportedPLine::NewCreatePLine(const double* points,
                                                                   QORGeoFactory_var& container) {
  if (!points || !_SupportSurface || !container)
    return nullptr;
  QORListPtrQORSurface surfaces;
  int nbU = 0;
  int nbV = 0;
  _SupportSurface->GetC2Surfaces(surfaces, nbU, nbV);
  unsigned char closedU = 0;
  unsigned char closedV = 0;
  _SupportSurface->IsInputClosedSurfaceUV(closedU, closedV);

  // The operator takes the segment relative to the low corner of the grid's first patch.
  double lowU = 0.0;
  double lowV = 0.0;
  // If the first patch starts at (2, 0), the segment (3, 1) to (5, 1) is passed as (1, 1) to (3,
  // 1). With no first patch the offsets stay 0 and the points go in unchanged. The list counts
  // from 1.
  if (surfaces.Size() > 0 && surfaces[1]) {
    const QORSurParam low = surfaces[1]->GetLimits().GetLow();
    lowU = low.GetParamU();
    lowV = low.GetParamV();
  }

  QORListPtrQORPCurve made;
  int check = 0;
  {
    // The inner block bounds the life of the grid and the configuration. The operator is given
    // both, so it is removed before the block ends.
    QOR_var<QORMultiSurface> grid =
        QOR_var<QORMultiSurface>::Adopt(new QORMultiSurface(nbU, nbV, surfaces));
    grid->SetClosedU(closedU != 0);
    grid->SetClosedV(closedV != 0);
    QOR_var<QORSoftwareConfiguration> configuration =
        QOR_var<QORSoftwareConfiguration>::Adopt(new QORSoftwareConfiguration);
    // Declared outside the try so that the operator is also removed when Run throws after its
    // creation.
    QORPLineOnMultiSurface* layer = nullptr;
    try {
      layer = QORPGMCreatePLineOnMultiSurface(container.Ptr(), configuration.Ptr(), grid.Ptr(),
                                              QORMathPoint2D(points[0] - lowU, points[1] - lowV),
                                              QORMathPoint2D(points[2] - lowU, points[3] - lowV));
      if (layer && layer->Run() == QORRunOk) {
        layer->GetResult(made);
        // Kept only for the message below, where it can be compared with the number of p-lines
        // really listed.
        check = layer->GetNumberOfResults();
      }
    } catch (...) {
      // An operator that refuses its input makes no p-line: the list stays empty.
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      PartTracePut(2, "<W> QORPartImportedPLine::NewCreatePLine: no p-line on the grid\n");
    }
    if (layer)
      layer->Remove();
  }

  auto* list = new QORListValQORBaseUnknown_var;
  for (int i = 1; i <= made.Size(); ++i)
    if (made[i])
      list->Append(QORBaseUnknown_var(made[i]));

  if (LevelReached(_ExchangeErr, QORPartMessageLevel::kTexts)) {
    char buffer[256];
    // The limits printed are those received, before the low corner of the grid was taken off.
    std::snprintf(buffer, sizeof buffer,
                  "[7310] -- PLine New method -- PLine Limits : [ %g , %g ] --> [ %g , %g ] ",
                  points[0], points[1], points[2], points[3]);
    SendText(_ExchangeErr, buffer);
    std::snprintf(buffer, sizeof buffer,
                  "[7311] -- PLine New method -- Created PLines = %d - Check = %d", list->Size(),
                  check);
    SendText(_ExchangeErr, buffer);
  }
  return list;
}

// Gets the XGM line from the store under the input's identifier and fills it unless it is already
// linked to an exchange element. The early returns leave out untouched; later failures still set
// it, so callers must test the result before using the element.
HRESULT QORPartImportedPLine::GetXGMElement(const QORBaseUnknown_var& input,
                                            QORPartInterface*& documentEngine,
                                            QORXGMElement_var& out) {
  HRESULT result = E_FAIL;
  if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors)) {
    const QORUnicodeString parameters[2] = {QORUnicodeString("GetXGMElement"),
                                            QORUnicodeString("QORPartImportedPLine")};
    _ExchangeErr->PutMsgPars(2, parameters, "QORPartImportedSurface.Msg.Create",
                             QORPartCatalog::kImport);
  }
  QORIExchangePLine_var pline(input);
  if (!pline)
    return E_FAIL;
  QORIExchangeProperty_var property(input);
  int id = 0;
  result = property ? property->GetId(&id) : E_FAIL;
  QORXGMElementsManager* store = QORXGMElementsManager::GetInstance();
  // A missing store becomes E_FAIL even though the identifier was read; otherwise the code of the
  // failed read is returned.
  if (result != S_OK || !store)
    return result == S_OK ? E_FAIL : result;

  QORDXStats* stats = QORDXStats::QORDXStatsCurrent();
  QORXGMElement_var element;
  if (stats)
    stats->StartTimer(kTimerXGMCreate);
  result = store->CreateOneXGMPLineCurve(static_cast<QORULONG32>(id), element);
  if (stats)
    stats->EndTimer(kTimerXGMCreate);

  QORBaseUnknown_var linked;
  // The link to an exchange element marks a finished fill, because it is set below only once every
  // step has succeeded. An element whose fill failed has no link from here, so a later call tries
  // again.
  const bool filledBefore = element && element->GetExchangeElement(linked) == S_OK && linked;
  auto* xgmPLine = dynamic_cast<QORXGMPLineCurve*>(element.Ptr());
  if (SUCCEEDED(result) && !filledBefore && xgmPLine) {
    double origin[2] = {0.0, 0.0};
    double direction[2] = {0.0, 0.0};
    const HRESULT lineData = pline->GetLineData(origin, direction);
    QORXGMPCurve_var asPCurve(xgmPLine);
    // Gives the line its support surface through the base class. asPCurve refers to the same XGM
    // object, so this changes the element being filled.
    const HRESULT initialized = InitializeXGMPCurve(input, documentEngine, asPCurve);
    result = initialized;
    HRESULT filled = S_OK;
    QORIExchangePCurve_var pcurve(input);
    double t0 = 0.0;
    double t1 = 0.0;
    if (pcurve && pcurve->GetPParamExtents(&t0, &t1) == S_OK) {
      if (LevelReached(_ExchangeErr, QORPartMessageLevel::kTexts)) {
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, "[7350] -- XGM PLine --  Limits :  %g --> %g", t0, t1);
        SendText(_ExchangeErr, buffer);
      }
      if (stats)
        stats->StartTimer(kTimerXGMFill);
      filled = xgmPLine->SetLineData(QORMathPoint2D(origin[0], origin[1]),
                                     QORMathDirection2D(direction[0], direction[1]), t0, t1);
      if (stats)
        stats->EndTimer(kTimerXGMFill);
      result = filled;
    }
    if (lineData == S_OK && initialized == S_OK && filled == S_OK) {
      element->SetExchangeElement(input);
    } else if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors)) {
      _ExchangeErr->PutMsgPard(property.Ptr(), "QORPartImportedElement.Error.XGMinitKO",
                               QORPartCatalog::kImport, QORPartMessageLevel::kErrors);
    }
    // A failed read of the line data sets the answer only when the later steps succeeded;
    // otherwise the code of the later failure is kept.
    if (lineData != S_OK && result == S_OK)
      result = lineData;
  }
  out = element;
  return result;
}
