// Process-wide record of the input edges' properties with the M2 edges made for them, reported to
// the document engine once the M2 edges became modeler edges.
#pragma once

#include "QORVar.h"

#include <vector>

class QORBaseUnknown;
class QORDXEdgePropertyReceiver;
class QORMMMObject;

/// One instance per process (CreateInstance, GetInstance, DeleteInstance); the document engine
/// deletes it together with its M2 engine. An M2 edge that is deleted (with its engine) is
/// forgotten by the tracker, so that nothing it holds dangles.
class QORDXImportEdgeTracker {
public:
  /// The instance, made when there is none (an existing one is kept with what it stores).
  static QORDXImportEdgeTracker* CreateInstance();
  /// The instance, or null.
  static QORDXImportEdgeTracker* GetInstance();
  /// Deletes the instance (releasing the properties it holds); nothing without one.
  static void DeleteInstance();

  /// Records that the input edge of property edgeProperty (the tracker holds a reference on it)
  /// became m2Edge (an M2 edge, not owned). A null argument, an object that is not an edge, or a
  /// pair already stored changes nothing.
  void StoreEdgeProperties(QORBaseUnknown* edgeProperty, QORMMMObject* m2Edge);
  /// Hands every stored pair whose M2 edge now has resulting cells, not reported before, to
  /// receiver (QORDXEdgePropertyReceiver::ReceiveEdgeProperty) in the order stored, and marks it
  /// reported; pairs whose edge has no cell yet wait for a later call. Returns the number of pairs
  /// reported (0 for a null receiver).
  int ReportPropertiesAfterM2Y7(QORDXEdgePropertyReceiver* receiver);
  /// Number of pairs stored.
  int GetNumberOfStoredEdges() const { return static_cast<int>(_entries.size()); }

  /// An M2 object being deleted: its pairs are dropped (called by the M2 objects).
  void ForgetObject(const QORMMMObject* object);

private:
  QORDXImportEdgeTracker() = default;
  ~QORDXImportEdgeTracker() = default;
  QORDXImportEdgeTracker(const QORDXImportEdgeTracker&) = delete;
  QORDXImportEdgeTracker& operator=(const QORDXImportEdgeTracker&) = delete;

  struct Entry {
    QOR_var<QORBaseUnknown> property;
    QORMMMObject* edge = nullptr;
    bool reported = false;
  };
  std::vector<Entry> _entries;
};
