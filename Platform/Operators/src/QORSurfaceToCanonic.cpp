// Recognition of a canonical surface in a surface given as NURBS.
#include "QORSurfaceToCanonic.h"

#include "QORGeoFactory.h"
#include "QORMathPlane.h"
#include "QOROperatorKernel.h"
#include "QORPlane.h"
#include "QORSurParam.h"
#include "QORSurface.h"
#include "QORSurfaceKernel.h"

#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>

#include <algorithm>
#include <cmath>

QOR_IMPLEMENT_CLASS(QORSurfaceToCanonic, QORClassPlain, QOROperator, QORNullLateType, "Operators")

namespace {
constexpr int kCheckSamples = 8;
} // namespace

QORSurfaceToCanonic::QORSurfaceToCanonic(QORGeoFactory* container,
                                         QORSoftwareConfiguration* configuration,
                                         QORSurface* surface, double tolerance, int skill)
    : QOROperator(container, configuration, nullptr, skill), _surface(surface),
      _tolerance(tolerance > 0 ? tolerance : QOROperatorKernel::ResolutionOf(container)) {}

QORSurfaceToCanonic::~QORSurfaceToCanonic() = default;

QORSurface* QORSurfaceToCanonic::GetSurface(QORSurLimits& limits) const {
  if (_result.IsNull())
    return nullptr;
  limits = _resultLimits;
  return _result.Ptr();
}

HRESULT QORSurfaceToCanonic::GetBilinearMappingToCanonic(QORMathTransformation2D& map) const {
  if (_result.IsNull() || !_hasMap)
    return E_FAIL;
  map = _map;
  return S_OK;
}

void QORSurfaceToCanonic::ClearResults() {
  _result = nullptr;
  _resultLimits = QORSurLimits();
  _hasMap = false;
}

int QORSurfaceToCanonic::RunOperator() {
  const QORSurfaceKernel* kernel = QOROperatorKernel::SurfaceKernelOf(_surface.Ptr());
  if (!kernel)
    return QORRunInvalidInput;
  const QORSurLimits box = _limits.IsEmpty() ? _surface->GetLimits() : _limits;
  double k0, k1, l0, l1;
  if (!QOROperatorKernel::KernelBoxOf(*kernel, box, k0, k1, l0, l1))
    return QORRunInvalidInput;
  Handle(Geom_Surface) piece = new Geom_RectangularTrimmedSurface(kernel->surface, k0, k1, l0, l1);
  GeomLib_IsPlanarSurface planar(piece, _tolerance);
  if (!planar.IsPlanar())
    return QORRunNoSolution;
  const double u0 = box.GetLowU(), v0 = box.GetLowV(), u1 = box.GetHighU(), v1 = box.GetHighV();
  auto at = [&](double u, double v) { return _surface->EvalPoint(QORSurParam(u, v)); };
  const QORMathPoint p00 = at(u0, v0), p10 = at(u1, v0), p01 = at(u0, v1), p11 = at(u1, v1);
  const gp_Dir axis = planar.Plan().Axis().Direction();
  const QORMathVector normal(axis.X(), axis.Y(), axis.Z());
  QORMathVector x = p10 - p00;
  x = x - normal * (x * normal);
  if (!(x.Norm() > 0))
    return QORRunNoSolution;
  x.Normalize();
  const QORMathVector y = normal ^ x;
  auto coordinates = [&](const QORMathPoint& p) {
    return QORMathPoint2D((p - p00) * x, (p - p00) * y);
  };
  // The affine map fitted on three corners.
  const QORMathPoint2D c10 = coordinates(p10), c01 = coordinates(p01);
  const double m00 = c10.GetX() / (u1 - u0), m01 = c01.GetX() / (v1 - v0);
  const double m10 = c10.GetY() / (u1 - u0), m11 = c01.GetY() / (v1 - v0);
  const QORMathTransformation2D toPlane(
      QORMath2x2Matrix(m00, m01, m10, m11),
      QORMathVector2D(-(m00 * u0 + m01 * v0), -(m10 * u0 + m11 * v0)));
  if (_mapping)
    for (int i = 0; i <= kCheckSamples; ++i)
      for (int j = 0; j <= kCheckSamples; ++j) {
        const double u = u0 + (u1 - u0) * i / kCheckSamples, v = v0 + (v1 - v0) * j / kCheckSamples;
        const QORMathPoint2D m = toPlane * QORMathPoint2D(u, v);
        const QORMathPoint image = p00 + x * m.GetX() + y * m.GetY();
        if (!(image.DistanceTo(at(u, v)) <= _tolerance))
          return QORRunNoSolution;
      }
  QORPlane* plane = GetContainer()->CreatePlane(QORMathPlane(p00, x, y));
  if (!plane)
    return QORRunKernelFailure;
  double lowU = 0, lowV = 0, highU = 0, highV = 0;
  bool first = true;
  for (const QORMathPoint& corner : {p00, p10, p01, p11}) {
    const QORMathPoint2D c = coordinates(corner);
    lowU = first ? c.GetX() : std::min(lowU, c.GetX());
    highU = first ? c.GetX() : std::max(highU, c.GetX());
    lowV = first ? c.GetY() : std::min(lowV, c.GetY());
    highV = first ? c.GetY() : std::max(highV, c.GetY());
    first = false;
  }
  _resultLimits = QORSurLimits(lowU, lowV, highU, highV);
  plane->SetLimits(_resultLimits);
  _result = plane;
  if (_mapping) {
    _map = toPlane;
    _hasMap = true;
  }
  return QORRunOk;
}

QORSurfaceToCanonic* QORCreateSurfaceToCanonic(QORGeoFactory* container,
                                               QORSoftwareConfiguration* configuration,
                                               QORSurface* surface, double tolerance, int skill) {
  if (!container || !surface || surface->GetContainer() != container || std::isnan(tolerance))
    return nullptr;
  return new QORSurfaceToCanonic(container, configuration, surface, tolerance, skill);
}
