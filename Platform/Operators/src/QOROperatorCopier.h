// Private helper of the clone and transformation managers: copies of modeler objects in a
// container, optionally moved by a rigid transformation, and moves in place.
#pragma once

#include "QORVar.h"

#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <map>
#include <set>

class QORGeoFactory;
class QORIHRXObject;
class QORMathTransformation;
class QORShell;

namespace QOROperatorKernel {

/// The kernel transformation of an orthogonal transformation (a rigid motion, possibly with a
/// mirror): false for one with NaN coefficients, a scaling or a shear, whose images would change
/// the lengths the modeler's parameters are made of.
bool ToRigidTrsf(const QORMathTransformation& transformation, gp_Trsf& trsf);
/// The same for a similarity (a rigid motion times a non-zero scale, a homothety among them):
/// false for NaN values or another transformation.
bool ToSimilarityTrsf(const QORMathTransformation& transformation, gp_Trsf& trsf);

/// Whether the copier knows how to copy or move the object's kind: curves, p-curves, points,
/// surfaces, bodies and (copy only) attached shells.
bool IsCopiable(const QORIHRXObject* object);

/// Copies objects into a container, each once (a second request answers the first image). The
/// objects a copy uses (a p-curve's support, a point's curve, an edge curve's components, a
/// surface's profile) are copied too when deep, when they are in another container, when a
/// transformation is applied, or when they were announced with Announce; otherwise the copy uses
/// the original. Every copy is a root of the container; the copier holds a reference on each.
class Copier {
public:
  /// Copies into container, moved by trsf when not null (a rigid transformation).
  Copier(QORGeoFactory* container, const gp_Trsf* trsf, bool deep);

  /// Marks object as one that will be copied as well, so that the copies using it use its image.
  void Announce(const QORIHRXObject* object) { _announced.insert(object); }
  /// The image of object, made on first request; null for a kind that cannot be copied or on a
  /// kernel failure. May raise Standard_Failure.
  QORIHRXObject* Copy(QORIHRXObject* object);
  /// The image made for object, or null.
  QORIHRXObject* ImageOf(const QORIHRXObject* object) const;

private:
  QORIHRXObject* CopyNew(QORIHRXObject* object);
  /// The shell of a new body holding a copy of shell; each face of shell gets its copied face as
  /// image.
  QORIHRXObject* CopyShell(QORShell* shell);
  QORIHRXObject* UsedImage(QORIHRXObject* used);
  TopoDS_Shape Moved(const TopoDS_Shape& shape) const;

  QORGeoFactory* _container;
  bool _transform;
  gp_Trsf _trsf;
  bool _deep;
  std::set<const QORIHRXObject*> _announced;
  std::map<const QORIHRXObject*, QOR_var<QORIHRXObject>> _images;
};

/// Moves objects in place by a rigid transformation, each once, with everything they use (a
/// p-curve's support, a point's curve, a surface's profile): the objects keep their identity and
/// get moved kernel geometry. Bodies cannot be moved in place.
class Mover {
public:
  explicit Mover(const gp_Trsf& trsf) : _trsf(trsf) {}
  /// Moves object; false (nothing moved) for a kind that cannot be moved in place. With a
  /// scaling only 3D curves and free points move (a curve's limits follow its parameter, which a
  /// scaling stretches on a line); surfaces, p-curves and edge curves, whose parameters a scaling
  /// would break, are refused. May raise Standard_Failure.
  bool Move(QORIHRXObject* object);

private:
  gp_Trsf _trsf;
  std::set<const QORIHRXObject*> _moved;
};

} // namespace QOROperatorKernel
