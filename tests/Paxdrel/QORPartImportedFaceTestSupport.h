// Helpers of the face-importer tests: the test peer that reaches the face's checks and fields, a
// document engine that dispatches to the module's importers, a plane importer that asks for the
// ZEQ reversal, exchange-model loops and faces on the plane z = 0, and a fixture.
#pragma once

#include "QORPartImportedElementTestSupport.h"

#include "QORDXExchangeOptions.h"
#include "QORDXImportGeomOptions.h"
#include "QORDXM2Face.h"
#include "QORDXM2Shell.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelLoop.h"
#include "QORIExchangeFace.h"
#include "QORIExchangeLoop.h"
#include "QORIExchangeOptions.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedFace.h"
#include "QORPartImportedPlane.h"
#include "QORPartSettings.h"
#include "QORTopologyKernel.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// Reaches the face importer's loop checks and the fields the tests look at.
class QORPartImportedFaceTestPeer {
public:
  static void SetDocument(QORPartImportedFace& face, QORPartInterface* document) {
    face._PartInterface = document;
  }
  static void SetTolerance(QORPartImportedFace& face, double tolerance) {
    face._Tolerance = tolerance;
  }
  static void SetRecoveryMode(QORPartImportedFace& face, short mode) { face._RecoveryMode = mode; }
  static void SetSurfaceReversed(QORPartImportedFace& face, int reversed) {
    face._SurfaceParamReversed = reversed;
  }
  static int IntermediateCurves(const QORPartImportedFace& face) {
    return face._IntermediateCurves.Size();
  }
  static int KeptImporters(const QORPartImportedFace& face) {
    return face._KeptImporters ? face._KeptImporters->Size() : 0;
  }
  static int SeamCrossed(const QORPartImportedFace& face) { return face._SeamCrossed; }
  static std::vector<int> LoopCheckStatuses(const QORPartImportedFace& face) {
    std::vector<int> statuses;
    for (int i = 1; i <= face._LoopCheckStatuses.Size(); ++i)
      statuses.push_back(face._LoopCheckStatuses[i]);
    return statuses;
  }
  static QORPartImportedSurface* SurfaceImporter(const QORPartImportedFace& face) {
    if (!face._KeptImporters || face._KeptImporters->Size() < 1)
      return nullptr;
    return dynamic_cast<QORPartImportedSurface*>((*face._KeptImporters)[1]);
  }
  static short LoopImportMode(QORPartImportedFace& face, QORBaseUnknown* input) {
    QORIExchangeFace_var exchange(input);
    short mode = -1;
    face.CheckLoopImportMode(exchange, mode);
    return mode;
  }
  static double Gap3D(QORPartImportedFace& face, QORListPtrQORCurve& curves,
                      QORRawCollint& orientations, double fileTolerance, int& kind) {
    return face.TestTrouCrv3DLoop(&curves, &orientations, fileTolerance, face.GetResolution(), 0.5,
                                  kind);
  }
  static double Gap2D(QORPartImportedFace& face, QORListPtrQORPCurve& pcurves,
                      QORRawCollint& orientations, double fileTolerance, int& kind) {
    return face.TestTrouPCrv2DLoop(&pcurves, &orientations, fileTolerance, face.GetResolution(),
                                   0.5, kind);
  }
  static int Thin(QORPartImportedFace& face, QORListPtrQORPCurve& pcurves,
                  QORRawCollint& orientations, int reversed, double& area) {
    return face.CheckThin2DLoop(&pcurves, &orientations, reversed, area);
  }
  static int Rattrap(QORPartImportedFace& face, QORBaseUnknown_var& input, QORBody*& body,
                     short mode) {
    return face.Rattrap(input, nullptr, body, mode);
  }
  static QORMMMObject* M2Object(const QORPartImportedFace& face) { return face._M2Y7Object; }
  static int SupportSurfaces(const QORPartImportedFace& face) {
    return face._SupportSurfaces.Size();
  }
  static void SetFaceId(QORPartImportedFace& face, int id) { face._FaceId = id; }
  static void SetRecoveryActive(QORPartImportedFace& face) { face._RecoveryActive = 1; }
  static void CreateFileVRAX(QORPartImportedFace& face, QORBaseUnknown_var& input) {
    face.CreateFileVRAX(input);
  }
  static HRESULT StoreIds(QORPartImportedFace& face, QORMMMEngine* engine) {
    return face.GetAndStoreHRXIdList(engine);
  }
  static int RunChecks(QORPartImportedFace& face, QORBaseUnknown* loop, QORListPtrQORCurve* curves,
                       QORRawCollint* curveOrientations, QORListPtrQORPCurve* pcurves,
                       QORRawCollint* pcurveOrientations, int detailed = 1) {
    QORIExchangeLoop_var exchange(loop);
    return face.CheckHolesRun(detailed, exchange, curves, pcurves, curveOrientations,
                              pcurveOrientations);
  }
};

namespace paxdrel_face_test {

/// A test document engine whose CreateOutputElement(interface) makes the module's importer of
/// that interface through the import factory table, as the VRAX document's dispatcher does.
class QORFaceTestDocument : public paxdrel_import_test::QORImportTestDocument {
public:
  using QORPartInterface::CreateOutputElement;
  QORIExchangeElement_var CreateOutputElement(const _GUID& interfaceId) override {
    const QORPartImportFactoryRow* rows = QORPartImportFactoryTable::Rows();
    for (int i = 0; i < QORPartImportFactoryTable::kRowCount; ++i)
      if (*rows[i].interfaceId == interfaceId)
        return rows[i].factory ? rows[i].factory() : QORIExchangeElement_var();
    return QORIExchangeElement_var();
  }
};

/// The plane importer, asking (or not) for the reversal of the torus case.
class QORZEQPlaneImporter : public QORPartImportedPlane {
public:
  static QOR_var<QORZEQPlaneImporter> Make(bool zeq) {
    QOR_var<QORZEQPlaneImporter> importer =
        QOR_var<QORZEQPlaneImporter>::Adopt(new QORZEQPlaneImporter);
    importer->_NeedToReverseForZEQ = zeq ? 1 : 0;
    return importer;
  }
};

/// Changes the face importer's settings for its lifetime.
class ScopedFaceSettings {
public:
  ScopedFaceSettings() : _saved(QORPartSettings::Loaded()._ImportedFace) {}
  ~ScopedFaceSettings() { QORPartSettings::Mutable()._ImportedFace = _saved; }
  QORPartSettings::ImportedFace* operator->() { return &QORPartSettings::Mutable()._ImportedFace; }

private:
  QORPartSettings::ImportedFace _saved;
};

/// The import-geometry options for its lifetime.
class ScopedGeometryOptions {
public:
  ScopedGeometryOptions() : _options(QORDXImportGeomOptions::CreateInstance()) {}
  ~ScopedGeometryOptions() { QORDXImportGeomOptions::DeleteInstance(); }
  QORDXImportGeomOptions* operator->() { return _options; }

private:
  QORDXImportGeomOptions* _options;
};

/// Exchange options (validation properties not asked) for its lifetime.
class ScopedExchangeOptions {
public:
  ScopedExchangeOptions() : _scope(false) {
    QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
    _options = dynamic_cast<QORDXExchangeOptions*>(options.GetImpl());
  }
  QORDXExchangeOptions* operator->() { return _options; }

private:
  paxdrel_import_test::ScopedOptions _scope;
  QORDXExchangeOptions* _options = nullptr;
};

/// The face fixture: a document engine dispatching to the module's importers, with a fresh M2
/// engine, and the exchange model of the tests.
class FaceTest : public paxdrel_import_test::ImportTest {
protected:
  FaceTest() {
    auto* document = new QORFaceTestDocument;
    _faceDocument = QOR_var<QORFaceTestDocument>::Adopt(document);
    _faceDocument->NewDXM2Engine();
  }
  void TearDown() override {
    _edges.clear();
    _faceDocument = nullptr;
    ImportTest::TearDown();
  }

  QORPartInterface* Document() const { return _faceDocument.Ptr(); }
  QORDXM2Engine* Engine() const { return _faceDocument->GetDXM2Engine(); }
  QORGeoFactory* Container() const { return _faceDocument->Container(); }

  static QOR_var<QORPartImportedFace> NewFace() {
    return QOR_var<QORPartImportedFace>::Adopt(new QORPartImportedFace);
  }
  QORDXM2Face* Create(QORPartImportedFace& face, QORBaseUnknown* input) {
    QORBaseUnknown_var handle(input);
    return static_cast<QORDXM2Face*>(face.CreateM2Y7(handle, Document()));
  }
  /// The body of an M2 shell holding face (sense +1), or null.
  QORBody* Transfer(QORDXM2Face* face) {
    if (!face)
      return nullptr;
    auto* shell = new QORDXM2Shell(Engine(), 0);
    shell->AddFace(face, 1);
    return Engine()->Transfer(shell);
  }
  static double Area(const QORBody* body) {
    const QORBodyKernel* kernel = body ? QORKernelOf(body) : nullptr;
    if (!kernel)
      return -1.0;
    GProp_GProps properties;
    BRepGProp::SurfaceProperties(kernel->shape, properties);
    return properties.Mass();
  }
  static bool IsValid(const QORBody* body) {
    const QORBodyKernel* kernel = body ? QORKernelOf(body) : nullptr;
    return kernel && BRepCheck_Analyzer(kernel->shape).IsValid();
  }
  static int Wires(const QORBody* body) {
    const QORBodyKernel* kernel = body ? QORKernelOf(body) : nullptr;
    if (!kernel)
      return 0;
    TopTools_IndexedMapOfShape wires;
    TopExp::MapShapes(kernel->shape, TopAbs_WIRE, wires);
    return wires.Extent();
  }
  bool HasText(const std::string& text) const {
    const std::vector<std::string> texts = _sink->Texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  /// The plane z = 0 with u along x.
  QOR_var<QORExchangeModelPlane> Plane() {
    auto plane = _model.Make<QORExchangeModelPlane>();
    plane->SetPlane(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0));
    return plane;
  }
  /// A loop of line edges through the points of z = 0, in order, closing back on the first (the
  /// vertex start when given); the edges go to keep.
  QOR_var<QORExchangeModelLoop> Polygon(QORExchangeModelPlane* plane,
                                        const std::vector<std::pair<double, double>>& points,
                                        bool outer,
                                        std::vector<QOR_var<QORExchangeModelEdge>>& keep,
                                        QORExchangeModelVertex* start = nullptr) {
    std::vector<QOR_var<QORExchangeModelVertex>> vertices;
    for (std::size_t i = 0; i < points.size(); ++i)
      vertices.push_back(i == 0 && start
                             ? QOR_var<QORExchangeModelVertex>(start)
                             : QORExchangeModelBuilder::MakeVertex(
                                   _model, QORMathPoint(points[i].first, points[i].second, 0)));
    auto loop = _model.Make<QORExchangeModelLoop>();
    loop->SetOuter(outer);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      keep.push_back(QORExchangeModelBuilder::MakeLineEdge(_model, vertices[i],
                                                           vertices[(i + 1) % vertices.size()]));
      loop->AddEdgeUse(
          QORExchangeModelBuilder::MakePlanarEdgeUse(_model, keep.back(), false, plane));
    }
    return loop;
  }
  /// A loop of one full circle edge of z = 0 (used against it when reversed).
  QOR_var<QORExchangeModelLoop> CircleLoop(QORExchangeModelPlane* plane,
                                           std::pair<double, double> centre, double radius,
                                           bool reversed,
                                           std::vector<QOR_var<QORExchangeModelEdge>>& keep) {
    keep.push_back(QORExchangeModelBuilder::MakeCircleEdge(
        _model, QORMathPoint(centre.first, centre.second, 0), QORMathVector(0, 0, 1),
        QORMathVector(1, 0, 0), radius));
    auto loop = _model.Make<QORExchangeModelLoop>();
    loop->AddEdgeUse(
        QORExchangeModelBuilder::MakePlanarEdgeUse(_model, keep.back(), reversed, plane));
    return loop;
  }
  /// The plate [0, 4] x [0, 3] with a hole of radius 1 about (2, 1.5); the circle loop first or
  /// second, the rectangle marked outer or not.
  QOR_var<QORExchangeModelFace> Plate(bool circleFirst, bool markOuter) {
    auto plane = Plane();
    auto rectangle = Polygon(plane, {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, markOuter, _edges);
    auto circle = CircleLoop(plane, {2, 1.5}, 1.0, true, _edges);
    auto face = _model.Make<QORExchangeModelFace>();
    face->SetSurface(plane);
    face->AddLoop(circleFirst ? circle : rectangle);
    face->AddLoop(circleFirst ? rectangle : circle);
    return face;
  }

  QOR_var<QORFaceTestDocument> _faceDocument;
  std::vector<QOR_var<QORExchangeModelEdge>> _edges;
};

} // namespace paxdrel_face_test
