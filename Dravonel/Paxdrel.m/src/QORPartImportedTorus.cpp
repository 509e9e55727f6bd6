// Importer of an exchange torus (QORIExchangeTorus) as one modeler torus, four quarter patches, or
// for a self-intersecting torus its apple or lemon part as two halves.
#include "QORPartImportedTorus.h"

#include "QORDXImportGeomOptions.h"
#include "QOREnvironment.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeSurface.h"
#include "QORIExchangeTorus.h"
#include "QORMath2x2Matrix.h"
#include "QORMathAxis.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"
#include "QORMathPoint2D.h"
#include "QORMathVector2D.h"
#include "QORPartImportedCandidateVote.h"
#include "QORPartImportedSurfaceSupport.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTools.h"
#include "QORPartTrace.h"
#include "QORSurParam.h"
#include "QORTorus.h"
#include "QORXGMElementsManager.h"
#include "QORXGMTorus.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>

// Turns an exchange torus into modeler surfaces and maps its (u, v) parameters onto theirs.
// CreateC2 reads the data, settles the shape by comparing the two radii, builds the frame and the
// parameter map, then hands over to CreateRegular or CreateDegeneratedTorus, which fill the list
// of references and the list of surfaces in the same grid order. The conversion leaves behind
// _CanUse2D, _ParamTransformation and the breaking knots; GetNewParams and GetBreakingKnots read
// them, so they must be called after it. GetXGMElement is a separate road that fills an XGM torus
// and, of these members, writes only _CanUse2D.
QOR_IMPLEMENT_CLASS(QORPartImportedTorus, QORClassPlain, QORPartImportedSurface, QORNullLateType,
                    "Dravonel")

namespace {

constexpr const char* kClassName = "QORPartImportedTorus";
constexpr const char* kSourceFile = "QORPartImportedTorus";
constexpr int kLineCreateC2 = 775;
constexpr const char* kKeyRecupData = "QORPartImportedSurface.Error.RecupData";
constexpr const char* kKeyTorus = "QORPartImportedTorus.Error.Torus";
constexpr const char* kKeyDegenerate = "QORPartImportedTorus.Info.TorusDegenere";
constexpr const char* kKeyXGMInit = "QORPartImportedElement.Error.XGMinitKO";
constexpr int kErrorSeverity = 0;
constexpr int kInfoSeverity = 2;
/// The degeneracy tolerance is this fraction of the length tolerance...
constexpr double kDegeneracyFraction = 1.0e-4;
/// ... and this fraction of that again when the exchange declares the torus degenerate.
constexpr double kDeclaredFraction = 1.0e-2;
/// The lemon is only certain when the tube passes the axis by this many resolutions.
constexpr double kLemonMargin = 2.0;
/// Without points the apple is taken when R <= r times this.
constexpr double kAppleRatio = 0.5;
// CreateRegular stores this in _NbSplitU and _NbSplitV, and GetBreakingKnots hands a knot out only
// when it finds this value there, so both places must agree on it.
constexpr int kSplitInTwo = 2;

using QORPartImportedSurfaceSupport::UnitDirection;

/// QORDXNoToleranceForDegeneratedTorusTest, read on the first conversion: any tube wider than the
/// major radius makes a self-intersecting torus.
bool NoDegeneracyTolerance() {
  // The static is initialised once per process, so changing the variable after the first
  // conversion has no effect. Only its presence counts, not its value.
  static const bool noTolerance = QORGetEnv("QORDXNoToleranceForDegeneratedTorusTest") != nullptr;
  return noTolerance;
}

// For messages only: %g keeps six significant digits, so 1234.5678 is written as 1234.57 and must
// not be read back as data.
std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Removes the tori made for a grid that is not handed on.
void RemoveAll(QORGeoFactory* container, QORTorus* const* tori, int count) {
  // Null entries are skipped, so a grid that was only partly created can be passed as it stands.
  for (int i = 0; i < count; ++i)
    if (tori[i])
      container->Remove(tori[i], 0);
}

} // namespace

// _NeedToChooseSurface is what later lets CreateDegeneratedTorus use the points in
// _PointsToChooseSurface to decide between lemon and apple; at zero it falls back on the ratio of
// the radii.
QORPartImportedTorus::QORPartImportedTorus() {
  _NeedToChooseSurface = 1;
  _IsClosed = 1;
  _IsInputClosedU = 1;
  _IsInputClosedV = 1;
  QORPartTools::SendDetail("[7419] - Torus Surface - Is Closed in U");
  QORPartTools::SendDetail("[7429] - Torus Surface - Is Closed in V");
}

// The knot arrays belong to this object. GetBreakingKnots gives out the same pointers, so a caller
// must neither delete them nor keep them longer than the importer.
QORPartImportedTorus::~QORPartImportedTorus() {
  delete[] _BreakingKnotsU;
  delete[] _BreakingKnotsV;
  _BreakingKnotsU = nullptr;
  _BreakingKnotsV = nullptr;
  _NbSplitU = 0;
  _NbSplitV = 0;
}

// Works in two steps on n pairs stored as u0, v0, u1, v1 and so on. The base class fills newParams
// first, then each pair is replaced in place by its image under _ParamTransformation. With R = 10
// and r = 2, the angles (1, 3) become the arc lengths (10, 6).
void QORPartImportedTorus::GetNewParams(int n, double* newParams, double* oldParams) {
  QORPartImportedSurface::GetNewParams(n, newParams, oldParams);
  // Checked after the base call, so the base class still sees an empty request; only the loop
  // below needs a real buffer.
  if (n <= 0 || !newParams)
    return;
  for (int i = 0; i < n; ++i) {
    const QORMathPoint2D mapped =
        _ParamTransformation * QORMathPoint2D(newParams[2 * i], newParams[2 * i + 1]);
    newParams[2 * i] = mapped.GetX();
    newParams[2 * i + 1] = mapped.GetY();
  }
}

// Direction 1 is U and 2 is V; another value gives a count of 0. When the count is 0 and there is
// no first importer, knots is left as the caller had it, so the count must be tested before the
// pointer is used.
void QORPartImportedTorus::GetBreakingKnots(int direction, int& count, double*& knots) {
  count = 0;
  // A reusing importer converted nothing itself: its p-curves break where the first one's do.
  if (_FirstImporter) {
    _FirstImporter->GetBreakingKnots(direction, count, knots);
    return;
  }
  if (direction == 1 && _NbSplitU == kSplitInTwo && _BreakingKnotsU) {
    count = 1;
    knots = _BreakingKnotsU;
  } else if (direction == 2 && _NbSplitV == kSplitInTwo && _BreakingKnotsV) {
    count = 1;
    knots = _BreakingKnotsV;
  }
}

// Results go out through surfaces, nbU and nbV. The counts are zeroed first, so an early return
// reports an empty grid. An exception caught here is rethrown once the list is released, so
// callers must expect both outcomes.
void QORPartImportedTorus::CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) {
  QORListValQORBaseUnknown_var* list = nullptr;
  try {
    nbU = 0;
    nbV = 0;
    SendEntry("CreateC2", kClassName);
    QORIExchangeTorus_var torus(_InputSurface.Ptr());
    if (!torus || !_PartInterface)
      return;
    QORGeoFactory_var container = _PartInterface->GetGeometricContainer();
    if (!container) {
      SendNoContainer();
      return;
    }
    // Each conversion starts from the constructor's flags: what an XGM fill wrote, or an earlier
    // conversion kept, never leaves a 2D road without its class map.
    _CanUse2D = 0;
    _NeedToReverseForZEQ = 0;
    _ParamTransformation = QORMathTransformation2D();
    _NbSplitU = 0;
    _NbSplitV = 0;

    double centre[3] = {};
    double axis[3] = {};
    double R = 0.0;
    double r = 0.0;
    // The finite test matters because comparisons with a NaN are false: a NaN radius would pass
    // the delta test as regular, then fail the hole test further down and be built as a degenerate
    // torus.
    if (FAILED(torus->GetTorusData(centre, axis, &R, &r, QORBaseUnknown_var())) ||
        !std::isfinite(R) || !std::isfinite(r)) {
      SendAboutInput(kKeyRecupData, kErrorSeverity);
      return;
    }

    // The length tolerance is the container's resolution.
    double epsilon = container->GetTolerance()->GetLengthTolerance() * kDegeneracyFraction;
    const QORIExchangeProperty_var property(_InputSurface.Ptr());
    // SUCCEEDED is true for S_FALSE as well as S_OK, so either answer narrows the tolerance. With
    // a length tolerance of 0.001, epsilon goes from 1e-7 to 1e-9.
    if (SUCCEEDED(torus->GetDegeneracy())) {
      SendText(QORPartMessageLevel::kErrors,
               "[7946] - Torus - Degenerated case - Epsilon won't be " + Number(epsilon));
      epsilon *= kDeclaredFraction;
    }
    if (NoDegeneracyTolerance())
      epsilon = 0.0;
    // A torus of major radius -R is the torus of major radius R at (u + pi, pi - v): the tube
    // is compared with |R|.
    const double delta = r - std::fabs(R);
    SendText(QORPartMessageLevel::kErrors, "[7945] - Torus - Major radius = " + Number(R) +
                                               " ; Minor radius = " + Number(r) +
                                               " ; Delta = " + Number(delta) +
                                               " ; Epsilon = " + Number(epsilon));
    // Decided on the radii as read, before the sign of R is removed and r is clamped. With R = 10,
    // r = 12 gives delta = 2 and is degenerate, while r = 10.00000001 stays below an epsilon of
    // 1e-7 and is handled by the clamp below.
    bool degenerate = delta > epsilon;
    if (degenerate)
      PartTracePut(4, "Tore degenere\n");

    QORIExchangeSurface_var surface(_InputSurface.Ptr());
    if (!surface)
      return;
    const double atOrigin[2] = {0.0, 0.0};
    double normal[3] = {};
    // At (0, 0) the normal of a torus is radial, in the plane perpendicular to the axis, so it
    // shows where u starts. That makes it the X direction of the frame.
    const bool hasNormal = SUCCEEDED(surface->GetNormal(1, atOrigin, normal));
    PartTracePrint(6, "Origine:%f,%f,%f \n", centre[0], centre[1], centre[2]);
    PartTracePrint(6, "Axe:%f,%f,%f\n", axis[0], axis[1], axis[2]);
    PartTracePrint(6, "MajorRadius:%f\n", R);
    PartTracePrint(6, "MinorRadius:%f\n", r);

    // The sign is kept in reversed because R becomes positive here, while the parameter map and
    // the ranges below still depend on it.
    const bool reversed = R < 0.0;
    if (reversed) {
      R = -R;
      _NeedToReverseForZEQ = 1;
    }
    // Both steps must come before the parameter map is built, since its matrix takes the final r.
    // With a resolution of 0.001, R = 10 and r = 9.9995 leave a hole of 0.0005, so the torus goes
    // down the degenerate road. The negated comparison also covers equal radii.
    if (!degenerate && r > R)
      r = R; // within the tolerance of the horn shape: a horn torus
    // The modeler's regular torus needs a hole: a horn torus (or one within the resolution of
    // it) is made as the apple part, which is then the whole torus.
    if (!degenerate && !(R - r > container->GetResolution()))
      degenerate = true;

    QORMathVector a(axis[0], axis[1], axis[2]);
    QORMathVector n(normal[0], normal[1], normal[2]);
    if (IsOpposedToGeometry()) {
      a = QORMathVector(-axis[0], -axis[1], -axis[2]);
      n = a ^ n;
      PartTracePut(4, "Torus Axis and Normal inverted Because face inverted IsOpposedToGeometry \n");
    }
    PartTracePrint(6, "Normale:%f,%f,%f\n", n.GetX(), n.GetY(), n.GetZ());
    PartTracePut(2, "Create Torus in Part:\n");
    QORPartImportedSurfaceSupport::TraceInputName(_InputSurface.Ptr(),
                                                  "Torus to create in Part: %s \n",
                                                  "Torus to create in Part : %s \n");

    const QORMathPoint o(centre[0], centre[1], centre[2]);
    const QORMathVector unitAxis = UnitDirection(a);
    QORMathVector x;
    if (hasNormal) {
      x = UnitDirection(n);
      // 2D curves are allowed only on this branch: without the normal, the X direction below is
      // just one perpendicular to the axis, and the exchange u would not start at the modeler's u.
      _CanUse2D = 1;
      // The modeler's parameters are arc lengths; the torus of a negative major radius runs
      // backwards around the tube and half a turn on in both angles.
      _ParamTransformation.SetMatrix(QORMath2x2Matrix(R, reversed ? -r : r));
      // Together with the matrix this gives R * (u + pi) and r * (pi - v). An exchange torus with
      // R = -10 and r = 2 sends (0, 0) to about (31.4, 6.28).
      if (reversed)
        _ParamTransformation.SetVector(QORMathVector2D(QORPI * R, QORPI * r));
    } else {
      x = QORMathAxis(o, unitAxis).GetSecondDirection();
    }
    // Y is the product of the axis and X, in that order, which keeps the frame right-handed;
    // swapping the operands would make u run the other way.
    const QORMathVector y = UnitDirection(unitAxis ^ x);
    QORMathAxis frame(o, x, y, unitAxis);

    double uRange[2] = {0.0, QOR2PI};
    double vRange[2] = {0.0, QOR2PI};
    double low[2] = {};
    double high[2] = {};
    // Index 0 of low and high is U and index 1 is V. If the query fails, both ranges keep the full
    // turn set above.
    if (SUCCEEDED(surface->GetParamRangeRect(low, high, QORBaseUnknown_var()))) {
      uRange[0] = low[0];
      uRange[1] = high[0];
      vRange[0] = low[1];
      vRange[1] = high[1];
    }
    if (reversed) {
      // The patches cover the image of the exchange box: (u + pi, pi - v).
      const double v0 = vRange[0];
      // Reversing v swaps its bounds, hence the saved v0. A box of u in [0, 2 pi] and v in [0,
      // pi/2] becomes u in [pi, 3 pi] and v in [pi/2, pi], still low to high.
      uRange[0] += QORPI;
      uRange[1] += QORPI;
      vRange[0] = QORPI - vRange[1];
      vRange[1] = QORPI - v0;
    }

    list = new (std::nothrow) QORListValQORBaseUnknown_var;
    if (!list) {
      PartTracePut(2,
                   "<E> Erreur dans la creation d'une liste dans QORPartImportedTorus::CreateC2\n");
      return;
    }
    QORIExchangeProperty_var inputProperty(_InputSurface.Ptr());
    if (degenerate) {
      // vRange is not passed: the degenerate road cuts in u only. The callee keeps its exceptions
      // to itself and leaves nbU and nbV at 0, so the working surfaces are then asked for an empty
      // grid.
      CreateDegeneratedTorus(torus, inputProperty, container, frame, R, uRange[0], uRange[1], r,
                             list, surfaces, nbU, nbV);
      CreateWorkingSurfaces(list, nbU, nbV);
    } else {
      CreateRegular(container.Ptr(), frame, R, r, uRange, vRange, *list, surfaces, nbU, nbV);
    }
    // The list only carries references between the steps. Emptying it drops them, while surfaces
    // keeps its plain pointers for the caller.
    list->RemoveAll();
    delete list;
    list = nullptr;
  } catch (...) {
    // The error is captured before anything else is done, then the list is released and the error
    // rethrown from here, so that the cleanup does not cost the caller the original cause.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    if (list)
      list->RemoveAll();
    delete list;
    SendException("CreateC2", kClassName);
    PartTracePut(2, "<E> Exception capturee dans QORPartImportedTorus::CreateC2\n");
    error->Throw(kSourceFile, kLineCreateC2);
  }
}

void QORPartImportedTorus::CreateRegular(QORGeoFactory* container, const QORMathAxis& frame,
                                         double R, double r, const double uRange[2],
                                         const double vRange[2], QORListValQORBaseUnknown_var& list,
                                         QORListPtrQORSurface& surfaces, int& nbU, int& nbV) {
  // Four patches are the default: the mode stays 1 when there is no options object, and only an
  // explicit 0 gives a single torus, for which no breaking knots are recorded.
  unsigned char split = 1;
  if (const QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance())
    options->GetSplitSurfaceMode(split);
  if (split == 0) {
    QORTorus* whole =
        container->CreateTorus(frame, R, uRange[0], uRange[1], r, vRange[0], vRange[1]);
    if (!whole) {
      SendAboutInput(kKeyTorus, kErrorSeverity);
      return;
    }
    list.Append(QORBaseUnknown_var(whole));
    surfaces.Append(whole);
    nbU = 1;
    nbV = 1;
    CreateWorkingSurfaces(&list, nbU, nbV);
    return;
  }
  // The quarters meet at the middles of the ranges; T1 and T2 share the low tube half.
  const double um = 0.5 * (uRange[0] + uRange[1]);
  const double vm = 0.5 * (vRange[0] + vRange[1]);
  QORTorus* quarters[4] = {
      container->CreateTorus(frame, R, uRange[0], um, r, vRange[0], vm),
      container->CreateTorus(frame, R, uRange[0], um, r, vm, vRange[1]),
      container->CreateTorus(frame, R, um, uRange[1], r, vRange[0], vm),
      container->CreateTorus(frame, R, um, uRange[1], r, vm, vRange[1]),
  };
  for (QORTorus* quarter : quarters)
    if (!quarter) {
      // All or nothing: if one quarter fails, those already made leave the container and nbU and
      // nbV stay 0, so no incomplete grid is handed on.
      RemoveAll(container, quarters, 4);
      SendAboutInput(kKeyTorus, kErrorSeverity);
      return;
    }
  // The knots are read from the high corner of the first quarter, where all four meet, so they are
  // in the modeler's own parameters and not in the angles um and vm. The old arrays are freed here
  // because an importer may convert more than once.
  if (_CanUse2D) {
    delete[] _BreakingKnotsU;
    delete[] _BreakingKnotsV;
    const QORSurParam corner = quarters[0]->GetHighParam();
    _BreakingKnotsU = new double[1]{corner.GetParamU()};
    _BreakingKnotsV = new double[1]{corner.GetParamV()};
    _NbSplitU = kSplitInTwo;
    _NbSplitV = kSplitInTwo;
  }
  // Grid order, U outer: T1, T3, T2, T4.
  for (QORTorus* quarter : quarters) {
    list.Append(QORBaseUnknown_var(quarter));
    surfaces.Append(quarter);
  }
  nbU = 2;
  nbV = 2;
  CreateWorkingSurfaces(&list, nbU, nbV);
}

// First settles which part of the self-intersecting torus is meant, making full-range candidates
// for that purpose, then removes them and builds the chosen part again as two halves in u.
// Exceptions end here: the counts go back to 0 and nothing is rethrown.
void QORPartImportedTorus::CreateDegeneratedTorus(
    QORIExchangeTorus_var& torus, QORIExchangeProperty_var& property, QORGeoFactory_var& container,
    QORMathAxis& axisSystem, double R, double& uStart, double& uEnd, double r,
    QORListValQORBaseUnknown_var*& list, QORListPtrQORSurface& surfaces, int& nbU, int& nbV) {
  nbU = 0;
  nbV = 0;
  if (!torus || !property || !container || !list)
    return;
  QORTorus* candidates[2] = {};
  QORTorus* halves[2] = {};
  try {
    if (LevelReached(QORPartMessageLevel::kErrors))
      SendAboutInput(kKeyDegenerate, kInfoSeverity);
    // S_OK means apple without further question. S_FALSE means lemon, provided the radii differ by
    // at least two resolutions. A failed query, or S_FALSE with closer radii, makes both parts and
    // leaves the choice open.
    const HRESULT k = torus->GetDegeneracy();
    QORTorus*& lemon = candidates[0];
    QORTorus*& apple = candidates[1];
    int choice = QORTorusApple;
    bool open = false;
    if (k == S_OK) {
      apple = container->CreateDegeneratedTorus(axisSystem, R, uStart, uEnd, r, QORTorusApple);
    } else if (k != S_FALSE || std::fabs(r - R) < kLemonMargin * container->GetResolution()) {
      PartTracePut(4, "Creation des tores Apple et Lemon\n");
      lemon = container->CreateDegeneratedTorus(axisSystem, R, uStart, uEnd, r, QORTorusLemon);
      apple = container->CreateDegeneratedTorus(axisSystem, R, uStart, uEnd, r, QORTorusApple);
      open = true;
    } else {
      lemon = container->CreateDegeneratedTorus(axisSystem, R, uStart, uEnd, r, QORTorusLemon);
      choice = QORTorusLemon;
    }
    if (!lemon && !apple) {
      SendAboutInput(kKeyTorus, kErrorSeverity);
      return;
    }
    if (open && (!lemon || !apple)) {
      // Only one part exists (a horn torus has no lemon): there is nothing to choose.
      choice = lemon ? QORTorusLemon : QORTorusApple;
    } else if (open) {
      if (!_NeedToChooseSurface || !_PointsToChooseSurface || _PointsToChooseSurface->Size() == 0) {
        // With r = 10, R = 4 gives the apple and R = 6 the lemon.
        choice = R <= r * kAppleRatio ? QORTorusApple : QORTorusLemon;
      } else {
        const QORPartImportedCandidateVote::Votes votes = QORPartImportedCandidateVote::Count(
            container.Ptr(), *_PointsToChooseSurface, lemon, apple);
        // Strictly more votes are needed for the lemon, so a tie goes to the apple.
        if (votes.first > votes.second) {
          PartTracePut(2, "On prend la partie Lemon:\n");
          choice = QORTorusLemon;
        } else {
          PartTracePut(2, "On prend la partie Apple:\n");
          choice = QORTorusApple;
        }
      }
    }
    // The candidates are only trial shapes and must go on every road, even the ones with nothing
    // to choose. The pointers are cleared so that the handler below cannot remove them a second
    // time.
    RemoveAll(container.Ptr(), candidates, 2);
    candidates[0] = candidates[1] = nullptr;

    // The halves meet at the middle of the angle range.
    const double um = 0.5 * (uStart + uEnd);
    halves[0] = container->CreateDegeneratedTorus(axisSystem, R, uStart, um, r, choice);
    halves[1] = container->CreateDegeneratedTorus(axisSystem, R, um, uEnd, r, choice);
    if (!halves[0] || !halves[1]) {
      RemoveAll(container.Ptr(), halves, 2);
      SendAboutInput(kKeyTorus, kErrorSeverity);
      return;
    }
    // No knot is kept between the halves: a p-curve crossing it is caught by the p-curve
    // road's domain check and goes to the 3D road.
    for (QORTorus* half : halves) {
      list->Append(QORBaseUnknown_var(half));
      surfaces.Append(half);
    }
    nbU = 2;
    nbV = 1;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    RemoveAll(container.Ptr(), candidates, 2);
    nbU = 0;
    nbV = 0;
    PartTracePut(2, "<E> Exception capturee dans QORPartImportedTorus::CreateDegeneratedTorus\n");
  }
}

void QORPartImportedTorus::SendText(int level, const std::string& text) const {
  if (_ExchangeErr && _ExchangeErr->GetCurLevel() >= level)
    _ExchangeErr->PutUnicodeMessage(QORUnicodeString(text.c_str()), level,
                                    QORExchangeErr::kDetailTextKind);
}

// Element is set only at the end. On an early return it keeps its old value, but a failure to fill
// the torus still hands it out, so the caller must check the result first.
HRESULT QORPartImportedTorus::GetXGMElement(const QORBaseUnknown_var& input,
                                            QORPartInterface*& documentEngine,
                                            QORXGMElement_var& element) {
  SendEntry("GetXGMElement", kClassName);
  HRESULT result = E_FAIL;
  if (!documentEngine)
    return result;
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  if (!container)
    return result;
  QORIExchangeTorus_var torus(input.Ptr());
  QORIExchangeProperty_var property(input.Ptr());
  if (!torus || !property)
    return result;
  int id = 0;
  result = property->GetId(&id);
  if (FAILED(result))
    return result;
  QORXGMElementsManager* manager = QORXGMElementsManager::GetInstance();
  if (!manager)
    return E_FAIL;
  QORXGMElement_var made;
  result = manager->CreateOneXGMTorus(static_cast<QORULONG32>(id), made);
  if (FAILED(result))
    return result;

  QORBaseUnknown_var linked;
  // An element already linked to an exchange element is taken as filled and returned untouched.
  // The link is made only after SetData succeeds, which is what makes this test reliable.
  if (FAILED(made->GetExchangeElement(linked)) || !linked) {
    auto* xgmTorus = dynamic_cast<QORXGMTorus*>(made.Ptr());
    double centre[3] = {};
    double axis[3] = {};
    double R = 0.0;
    double r = 0.0;
    if (xgmTorus && SUCCEEDED(torus->GetTorusData(centre, axis, &R, &r, QORBaseUnknown_var()))) {
      double reference[3] = {};
      bool hasReference = SUCCEEDED(torus->GetReferenceDirection(reference));
      // The stated reference direction is preferred; the normal at (0, 0) stands in for it. If
      // neither is given, the plane is made without one and _CanUse2D is not set.
      if (!hasReference) {
        QORIExchangeSurface_var surface(input.Ptr());
        const double atOrigin[2] = {0.0, 0.0};
        hasReference = surface && SUCCEEDED(surface->GetNormal(1, atOrigin, reference));
      }
      if (hasReference)
        _CanUse2D = 1;
      int direct = 1;
      // Only a successful answer of 0 makes the axis indirect. The else branch resets the value in
      // case a failed query has changed it.
      if (SUCCEEDED(torus->IsAxisDirect(&direct)) && direct == 0)
        direct = 0;
      else
        direct = 1;
      QORMathPlane placement;
      CreateQORMathPlane(centre, axis, static_cast<unsigned char>(direct),
                         hasReference ? 1 : 0, reference, placement);
      if (LevelReached(QORPartMessageLevel::kTexts)) {
        SendText(QORPartMessageLevel::kTexts,
                 "[7941] - Torus - Major radius = " + Number(R) + " ; Minor radius = " + Number(r));
        if (r >= std::fabs(R) && R < 0.0)
          SendText(QORPartMessageLevel::kTexts,
                   "[7942] - Torus - Self interstecting Torus - Lemon case ");
        else if (r >= std::fabs(R))
          SendText(QORPartMessageLevel::kTexts,
                   "[7943] - Torus - Self interstecting Torus - Apple case ");
        else
          SendText(QORPartMessageLevel::kTexts, "[7944] - Torus - Doughnut Torus ");
      }
      // Unlike CreateC2, this road passes R with its sign and always takes the full turn in both
      // directions.
      result = xgmTorus->SetData(container.Ptr(), placement, R, r, 0.0, QOR2PI, 0.0, QOR2PI);
      if (FAILED(result)) {
        if (LevelReached(QORPartMessageLevel::kErrors))
          SendAboutInput(kKeyXGMInit, kInfoSeverity);
      } else {
        made->SetExchangeElement(input);
      }
    } else {
      result = E_FAIL;
    }
  }
  element = made;
  return result;
}
