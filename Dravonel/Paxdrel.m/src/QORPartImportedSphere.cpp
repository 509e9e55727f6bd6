// Importer of an exchange sphere (QORIExchangeSphere) as one modeler sphere, or four patches side
// by side along the meridian angle.
#include "QORPartImportedSphere.h"

#include "QORDXImportGeomOptions.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeSphere.h"
#include "QORIExchangeSurface.h"
#include "QORMath2x2Matrix.h"
#include "QORMathAxis.h"
#include "QORMathConstants.h"
#include "QORMathPoint2D.h"
#include "QORPartImportedSurfaceSupport.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTools.h"
#include "QORPartTrace.h"
#include "QORSphere.h"
#include "QORSurParam.h"
#include "QORXGMElementsManager.h"
#include "QORXGMSphere.h"

// Converts an exchange sphere into modeler spheres held by the document's geometric container, and
// into an XGM sphere for the exchange model. CreateC2 reads centre, radius, axis and reference,
// makes one patch or four, and files them in the grid of the base class. The same run stores the
// radius as the scale from angles to modeler parameters and keeps the knots between quarters, so
// GetNewParams and GetBreakingKnots depend on CreateC2 having run here or in the importer being
// reused. GetXGMElement does not need that run and describes a full sphere whatever range the
// input has.
QOR_IMPLEMENT_CLASS(QORPartImportedSphere, QORClassPlain, QORPartImportedSurface, QORNullLateType,
                    "Dravonel")

namespace {

constexpr const char* kClassName = "QORPartImportedSphere";
constexpr const char* kSourceFile = "QORPartImportedSphere";
// Passed to Throw as the line number, so the reported place stays the same when the code above it
// moves.
constexpr int kLineCreateC2 = 515;
constexpr const char* kKeyRecupData = "QORPartImportedSurface.Error.RecupData";
constexpr const char* kKeySphere = "QORPartImportedSphere.Error.Sphere";
constexpr const char* kKeyXGMInit = "QORPartImportedElement.Error.XGMinitKO";
constexpr int kErrorSeverity = 0;
constexpr int kInfoSeverity = 2;
/// A split gives four quarter patches along the meridian angle, with three knots between them.
constexpr int kQuarters = 4;
constexpr int kOnePatch = 1;

using QORPartImportedSurfaceSupport::UnitDirection;

// The frame (centre, reference, axis x reference, axis) of the modeler sphere.
QORMathAxis SphereFrame(const double centre[3], const double axis[3], const double reference[3]) {
  // With axis (0,0,1) and reference (1,0,0), y is axis x reference = (0,1,0). The reference has to
  // be perpendicular to the axis for a true orthonormal frame: normalising y restores its length,
  // but x is kept in the direction given.
  const QORMathVector a = UnitDirection(QORMathVector(axis[0], axis[1], axis[2]));
  const QORMathVector x = UnitDirection(QORMathVector(reference[0], reference[1], reference[2]));
  const QORMathVector y = UnitDirection(a ^ x);
  return QORMathAxis(QORMathPoint(centre[0], centre[1], centre[2]), x, y, a);
}

} // namespace

QORPartImportedSphere::QORPartImportedSphere() {
  // Closure is declared at construction and does not follow the range read later in CreateC2. An
  // importer that reuses another conversion has these flags overwritten in
  // RetrieveWorkingSurfaces.
  _IsClosed = 1;
  _IsInputClosedU = 1;
  _IsInputClosedV = 1;
  // The texts name a B-spline surface, as the message catalogue of the import has them.
  QORPartTools::SendDetail("[7416] - BSpline Surface - Is Closed in U");
  QORPartTools::SendDetail("[7426] - BSpline Surface - Is Closed in V");
}

QORPartImportedSphere::~QORPartImportedSphere() {
  // The knot array belongs to this importer, and GetBreakingKnots lends it out, so a pointer
  // obtained there must not outlive the importer.
  delete[] _BreakingKnotsU;
  _BreakingKnotsU = nullptr;
  _NbSplitU = 0;
}

void QORPartImportedSphere::GetNewParams(int n, double* newParams, double* oldParams) {
  // The base call comes first, since it fills newParams with the reparametrised values, and the
  // loop below then scales them in place. For a reusing importer the base call goes to the first
  // importer, whose own override has already applied its radius.
  QORPartImportedSurface::GetNewParams(n, newParams, oldParams);
  if (n <= 0 || !newParams)
    return;
  for (int i = 0; i < n; ++i) {
    // CreateC2 sets this map to a scale by the radius: with radius 10, the angles (1.5, 0.5)
    // become (15, 5).
    const QORMathPoint2D mapped =
        _ParamTransformation * QORMathPoint2D(newParams[2 * i], newParams[2 * i + 1]);
    newParams[2 * i] = mapped.GetX();
    newParams[2 * i + 1] = mapped.GetY();
  }
}

void QORPartImportedSphere::GetBreakingKnots(int direction, int& count, double*& knots) {
  // Without knots, count is 0 and the caller's knots pointer is left as it came in, so count has
  // to be tested before the pointer is used.
  count = 0;
  // A reusing importer converted nothing itself: its p-curves break where the first one's do.
  if (_FirstImporter) {
    _FirstImporter->GetBreakingKnots(direction, count, knots);
    return;
  }
  // Testing _NbSplitU as well as the array matters: a later conversion into one patch resets the
  // number but leaves the old array allocated.
  if (direction == 1 && _NbSplitU == kQuarters && _BreakingKnotsU) {
    count = kQuarters - 1;
    knots = _BreakingKnotsU;
  }
}

void QORPartImportedSphere::CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) {
  try {
    SendEntry("CreateC2", kClassName);
    // The counts are cleared before the first possible return, so every early exit below leaves an
    // empty 0 x 0 grid for the caller.
    nbU = 0;
    nbV = 0;
    QORIExchangeSphere_var sphere(_InputSurface.Ptr());
    if (!sphere)
      return;
    QORGeoFactory_var container;
    if (_PartInterface)
      container = _PartInterface->GetGeometricContainer();
    if (!container) {
      SendNoContainer();
      return;
    }
    double centre[3] = {};
    double axis[3] = {};
    double reference[3] = {};
    double radius = 0.0;
    // Both reads must succeed here, unlike in GetXGMElement, where an unread reference is replaced
    // by a default direction.
    if (FAILED(sphere->GetSphereData(centre, &radius, axis, QORBaseUnknown_var())) ||
        FAILED(sphere->GetSphereInfo(reference))) {
      SendAboutInput(kKeyRecupData, kErrorSeverity);
      return;
    }
    PartTracePrint(6, "Origine:%f,%f,%f \n", centre[0], centre[1], centre[2]);
    PartTracePrint(6, "Axe:%f,%f,%f\n", axis[0], axis[1], axis[2]);
    PartTracePrint(6, "Radius:%f\n", radius);
    PartTracePrint(6, "RefDirection:%f,%f,%f\n", reference[0], reference[1], reference[2]);
    PartTracePut(6, "Create Sphere in Part:\n");

    // The modeler's parameters are arc lengths on both angles.
    _CanUse2D = 1;
    // A diagonal matrix with the radius on both angles: a quarter turn on a sphere of radius 10
    // becomes about 15.708.
    _ParamTransformation.SetMatrix(QORMath2x2Matrix(radius, radius));

    QORIExchangeSurface_var surface(_InputSurface.Ptr());
    if (!surface)
      return;
    QORPartImportedSurfaceSupport::TraceInputName(_InputSurface.Ptr(),
                                                  "Sphere to create in Part:%s\n",
                                                  "Sphere to create in Part : %s \n");
    const QORMathAxis frame = SphereFrame(centre, axis, reference);

    // These defaults describe the full sphere and stay in force when the range cannot be read.
    // That case also meets the full-turn test below, so it can be split.
    double meridians[2] = {0.0, QOR2PI};
    double parallels[2] = {-QORPIBY2, QORPIBY2};
    double low[2] = {};
    double high[2] = {};
    if (SUCCEEDED(surface->GetParamRangeRect(low, high, QORBaseUnknown_var()))) {
      // The range comes as two corner points: index 0 is the meridian angle (u), index 1 the
      // parallel angle (v).
      meridians[0] = low[0];
      meridians[1] = high[0];
      parallels[0] = low[1];
      parallels[1] = high[1];
    }
    PartTracePrint(6, "Meridian Start = %f, Meridian End = %f\n", meridians[0], meridians[1]);
    PartTracePrint(6, "Parallel Start = %f, ParallelEnd = %f \n", parallels[0], parallels[1]);

    // Splitting is on unless the options say otherwise, which also covers the case where there is
    // no options object.
    unsigned char split = 1;
    if (const QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance())
      options->GetSplitSurfaceMode(split);
    // Only an exact full turn from 0 is split: a range short of it by any amount stays whole.
    const bool quarters = split != 0 && meridians[0] == 0.0 && meridians[1] == QOR2PI;

    // The slots start out null, so a slot whose creation gives nothing is recognised by the
    // completeness test below.
    QORSphere* made[kQuarters] = {};
    int count = kOnePatch;
    if (!quarters) {
      made[0] = container->CreateSphere(frame, radius, meridians[0], meridians[1], parallels[0],
                                        parallels[1]);
    } else {
      // Five bounds enclose four patches, 0 to 90, 90 to 180, 180 to 270 and 270 to 360 degrees.
      // Neighbours share the same array entry, so their common border is the same number on both
      // sides.
      const double bounds[kQuarters + 1] = {0.0, QOR2PI * 0.25, QORPI, QOR2PI * 3.0 * 0.25,
                                            QOR2PI};
      count = kQuarters;
      for (int i = 0; i < kQuarters; ++i)
        made[i] = container->CreateSphere(frame, radius, bounds[i], bounds[i + 1], parallels[0],
                                          parallels[1]);
    }
    bool complete = true;
    for (int i = 0; i < count; ++i)
      complete = complete && made[i] != nullptr;
    if (!complete) {
      // The quarters that were made belong to no grid: take them out of the container again.
      for (int i = 0; i < count; ++i)
        if (made[i])
          container->Remove(made[i]);
      // At this point neither the output list nor the stored split has been touched, and the
      // counts are still 0.
      SendAboutInput(kKeySphere, kErrorSeverity);
      return;
    }

    QORListValQORBaseUnknown_var list;
    for (int i = 0; i < count; ++i)
      list.Append(QORBaseUnknown_var(made[i]));
    // Set for the whole sphere too, so that a quarter split left by an earlier run no longer
    // answers in GetBreakingKnots.
    _NbSplitU = kOnePatch;
    if (quarters) {
      delete[] _BreakingKnotsU;
      _BreakingKnotsU = new double[kQuarters - 1];
      // The knots are the upper u bounds of the first three quarters, read from the spheres made
      // and hence in modeler parameters, not in input angles. For radius 10 in arc lengths they
      // are about 15.708, 31.416 and 47.124.
      for (int i = 0; i < kQuarters - 1; ++i)
        _BreakingKnotsU[i] = made[i]->GetHighParam().GetParamU();
      _NbSplitU = kQuarters;
    }
    // The patches lie side by side in u, so the grid is count x 1: 4 x 1 after a split, 1 x 1
    // otherwise.
    CreateWorkingSurfaces(&list, count, 1);
    list.RemoveAll();
    for (int i = 0; i < count; ++i)
      surfaces.Append(made[i]);
    nbU = count;
    nbV = 1;
  } catch (...) {
    // The error is reported and then raised again, so callers of CreateC2 must be ready for it.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    SendException("CreateC2", kClassName);
    error->Throw(kSourceFile, kLineCreateC2);
  }
}

HRESULT QORPartImportedSphere::GetXGMElement(const QORBaseUnknown_var& input,
                                             QORPartInterface*& documentEngine,
                                             QORXGMElement_var& element) {
  (void)documentEngine;
  SendEntry("GetXGMElement", kClassName);
  HRESULT result = E_FAIL;
  QORIExchangeSphere_var sphere(input.Ptr());
  QORIExchangeProperty_var property(input.Ptr());
  if (!sphere || !property)
    return result;
  int id = 0;
  // The identifier keys the XGM sphere in the manager, so without one nothing is created and
  // element stays as it was.
  result = property->GetId(&id);
  if (FAILED(result))
    return result;
  QORXGMElementsManager* manager = QORXGMElementsManager::GetInstance();
  if (!manager)
    return E_FAIL;
  QORXGMElement_var made;
  result = manager->CreateOneXGMSphere(static_cast<QORULONG32>(id), made);
  if (FAILED(result))
    return result;

  QORBaseUnknown_var linked;
  // The link to the exchange element is set further down, after the data has gone in. An element
  // that already has one therefore counts as filled and is handed out unchanged.
  if (FAILED(made->GetExchangeElement(linked)) || !linked) {
    auto* xgmSphere = dynamic_cast<QORXGMSphere*>(made.Ptr());
    double centre[3] = {};
    double axis[3] = {};
    double radius = 0.0;
    if (xgmSphere && SUCCEEDED(sphere->GetSphereData(centre, &radius, axis, QORBaseUnknown_var()))) {
      // A reference that cannot be read stays zero, which the unit rule makes (1, 0, 0).
      double reference[3] = {};
      if (FAILED(sphere->GetSphereInfo(reference)))
        reference[0] = reference[1] = reference[2] = 0.0;
      result = xgmSphere->SetData(SphereFrame(centre, axis, reference), 0.0, QOR2PI, -QORPIBY2,
                                  QORPIBY2, radius);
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
  // The element is handed over even when filling it failed, so the caller has to go by the result
  // and not by a non-null element.
  element = made;
  return result;
}
