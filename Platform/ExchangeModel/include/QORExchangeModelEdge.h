// An edge of the exchange model.
#pragma once

#include "QORExchangeModelCurve.h"
#include "QORExchangeModelPCurve.h"
#include "QORExchangeModelVertex.h"
#include "QORVar.h"

#include <vector>

/// An edge on a 3D curve between two vertices. Its limits [low, high] are the curve interval it
/// covers (the curve's range unless set); the edge runs from low to high, or from high to low
/// when its parameter is reversed (IsParamReversed 1). A closed edge has the same start and end
/// vertex. Answers QORIExchangeEdge; QORIExchangeEdgeLimitsTolerance once a vertex tolerance is
/// given and QORIExchangeEdgeWithPCurves once a p-curve is added.
class QORExchangeModelEdge : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelEdge)
public:
  QORExchangeModelEdge();
  ~QORExchangeModelEdge() override;

  void SetCurve(QORExchangeModelCurve* curve) { _curve = curve; }
  void SetVertices(QORExchangeModelVertex* start, QORExchangeModelVertex* end);
  /// false, unchanged, unless both are finite with low < high.
  bool SetLimits(double low, double high);
  /// 0 the edge runs with its curve, 1 against it, -1 undetermined (the default is 0).
  void SetParamReversed(int reversed) { _reversed = reversed; }
  /// The vertex tolerances at the start and end (negative: not given).
  void SetTolerances(double start, double end);
  /// Adds a p-curve of the edge with its sense (0 same sense as the edge, 1 reversed); false for
  /// a null p-curve.
  bool AddPCurve(QORExchangeModelPCurve* pcurve, int sense);

  QORExchangeModelCurve* Curve() const { return _curve.Ptr(); }
  QORExchangeModelVertex* StartVertex() const { return _start.Ptr(); }
  QORExchangeModelVertex* EndVertex() const { return _end.Ptr(); }
  /// The limits set, else the curve's range; false when there are none.
  bool Limits(double& low, double& high) const;
  /// The curve parameters at the edge's start and end (swapped limits for a reversed edge).
  bool StartEndParameters(double& start, double& end) const;

  // --- QORIExchangeEdge ---

  /// The curve; null without one.
  QORIExchangeCurve_var GetCurve();
  /// The start vertex; null without one.
  QORIExchangeVertex_var GetStartVertex();
  /// The end vertex; null without one.
  QORIExchangeVertex_var GetEndVertex();
  /// Writes [low, high] (2 doubles): S_OK; E_INVALIDARG for a null limits, E_FAIL without limits.
  HRESULT GetLimitsOnCv(double* limits);
  /// 0, 1, or -1 while undetermined.
  int IsParamReversed();
  /// Writes the length of the curve between the limits (Gauss quadrature of |C'|): S_OK; E_FAIL
  /// (length untouched) without curve or limits, or where the curve cannot be evaluated.
  HRESULT GetGeometricProperties(double& length);

  // --- QORIExchangeEdgeLimitsTolerance ---

  /// Writes the start tolerance: S_OK; E_FAIL (untouched) when not given.
  HRESULT GetStartTolerance(double& tolerance);
  /// Writes the end tolerance: S_OK; E_FAIL (untouched) when not given.
  HRESULT GetEndTolerance(double& tolerance);

  // --- QORIExchangeEdgeWithPCurves ---

  /// Replaces pcurves with the edge's p-curves; S_OK.
  HRESULT GetPCurves(QORListValQORIExchangePCurve_var& pcurves);
  /// Replaces senses with one sense per p-curve; S_OK.
  HRESULT GetPCurveSenses(QORListValint& senses);

protected:
  bool AnswersInterface(const IID& iid) const override;

private:
  QOR_var<QORExchangeModelCurve> _curve;
  QOR_var<QORExchangeModelVertex> _start, _end;
  bool _hasLimits = false;
  double _limits[2] = {0.0, 0.0};
  int _reversed = 0;
  double _tolerance[2] = {-1.0, -1.0};
  std::vector<QOR_var<QORExchangeModelPCurve>> _pcurves;
  std::vector<int> _senses;
};
