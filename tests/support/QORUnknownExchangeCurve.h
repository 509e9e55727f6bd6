// An exchange curve of a kind no importer takes, for the roads that meet a curve without importer.
#pragma once

#include "QORExchangeModelCurve.h"

/// A straight line along x through the origin (range [0, 10]) that answers only
/// QORIExchangeCurve and reports a curve type no interface of the exchange names, so that the
/// import factory table and the VRAX document's dispatcher have no row for it.
class QORUnknownExchangeCurve : public QORExchangeModelCurve {
  QOR_DECLARE_CLASS(QORUnknownExchangeCurve)
public:
  QORUnknownExchangeCurve();
  bool Evaluate(double t, int order, QORMathVector* derivatives) const override;
  bool IsValid() const override { return true; }
  const IID& TypedInterface() const override;
};
