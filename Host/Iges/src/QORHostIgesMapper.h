// Private: the mapping of one IGES model's entities to exchange-model elements.
#pragma once

#include "QORExchangeModelBody.h"
#include "QORExchangeModelCurve.h"
#include "QORExchangeModelFace.h"
#include "QORExchangeModelSurface.h"
#include "QORExchangeModelTrimmedSurface.h"
#include "QORHostEntity.h"
#include "QORHostPCurveMaker.h"
#include "QORVar.h"

#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <Standard_Failure.hxx>
#include <gp_GTrsf.hxx>
#include <gp_XYZ.hxx>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class IGESGeom_ConicArc;
class QORHostTranslation;
class QORExchangeModelEdge;
class QORExchangeModelLoop;
class QORExchangeModelShell;
class QORExchangeModelVertex;
class QORExchangeModelVolume;

/// The bad data of one entity: thrown by the mapping of the entity, caught where the entity is
/// mapped, and recorded as its Invalid outcome with the reason.
struct QORHostIgesInvalid {
  std::string reason;
};

/// Where an entity's coordinates go: millimetres = scale x (matrix x p + translation). The
/// subordinate entities of a top-level entity are baked in with their own transformation
/// matrices; the top-level entity's matrix stays the element's transformation.
struct QORHostIgesPlacement {
  gp_GTrsf transform; // identity by default
  double scale = 1.0;
  gp_XYZ Point(const gp_XYZ& p) const;
  gp_XYZ Vector(const gp_XYZ& v) const;
  /// The placement of a subordinate entity: this placement after the entity's own matrix.
  QORHostIgesPlacement Then(const Handle(IGESData_IGESEntity) & entity) const;
  /// Distance factor of the matrix (1 for a rotation), for radii.
  double LengthFactor() const;
};

/// Maps the entities of one model. Elements are kept by (entity, instance): a subfigure instance
/// maps its definition's entities again under its own placement.
class QORHostIgesMapper {
public:
  QORHostIgesMapper(const Handle(IGESData_IGESModel) & model, QORHostTranslation& translation);

  /// The entity's identity: its directory entry number, type, "D<n>" reference and name.
  QORHostEntity EntityOf(const Handle(IGESData_IGESEntity) & entity) const;
  int Number(const Handle(IGESData_IGESEntity) & entity) const;

  /// The curve of entity (any curve kind) under placement; throws QORHostIgesInvalid.
  QOR_var<QORExchangeModelCurve> Curve(const Handle(IGESData_IGESEntity) & entity,
                                       const QORHostIgesPlacement& placement);
  /// The surface of entity (any surface kind) under placement; throws QORHostIgesInvalid.
  QOR_var<QORExchangeModelSurface> Surface(const Handle(IGESData_IGESEntity) & entity,
                                           const QORHostIgesPlacement& placement);
  /// The face of a 144, 143, 510 or 108 with a bounding curve, or of an untrimmed surface (its
  /// natural boundary); throws QORHostIgesInvalid.
  QOR_var<QORExchangeModelFace> Face(const Handle(IGESData_IGESEntity) & entity,
                                     const QORHostIgesPlacement& placement);
  /// The trimmed surface of a 144 or 143 (its type number kept): the support and the loops that
  /// Face makes of it; throws QORHostIgesInvalid.
  QOR_var<QORExchangeModelTrimmedSurface> TrimmedSurface(const Handle(IGESData_IGESEntity) & entity,
                                                         const QORHostIgesPlacement& placement);
  /// The shell of a 514; throws QORHostIgesInvalid.
  QOR_var<QORExchangeModelShell> Shell(const Handle(IGESData_IGESEntity) & entity,
                                       const QORHostIgesPlacement& placement);
  /// The volume of a 186; throws QORHostIgesInvalid.
  QOR_var<QORExchangeModelVolume> Volume(const Handle(IGESData_IGESEntity) & entity,
                                         const QORHostIgesPlacement& placement);

  /// Copies the entity's colour (314 reference or colour number) onto element.
  void ApplyColour(const Handle(IGESData_IGESEntity) & entity, QORExchangeModelElement& element);
  /// Starts mapping a new subfigure instance: later elements are kept apart from earlier ones.
  void NewInstance() { ++_instance; }
  /// The entities the mapping used (their numbers), for the record.
  const std::set<int>& Used() const { return _used; }

private:
  using Key = std::pair<int, int>; // entity number, instance
  Key KeyOf(const Handle(IGESData_IGESEntity) & entity) const;
  /// Guards against reference cycles (a composite containing itself): throws when entity is
  /// already being mapped further up.
  struct Visit {
    Visit(QORHostIgesMapper& mapper, const Handle(IGESData_IGESEntity) & entity);
    ~Visit();
    QORHostIgesMapper& mapper;
    int number;
  };

  QOR_var<QORExchangeModelCurve> MakeCurve(const Handle(IGESData_IGESEntity) & entity,
                                           const QORHostIgesPlacement& placement);
  QOR_var<QORExchangeModelCurve> OpenConic(const QORHostEntity& identity,
                                           const Handle(IGESGeom_ConicArc) & conic,
                                           const QORHostIgesPlacement& placement);
  QOR_var<QORExchangeModelSurface> MakeSurface(const Handle(IGESData_IGESEntity) & entity,
                                               const QORHostIgesPlacement& placement);
  /// The members of a curve entity as edges' curves: the segments of a composite (flattened),
  /// else the curve itself.
  void CurvePieces(const Handle(IGESData_IGESEntity) & entity,
                   const QORHostIgesPlacement& placement,
                   std::vector<QOR_var<QORExchangeModelCurve>>& pieces,
                   std::vector<QORHostEntity>& identities);
  /// A loop of the model-space curves of a boundary (142 or 141), with p-curves projected on
  /// surface; reversed flags per curve (141 senses).
  QOR_var<QORExchangeModelLoop> CurveLoop(const std::vector<Handle(IGESData_IGESEntity)>& curves,
                                          const std::vector<bool>& reversed,
                                          const QORHostEntity& owner,
                                          const QORHostIgesPlacement& placement,
                                          QORExchangeModelSurface& surface, bool outer);
  /// A loop of 508 on surface.
  QOR_var<QORExchangeModelLoop> SolidLoop(const Handle(IGESData_IGESEntity) & entity,
                                          const QORHostIgesPlacement& placement,
                                          QORExchangeModelSurface& surface, bool outer);
  QOR_var<QORExchangeModelEdge> ListEdge(const Handle(IGESData_IGESEntity) & list, int index,
                                         const QORHostIgesPlacement& placement);
  QOR_var<QORExchangeModelVertex> ListVertex(const Handle(IGESData_IGESEntity) & list, int index,
                                             const QORHostIgesPlacement& placement);
  /// The face bounded by the surface's own parameter range (an untrimmed surface).
  QOR_var<QORExchangeModelFace> NaturalFace(QORExchangeModelSurface& surface,
                                            const QORHostEntity& owner);

  Handle(IGESData_IGESModel) _model;
  QORHostTranslation& _translation;
  int _instance = 0;
  std::map<Key, QOR_var<QORExchangeModelCurve>> _curves;
  std::map<Key, QOR_var<QORExchangeModelSurface>> _surfaces;
  std::map<std::pair<Key, int>, QOR_var<QORExchangeModelEdge>> _edges;
  std::map<std::pair<Key, int>, QOR_var<QORExchangeModelVertex>> _vertices;
  mutable std::map<int, QORHostEntity> _identities;
  std::set<int> _visiting;
  std::set<int> _used;
};
