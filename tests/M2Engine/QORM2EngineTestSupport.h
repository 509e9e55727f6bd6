// Test helpers of the M2 engine: a fixture with a container and an engine, a fake surface importer,
// a builder of planar M2 faces on shared M2 edges, and measures of transferred bodies.
#pragma once

#include "QORBody.h"
#include "QORBodyCounts.h"
#include "QORDXM2Edge.h"
#include "QORDXM2Engine.h"
#include "QORDXM2Face.h"
#include "QORDXM2Loop.h"
#include "QORDXM2PCurve.h"
#include "QORDXM2Shell.h"
#include "QORDXM2Surface.h"
#include "QORDXM2SurfaceImporter.h"
#include "QORGeoFactory.h"
#include "QORLiveObjectCheck.h"
#include "QORMathPoint.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QORPlane;
class TopoDS_Shape;

/// Area of the body's faces, integrated to a relative precision of 1e-9.
double QORM2Area(const QORBody* body);
/// Area of the faces of a kernel shape, to the same precision.
double QORM2FaceArea(const TopoDS_Shape& shape);
/// Whether the modeler's checker finds nothing wrong with the body.
bool QORM2IsValid(QORBody* body);
/// The errors the checker finds in the body, one a line (empty for a valid body).
std::string QORM2CheckReport(QORBody* body);
/// Whether every shell of the body is closed.
bool QORM2IsClosed(const QORBody* body);

/// A surface importer that hands out the patches it was given, counting the call-backs.
class QORM2FakeSurfaceImporter : public QORDXM2SurfaceImporter {
public:
  QORM2FakeSurfaceImporter(std::vector<QORSurface*> patches, int nbU, int nbV)
      : _patches(std::move(patches)), _nbU(nbU), _nbV(nbV) {}
  void CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) override;
  int Calls() const { return _calls; }

private:
  std::vector<QORSurface*> _patches;
  int _nbU;
  int _nbV;
  int _calls = 0;
};

/// One failure as GetUnsuccessfullObjects lists it.
struct QORM2Failure {
  QORMMMObject* object = nullptr;
  std::string catalog;
  std::string key;
  std::string diagnostic;
};

/// Every test gets a container of resolution 0.001 and an engine on it (geometric tolerance
/// 0.001, confusion tolerance 0.1); at its end every body in the container must pass the checker,
/// then the engine and the container go and every object they held must be gone.
class QORM2EngineTest : public ::testing::Test {
protected:
  QORM2EngineTest();
  void TearDown() override;

  QORGeoFactory* Container() const { return _container.Ptr(); }
  QORDXM2Engine* Engine() const { return _engine.get(); }
  /// An M2 surface made through a fake importer on the patches (the test keeps the importer), on
  /// engine (the fixture's when null).
  QORDXM2Surface* Surface(std::vector<QORSurface*> patches, int nbU, int nbV, unsigned int id = 0,
                          QORMMMEngine* engine = nullptr);
  /// The failures of the last transfer (the error objects are deleted here).
  std::vector<QORM2Failure> Failures() const;
  /// The resulting cells of object.
  static int CellsOf(const QORMMMObject* object);

  /// A plane patch through origin with directions x and y (unit, orthogonal), limited to
  /// [u1, u2] x [v1, v2].
  QORPlane* Plane(const QORMathPoint& origin, const QORMathVector& x, const QORMathVector& y,
                  double u1, double v1, double u2, double v2);

private:
  friend class QORM2PlanarModel;
  QORLiveObjectCheck _live;
  QORGeoFactory_var _container;
  std::unique_ptr<QORDXM2Engine> _engine;
  std::vector<std::unique_ptr<QORM2FakeSurfaceImporter>> _importers;
};

/// Planar M2 faces on polygons of shared vertices: each face gets its own plane patch (its limits
/// the polygon's box grown by margin), M2 edges are shared by vertex pair (identifier 1000 + the
/// pair's number), and each face's p-lines go on its patch.
class QORM2PlanarModel {
public:
  struct Options {
    /// Give each M2 edge its p-curve senses (1 / -1) or leave them to the engine (0).
    bool giveSenses = true;
    /// Give the M2 edges p-curves; without, each gets a 3D line (projected onto the faces).
    bool pcurves = true;
    /// Share the M2 edges between faces (else each face makes its own).
    bool shareEdges = true;
    double margin = 0.0;
  };

  QORM2PlanarModel(QORM2EngineTest& test, QORGeoFactory* container, QORDXM2Engine* engine)
      : _test(test), _container(container), _engine(engine) {}

  int AddVertex(double x, double y, double z);
  /// A face on loops of vertex indices (the first the outer one), normal by the right-hand rule of
  /// the outer loop, with the M2 identifier id. With closeLoops false the edge from the last
  /// vertex back to the first is left out.
  QORDXM2Face* AddFace(const std::vector<std::vector<int>>& loops, unsigned int id,
                       bool closeLoops = true);
  /// The M2 edge between two vertices (null when none was made).
  QORDXM2Edge* Edge(int a, int b) const;
  Options options;

private:
  QORM2EngineTest& _test;
  QORGeoFactory* _container;
  QORDXM2Engine* _engine;
  std::vector<QORMathPoint> _vertices;
  std::map<std::pair<int, int>, QORDXM2Edge*> _edges;
  std::map<std::pair<int, int>, int> _edgeStart;
  unsigned int _nextEdgeId = 1000;
};

/// The cube [0, s]^3 as six planar M2 faces in one M2 shell (identifier 1), normals outwards.
QORDXM2Shell* QORM2MakeCube(QORM2PlanarModel& model, QORDXM2Engine* engine, double size = 1.0,
                            double dx = 0.0);
