// One use of an edge by a loop or a wire of the exchange model.
#pragma once

#include "QORExchangeModelEdge.h"
#include "QORExchangeModelPCurve.h"
#include "QORVar.h"

/// An edge as a loop (with a p-curve on the face's surface) or a wire (without) uses it:
/// orientation 0 along the edge, 1 against it. Its extents are the p-curve parameters at the
/// use's start and end, in the use's sense (so start > end when the use runs against its
/// p-curve); unless set they are the edge's start and end parameters taken in the use's sense,
/// which fits p-curves parametrised like the edge's curve (as the builders make them). Answers
/// QORIExchangeEdgeUse.
class QORExchangeModelEdgeUse : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelEdgeUse)
public:
  QORExchangeModelEdgeUse();
  ~QORExchangeModelEdgeUse() override;

  void SetEdge(QORExchangeModelEdge* edge) { _edge = edge; }
  /// true: the use runs against the edge.
  void SetReversed(bool reversed) { _reversed = reversed; }
  void SetPCurve(QORExchangeModelPCurve* pcurve) { _pcurve = pcurve; }
  /// false, unchanged, for values that are not finite or equal.
  bool SetParamExtents(double start, double end);

  QORExchangeModelEdge* Edge() const { return _edge.Ptr(); }
  QORExchangeModelPCurve* PCurve() const { return _pcurve.Ptr(); }
  bool IsReversed() const { return _reversed; }
  /// The extents set, else derived as described above; false when there are none.
  bool Extents(double& start, double& end) const;
  /// (u, v) at the use's start and end; false without p-curve or extents.
  bool EndUVs(QORMathPoint2D& start, QORMathPoint2D& end) const;

  // --- QORIExchangeEdgeUse ---

  /// The edge; null without one.
  QORIExchangeEdge_var GetEdge();
  /// 0 along the edge, 1 against it.
  int GetOrientation();
  /// The p-curve; null for a wire's edge use.
  QORIExchangePCurve_var GetPCurve();
  /// Writes the extents: S_OK; E_INVALIDARG for null outputs, E_FAIL without extents.
  HRESULT GetParamExtents(double* start, double* end);
  /// Writes (u, v) at the use's start and end: S_OK; E_INVALIDARG for null outputs, E_FAIL
  /// without p-curve or where it cannot be evaluated.
  HRESULT GetEndPoints(double* start, double* end);

private:
  QOR_var<QORExchangeModelEdge> _edge;
  QOR_var<QORExchangeModelPCurve> _pcurve;
  bool _reversed = false;
  bool _hasExtents = false;
  double _extents[2] = {0.0, 0.0};
};
