// Base of the modeler's cells.
#include "QORCell.h"

QOR_IMPLEMENT_CLASS(QORCell, QORClassPlain, QORTopObject, QORNullLateType, "GeometricModeler")

QORCell::QORCell() = default;
QORCell::~QORCell() = default;
