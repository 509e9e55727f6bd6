// M2 loops: edges in loop order with their senses.
#include "QORDXM2Loop.h"

#include "QORDXM2TrimmedSurface.h"
#include "QORMMMEdge.h"

#include <algorithm>

// Keeps the edges of a loop as a sequence of uses, each a raw edge pointer with a sense. AddEdge
// admits only edges of the loop's own engine, and ForgetObject removes pointers to objects that go
// away.
QORDXM2Loop::QORDXM2Loop(QORBaseUnknown* input, QORMMMEngine* engine, QORDXM2TrimmedSurface* owner,
                         unsigned int id)
    : QORMMMObject(engine, id, QORMMMTypeLoop), _input(input), _owner(owner) {}

QORDXM2Loop::~QORDXM2Loop() = default;

int QORDXM2Loop::AddEdge(QORMMMObject* edge, short sense) {
  // The last test rejects a loop without an engine, where two null engines would compare equal.
  if (!edge || edge->GetType() != QORMMMTypeEdge || edge->GetEngine() != GetEngine() ||
      !GetEngine())
    return 0;
  if (sense != QORDXM2LoopAgainstEdge && sense != QORDXM2LoopAlongEdge &&
      sense != QORDXM2LoopAlongCurves)
    return 0;
  // Duplicates are accepted, so an edge can be used twice in one loop.
  _edges.push_back({static_cast<QORMMMEdge*>(edge), sense});
  return 1;
}

QORMMMEdge* QORDXM2Loop::GetEdge(int i, short* sense) const {
  const bool inRange = i >= 1 && i <= GetNumberOfEdges();
  if (sense)
    *sense = inRange ? _edges[static_cast<std::size_t>(i - 1)].sense : 0;
  return inRange ? _edges[static_cast<std::size_t>(i - 1)].edge : nullptr;
}

void QORDXM2Loop::ForgetObject(const QORMMMObject* other) {
  if (_owner == other)
    _owner = nullptr;
  _edges.erase(std::remove_if(_edges.begin(), _edges.end(),
                              [&](const Use& use) { return use.edge == other; }),
               _edges.end());
}
