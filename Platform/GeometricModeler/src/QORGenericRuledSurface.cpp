// Generic ruled surface of the modeler (made with the ruled surfaces, see QORRuledSurface.cpp).
#include "QORGenericRuledSurface.h"

#include "QORSurfaceKinds.h"

// Implements the generic ruled surface and its HRX subclass, the concrete class that the table of
// surface kinds creates, and whose GetKindCode returns the code of its row there; construction and
// destruction add nothing of their own.
QOR_IMPLEMENT_CLASS(QORGenericRuledSurface, QORClassPlain, QORRuledSurface, QORNullLateType,
                    "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORGenericRuledSurfaceHRX, QORClassPlain, QORGenericRuledSurface,
                    QORNullLateType, "GeometricModeler")

QORGenericRuledSurface::QORGenericRuledSurface() = default;
QORGenericRuledSurface::~QORGenericRuledSurface() = default;

QORGenericRuledSurfaceHRX::QORGenericRuledSurfaceHRX() = default;
QORGenericRuledSurfaceHRX::~QORGenericRuledSurfaceHRX() = default;
int QORGenericRuledSurfaceHRX::GetKindCode() const { return QORKindGenericRuledSurface; }
