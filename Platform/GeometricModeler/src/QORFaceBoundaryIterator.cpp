// Walk over the boundary of a face.
#include "QORFaceBoundaryIterator.h"

// Steps through the list of edge uses that QORFace::CreateBoundaryIterator filled, one for each
// call of Next, until Restart goes back to the first.
QORFaceBoundaryIterator::~QORFaceBoundaryIterator() = default;

void QORFaceBoundaryIterator::Restart() { _next = 0; }

QOREdge* QORFaceBoundaryIterator::Next(short* side, QORLoop** loop, short* newLoop) {
  if (_next >= _uses.size()) {
    // Past the end the requested outputs are cleared, so nothing of the last use remains, and
    // further calls give the same answer.
    if (side)
      *side = 0;
    if (loop)
      *loop = nullptr;
    if (newLoop)
      *newLoop = 0;
    return nullptr;
  }
  const Use& use = _uses[_next++];
  if (side)
    *side = use.side;
  if (loop)
    *loop = use.loop.Ptr();
  if (newLoop)
    *newLoop = use.newLoop ? 1 : 0;
  return use.edge.Ptr();
}
