// An M2 loop: the M2 edges bounding a face, in loop order, each with its sense.
#pragma once

#include "QORMMMObject.h"
#include "QORVar.h"

class QORDXM2TrimmedSurface;
class QORMMMEdge;

/// Senses of QORDXM2Loop::AddEdge.
enum QORDXM2LoopSense : short {
  QORDXM2LoopAgainstEdge = -1, ///< the loop runs against the edge
  QORDXM2LoopAlongEdge = 1,    ///< the loop runs along the edge
  QORDXM2LoopAlongCurves = 2,  ///< the edge's p-curves on the face already run in loop order
};

/// A loop: its edges in order, the end of each meeting the start of the next and the last
/// meeting the first (within the engine's confusion tolerance, else the face fails with
/// "InvalidDomainERR_410"). An edge may appear twice (a seam, with its two p-curves on the face).
class QORDXM2Loop : public QORMMMObject {
public:
  /// A loop for the exchange loop input (may be null; the object holds a reference on it) of
  /// owner (the M2 face or trimmed surface it is made for, informative: AddLoop puts it in a
  /// face; may be null) on engine (which owns it) with the M2 identifier id (0: never found).
  QORDXM2Loop(QORBaseUnknown* input, QORMMMEngine* engine, QORDXM2TrimmedSurface* owner,
              unsigned int id);
  ~QORDXM2Loop() override;

  /// Adds edge (an M2 edge of the same engine) after the edges added before, with sense 1, -1 or
  /// 2 (QORDXM2LoopSense). Returns 1, or 0 (nothing changed) for a null object, another kind or
  /// engine, or another sense.
  int AddEdge(QORMMMObject* edge, short sense);
  /// Number of edge uses.
  int GetNumberOfEdges() const { return static_cast<int>(_edges.size()); }
  /// Edge use i (1-based) and its sense when sense is not null; null (sense 0) out of range.
  QORMMMEdge* GetEdge(int i, short* sense = nullptr) const;
  /// The exchange loop (held by the object; no reference added), or null.
  QORBaseUnknown* GetInputLoop() const { return _input.Ptr(); }
  /// The owner given at construction (null once it was deleted).
  QORDXM2TrimmedSurface* GetOwner() const { return _owner; }

protected:
  void ForgetObject(const QORMMMObject* other) override;

private:
  struct Use {
    QORMMMEdge* edge;
    short sense;
  };
  QOR_var<QORBaseUnknown> _input;
  QORDXM2TrimmedSurface* _owner;
  std::vector<Use> _edges;
};
