// Improvement of a chain of curve pieces: runs of pieces that join smoothly merged into fewer
// curves within a maximal deformation.
#pragma once

#include "QORCrvLimits.h"
#include "QORCurve.h"
#include "QOROperator.h"
#include "QORRawCollint.h"

#include <vector>

class QORLocalizer2DFrom3D;

/// Merges a chain of curve pieces (given in chain order) into runs, each replaced by one curve.
///
/// Settings, in the order callers give them (each has a default):
///  1. SetInputOrder: 0, the pieces are taken in list order (the only order).
///  2. SetMaxDeformation: the largest deformation sought (not positive: half the resolution).
///  3. SetClosureSwitch: a chain that closes within the join tolerance may become one closed
///     curve.
///  4. SetContinuity: the continuity of a merged curve (2: C2; 1: C1).
///  5. SetJoinContinuity: the continuity a join must have to be merged (1 or 2: the tangents must
///     agree within the angular tolerance; 0: any join within the join tolerance).
///  6. SetJoinTolerance: consecutive pieces whose ends lie within it are chained (10 r).
///  7. SetCornerSwitch: a tangent turning by more than the angular tolerance between two pieces is
///     a corner, and corners split runs.
///  8. SetAngularTolerance: that angle, in degrees (not positive: 1 degree).
///  9. SetOrientation: 1, every result runs in the sense of its input pieces (the only sense).
/// 10. SetSmoothing: extra smoothing passes; 0 (the only value used).
/// 11. SetLargeTolerance: a gap above it ends a run (100 r); gaps between the join tolerance and it
///     are bridged only where the tangents agree.
/// 12. SetModeFactor: the fitting tolerance is the maximal deformation x the mode factor.
/// 13. SetMediumTolerance: pieces shorter than it (10 r) are never a corner's side: their own
///     tangent is not tested.
///
/// Each run of pieces becomes one new curve in the container, fitted through points sampled on
/// the pieces (at least 20 per piece) within the fitting tolerance; a new result curve runs from
/// parameter 0 with its knots spaced by arc length, so its parameter span is its length. A chain
/// that becomes one closed curve is interpolated periodically. A run of one piece gives the input
/// piece itself (the same object).
///
/// In surface mode (SetLocalizer) the pieces are p-curves on the localizer's first face's support:
/// each run is fitted in that support's (u, v) through the localizer, the results are p-NURBS on
/// the support, and the deformation is measured in 3D.
///
/// The maximal deformation answered is the largest distance between the input pieces and the
/// result curves, sampled both ways with at least 20 samples per piece.
///
/// Run answers 0 done (also when every result is an input piece), 1 invalid input (no piece, a
/// null piece, a piece without geometry, flags of another count, a surface mode without support)
/// or 2 kernel failure; no other code.
class QORCurvesImprovement : public QOROperator {
  QOR_DECLARE_CLASS(QORCurvesImprovement)
public:
  ~QORCurvesImprovement() override;

  void SetInputOrder(int order) { _inputOrder = order; }
  void SetMaxDeformation(double deformation) { _maxDeformation = deformation; }
  void SetClosureSwitch() { _closure = true; }
  void SetContinuity(int continuity) { _continuity = continuity; }
  void SetJoinContinuity(int continuity) { _joinContinuity = continuity; }
  void SetJoinTolerance(double tolerance, bool on) {
    _joinTolerance = tolerance;
    _joinOn = on;
  }
  void SetCornerSwitch() { _corners = true; }
  void SetAngularTolerance(int degrees) { _angularDegrees = degrees; }
  void SetOrientation(int orientation) { _orientation = orientation; }
  void SetSmoothing(int passes) { _smoothing = passes; }
  void SetLargeTolerance(double tolerance) { _largeTolerance = tolerance; }
  void SetModeFactor(double factor) { _modeFactor = factor; }
  void SetMediumTolerance(double tolerance) { _mediumTolerance = tolerance; }
  /// Surface mode: the pieces are p-curves located on the localizer's faces (held).
  void SetLocalizer(QORLocalizer2DFrom3D* localizer);

  int GetInputOrder() const { return _inputOrder; }
  double GetMaxDeformationSetting() const { return _maxDeformation; }
  bool GetClosureSwitch() const { return _closure; }
  int GetContinuity() const { return _continuity; }
  int GetJoinContinuity() const { return _joinContinuity; }
  double GetJoinTolerance() const { return _joinTolerance; }
  bool GetCornerSwitch() const { return _corners; }
  int GetAngularTolerance() const { return _angularDegrees; }
  int GetOrientation() const { return _orientation; }
  int GetSmoothing() const { return _smoothing; }
  double GetLargeTolerance() const { return _largeTolerance; }
  double GetModeFactor() const { return _modeFactor; }
  double GetMediumTolerance() const { return _mediumTolerance; }
  QORLocalizer2DFrom3D* GetLocalizer() const { return _localizer.Ptr(); }

  /// The deformation of the last successful Run (0 when every result is an input piece); NaN
  /// otherwise.
  double GetMaxDeformation() const { return _deformation; }
  /// Number of results of the last Run.
  int GetNumberOfResults() const { return static_cast<int>(_results.size()); }
  /// Appends the results of the last Run: the curves (new curves are roots of the container, held
  /// by the operator too; the caller removes those it does not keep), their limits (new objects,
  /// owned by the caller), and per result its first and last input position (from 1) and its
  /// orientation (1).
  void GetResults(QORListPtrQORCurve& curves, QORListPtrQORCrvLimits& limits, QORRawCollint& first,
                  QORRawCollint& last, QORRawCollint& orientation) const;

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORCurvesImprovement* QORPGMCreateCurvesImprovement(QORSoftwareConfiguration*,
                                                             QORGeoFactory*,
                                                             const QORListPtrQORCurve*,
                                                             const QORListPtrQORCrvLimits*,
                                                             const QORRawCollint*, int);
  QORCurvesImprovement(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                       const QORListPtrQORCurve& curves, const QORRawCollint* flags, int skill);
  int Improve();

  struct Result {
    QORCurve_var curve;
    int first, last;
    bool made;
  };

  std::vector<QORCurve_var> _curves;
  QORRawCollint _flags;
  QOR_var<QORLocalizer2DFrom3D> _localizer;
  int _inputOrder = 0;
  double _maxDeformation = 0.0;
  bool _closure = false;
  int _continuity = 2;
  int _joinContinuity = 2;
  double _joinTolerance = -1.0;
  bool _joinOn = false;
  bool _corners = false;
  int _angularDegrees = 0;
  int _orientation = 1;
  int _smoothing = 0;
  double _largeTolerance = -1.0;
  double _modeFactor = 1.0;
  double _mediumTolerance = -1.0;

  std::vector<Result> _results;
  double _deformation;
};

/// A new curves improvement of the chain curves (the list is copied; the operator holds every
/// curve), its results made in container. Limits must be null (the pieces' own limits are used);
/// flags, when given, holds one integer per curve (0 keeps that piece alone, another value lets it
/// merge; copied). The caller removes the operator. Null for a null container or curve list, or
/// limits given.
QORCurvesImprovement* QORPGMCreateCurvesImprovement(QORSoftwareConfiguration* configuration,
                                                    QORGeoFactory* container,
                                                    const QORListPtrQORCurve* curves,
                                                    const QORListPtrQORCrvLimits* limits,
                                                    const QORRawCollint* flags,
                                                    int skill = QORSkillFull);
