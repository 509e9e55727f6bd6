// Importer of a bounded exchange parabola arc (QORIExchangeParabola) as one 3D curve.
#include "QORPartImportedParabola.h"

#include "QORCartesianPoint.h"
#include "QORCurve.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeParabola.h"
#include "QORIExchangeProperty.h"
#include "QORMathAxis2D.h"
#include "QORPCurveEquation.h"
#include "QORPartCurveTools.h"
#include "QORPartImportedConicSupport.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORPlane.h"
#include "QORPointOnSurface.h"
#include "QORProjectionPtSur.h"
#include "QORSoftwareConfiguration.h"

#include <new>

// Converts a bounded exchange parabola into one 3D curve by way of a plane and a p-parabola drawn
// on it. The limits come from the curve's parameter extents or, if those cannot be had, from its
// end points projected on the plane by ProjectedV. The p-curve is then turned into a 3D curve, and
// the helper geometry goes to RemoveIntermediates. The projection operator and the configuration
// are declared outside the try block so that the catch block can still give them up after an
// error.
QOR_IMPLEMENT_CLASS(QORPartImportedParabola, QORClassPlain, QORPartImportedCurve, QORNullLateType,
                    "Dravonel")

using namespace QORPartImportedConicSupport;

namespace {

constexpr const char* kSourceFile = "QORPartImportedParabola";
// Reported for an error raised again from CreateInBrastin, wherever in the method it arose.
constexpr int kLineCreate = 343;

constexpr const char* kKeyNoContainer = "QORPartImported.Error.GeomFact";
constexpr const char* kKeyParabola = "QORPartImportedParabola.Error.Parabole";

/// Projects xyz on plane and sets limit to the v of the projection; limit keeps its value when
/// no projection is found. The point and the projection's point on the plane leave the container
/// once read; the operator is held in projection so that an error removes it too.
void ProjectedV(QORGeoFactory* container, QORSoftwareConfiguration* configuration, QORPlane* plane,
                const double xyz[3], QORProjectionPtSur*& projection, double& limit) {
  QORCartesianPoint* point = container->CreateCartesianPoint(xyz[0], xyz[1], xyz[2]);
  // With no point or no plane there is nothing to project, so limit keeps the caller's value and
  // only a point already made is removed.
  if (!point || !plane) {
    if (point)
      container->Remove(point);
    return;
  }
  projection = QORCreateProjection(container, configuration, point, plane, nullptr, 1);
  if (projection) {
    projection->Run();
    // Solutions are walked with an iterator: it is set to the beginning, then moved to the first
    // solution, the only one read.
    projection->BeginningSolution();
    projection->NextSolution();
    if (QORPointOnSurface* onPlane = projection->GetPointOnSurface()) {
      // The v coordinate serves directly as a parameter limit of the p-parabola, for which
      // CreateInBrastin passes it on as s or e.
      limit = onPlane->GetSurParam().GetParamV();
      container->Remove(onPlane);
    }
    projection->Remove();
    // The caller's pointer is cleared so that its catch block does not remove the operator a
    // second time.
    projection = nullptr;
  }
  container->Remove(point);
}

} // namespace

QORPartImportedParabola::QORPartImportedParabola() = default;

QORPartImportedParabola::~QORPartImportedParabola() = default;

QORListValQORBaseUnknown_var*
QORPartImportedParabola::CreateInBrastin(QORBaseUnknown_var& input,
                                         QORPartInterface* documentEngine) {
  if (!documentEngine)
    return nullptr;
  QORListValQORBaseUnknown_var* list = nullptr;
  QORProjectionPtSur* projection = nullptr;
  QORSoftwareConfiguration* configuration = nullptr;
  try {
    QORGeoFactory_var container = documentEngine->GetGeometricContainer();
    if (!container) {
      if (_ExchangeErr)
        _ExchangeErr->PutMsg(kKeyNoContainer, QORPartCatalog::kImport);
      return nullptr;
    }
    // Two views of the same input are needed: one gives the shape of the parabola, the other its
    // bounds.
    QORIExchangeParabola_var parabola(input);
    QORIExchangeCurve_var curve(input);
    if (!parabola || !curve) {
      PartTracePut(4, "<E> Parabole non supportee\n");
      PutResult(input.Ptr(), nullptr, QORPartStatus::kNotSupported);
      return nullptr;
    }
    QORIExchangeProperty_var property(input);
    PartTracePut(4, "Create Parabole in Part \n");
    TraceName(property.Ptr(), "Parabole to create in Part %s \n",
              "Parabole to create in Part : %s \n");

    // A parabola that cannot be read keeps zero values: its p-curve is then refused.
    double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 0}, axisVector[3] = {0, 0, 0};
    parabola->GetParabolaData(origin, normal, axisVector);

    double s = 0.0, e = 0.0;
    double ps[3] = {0, 0, 0}, pe[3] = {0, 0, 0};
    bool byEndPoints = false;
    // Parameter extents are preferred and go to the p-curve unchanged. End points are asked for
    // only when the extents fail, and an arc with neither is reported as not supported.
    if (curve->GetParamExtents(&s, &e) != S_OK) {
      if (curve->GetEndPoints(ps, pe) != S_OK) {
        PartTracePut(4, "<E> Parabole non limitee\n");
        PutResult(input.Ptr(), nullptr, QORPartStatus::kNotSupported);
        return nullptr;
      }
      byEndPoints = true;
    }

    const QORMathPlane frame = ConicFrame(origin, normal, axisVector);
    QORPlane* plane = container->CreatePlane(frame);
    // This 2D axis system sits at (0, 0) along the plane's own u and v, so the position and
    // orientation of the parabola in space come from frame alone.
    const QORMathAxis2D axis(QORMathPoint2D(0.0, 0.0), QORMathVector2D(1.0, 0.0),
                             QORMathVector2D(0.0, 1.0));
    if (byEndPoints) {
      // The failed query may have written to s and e. They restart at zero because ProjectedV
      // leaves a limit untouched when it finds no projection.
      s = e = 0.0;
      configuration = new QORSoftwareConfiguration;
      ProjectedV(container.Ptr(), configuration, plane, ps, projection, s);
      ProjectedV(container.Ptr(), configuration, plane, pe, projection, e);
      configuration->Release();
      // Cleared after the release so that a later error does not release it twice.
      configuration = nullptr;
    }

    // The focal distance is the axis vector's length; the p-parabola's parameter is twice it.
    const double parameter = 2.0 * Vector(axisVector).Norm();
    // An axis vector of (0, 3, 4) has length 5, so parameter is 10 here.
    QORPCurveEquation* pcurve = container->CreatePParabola(axis, parameter, s, e, plane);
    QORCurve* result = nullptr;
    if (pcurve)
      if (QORPartCurveTools* tools = QORPartCurveTools::GetInstance())
        result = tools->GlobalCreate3DCurve(pcurve);
    // Comes before the test of result so that the failure path also passes through this clean-up.
    RemoveIntermediates(container.Ptr(), result, pcurve, plane);

    if (!result) {
      if (_ExchangeErr)
        _ExchangeErr->PutMsgPard(property.Ptr(), kKeyParabola, QORPartCatalog::kImport,
                                 QORPartMessageLevel::kErrors);
      return nullptr;
    }
    list = new QORListValQORBaseUnknown_var;
    list->Append(QORBaseUnknown_var(result));
    PutResult(input.Ptr(), result, QORPartStatus::kCreated);
    return list;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(4, "<E> Exception capturee dans QORPartImportedParabola::CreateInBrastin\n");
    RemoveList(list);
    // A non-null pointer here means the error struck before the normal path gave the object up, as
    // that path clears both pointers.
    if (projection)
      projection->Remove();
    if (configuration)
      configuration->Release();
    error->Throw(kSourceFile, kLineCreate);
  }
}
