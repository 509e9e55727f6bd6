// Writers and readers of modeler objects in saved streams, and the table of kinds.
#include "QORHRXObjectCodec.h"

#include "QORError.h"
#include "QORGeoFactory.h"
#include "QORHRXCodecTables.h"
#include "QORHRXStream.h"
#include "QORIHRXObject.h"

#include <cstdint>

// Moves the fields of one modeler object to and from a QORHRXStream, and finds the codec for a
// kind of object. The writer hands values straight on, while the reader checks each stream read
// and ends in Fail when the data is short or out of range. References travel as persistent tags
// resolved through the container, so a used object must be loaded before its user. Fields have to
// be read in the order they were written.
void QORHRXObjectWriter::WriteLong(long value) { _stream.WriteLong(value); }

void QORHRXObjectWriter::WriteDouble(double value) { _stream.WriteDouble(value); }

void QORHRXObjectWriter::WriteBytes(const std::string& bytes) { _stream.WriteString(bytes); }

void QORHRXObjectWriter::WriteReference(const QORIHRXObject* object) {
  // Tag 0 stands for a null reference, and ReadReference reads it back as such.
  QORULONG32 tag = object ? object->GetPersistentTag() : 0;
  // Going through a signed 32-bit value keeps the tag's bits whatever the size of long: 0xFFFFFFFF
  // is written as -1 and the reader's casts restore it.
  _stream.WriteLong(static_cast<long>(static_cast<std::int32_t>(tag)));
}

std::size_t QORHRXObjectReader::Remaining() const {
  return _stream.GetLength() - _stream.GetReadPosition();
}

long QORHRXObjectReader::ReadLong(const char* what) {
  long value = 0;
  if (!_stream.ReadLong(value))
    Fail("truncated record", what);
  return value;
}

// Both bounds are themselves accepted values.
long QORHRXObjectReader::ReadBoundedLong(const char* what, long low, long high) {
  long value = ReadLong(what);
  if (value < low || value > high)
    Fail("value out of range", what);
  return value;
}

double QORHRXObjectReader::ReadDouble(const char* what) {
  double value = 0;
  if (!_stream.ReadDouble(value))
    Fail("truncated record", what);
  return value;
}

std::string QORHRXObjectReader::ReadBytes(const char* what) {
  std::string bytes;
  if (!_stream.ReadString(bytes))
    Fail("truncated record", what);
  return bytes;
}

std::vector<unsigned char> QORHRXObjectReader::ReadByteVector(const char* what) {
  std::vector<unsigned char> bytes;
  if (!_stream.ReadString(bytes))
    Fail("truncated record", what);
  return bytes;
}

QORIHRXObject* QORHRXObjectReader::ReadReference(const char* what, bool allowNull) {
  auto tag = static_cast<QORULONG32>(static_cast<std::int32_t>(ReadLong(what)));
  if (tag == 0) {
    if (!allowNull)
      Fail("missing reference", what);
    return nullptr;
  }
  QORIHRXObject* object = _container.FindObjectFromTag(tag);
  if (!object)
    Fail("reference to an object not loaded before", what);
  return object;
}

// Callers rely on this not returning: ReadReference, for one, would otherwise hand back null where
// null is not allowed.
void QORHRXObjectReader::Fail(const char* reason, const char* what) const {
  QORUnicodeString text =
      QORUnicodeString("VRAX file: ") + reason + " (" + (what ? what : "") + ")";
  auto* error = new QORError(0, "QORGeometricModeler", text.ConvertToChar());
  error->Throw("QORHRXObjectCodec", __LINE__);
}

// Searches the tables in order and returns the first match, or null for an unknown kind.
const QORHRXKindCodec* QORFindKindCodec(int kindCode) {
  for (const QORHRXCodecTable& table : QORHRXCodecTables())
    for (std::size_t i = 0; i < table.count; ++i)
      if (table.codecs[i].kindCode == kindCode)
        return &table.codecs[i];
  return nullptr;
}

// Kind 0 is what QORIHRXObject answers by default, so it means no codec and is not looked up.
const QORHRXKindCodec* QORFindKindCodecOf(const QORIHRXObject& object) {
  int kind = object.GetKindCode();
  return kind ? QORFindKindCodec(kind) : nullptr;
}
