// The protected creation interface of a container: cloud bodies, clouds and polygons.
#pragma once

class QORCldBody;
class QORCldCloud;
class QORCldPolygon;
class QORGeoFactory;
class QORMathSetOfPoints;

class QORGeoFactoryProtected {
public:
  /// The container's protected interface (owned by the process; one per container), or null for
  /// a null container.
  static QORGeoFactoryProtected* GetFactoryProtectedInterface(QORGeoFactory* container);
  /// Preparation before a series of creations; nothing to prepare here. Returns 0.
  int Prepare(int mode = 0);
  /// A new empty cloud body in the container (points, when given, go into one cloud of it).
  QORCldBody* CreateCldBody(const QORMathSetOfPoints* points = nullptr);
  /// A new empty cloud in the container, added to body when body is given.
  QORCldCloud* CreateCldCloud(QORCldBody* body = nullptr);
  /// A new empty cloud polygon in the container (no generator).
  QORCldPolygon* CreateCldPolygon(void* generator = nullptr);
  QORGeoFactory* GetContainer() const { return _container; }

private:
  explicit QORGeoFactoryProtected(QORGeoFactory* container) : _container(container) {}
  QORGeoFactory* _container;
};
