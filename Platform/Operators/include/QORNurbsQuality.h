// Quality check of a free-form NURBS definition (a multi-form's curves or a bipar's surface):
// eight kinds of findings on knots, poles, weights and ends, and the corrections the kernel can
// make for some of them.
#pragma once

#include "QOROperator.h"

#include <memory>
#include <vector>

class QORFrFNurbsBipar;
class QORFrFNurbsMultiForm;

/// Diagnostic types. r is the check's tolerance (the container's resolution for -1.0), the knot
/// tolerance that of the container's tolerance object, the angular tolerance its own.
enum QORNurbsDiagnosticType : int {
  /// Two distinct knots closer than the knot tolerance. Corrected by merging the later (interior)
  /// knot into the one before it where the definition moves by at most r.
  QORNurbsCloseKnots = 0,
  /// A collapsed definition: a curve whose poles all lie within r of one point; for a surface,
  /// one finding per parameter direction along which every row of poles is collapsed. No
  /// correction.
  QORNurbsCollapsed = 1,
  /// A bad end tangent: the first or last control segment shorter than r or turned back (for a
  /// surface, on its four boundary iso-curves). Curves are corrected by moving the second (or
  /// last but one) pole back into line; surfaces are not corrected.
  QORNurbsBadEndTangent = 2,
  /// A closure mismatch: ends (end rows of poles for a surface) that lie within r of each other
  /// but not within the kernel's confusion. Corrected by moving the end poles to their middle.
  QORNurbsClosureMismatch = 3,
  /// Bad weights: a weight not positive or NaN, or a ratio of the largest to the smallest above
  /// 1e6. No correction.
  QORNurbsBadWeights = 4,
  /// A degenerate arc: a knot span not below the knot tolerance whose image is shorter than r.
  /// No correction.
  QORNurbsDegenerateArc = 5,
  /// A break: an interior knot of multiplicity above the degree, or a jump between arcs above r.
  /// No correction.
  QORNurbsBreak = 6,
  /// A kink: an interior knot of multiplicity equal to the degree where the tangent turns by more
  /// than the angular tolerance. No correction.
  QORNurbsKink = 7,
};

/// The checker holds a copy of the definition it was made on. Check requests (AddCheck)
/// accumulate and are all examined by each Run; each finding counts as an error (severity 0) or
/// a warning (severity 1) of its request. Check mode 1 examines a type thoroughly (10 samples per
/// arc where lengths are measured), check mode 0 is the lighter final pass (3 samples per arc).
///
/// Run answers QORRunOk (the findings are set; none is a good definition), QORRunInvalidInput
/// (an invalid definition or no check request) or QORRunKernelFailure.
///
/// Correction requests (AddCorrection) are made by RunCorrection on a copy of the definition:
/// the correction diagnostic of a type is the number of its findings (examined at the container's
/// resolution, check mode 1) that the correction cleared, and the new definition is that copy
/// when any correction changed it. RunCorrection answers QORRunOk, QORRunInvalidInput (an invalid
/// definition or no request) or QORRunKernelFailure.
class QORNurbsQuality : public QOROperator {
  QOR_DECLARE_CLASS(QORNurbsQuality)
public:
  static constexpr int kNumberOfTypes = 8;
  /// Largest ratio of the largest to the smallest weight that is not a finding.
  static constexpr double kMaxWeightRatio = 1e6;

  ~QORNurbsQuality() override;

  /// Adds a check request: type 0 to 7 (QORNurbsDiagnosticType), severity 0 (error) or 1
  /// (warning), the tolerance r (-1.0 or any value not positive: the container's resolution) and
  /// the check mode (1 thorough, 0 final pass). False, and nothing added, for another type or
  /// severity.
  bool AddCheck(int type, int severity, double tolerance = -1.0, int checkMode = 1);
  /// The findings of the last Run counted as errors, and as warnings.
  int GetNumberOfErrors() const { return static_cast<int>(_errors.size()); }
  int GetNumberOfWarnings() const { return static_cast<int>(_warnings.size()); }
  /// The type of finding i (1-based), the errors first then the warnings; -1 out of range.
  int GetFindingType(int i) const;

  /// Adds a correction request for type (0, 2 or 3 correct anything; the other types are
  /// accepted and change nothing). False for a type outside 0 .. 7.
  bool AddCorrection(int type);
  /// Runs the requested corrections (see the class comment); the run code.
  int RunCorrection();
  /// The number of findings of type the last RunCorrection cleared; 0 for another type.
  int GetCorrectionDiagnostic(int type) const;
  /// The corrected definition of the last RunCorrection, given to the caller (who deletes it);
  /// null when nothing changed, when the checker is on the other kind of definition, or once
  /// taken.
  QORFrFNurbsMultiForm* TakeNewMultiForm();
  QORFrFNurbsBipar* TakeNewBipar();

  /// The copy of the definition the checker works on (kernel side, opaque here).
  struct Definition;

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORNurbsQuality* QORCreateNurbsQuality(QORGeoFactory*, const QORFrFNurbsMultiForm*);
  friend QORNurbsQuality* QORCreateNurbsQuality(QORGeoFactory*, const QORFrFNurbsBipar*);
  QORNurbsQuality(QORGeoFactory* container, std::unique_ptr<Definition> definition);

  struct Request {
    int type;
    int severity;
    double tolerance;
    int mode;
  };
  std::unique_ptr<Definition> _definition;
  std::vector<Request> _checks;
  std::vector<int> _corrections;
  std::vector<int> _errors;
  std::vector<int> _warnings;
  int _corrected[kNumberOfTypes] = {};
  std::unique_ptr<QORFrFNurbsMultiForm> _newForm;
  std::unique_ptr<QORFrFNurbsBipar> _newBipar;
};

/// A checker of form (a copy is kept) in container; null for a null container or form, or an
/// invalid form. The caller removes it.
QORNurbsQuality* QORCreateNurbsQuality(QORGeoFactory* container, const QORFrFNurbsMultiForm* form);
/// A checker of bipar, likewise.
QORNurbsQuality* QORCreateNurbsQuality(QORGeoFactory* container, const QORFrFNurbsBipar* bipar);
