// Fixture of the edge-use importer tests: a plane's patch of the test document's M2 engine, line
// edges and their planar uses, and the six-argument import of one use into a loop.
#pragma once

#include "QORPartImportedEdgeUse.h"

#include "QORCircle.h"
#include "QORCurve.h"
#include "QORDXExchangeOptions.h"
#include "QORDXM2Edge.h"
#include "QORDXM2Engine.h"
#include "QORDXM2Loop.h"
#include "QORDXM2PCurve.h"
#include "QOREdgeUseTestSupport.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelCylinder.h"
#include "QORExchangeModelPCircle.h"
#include "QORExchangeModelPLine.h"
#include "QORExchangeModelPlane.h"
#include "QORExchangeResultTable.h"
#include "QORGeoFactory.h"
#include "QORIExchangeEdgeUse.h"
#include "QORIExchangeOptions.h"
#include "QORLine.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"
#include "QORPCurve.h"
#include "QORPartCurveTools.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedCurve.h"
#include "QORPartImportedPlane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace paxdrel_edge_test {

using paxdrel_import_test::ImportTest;

constexpr double kTolerance = 1e-6;

// A curve importer handing out copies of chosen modeler curves (status 1).
class QORTestCurvesImporter : public QORPartImportedCurve {
public:
  // The list is allocated here and passes to the caller, who has to free it. It holds handles on
  // the curves, not new geometry.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface*) override {
    auto* list = new QORListValQORBaseUnknown_var;
    for (QORCurve* curve : curves)
      list->Append(QORBaseUnknown_var(curve));
    // The status is recorded against the input object and not returned with the list, and no
    // output object is recorded with it.
    PutResult(input.Ptr(), nullptr, 1);
    return list;
  }
  std::vector<QORCurve*> curves;
};

class QORPartImportedEdgeUseTest : public ImportTest {
protected:
  // The call counter and the curve tools are static, so they are reset before each test and
  // nothing carries over. The override must be in place before any import: it puts the counting
  // importer in charge of p-lines, which is how tests see whether the p-curve road ran.
  QORPartImportedEdgeUseTest() {
    QORCountingPLineImporter::calls = 0;
    QORPartCurveTools::DeleteInstance();
    _doc.engine->NewDXM2Engine();
    _doc.engine->overrides.push_back(
        {&IID_QORIExchangePLine, [] { return MakeTestImporter<QORCountingPLineImporter>(); }});
    _plane = _model.Make<QORExchangeModelPlane>();
    // The plane passes through the origin with its u axis along x, so a point (x, y, 0) has u = x.
    // The range of 20 on each side covers the test geometry, none of which goes beyond 10.
    _plane->SetPlane(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0));
    _plane->SetRange(-20, -20, 20, 20);
  }
  // The surface and plane are released while the document still exists, and the base TearDown runs
  // last. After the reset _doc refers to a destroyed object and must not be used.
  void TearDown() override {
    _support = nullptr;
    _plane = nullptr;
    _docOwner.reset();
    QORPartCurveTools::DeleteInstance();
    ImportTest::TearDown();
  }

  QORPartInterface* Engine() { return _doc.engine; }
  QORDXM2Engine* M2() { return _doc.engine->GetDXM2Engine(); }

  // The support: the plane importer of the factory table, converted into the M2 engine.
  QORPartImportedSurface* Support(bool workingSurfaces = true) {
    // The first call decides: later ones return the cached surface and ignore workingSurfaces. A
    // test that wants other settings has to call this before its first Import.
    if (_support)
      return _support.Ptr();
    QORIExchangeElement_var element = CreateImportedPlaneInstance();
    // Built without Adopt, the variable takes a reference of its own, so the importer outlives the
    // local element handle.
    _support =
        QOR_var<QORPartImportedSurface>(dynamic_cast<QORPartImportedSurface*>(element.GetImpl()));
    // This must come before CreateM2Y7 below, which is the step that would make the patches.
    if (!workingSurfaces)
      _support->DoNotCreateWorkingSurfaces();
    QORBaseUnknown_var input(_plane.Ptr());
    EXPECT_NE(_support->CreateM2Y7(input, Engine()), nullptr);
    return _support.Ptr();
  }
  QORDXM2Loop* NewLoop() { return new QORDXM2Loop(nullptr, M2(), nullptr, 0); }

  QOR_var<QORExchangeModelEdge> LineEdge(const QORMathPoint& a, const QORMathPoint& b) {
    return QORExchangeModelBuilder::MakeLineEdge(_model, a, b);
  }
  QOR_var<QORExchangeModelEdgeUse> Use(QORExchangeModelEdge* edge, bool reversed = false) {
    return QORExchangeModelBuilder::MakePlanarEdgeUse(_model, edge, reversed, _plane.Ptr());
  }

  // One edge use imported into loop through the six-argument CreateM2Y7.
  QORMMMObject* Import(QORExchangeModelEdgeUse* use, QORDXM2Loop* loop, int nbUses = 2,
                       unsigned char preferred = 1, int* table = nullptr, int position = 0,
                       QORPartImportedEdgeUse** kept = nullptr) {
    auto importer =
        QOR_var<QORPartImportedEdgeUse>::Adopt(new QORPartImportedEdgeUse(Support(), loop, nbUses));
    // The preference decides which road is tried first, so it has to be set before CreateM2Y7
    // runs.
    importer->SetPreferredLoopRepresentation(preferred);
    QORBaseUnknown_var input(use);
    unsigned char flag = 0;
    const int mode = nbUses == 1 ? QORPartImportedEdgeUse::kSingleEdgeUse
                                 : QORPartImportedEdgeUse::kSeveralEdgeUses;
    QORMMMObject* made = importer->CreateM2Y7(input, Engine(), flag, mode, table, position);
    // The local variable releases the importer on return, so a caller who wants to read it
    // afterwards gets an extra reference and must take it over with Adopt.
    if (kept) {
      importer->AddRef();
      *kept = importer.Ptr();
    }
    return made;
  }

  bool HasText(const std::string& text) const {
    const std::vector<std::string> texts = _sink->Texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  bool HasTextStarting(const std::string& prefix) const {
    // Searching backwards from position 0 can match only at the start of the text, so this is a
    // test for a prefix.
    for (const std::string& text : _sink->Texts())
      if (text.rfind(prefix, 0) == 0)
        return true;
    return false;
  }

  // Members are initialised in the order they are declared, so the owner has to stand before the
  // reference that is bound to its object.
  std::unique_ptr<EdgeUseDocument> _docOwner = std::make_unique<EdgeUseDocument>();
  EdgeUseDocument& _doc = *_docOwner;
  QOR_var<QORExchangeModelPlane> _plane;
  QOR_var<QORPartImportedSurface> _support;
};

} // namespace paxdrel_edge_test
