// Fixture of the loop importer tests: a document engine handing out the module's importers, the
// import-geometry and exchange options, statistics, and plane supports converted by the real
// plane importer.
#pragma once

#include "QORPartImportedElementTestSupport.h"

#include "QORDXExchangeOptions.h"
#include "QORDXImportGeomOptions.h"
#include "QORDXM2Loop.h"
#include "QORDXStats.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelLoop.h"
#include "QORIExchangeLoop.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedLoop.h"
#include "QORPartImportedSurface.h"

#include <string>
#include <vector>

namespace paxdrel_loop_test {

using namespace paxdrel_import_test;

inline const char* const kPrefix = "QORPartImportedLoop.";

inline std::string Key(const char* name) { return std::string(kPrefix) + name; }

/// A document engine whose output elements are the module's importers of the factory table.
class LoopTestDocument : public QORImportTestDocument {
public:
  QORIExchangeElement_var CreateOutputElement(const _GUID& interfaceId) override {
    const QORPartImportFactoryRow* rows = QORPartImportFactoryTable::Rows();
    for (int i = 0; i < QORPartImportFactoryTable::kRowCount; ++i)
      if (*rows[i].interfaceId == interfaceId && rows[i].factory)
        return rows[i].factory();
    return QORIExchangeElement_var();
  }
  using QORImportTestDocument::CreateOutputElement;
};

class LoopImportTest : public ImportTest {
protected:
  LoopImportTest() : _doc(QOR_var<LoopTestDocument>::Adopt(new LoopTestDocument)) {
    _doc->NewDXM2Engine();
    _geomOptions = QORDXImportGeomOptions::CreateInstance();
    _previousStats = QORDXStats::SetCurrent(&_stats);
  }
  void TearDown() override {
    QORDXStats::SetCurrent(_previousStats);
    QORDXImportGeomOptions::DeleteInstance();
    QORDXSetOptions(nullptr);
    _supports.clear();
    _doc = nullptr;
    ImportTest::TearDown();
  }

  /// Options of the exchange: GetLoopRepresentation answers loopRepresentation.
  QORDXExchangeOptions* InstallOptions(HRESULT loopRepresentation = E_FAIL) {
    auto* options = new QORDXExchangeOptions;
    options->SetLoopRepresentation(loopRepresentation);
    QORDXSetOptions(options);
    options->Release();
    return options;
  }

  /// The plane importer of face's plane, converted, as the loop's support.
  QORPartImportedSurface* Support(QORExchangeModelFace* face) {
    QORIExchangeElement_var element = CreateImportedPlaneInstance();
    QOR_var<QORPartImportedSurface> importer(
        dynamic_cast<QORPartImportedSurface*>(element.GetImpl()));
    QORBaseUnknown_var surface(face->Surface());
    EXPECT_NE(importer->CreateM2Y7(surface, _doc.Ptr()), nullptr);
    _supports.push_back(importer);
    return importer.Ptr();
  }

  QOR_var<QORPartImportedLoop> Loop(QORPartImportedSurface* support) {
    return QOR_var<QORPartImportedLoop>::Adopt(new QORPartImportedLoop(support, nullptr));
  }

  QORDXM2Loop* Create(QORPartImportedLoop& importer, QORExchangeModelLoop* loop) {
    QORBaseUnknown_var input(loop);
    return dynamic_cast<QORDXM2Loop*>(importer.CreateM2Y7(input, _doc.Ptr()));
  }

  /// The rectangle [0, 4] x [0, 3] on z = 0.
  QOR_var<QORExchangeModelFace> Rectangle() {
    return QORExchangeModelBuilder::MakeRectangularFace(
        _model, QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 4, 3);
  }

  /// A loop of the line edges between consecutive corners (closing back to the first), each
  /// used along it, on face's plane.
  QOR_var<QORExchangeModelLoop> Polygon(QORExchangeModelFace* face,
                                        const std::vector<QORMathPoint>& corners) {
    QOR_var<QORExchangeModelLoop> loop = _model.Make<QORExchangeModelLoop>();
    auto* plane = dynamic_cast<QORExchangeModelPlane*>(face->Surface());
    for (size_t i = 0; i < corners.size(); ++i) {
      QOR_var<QORExchangeModelEdge> edge = QORExchangeModelBuilder::MakeLineEdge(
          _model, corners[i], corners[(i + 1) % corners.size()]);
      QOR_var<QORExchangeModelEdgeUse> use =
          QORExchangeModelBuilder::MakePlanarEdgeUse(_model, edge.Ptr(), false, plane);
      loop->AddEdgeUse(use.Ptr());
    }
    return loop;
  }

  long long Counter(int id) const {
    QORDXStatsCounter counter;
    return _stats.GetCounter(id, counter) == S_OK ? counter.calls : 0;
  }

  bool HasText(const std::string& start) const {
    for (const std::string& text : _sink->Texts())
      if (text.rfind(start, 0) == 0)
        return true;
    return false;
  }

  QOR_var<LoopTestDocument> _doc;
  QORDXImportGeomOptions* _geomOptions = nullptr;
  QORDXStats _stats;
  QORDXStats* _previousStats = nullptr;
  std::vector<QOR_var<QORPartImportedSurface>> _supports;
};

/// Every curve of the list starts where the one before it ends.
inline void ExpectChained(const QORListPtrQORCurve& curves, double tolerance = 1e-6) {
  for (int k = 1; k <= curves.Size(); ++k) {
    const int next = k % curves.Size() + 1;
    EXPECT_LE(curves[k]->GetEndPoint().DistanceTo(curves[next]->GetStartPoint()), tolerance)
        << "curve " << k << " to curve " << next;
  }
}

} // namespace paxdrel_loop_test
