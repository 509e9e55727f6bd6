// The wire body of one curve, taken as it is.
#pragma once

#include "QORTopWireExtr.h"

/// The one-curve wire of QORCreateTopOldWire under the name the importers use for the bodies
/// they make of single curves and p-curves: a QORTopWire on the curve's current limits in its own
/// orientation. Results and run codes are QORTopWire's.
class QORWireOperator : public QORTopWireExtr {
  QOR_DECLARE_CLASS(QORWireOperator)
public:
  ~QORWireOperator() override;

private:
  friend QORWireOperator* QORCreateWireOperator(QORGeoFactory*, QORTopData*, QORCurve*);
  QORWireOperator(QORGeoFactory* container, QORTopData* data, QORCurve* curve);
};

/// A new wire operator on curve (a curve or p-curve of container); the caller removes it. Null
/// for a null container or curve.
QORWireOperator* QORCreateWireOperator(QORGeoFactory* container, QORTopData* data, QORCurve* curve);
