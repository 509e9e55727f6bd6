// Importer of an exchange plane (QORIExchangePlane) as one modeler plane, a grid of 1 by 1.
#include "QORPartImportedPlane.h"

#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORIExchangePlane.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeSurface.h"
#include "QORMathPlane.h"
#include "QORMathPoint2D.h"
#include "QORPartImportedSurfaceSupport.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORPlane.h"
#include "QORSurLimits.h"
#include "QORXGMElementsManager.h"
#include "QORXGMPlane.h"

#include <algorithm>
#include <cmath>
#include <new>

// Builds one modeler plane from an exchange plane and records how exchange parameters map onto it.
// CreateInBrastin reads origin and normal, turns the plane over for an opposed element, moves an
// origin that lies too far out, and sets limits from the exchange box or from the model size.
// Where tangents are available, the resulting shift and reversal are stored as a 2D map, so that
// p-curves can follow the change. CreateC2 runs the same creation on the input and interface the
// object already holds. GetXGMElement is a separate path that fills an XGM plane straight from the
// exchange data, with neither the reversal nor the move.
QOR_IMPLEMENT_CLASS(QORPartImportedPlane, QORClassPlain, QORPartImportedSurface, QORNullLateType,
                    "Dravonel")

namespace {

constexpr const char* kClassName = "QORPartImportedPlane";
constexpr const char* kSourceFile = "QORPartImportedPlane";
/// The fixed line of the error raised again from CreateInBrastin.
constexpr int kLineCreate = 485;

constexpr const char* kKeyRecupData = "QORPartImportedSurface.Error.RecupData";
constexpr const char* kKeyPlane = "QORPartImportedPlane.Error.Plane";
constexpr const char* kKeyXGMInit = "QORPartImportedElement.Error.XGMinitKO";
/// Severity of error keys, and of the XGM initialisation message.
constexpr int kErrorSeverity = 0;
constexpr int kInfoSeverity = 2;
/// Factor of the model size bounding a plane without parameter box.
constexpr double kUnboundedFactor = 10.0;

using QORPartImportedSurfaceSupport::UnitDirection;

// The foreign text that names the input, for the trace.
void TraceInputName(QORBaseUnknown* input) {
  QORPartImportedSurfaceSupport::TraceInputName(input, "Plane to create in Part:%s\n",
                                                "Plane to create in Part : %s \n");
}

} // namespace

QORPartImportedPlane::QORPartImportedPlane() {
  PartTracePut(2, "TracePart : default CONSTRUCTOR QORPartImportedPlane");
}

QORPartImportedPlane::~QORPartImportedPlane() {
  PartTracePut(2, "TracePart : DESTRUCTOR QORPartImportedPlane");
}

// Nothing here is special to planes: the conversion is left to the base class, with the new
// parameters before the old ones in the argument order.
void QORPartImportedPlane::GetNewParams(int n, double* newParams, double* oldParams) {
  QORPartImportedSurface::GetNewParams(n, newParams, oldParams);
}

// The counts are zeroed first, so a failed creation leaves a grid of 0 by 0 and surfaces
// unchanged. On success one plane is appended and the grid is 1 by 1.
void QORPartImportedPlane::CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) {
  SendEntry("CreateC2", kClassName);
  nbU = 0;
  nbV = 0;
  QORListValQORBaseUnknown_var* list = CreateInBrastin(_InputSurface, _PartInterface);
  if (!list)
    return;
  if (list->Size() > 0) {
    surfaces.Append(dynamic_cast<QORPlane*>((*list)[1].Ptr()));
    nbU = 1;
    nbV = 1;
  }
  RemoveList(list);
}

QORListValQORBaseUnknown_var*
QORPartImportedPlane::CreateInBrastin(QORBaseUnknown_var& input, QORPartInterface* documentEngine) {
  if (!documentEngine)
    return nullptr;
  PutSurfaceAndInterface(input, documentEngine);
  QORListValQORBaseUnknown_var* list = nullptr;
  try {
    QORGeoFactory_var container = documentEngine->GetGeometricContainer();
    if (!container) {
      SendNoContainer();
      return nullptr;
    }
    QORIExchangePlane_var plane(input.Ptr());
    if (!plane)
      return nullptr;
    double origin[3] = {};
    double normal[3] = {};
    if (FAILED(plane->GetPlaneData(origin, normal, QORBaseUnknown_var()))) {
      SendAboutInput(kKeyRecupData, kErrorSeverity);
      return nullptr;
    }
    const QORMathVector readNormal(normal[0], normal[1], normal[2]);
    QORMathVector n = readNormal;
    // Only n is reversed. readNormal keeps the exchange value, which the trace further down needs.
    const bool opposed = IsOpposedToGeometry() != 0;
    if (opposed) {
      n = -n;
      PartTracePut(4, "Plane Normal inverted Because face inverted IsOpposedToGeometry \n");
    }
    n = UnitDirection(n);

    // An origin beyond the model size is replaced by the point of the plane nearest to the
    // world origin. The test rounds to single precision as the data were once stored.
    const double modelSize = container->GetModelSize();
    const QORMathPoint p(origin[0], origin[1], origin[2]);
    QORMathPoint placed = p;
    bool moved = false;
    // One coordinate beyond the model size is enough to move the origin; a value equal to it is
    // still accepted.
    for (double coordinate : origin)
      if (modelSize < std::fabs(static_cast<float>(coordinate)))
        moved = true;
    if (moved) {
      QORMathVector unit = n;
      unit.Normalize();
      const QORMathVector fromWorld = p - QORMathPoint(0, 0, 0);
      // The product unit * fromWorld is the signed distance of the plane from the world origin.
      // With normal (0, 0, 1) and p = (2000000, 0, 5) it is 5, and placed becomes (0, 0, 5). A
      // reversed normal gives the same point, because the two signs cancel.
      placed = QORMathPoint(0, 0, 0) + unit * (unit * fromWorld);
      PartTracePut(4, "Origine of plane redefined because out of limits \n");
    }
    QORMathPlane mathPlane(placed, n);

    QORIExchangeSurface_var surface(input.Ptr());
    // Tested before the plane is made in the container, so leaving here needs no clean-up.
    if (!surface)
      return nullptr;
    // A plane has the same tangent directions everywhere, so one sample at (0, 0) is enough.
    const double atOrigin[2] = {0.0, 0.0};
    double tangentU[3] = {};
    double tangentV[3] = {};
    const bool hasTangents = SUCCEEDED(surface->GetTangents(1, atOrigin, tangentU, tangentV));
    // The map of exchange (u, v) onto the plane's own parameters: the in-plane shift of a moved
    // origin, then, for an opposed element, v reversed (the second direction is negated, which
    // turns the normal over and keeps every p-curve where the exchange puts it).
    QORMathTransformation2D map;
    // Without tangents no mapping is stored, map keeps its default value, and mathPlane keeps the
    // directions it got from its constructor.
    if (hasTangents) {
      const QORMathVector t1 = UnitDirection(QORMathVector(tangentU[0], tangentU[1], tangentU[2]));
      const QORMathVector t2 = UnitDirection(QORMathVector(tangentV[0], tangentV[1], tangentV[2]));
      // The vector from the new origin to the old one, zero if the origin was not moved. With p =
      // (2000000, 0, 5), placed = (0, 0, 5) and tangents along X and Y, exchange (1, 2) becomes
      // (2000001, 2), or (2000001, -2) for an opposed element.
      const QORMathVector shift = p - placed;
      const QORMathTransformation2D toPlaced(QORMath2x2Matrix(1.0, 1.0),
                                             QORMathVector2D(t1 * shift, t2 * shift));
      const QORMathTransformation2D reverseV(QORMath2x2Matrix(1.0, -1.0),
                                             QORMathVector2D(0.0, 0.0));
      map = opposed ? reverseV * toPlaced : toPlaced;
      // The sign of the second direction must change together with the v reversal in map. The
      // point u * t1 + v * t2 equals u * t1 + (-v) * (-t2), so geometry stays in place while the
      // normal turns over. Changing only one of the two would mirror the p-curves.
      mathPlane.SetDirections(t1, opposed ? -t2 : t2);
      _CanUse2D = 1;
      StoreMappingToPlane(map);
    }

    // The plane is created from mathPlane as it stands now, so origin and directions have to be
    // final by this point.
    QORPlane* made = container->CreatePlane(mathPlane);
    if (!made)
      return nullptr;

    PartTracePut(2, "Create Plan in Part :\n");
    TraceInputName(input.Ptr());
    PartTracePrint(6, "Origine:X=%f,Y=%f,Z=%f\n", origin[0], origin[1], origin[2]);
    const QORMathVector traced = opposed ? -readNormal : readNormal;
    PartTracePrint(6, "Vecteur Normal:X=%f,Y=%f,Z=%f\n", traced.GetX(), traced.GetY(),
                   traced.GetZ());

    double low[2] = {};
    double high[2] = {};
    const bool hasBox = SUCCEEDED(surface->GetParamRangeRect(low, high, QORBaseUnknown_var()));
    // Without tangents the exchange box means nothing on a moved plane.
    const bool boxUsable = hasBox && (hasTangents || !moved);
    QORSurLimits limits;
    if (boxUsable) {
      const QORMathPoint2D a = map * QORMathPoint2D(low[0], low[1]);
      const QORMathPoint2D b = map * QORMathPoint2D(high[0], high[1]);
      // The corners are sorted again because a reversed v swaps them: a box with v from 1 to 3
      // maps to -1 and -3, and the limits must run from -3 to -1.
      limits = QORSurLimits(std::min(a.GetX(), b.GetX()), std::min(a.GetY(), b.GetY()),
                            std::max(a.GetX(), b.GetX()), std::max(a.GetY(), b.GetY()));
    } else {
      // An unbounded plane: its area would mean nothing.
      _ReportProperties = 0;
      // A model size of 1000 gives limits from -10000 to 10000 in both u and v.
      const double bound = kUnboundedFactor * modelSize;
      limits = QORSurLimits(-bound, -bound, bound, bound);
    }
    made->SetLimits(limits);

    list = new QORListValQORBaseUnknown_var;
    QORBaseUnknown_var held(made);
    if (!held) {
      SendAboutInput(kKeyPlane, kErrorSeverity);
      RemoveList(list);
      return nullptr;
    }
    list->Append(held);
    // Follows the append because it is handed the list that holds the plane; the two ones are the
    // grid size.
    CreateWorkingSurfaces(list, 1, 1);
    return list;
  } catch (...) {
    // The current error is captured before the message and the clean-up, so that it is this error
    // which is raised again.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    SendException("CreateC2", kClassName);
    RemoveList(list);
    error->Throw(kSourceFile, kLineCreate);
  }
}

// Gets the XGM plane for the input's id from the manager and fills it only if it has no exchange
// element linked yet. The early failures leave element untouched. Once the manager has delivered,
// element is set even if filling failed, so the caller must look at the returned result.
// documentEngine is not used.
HRESULT QORPartImportedPlane::GetXGMElement(const QORBaseUnknown_var& input,
                                            QORPartInterface*& documentEngine,
                                            QORXGMElement_var& element) {
  (void)documentEngine;
  SendEntry("GetXGMElement", kClassName);
  HRESULT result = E_FAIL;
  QORIExchangePlane_var plane(input.Ptr());
  QORIExchangeProperty_var property(input.Ptr());
  if (!plane || !property)
    return result;
  int id = 0;
  if (FAILED(property->GetId(&id)))
    return result;
  QORXGMElementsManager* manager = QORXGMElementsManager::GetInstance();
  if (!manager)
    return result;
  QORXGMElement_var made;
  result = manager->CreateOneXGMPlane(static_cast<QORULONG32>(id), made);
  if (FAILED(result))
    return result;

  QORBaseUnknown_var linked;
  // The link doubles as the mark of a filled element. It is set only after the data went in, so an
  // element whose filling failed stays unlinked and can be filled by a later call that gets it
  // again.
  if (FAILED(made->GetExchangeElement(linked)) || !linked) {
    if (auto* xgmPlane = dynamic_cast<QORXGMPlane*>(made.Ptr())) {
      double origin[3] = {};
      double normal[3] = {};
      const HRESULT read = plane->GetPlaneData(origin, normal, QORBaseUnknown_var());
      QORIExchangeSurface_var surface(input.Ptr());
      const double atOrigin[2] = {0.0, 0.0};
      double tangentU[3] = {};
      double tangentV[3] = {};
      const bool hasTangents =
          surface && SUCCEEDED(surface->GetTangents(1, atOrigin, tangentU, tangentV));
      if (SUCCEEDED(read)) {
        // With tangents the XGM plane takes the exchange's u and v directions. With only a normal,
        // the directions within the plane are not given by the exchange.
        const QORMathPoint o(origin[0], origin[1], origin[2]);
        if (!hasTangents)
          result = xgmPlane->SetDataFromNormal(
              o, UnitDirection(QORMathVector(normal[0], normal[1], normal[2])));
        else
          result = xgmPlane->SetData(
              o, UnitDirection(QORMathVector(tangentU[0], tangentU[1], tangentU[2])),
              UnitDirection(QORMathVector(tangentV[0], tangentV[1], tangentV[2])));
        if (FAILED(result)) {
          if (LevelReached(QORPartMessageLevel::kErrors))
            SendAboutInput(kKeyXGMInit, kInfoSeverity);
        } else {
          made->SetExchangeElement(input);
        }
      } else {
        // The element itself was obtained, but the failed read replaces the manager's success as
        // the result.
        result = read;
      }
    }
  }
  element = made;
  return result;
}
