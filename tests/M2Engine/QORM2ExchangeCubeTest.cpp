// An exchange-model cube read through the exchange interfaces, the way the face, loop and edge
// importers will read it, turned by hand into M2 objects and transferred: one closed valid shell.
#include "QORCurve.h"
#include "QORDXM2Edge.h"
#include "QORDXM2Face.h"
#include "QORDXM2Loop.h"
#include "QORDXM2PCurve.h"
#include "QORDXM2Shell.h"
#include "QORDXM2Surface.h"
#include "QORExchangeInterfaces.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelBuilder.h"
#include "QORM2EngineTestSupport.h"
#include "QORPLine.h"
#include "QORPlane.h"
#include "QORRawCollint.h"
#include "QORSurParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

int IdOf(const QORBaseUnknown_var& element) {
  QORIExchangeProperty_var property(element);
  int id = 0;
  return property && property->GetId(&id) >= 0 ? id : 0;
}

// Deletes a list the interfaces hand out (the caller owns it).
template <class List>
std::unique_ptr<List> Owned(List* list) {
  return std::unique_ptr<List>(list);
}

class QORM2ExchangeCubeTest : public QORM2EngineTest {
protected:
  // The M2 edge of an exchange edge: found again by its identifier when a face met it before.
  QORDXM2Edge* EdgeOf(const QORIExchangeEdge_var& edge) {
    const unsigned int id = static_cast<unsigned int>(IdOf(edge));
    if (QORMMMObject* found = Engine()->Find(id))
      return dynamic_cast<QORDXM2Edge*>(found);
    auto* m2 = new QORDXM2Edge(Engine(), id);
    m2->SetTolOnVertex(QORIExchangeVertex_var(edge->GetStartVertex()).Ptr(), -1.0, -1);
    m2->SetTolOnVertex(QORIExchangeVertex_var(edge->GetEndVertex()).Ptr(), -1.0, +1);
    return m2;
  }

  // The M2 face of one exchange face on a plane: the plane patch over the loops' box, and for
  // each edge use the p-line from its end points, laid on that patch.
  QORDXM2Face* FaceOf(const QORIExchangeFace_var& face) {
    QORIExchangePlane_var plane(face->GetSurface());
    QORIExchangeSurface_var surface(plane);
    if (!plane || !surface)
      return nullptr;
    double origin[3], normal[3], tangentU[3], tangentV[3];
    const double uv[2] = {0.0, 0.0};
    if (plane->GetPlaneData(origin, normal, QORBaseUnknown_var()) != S_OK ||
        surface->GetTangents(1, uv, tangentU, tangentV) != S_OK)
      return nullptr;

    // The loops' (u, v) box: the patch must hold every p-curve.
    struct Use {
      QORIExchangeEdge_var edge;
      double start[2], end[2];
      int orientation;
    };
    std::vector<std::vector<Use>> loops;
    double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
    auto exchangeLoops = Owned(face->EnumLoops());
    for (int l = 1; exchangeLoops && l <= exchangeLoops->Size(); ++l) {
      auto uses = Owned((*exchangeLoops)[l]->EnumEdgesUses());
      std::vector<Use> loop;
      for (int i = 1; uses && i <= uses->Size(); ++i) {
        QORIExchangeEdgeUse_var use = (*uses)[i];
        Use u{use->GetEdge(), {}, {}, use->GetOrientation()};
        if (use->GetEndPoints(u.start, u.end) != S_OK)
          return nullptr;
        for (int k = 0; k < 2; ++k) {
          low[k] = std::min({low[k], u.start[k], u.end[k]});
          high[k] = std::max({high[k], u.start[k], u.end[k]});
        }
        loop.push_back(u);
      }
      loops.push_back(loop);
    }
    QORPlane* patch = Plane(QORMathPoint(origin[0], origin[1], origin[2]),
                            QORMathVector(tangentU[0], tangentU[1], tangentU[2]),
                            QORMathVector(tangentV[0], tangentV[1], tangentV[2]), low[0], low[1],
                            high[0], high[1]);
    if (!patch)
      return nullptr;

    const unsigned int id = static_cast<unsigned int>(IdOf(face));
    auto* m2Face = new QORDXM2Face(face.Ptr(), Engine(), id);
    m2Face->SetSurface(Surface({patch}, 1, 1), face->IsParamReversed() ? -1 : 1);
    for (std::size_t l = 0; l < loops.size(); ++l) {
      auto* m2Loop = new QORDXM2Loop(nullptr, Engine(), m2Face, 0);
      for (const Use& use : loops[l]) {
        QORDXM2Edge* edge = EdgeOf(use.edge);
        // The p-line runs the way the loop runs; the edge use says how that lies on the edge.
        QORPLine* line = Container()->CreatePLine(QORSurParam(use.start[0], use.start[1]),
                                                  QORSurParam(use.end[0], use.end[1]), patch);
        QORListPtrQORPCurve pieces;
        pieces.Append(line);
        const int sense = use.orientation == 0 ? 1 : -1;
        edge->AddPCurve(new QORDXM2PCurve(&pieces, Engine(), 0), sense);
        m2Loop->AddEdge(edge, static_cast<short>(sense));
      }
      m2Face->AddLoop(m2Loop);
    }
    return m2Face;
  }

  QORDXM2Shell* ShellOf(const QORIExchangeShell_var& shell) {
    auto* m2Shell = new QORDXM2Shell(Engine(), static_cast<unsigned int>(IdOf(shell)));
    auto faces = Owned(shell->EnumFaces());
    QORRawCollint* orientations = nullptr;
    if (!faces || shell->GetFacesOrientations(orientations) != S_OK || !orientations)
      return nullptr;
    for (int i = 1; i <= faces->Size(); ++i) {
      QORDXM2Face* face = FaceOf((*faces)[i]);
      if (!face)
        return nullptr;
      m2Shell->AddFace(face, (*orientations)[i] < 0 ? -1 : 1);
    }
    return m2Shell;
  }
};

} // namespace

TEST_F(QORM2ExchangeCubeTest, ExchangeCube_TransfersToOneClosedValidShellOfAreaSix) {
  QORExchangeModel model;
  QORIExchangeShell_var cube(
      QORExchangeModelBuilder::MakeCubeShell(model, QORMathPoint(0.0, 0.0, 0.0), 1.0));
  ASSERT_TRUE(cube);
  QORDXM2Shell* shell = ShellOf(cube);
  ASSERT_NE(shell, nullptr);
  ASSERT_EQ(shell->GetNumberOfFaces(), 6);

  QORBody* body = Engine()->Transfer(shell);
  ASSERT_NE(body, nullptr);
  ExpectBody(body, {1, 6, 12, 8});
  EXPECT_TRUE(QORM2IsClosed(body));
  EXPECT_TRUE(QORM2IsValid(body)) << QORM2CheckReport(body);
  EXPECT_NEAR(QORM2Area(body), 6.0, Container()->GetResolution());
  EXPECT_TRUE(Failures().empty());
  for (int i = 1; i <= shell->GetNumberOfFaces(); ++i)
    EXPECT_EQ(CellsOf(shell->GetFace(i)), 1) << "face " << i;
}
