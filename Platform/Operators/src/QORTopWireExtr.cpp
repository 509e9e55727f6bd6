// A wire body on curves taken as they are.
#include "QORTopWireExtr.h"

#include "QOROperatorKernel.h"

using QOROperatorKernel::IsUsableWireInput;

// QORCreateTopOldWire checks the container, count and curves before it allocates the wire, while
// the constructor forwards its arguments to the base class and adds no check.
QOR_IMPLEMENT_CLASS(QORTopWireExtr, QORClassPlain, QORTopWire, QORNullLateType, "Operators")

QORTopWireExtr::QORTopWireExtr(QORGeoFactory* container, QORTopData* data, int count,
                               QORCurve* const* curves, const QORCrvLimits* limits,
                               const short* orientations)
    : QORTopWire(container, data, count, curves, limits, orientations) {}

QORTopWireExtr::~QORTopWireExtr() = default;

QORTopWireExtr* QORCreateTopOldWire(QORGeoFactory* container, QORTopData* data, int count,
                                    QORCurve* const* curves, const QORCrvLimits* limits,
                                    const short* orientations) {
  // data, limits and orientations are not passed to this check; a refusal returns null before
  // anything is allocated.
  if (!IsUsableWireInput(container, count, curves))
    return nullptr;
  return new QORTopWireExtr(container, data, count, curves, limits, orientations);
}
