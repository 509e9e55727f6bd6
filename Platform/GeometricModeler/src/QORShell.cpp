// A shell: a 2-D domain made of faces.
#include "QORShell.h"

#include "QORFace.h"
#include "QORTopologyKinds.h"
#include "QORTopologyShapeTools.h"

QOR_IMPLEMENT_CLASS(QORShell, QORClassPlain, QORDomain, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORCXShell, QORClassPlain, QORShell, QORNullLateType, "GeometricModeler")

QORShell::QORShell() = default;
QORShell::~QORShell() = default;

int QORShell::GetDimension() const { return 2; }

short QORShell::GetFaceOrientation(const QORFace* face) const {
  if (!face || !IsAttached() || face->GetBody() != GetBody())
    return QORTopOrientationOther;
  const int count = GetNumberOfCells();
  for (int i = 1; i <= count; ++i) {
    short orientation = QORTopOrientationOther;
    if (GetCell(i, &orientation) == face)
      return orientation;
  }
  return QORTopOrientationOther;
}

QORCXShell::QORCXShell() = default;
QORCXShell::~QORCXShell() = default;

int QORCXShell::GetKindCode() const { return QORKindShell; }
