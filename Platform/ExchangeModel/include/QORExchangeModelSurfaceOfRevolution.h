// A surface of revolution of the exchange model.
#pragma once

#include "QORExchangeModelCurve.h"
#include "QORExchangeModelFaceContext.h"
#include "QORExchangeModelSurface.h"
#include "QORVar.h"

/// A profile curve C revolved about an axis (point A, unit direction D):
/// S(u, v) = A + Rot(v)(C(u) - A), Rot(v) w = w cos v + (D x w) sin v + D (D . w)(1 - cos v),
/// u the profile's parameter, v the angle in radians (right-handed about D), as the surface
/// importers read a surface of revolution. Natural range u the profile's range, v in the angles
/// given (default [0, 2 pi]). Answers QORIExchangeSurface,
/// QORIExchangeSurfaceOfRevolution and QORIExchangeGeneratrixCurveLimits.
class QORExchangeModelSurfaceOfRevolution : public QORExchangeModelSurface {
  QOR_DECLARE_CLASS(QORExchangeModelSurfaceOfRevolution)
public:
  QORExchangeModelSurfaceOfRevolution();
  ~QORExchangeModelSurfaceOfRevolution() override;

  /// false, unchanged, for a null profile, a non-finite axis, a null direction or angles that are
  /// not finite with start < end.
  bool SetRevolution(QORExchangeModelCurve* profile, const QORMathPoint& axisOrigin,
                     const QORMathVector& axisDirection, double startAngle = 0.0,
                     double endAngle = 6.283185307179586);
  /// True while a SetFaceContext waits for the next data request.
  bool HasFaceContext() const { return _context.IsSet(); }

  bool Evaluate(double u, double v, int order, QORMathVector* d) const override;
  bool IsValid() const override { return _profile && _profile->IsValid(); }
  const IID& TypedInterface() const override;
  void NaturalRange(double low[2], double high[2]) const override;

  /// Writes the axis direction and origin and the angles and sets profile: S_OK; E_INVALIDARG for
  /// null outputs, E_FAIL without definition. Consumes the face context (the data do not depend
  /// on the face).
  HRESULT GetSurfaceOfRevolutionDataGeom(double* axisDirection, double* axisOrigin,
                                         double* startAngle, double* endAngle,
                                         QORIExchangeCurve_var& profile);
  /// Records face and mode for the next data request, once; S_OK.
  HRESULT SetFaceContext(QORBaseUnknown_var face, unsigned short mode);
  /// E_NOTIMPL: no reference direction is kept.
  HRESULT GetReferenceDirection(double* direction);

  // --- QORIExchangeGeneratrixCurveLimits ---

  /// For mode 1: the profile's range in low and high, new arrays (std::malloc; the caller frees
  /// them) with the profile's end points, unbounded 0: S_OK. A profile without range: unbounded
  /// 1, both points null, low and high untouched, S_OK. E_INVALIDARG for another mode, E_FAIL
  /// without definition, E_OUTOFMEMORY; nothing allocated on failure.
  HRESULT GetGeneratrixCurveLimits(int mode, double*& startPoint, double*& endPoint, double& low,
                                   double& high, short& unbounded);

private:
  QOR_var<QORExchangeModelCurve> _profile;
  QORMathPoint _origin;
  QORMathVector _direction{0.0, 0.0, 1.0};
  double _angles[2] = {0.0, 6.283185307179586};
  QORExchangeModelFaceContext _context;
};
