// How each kind of modeler object is written into and read from a saved stream.
#pragma once

#include "QORSystemTypes.h"

#include <cstddef>
#include <string>
#include <vector>

class QORGeoFactory;
class QORHRXStream;
class QORIHRXObject;

/// Writes one object's own data. References to other objects are written as their tags; the
/// saver writes every used object (CollectUsedObjects) before the objects that use it.
class QORHRXObjectWriter {
public:
  explicit QORHRXObjectWriter(QORHRXStream& stream) : _stream(stream) {}
  void WriteLong(long value);
  void WriteDouble(double value);
  void WriteBytes(const std::string& bytes);
  /// Writes the tag of object (0 for null).
  void WriteReference(const QORIHRXObject* object);

private:
  QORHRXStream& _stream;
};

/// Reads one object's own data back. Every read checks what remains of the object's record: a
/// short or inconsistent record raises a QORError naming what was wrong, never reads past it.
class QORHRXObjectReader {
public:
  QORHRXObjectReader(QORHRXStream& stream, QORGeoFactory& container, QORULONG32 recordTag = 0)
      : _stream(stream), _container(container), _recordTag(recordTag) {}
  /// Bytes left in the object's record.
  std::size_t Remaining() const;
  /// The tag the object being read had when it was saved.
  QORULONG32 GetRecordTag() const { return _recordTag; }
  long ReadLong(const char* what);
  /// A long that must lie in [low, high].
  long ReadBoundedLong(const char* what, long low, long high);
  double ReadDouble(const char* what);
  std::string ReadBytes(const char* what);
  /// The same into a byte vector.
  std::vector<unsigned char> ReadByteVector(const char* what);
  /// The object of the tag read next, already loaded into the container; null for tag 0 when
  /// allowNull, else an error.
  QORIHRXObject* ReadReference(const char* what, bool allowNull = false);
  /// The container being loaded (objects a codec makes are adopted by the loader, not by it).
  QORGeoFactory& Container() { return _container; }
  /// Raises the loader's error: "VRAX file: <reason> (<what>)".
  [[noreturn]] void Fail(const char* reason, const char* what) const;

private:
  QORHRXStream& _stream;
  QORGeoFactory& _container;
  QORULONG32 _recordTag;
};

/// One kind of object: its stable code, its writer and its reader. The reader returns a new
/// object (one creation reference, not yet in a container) or raises through the reader.
struct QORHRXKindCodec {
  int kindCode;
  const char* className;
  void (*write)(const QORIHRXObject& object, QORHRXObjectWriter& out);
  QORIHRXObject* (*read)(QORHRXObjectReader& in);
};

/// The codec of a kind code, or null.
const QORHRXKindCodec* QORFindKindCodec(int kindCode);
/// The codec of the object's kind (by its GetKindCode, see QORIHRXObject), or null.
const QORHRXKindCodec* QORFindKindCodecOf(const QORIHRXObject& object);
