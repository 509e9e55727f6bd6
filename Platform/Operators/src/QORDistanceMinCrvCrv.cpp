// Smallest distance between two curve pieces.
#include "QORDistanceMinCrvCrv.h"

#include "QORCurve.h"
#include "QOROperatorKernel.h"

#include <Extrema_ExtCC.hxx>
#include <Extrema_POnCurv.hxx>

#include <limits>

using namespace QOROperatorKernel;

// Finds the smallest distance between two curves that may each consist of several kernel pieces.
// RunOperator splits both curves, lets ClosestPair measure each piece of one against each piece of
// the other, and keeps the nearest pair. Points and parameters are derived from that pair only at
// the end, and the getters hand them out once _solved is set.
QOR_IMPLEMENT_CLASS(QORDistanceMinCrvCrv, QORClassPlain, QOROperator, QORNullLateType, "Operators")

namespace {

// A closest pair found so far: kernel parameters on the two pieces.
struct Candidate {
  double distance = std::numeric_limits<double>::infinity();
  double k1 = 0.0, k2 = 0.0;
  bool parallel = false;
  void Offer(double d, double a, double b, bool isParallel = false) {
    // Strictly smaller, so on a tie the pair offered first stays; a NaN distance compares false
    // and is never taken.
    if (d < distance) {
      distance = d;
      k1 = a;
      k2 = b;
      parallel = isParallel;
    }
  }
};

// The closest pair of two pieces (best starts empty): the interior extrema, and each end of one
// against the other (the minimum of bounded pieces may sit at an end, and parallel pieces have no
// isolated extremum).
void ClosestPair(const KernelPiece& c1, const KernelPiece& c2, Candidate& best) {
  // The end of one piece is fixed and its nearest parameter on the other comes back in other, so
  // the two loops pass their parameters to Offer in opposite order.
  for (double k : {c1.first, c1.last}) {
    double other = 0.0;
    const double d = DistanceToCurve(c1.adaptor->Value(k), *c2.adaptor, c2.first, c2.last, other);
    best.Offer(d, k, other);
  }
  for (double k : {c2.first, c2.last}) {
    double other = 0.0;
    const double d = DistanceToCurve(c2.adaptor->Value(k), *c1.adaptor, c1.first, c1.last, other);
    best.Offer(d, other, k);
  }
  Extrema_ExtCC extrema(*c1.adaptor, *c2.adaptor, c1.first, c1.last, c2.first, c2.last);
  // The pairs found from the ends remain valid without the interior extrema, so this is no
  // failure.
  if (!extrema.IsDone())
    return;
  // The factor absorbs rounding: with 2.0 found from the ends, a parallel distance of up to
  // 2.000000002 still marks the pair.
  if (extrema.IsParallel()) {
    // The ends above found the common distance; mark the pair as parallel when it is that one.
    if (extrema.NbExt() > 0 && std::sqrt(extrema.SquareDistance(1)) <= best.distance * (1 + 1e-9))
      best.parallel = true;
    return;
  }
  for (int i = 1; i <= extrema.NbExt(); ++i) {
    Extrema_POnCurv p1, p2;
    extrema.Points(i, p1, p2);
    best.Offer(std::sqrt(extrema.SquareDistance(i)), p1.Parameter(), p2.Parameter());
  }
}

} // namespace

QORDistanceMinCrvCrv::QORDistanceMinCrvCrv(QORGeoFactory* container,
                                           QORSoftwareConfiguration* configuration, QORCurve* first,
                                           QORCurve* second, int skill)
    : QOROperator(container, configuration, nullptr, skill), _curves{first, second},
      _distance(kNaN), _points{NaNPoint(), NaNPoint()} {}

QORDistanceMinCrvCrv::~QORDistanceMinCrvCrv() = default;

QORMathPoint QORDistanceMinCrvCrv::GetPointOnCurve(int rank) const {
  if (!_solved || (rank != 1 && rank != 2))
    return NaNPoint();
  return _points[rank - 1];
}

QORCrvParam QORDistanceMinCrvCrv::GetParam(int rank) const {
  if (!_solved || (rank != 1 && rank != 2))
    return QORCrvParam();
  return QORCrvParam(_params[rank - 1]);
}

QORCurve* QORDistanceMinCrvCrv::GetCurve(int rank) const {
  return rank == 1 || rank == 2 ? _curves[rank - 1].Ptr() : nullptr;
}

void QORDistanceMinCrvCrv::ClearResults() {
  _solved = _parallel = false;
  _distance = kNaN;
  _points[0] = _points[1] = NaNPoint();
  _params[0] = _params[1] = 0.0;
}

int QORDistanceMinCrvCrv::RunOperator() {
  std::vector<KernelPiece> first, second;
  if (!KernelPiecesOf(_curves[0], first) || !KernelPiecesOf(_curves[1], second))
    return QORRunInvalidInput;
  Candidate best;
  const KernelPiece* bestFirst = nullptr;
  const KernelPiece* bestSecond = nullptr;
  for (const KernelPiece& c1 : first) {
    for (const KernelPiece& c2 : second) {
      Candidate pair;
      ClosestPair(c1, c2, pair);
      // The pointers refer into the vectors first and second, which must not grow or go away
      // before the results are read from them below.
      if (pair.distance < best.distance) {
        best = pair;
        bestFirst = &c1;
        bestSecond = &c2;
      }
    }
  }
  // Both pointers stay null when a curve gave no pieces or no pair had a finite distance.
  if (!bestFirst || !std::isfinite(best.distance))
    return QORRunKernelFailure;
  _distance = best.distance;
  _parallel = best.parallel;
  _points[0] = FromGp(bestFirst->adaptor->Value(best.k1));
  _points[1] = FromGp(bestSecond->adaptor->Value(best.k2));
  // The points above use the kernel parameters as they are; the parameters handed out must pass
  // through ToAsked of the piece they belong to.
  _params[0] = bestFirst->ToAsked(best.k1);
  _params[1] = bestSecond->ToAsked(best.k2);
  _solved = true;
  return QORRunOk;
}

QORDistanceMinCrvCrv* QORCreateDistanceMin(QORGeoFactory* container,
                                           QORSoftwareConfiguration* configuration, QORCurve* first,
                                           QORCurve* second, int skill) {
  // A missing curve yields no operator at all, rather than one whose run fails.
  if (!first || !second)
    return nullptr;
  return new QORDistanceMinCrvCrv(container, configuration, first, second, skill);
}
