// Table of the properties records of an imported part, found by modeler element identifier.
#pragma once

#include "PLYXPropertiesFromY7.h"
#include "QORHashTab.h"

/// A QORHashTab of PLYXPropertiesFromY7 hashed and compared by element identifier. Like every
/// QORHashTab it does not own its records: its owner deletes them with ApplyDelete.
class QORHashTabPLYXPropertiesFromY7 : public QORHashTab<PLYXPropertiesFromY7> {
public:
  /// Size of the table a document makes.
  static constexpr int kDocumentSize = 100000;

  explicit QORHashTabPLYXPropertiesFromY7(int initialSize = kDocumentSize);

  /// The record of elementId, or null.
  PLYXPropertiesFromY7* Locate(unsigned int elementId) const;
  /// Takes the record of elementId out of the table and returns it (the caller owns it again),
  /// or null. (Removal by a key record is QORHashTab<PLYXPropertiesFromY7>::Remove.)
  PLYXPropertiesFromY7* Remove(unsigned int elementId);
};
