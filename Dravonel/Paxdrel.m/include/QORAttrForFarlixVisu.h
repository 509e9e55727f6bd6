// The visualisation attribute: a streamable modeler attribute carrying one integer, attached to
// the bodies the module makes visible.
#pragma once

#include "PaxdrelExport.h"
#include "QORHRXStreamAttribute.h"

/// Belongs to the application "QORAttrForFarlixVisuAppli" (see QORAttrForFarlixVisuAppliExt).
/// The modeler owns the attributes attached to its objects and deletes them with delete; it
/// re-creates them by name when it loads a file (default construction, then UnStream).
class PAXDREL_EXPORT QORAttrForFarlixVisu : public QORHRXStreamAttribute {
public:
  /// Attribute name, and name of the application it belongs to.
  static constexpr const char* kAttributeName = "QORAttrForFarlixVisu";
  static constexpr const char* kApplicationName = "QORAttrForFarlixVisuAppli";

  /// Value 0: the attribute the modeler re-creates before reading it back.
  QORAttrForFarlixVisu();
  explicit QORAttrForFarlixVisu(int value);
  QORAttrForFarlixVisu(const QORAttrForFarlixVisu& other);
  QORAttrForFarlixVisu& operator=(const QORAttrForFarlixVisu& other);
  ~QORAttrForFarlixVisu() override;

  /// The class's definition: kAttributeName and kApplicationName.
  const QORHRXAttributeDef& GetAttributeDef() const override;
  /// Writes the value as one 32-bit integer (portable form, empty label).
  void Stream(QORHRXStream& stream) const override;
  /// Reads back what Stream wrote; a stream without a complete integer leaves the value as it was.
  void UnStream(QORHRXStream& stream) override;

  int GetValue() const { return _value; }
  void SetValue(int value) { _value = value; }

  /// The class's attribute identifier (registered or not; see QORHRXAttrIdSecureInit).
  static const QORHRXAttrId& GetId();
  /// Registers the attribute with the modeler once, after its base class: name, application, the
  /// base's identifier, flag 1, the creator and the definition. Returns the registration result,
  /// the same on every call.
  static short QORHRXAttrIdSecureInit();

private:
  int _value = 0;
};
