// The M2 edge of an exchange edge.
#include "QORDXM2Edge.h"

QORDXM2Edge::QORDXM2Edge(QORMMMEngine* engine, unsigned int id) : QORMMMEdge(engine, id) {}

QORDXM2Edge::~QORDXM2Edge() = default;
