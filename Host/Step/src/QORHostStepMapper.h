// Private: the mapping of one STEP model's instances to exchange-model elements.
#pragma once

#include "QORExchangeModelCurve.h"
#include "QORExchangeModelEdge.h"
#include "QORExchangeModelFace.h"
#include "QORExchangeModelShell.h"
#include "QORExchangeModelSurface.h"
#include "QORExchangeModelTrimmedSurface.h"
#include "QORExchangeModelVertex.h"
#include "QORExchangeModelVolume.h"
#include "QORHostEntity.h"
#include "QORVar.h"

#include <Standard_Transient.hxx>
#include <StepData_StepModel.hxx>

#include <array>
#include <map>
#include <set>
#include <string>

class QORHostTranslation;
class StepGeom_Axis2Placement3d;
class StepGeom_CartesianTransformationOperator3d;
class StepGeom_BSplineCurveWithKnots;
class TColStd_HArray1OfReal;
class QORExchangeModelLoop;
class StepGeom_CartesianPoint;
class StepGeom_Curve;
class StepGeom_Direction;
class StepGeom_Surface;
class StepShape_Face;
class StepShape_Shell;

/// The parameter of a point on curve (analytic for lines and the unbounded conics, the curve's
/// projection otherwise); false where it cannot be found.
bool QORHostStepParameterOf(const QORExchangeModelCurve& curve, const QORMathPoint& point,
                            double& t);

/// The bad data of one instance: thrown by its mapping, recorded as its Invalid outcome (or
/// Unsupported when the reason starts with "unsupported: ").
struct QORHostStepInvalid {
  std::string reason;
};

/// Maps the instances of one model; every instance is mapped once (shared edges, vertices,
/// curves and surfaces stay shared).
class QORHostStepMapper {
public:
  QORHostStepMapper(const Handle(StepData_StepModel) & model, QORHostTranslation& translation,
                    double lengthFactor, double angleFactor);

  /// The instance's identity: its number, STEP entity name, "#<n>" reference and name.
  QORHostEntity EntityOf(const Handle(Standard_Transient) & instance) const;
  /// The STEP entity name of an instance ("ADVANCED_FACE").
  static std::string TypeName(const Handle(Standard_Transient) & instance);

  QOR_var<QORExchangeModelCurve> Curve(const Handle(StepGeom_Curve) & curve);
  /// True when curve runs against the exchange curve Curve makes of it: a trimmed curve whose
  /// sense disagrees with its basis (the exchange curve keeps the basis' direction).
  static bool RunsAgainstItsCurve(const Handle(StepGeom_Curve) & curve);
  QOR_var<QORExchangeModelSurface> Surface(const Handle(StepGeom_Surface) & surface);
  /// True when the exchange surface's normal is the opposite of the file's: a surface of
  /// revolution runs along its profile first and about its axis second, STEP the other way
  /// round; an offset surface follows its basis.
  static bool NormalAgainstFile(const QORExchangeModelSurface* surface);
  QOR_var<QORExchangeModelFace> Face(const Handle(StepShape_Face) & face);
  /// A closed or open shell (a connected face set); reversed for an oriented shell against it.
  QOR_var<QORExchangeModelShell> Shell(const Handle(Standard_Transient) & shell);
  QOR_var<QORExchangeModelVolume> Volume(const Handle(Standard_Transient) & solid);
  /// The face a curve-bounded surface bounds.
  QOR_var<QORExchangeModelFace> BoundedSurface(const Handle(Standard_Transient) & surface);
  /// The curve-bounded surface as an exchange trimmed surface: the support and loops of its face.
  QOR_var<QORExchangeModelTrimmedSurface> BoundedTrimmedSurface(const Handle(Standard_Transient) &
                                                                surface);

  /// Colours found on styled items, by the instance they style (applied as elements are made).
  std::map<const Standard_Transient*, std::array<double, 3>>& Colours() { return _colours; }
  /// Origin, axis (Z) and reference (X) of a placement; defaults where a direction is absent.
  void Frame(const Handle(StepGeom_Axis2Placement3d) & placement, QORMathPoint& origin,
             QORMathVector& axis, QORMathVector& reference) const;
  /// Origin, axes (columns X, Y, Z: orthonormal, right-handed) and scale of a transformation
  /// operator: X its first axis, Z its third (else the cross product of the first two), as the
  /// kernel's reading builds them; throws QORHostStepInvalid for a missing origin, a zero or
  /// non-finite direction or scale.
  void Operator(const Handle(StepGeom_CartesianTransformationOperator3d) & transformation,
                QORMathPoint& origin, QORMathVector axes[3], double& scale) const;
  /// Instances the mapping used, by number.
  const std::set<int>& Used() const { return _used; }

private:
  struct Visit {
    Visit(QORHostStepMapper& mapper, const Handle(Standard_Transient) & instance);
    ~Visit();
    QORHostStepMapper& mapper;
    int number;
  };
  QORMathPoint Point(const Handle(StepGeom_CartesianPoint) & point) const;
  QORMathVector Direction(const Handle(StepGeom_Direction) & direction) const;
  QOR_var<QORExchangeModelCurve> MakeCurve(const Handle(StepGeom_Curve) & curve);
  QOR_var<QORExchangeModelSurface> MakeSurface(const Handle(StepGeom_Surface) & surface);
  QOR_var<QORExchangeModelCurve> MakeBSpline(const QORHostEntity& identity,
                                             const Handle(StepGeom_BSplineCurveWithKnots) & spline,
                                             const Handle(TColStd_HArray1OfReal) & weights);
  /// The loop of a face bound, its uses in the bound's sense and without p-curves yet; null for a
  /// bound that encloses nothing (a vertex loop).
  QOR_var<QORExchangeModelLoop> Bound(const Handle(Standard_Transient) & bound);
  QOR_var<QORExchangeModelVertex> Vertex(const Handle(Standard_Transient) & vertex);
  QOR_var<QORExchangeModelEdge> Edge(const Handle(Standard_Transient) & edge);
  void Colour(const Handle(Standard_Transient) & instance, QORExchangeModelElement& element) const;
  double Length(double value) const { return value * _length; }

  Handle(StepData_StepModel) _model;
  QORHostTranslation& _translation;
  double _length;
  double _angle;
  std::map<const Standard_Transient*, QORBaseUnknown_var> _made;
  std::map<const Standard_Transient*, std::array<double, 3>> _colours;
  std::set<int> _visiting;
  std::set<int> _used;
};
