// Table of the properties records of an imported part.
#include "QORHashTabPLYXPropertiesFromY7.h"

QORHashTabPLYXPropertiesFromY7::QORHashTabPLYXPropertiesFromY7(int initialSize)
    : QORHashTab<PLYXPropertiesFromY7>(initialSize, &PLYXPropertiesFromY7::ComputeKey,
                                       &PLYXPropertiesFromY7::Compare) {}

PLYXPropertiesFromY7* QORHashTabPLYXPropertiesFromY7::Locate(unsigned int elementId) const {
  // A temporary record built from the identifier alone serves as the search key, so ComputeKey and
  // Compare must treat it just like a stored record that carries the same elementId.
  const PLYXPropertiesFromY7 key(elementId);
  return KeyLocate(&key);
}

PLYXPropertiesFromY7* QORHashTabPLYXPropertiesFromY7::Remove(unsigned int elementId) {
  const PLYXPropertiesFromY7 key(elementId);
  return QORHashTab<PLYXPropertiesFromY7>::Remove(&key);
}
