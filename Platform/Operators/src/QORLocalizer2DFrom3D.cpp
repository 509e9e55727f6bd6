// Location of 3D points on the faces of a body.
#include "QORLocalizer2DFrom3D.h"

#include "QORFace.h"
#include "QOROperatorKernel.h"
#include "QORSurface.h"
#include "QORSurfaceKernel.h"

#include <BRepClass_FaceClassifier.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <cmath>

using namespace QOROperatorKernel;

// Finds, for a 3D point, the face it belongs to, its surface parameters there and its distance
// from the surface. RunOperator only checks that the cells are faces with a usable kernel surface;
// the search itself happens in Locate, one point per call. Locate projects the point on the
// surface of each cell and keeps the best candidate, preferring faces whose trimmed region
// contains the projection.
QOR_IMPLEMENT_CLASS(QORLocalizer2DFrom3D, QORClassPlain, QOROperator, QORNullLateType, "Operators")

namespace {

// A cell that is not a face, or whose surface has no kernel geometry, gives null. RunOperator
// treats that as invalid input, while Locate skips the cell.
const QORSurfaceKernel* FaceSurfaceOf(const QORCell* cell) {
  const QORFace* face = dynamic_cast<const QORFace*>(cell);
  const QORSurfaceKernel* kernel = face ? SurfaceKernelOf(face->GetSurface()) : nullptr;
  return kernel && !kernel->surface.IsNull() ? kernel : nullptr;
}

} // namespace

QORLocalizer2DFrom3D::QORLocalizer2DFrom3D(QORGeoFactory* container,
                                           QORSoftwareConfiguration* configuration,
                                           const QORListPtrQORCell& cells, int skill)
    : QOROperator(container, configuration, nullptr, skill) {
  for (int i = 1; i <= cells.Size(); ++i)
    _cells.emplace_back(cells[i]);
}

QORLocalizer2DFrom3D::~QORLocalizer2DFrom3D() = default;

// Counts from 1, like the face number Locate returns.
QORCell* QORLocalizer2DFrom3D::GetFace(int i) const {
  if (i < 1 || i > GetNumberOfFaces())
    return nullptr;
  return _cells[static_cast<std::size_t>(i - 1)].Ptr();
}

int QORLocalizer2DFrom3D::RunOperator() {
  if (_cells.empty())
    return QORRunInvalidInput;
  for (const QORCell_var& cell : _cells)
    if (!FaceSurfaceOf(cell))
      return QORRunInvalidInput;
  return QORRunOk;
}

// The outputs are written only on success; when the result is false they keep the caller's values.
// If previous is given, the projection on every face starts from those parameters.
bool QORLocalizer2DFrom3D::Locate(const QORMathPoint& point, int& face, QORSurParam& uv,
                                  double& distance, const QORSurParam* previous) const {
  if (!IsFinite(point))
    return false;
  const double resolution = ResolutionOf(GetContainer());
  const gp_Pnt p = ToGp(point);
  int best = 0;
  bool bestInside = false;
  double bestDistance = HUGE_VAL, bestU = 0.0, bestV = 0.0;
  try {
    for (std::size_t i = 0; i < _cells.size(); ++i) {
      const QORSurfaceKernel* kernel = FaceSurfaceOf(_cells[i]);
      if (!kernel)
        continue;
      Handle(ShapeAnalysis_Surface) analysis = new ShapeAnalysis_Surface(kernel->surface);
      gp_Pnt2d found;
      // The parameters of previous are the surface's public ones and must be converted before the
      // kernel can use them as a start.
      if (previous)
        found = analysis->NextValueOfUV(
            kernel->ToKernel(previous->GetParamU(), previous->GetParamV()), p, 0.1 * resolution);
      else
        found = analysis->ValueOfUV(p, 0.1 * resolution);
      // Gap belongs to the projection just made, so it is read before anything else is projected.
      // With a single face the region is not tested, and the result may lie outside the trimmed
      // face.
      const double gap = analysis->Gap();
      // With several faces, the region decides between surfaces that all pass near the point.
      bool inside = true;
      if (_cells.size() > 1) {
        const TopoDS_Shape shape = ShapeOf(_cells[i]);
        if (!shape.IsNull() && shape.ShapeType() == TopAbs_FACE) {
          BRepClass_FaceClassifier classifier(TopoDS::Face(shape), found, resolution);
          // A point on the boundary counts as inside. A cell without a face shape keeps the
          // initial true.
          inside = classifier.State() != TopAbs_OUT;
        }
      }
      // Being inside outranks distance. If face 1 is outside with gap 0.001, face 2 inside with
      // 0.02 and face 3 inside with 0.005, the choice moves from 1 to 2 to 3. On a tie the earlier
      // face stays.
      const bool better =
          best == 0 || (inside && !bestInside) || (inside == bestInside && gap < bestDistance);
      if (!better)
        continue;
      best = static_cast<int>(i) + 1;
      bestInside = inside;
      bestDistance = gap;
      kernel->FromKernel(found.X(), found.Y(), bestU, bestV);
    }
  } catch (const Standard_Failure&) {
    // A kernel exception on one face abandons the whole search, even if an earlier face had given
    // a candidate.
    return false;
  }
  if (best == 0)
    return false;
  face = best;
  uv = QORSurParam(bestU, bestV);
  distance = bestDistance;
  return true;
}

QORLocalizer2DFrom3D* QORCreateLocalizer2DFrom3D(QORGeoFactory* container,
                                                 QORSoftwareConfiguration* configuration,
                                                 const QORListPtrQORCell* faceCells,
                                                 const QORListPtrQORCurve* curves, int skill) {
  // Only points are located, so a list of curves is refused with null.
  if (!container || !faceCells || curves)
    return nullptr;
  return new QORLocalizer2DFrom3D(container, configuration, *faceCells, skill);
}
