// Writes modeler objects, and everything they use, into a stream.
#include "QORIHRXObjectsSave.h"

#include "QORError.h"
#include "QORGeoFactory.h"
#include "QORHRXObjectCodec.h"
#include "QORHRXStream.h"
#include "QORHRXStreamAttribute.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace {
// These values are stored in files, and the loader keeps its own copy of them, so both must change
// together.
constexpr long kFlagRoot = 1;
constexpr long kFlagNoShow = 2;

// Used objects first (post-order), each once; parts of bodies are written by their body.
void Order(QORIHRXObject* object, std::set<QORIHRXObject*>& seen,
           std::vector<QORIHRXObject*>& order) {
  // Marked as seen before its children are visited, so objects that use each other do not recurse
  // without end.
  if (!object || !seen.insert(object).second)
    return;
  std::vector<QORIHRXObject*> used;
  object->CollectUsedObjects(used);
  // References are resolved while loading, so whatever an object uses must precede it. If A uses B
  // and C, and C uses B, the order is B, C, A.
  for (QORIHRXObject* child : used)
    Order(child, seen, order);
  // A part that sits in a container without being a root gets no record of its own, but the
  // objects it uses have been ordered above all the same.
  if (object->IsRoot() || !object->GetContainer())
    order.push_back(object);
}

// LoadRecord mirrors this sequence field by field. Without attributes it writes eight longs and
// then the object's bytes, which is where the loader's minimum record size comes from.
void WriteRecord(QORHRXStream& stream, const QORIHRXObject& object, const QORHRXKindCodec& codec) {
  stream.WriteLong(codec.kindCode);
  stream.WriteLong(static_cast<long>(static_cast<std::int32_t>(object.GetPersistentTag())));
  stream.WriteLong((object.IsRoot() ? kFlagRoot : 0) | (object.IsNoShow() ? kFlagNoShow : 0));
  stream.WriteLong(object.GetMode());
  int rgb[3];
  object.GetDebugColor(rgb[0], rgb[1], rgb[2]);
  for (int channel : rgb)
    stream.WriteLong(channel);
  std::vector<QORHRXStreamAttribute*> attributes = object.GetAttributes();
  stream.WriteLong(static_cast<long>(attributes.size()));
  for (const QORHRXStreamAttribute* attribute : attributes) {
    // Writing to a separate stream first turns the data into one string, which the loader can step
    // over when it does not know the attribute.
    QORHRXStream bytes;
    attribute->Stream(bytes);
    stream.WriteString(attribute->GetAttributeDef().name);
    stream.WriteString(attribute->GetAttributeDef().applicationName);
    stream.WriteString(std::string(bytes.GetBuffer().begin(), bytes.GetBuffer().end()));
  }
  // Kept apart for the same reason, and so that the loader can tell whether the codec has read all
  // of its bytes.
  QORHRXStream own;
  QORHRXObjectWriter writer(own);
  codec.write(object, writer);
  stream.WriteString(std::string(own.GetBuffer().begin(), own.GetBuffer().end()));
}
} // namespace

// Checks all objects before writing the first byte, so a null list, a missing codec or mixed
// containers leave the stream as it was; an exception while writing may leave part of the payload
// in it. Null entries are skipped, and an empty list gives a valid payload with count 0.
int QORIHRXObjectsSave::Save(QORHRXStream& stream, const QORListPtrQORIHRXObject* list, void*) {
  _lastError.clear();
  if (!list) {
    _lastError = "no object list";
    return kFailed;
  }
  std::set<QORIHRXObject*> seen;
  std::vector<QORIHRXObject*> order;
  for (int i = 1; i <= list->Size(); ++i)
    Order((*list)[i], seen, order);

  const QORGeoFactory* container = _container;
  // Runs parallel to order: codecs[i] writes order[i].
  std::vector<const QORHRXKindCodec*> codecs;
  for (QORIHRXObject* object : order) {
    const QORHRXKindCodec* codec = QORFindKindCodecOf(*object);
    if (!codec) {
      _lastError = std::string("no codec for objects of class ") + object->IsA();
      return kFailed;
    }
    // Without a preset container, the first one met becomes the one that all later objects must
    // share. Objects without a container are let through.
    if (container && object->GetContainer() && object->GetContainer() != container) {
      _lastError = "objects of several containers";
      return kFailed;
    }
    if (object->GetContainer())
      container = object->GetContainer();
    codecs.push_back(codec);
  }

  QORHRXStream& payload = stream;
  try {
    payload.WriteString("QORGeoFactory");
    // With no container to ask, 0.001 is written, because the loader refuses a resolution that is
    // not positive.
    payload.WriteDouble(container ? container->GetResolution() : 0.001);
    payload.WriteLong(_version);
    QORULONG32 lastTag = container ? container->GetLastTag() : 0;
    // Covers objects outside the container too: a container counter of 12 and an object with tag
    // 20 give 20, so tags the loader makes start above every saved one.
    for (QORIHRXObject* object : order)
      lastTag = std::max(lastTag, object->GetPersistentTag());
    payload.WriteLong(static_cast<long>(static_cast<std::int32_t>(lastTag)));
    payload.WriteLong(static_cast<long>(order.size()));
    for (std::size_t i = 0; i < order.size(); ++i)
      WriteRecord(payload, *order[i], *codecs[i]);
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    _lastError = error->GetNLSDiagnostic().Std();
    return kFailed;
  }
  return kOk;
}
