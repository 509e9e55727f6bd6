// Inclusion of a point on a curve within a tolerance.
#include "QORInclusionPtCrv.h"

#include "QORCurve.h"
#include "QOROperatorKernel.h"
#include "QORPoint.h"

#include <Precision.hxx>

#include <algorithm>
#include <cmath>

using namespace QOROperatorKernel;

// Finds the places on a curve that lie within a tolerance of a point. RunOperator splits the curve
// into pieces, PieceMinima gathers the local minima of the distance on each piece, and the pooled
// minima are sorted by distance. Those in reach become solutions through AddSolution, nearest
// first, each position once. A run that records none answers QORRunNoSolution.
QOR_IMPLEMENT_CLASS(QORInclusionPtCrv, QORClassPlain, QORPtCrvOperator, QORNullLateType,
                    "Operators")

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
  // Kernel parameters are the piece's own plus shift, so add takes shift off again before the
  // linear map to the asked curve. With shift 2, a 3 and b 1, kernel parameter 5 becomes 3 * (5 -
  // 2) + 1 = 10.
  const double shift = ShiftOf(piece.curve);
  const double first = piece.low + shift, last = piece.high + shift;
  auto add = [&](double k) {
    const gp_Pnt p = adaptor->Value(k);
    minima.push_back({point.Distance(p), piece.a * (k - shift) + piece.b, p});
  };
  // An end is a minimum when the distance grows from it into the piece.
  gp_Pnt p;
  gp_Vec d;
  // The dot product has the sign of the distance's slope along the curve. For a point at x = 0 and
  // a segment from x = 1 to x = 3, it is positive at both ends, so only the first end is added.
  // Zero counts as a minimum at either end.
  adaptor->D1(first, p, d);
  if (gp_Vec(point, p).Dot(d) >= 0.0)
    add(first);
  adaptor->D1(last, p, d);
  if (gp_Vec(point, p).Dot(d) <= 0.0)
    add(last);
  std::vector<CurveExtremum> extrema;
  InteriorExtrema(point, *adaptor, first, last, extrema);
  for (const CurveExtremum& extremum : extrema)
    if (extremum.isMinimum)
      add(extremum.parameter);
}

} // namespace

QORInclusionPtCrv::QORInclusionPtCrv(QORGeoFactory* container,
                                     QORSoftwareConfiguration* configuration, QORPoint* point,
                                     QORCurve* curve, double tolerance, int skill)
    : QORPtCrvOperator(container, configuration, point, curve, tolerance, skill) {}

QORInclusionPtCrv::~QORInclusionPtCrv() = default;

int QORInclusionPtCrv::RunOperator() {
  QORMathPoint origin;
  std::vector<CurvePiece> pieces;
  if (!ReadInputs(origin) || !CollectPieces(_curve, _curve->GetLimits(), pieces))
    return QORRunInvalidInput;
  const gp_Pnt p = ToGp(origin);
  std::vector<Minimum> minima;
  for (const CurvePiece& piece : pieces)
    PieceMinima(p, piece, minima);
  // The order lets the loop below stop at the first minimum out of reach, and makes the nearest of
  // several coinciding minima the one that is kept.
  std::sort(minima.begin(), minima.end(),
            [](const Minimum& a, const Minimum& b) { return a.distance < b.distance; });
  // The kernel's precision decides what "on the curve" is for a zero tolerance.
  const double reach = std::max(_tolerance, Precision::Confusion());
  for (const Minimum& minimum : minima) {
    if (minimum.distance > reach)
      break;
    // Neighbouring pieces can both report their common end, so a position within reach of a
    // recorded solution is skipped. Coinciding positions give one solution even where their
    // parameters differ.
    bool seen = false;
    for (int i = 1; i <= GetNumberOfSolutions() && !seen; ++i)
      seen = ToGp(SolutionPosition(i)).Distance(minimum.position) <= reach;
    if (!seen)
      AddSolution(minimum.distance, minimum.param, FromGp(minimum.position));
  }
  return GetNumberOfSolutions() == 0 ? QORRunNoSolution : QORRunOk;
}

QORInclusionPtCrv* QORCreateInclusion(QORGeoFactory* container,
                                      QORSoftwareConfiguration* configuration, QORPoint* point,
                                      QORCurve* curve, double tolerance, int skill) {
  if (!container || !point || !curve)
    return nullptr;
  return new QORInclusionPtCrv(container, configuration, point, curve, tolerance, skill);
}
