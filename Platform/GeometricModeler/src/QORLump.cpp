// A lump: a 3-D domain of a body.
#include "QORLump.h"

#include "QORTopologyKinds.h"

QOR_IMPLEMENT_CLASS(QORLump, QORClassPlain, QORDomain, QORNullLateType, "GeometricModeler")

QORLump::QORLump() = default;
QORLump::~QORLump() = default;

int QORLump::GetDimension() const { return 3; }

int QORLump::GetKindCode() const { return QORKindLump; }
