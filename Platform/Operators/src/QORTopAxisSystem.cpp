// An axis-system body: the origin and the three directions of an axis system as edges of a body.
#include "QORTopAxisSystem.h"

#include "QORGeoFactory.h"
#include "QOROperatorKernel.h"
#include "QORSoftwareConfiguration.h"
#include "QORTopData.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include <cmath>

using namespace QOROperatorKernel;

// Turns an axis system into a body of three straight edges that leave one shared vertex at the
// origin. The run first rejects an origin or directions it cannot build on, then makes one edge
// and one wire per direction and gathers the wires in a compound that becomes the body. The
// lengths of the directions matter, as each edge ends at the origin plus its vector. The free
// function at the end wraps creation, run and removal of the operator for callers that just want
// the body.
QOR_IMPLEMENT_CLASS(QORTopAxisSystem, QORClassPlain, QOROperator, QORNullLateType, "Operators")

namespace {

bool IsFiniteVector(const QORMathVector& v) {
  return std::isfinite(v.GetX()) && std::isfinite(v.GetY()) && std::isfinite(v.GetZ());
}

double Length(const QORMathVector& v) {
  return std::sqrt(v.GetX() * v.GetX() + v.GetY() * v.GetY() + v.GetZ() * v.GetZ());
}

// |(a ^ b) . c| relative to |a| |b| |c|: 0 for coplanar directions, 1 for orthogonal ones.
double RelativeVolume(const QORMathVector& a, const QORMathVector& b, const QORMathVector& c) {
  // The cross product a ^ b comes first, then its dot product with c. For (2,0,0), (0,3,0),
  // (0,0,4) the cross product is (0,0,6), the volume 24 and the ratio 24 / 24 = 1. The absolute
  // value lets left-handed axes pass too. Callers must rule out zero lengths before this division.
  const double x = a.GetY() * b.GetZ() - a.GetZ() * b.GetY();
  const double y = a.GetZ() * b.GetX() - a.GetX() * b.GetZ();
  const double z = a.GetX() * b.GetY() - a.GetY() * b.GetX();
  const double volume = x * c.GetX() + y * c.GetY() + z * c.GetZ();
  return std::fabs(volume) / (Length(a) * Length(b) * Length(c));
}

// Below this relative volume the three directions are taken as lying in one plane: the sine of
// the angle a direction makes with the plane of the other two.
constexpr double kCoplanarSine = 1.0e-9;

} // namespace

QORTopAxisSystem::QORTopAxisSystem(QORGeoFactory* container,
                                   QORSoftwareConfiguration* configuration, QORTopData* data,
                                   const QORMathAxis& axis)
    : QOROperator(container, configuration, data), _axis(axis) {}

QORTopAxisSystem::~QORTopAxisSystem() = default;

void QORTopAxisSystem::ClearResults() { _result = nullptr; }

int QORTopAxisSystem::RunOperator() {
  const QORMathPoint& origin = _axis.GetOrigin();
  const QORMathVector directions[3] = {_axis.GetFirstDirection(), _axis.GetSecondDirection(),
                                       _axis.GetThirdDirection()};
  if (!IsFinite(origin))
    return QORRunInvalidInput;
  const double resolution = ResolutionOf(GetContainer());
  // Has to come before the volume test, which divides by the three lengths.
  for (const QORMathVector& direction : directions)
    if (!IsFiniteVector(direction) || !(Length(direction) >= resolution))
      return QORRunInvalidInput;
  // The comparison is negated so that a ratio that is not a number is refused: orthogonal vectors
  // of length 1e200 overflow both the volume and the product of lengths to infinity, and infinity
  // / infinity is not greater than the limit.
  if (!(RelativeVolume(directions[0], directions[1], directions[2]) > kCoplanarSine))
    return QORRunInvalidInput;

  const gp_Pnt start = ToGp(origin);
  // One vertex serves all three edges, so they are connected by topology and not just by equal
  // coordinates.
  const TopoDS_Vertex shared = BRepBuilderAPI_MakeVertex(start).Vertex();
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (const QORMathVector& direction : directions) {
    const gp_Pnt end = start.Translated(ToGp(direction));
    const TopoDS_Vertex tip = BRepBuilderAPI_MakeVertex(end).Vertex();
    BRepBuilderAPI_MakeEdge edge(shared, tip);
    if (!edge.IsDone())
      return QORRunKernelFailure;
    BRepBuilderAPI_MakeWire wire(edge.Edge());
    if (!wire.IsDone())
      return QORRunKernelFailure;
    builder.Add(compound, wire.Wire());
  }
  _result = MakeBody(GetContainer(), compound);
  if (!_result)
    return QORRunKernelFailure;
  _result->SetName(kBodyName);
  return QORRunOk;
}

QORTopAxisSystem* QORCreateTopAxisSystem(QORGeoFactory* container,
                                         QORSoftwareConfiguration* configuration, QORTopData* data,
                                         const QORMathAxis& axis) {
  if (!container)
    return nullptr;
  return new (std::nothrow) QORTopAxisSystem(container, configuration, data, axis);
}

QORBody* QORCreateCoordSystemBody(QORGeoFactory* container, const QORMathAxis& axis) {
  if (!container)
    return nullptr;
  // The holder keeps the configuration until the function returns, which is after the operator
  // that was given its bare pointer has been removed.
  QORSoftwareConfiguration_var configuration =
      QORSoftwareConfiguration_var::Adopt(new (std::nothrow) QORSoftwareConfiguration);
  if (!configuration)
    return nullptr;
  QORTopAxisSystem* axisSystem =
      QORCreateTopAxisSystem(container, configuration.Ptr(), nullptr, axis);
  if (!axisSystem)
    return nullptr;
  // The result is read before Remove, since the operator must not be used after it.
  QORBody* body = axisSystem->Run() == QORRunOk ? axisSystem->GetResult() : nullptr;
  // The container keeps the body after the operator is gone.
  axisSystem->Remove();
  return body;
}
