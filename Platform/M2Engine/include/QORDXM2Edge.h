// The M2 edge an import makes for an exchange edge (or, with identifier 0, for a second use of an
// edge in one loop).
#pragma once

#include "QORMMMEdge.h"

/// See QORMMMEdge.
class QORDXM2Edge : public QORMMMEdge {
public:
  /// An edge on engine (which owns it) with the M2 identifier id (0: a clone, never found).
  QORDXM2Edge(QORMMMEngine* engine, unsigned int id);
  ~QORDXM2Edge() override;
};
