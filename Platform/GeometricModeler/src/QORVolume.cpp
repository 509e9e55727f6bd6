// A volume: a 3-D cell of a body, bounded by shells.
#include "QORVolume.h"

#include "QORShell.h"
#include "QORTopologyKinds.h"
#include "QORTopologyShapeTools.h"

#include <BRep_Tool.hxx>
#include <TopoDS_Iterator.hxx>

// Presents a solid's shells as the domains of a volume. The queries go through ShellsOf, which
// lists the shells once and keeps them in the object's kernel, and GetDomain turns an entry of
// that list into the body's shell object. Detached volumes and kernel exceptions give 0, null or
// false.
QOR_IMPLEMENT_CLASS(QORVolume, QORClassPlain, QORCell, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORCXVolume, QORClassPlain, QORVolume, QORNullLateType, "GeometricModeler")

using namespace QORTopologyShapeTools;

namespace {
// The flag is separate from the list so that a solid without shells is not scanned again. It is
// set last: if Children raises, the next call tries afresh.
const std::vector<QORTopChild>& ShellsOf(QORTopObjectKernel& kernel) {
  if (!kernel.childrenKnown) {
    kernel.children = Children(kernel.shape, TopAbs_SHELL);
    kernel.childrenKnown = true;
  }
  return kernel.children;
}
} // namespace

QORVolume::QORVolume() = default;
QORVolume::~QORVolume() = default;

int QORVolume::GetDimension() const { return 3; }

int QORVolume::GetNumberOfDomains() const {
  if (!IsAttached())
    return 0;
  return Guard(0, [&] { return static_cast<int>(ShellsOf(*QORKernelOf(this)).size()); });
}

// Counts from 1: with two shells, 1 and 2 are valid while 0 and 3 give null. The orientation stays
// at Other unless a shell is returned.
QORShell* QORVolume::GetDomain(int i, short* orientation) const {
  if (orientation)
    *orientation = QORTopOrientationOther;
  if (!IsAttached() || i < 1)
    return nullptr;
  return Guard<QORShell*>(nullptr, [&]() -> QORShell* {
    const std::vector<QORTopChild>& shells = ShellsOf(*QORKernelOf(this));
    if (i > static_cast<int>(shells.size()))
      return nullptr;
    const QORTopChild& child = shells[static_cast<std::size_t>(i - 1)];
    auto* shell = static_cast<QORShell*>(QORDomainOf(GetBody(), child.shape));
    if (shell && orientation)
      *orientation = child.orientation;
    return shell;
  });
}

bool QORVolume::IsClosed() const {
  if (!IsAttached())
    return false;
  return Guard(false, [&] {
    const std::vector<QORTopChild>& shells = ShellsOf(*QORKernelOf(this));
    if (shells.empty())
      return false;
    // One empty or open shell makes the whole volume open, inner shells included.
    for (const QORTopChild& shell : shells)
      if (!TopoDS_Iterator(shell.shape).More() || !BRep_Tool::IsClosed(shell.shape))
        return false;
    return true;
  });
}

QORCXVolume::QORCXVolume() = default;
QORCXVolume::~QORCXVolume() = default;

int QORCXVolume::GetKindCode() const { return QORKindVolume; }
