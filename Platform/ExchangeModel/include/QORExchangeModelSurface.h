// Base of the surface kinds of the exchange model: evaluation, range and QORIExchangeSurface.
#pragma once

#include "QORExchangeModelElement.h"
#include "QORMathPoint.h"
#include "QORMathVector.h"

#include <vector>

/// Half-width of the parameter range given along a direction in which a surface kind is unbounded
/// (a plane, the axis of a cylinder) while no range is set.
constexpr double QORExchangeModelUnboundedExtent = 1.0e5;

/// Queries a surface may withhold, as a translator without those data does (flags to combine).
enum QORExchangeModelWithheldQuery : int {
  QORExchangeModelWithholdParamRange = 1, ///< GetParamRangeRect answers E_FAIL
  QORExchangeModelWithholdTangents = 2,   ///< GetTangents answers E_FAIL
  QORExchangeModelWithholdNormal = 4,     ///< GetNormal answers E_FAIL
  /// The typed reference-direction queries (GetSphereInfo, GetReferenceDirection) answer E_FAIL;
  /// GetAllConeData writes a zero reference direction.
  QORExchangeModelWithholdReference = 8,
};

/// A surface of the model. Every surface kind answers QORIExchangeSurface (through this class) and
/// its typed interface, which GetSurfaceType names. The kind gives its parametrisation S(u, v)
/// (written in its header) through Evaluate; normals are Su x Sv normalised, so the kind's
/// parametrisation fixes the sense of its normal. Evaluation is in the element's own space.
class QORExchangeModelSurface : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelSurface)
public:
  /// Writes S (d[0], as a vector from the origin), then for order 1 Su, Sv (d[1], d[2]) and for
  /// order 2 also Suu, Suv, Svv (d[3] to d[5]) at (u, v). false for a NaN parameter, an order
  /// outside 0..2, a null array or a definition IsValid refuses.
  virtual bool Evaluate(double u, double v, int order, QORMathVector* d) const = 0;
  /// True when the definition can be evaluated.
  virtual bool IsValid() const = 0;
  /// The typed interface of the kind (GetSurfaceType's answer).
  virtual const IID& TypedInterface() const = 0;
  /// The kind's own range, used when none is set: the base answers
  /// [-QORExchangeModelUnboundedExtent, QORExchangeModelUnboundedExtent] in both directions;
  /// kinds override the directions in which they are bounded or periodic.
  virtual void NaturalRange(double low[2], double high[2]) const;

  /// Limits the surface to [lowU, highU] x [lowV, highV]: false, unchanged, unless all four are
  /// finite and low < high in both directions.
  bool SetRange(double lowU, double lowV, double highU, double highV);
  void ClearRange() { _hasRange = false; }
  /// The range set, else the natural one.
  void GetRange(double low[2], double high[2]) const;
  /// The point at (u, v); false when Evaluate fails.
  bool PointAt(double u, double v, QORMathPoint& point) const;
  /// The unit normal Su x Sv / |Su x Sv| at (u, v); false where it fails or is degenerate.
  /// Kinds whose parametrisation runs against their surface's sense override it.
  virtual bool NormalAt(double u, double v, QORMathVector& normal) const;
  /// Writes the point at every (us[i], vs[j]) into points (row i of vs.size() points after row
  /// i - 1), ok false where one cannot be evaluated. Answers true when the points are Evaluate's
  /// own: the base evaluates them one by one. A kind that sums a whole grid more cheaply answers
  /// false: its points agree with Evaluate's to rounding, not to the last bit.
  virtual bool EvaluateGrid(const std::vector<double>& us, const std::vector<double>& vs,
                            std::vector<QORMathVector>& points, std::vector<bool>& ok) const;
  /// The exchange queries answered E_FAIL from now on (QORExchangeModelWithheldQuery flags, in
  /// place of those withheld before; 0 answers all again). Evaluation and the model's own use of
  /// the surface are not affected.
  void Withhold(int queries) { _withheld = queries; }
  int GetWithheld() const { return _withheld; }

  // --- QORIExchangeSurface ---

  /// Writes the unit normal at the first (u, v) pair: S_OK; E_INVALIDARG for count < 1 or null
  /// arrays, E_FAIL where the surface cannot be evaluated or the normal is degenerate (a pole).
  HRESULT GetNormal(int count, const double* uv, double* normal);
  /// Writes Su and Sv at the first pair: S_OK; failures as for GetNormal (no degeneracy test).
  HRESULT GetTangents(int count, const double* uv, double* tangentU, double* tangentV);
  /// Writes TypedInterface(); S_OK, E_INVALIDARG for a null type.
  HRESULT GetSurfaceType(IID* type);
  /// Writes the (u, v) box of face when face is a face or trimmed surface of this model lying on
  /// this surface (the box of its loops' p-curves), else the surface's range: S_OK; E_INVALIDARG
  /// for null outputs.
  HRESULT GetParamRangeRect(double* low, double* high, QORBaseUnknown_var face);
  /// Writes the point at each of count (u, v) pairs: S_OK; E_INVALIDARG for a negative count or
  /// null arrays, E_FAIL when one cannot be evaluated (the points before it are written).
  HRESULT GetPointAtParam(int count, const double* uv, double* points);

private:
  int _withheld = 0;
  bool _hasRange = false;
  double _low[2] = {0.0, 0.0};
  double _high[2] = {0.0, 0.0};
};
