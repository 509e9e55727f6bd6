// XGM intersection curve.
#include "QORXGMIntersectionCurve.h"

#include "QORCurveKernel.h"
#include "QORNurbsCurve.h"
#include "QOROperator.h"
#include "QORSurfaceIntersectionKernel.h"
#include "QORSurfaceKernel.h"
#include "QORXGMData.h"
#include "QORXGMKinds.h"

#include <BSplCLib.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

// Computes the curve in which two surfaces meet, along the branch given by a list of points, and
// stores it in a container as NURBS curves. Initialize or InitializeWithParameters must come
// first; both store their input through Keep, while vertex tolerances and the blend boundary index
// are set separately and outlast a new initialisation. CreateCurve and CreateCurves hand this
// state through Describe to ComputeRuns, which makes temporary surfaces, runs the intersection
// kernel, joins each chain and fits it to any given parameters. CreateCurve demands exactly one
// run; CreateCurves takes them all.
QOR_IMPLEMENT_CLASS(QORXGMIntersectionCurve, QORClassPlain, QORXGMCurve, QORNullLateType,
                    "XGMModel")

namespace {

using QORSurfaceIntersectionKernel::Chain;

/// Two parameters count as one map pair's when they are this close relative to the span.
constexpr double kRelativeParameter = 1e-9;
/// Points per pair interval of the refit of a curve whose parameter map is not affine.
constexpr int kFitSamplesPerInterval = 12;
/// The flag codes whose two low bits are the end flags (other codes: no end flag).
constexpr int kFirstFlagCode = 1;
constexpr int kLastFlagCode = 3;
/// Pieces of a run are joined within the container's join tolerance (10 resolutions).
constexpr double kJoinSlack = 10.0;

gp_Pnt ToGp(const QORMathPoint& p) { return gp_Pnt(p.GetX(), p.GetY(), p.GetZ()); }

/// The pieces of a run joined into one B-spline; null when they do not join.
Handle(Geom_BSplineCurve) JoinRun(const Chain& run, double join) {
  if (run.empty())
    return Handle(Geom_BSplineCurve)();
  GeomConvert_CompCurveToBSplineCurve joined(run.front());
  // Pieces are added in chain order; Standard_True asks for the far end when a piece would fit at
  // both, as when it closes the run.
  for (std::size_t i = 1; i < run.size(); ++i)
    if (!joined.Add(run[i], join, Standard_True))
      return Handle(Geom_BSplineCurve)();
  return joined.BSplineCurve();
}

/// Gives the curve the parameter of each pair (a point and its parameter) at that point: knots
/// moved for an affine map, a refit on the piecewise-linear map otherwise. False when the
/// parameters do not increase along the curve.
bool Reparametrise(Handle(Geom_BSplineCurve) & curve, const std::vector<gp_Pnt>& points,
                   const std::vector<double>& parameters, double resolution) {
  const double first = curve->FirstParameter(), last = curve->LastParameter();
  std::vector<std::pair<double, double>> pairs;
  // Pairs stop at the shorter list: five points with three parameters give three pairs.
  for (std::size_t i = 0; i < points.size() && i < parameters.size(); ++i) {
    GeomAPI_ProjectPointOnCurve projection(points[i], curve, first, last);
    double s = projection.NbPoints() > 0 ? projection.LowerDistanceParameter() : first;
    // A projection can miss an end or land just inside it, so points within the resolution of an
    // end are put exactly on it. The start is tested first, which decides the case of a closed
    // curve.
    if (points[i].Distance(curve->Value(first)) <= resolution)
      s = first;
    else if (points[i].Distance(curve->Value(last)) <= resolution)
      s = last;
    pairs.emplace_back(s, parameters[i]);
  }
  // The points come in the caller's order, with start and end last, so they are sorted by their
  // place on the curve before the map is checked.
  std::sort(pairs.begin(), pairs.end());
  const double span = last - first;
  std::vector<std::pair<double, double>> map;
  for (const auto& pair : pairs) {
    // Points that fall together count as one pair if their parameters agree; over a span of 10,
    // that means at most 1e-8 apart.
    if (!map.empty() && pair.first - map.back().first <= kRelativeParameter * span) {
      if (std::fabs(pair.second - map.back().second) >
          kRelativeParameter * std::max(1.0, std::fabs(pair.second)))
        return false; // one point, two parameters
      continue;
    }
    if (!map.empty() && !(pair.second > map.back().second))
      return false;
    map.push_back(pair);
  }
  // Without pairs the curve keeps the parameters it has.
  if (map.empty())
    return true;
  // One pair moves the curve's parameter; two or more set its scale too.
  double a = 1.0, b = map.front().second - map.front().first;
  if (map.size() > 1) {
    // The line runs through the first and last pairs: (0, 2) and (4, 10) give a = 2 and b = 2, so
    // s = 1 maps to 4. The division is sound because merged pairs are already gone, and a is
    // positive because the parameters increase.
    a = (map.back().second - map.front().second) / (map.back().first - map.front().first);
    b = map.front().second - a * map.front().first;
  }
  // The lower limit of 1 keeps the tolerance from vanishing for a single pair, whose span is 0.
  const double tSpan = std::max(std::fabs(map.back().second - map.front().second), 1.0);
  bool affine = true;
  for (const auto& [s, t] : map)
    affine = affine && std::fabs(a * s + b - t) <= kRelativeParameter * tSpan;
  if (affine) {
    TColStd_Array1OfReal knots(1, curve->NbKnots());
    curve->Knots(knots);
    // Only the knots are rescaled, to run from a * first + b to a * last + b; the poles stay, so
    // the shape is kept without a refit.
    BSplCLib::Reparametrize(a * first + b, a * last + b, knots);
    curve->SetKnots(knots);
    return true;
  }
  // The piecewise-linear map, extended beyond the first and last pairs by their intervals' slopes.
  auto mapped = [&map](double s) {
    // At least two pairs exist here, since a single one is always affine. For pairs (0,0), (1,2),
    // (3,3), s = 2 uses the second interval and gives 2.5, and s = 4 continues its slope to 3.5.
    std::size_t i = 1;
    while (i + 1 < map.size() && s > map[i].first)
      ++i;
    const auto& [s0, t0] = map[i - 1];
    const auto& [s1, t1] = map[i];
    return t0 + (s - s0) * (t1 - t0) / (s1 - s0);
  };
  // Every pair is a sample as well as both ends, so the refit has a point wherever the slope of
  // the map changes.
  std::vector<double> samples{first};
  for (const auto& pair : map)
    samples.push_back(pair.first);
  samples.push_back(last);
  std::sort(samples.begin(), samples.end());
  std::vector<double> at;
  for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
    // Skips the empty interval that arises when a pair lies on an end; its points would repeat a
    // parameter.
    if (samples[i + 1] - samples[i] <= kRelativeParameter * span)
      continue;
    // The right end of each interval is left to the next one, and the last is added after the
    // loop, so no point occurs twice: two intervals give 2 * 12 + 1 = 25 points.
    for (int k = 0; k < kFitSamplesPerInterval; ++k)
      at.push_back(samples[i] + (samples[i + 1] - samples[i]) * k / kFitSamplesPerInterval);
  }
  at.push_back(last);
  TColgp_Array1OfPnt fitPoints(1, static_cast<int>(at.size()));
  TColStd_Array1OfReal fitParameters(1, static_cast<int>(at.size()));
  for (std::size_t i = 0; i < at.size(); ++i) {
    fitPoints.SetValue(static_cast<int>(i) + 1, curve->Value(at[i]));
    fitParameters.SetValue(static_cast<int>(i) + 1, mapped(at[i]));
  }
  // Fits degree 3 to 8 with C2 continuity within the resolution. Unlike the affine case this
  // approximates the shape, and the handle is switched to a new curve.
  GeomAPI_PointsToBSpline fit(fitPoints, fitParameters, 3, 8, GeomAbs_C2, resolution);
  if (!fit.IsDone() || fit.Curve().IsNull())
    return false;
  curve = fit.Curve();
  return true;
}

/// A NURBS curve of container on a kernel B-spline (the container holds it).
QORCurve* AdoptCurve(QORGeoFactory* container, const Handle(Geom_BSplineCurve) & bspline) {
  QORNurbsCurveHRX* nurbs = new QORNurbsCurveHRX;
  QORCurveKernel* kernel = QORKernelOf(nurbs);
  kernel->curve = bspline;
  // The limits come from the B-spline itself, so a range changed by Reparametrise carries over.
  // Both are set before the container receives the curve.
  kernel->limits = QORCrvLimits(bspline->FirstParameter(), bspline->LastParameter());
  container->AdoptRoot(nurbs);
  return nurbs;
}

} // namespace

/// What the computation reads of a filled element.
struct QORXGMIntersectionInputs {
  // The pointers borrow the element's members, so the element must live and stay unchanged while
  // the computation runs.
  QORXGMSurface* surfaces[2] = {nullptr, nullptr};
  const QORListVal<QORMathPoint>* points = nullptr;
  const QORListVal<double>* parameters = nullptr;
  const bool* hasTolerance = nullptr;
  const double* tolerances = nullptr;
  int blendBoundIndex = -1;
  int flagCode = 0;
};

namespace {

/// The branch through the points as kernel curves, one per run, in container; the modeler
/// surfaces made for it are removed again.
HRESULT ComputeRuns(QORGeoFactory* container, const QORXGMIntersectionInputs& in,
                    std::vector<Handle(Geom_BSplineCurve)>& runs) {
  QORSurfaceIntersectionKernel::Request request;
  std::vector<QORSurface_var> made;
  // Used on an early failure as well as at the end, so a second surface that cannot be made does
  // not leave the first in the container.
  auto removeMade = [&] {
    for (const QORSurface_var& surface : made)
      container->Remove(surface.Ptr());
  };
  for (int i = 0; i < 2; ++i) {
    QORSurface* surface = nullptr;
    QORMathTransformation2D toModeler;
    const HRESULT rc = in.surfaces[i]->CreateSurface(container, surface, toModeler);
    if (FAILED(rc) || !surface) {
      removeMade();
      return FAILED(rc) ? rc : E_FAIL;
    }
    made.emplace_back(surface);
    const QORSurfaceKernel* kernel = QORKernelOf(surface);
    QORSurfaceIntersectionKernel::Patch patch;
    patch.surface = kernel ? kernel->surface : Handle(Geom_Surface)();
    if (kernel) {
      patch.u1 = kernel->uFirst;
      patch.u2 = kernel->uLast;
      patch.v1 = kernel->vFirst;
      patch.v2 = kernel->vLast;
    }
    (i == 0 ? request.first : request.second).push_back(patch);
  }
  const QORListVal<QORMathPoint>& points = *in.points;
  const int n = points.Size();
  std::vector<gp_Pnt> all;
  for (int i = 1; i <= n; ++i)
    all.push_back(ToGp(points[i]));
  // The points are the guiding points, then the start, then the end.
  request.guides.assign(all.begin(), all.end() - 2);
  // With five points the first three are guides, the fourth is the start and the fifth the end;
  // two points leave no guides. AreUsablePoints ensures the two that this indexing needs.
  request.start = all[all.size() - 2];
  request.end = all.back();
  request.resolution = container->GetResolution();
  // The flag decides, not the value, so a tolerance set to 0 is used as 0 and not replaced by the
  // resolution.
  request.startTolerance = in.hasTolerance[0] ? in.tolerances[0] : request.resolution;
  request.endTolerance = in.hasTolerance[1] ? in.tolerances[1] : request.resolution;
  // Code 1 sets the start flag, 2 the end flag and 3 both; any other code leaves the request's
  // defaults.
  if (in.flagCode >= kFirstFlagCode && in.flagCode <= kLastFlagCode) {
    request.startFlag = (in.flagCode & 1) != 0;
    request.endFlag = (in.flagCode & 2) != 0;
  }
  // The blend boundary index is 1-based on the element.
  if (in.blendBoundIndex == 1 || in.blendBoundIndex == 2)
    request.boundGrid = in.blendBoundIndex - 1;

  std::vector<Chain> chains;
  int code = QORRunKernelFailure;
  try {
    code = QORSurfaceIntersectionKernel::Compute(request, chains);
    if (code == QORRunOk) {
      // For a resolution of 0.001 the pieces may be up to 0.01 apart.
      const double join = kJoinSlack * request.resolution;
      std::vector<double> parameters;
      for (int i = 1; i <= in.parameters->Size(); ++i)
        parameters.push_back((*in.parameters)[i]);
      for (const Chain& chain : chains) {
        Handle(Geom_BSplineCurve) run = JoinRun(chain, join);
        if (run.IsNull() ||
            (!parameters.empty() && !Reparametrise(run, all, parameters, request.resolution))) {
          // One run that cannot be joined or reparametrised fails the whole computation; the runs
          // already gathered are cleared below.
          code = QORRunKernelFailure;
          break;
        }
        runs.push_back(run);
      }
    }
  } catch (const Standard_Failure&) {
    // Turned into a code instead of leaving the function, so that the temporary surfaces are still
    // removed below.
    code = QORRunKernelFailure;
  } catch (const std::bad_alloc&) {
    code = QORRunKernelFailure;
  }
  removeMade();
  if (code != QORRunOk) {
    runs.clear();
    return E_FAIL;
  }
  return S_OK;
}

bool AreUsablePoints(const QORListVal<QORMathPoint>& points) {
  if (points.Size() < 2)
    return false;
  for (int i = 1; i <= points.Size(); ++i)
    if (!QORXGMIsFinite(points[i]))
      return false;
  return true;
}
} // namespace

QORXGMIntersectionCurve::QORXGMIntersectionCurve() = default;
QORXGMIntersectionCurve::~QORXGMIntersectionCurve() = default;

int QORXGMIntersectionCurve::GetType() const { return QORXGMKindIntersectionCurve; }

HRESULT QORXGMIntersectionCurve::Initialize(QORGeoFactory* container, QORXGMSurface* surface1,
                                            QORXGMSurface* surface2,
                                            const QORListVal<QORMathPoint>& points, double value1,
                                            double value2, int flagCode) {
  // Checked before Keep, which is the first step to change the element, so a refusal leaves it as
  // it was.
  if (!std::isfinite(value1) || !std::isfinite(value2))
    return E_INVALIDARG;
  HRESULT rc = Keep(container, surface1, surface2, points);
  if (FAILED(rc))
    return rc;
  // Drops parameters of an earlier InitializeWithParameters; otherwise the new curve would be
  // fitted to them.
  _parameters.RemoveAll();
  _value1 = value1;
  _value2 = value2;
  _flagCode = flagCode;
  return S_OK;
}

HRESULT QORXGMIntersectionCurve::InitializeWithParameters(QORGeoFactory* container,
                                                          QORXGMSurface* surface1,
                                                          QORXGMSurface* surface2,
                                                          const QORListVal<QORMathPoint>& points,
                                                          const QORListVal<double>& parameters) {
  // At least one parameter is needed, but the count is not compared with that of the points.
  if (parameters.Size() < 1)
    return E_INVALIDARG;
  for (int i = 1; i <= parameters.Size(); ++i)
    if (!std::isfinite(parameters[i]))
      return E_INVALIDARG;
  HRESULT rc = Keep(container, surface1, surface2, points);
  if (FAILED(rc))
    return rc;
  _parameters = parameters;
  _value1 = 0.0;
  _value2 = 0.0;
  // Code 0 lies outside 1 to 3, so no end flag from an earlier Initialize remains in effect.
  _flagCode = 0;
  return S_OK;
}

HRESULT QORXGMIntersectionCurve::Keep(QORGeoFactory* container, QORXGMSurface* surface1,
                                      QORXGMSurface* surface2,
                                      const QORListVal<QORMathPoint>& points) {
  // Everything is checked before the first assignment, so a failed call cannot mix old and new
  // input.
  if (!container || !surface1 || !surface2 || !AreUsablePoints(points))
    return E_INVALIDARG;
  _container = container;
  _surfaces[0] = surface1;
  _surfaces[1] = surface2;
  _points = points;
  _filled = true;
  return S_OK;
}

QORXGMSurface* QORXGMIntersectionCurve::GetSurface(int which) const {
  if (which != 1 && which != 2)
    return nullptr;
  return _surfaces[which - 1].Ptr();
}

HRESULT QORXGMIntersectionCurve::SetVertexTolerance(int which, double tolerance) {
  // Vertex 1 is the start and 2 the end, as ComputeRuns reads them; a tolerance of 0 is allowed.
  if ((which != 1 && which != 2) || !std::isfinite(tolerance) || tolerance < 0.0)
    return E_INVALIDARG;
  _tolerances[which - 1] = tolerance;
  _hasTolerance[which - 1] = true;
  return S_OK;
}

HRESULT QORXGMIntersectionCurve::GetVertexTolerance(int which, double& tolerance) const {
  if (which != 1 && which != 2)
    return E_INVALIDARG;
  // Fails when nothing was set, rather than reporting the resolution that ComputeRuns would use
  // instead.
  if (!_hasTolerance[which - 1])
    return E_FAIL;
  tolerance = _tolerances[which - 1];
  return S_OK;
}

HRESULT QORXGMIntersectionCurve::GetBlendBoundIndex(int& index) const {
  index = _blendBoundIndex;
  return S_OK;
}

HRESULT QORXGMIntersectionCurve::SetBlendBoundIndex(int index) {
  // Any value is stored, but only 1 and 2 have an effect in ComputeRuns.
  _blendBoundIndex = index;
  return S_OK;
}

void QORXGMIntersectionCurve::Describe(QORXGMIntersectionInputs& in) const {
  in.surfaces[0] = _surfaces[0].Ptr();
  in.surfaces[1] = _surfaces[1].Ptr();
  in.points = &_points;
  in.parameters = &_parameters;
  in.hasTolerance = _hasTolerance;
  in.tolerances = _tolerances;
  in.blendBoundIndex = _blendBoundIndex;
  in.flagCode = _flagCode;
}

HRESULT QORXGMIntersectionCurve::CreateCurve(QORGeoFactory* container, QORCurve*& curve) {
  curve = nullptr;
  if (!container)
    return E_INVALIDARG;
  if (!_filled)
    return E_FAIL;
  QORXGMIntersectionInputs in;
  Describe(in);
  std::vector<Handle(Geom_BSplineCurve)> runs;
  const HRESULT rc = ComputeRuns(container, in, runs);
  if (FAILED(rc))
    return rc;
  // No run, or several, is a failure here, and nothing has been adopted by the container at this
  // point.
  if (runs.size() != 1)
    return E_FAIL;
  curve = AdoptCurve(container, runs.front());
  return S_OK;
}

HRESULT QORXGMIntersectionCurve::CreateCurves(QORListPtr<QORCurve>& curves, int, int) {
  // The container given at initialisation comes before the one the element is bound to.
  QORGeoFactory* container = _container ? _container.Ptr() : GetGeoFactory();
  if (!container || !_filled)
    return E_FAIL;
  QORXGMIntersectionInputs in;
  Describe(in);
  std::vector<Handle(Geom_BSplineCurve)> runs;
  const HRESULT rc = ComputeRuns(container, in, runs);
  if (FAILED(rc))
    return rc;
  // Curves are adopted only after all runs have been computed, so a failure adds nothing to the
  // list or the container.
  for (const Handle(Geom_BSplineCurve) & run : runs)
    curves.Append(AdoptCurve(container, run));
  return S_OK;
}
