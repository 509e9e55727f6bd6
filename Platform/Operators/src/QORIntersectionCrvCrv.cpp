// Intersection of two curves.
#include "QORIntersectionCrvCrv.h"

#include "QORCurve.h"
#include "QORGeoFactory.h"
#include "QOROperatorKernel.h"

#include <Extrema_ExtCC.hxx>
#include <Extrema_POnCurv.hxx>

#include <algorithm>
#include <cmath>

using namespace QOROperatorKernel;

// Computes the points where two curves meet within the length tolerance, with the parameter of
// each point on both curves. RunOperator cuts the curves into kernel pieces and collects
// candidates from two sources: the distance extrema of each pair of pieces, and the piece ends
// that lie on the other curve. The candidates are sorted along the first curve, merged by position
// and stored for the accessors. Curves that do not meet give QORRunOk with no points.
QOR_IMPLEMENT_CLASS(QORIntersectionCrvCrv, QORClassPlain, QOROperator, QORNullLateType, "Operators")

namespace {

struct Candidate {
  gp_Pnt position;
  double onFirst;
  double onSecond;
};

// The ends of the pieces of one curve that lie within tolerance of the other curve's pieces.
void EndsOn(const std::vector<KernelPiece>& ends, const std::vector<KernelPiece>& other,
            double tolerance, bool endsAreFirst, std::vector<Candidate>& found) {
  for (const KernelPiece& w : ends)
    for (double k : {w.first, w.last}) {
      const gp_Pnt p = w.adaptor->Value(k);
      for (const KernelPiece& o : other) {
        double onOther = 0.0;
        if (DistanceToCurve(p, *o.adaptor, o.first, o.last, onOther) > tolerance)
          continue;
        // Each parameter is converted by the piece it was measured on. endsAreFirst then puts the
        // pair back in order, so that onFirst refers to the first curve in both calls of EndsOn.
        const double mine = w.ToAsked(k), theirs = o.ToAsked(onOther);
        found.push_back({p, endsAreFirst ? mine : theirs, endsAreFirst ? theirs : mine});
      }
    }
}

} // namespace

// The initializers read the container and its tolerance through first, so first must be non-null
// and have a container. QORCreateIntersection checks this before constructing.
QORIntersectionCrvCrv::QORIntersectionCrvCrv(QORSoftwareConfiguration* configuration,
                                             QORCurve* first, QORCurve* second, int skill)
    : QOROperator(first->GetContainer(), configuration, nullptr, skill), _first(first),
      _second(second), _tolerance(first->GetContainer()->GetTolerance()->GetLengthTolerance()) {}

QORIntersectionCrvCrv::~QORIntersectionCrvCrv() = default;

// Indices run from 1 to GetNumberOfPoints(), so i = 1 reads _points[0]; an index outside that
// range gives NaN coordinates.
QORMathPoint QORIntersectionCrvCrv::GetPoint(int i) const {
  return i >= 1 && i <= GetNumberOfPoints() ? _points[i - 1].position : NaNPoint();
}

double QORIntersectionCrvCrv::GetParamOnFirst(int i) const {
  return i >= 1 && i <= GetNumberOfPoints() ? _points[i - 1].onFirst : kNaN;
}

double QORIntersectionCrvCrv::GetParamOnSecond(int i) const {
  return i >= 1 && i <= GetNumberOfPoints() ? _points[i - 1].onSecond : kNaN;
}

void QORIntersectionCrvCrv::ClearResults() { _points.clear(); }

int QORIntersectionCrvCrv::RunOperator() {
  std::vector<KernelPiece> first, second;
  if (!_first || !_second || !KernelPiecesOf(_first, first) || !KernelPiecesOf(_second, second))
    return QORRunInvalidInput;
  std::vector<Candidate> found;
  // Where the pieces cross or touch inside (the work of GeomAPI_ExtremaCurveCurve). Pieces that
  // run together have no isolated extremum: their common part shows through its ends below.
  for (const KernelPiece& a : first)
    for (const KernelPiece& b : second) {
      Extrema_ExtCC extrema(*a.adaptor, *b.adaptor, a.first, a.last, b.first, b.last);
      if (!extrema.IsDone() || extrema.IsParallel())
        continue;
      for (int i = 1; i <= extrema.NbExt(); ++i) {
        // The kernel gives squared distances, hence the root. An extremum may also be a near miss
        // or a farthest pair, and only those within tolerance count as meetings.
        if (std::sqrt(extrema.SquareDistance(i)) > _tolerance)
          continue;
        Extrema_POnCurv pa, pb;
        extrema.Points(i, pa, pb);
        found.push_back({pa.Value(), a.ToAsked(pa.Parameter()), b.ToAsked(pb.Parameter())});
      }
    }
  // Both directions are needed for an overlap. For segments covering x from 0 to 2 and from 1 to
  // 3, the first call finds the end at 2 and the second call the end at 1, which together bound
  // the common part.
  EndsOn(first, second, _tolerance, true, found);
  EndsOn(second, first, _tolerance, false, found);

  // The points are numbered along the first curve, and among coinciding candidates the one with
  // the lowest parameter there survives.
  std::sort(found.begin(), found.end(),
            [](const Candidate& x, const Candidate& y) { return x.onFirst < y.onFirst; });
  std::vector<Candidate> kept;
  for (const Candidate& c : found) {
    // One meeting can turn up as an extremum and again as a piece end. The check runs over all
    // kept points, not just the last, because the start and end of a closed curve share a position
    // but lie far apart in parameter.
    const bool seen = std::any_of(kept.begin(), kept.end(), [&](const Candidate& k) {
      return k.position.Distance(c.position) <= _tolerance;
    });
    if (!seen)
      kept.push_back(c);
  }
  for (const Candidate& c : kept)
    _points.push_back({FromGp(c.position), c.onFirst, c.onSecond});
  return QORRunOk;
}

QORIntersectionCrvCrv* QORCreateIntersection(QORSoftwareConfiguration* configuration,
                                             QORCurve* first, QORCurve* second, int skill) {
  if (!first || !second || !first->GetContainer())
    return nullptr;
  return new QORIntersectionCrvCrv(configuration, first, second, skill);
}
