// Reads modeler objects written by QORIHRXObjectsSave into a new container.
#include "QORIHRXObjectsLoad.h"

#include "QORError.h"
#include "QORHRXObjectCodec.h"
#include "QORHRXStream.h"
#include "QORHRXStreamAttribute.h"

#include <Standard_Failure.hxx>

#include <cstdint>
#include <exception>
#include <memory>

namespace {
// The flag bits must match those QORIHRXObjectsSave writes; together they make 3, the highest
// flags value LoadRecord accepts.
constexpr long kFlagRoot = 1;
constexpr long kFlagNoShow = 2;
constexpr long kMaxDebugChannel = 15;
// The smallest record: eight longs and the length of the kind's bytes.
constexpr long kMinimumRecordBytes = 9 * 4;

// Reads one record in exactly the order WriteRecord writes it, rebuilds the object through its
// codec and appends it to roots. Bad data leaves by an exception, which Load turns into an error
// text.
void LoadRecord(QORHRXStream& stream, QORGeoFactory& container, QORListPtrQORIHRXObject& roots) {
  QORHRXObjectReader header(stream, container);
  long kind = header.ReadLong("kind");
  const QORHRXKindCodec* codec = QORFindKindCodec(static_cast<int>(kind));
  if (!codec)
    header.Fail("unknown kind of object", "kind");
  auto tag = static_cast<QORULONG32>(static_cast<std::int32_t>(header.ReadLong("tag")));
  // Tag 0 is kept for null references, and a repeated tag would make later references ambiguous.
  if (tag == 0 || container.FindObjectFromTag(tag))
    header.Fail("missing or repeated tag", "tag");
  long flags = header.ReadBoundedLong("flags", 0, kFlagRoot | kFlagNoShow);
  long mode = header.ReadLong("mode");
  long rgb[3];
  for (long& channel : rgb)
    channel = header.ReadBoundedLong("debug colour", -1, kMaxDebugChannel);

  // The limit of 65536 keeps a damaged count from driving the loop below.
  long attributeCount = header.ReadBoundedLong("attribute count", 0, 1 << 16);
  // Attributes come before the object in the record, so they wait here; the owning pointers free
  // them if a later step throws.
  std::vector<std::unique_ptr<QORHRXStreamAttribute>> attributes;
  for (long i = 0; i < attributeCount; ++i) {
    std::string name = header.ReadBytes("attribute name");
    header.ReadBytes("attribute application");
    // Read before the creator is looked up, so the stream already stands at the next field when
    // the attribute is skipped.
    std::string bytes = header.ReadBytes("attribute bytes");
    QORHRXAttributeCreator creator = QORHRXAttrId::FindCreator(name.c_str());
    if (!creator)
      continue; // an attribute of an application that is not loaded is left out
    std::unique_ptr<QORHRXStreamAttribute> attribute(creator());
    if (!attribute)
      continue;
    // With a stream of its own, an attribute cannot read into the fields that follow it.
    QORHRXStream attributeStream(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    attribute->UnStream(attributeStream);
    attributes.push_back(std::move(attribute));
  }

  QORHRXStream ownStream(header.ReadByteVector("object bytes"));
  QORHRXObjectReader reader(ownStream, container, tag);
  QORIHRXObject* object = codec->read(reader);
  if (!object)
    header.Fail("object could not be rebuilt", codec->className);
  // The codec must use up exactly the bytes that were saved. The loader still holds its reference
  // at this point and has to drop it before failing.
  if (!ownStream.IsEndOfData()) {
    object->Release();
    header.Fail("unread bytes after the object", codec->className);
  }
  // A codec may have put the object in the container itself (to number its parts); it still
  // hands the loader one reference, which the container takes over or the loader drops.
  if (!object->GetContainer()) {
    container.AdoptRootWithTag(object, tag);
  } else {
    // The container already holds the object, so it outlives this release and can still be given
    // its saved tag.
    object->Release();
    if (!container.ChangeTag(object, tag))
      header.Fail("repeated tag", codec->className);
  }
  object->SetMode(static_cast<int>(mode));
  object->SetNoShow((flags & kFlagNoShow) != 0);
  object->PutDebugColor(static_cast<int>(rgb[0]), static_cast<int>(rgb[1]),
                        static_cast<int>(rgb[2]));
  // Ownership passes to the object. If a name occurs twice in the record, the later attribute
  // replaces the earlier one.
  for (auto& attribute : attributes)
    object->AddAttribute(attribute.release());
  container.SetPersistent(object);
  roots.Append(object);
}
} // namespace

// Container and object list are set only after the whole payload has been read. On failure they
// stay empty, and _lastError holds the reason.
int QORIHRXObjectsLoad::Load(QORHRXStream& stream) {
  _lastError.clear();
  _container = nullptr;
  _objects.RemoveAll();
  QORListPtrQORIHRXObject roots;
  try {
    std::string className;
    double resolution = 0;
    long count = 0, lastTag = 0;
    if (!stream.ReadString(className) || className != "QORGeoFactory")
      throw std::string("VRAX file: not a payload of modeler objects");
    // Written as a negated comparison so that a NaN resolution is refused too.
    if (!stream.ReadDouble(resolution) || !(resolution > 0) || !stream.ReadLong(_writerVersion) ||
        !stream.ReadLong(lastTag) || !stream.ReadLong(count))
      throw std::string("VRAX file: truncated or invalid payload header");
    long remaining = static_cast<long>(stream.GetLength() - stream.GetReadPosition());
    // A record takes at least 36 bytes, so 360 remaining bytes allow at most 10 objects; a larger
    // count is refused before any object is read.
    if (count < 0 || count > remaining / kMinimumRecordBytes)
      throw std::string("VRAX file: object count does not fit the payload");
    // The local holder owns the container, so it is let go if a record throws.
    QORGeoFactory_var container = QORGeoFactory_var::Adopt(new QORGeoFactory(resolution));
    // Tags the loader makes (for parts rebuilt before their saved tag is given back) never take
    // a tag of the file.
    container->ReserveTagsThrough(static_cast<QORULONG32>(static_cast<std::int32_t>(lastTag)));
    for (long i = 0; i < count; ++i)
      LoadRecord(stream, *container, roots);
    if (!stream.IsEndOfData())
      throw std::string("VRAX file: unread bytes after the last object");
    // Tags made during loading lie above the file's last tag; this puts the counter back to the
    // saved value.
    container->ResetLastTag(static_cast<QORULONG32>(static_cast<std::int32_t>(lastTag)));
    _container = container;
    _objects = roots;
    return kOk;
  } catch (const std::string& why) {
    _lastError = why;
  } catch (const Standard_Failure& failure) {
    _lastError =
        std::string("VRAX file: geometry could not be read (") + failure.GetMessageString() + ")";
  } catch (const std::exception& failure) {
    _lastError = std::string("VRAX file: ") + failure.what();
  } catch (...) {
    // Has to be called inside the handler, as it converts the exception being handled.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    _lastError = error->GetNLSDiagnostic().Std();
  }
  return kFailed;
}
