// Offset of a surface piece along its normal, as a NURBS surface on the piece's own parameters.
#include "QOROffsetOperator.h"

#include "QORGeoFactory.h"
#include "QOROperatorKernel.h"
#include "QORSurface.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"

#include <BSplCLib.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Precision.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>

#include <algorithm>
#include <cmath>

using namespace QOROperatorKernel;

QOR_IMPLEMENT_CLASS(QOROffsetOperator, QORClassPlain, QOROperator, QORNullLateType, "Operators")

namespace {

/// Points per side of the grids at which the offset is checked.
constexpr int kGrid = 21;
/// Degree bound and segment bound of the kernel's approximation; C2 needs degree 5 at least.
constexpr int kMaxDegree = 9;
constexpr int kMaxSegments = 100;
/// A fold is declared when 1 - d k falls to this: the offset's tangent plane has collapsed.
constexpr double kFoldMargin = 1e-9;

double GridParam(double low, double high, int i) { return low + (high - low) * i / (kGrid - 1); }

// Whether the kernel distance dk folds the basis somewhere on the grid of [u1, u2] x [v1, v2]:
// along a principal direction of curvature k (signed towards the kernel normal) the offset's
// tangent is scaled by 1 - dk k, which vanishes at the focal distance and turns back beyond it.
bool FoldsOnGrid(const Handle(Geom_Surface) & basis, double u1, double u2, double v1, double v2,
                 double dk) {
  GeomLProp_SLProps props(basis, 2, Precision::Confusion());
  for (int i = 0; i < kGrid; ++i)
    for (int j = 0; j < kGrid; ++j) {
      props.SetParameters(GridParam(u1, u2, i), GridParam(v1, v2, j));
      if (!props.IsCurvatureDefined())
        continue;
      const double factor =
          std::min(1.0 - dk * props.MaxCurvature(), 1.0 - dk * props.MinCurvature());
      if (!(factor > kFoldMargin))
        return true;
    }
  return false;
}

// The largest distance between the approximation and the exact offset at the same kernel (u, v),
// on the grid (corners included).
double DeviationOnGrid(const Handle(Geom_Surface) & exact, const Handle(Geom_Surface) & fitted,
                       double u1, double u2, double v1, double v2) {
  double worst = 0.0;
  for (int i = 0; i < kGrid; ++i)
    for (int j = 0; j < kGrid; ++j) {
      const double u = GridParam(u1, u2, i);
      const double v = GridParam(v1, v2, j);
      worst = std::max(worst, exact->Value(u, v).Distance(fitted->Value(u, v)));
    }
  return worst;
}

} // namespace

QOROffsetOperator::QOROffsetOperator(QORGeoFactory* container,
                                     QORSoftwareConfiguration* configuration, QORSurface* basis,
                                     double distance, const QORSurLimits& limits, int skill)
    : QOROperator(container, configuration, nullptr, skill), _basis(basis), _distance(distance),
      _limits(limits), _deviation(kNaN) {}

QOROffsetOperator::~QOROffsetOperator() = default;

void QOROffsetOperator::ClearResults() {
  _result = nullptr;
  _deviation = kNaN;
}

int QOROffsetOperator::RunOperator() {
  const QORSurfaceKernel* kernel = SurfaceKernelOf(_basis);
  if (!kernel || kernel->surface.IsNull() || !std::isfinite(_distance))
    return QORRunInvalidInput;
  const QORSurLimits limits = _limits.IsEmpty() ? _basis->GetLimits() : _limits;
  double u1, u2, v1, v2;
  if (!KernelBoxOf(*kernel, limits, u1, u2, v1, v2))
    return QORRunInvalidInput;
  // The modeler's normal is the kernel's D1U ^ D1V or its opposite: the kernel offsets along its
  // own normal.
  const double kernelDistance = _distance * kernel->NormalSign();
  const double resolution = ResolutionOf(GetContainer());

  Handle(Geom_Surface) piece = new Geom_RectangularTrimmedSurface(kernel->surface, u1, u2, v1, v2);
  // A periodic direction is trimmed into the kernel's own period: the approximation runs on the
  // piece's bounds, which are the box moved by whole periods.
  piece->Bounds(u1, u2, v1, v2);
  Handle(Geom_OffsetSurface) offset;
  try {
    offset = new Geom_OffsetSurface(piece, kernelDistance);
  } catch (const Standard_Failure&) {
    return QORRunKernelFailure; // a basis the kernel cannot offset (not C1)
  }
  if (kernelDistance != 0.0 && FoldsOnGrid(kernel->surface, u1, u2, v1, v2, kernelDistance))
    return QORRunNoSolution;

  // C2 first; where the kernel's C2 approximation drifts from the offset's own parameters (it
  // does along the boundaries of some B-spline bases), C1, which keeps them.
  Handle(Geom_BSplineSurface) fitted;
  double deviation = kNaN;
  for (GeomAbs_Shape continuity : {GeomAbs_C2, GeomAbs_C1}) {
    GeomConvert_ApproxSurface approx(offset, resolution, continuity, continuity, kMaxDegree,
                                     kMaxDegree, kMaxSegments, 0);
    if (!approx.HasResult() || approx.Surface().IsNull())
      continue;
    const double measured = DeviationOnGrid(offset, approx.Surface(), u1, u2, v1, v2);
    if (!(measured >= deviation)) {
      deviation = measured;
      fitted = approx.Surface();
    }
    if (deviation <= resolution)
      break;
  }
  if (fitted.IsNull())
    return QORRunKernelFailure;
  _deviation = deviation;
  if (!(deviation <= resolution))
    return QORRunToleranceNotReached;

  // The kernel's approximation runs over the piece's kernel box; the result runs over the
  // modeler box, u along the basis's u and v along its v.
  if (kernel->swapUV)
    fitted->ExchangeUV();
  TColStd_Array1OfReal knotsU(1, fitted->NbUKnots()), knotsV(1, fitted->NbVKnots());
  fitted->UKnots(knotsU);
  fitted->VKnots(knotsV);
  BSplCLib::Reparametrize(limits.GetLowU(), limits.GetHighU(), knotsU);
  BSplCLib::Reparametrize(limits.GetLowV(), limits.GetHighV(), knotsV);
  fitted->SetUKnots(knotsU);
  fitted->SetVKnots(knotsV);
  _result = QORCreateSurfaceOnKernel(GetContainer(), QORKindNurbsSurface, fitted);
  if (!_result)
    return QORRunKernelFailure;
  return QORRunOk;
}

QOROffsetOperator* QORCreateOffsetOperator(QORGeoFactory* container,
                                           QORSoftwareConfiguration* configuration,
                                           QORSurface* basis, double distance,
                                           const QORSurLimits& limits, int skill) {
  if (!container || !basis)
    return nullptr;
  return new QOROffsetOperator(container, configuration, basis, distance, limits, skill);
}
