// Base of every geometric object of the modeler.
#include "QORGeometry.h"

QOR_IMPLEMENT_CLASS(QORGeometry, QORClassPlain, QORIHRXObject, QORNullLateType, "GeometricModeler")

QORGeometry::QORGeometry() = default;
QORGeometry::~QORGeometry() = default;
