// An exchange curve of a kind no importer takes.
#include "QORUnknownExchangeCurve.h"

#include <cmath>

QOR_IMPLEMENT_CLASS(QORUnknownExchangeCurve, QORClassPlain, QORExchangeModelCurve, QORNullLateType,
                    "PaxdrelTests")

namespace {
// Named by no interface of the exchange.
const IID kUnknownCurveType = {
    0x5E1F0C3A, 0x27B4, 0x4D0E, {0x9C, 0x61, 0x0B, 0x7A, 0x33, 0xE2, 0x18, 0x4D}};
} // namespace

QORUnknownExchangeCurve::QORUnknownExchangeCurve() { SetRange(0.0, 10.0); }

bool QORUnknownExchangeCurve::Evaluate(double t, int order, QORMathVector* d) const {
  if (!d || order < 0 || order > 2 || std::isnan(t))
    return false;
  d[0] = QORMathVector(t, 0.0, 0.0);
  if (order >= 1)
    d[1] = QORMathVector(1.0, 0.0, 0.0);
  if (order >= 2)
    d[2] = QORMathVector();
  return true;
}

const IID& QORUnknownExchangeCurve::TypedInterface() const { return kUnknownCurveType; }
