// Debug services of the modeler: colours and show flags of objects, non-persistent objects,
// saving a container to a file, stream sizes.
#pragma once

#include "QORIHRXObject.h"

#include <cstddef>

class QORGeoFactory;

class QORHRXDebug {
public:
  /// The process's debug services (always present in this modeler).
  static QORHRXDebug* GetHRXImplement();

  /// The object's debug colour on the 0-15 scale, or -1, -1, -1 (also for null).
  void GetColor(const QORIHRXObject* object, int& r, int& g, int& b) const;
  /// Puts a debug colour (channels clamped to 0-15); null does nothing.
  void PutColor(QORIHRXObject* object, int r, int g, int b) const;
  bool IsNoShow(const QORIHRXObject* object) const;
  void NoShow(QORIHRXObject* object) const;
  void Show(QORIHRXObject* object) const;

  /// Appends the container's non-persistent roots to roots, and every non-persistent object
  /// (roots and parts) to elements. Null container: nothing.
  void GetNotPersistent(const QORGeoFactory* container, QORListPtrQORIHRXObject& roots,
                        QORListPtrQORIHRXObject& elements) const;
  /// Writes the container as a VRAX file (see QORVRAXFile). saveMode 1 is the only mode.
  /// Returns 0 on success; raises a QORError when the file cannot be written.
  int Save(const QORGeoFactory* container, const char* fileName, int saveMode = 1,
           int version = 999) const;
  /// Level 1 of the checks on container: whether the modeler checks the continuity of the curves
  /// and surfaces of its cells, which it does when the installed checker behaviour has the
  /// geometric definition (QORHRXCheckGeometric). False for a null container, for any other
  /// level, or without a behaviour.
  bool CheckLevel(const QORGeoFactory* container, int level) const;
  /// Closes a root container (the same as the free function QORCloseHRXContainer).
  static void QORCloseHRXContainer(QORGeoFactory* container);
  /// Bytes that saving object and what it uses takes in a payload; 0 for null or unsavable.
  std::size_t GetCumulatedStreamSize(const QORIHRXObject* object) const;
};
