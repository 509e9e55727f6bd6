// Walk over the components of an edge curve.
#include "QOREdgeCurveIterator.h"

// Walks the components of an edge curve in order, one for each call of Next, and gives null after
// the last or when there is no edge curve.
QOREdgeCurveIterator::QOREdgeCurveIterator(const QOREdgeCurve* edgeCurve)
    : _edgeCurve(const_cast<QOREdgeCurve*>(edgeCurve)) {}

QORCurve* QOREdgeCurveIterator::Next(QORCrvLimits* limits, int* sense, int orientation) {
  if (!_edgeCurve || _next > _edgeCurve->GetNumberOfComponents())
    return nullptr;
  const int index = _next++;
  // These come back empty when the edge curve's current limits miss the component; the component
  // is still returned.
  if (limits)
    *limits = _edgeCurve->MapLimitsOnComponent(index, orientation);
  if (sense)
    *sense = _edgeCurve->GetComponentSense(index);
  return _edgeCurve->GetComponent(index);
}
