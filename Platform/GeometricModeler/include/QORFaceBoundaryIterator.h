// Walk over the boundary of a face: every edge use of every loop, the outer loop first.
#pragma once

#include "QOREdge.h"
#include "QORLoop.h"

#include <cstddef>
#include <vector>

/// Made by QORFace::CreateBoundaryIterator and deleted by the caller. The uses are taken when the
/// iterator is made; the iterator holds a reference on each edge and loop it hands out, so they
/// stay valid while it lives (detached if their body went in the meantime).
class QORFaceBoundaryIterator {
public:
  QORFaceBoundaryIterator(const QORFaceBoundaryIterator&) = delete;
  QORFaceBoundaryIterator& operator=(const QORFaceBoundaryIterator&) = delete;
  ~QORFaceBoundaryIterator();

  /// Goes back before the first use.
  void Restart();
  /// The edge of the next use (not referenced; valid while the iterator lives), or null past the
  /// last one. When not null: side receives the use's sense (QORTopOrientation), loop the loop of
  /// the use, newLoop 1 for the first use of each loop and 0 for the others. At the end they
  /// receive 0, null, 0.
  QOREdge* Next(short* side = nullptr, QORLoop** loop = nullptr, short* newLoop = nullptr);
  /// Number of uses in the walk.
  int GetNumberOfUses() const { return static_cast<int>(_uses.size()); }

private:
  friend class QORFace;
  QORFaceBoundaryIterator() = default;

  struct Use {
    QOREdge_var edge;
    QORLoop_var loop;
    short side = 0;
    bool newLoop = false;
  };
  std::vector<Use> _uses;
  std::size_t _next = 0;
};
