// An intersection curve of two surfaces of the exchange model.
#pragma once

#include "QORExchangeModelCurve.h"
#include "QORExchangeModelSurface.h"
#include "QORVar.h"

#include <vector>

class QORRawColldouble;

/// The intersection of two support surfaces, as a file gives it: the supports and a guiding
/// polyline through n >= 2 points P_i at increasing curve parameters t_i (0, 1, ..., n - 1 unless
/// given). The curve is that polyline: on [t_i, t_{i+1}], C(t) = P_i + (t - t_i) / (t_{i+1} - t_i)
/// (P_{i+1} - P_i); natural range [t_0, t_{n-1}]. Answers QORIExchangeCurve and
/// QORIExchangeIntersectionCurve, and QORIExchangeEdgeLimitsTolerance once a vertex tolerance is
/// set.
class QORExchangeModelIntersectionCurve : public QORExchangeModelCurve {
  QOR_DECLARE_CLASS(QORExchangeModelIntersectionCurve)
public:
  QORExchangeModelIntersectionCurve();
  ~QORExchangeModelIntersectionCurve() override;

  void SetSurfaces(QORExchangeModelSurface* first, QORExchangeModelSurface* second);
  /// The guiding points with their parameters (empty: 0 .. n - 1). false, unchanged, for fewer
  /// than two points, counts that differ, a value that is not finite or parameters that do not
  /// increase.
  bool SetPoints(const std::vector<QORMathPoint>& points,
                 const std::vector<double>& parameters = {});
  void SetValuePair(double first, double second);
  void SetFlagCode(short flag);
  /// The tolerances at the start and end vertices (negative: not given).
  void SetTolerances(double start, double end);
  /// Has GetPoints hand count as the number of points (any value, NaN included) with the array
  /// of the points it holds, as a corrupt file would; ClearHandedCount goes back to the truth.
  void SetHandedCount(double count);
  void ClearHandedCount() { _hasHandedCount = false; }

  bool Evaluate(double t, int order, QORMathVector* derivatives) const override;
  bool IsValid() const override { return _points.size() >= 2; }
  const IID& TypedInterface() const override;
  bool NaturalRange(double& start, double& end) const override;

  /// Sets the two supports: S_OK; E_FAIL (untouched) unless both are set.
  HRESULT GetSurfaces(QORIExchangeSurface_var& first, QORIExchangeSurface_var& second);
  /// Writes the number of guiding points and sets points to a new array of their x, y, z
  /// (std::malloc; the caller frees it): S_OK; E_FAIL without points, E_OUTOFMEMORY, both
  /// untouched.
  HRESULT GetPoints(double& count, double*& points);
  /// Appends the parameter of each guiding point; S_OK, E_FAIL without points.
  HRESULT GetPointParameters(QORRawColldouble& parameters);
  /// Writes the value pair: S_OK; E_FAIL (untouched) when none was set.
  HRESULT GetValuePair(double& first, double& second);
  /// Writes the flag code: S_OK; E_FAIL (untouched) when none was set.
  HRESULT GetFlagCode(short& flag);

  // --- QORIExchangeEdgeLimitsTolerance ---

  /// Writes the start tolerance: S_OK; E_FAIL (untouched) when not given.
  HRESULT GetStartTolerance(double& tolerance);
  /// Writes the end tolerance: S_OK; E_FAIL (untouched) when not given.
  HRESULT GetEndTolerance(double& tolerance);

protected:
  bool AnswersInterface(const IID& iid) const override;

private:
  QOR_var<QORExchangeModelSurface> _first, _second;
  std::vector<QORMathPoint> _points;
  std::vector<double> _parameters;
  bool _hasValuePair = false;
  double _valuePair[2] = {1.0, 0.0};
  bool _hasFlag = false;
  short _flag = -1;
  bool _hasHandedCount = false;
  double _handedCount = 0.0;
  double _startTolerance = -1.0;
  double _endTolerance = -1.0;
};
