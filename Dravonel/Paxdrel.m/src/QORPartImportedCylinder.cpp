// Importer of an exchange cylinder (QORIExchangeCylinder) as one modeler cylinder, or two halves
// side by side along the angle.
#include "QORPartImportedCylinder.h"

#include "QORCylinder.h"
#include "QORDXImportGeomOptions.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORIExchangeCylinder.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeSurface.h"
#include "QORMath2x2Matrix.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORMathPoint2D.h"
#include "QORPartImportedSurfaceSupport.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTools.h"
#include "QORPartTrace.h"
#include "QORSurParam.h"
#include "QORXGMCylinder.h"
#include "QORXGMElementsManager.h"

#include <cmath>
#include <new>

// Builds modeler cylinders from an exchange cylinder's axis, radius and parameter box, and on a
// separate road fills an XGM cylinder from the same data. CreateC2 makes one patch, or two halves
// for a full turn, and registers them as working surfaces. On the way it sets the state that later
// calls rely on: _ParamTransformation, with which GetNewParams converts 2D points, and the split
// count and knot that GetBreakingKnots reports. CreateC2 therefore has to run before those two can
// give this cylinder's own values.
QOR_IMPLEMENT_CLASS(QORPartImportedCylinder, QORClassPlain, QORPartImportedSurface, QORNullLateType,
                    "Dravonel")

namespace {

constexpr const char* kClassName = "QORPartImportedCylinder";
constexpr const char* kKeyRecupData = "QORPartImportedSurface.Error.RecupData";
constexpr const char* kKeyCylinder = "QORPartImportedCylinder.Error.Cylinder";
constexpr const char* kKeyXGMInit = "QORPartImportedElement.Error.XGMinitKO";
constexpr int kErrorSeverity = 0;
constexpr int kInfoSeverity = 2;
/// Factor of the model size bounding the axis when the box is not used.
constexpr double kUnboundedFactor = 10.0;
constexpr double kTwoPi = 2.0 * M_PI;
/// Split counts: two halves with their knot, one patch.
constexpr int kSplitInTwo = 2;
constexpr int kOnePatch = 1;

using QORPartImportedSurfaceSupport::UnitDirection;

// The foreign text that names the input, for the trace.
void TraceInputName(QORBaseUnknown* input) {
  QORPartImportedSurfaceSupport::TraceInputName(input, "Cylinder to create in Part: %s \n",
                                                "Cylinder to create in Part : %s \n");
}

} // namespace

QORPartImportedCylinder::QORPartImportedCylinder() {
  _IsClosed = 1;
  _IsInputClosedU = 1;
  PartTracePut(2, "TracePart : default CONSTRUCTOR QORPartImportedCylinder");
  QORPartTools::SendDetail("[7413] - Cylinder Surface - Is Closed in U");
}

QORPartImportedCylinder::~QORPartImportedCylinder() {
  PartTracePut(2, "TracePart : DESTRUCTOR QORPartImportedCylinder");
  // The knot array belongs to this importer. GetBreakingKnots hands out its address without a
  // copy, so a caller must neither free it nor use it after the importer is gone.
  delete[] _BreakingKnotsU;
  _BreakingKnotsU = nullptr;
}

// Lets the base class compute the parameters, then applies _ParamTransformation in place. The n
// points lie as u, v pairs, so newParams needs room for 2n values. With a radius of 5, a point at
// angle 2 and height 7 becomes (10, 7).
void QORPartImportedCylinder::GetNewParams(int n, double* newParams, double* oldParams) {
  QORPartImportedSurface::GetNewParams(n, newParams, oldParams);
  if (n <= 0 || !newParams)
    return;
  for (int i = 0; i < n; ++i) {
    const QORMathPoint2D mapped =
        _ParamTransformation * QORMathPoint2D(newParams[2 * i], newParams[2 * i + 1]);
    newParams[2 * i] = mapped.GetX();
    newParams[2 * i + 1] = mapped.GetY();
  }
}

void QORPartImportedCylinder::GetBreakingKnots(int direction, int& count, double*& knots) {
  count = 0;
  // A reusing importer made no split of its own: the knots are the first importer's.
  if (_NbSplitU == 0 && _FirstImporter) {
    _FirstImporter->GetBreakingKnots(direction, count, knots);
    return;
  }
  // Only a cylinder split in two has a knot, and only in direction 1. In the other cases the count
  // stays 0 and knots is left untouched, so callers must look at the count first.
  if (direction == 1 && _NbSplitU == kSplitInTwo && _BreakingKnotsU) {
    count = 1;
    knots = _BreakingKnotsU;
  }
}

void QORPartImportedCylinder::CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) {
  if (!_PartInterface)
    return;
  try {
    SendEntry("CreateC2", kClassName);
    // The counts get their final values as the last step, so a return between here and there
    // reports no surfaces.
    nbU = 0;
    nbV = 0;
    QORIExchangeCylinder_var cylinder(_InputSurface.Ptr());
    if (!cylinder)
      return;
    QORGeoFactory_var container = _PartInterface->GetGeometricContainer();
    if (!container) {
      SendNoContainer();
      return;
    }
    double origin[3] = {};
    double axis[3] = {};
    double radius = 0.0;
    if (FAILED(cylinder->GetCylinderData(origin, axis, &radius, QORBaseUnknown_var()))) {
      SendAboutInput(kKeyRecupData, kErrorSeverity);
      return;
    }
    QORIExchangeSurface_var surface(_InputSurface.Ptr());
    if (!surface)
      return;
    const double atOrigin[2] = {0.0, 0.0};
    double normal[3] = {};
    const bool hasNormal = SUCCEEDED(surface->GetNormal(1, atOrigin, normal));
    PartTracePrint(6, "Origine:%f,%f,%f \n", origin[0], origin[1], origin[2]);
    PartTracePrint(6, "Axe:%f,%f,%f\n", axis[0], axis[1], axis[2]);
    PartTracePrint(6, "Normale:%f,%f,%f\n", normal[0], normal[1], normal[2]);

    const QORMathPoint o(origin[0], origin[1], origin[2]);
    const QORMathVector a = UnitDirection(QORMathVector(axis[0], axis[1], axis[2]));
    QORMathVector x;
    // The surface normal at parameters (0, 0) points to where the exchange angle is zero. Taking
    // it as x makes both angles start at the same place, which is what allows the 2D curves to be
    // reused. Without a normal, x is an arbitrary direction across the axis, so _CanUse2D is not
    // set here.
    if (hasNormal) {
      x = UnitDirection(QORMathVector(normal[0], normal[1], normal[2]));
      _CanUse2D = 1;
      // The modeler's u is the arc length r x angle.
      _ParamTransformation.SetMatrix(QORMath2x2Matrix(radius, 1.0));
    } else {
      x = QORMathAxis(o, a).GetSecondDirection();
    }
    // The cross product completes a right-handed frame: axis (0, 0, 1) and x (1, 0, 0) give y (0,
    // 1, 0). It is normalized again because x need not be exactly perpendicular to the axis.
    const QORMathVector y = UnitDirection(a ^ x);
    const QORMathAxis frame(o, x, y, a);

    PartTracePut(4, "Create Cylinder in Part:\n");
    TraceInputName(_InputSurface.Ptr());

    // These bounds hold when the box is switched off by the setting or cannot be read: a model
    // size of 1000 gives an axis from -10000 to 10000 and a full turn.
    const double modelSize = container->GetModelSize();
    double axialStart = -kUnboundedFactor * modelSize;
    double axialEnd = kUnboundedFactor * modelSize;
    double angleStart = 0.0;
    double angleEnd = kTwoPi;
    double low[2] = {};
    double high[2] = {};
    if (QORPartSettings::Loaded()._ImportedCylinder.QORDXPLYX == 0 &&
        SUCCEEDED(surface->GetParamRangeRect(low, high, QORBaseUnknown_var()))) {
      angleStart = low[0];
      angleEnd = high[0];
      axialStart = low[1];
      axialEnd = high[1];
    }
    PartTracePrint(6, "Radius = %f, Axis Start = %f, Axis End = %f\n", radius, axialStart,
                   axialEnd);
    PartTracePrint(6, "Angle Start = %f, Angle End = %f \n", angleStart, angleEnd);

    unsigned char split = 1;
    if (const QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance())
      options->GetSplitSurfaceMode(split);
    // The angular tolerance of the container's tolerance object decides a full turn from 0.
    const double tolA = container->GetTolerance()->GetAngularTolerance();
    // A box from 0 to 2 pi is cut at pi when splitting is on, which it is unless the options say
    // otherwise. A box from 0.5 to 2 pi stays one patch.
    const bool halves = split != 0 && angleStart <= tolA && std::fabs(angleEnd - kTwoPi) <= tolA;

    QORCylinder* first = nullptr;
    QORCylinder* second = nullptr;
    if (!halves) {
      first = container->CreateCylinder(frame, radius, axialStart, axialEnd, angleStart, angleEnd);
    } else {
      // The split only happens for a turn starting at 0, so half the end is the middle.
      const double middle = angleEnd / 2.0;
      first = container->CreateCylinder(frame, radius, axialStart, axialEnd, angleStart, middle);
      second = container->CreateCylinder(frame, radius, axialStart, axialEnd, middle, angleEnd);
    }
    // The halves are kept both or not at all: if one is missing, the other is removed from the
    // container so that no stray half cylinder stays in the model.
    if (!first || (halves && !second)) {
      if (first)
        container->Remove(first);
      if (second)
        container->Remove(second);
      SendAboutInput(kKeyCylinder, kErrorSeverity);
      return;
    }

    QORListValQORBaseUnknown_var list;
    list.Append(QORBaseUnknown_var(first));
    int madeU = 1;
    _NbSplitU = kOnePatch;
    if (halves) {
      list.Append(QORBaseUnknown_var(second));
      madeU = 2;
      if (_CanUse2D) {
        // CreateC2 may run again on the same importer, so the former knot is freed first. The new
        // one is read back from the first half and is thus in modeler parameters: with a radius of
        // 5 and a cut at pi it is about 15.7.
        delete[] _BreakingKnotsU;
        _BreakingKnotsU = new double[1];
        _BreakingKnotsU[0] = first->GetHighParam().GetParamU();
        _NbSplitU = kSplitInTwo;
      } else {
        // Two surfaces exist, but without usable 2D curves there is no knot to cut them at. The
        // value 0 makes GetBreakingKnots turn to the first importer, if there is one.
        _NbSplitU = 0;
      }
    }
    CreateWorkingSurfaces(&list, madeU, 1);
    surfaces.Append(first);
    if (second)
      surfaces.Append(second);
    nbU = madeU;
    nbV = 1;
  } catch (...) {
    // The error is not raised again; the caller learns of the failure from the message and the
    // counts.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    SendException("CreateC2", kClassName);
  }
}

HRESULT QORPartImportedCylinder::GetXGMElement(const QORBaseUnknown_var& input,
                                               QORPartInterface*& documentEngine,
                                               QORXGMElement_var& element) {
  SendEntry("GetXGMElement", kClassName);
  HRESULT result = E_FAIL;
  if (!documentEngine)
    return result;
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  if (!container)
    return result;
  QORIExchangeCylinder_var cylinder(input.Ptr());
  QORIExchangeProperty_var property(input.Ptr());
  if (!cylinder || !property)
    return result;
  int id = 0;
  if (FAILED(property->GetId(&id)))
    return result;
  QORXGMElementsManager* manager = QORXGMElementsManager::GetInstance();
  if (!manager)
    return result;
  QORXGMElement_var made;
  result = manager->CreateOneXGMCylinder(static_cast<QORULONG32>(id), made);
  if (FAILED(result))
    return result;

  QORBaseUnknown_var linked;
  // Only an element without an exchange link is filled. One that is already linked is returned
  // unchanged with the result of the store's request.
  if (FAILED(made->GetExchangeElement(linked)) || !linked) {
    auto* xgmCylinder = dynamic_cast<QORXGMCylinder*>(made.Ptr());
    double origin[3] = {};
    double axis[3] = {};
    double radius = 0.0;
    if (xgmCylinder &&
        SUCCEEDED(cylinder->GetCylinderData(origin, axis, &radius, QORBaseUnknown_var()))) {
      QORIExchangeSurface_var surface(input.Ptr());
      const double atOrigin[2] = {0.0, 0.0};
      double normal[3] = {};
      const bool hasNormal = surface && SUCCEEDED(surface->GetNormal(1, atOrigin, normal));
      QORMathPlane placement;
      CreateQORMathPlane(origin, axis, 1, hasNormal ? 1 : 0, normal, placement);
      const double modelSize = container->GetModelSize();
      double heights[2] = {-kUnboundedFactor * modelSize, kUnboundedFactor * modelSize};
      double angles[2] = {0.0, kTwoPi};
      double low[2] = {};
      double high[2] = {};
      const bool hasBox =
          surface && SUCCEEDED(surface->GetParamRangeRect(low, high, QORBaseUnknown_var()));
      // Unlike CreateC2, this road uses the box whenever it can be read, without asking the
      // setting.
      if (hasBox) {
        angles[0] = low[0];
        angles[1] = high[0];
        heights[0] = low[1];
        heights[1] = high[1];
      }
      // SetData receives only the length along the axis, not where it starts: a box with v from 2
      // to 7 gives 5. The bounds 2 and 7 themselves reach the element through SetParamExtents.
      result =
          xgmCylinder->SetData(placement, heights[1] - heights[0], angles[0], angles[1], radius);
      // The element places the cylinder over the exchange box, so its point at exchange (u, v)
      // is the exchange point, v counted from the exchange origin.
      if (SUCCEEDED(result) && hasBox)
        xgmCylinder->SetParamExtents(angles, heights);
      if (FAILED(result)) {
        if (LevelReached(QORPartMessageLevel::kErrors))
          SendAboutInput(kKeyXGMInit, kInfoSeverity);
      } else {
        // Linked only after a successful fill, so that an element whose fill failed is not taken
        // for a finished one by the test above.
        made->SetExchangeElement(input);
      }
    } else {
      result = E_FAIL;
    }
  }
  // The element is handed out even when filling it failed, so callers must test the result and not
  // just the handle.
  element = made;
  return result;
}
