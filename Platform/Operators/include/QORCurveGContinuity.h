// Positional continuity of a chain of curves: the largest gap between consecutive pieces, and the
// closing of the small ones.
#pragma once

#include "QORCrvLimits.h"
#include "QORMathPoint.h"
#include "QOROperator.h"
#include "QORVar.h"

#include <vector>

class QORCurve;

/// Looks at a chain of curve pieces: piece i is curve i on limits i (walked from their start to
/// their end) in orientation i (1 along that walk, -1 against it). A gap is the distance from the
/// end of one piece to the start of the next; the last piece's end and the first piece's start
/// make a gap too, so a closed chain is measured all round (a single piece: its two ends), unless
/// SetOpenChain: the chain then has no gap after its last piece.
///
/// Evaluate measures the pieces as they are now and changes no curve: a caller that only asks
/// whether the chain holds together within its tolerance (SetTolerance, then Evaluate, its
/// answer compared with GetTolerance) leaves every piece as it was. Run closes each gap that is
/// above zero and below the tolerance by moving both ends onto the gap's midpoint, on the pieces
/// themselves: a line is re-placed between its new end points (its limits become [0, length], in
/// the order it was walked), a NURBS curve gets its end pole moved (cut to the piece and made
/// non-periodic first when the piece is not the whole curve), any other kind is first converted
/// into a NURBS curve of the container over the piece, which then stands for it (GetCurve,
/// GetLimits). A gap that is not below the tolerance, or whose closing would move an end further
/// than the move tolerance or leave a piece shorter than the container's resolution, stays as it
/// is.
///
/// Run answers QORRunOk (GetLargestGap: the largest gap left), QORRunInvalidInput (a curve
/// without geometry, empty or NaN limits, an orientation other than 1 and -1) or
/// QORRunKernelFailure.
class QORCurveGContinuity : public QOROperator {
  QOR_DECLARE_CLASS(QORCurveGContinuity)
public:
  ~QORCurveGContinuity() override;

  /// Gaps below this length are closed by Run (a finite positive length; another value is
  /// ignored). Default: the container's join tolerance.
  void SetTolerance(double tolerance);
  /// The largest distance Run may move a piece's end (a finite positive length; another value is
  /// ignored). Default: no bound besides the tolerance.
  void SetMoveTolerance(double tolerance);
  double GetTolerance() const { return _tolerance; }
  /// The chain is open: the end of the last piece and the start of the first make no gap (they
  /// are neither measured nor closed). A single piece then has no gap at all.
  void SetOpenChain() { _openChain = true; }

  /// Measures the chain as it is now; answers the largest gap (also kept for GetLargestGap), NaN
  /// when a piece cannot be evaluated.
  double Evaluate();
  /// The largest gap of the last Evaluate or Run; NaN before either.
  double GetLargestGap() const { return _largestGap; }

  /// Number of pieces.
  int GetNumberOfCurves() const { return static_cast<int>(_curves.size()); }
  /// The curve standing for piece i (1-based): the given curve, or the NURBS curve Run made for
  /// it (a root of the container, held by the operator while it lives); null out of range.
  QORCurve* GetCurve(int i) const;
  /// The limits of piece i (1-based) on GetCurve(i), after Run's changes; empty out of range.
  QORCrvLimits GetLimits(int i) const;

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORCurveGContinuity* QORCreateCurveGContinuity(QORGeoFactory*, int, QORCurve* const*,
                                                        const short*, const QORCrvLimits*,
                                                        QORSoftwareConfiguration*);
  QORCurveGContinuity(QORGeoFactory* container, QORSoftwareConfiguration* configuration, int count,
                      QORCurve* const* curves, const short* orientations,
                      const QORCrvLimits* limits);
  bool IsUsable() const;
  /// Moves the points of piece i at its limits' start and end onto the given targets (null: that
  /// end stays).
  bool MoveEnds(std::size_t i, const QORMathPoint* atStart, const QORMathPoint* atEnd);

  std::vector<QOR_var<QORCurve>> _curves;
  std::vector<short> _orientations;
  std::vector<QORCrvLimits> _limits;
  double _tolerance;
  double _moveTolerance;
  double _largestGap;
  bool _openChain = false;
};

/// A new continuity check of count pieces: curves (of container), their orientations (null: all
/// 1) and limits (null: each curve's current limits). The operator holds the curves and copies
/// the arrays; the caller removes it. Null for a null container, count < 1, a null array of
/// curves or a null curve in it.
QORCurveGContinuity* QORCreateCurveGContinuity(QORGeoFactory* container, int count,
                                               QORCurve* const* curves,
                                               const short* orientations = nullptr,
                                               const QORCrvLimits* limits = nullptr,
                                               QORSoftwareConfiguration* configuration = nullptr);
