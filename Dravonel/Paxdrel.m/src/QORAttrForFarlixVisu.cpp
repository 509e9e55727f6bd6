// The visualisation attribute: one integer written to and read from the modeler's streams.
#include "QORAttrForFarlixVisu.h"

#include "QORHRXStream.h"
#include "QORUnixFormat.h"

#include <new>

namespace {
const QORHRXAttributeDef kDefinition = {QORAttrForFarlixVisu::kAttributeName,
                                        QORAttrForFarlixVisu::kApplicationName};

// Flag given with the registration.
constexpr int kRegistrationFlag = 1;

QORHRXAttrId& Identifier() {
  static QORHRXAttrId id;
  return id;
}

// Creator handed to the modeler: a default attribute, which the loader then reads back. The
// modeler deletes its attributes with delete, so it is made with new.
QORHRXStreamAttribute* CreateAttribute() { return new (std::nothrow) QORAttrForFarlixVisu; }
} // namespace

QORAttrForFarlixVisu::QORAttrForFarlixVisu() = default;

QORAttrForFarlixVisu::QORAttrForFarlixVisu(int value) : _value(value) {}

QORAttrForFarlixVisu::QORAttrForFarlixVisu(const QORAttrForFarlixVisu& other) = default;

QORAttrForFarlixVisu& QORAttrForFarlixVisu::operator=(const QORAttrForFarlixVisu& other) = default;

QORAttrForFarlixVisu::~QORAttrForFarlixVisu() = default;

const QORHRXAttributeDef& QORAttrForFarlixVisu::GetAttributeDef() const { return kDefinition; }

void QORAttrForFarlixVisu::Stream(QORHRXStream& stream) const {
  stream.WriteLong(UnixFormat(_value), "");
}

void QORAttrForFarlixVisu::UnStream(QORHRXStream& stream) {
  long value = 0;
  if (stream.ReadLong(value, ""))
    _value = static_cast<int>(UnixFormat(value));
}

const QORHRXAttrId& QORAttrForFarlixVisu::GetId() { return Identifier(); }

short QORAttrForFarlixVisu::QORHRXAttrIdSecureInit() {
  // The base class registers itself first; the result is kept so later calls answer the same.
  static const short result =
      Identifier().SecureInit(kAttributeName, kApplicationName, &QORHRXStreamAttribute::BaseId(),
                              kRegistrationFlag, &CreateAttribute, &kDefinition);
  return result;
}
