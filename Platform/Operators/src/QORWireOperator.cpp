// The wire body of one curve, taken as it is.
#include "QORWireOperator.h"

#include "QOROperatorKernel.h"

using QOROperatorKernel::IsUsableWireInput;

// Makes a wire of a single curve by giving the parent constructor a count of 1, the curve
// parameter's address as a one-element array, and null limits and orientations.
QOR_IMPLEMENT_CLASS(QORWireOperator, QORClassPlain, QORTopWireExtr, QORNullLateType, "Operators")

QORWireOperator::QORWireOperator(QORGeoFactory* container, QORTopData* data, QORCurve* curve)
    : QORTopWireExtr(container, data, 1, &curve, nullptr, nullptr) {}

QORWireOperator::~QORWireOperator() = default;

QORWireOperator* QORCreateWireOperator(QORGeoFactory* container, QORTopData* data,
                                       QORCurve* curve) {
  // The check sees the same one-element array.
  if (!IsUsableWireInput(container, 1, &curve))
    return nullptr;
  return new QORWireOperator(container, data, curve);
}
