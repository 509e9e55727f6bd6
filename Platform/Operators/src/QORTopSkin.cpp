// A skin body: one face on a surface.
#include "QORTopSkin.h"

#include "QORCell.h"
#include "QORFace.h"
#include "QORGeoFactory.h"
#include "QOROperatorKernel.h"
#include "QORSurface.h"
#include "QORSurfaceKernel.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Shell.hxx>

using namespace QOROperatorKernel;

// Makes a body with a single face, either from a surface and a parameter rectangle or from a face
// that another body already has. Both ways put the face in a shell, turn the shell into a body and
// then point the cell of the new face at an existing surface object, so that the body hands out
// that object. The operator does the first; the free function at the end does the second without
// an operator.
QOR_IMPLEMENT_CLASS(QORTopSkin, QORClassPlain, QOROperator, QORNullLateType, "Operators")

QORTopSkin::QORTopSkin(QORGeoFactory* container, QORTopData* data, QORSurface* surface,
                       const QORSurLimits* limits)
    : QOROperator(container, nullptr, data), _surface(surface), _hasLimits(limits != nullptr) {
  // The limits are copied, so the caller's object need not outlive the constructor.
  if (limits)
    _limits = *limits;
}

QORTopSkin::~QORTopSkin() = default;

void QORTopSkin::ClearResults() { _result = nullptr; }

int QORTopSkin::RunOperator() {
  const QORSurfaceKernel* kernel = SurfaceKernelOf(_surface);
  double u1, u2, v1, v2;
  // The kernel is tested first, because the right-hand side dereferences it, and also the surface
  // when no limits were given.
  if (!kernel ||
      !KernelBoxOf(*kernel, _hasLimits ? _limits : _surface->GetLimits(), u1, u2, v1, v2))
    return QORRunInvalidInput;
  BRepBuilderAPI_MakeFace make(kernel->surface, u1, u2, v1, v2, ResolutionOf(GetContainer()));
  if (!make.IsDone())
    return QORRunKernelFailure;
  const TopoDS_Face face = make.Face();
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  builder.Add(shell, face);
  _result = MakeBody(GetContainer(), shell);
  if (!_result)
    return QORRunKernelFailure;
  // The face lies on the given surface itself: it answers that surface rather than a new one.
  if (QORCell* cell = QORCellOf(_result, face))
    QORKernelOf(cell)->geometry = _surface.Ptr();
  return QORRunOk;
}

QORTopSkin* QORCreateTopSkin(QORGeoFactory* container, QORTopData* data, QORSurface* surface,
                             const QORSurLimits* limits) {
  // The surface has to live in the container of the new body, since the cell of the face will
  // refer to it.
  if (!container || !surface || surface->GetContainer() != container)
    return nullptr;
  return new QORTopSkin(container, data, surface, limits);
}

QORBody* CreateBodyMonoShellMonoFace(QORCell* face, QORGeoFactory* container, QORTopData*, int) {
  if (!face || !container || face->GetDimension() != 2 || !face->GetBody())
    return nullptr;
  const TopoDS_Shape shape = ShapeOf(face);
  if (shape.IsNull() || shape.ShapeType() != TopAbs_FACE)
    return nullptr;
  try {
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    // The shell takes the same underlying face, not a copy, so the new cell can be looked up below
    // with the original shape.
    builder.Add(shell, shape);
    QORBody* body = MakeBody(container, shell);
    if (!body)
      return nullptr;
    // The face answers the surface object its cell hands out, as the body it came from does.
    auto* original = dynamic_cast<QORFace*>(face);
    if (QORCell* cell = QORCellOf(body, shape))
      if (QORSurface* surface = original ? original->GetSurface() : nullptr)
        QORKernelOf(cell)->geometry = surface;
    return body;
  } catch (const Standard_Failure&) {
    return nullptr;
  }
}
