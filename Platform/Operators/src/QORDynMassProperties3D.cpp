// Mass properties of a body, a domain or a cell, integrated by the kernel.
#include "QORDynMassProperties3D.h"

#include "QOROperatorKernel.h"
#include "QORTopData.h"

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <cmath>

using namespace QOROperatorKernel;

// Measures length, area, volume, centre and extents of a shape, on demand. Each getter here calls
// EnsureMeasured, which runs the operator if no measurement is current; Measure then fills all the
// results in one go. The centre belongs to the highest dimension that has a positive measure, and
// _dimension records which one that was. Changing the accuracy drops the measurement, so the next
// read integrates again.
QOR_IMPLEMENT_CLASS(QORDynMassProperties3D, QORClassPlain, QOROperator, QORNullLateType,
                    "Operators")

namespace {

// Both bounds are excluded: 0, 1, NaN and infinity are all refused.
bool IsUsableAccuracy(double accuracy) {
  return std::isfinite(accuracy) && accuracy > 0.0 && accuracy < 1.0;
}

} // namespace

QORDynMassProperties3D::QORDynMassProperties3D(QORTopData* data, QORIHRXObject* object,
                                               double accuracy)
    : QOROperator(nullptr, nullptr, data), _object(object), _accuracy(accuracy) {}

QORDynMassProperties3D::~QORDynMassProperties3D() = default;

void QORDynMassProperties3D::SetTolerance(double relativeAccuracy) {
  // An unusable value changes nothing, and the current measurement stays valid.
  if (!IsUsableAccuracy(relativeAccuracy))
    return;
  _accuracy = relativeAccuracy;
  _measured = false;
}

void QORDynMassProperties3D::ClearResults() {
  _measured = false;
  _length = _area = _volume = 0.0;
  // A negative error means the quantity was not measured; the accuracy getters test for it, since
  // 0 is a genuine answer for an exact length.
  _lengthError = _areaError = _volumeError = _centreError = -1.0;
  _dimension = -1;
  for (int i = 0; i < 3; ++i)
    _centre[i] = _extent[i] = 0.0;
}

int QORDynMassProperties3D::RunOperator() {
  // Set before measuring, so that a failed attempt counts as made.
  _measured = true;
  return Measure();
}

// The getters are const, yet the first read runs the operator and writes the members through the
// cast. Concurrent first reads of one object therefore need outside locking.
void QORDynMassProperties3D::EnsureMeasured() const {
  if (_measured)
    return;
  // The first read measures; a failed measure is not repeated by every read.
  const_cast<QORDynMassProperties3D*>(this)->Run();
  _measured = true;
}

int QORDynMassProperties3D::Measure() const {
  const TopoDS_Shape shape = ShapeOf(_object.Ptr());
  if (shape.IsNull())
    return QORRunInvalidInput;

  // The maps hold each subshape once, however many parents share it, so a vertex common to three
  // edges counts once in the average below.
  TopTools_IndexedMapOfShape solids, faces, edges, vertices;
  TopExp::MapShapes(shape, TopAbs_SOLID, solids);
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);

  // A solid whose shells face inwards integrates to a negative volume. The volume keeps that
  // sign, which callers report (and then take the magnitude of); the centre is that of the
  // material the solids enclose, whatever their orientation. The kernel's sums refuse a negative
  // density, so the solids are summed here.
  double material = 0.0;
  gp_XYZ materialMoment(0.0, 0.0, 0.0);
  if (solids.Extent() > 0) {
    double worst = 0.0;
    double signedVolume = 0.0;
    for (int i = 1; i <= solids.Extent(); ++i) {
      GProp_GProps one;
      const double error = BRepGProp::VolumeProperties(solids(i), one, _accuracy,
                                                       /*OnlyClosed=*/Standard_True,
                                                       /*SkipShared=*/Standard_True);
      // The solids' errors are not added up; the largest one stands for the whole volume.
      worst = std::max(worst, std::abs(error));
      const double mass = one.Mass();
      signedVolume += mass;
      // An empty solid has no weight and is left out of the centre.
      if (mass == 0.0)
        continue;
      // Solids of 8 and -2 with centres at x = 0 and x = 5 give a signed volume of 6, but material
      // 10 and a centre at x = (8 * 0 + 2 * 5) / 10 = 1.
      material += std::abs(mass);
      materialMoment += std::abs(mass) * one.CentreOfMass().XYZ();
    }
    _volume = signedVolume;
    _volumeError = worst;
  }

  GProp_GProps surfaceProps;
  if (faces.Extent() > 0) {
    const double error = BRepGProp::SurfaceProperties(shape, surfaceProps, _accuracy,
                                                      /*SkipShared=*/Standard_True);
    _area = surfaceProps.Mass();
    _areaError = std::abs(error);
  }

  GProp_GProps linearProps;
  if (edges.Extent() > 0) {
    bool exact = true;
    _length = EdgesLength(shape, _accuracy, &exact);
    // An exact length has no error; otherwise the requested accuracy is reported, not a measured
    // one.
    _lengthError = exact ? 0.0 : _accuracy;
    // Needed for the centre only, as the length comes from EdgesLength. Skipping shared edges
    // keeps an edge between two faces from weighing twice.
    BRepGProp::LinearProperties(shape, linearProps, /*SkipShared=*/Standard_True);
  }

  gp_Pnt centre;
  // Only the highest dimension decides the centre: a free face beside a solid adds to the area but
  // does not move it. Solids that enclose nothing fall through to the faces, and so on down to the
  // vertices.
  if (solids.Extent() > 0 && material > 0.0) {
    _dimension = 3;
    centre = gp_Pnt(materialMoment / material);
    _centreError = _volumeError;
  } else if (faces.Extent() > 0 && _area > 0.0) {
    _dimension = 2;
    centre = surfaceProps.CentreOfMass();
    _centreError = _areaError;
  } else if (edges.Extent() > 0 && _length > 0.0) {
    _dimension = 1;
    centre = linearProps.CentreOfMass();
    _centreError = _lengthError;
  } else if (vertices.Extent() > 0) {
    _dimension = 0;
    // Starts at zero; the centre of a shape with only points is their plain average.
    gp_XYZ sum;
    for (int i = 1; i <= vertices.Extent(); ++i)
      sum += BRep_Tool::Pnt(TopoDS::Vertex(vertices(i))).XYZ();
    centre = gp_Pnt(sum / vertices.Extent());
    _centreError = 0.0;
  } else {
    // A shape without any cells is a successful run with _dimension still -1, for which
    // GetCenterOfGravity answers NaN and GetScalarMeasure 0.
    return QORRunOk;
  }
  _centre[0] = centre.X();
  _centre[1] = centre.Y();
  _centre[2] = centre.Z();

  Bnd_Box box;
  // The box is taken from the exact geometry, without tolerances or triangulation, because the
  // extents scale the absolute error of the centre.
  BRepBndLib::AddOptimal(shape, box, /*useTriangulation=*/Standard_False,
                         /*useShapeTolerance=*/Standard_False);
  // Void or unbounded boxes have no usable size, so the extents are not set.
  if (!box.IsVoid() && !box.IsOpen()) {
    double xmin, ymin, zmin, xmax, ymax, zmax;
    box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
    _extent[0] = xmax - xmin;
    _extent[1] = ymax - ymin;
    _extent[2] = zmax - zmin;
  }
  return QORRunOk;
}

QORMathPoint QORDynMassProperties3D::GetCenterOfGravity() const {
  EnsureMeasured();
  if (GetRunCode() != QORRunOk || _dimension < 0)
    return NaNPoint();
  return QORMathPoint(_centre[0], _centre[1], _centre[2]);
}

double QORDynMassProperties3D::GetLength() const {
  EnsureMeasured();
  return _length;
}

double QORDynMassProperties3D::GetArea() const {
  EnsureMeasured();
  return _area;
}

double QORDynMassProperties3D::GetVolume() const {
  EnsureMeasured();
  return _volume;
}

// The volume keeps its sign here, so the result can be negative for a solid turned inside out.
double QORDynMassProperties3D::GetScalarMeasure() const {
  EnsureMeasured();
  switch (_dimension) {
  case 3:
    return _volume;
  case 2:
    return _area;
  case 1:
    return _length;
  default:
    return 0.0;
  }
}

int QORDynMassProperties3D::GetMeasureDimension() const {
  EnsureMeasured();
  return _dimension;
}

bool QORDynMassProperties3D::GetLengthAccuracy(double& accuracy) const {
  EnsureMeasured();
  // On false the caller's variable is left untouched; the other accuracy getters do likewise.
  if (GetRunCode() != QORRunOk || _lengthError < 0.0)
    return false;
  accuracy = _lengthError;
  return true;
}

bool QORDynMassProperties3D::GetAreaAccuracy(double& accuracy) const {
  EnsureMeasured();
  if (GetRunCode() != QORRunOk || _areaError < 0.0)
    return false;
  accuracy = _areaError;
  return true;
}

bool QORDynMassProperties3D::GetVolumeAccuracy(double& accuracy) const {
  EnsureMeasured();
  if (GetRunCode() != QORRunOk || _volumeError < 0.0)
    return false;
  accuracy = _volumeError;
  return true;
}

bool QORDynMassProperties3D::GetCenterOfGravityAccuracy(QORMathVector& absolute,
                                                        QORMathVector& relative) const {
  EnsureMeasured();
  if (GetRunCode() != QORRunOk || _dimension < 0 || _centreError < 0.0)
    return false;
  relative = QORMathVector(_centreError, _centreError, _centreError);
  // The relative error is scaled by twice the box size along each axis: an error of 0.001 on an
  // extent of 50 gives 2 * 0.001 * 50 = 0.1.
  absolute = QORMathVector(2.0 * _centreError * _extent[0], 2.0 * _centreError * _extent[1],
                           2.0 * _centreError * _extent[2]);
  return true;
}

QORDynMassProperties3D* QORDynCreateMassProperties3D(QORTopData* data, QORIHRXObject* object) {
  // Objects of other kinds get no operator, so callers must expect null.
  if (!object || (!object->IsAKindOf("QORBody") && !object->IsAKindOf("QORTopObject")))
    return nullptr;
  return new QORDynMassProperties3D(data, object, QORDynMassProperties3D::kDefaultAccuracy);
}

QORDynMassProperties3D* QORCreateMassProperties3DAPP(QORTopData* data, QORIHRXObject* object,
                                                     double tolerance) {
  QORDynMassProperties3D* properties = QORDynCreateMassProperties3D(data, object);
  // An unusable tolerance falls back to 1e-6 rather than to kDefaultAccuracy. Writing the member
  // directly is enough, since nothing has been measured yet.
  if (properties)
    properties->_accuracy = IsUsableAccuracy(tolerance) ? tolerance : 1e-6;
  return properties;
}
