// A p-ellipse of the exchange model: an ellipse in (u, v).
#pragma once

#include "QORExchangeModelPCurve.h"

/// A p-ellipse: p(t) = C + a cos t E + b sin t E', with E the unit major direction, E' = E turned
/// by +90 degrees and a >= b > 0; natural range [0, 2 pi]. Answers QORIExchangePCurve and
/// QORIExchangePEllipse.
class QORExchangeModelPEllipse : public QORExchangeModelPCurve {
  QOR_DECLARE_CLASS(QORExchangeModelPEllipse)
public:
  /// false, unchanged, for a non-finite value, a null direction or radii without
  /// major >= minor > 0.
  bool SetEllipse(const QORMathPoint2D& centre, const QORMathVector2D& majorDirection,
                  double majorRadius, double minorRadius);

  bool Evaluate(double t, int order, QORMathVector2D* derivatives) const override;
  bool IsValid() const override { return _minor > 0.0; }
  const IID& TypedInterface() const override;
  bool NaturalRange(double& start, double& end) const override;

  /// Writes the centre and the major direction (2 doubles each) and the radii: S_OK;
  /// E_INVALIDARG for null outputs, E_FAIL without definition.
  HRESULT GetPEllipseData(double* centre, double* majorDirection, double* majorRadius,
                          double* minorRadius);
  /// E_NOINTERFACE: no second description is offered.
  HRESULT GetPEllipseSecondData(double* first, double* second);

private:
  QORMathPoint2D _centre;
  QORMathVector2D _major{1.0, 0.0};
  double _a = 0.0;
  double _minor = 0.0;
};
