// Writes modeler objects, and everything they use, into a stream.
#pragma once

#include "QORIHRXObject.h"

#include <string>

class QORGeoFactory;
class QORHRXStream;

/// Payload layout (QORHRXStream values): the text "QORGeoFactory", the container's resolution,
/// the writer's version, the highest tag in use, the object count, then one record per object, used
/// objects before the objects that use them:
///   kind code, tag, flags (1 root, 2 no-show), mode, debug colour r g b,
///   attribute count, then per attribute its name, its application and its bytes,
///   the kind's own bytes (see QORHRXObjectCodec.h).
/// Cells of a body are written inside their body's bytes.
class QORIHRXObjectsSave {
public:
  /// Result of a successful Save.
  static constexpr int kOk = 0;
  /// Result when an object cannot be saved (no codec for its kind, a null list, objects of
  /// several containers, an error while writing); GetLastError says why.
  static constexpr int kFailed = 1;

  explicit QORIHRXObjectsSave(int version = 999) : _version(version) {}
  /// The container whose resolution is written when the list holds no object of a container
  /// (by default the objects' container, else 0.001).
  void SetContainer(const QORGeoFactory* container) { _container = container; }
  /// Appends the objects of list (null entries skipped) and what they use to stream. After a
  /// failure the stream may hold part of a payload: write into a fresh stream.
  int Save(QORHRXStream& stream, const QORListPtrQORIHRXObject* list, void* reserved = nullptr);
  const std::string& GetLastError() const { return _lastError; }

private:
  int _version;
  const QORGeoFactory* _container = nullptr;
  std::string _lastError;
};
