// Tolerance object of a geometric container.
#include "QORTolerance.h"

QORTolerance::QORTolerance(double resolution) : _resolution(resolution > 0 ? resolution : 0.001) {}

const QORTolerance& QORGetDefaultTolerance() {
  static const QORTolerance tolerance(0.001);
  return tolerance;
}
