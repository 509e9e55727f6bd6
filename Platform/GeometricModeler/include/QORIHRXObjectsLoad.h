// Reads modeler objects written by QORIHRXObjectsSave into a new container.
#pragma once

#include "QORGeoFactory.h"
#include "QORIHRXObject.h"

#include <string>

class QORHRXStream;

class QORIHRXObjectsLoad {
public:
  static constexpr int kOk = 0;
  /// The stream is not a payload of objects or is truncated or inconsistent; GetLastError says
  /// where.
  static constexpr int kFailed = 1;

  QORIHRXObjectsLoad() = default;
  /// Reads stream into a new container (resolution as saved); every loaded object is persistent
  /// and keeps its tag. Nothing is kept after a failure.
  int Load(QORHRXStream& stream);
  /// The loaded container (a handle holding it), null before a successful Load.
  const QORGeoFactory_var& GetContainer() const { return _container; }
  /// The loaded root objects in load order (owned by the container).
  const QORListPtrQORIHRXObject& GetObjects() const { return _objects; }
  const std::string& GetLastError() const { return _lastError; }
  /// Version the writer recorded.
  long GetWriterVersion() const { return _writerVersion; }

private:
  QORGeoFactory_var _container;
  QORListPtrQORIHRXObject _objects;
  std::string _lastError;
  long _writerVersion = 0;
};
