// An ellipse of the exchange model.
#pragma once

#include "QORExchangeModelCurve.h"
#include "QORExchangeModelFrame.h"

/// An ellipse: C(t) = O + a cos t X + b sin t Y in the frame (O; X the major direction, Y, Z the
/// normal), a >= b > 0; natural range [0, 2 pi]. Answers QORIExchangeCurve and
/// QORIExchangeEllipse.
class QORExchangeModelEllipse : public QORExchangeModelCurve {
  QOR_DECLARE_CLASS(QORExchangeModelEllipse)
public:
  /// false, unchanged, for an invalid frame or radii that are not finite with major >= minor > 0.
  bool SetEllipse(const QORMathPoint& centre, const QORMathVector& normal,
                  const QORMathVector& majorDirection, double majorRadius, double minorRadius);
  const QORExchangeModelFrame& Frame() const { return _frame; }

  bool Evaluate(double t, int order, QORMathVector* derivatives) const override;
  bool IsValid() const override { return _minor > 0.0; }
  const IID& TypedInterface() const override;
  bool NaturalRange(double& start, double& end) const override;

  /// Writes the centre, the major and minor directions and the two radii: S_OK; E_INVALIDARG for
  /// null outputs, E_FAIL without definition.
  HRESULT GetEllipseData(double* centre, double* majorDirection, double* minorDirection,
                         double* majorRadius, double* minorRadius);
  /// E_NOINTERFACE: no second description is offered.
  HRESULT GetEllipseSecondData(double* first, double* second);

private:
  QORExchangeModelFrame _frame;
  double _major = 0.0;
  double _minor = 0.0;
};
