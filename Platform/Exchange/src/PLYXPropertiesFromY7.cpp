// Properties record of one modeler element of an imported part.
#include "PLYXPropertiesFromY7.h"

namespace {

bool IsChannel(int value) {
  return (value >= 0 && value <= 255) || value == PLYXPropertiesFromY7::kUnsetChannel;
}

} // namespace

PLYXPropertiesFromY7::PLYXPropertiesFromY7(unsigned int elementId) : _ElementId(elementId) {}

HRESULT PLYXPropertiesFromY7::SetGraphicAttributes(int red, int green, int blue, int alpha) {
  if (!IsChannel(red) || !IsChannel(green) || !IsChannel(blue) || !IsChannel(alpha))
    return E_INVALIDARG;
  _Red = red;
  _Green = green;
  _Blue = blue;
  _Alpha = alpha;
  return S_OK;
}

unsigned PLYXPropertiesFromY7::ComputeKey(const PLYXPropertiesFromY7* record) {
  if (!record)
    return 0;
  // Identifiers are often consecutive; a multiplicative hash spreads them over the buckets.
  return record->_ElementId * 2654435761u;
}

int PLYXPropertiesFromY7::Compare(const PLYXPropertiesFromY7* a, const PLYXPropertiesFromY7* b) {
  if (!a || !b)
    return 1;
  return a->_ElementId == b->_ElementId ? 0 : 1;
}
