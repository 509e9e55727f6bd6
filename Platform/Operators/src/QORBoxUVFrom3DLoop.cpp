// The (u, v) box that a loop of 3D curves covers on a NURBS surface.
#include "QORBoxUVFrom3DLoop.h"

#include "QORCurve.h"
#include "QORFrFNurbsBipar.h"
#include "QORFrFNurbsKernel.h"
#include "QORGeoFactory.h"
#include "QOROperatorKernel.h"

#include <GCPnts_QuasiUniformDeflection.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

// Samples the 3D curves of a loop, projects the samples onto a NURBS surface and keeps the
// smallest and largest u and v of their nearest points. AddCurve fills two parallel lists, curves
// and limits, which RunOperator walks with one index. The extremes gather in a local box, which is
// copied to the member that GetBoxUV reads only once at least one sample has been projected.
QOR_IMPLEMENT_CLASS(QORBoxUVFrom3DLoop, QORClassPlain, QOROperator, QORNullLateType, "Operators")

namespace {
// Multiplies the container's resolution: a resolution of 0.001 gives a default sampling tolerance
// of 0.01.
constexpr double kDefaultToleranceFactor = 10.0;
} // namespace

QORBoxUVFrom3DLoop::QORBoxUVFrom3DLoop(QORGeoFactory* container,
                                       QORSoftwareConfiguration* configuration,
                                       const QORFrFNurbsBipar& bipar)
    : QOROperator(container, configuration), _bipar(std::make_unique<QORFrFNurbsBipar>(bipar)),
      _tolerance(kDefaultToleranceFactor * QOROperatorKernel::ResolutionOf(container)) {}

QORBoxUVFrom3DLoop::~QORBoxUVFrom3DLoop() = default;

void QORBoxUVFrom3DLoop::SetTolerance(double tolerance) {
  if (tolerance > 0 && std::isfinite(tolerance))
    _tolerance = tolerance;
}

bool QORBoxUVFrom3DLoop::AddCurve(QORCurve* curve, const QORCrvLimits& limits) {
  // All tests come before either list grows, so a refused curve leaves both lists at the same
  // length.
  if (!curve || curve->GetContainer() != GetContainer() || limits.IsEmpty() ||
      !std::isfinite(limits.GetStart()) || !std::isfinite(limits.GetEnd()))
    return false;
  _curves.emplace_back(curve);
  _limits.push_back(limits);
  return true;
}

void QORBoxUVFrom3DLoop::GetBoxUV(double& uMin, double& vMin, double& uMax, double& vMax) const {
  uMin = _box[0];
  vMin = _box[1];
  uMax = _box[2];
  vMax = _box[3];
}

void QORBoxUVFrom3DLoop::ClearResults() { std::fill(_box, _box + 4, 0.0); }

int QORBoxUVFrom3DLoop::RunOperator() {
  if (!_bipar->IsValid() || _curves.empty())
    return QORRunInvalidInput;
  const Handle(Geom_BSplineSurface)& surface = QORFrFNurbsKernel::SurfaceOf(*_bipar);
  double u0, u1, v0, v1;
  surface->Bounds(u0, u1, v0, v1);
  GeomAPI_ProjectPointOnSurf projector;
  projector.Init(surface, u0, u1, v0, v1);
  const double inf = std::numeric_limits<double>::infinity();
  // The box starts inside out, so the first sample sets all four sides. Samples at (0.2, 0.5) and
  // (0.7, 0.1) then give 0.2, 0.1, 0.7, 0.5.
  double box[4] = {inf, inf, -inf, -inf};
  for (std::size_t c = 0; c < _curves.size(); ++c) {
    std::vector<QOROperatorKernel::CurvePiece> pieces;
    // A curve that yields no pieces adds nothing to the box, and the run goes on with the next
    // one.
    if (!QOROperatorKernel::CollectPieces(_curves[c].Ptr(), _limits[c], pieces))
      continue;
    for (const QOROperatorKernel::CurvePiece& piece : pieces) {
      Handle(Adaptor3d_Curve) adaptor = QOROperatorKernel::AdaptorOf(piece);
      if (adaptor.IsNull())
        continue;
      // The tolerance bounds the gap between the curve and its chords, so a smaller one gives more
      // samples and a box that follows the curve more closely.
      GCPnts_QuasiUniformDeflection samples(*adaptor, _tolerance, adaptor->FirstParameter(),
                                            adaptor->LastParameter());
      if (!samples.IsDone())
        continue;
      for (int i = 1; i <= samples.NbPoints(); ++i) {
        projector.Perform(samples.Value(i));
        // A point past the surface's edge can have no perpendicular foot within the bounds, and
        // asking for the nearest one would then throw.
        if (projector.NbPoints() == 0)
          continue;
        double u, v;
        projector.LowerDistanceParameters(u, v);
        box[0] = std::min(box[0], u);
        box[1] = std::min(box[1], v);
        box[2] = std::max(box[2], u);
        box[3] = std::max(box[3], v);
      }
    }
  }
  // Without a projected sample the box is still inside out, infinity against minus infinity, and
  // the test fails.
  if (!(box[0] <= box[2]))
    return QORRunNoSolution;
  std::copy(box, box + 4, _box);
  return QORRunOk;
}

QORBoxUVFrom3DLoop* QORCreateBoxUVFrom3DLoop(QORGeoFactory* container,
                                             QORSoftwareConfiguration* configuration,
                                             const QORFrFNurbsBipar* bipar) {
  if (!container || !bipar || !bipar->IsValid())
    return nullptr;
  return new QORBoxUVFrom3DLoop(container, configuration, *bipar);
}
