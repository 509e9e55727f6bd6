// A body's solid built from shells: the lump and volume awaiting completion, and the build itself.
#include "QORBody.h"

#include "QORGeoFactory.h"
#include "QORLump.h"
#include "QORShell.h"
#include "QORTopologyShapeTools.h"
#include "QORVolume.h"

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <ShapeFix_Shell.hxx>
#include <ShapeFix_Solid.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_CompSolid.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <new>

using namespace QORTopologyShapeTools;

namespace {

/// Below this magnitude a shell encloses no volume to orient it by.
constexpr double kNoVolume = 1e-12;

QORPendingVolume* PendingVolumeOf(QORBodyKernel& kernel, const QORCell* volume) {
  for (QORPendingVolume& pending : kernel.pendingVolumes)
    if (pending.volume == volume)
      return &pending;
  return nullptr;
}

QORPendingLump* PendingLumpOf(QORBodyKernel& kernel, const QORDomain* lump) {
  for (QORPendingLump& pending : kernel.pendingLumps)
    if (pending.lump == lump)
      return &pending;
  return nullptr;
}

bool IsClosedShell(const TopoDS_Shape& shell) {
  return TopoDS_Iterator(shell).More() && BRep_Tool::IsClosed(shell);
}

/// The shell with its faces made to agree (the kernel's shell healing turns a face used against
/// its neighbours; the faces keep their sub-shapes), oriented so that the sign of its enclosed
/// volume is sign; null when it encloses none or cannot be made one consistent shell.
TopoDS_Shape Oriented(const TopoDS_Shape& given, double sign) {
  TopoDS_Shape shell = given;
  ShapeFix_Shell fix;
  if (fix.FixFaceOrientation(TopoDS::Shell(given))) {
    if (fix.NbShells() != 1)
      return TopoDS_Shape();
    shell = fix.Shell();
  }
  const double volume = SignedVolumeOfShell(shell);
  if (std::abs(volume) < kNoVolume)
    return TopoDS_Shape();
  return volume * sign > 0.0 ? shell : shell.Reversed();
}

/// Whether a point of cavity lies strictly inside the solid that classifier was loaded with.
bool LiesInside(const TopoDS_Shape& cavity, BRepClass3d_SolidClassifier& classifier,
                double tolerance) {
  TopExp_Explorer vertices(cavity, TopAbs_VERTEX);
  if (!vertices.More())
    return false;
  classifier.Perform(BRep_Tool::Pnt(TopoDS::Vertex(vertices.Current())), tolerance);
  return classifier.State() == TopAbs_IN;
}

/// The solid of one volume's shells, or a null shape when it cannot be made as completion asks.
TopoDS_Shape BuildSolid(const QORPendingVolume& volume, double tolerance) {
  const auto outerCount = std::count_if(volume.shells.begin(), volume.shells.end(),
                                        [](const QORTopChild& s) { return s.orientation == 1; });
  if (outerCount != 1)
    return TopoDS_Shape();
  TopoDS_Shape outer;
  std::vector<TopoDS_Shape> cavities;
  for (const QORTopChild& shell : volume.shells) {
    if (!IsClosedShell(shell.shape))
      return TopoDS_Shape();
    TopoDS_Shape oriented = Oriented(shell.shape, shell.orientation == 1 ? 1.0 : -1.0);
    if (oriented.IsNull())
      return TopoDS_Shape();
    if (shell.orientation == 1)
      outer = oriented;
    else
      cavities.push_back(oriented);
  }
  if (!cavities.empty()) {
    // One classifier of the outer shell's solid serves every cavity.
    BRep_Builder builder;
    TopoDS_Solid outerSolid;
    builder.MakeSolid(outerSolid);
    builder.Add(outerSolid, outer);
    BRepClass3d_SolidClassifier classifier(outerSolid);
    for (const TopoDS_Shape& cavity : cavities)
      if (!LiesInside(cavity, classifier, tolerance))
        return TopoDS_Shape();
  }

  BRepBuilderAPI_MakeSolid maker(TopoDS::Shell(outer));
  for (const TopoDS_Shape& cavity : cavities)
    maker.Add(TopoDS::Shell(cavity));
  if (!maker.IsDone())
    return TopoDS_Shape();
  TopoDS_Shape solid = maker.Solid();

  // The shells are oriented and placed already; the kernel's solid healing (which classifies
  // every shell against the others, the dearest step by far) runs only on what the checker finds
  // at fault.
  if (!BRepCheck_Analyzer(solid).IsValid()) {
    ShapeFix_Solid fix(TopoDS::Solid(solid));
    fix.Perform();
    if (fix.Solid().IsNull() || fix.Solid().ShapeType() != TopAbs_SOLID ||
        !BRepCheck_Analyzer(fix.Solid()).IsValid())
      return TopoDS_Shape();
    solid = fix.Solid();
  }
  GProp_GProps properties;
  BRepGProp::VolumeProperties(solid, properties);
  if (properties.Mass() <= 0.0)
    return TopoDS_Shape();
  return solid;
}

} // namespace

namespace QORTopologyShapeTools {

double SignedVolumeOfShell(const TopoDS_Shape& shell) {
  BRep_Builder builder;
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  builder.Add(solid, shell);
  GProp_GProps properties;
  BRepGProp::VolumeProperties(solid, properties);
  return properties.Mass();
}

bool BuildPendingSolids(QORBody* body) {
  QORBodyKernel& kernel = *QORKernelOf(body);
  if (kernel.pendingLumps.empty() && kernel.pendingVolumes.empty())
    return true;
  double tolerance = 0.001;
  if (QORGeoFactory* container = body->GetContainer())
    tolerance = container->GetResolution();

  // Everything is built before anything is added, so that a failure leaves the body as it was.
  std::vector<TopoDS_Shape> lumps;
  bool ok = true;
  for (const QORPendingLump& lump : kernel.pendingLumps) {
    if (!lump.added)
      continue;
    std::vector<TopoDS_Shape> solids;
    for (const QORCell* volume : lump.volumes) {
      const QORPendingVolume* pending = PendingVolumeOf(kernel, volume);
      TopoDS_Shape solid;
      if (pending)
        solid = Guard(TopoDS_Shape(), [&] { return BuildSolid(*pending, tolerance); });
      if (solid.IsNull()) {
        ok = false;
        break;
      }
      solids.push_back(solid);
    }
    if (!ok || solids.empty()) {
      ok = false;
      break;
    }
    if (solids.size() == 1) {
      lumps.push_back(solids.front());
      continue;
    }
    BRep_Builder builder;
    TopoDS_CompSolid compSolid;
    builder.MakeCompSolid(compSolid);
    for (const TopoDS_Shape& solid : solids)
      builder.Add(compSolid, solid);
    lumps.push_back(compSolid);
  }

  for (QORPendingVolume& volume : kernel.pendingVolumes)
    QORKernelOf(volume.volume)->builder = nullptr;
  for (QORPendingLump& lump : kernel.pendingLumps)
    QORKernelOf(lump.lump)->builder = nullptr;
  kernel.pendingVolumes.clear();
  kernel.pendingLumps.clear();
  if (!ok)
    return false;
  if (lumps.empty())
    return true;
  for (const TopoDS_Shape& lump : lumps)
    kernel.domainShapes.push_back(lump);
  // The compound is rebuilt by adding a domain the ordinary way: the body's own edit path.
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (const TopoDS_Shape& domain : kernel.domainShapes)
    builder.Add(compound, domain);
  kernel.shape = compound;
  kernel.subShapesKnown = false;
  kernel.subShapes.Clear();
  kernel.wireFacesKnown = false;
  kernel.wireFaces.Clear();
  return true;
}

} // namespace QORTopologyShapeTools

QORLump* QORBody::CreateLump() {
  auto* lump = new (std::nothrow) QORLump;
  if (!lump)
    return nullptr;
  _kernel->builtObjects.emplace_back(lump);
  lump->Release();
  QORKernelOf(lump)->builder = this;
  QORPendingLump pending;
  pending.lump = lump;
  _kernel->pendingLumps.push_back(pending);
  return lump;
}

QORVolume* QORBody::CreateVolume() {
  auto* volume = new (std::nothrow) QORCXVolume;
  if (!volume)
    return nullptr;
  _kernel->builtObjects.emplace_back(volume);
  volume->Release();
  QORKernelOf(volume)->builder = this;
  QORPendingVolume pending;
  pending.volume = volume;
  _kernel->pendingVolumes.push_back(pending);
  return volume;
}

bool QORBody::AddLump(QORLump* lump, int dimension) {
  if (!lump || dimension != 3)
    return false;
  QORPendingLump* pending = PendingLumpOf(*_kernel, lump);
  if (!pending || pending->added)
    return false;
  pending->added = true;
  return true;
}

QORCell* QORBody::FindCell(const QORCell* cell) const {
  if (!cell || !cell->IsAttached())
    return nullptr;
  if (cell->GetBody() == this)
    return const_cast<QORCell*>(cell);
  return QORCellOf(const_cast<QORBody*>(this), QORShapeOf(cell));
}

bool QORLump::AddVolume(QORVolume* volume, int) {
  QORBody* body = QORKernelOf(this)->builder;
  if (!volume || !body || QORKernelOf(volume)->builder != body)
    return false;
  QORBodyKernel& kernel = *QORKernelOf(body);
  QORPendingLump* lump = PendingLumpOf(kernel, this);
  if (!lump)
    return false;
  for (const QORPendingLump& other : kernel.pendingLumps)
    if (std::find(other.volumes.begin(), other.volumes.end(), volume) != other.volumes.end())
      return false;
  lump->volumes.push_back(volume);
  return true;
}

bool QORVolume::AddShell(QORShell* shell, int) {
  QORBody* body = QORKernelOf(this)->builder;
  if (!shell || !shell->IsAttached() || !body)
    return false;
  QORPendingVolume* volume = PendingVolumeOf(*QORKernelOf(body), this);
  if (!volume)
    return false;
  const TopoDS_Shape shape = QORShapeOf(shell);
  for (const QORTopChild& given : volume->shells)
    if (given.shape.IsSame(shape))
      return false;
  volume->shells.push_back({shape, shell->GetOrientation()});
  return true;
}
