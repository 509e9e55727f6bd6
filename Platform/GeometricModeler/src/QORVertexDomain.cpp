// A vertex domain: a 0-D domain of a body holding one free vertex.
#include "QORVertexDomain.h"

#include "QORTopologyKinds.h"

QOR_IMPLEMENT_CLASS(QORVertexDomain, QORClassPlain, QORDomain, QORNullLateType, "GeometricModeler")

QORVertexDomain::QORVertexDomain() = default;
QORVertexDomain::~QORVertexDomain() = default;

int QORVertexDomain::GetDimension() const { return 0; }

int QORVertexDomain::GetKindCode() const { return QORKindVertexDomain; }
