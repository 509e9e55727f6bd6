// Recognition of a canonical surface in a surface given as NURBS.
#include "QORSurfaceToCanonic.h"

#include "QORGeoFactory.h"
#include "QORMathPlane.h"
#include "QOROperatorKernel.h"
#include "QORCylinder.h"
#include "QORMathAxis.h"
#include "QORPlane.h"
#include "QORRevolutionSurface.h"
#include "QORSphere.h"
#include "QORSurParam.h"
#include "QORSurface.h"
#include "QORSurfaceKernel.h"

#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>

#include <algorithm>
#include <cmath>

// Tests whether a piece of a surface is a plane, a cylinder or a sphere within a tolerance, and
// builds that surface in the container. A run without a cylinder or sphere request tests planarity
// through the kernel; otherwise it samples the profile of a revolution surface, and the planar
// test is skipped. A success stores the new surface and its limits, and where one holds, an affine
// map from the input's (u, v) to the new surface's. The getters read that stored state, so they
// give nothing until a run has succeeded.
QOR_IMPLEMENT_CLASS(QORSurfaceToCanonic, QORClassPlain, QOROperator, QORNullLateType, "Operators")

namespace {
// Counts intervals, not points: 8 gives 9 values per direction, so 81 points are compared.
constexpr int kCheckSamples = 8;
/// Profile samples of the iso searches, and the map check's grid intervals.
constexpr int kProfileSamples = 40;
constexpr int kIsoCheckSamples = 4;
constexpr double kTwoPi = 6.283185307179586;
} // namespace

// A zero or negative tolerance falls back to the container's own resolution.
QORSurfaceToCanonic::QORSurfaceToCanonic(QORGeoFactory* container,
                                         QORSoftwareConfiguration* configuration,
                                         QORSurface* surface, double tolerance, int skill)
    : QOROperator(container, configuration, nullptr, skill), _surface(surface),
      _tolerance(tolerance > 0 ? tolerance : QOROperatorKernel::ResolutionOf(container)) {}

QORSurfaceToCanonic::~QORSurfaceToCanonic() = default;

// The limits are written only when there is a result; on null the caller's object is left as it
// was.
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

// The old map may stay in place, since it is read only while _hasMap is true.
void QORSurfaceToCanonic::ClearResults() {
  _result = nullptr;
  _resultLimits = QORSurLimits();
  _hasMap = false;
}

int QORSurfaceToCanonic::RunOperator() {
  const QORSurfaceKernel* kernel = QOROperatorKernel::SurfaceKernelOf(_surface.Ptr());
  if (!kernel)
    return QORRunInvalidInput;
  // Empty limits mean the whole surface is examined.
  const QORSurLimits box = _limits.IsEmpty() ? _surface->GetLimits() : _limits;
  if (_searchCylinder || _searchSphere)
    return RunIsoSearch(box);
  double k0, k1, l0, l1;
  if (!QOROperatorKernel::KernelBoxOf(*kernel, box, k0, k1, l0, l1))
    return QORRunInvalidInput;
  // Trimming confines the planarity test to the box, so a surface that bends elsewhere can still
  // pass.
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
  // The corners may lie off the fitted plane by up to the tolerance. Dropping the part along the
  // normal keeps x in the plane, so that normal ^ x is again a unit vector.
  x = x - normal * (x * normal);
  // Written as a negation so that NaN fails too. A low V side whose ends coincide gives no
  // direction for x and ends here.
  if (!(x.Norm() > 0))
    return QORRunNoSolution;
  x.Normalize();
  const QORMathVector y = normal ^ x;
  auto coordinates = [&](const QORMathPoint& p) {
    return QORMathPoint2D((p - p00) * x, (p - p00) * y);
  };
  // The affine map fitted on three corners.
  const QORMathPoint2D c10 = coordinates(p10), c01 = coordinates(p01);
  // Each matrix column is the plane displacement for one unit of u or v. With u from 1 to 4 and
  // p10 at (6, 0), m00 is 6 / 3 = 2, and the translation's -2 brings u = 1 back to 0.
  const double m00 = c10.GetX() / (u1 - u0), m01 = c01.GetX() / (v1 - v0);
  const double m10 = c10.GetY() / (u1 - u0), m11 = c01.GetY() / (v1 - v0);
  const QORMathTransformation2D toPlane(
      QORMath2x2Matrix(m00, m01, m10, m11),
      QORMathVector2D(-(m00 * u0 + m01 * v0), -(m10 * u0 + m11 * v0)));
  // Three corners fix the map, so the fourth corner and the interior still have to be compared. A
  // flat piece with uneven parametrisation is refused here when a map is wanted, before any plane
  // is created in the container.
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
  // The origin is p00, but a skewed piece can reach negative coordinates: corners (0, 0), (4, 0),
  // (-1, 3) and (3, 3) give a box from (-1, 0) to (4, 3).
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

// Works only on a revolution surface, with U along the profile and V around the axis. One profile,
// taken at the low V, therefore stands for the whole piece. The cylinder is tried before the
// sphere when both are requested.
int QORSurfaceToCanonic::RunIsoSearch(const QORSurLimits& box) {
  auto* revolution = dynamic_cast<QORRevolutionSurface*>(_surface.Ptr());
  if (!revolution)
    return QORRunNoSolution;
  const double u0 = box.GetLowU(), v0 = box.GetLowV(), u1 = box.GetHighU(), v1 = box.GetHighV();
  const double k = revolution->GetVParamFactor();
  // The single sum catches NaN and infinite bounds alike, as opposite infinities add up to NaN.
  if (!(u1 > u0) || !(v1 > v0) || !(k > 0) || !std::isfinite(u0 + u1 + v0 + v1))
    return QORRunInvalidInput;
  const QORMathAxis frame = revolution->GetAxisSystem();
  const QORMathPoint o = frame.GetOrigin();
  const QORMathVector x = frame.GetFirstDirection(), y = frame.GetSecondDirection(),
                      z = frame.GetThirdDirection();
  auto at = [&](double u, double v) { return _surface->EvalPoint(QORSurParam(u, v)); };
  // Axial coordinate and distance to the axis of the profile samples.
  double zs[kProfileSamples + 1], rs[kProfileSamples + 1];
  for (int i = 0; i <= kProfileSamples; ++i) {
    const QORMathVector w = at(u0 + (u1 - u0) * i / kProfileSamples, v0) - o;
    zs[i] = w * z;
    const QORMathVector radial = w - z * zs[i];
    rs[i] = radial.Norm();
  }
  // The angle of the piece's first point about the axis, in [0, 2 pi).
  const QORMathVector w0 = at(u0, v0) - o;
  // atan2 can return negative angles; -pi/2 becomes 3 pi/2. The end angle is not wrapped, so it
  // stays above the start and may pass 2 pi.
  double phi = std::atan2(w0 * y, w0 * x);
  if (phi < 0)
    phi += kTwoPi;
  const double angle0 = phi, angle1 = phi + (v1 - v0) / k;

  QORSurface* made = nullptr;
  QORMathTransformation2D map;
  bool found = false;
  if (_searchCylinder) {
    // Each radius is compared with the first, not with its neighbour, so a slow taper cannot add
    // up unnoticed.
    bool same = rs[0] > _tolerance;
    for (int i = 1; same && i <= kProfileSamples; ++i)
      same = std::fabs(rs[i] - rs[0]) <= _tolerance;
    if (same) {
      const double r = rs[0];
      // Dividing by k turns V into an angle. With r = 2 and k = 10, a V step of 5 is 0.5 radian,
      // or 1 unit of arc length.
      const double h0 = zs[0], h1 = zs[kProfileSamples];
      // (u, v) -> (r angle, height): the angle from V, the height from U.
      const double du = (h1 - h0) / (u1 - u0), dv = r / k;
      map = QORMathTransformation2D(QORMath2x2Matrix(0.0, dv, du, 0.0),
                                    QORMathVector2D(r * angle0 - dv * v0, h0 - du * u0));
      QORCylinder* cylinder = GetContainer()->CreateCylinder(
          frame, r, std::min(h0, h1), std::max(h0, h1), angle0, angle1);
      if (cylinder && std::fabs(h1 - h0) > _tolerance) {
        made = cylinder;
        found = true;
      } else if (cylinder) {
        // A profile with no height is no cylinder, so the one just created is taken back out of
        // the container.
        GetContainer()->Remove(cylinder);
      }
    }
  }
  if (!found && _searchSphere) {
    const double za = zs[0], zb = zs[kProfileSamples], ra = rs[0], rb = rs[kProfileSamples];
    // The centre formula divides by this height difference, so a profile whose ends are level is
    // not tried.
    if (std::fabs(zb - za) > _tolerance) {
      // The centre is the axis point equally far from both profile ends. For radii 3 and 5 at
      // heights 5 and 1, zc = (25 - 9 + 1 - 25) / -8 = 1, and the radius is sqrt(9 + 16) = 5.
      const double zc = (rb * rb - ra * ra + zb * zb - za * za) / (2.0 * (zb - za));
      const double radius = std::sqrt(ra * ra + (za - zc) * (za - zc));
      bool same = radius > _tolerance;
      for (int i = 0; same && i <= kProfileSamples; ++i)
        same = std::fabs(std::sqrt(rs[i] * rs[i] + (zs[i] - zc) * (zs[i] - zc)) - radius) <=
               _tolerance;
      if (same) {
        // Latitudes are measured from the centre's level. A profile running downwards gives lat1 <
        // lat0 and a negative du, while the sphere itself receives them in order.
        const double lat0 = std::atan2(za - zc, ra), lat1 = std::atan2(zb - zc, rb);
        const double du = radius * (lat1 - lat0) / (u1 - u0), dv = radius / k;
        map = QORMathTransformation2D(
            QORMath2x2Matrix(0.0, dv, du, 0.0),
            QORMathVector2D(radius * angle0 - dv * v0, radius * lat0 - du * u0));
        // Only the origin moves along the axis; the directions stay, so angle0 and angle1 remain
        // valid.
        const QORMathAxis centred(o + z * zc, x, y, z);
        QORSphere* sphere = GetContainer()->CreateSphere(centred, radius, angle0, angle1,
                                                         std::min(lat0, lat1),
                                                         std::max(lat0, lat1));
        if (sphere) {
          made = sphere;
          found = true;
        }
      }
    }
  }
  if (!found)
    return QORRunNoSolution;
  _result = made;
  _resultLimits = made->GetLimits();
  // The map holds when the recognised surface's point at the mapped (u, v) is the piece's own.
  _hasMap = true;
  // A mismatch drops only the map: the surface is still returned with QORRunOk, and
  // GetBilinearMappingToCanonic then fails. This differs from the planar case, where a failed map
  // ends the run without a result.
  for (int i = 0; _hasMap && i <= kIsoCheckSamples; ++i)
    for (int j = 0; _hasMap && j <= kIsoCheckSamples; ++j) {
      const double u = u0 + (u1 - u0) * i / kIsoCheckSamples;
      const double v = v0 + (v1 - v0) * j / kIsoCheckSamples;
      const QORMathPoint2D m = map * QORMathPoint2D(u, v);
      const QORMathPoint image = made->EvalPoint(QORSurParam(m.GetX(), m.GetY()));
      _hasMap = image.DistanceTo(at(u, v)) <= _tolerance;
    }
  if (_hasMap)
    _map = map;
  return QORRunOk;
}

QORSurfaceToCanonic* QORCreateSurfaceToCanonic(QORGeoFactory* container,
                                               QORSoftwareConfiguration* configuration,
                                               QORSurface* surface, double tolerance, int skill) {
  // The surface must belong to the same container that will receive the recognised one.
  if (!container || !surface || surface->GetContainer() != container || std::isnan(tolerance))
    return nullptr;
  return new QORSurfaceToCanonic(container, configuration, surface, tolerance, skill);
}
