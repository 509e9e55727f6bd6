// The MMM transfer engine: owns the M2 objects made on it, finds them by identifier, turns them
// into modeler bodies and lists the objects that failed.
#pragma once

#include "QORBody.h"
#include "QORGeoFactory.h"
#include "QORGeometry.h"
#include "QORListPtr.h"
#include "QORMMMError.h"
#include "QORMMMObject.h"

#include <map>
#include <string>
#include <vector>

/// Mode names of QORMMMEngine::SetMode.
constexpr const char* QORMMMModeSplitSurface = "QORM2Y7DXSplitSurf";
constexpr const char* QORMMMModeIGES143 = "IGES143";

/// The engine holds the geometric container the bodies are made in and two tolerances:
///   - the geometric tolerance g: the smallest length told apart; vertices within g of each other
///     are one, edges are built to g, faces and p-curves are checked to g;
///   - the confusion tolerance c >= g: the largest gap the transfer closes; loop ends within c
///     meet, the faces of a shell are sewn at c, and a face thinner than c is dropped (it would
///     collapse when sewn).
///
/// Transfer (Transfer): an M2 face becomes an OpenCASCADE face on one support surface. A support
/// made of a grid of nbU x nbV C2 patches is rebuilt as one surface: patches that are pieces of
/// one surface (the same plane, cylinder, cone, sphere, torus or kernel surface) give that surface
/// over the union of their limits; B-spline patches are joined into one B-spline surface (degrees
/// raised and knots inserted to match, the joint knots then removed as far as the patches' C2
/// continuity allows). Each p-curve piece lies on one patch and is moved onto the rebuilt surface
/// by the patch's offset, so a loop that crosses patch seams stays one loop and the M2 face gives
/// one face (two in the split-surface mode for a face closed on a periodic surface, see SetMode).
/// Edges without a p-curve on the face are projected from their 3D curve. Each M2 edge becomes one
/// edge shared by every face that uses it (a seam when one face uses it twice); vertices are
/// shared by exchange vertex, by loop order and by position within g; two M2 edges of two faces
/// that run between the same two vertices and lie on one another within g become one edge there.
/// The faces of a shell are then sewn at c (BRepBuilderAPI_Sewing), which closes the gaps left,
/// and the result becomes a body in the container.
///
/// Each edge's p-curves are brought onto its 3D curve's parameter by the kernel (the 3D curve
/// made from a p-curve first when none was given).
///
/// Checks, each failing the face (listed by GetUnsuccessfullObjects, left out of the body):
///   - "InvalidDomainERR_410": a loop that is not closed within c, or whose p-curves leave the
///     domain of the face's surface by more than c;
///   - "IntersectingLoopsERR_412": two loops of the face that cross, or a loop that crosses
///     itself (two of its edges meeting elsewhere than at their shared vertex, or one edge
///     crossing itself);
///   - "HoleOutsideERR_411": an inner loop that lies outside the outer loop;
///   - "ThinFaceERR_414": a face whose width (twice its area over its perimeter) is below c;
///   - and the engine's own (QORMMMError.h): no surface, a grid that is not one surface, an empty
///     loop, an edge without usable geometry (its curves more than c apart once made
///     same-parameter included), a face the kernel cannot build;
///   - last, the kernel's checker (BRepCheck, geometric controls) on every face as it is in the
///     body about to be made: a face it rejects fails with "InvalidFaceERR_405" and is removed.
///     So the engine never reports made a face the checker rejects.
///
/// The engine owns every M2 object made on it (see QORMMMObject) and deletes them when it is
/// deleted. One engine serves one calling thread.
class QORMMMEngine {
public:
  virtual ~QORMMMEngine();
  QORMMMEngine(const QORMMMEngine&) = delete;
  QORMMMEngine& operator=(const QORMMMEngine&) = delete;

  /// The geometric container the bodies are made in (held by the engine); may be null.
  QORGeoFactory* GetContainer() const { return _container.Ptr(); }
  /// The geometric tolerance g and the confusion tolerance c (see the class comment).
  double GetGeometricTolerance() const { return _geometricTolerance; }
  double GetConfusionTolerance() const { return _confusionTolerance; }

  /// Switches a mode on by name; a null or empty name changes nothing. The modes:
  ///   - QORMMMModeSplitSurface ("QORM2Y7DXSplitSurf"): a face that closes on itself around a
  ///     periodic surface (a full turn of a cylinder, cone, sphere or torus) is split in two along
  ///     the iso-parametric line opposite its seam, so that no face of the body is closed on
  ///     itself; its resulting cells are the two faces.
  ///   - QORMMMModeIGES143 ("IGES143"): the outer loop of a face is the loop whose (u, v) box
  ///     holds the others, whatever the order of AddLoop (bounded surfaces whose outer boundary is
  ///     not known); without it the first loop added is the outer loop.
  ///   - any other name is an input-type mode (the name of the sending system's data kind, as the
  ///     import-geometry options give it): it is kept (GetInputTypeMode answers the last one given)
  ///     and changes nothing in the transfer.
  void SetMode(const char* mode);
  bool IsSplitSurfaceMode() const { return _splitSurface; }
  bool IsIGES143Mode() const { return _iges143; }
  /// The last input-type mode given ("" when none); owned by the engine.
  const char* GetInputTypeMode() const { return _inputTypeMode.c_str(); }

  /// The object made earlier on this engine with that identifier (the first one when several were),
  /// or null. 0 is never found, nor is an object made with 0.
  QORMMMObject* Find(unsigned int id) const;
  /// Number of objects the engine owns now.
  int GetNumberOfObjects() const { return static_cast<int>(_objects.size()); }
  /// The next generated identifier: counted down from 2147483647, skipping every identifier an
  /// object of the engine was made with. Objects made with 0 take theirs from here.
  unsigned int GenerateId();

  /// Turns object (made on this engine) into a new body in the container and returns it (held by
  /// the container; not referenced), or null when nothing could be made. A shell gives a body of
  /// sewn shells of its faces that transferred, a face or trimmed surface a body of one shell of
  /// its face, a surface a body of one face over the whole rebuilt support, an edge, a loop or a
  /// curve a wire body. Every object that failed is recorded for GetUnsuccessfullObjects (the list
  /// of the previous transfer is dropped first); a null object, one of another engine or a p-curve
  /// alone gives null with a "NotTransferableERR_406" record (none for null). Each transferred
  /// object gets its resulting cells; the face importer of an M2 face is called back once the body
  /// is made (QORDXM2FaceImporter). Raises a QORMMMError (catalogue "QORM2Y7CatalogError") when the
  /// kernel fails outside the checks of one face (sewing, making the body) or when the container is
  /// missing; nothing is made then.
  QORBody* Transfer(QORMMMObject* object);

  /// Appends to objects every object that failed in the last transfer (in the order of the
  /// failures), to errors one new error object for each (the caller deletes them: delete or
  /// Release), and to geometries the modeler geometry of each (a face's or surface's C2 patches, an
  /// edge's 3D curve; not referenced, held by their container). Returns the number of failed
  /// objects (0 when every object transferred).
  int GetUnsuccessfullObjects(QORListPtr<QORMMMObject>& objects, QORListPtr<QORMMMError>& errors,
                              QORListPtr<QORGeometry>& geometries) const;

protected:
  /// An engine on container (may be null: every transfer then raises) with the two tolerances. A
  /// geometric tolerance that is not a positive finite number is the container's resolution
  /// (0.001 without a container); a confusion tolerance that is not finite or is below the
  /// geometric one is the geometric one.
  QORMMMEngine(QORGeoFactory* container, double geometricTolerance, double confusionTolerance);

private:
  friend class QORMMMObject;
  friend class QORM2Transfer;
  struct Failure {
    QORMMMObject* object = nullptr;
    QOR_var<QORMMMError> error;
    bool foreign = false;
  };

  /// Registration of a new object (its identifier 0 replaced by a generated one); returns the
  /// identifier the object answers.
  unsigned int Adopt(QORMMMObject* object, unsigned int id);
  /// An object being deleted: forgotten by the engine, the failures and the other objects.
  void Forget(QORMMMObject* object);
  /// Records that object failed with error (the first error of an object wins).
  void RecordFailure(QORMMMObject* object, QORMMMError* error);
  bool Owns(const QORMMMObject* object) const;

  QORGeoFactory_var _container;
  double _geometricTolerance;
  double _confusionTolerance;
  bool _splitSurface = false;
  bool _iges143 = false;
  std::string _inputTypeMode;
  std::vector<QORMMMObject*> _objects;
  std::multimap<unsigned int, QORMMMObject*> _byId;
  unsigned int _nextGenerated = 2147483647u;
  std::vector<Failure> _failures;
  bool _dying = false;
};
