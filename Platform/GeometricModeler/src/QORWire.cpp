// A wire: a 1-D domain of a body made of edges.
#include "QORWire.h"

#include "QORTopologyKinds.h"

QOR_IMPLEMENT_CLASS(QORWire, QORClassPlain, QORDomain, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORCXWire, QORClassPlain, QORWire, QORNullLateType, "GeometricModeler")

QORWire::QORWire() = default;
QORWire::~QORWire() = default;

int QORWire::GetDimension() const { return 1; }

QORCXWire::QORCXWire() = default;
QORCXWire::~QORCXWire() = default;

int QORCXWire::GetKindCode() const { return QORKindWire; }
