// Inclusion of a point on a curve within a tolerance.
#include "QORInclusionPtCrv.h"

#include "QORCartesianPoint.h"
#include "QORCurve.h"
#include "QORGeoFactory.h"
#include "QOROperatorKernel.h"
#include "QORPoint.h"
#include "QORPointOnCurve.h"

#include <Extrema_ExtPC.hxx>
#include <Precision.hxx>

#include <algorithm>
#include <cmath>

using namespace QOROperatorKernel;

QOR_IMPLEMENT_CLASS(QORInclusionPtCrv, QORClassPlain, QOROperator, QORNullLateType, "Operators")

namespace {

struct Minimum {
  double distance;
  double param; // on the asked curve
  gp_Pnt position;
};

// The local minima of the distance from point to one piece (see the header).
void PieceMinima(const gp_Pnt& point, const CurvePiece& piece, std::vector<Minimum>& minima) {
  Handle(Adaptor3d_Curve) adaptor = AdaptorOf(piece);
  if (adaptor.IsNull())
    return;
  const double shift = ShiftOf(piece.curve);
  const double first = piece.low + shift, last = piece.high + shift;
  auto add = [&](double k) {
    const gp_Pnt p = adaptor->Value(k);
    minima.push_back({point.Distance(p), piece.a * (k - shift) + piece.b, p});
  };
  // An end is a minimum when the distance grows from it into the piece.
  gp_Pnt p;
  gp_Vec d;
  adaptor->D1(first, p, d);
  if (gp_Vec(point, p).Dot(d) >= 0.0)
    add(first);
  adaptor->D1(last, p, d);
  if (gp_Vec(point, p).Dot(d) <= 0.0)
    add(last);
  // Conics are searched on a range starting in their first period (see DistanceToCurve).
  double offset = 0.0;
  if (adaptor->IsPeriodic() && adaptor->Period() > 0.0)
    offset = adaptor->Period() * std::floor(first / adaptor->Period());
  Extrema_ExtPC extrema(point, *adaptor, first - offset, last - offset);
  if (!extrema.IsDone())
    return;
  for (int i = 1; i <= extrema.NbExt(); ++i) {
    const double k = extrema.Point(i).Parameter() + offset;
    if (extrema.IsMin(i) && k > first && k < last)
      add(k);
  }
}

} // namespace

QORInclusionPtCrv::QORInclusionPtCrv(QORGeoFactory* container,
                                     QORSoftwareConfiguration* configuration, QORPoint* point,
                                     QORCurve* curve, double tolerance, int skill)
    : QOROperator(container, configuration, nullptr, skill), _point(point), _curve(curve),
      _tolerance(tolerance) {}

QORInclusionPtCrv::~QORInclusionPtCrv() = default;

double QORInclusionPtCrv::GetDistance(int i) const {
  return i >= 1 && i <= GetNumberOfSolutions() ? _solutions[i - 1].distance : kNaN;
}

QORCrvParam QORInclusionPtCrv::GetParam(int i) const {
  return i >= 1 && i <= GetNumberOfSolutions() ? QORCrvParam(_solutions[i - 1].param)
                                               : QORCrvParam();
}

QORMathPoint QORInclusionPtCrv::GetPointCoordinates(int i) const {
  return i >= 1 && i <= GetNumberOfSolutions() ? _solutions[i - 1].position : NaNPoint();
}

QORPoint* QORInclusionPtCrv::GetPoint(int i) {
  if (i < 1 || i > GetNumberOfSolutions())
    return nullptr;
  Solution& solution = _solutions[i - 1];
  if (!solution.made) {
    QORGeoFactory* container = GetContainer();
    QORPoint* made = nullptr;
    if (_curve->GetContainer() == container)
      made = container->CreatePointOnCurve(_curve, solution.param);
    if (!made)
      made = container->CreateCartesianPoint(solution.position.GetX(), solution.position.GetY(),
                                             solution.position.GetZ());
    solution.made = made;
  }
  return solution.made.Ptr();
}

void QORInclusionPtCrv::ClearResults() { _solutions.clear(); }

int QORInclusionPtCrv::RunOperator() {
  if (!_point || !_curve || !(_tolerance >= 0.0) || !std::isfinite(_tolerance))
    return QORRunInvalidInput;
  const QORMathPoint origin = _point->GetPoint();
  std::vector<CurvePiece> pieces;
  if (!IsFinite(origin) || !CollectPieces(_curve, _curve->GetLimits(), pieces))
    return QORRunInvalidInput;
  const gp_Pnt p = ToGp(origin);
  std::vector<Minimum> minima;
  for (const CurvePiece& piece : pieces)
    PieceMinima(p, piece, minima);
  std::sort(minima.begin(), minima.end(),
            [](const Minimum& a, const Minimum& b) { return a.distance < b.distance; });
  // The kernel's precision decides what "on the curve" is for a zero tolerance.
  const double reach = std::max(_tolerance, Precision::Confusion());
  for (const Minimum& minimum : minima) {
    if (minimum.distance > reach)
      break;
    const bool seen = std::any_of(_solutions.begin(), _solutions.end(), [&](const Solution& s) {
      return ToGp(s.position).Distance(minimum.position) <= reach;
    });
    if (!seen)
      _solutions.push_back({minimum.distance, minimum.param, FromGp(minimum.position), nullptr});
  }
  return _solutions.empty() ? QORRunNoSolution : QORRunOk;
}

QORInclusionPtCrv* QORCreateInclusion(QORGeoFactory* container,
                                      QORSoftwareConfiguration* configuration, QORPoint* point,
                                      QORCurve* curve, double tolerance, int skill) {
  if (!container || !point || !curve)
    return nullptr;
  return new QORInclusionPtCrv(container, configuration, point, curve, tolerance, skill);
}
