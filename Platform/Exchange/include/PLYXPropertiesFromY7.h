// Properties record of one modeler element of an imported part: the name, colour, visibility,
// layer and width its input element gave it, found by the element's modeler identifier.
#pragma once

#include "QORSystemTypes.h"
#include "QORUnicodeString.h"

/// One record per modeler (HRX) element identifier; the key of the record is that identifier.
/// Colour channels run 0 to 255; kUnsetChannel (300) means not set.
class PLYXPropertiesFromY7 {
public:
  static constexpr int kUnsetChannel = 300;

  /// A record for elementId with nothing set: input identifier -1, empty name, channels and
  /// alpha kUnsetChannel, shown (1), layer 0, width and second value 0.
  explicit PLYXPropertiesFromY7(unsigned int elementId = 0);

  /// The four channels; each must be 0..255 (or kUnsetChannel). E_INVALIDARG (record unchanged)
  /// otherwise.
  HRESULT SetGraphicAttributes(int red, int green, int blue, int alpha);

  /// Key function of the framework's table: spreads the element identifier.
  static unsigned ComputeKey(const PLYXPropertiesFromY7* record);
  /// Compare function of the framework's table: 0 when both records have the same element
  /// identifier, 1 otherwise (also when one is null).
  static int Compare(const PLYXPropertiesFromY7* a, const PLYXPropertiesFromY7* b);

  unsigned int _ElementId;
  int _InputId = -1;
  QORUnicodeString _Name;
  int _Red = kUnsetChannel;
  int _Green = kUnsetChannel;
  int _Blue = kUnsetChannel;
  int _Alpha = kUnsetChannel;
  int _Show = 1;
  int _Layer = 0;
  double _Width = 0.0;
  /// The second width value, cleared whenever the width is set.
  double _SecondValue = 0.0;
};
