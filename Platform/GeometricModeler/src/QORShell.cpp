// A shell: a 2-D domain made of faces.
#include "QORShell.h"

#include "QORFace.h"
#include "QORTopologyKinds.h"
#include "QORTopologyShapeTools.h"

using namespace QORTopologyShapeTools;

// Answers orientation questions about a shell and turns it inside out. Two things are kept apart:
// the kernel shape, whose direction Invert reverses and GetFlag measures, and the _Orientation
// value, which SetOrientation stores.
QOR_IMPLEMENT_CLASS(QORShell, QORClassPlain, QORDomain, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORCXShell, QORClassPlain, QORShell, QORNullLateType, "GeometricModeler")

QORShell::QORShell() = default;
QORShell::~QORShell() = default;

int QORShell::GetDimension() const { return 2; }

short QORShell::GetFaceOrientation(const QORFace* face) const {
  // A face of another body cannot be a cell here, so the search is skipped.
  if (!face || !IsAttached() || face->GetBody() != GetBody())
    return QORTopOrientationOther;
  const int count = GetNumberOfCells();
  // Cells are numbered from 1, and the first cell that is this face decides.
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

bool QORShell::Invert() {
  QORBody* body = GetBody();
  // The shape must be found among the body's domains, since the reversed shape takes its place
  // there.
  if (!body || DomainIndex(*QORKernelOf(body), QORKernelOf(this)->shape) < 0)
    return false;
  return Guard(false,
               [&] { return ReplaceDomainShape(body, this, QORKernelOf(this)->shape.Reversed()); });
}

void QORShell::SetOrientation(short orientation) {
  // Other values, 0 included, are ignored and the former orientation stays.
  if (orientation == 1 || orientation == -1)
    _Orientation = orientation;
}

short QORShell::GetFlag(int flag) const {
  constexpr int kFlagInward = 1;
  if (flag != kFlagInward || !IsAttached())
    return 0;
  // A negative signed volume means the faces point inward: -2.5 gives 1, while 0 or 2.5 gives 0.
  return Guard<short>(
      0, [&]() -> short { return SignedVolumeOfShell(QORKernelOf(this)->shape) < 0.0 ? 1 : 0; });
}
