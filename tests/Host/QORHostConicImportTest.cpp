// The shared files' conics through their own importers, on the translators' elements: every
// ellipse an edge of a STEP file runs on lies, once imported, on the kernel's reading of the same
// entity between the edge's ends; the free ellipse of an IGES file has the length and ends the
// file gives it.
#include "QORCurve.h"
#include "QORExchangeModelBody.h"
#include "QORExchangeModelEdge.h"
#include "QORExchangeModelEdgeUse.h"
#include "QORExchangeModelEllipse.h"
#include "QORExchangeModelFace.h"
#include "QORExchangeModelLoop.h"
#include "QORExchangeModelShell.h"
#include "QORExchangeModelTrimmedSurface.h"
#include "QORExchangeModelVolume.h"
#include "QORExchangeResultTable.h"
#include "QORGeoFactory.h"
#include "QORHostIgesTranslator.h"
#include "QORHostStepTranslator.h"
#include "QORHostTranslation.h"
#include "QORMassProperties1D.h"
#include "QORMathConstants.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartImportedEllipse.h"
#include "QORPartNames.h"

#include <Geom_Curve.hxx>
#include <STEPControl_Reader.hxx>
#include <StepData_StepModel.hxx>
#include <StepGeom_Curve.hxx>
#include <StepGeom_Ellipse.hxx>
#include <StepToGeom.hxx>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using paxdrel_import_test::ElementHandle;

std::string CadFile(const char* name) { return std::string(PAXDREL_CAD_DIR) + "/" + name; }

// The entity number an element's info starts with ("#123 ELLIPSE", "D12 104"), 0 for none.
int ReferenceOf(QORExchangeModelElement& element) {
  char* info = element.GetInfo();
  int number = 0;
  if (info && (info[0] == 'D' || info[0] == '#'))
    number = std::atoi(info + 1);
  std::free(info);
  return number;
}

// The edges of every handed body, volume, shell, face and trimmed surface, once each, in the
// order first met.
std::vector<QORExchangeModelEdge*> EdgesOf(const QORHostTranslation& translation) {
  std::vector<QORExchangeModelEdge*> edges;
  std::set<QORExchangeModelEdge*> seen;
  auto loop = [&](QORExchangeModelLoop* l) {
    for (int i = 1; l && i <= l->Count(); ++i)
      if (QORExchangeModelEdgeUse* use = l->Use(i))
        if (QORExchangeModelEdge* edge = use->Edge())
          if (seen.insert(edge).second)
            edges.push_back(edge);
  };
  auto face = [&](QORExchangeModelFace* f) {
    for (int i = 1; f && i <= f->LoopCount(); ++i)
      loop(f->Loop(i));
  };
  auto shell = [&](QORExchangeModelShell* s) {
    for (int i = 1; s && i <= s->FaceCount(); ++i)
      face(s->Face(i));
  };
  auto volume = [&](QORExchangeModelVolume* v) {
    for (int i = 1; v && i <= v->ShellCount(); ++i)
      shell(v->Shell(i));
  };
  for (const QORBaseUnknown_var& handed : translation.Handed()) {
    QORBaseUnknown* element = handed.Ptr();
    if (auto* b = dynamic_cast<QORExchangeModelBody*>(element)) {
      for (int i = 1; i <= b->VolumeCount(); ++i)
        volume(b->Volume(i));
      for (int i = 1; i <= b->ShellCount(); ++i)
        shell(b->Shell(i));
      for (int i = 1; i <= b->FaceCount(); ++i)
        face(b->Face(i));
    } else if (auto* v = dynamic_cast<QORExchangeModelVolume*>(element)) {
      volume(v);
    } else if (auto* s = dynamic_cast<QORExchangeModelShell*>(element)) {
      shell(s);
    } else if (auto* f = dynamic_cast<QORExchangeModelFace*>(element)) {
      face(f);
    } else if (auto* t = dynamic_cast<QORExchangeModelTrimmedSurface*>(element)) {
      for (int i = 1; i <= t->LoopCount(); ++i)
        loop(t->Loop(i));
    }
  }
  return edges;
}

class QORHostConicImportTest : public paxdrel_import_test::ImportTest {
protected:
  // The curves the ellipse importer makes for input in the test document's container; the
  // input's status in status.
  std::vector<QORCurve*> Import(QORBaseUnknown* input, int& status) {
    QORPartImportedEllipse* importer = nullptr;
    QORIExchangeElement_var handle = ElementHandle(importer);
    QORBaseUnknown_var element(input);
    QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(element, _document->engine);
    status = GetSpecialStatus(input);
    std::vector<QORCurve*> curves;
    for (int i = 1; list && i <= list->Size(); ++i)
      curves.push_back(dynamic_cast<QORCurve*>((*list)[i].Ptr()));
    QORPartImportedElement::RemoveList(list);
    return curves;
  }
};

struct StepFile {
  const char* name;
  int ellipses;
};

class QORHostStepEllipseTest : public QORHostConicImportTest,
                               public testing::WithParamInterface<StepFile> {};

// Each ellipse, imported on its own (the whole ellipse: an edge's curve is handed unbounded), is
// created and runs within the resolution of the kernel's reading of its entity at 20 parameters
// between the ends of every edge on it.
TEST_P(QORHostStepEllipseTest, EachEllipse_LiesOnTheKernelsCurveBetweenItsEdgesEnds) {
  const std::string path = CadFile(GetParam().name);
#ifdef PAXDREL_REALDATA_LARGEST
  if (std::filesystem::file_size(path) > PAXDREL_REALDATA_LARGEST)
    GTEST_SKIP() << "read by the plain build only";
#endif
  QORHostTranslation translation;
  ASSERT_TRUE(QORHostStepTranslator().Translate(path, translation)) << translation.Error();
  STEPControl_Reader reader;
  ASSERT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
  Handle(StepData_StepModel) model = reader.StepModel();
  std::map<int, Handle(StepGeom_Curve)> kernelCurves;
  for (int i = 1; i <= model->NbEntities(); ++i)
    if (Handle(StepGeom_Ellipse) e = Handle(StepGeom_Ellipse)::DownCast(model->Value(i)))
      kernelCurves[model->IdentLabel(e)] = e;

  std::map<QORExchangeModelEllipse*, std::vector<QORExchangeModelEdge*>> ellipses;
  for (QORExchangeModelEdge* edge : EdgesOf(translation))
    if (auto* ellipse = dynamic_cast<QORExchangeModelEllipse*>(edge->Curve()))
      ellipses[ellipse].push_back(edge);
  EXPECT_EQ(static_cast<int>(ellipses.size()), GetParam().ellipses);

  const double resolution = _document->engine->Container()->GetResolution();
  for (const auto& [ellipse, edges] : ellipses) {
    const int number = ReferenceOf(*ellipse);
    SCOPED_TRACE("#" + std::to_string(number));
    ASSERT_EQ(kernelCurves.count(number), 1u);
    Handle(StepGeom_Ellipse) entity = Handle(StepGeom_Ellipse)::DownCast(kernelCurves[number]);
    Handle(Geom_Curve) kernel = StepToGeom::MakeCurve(entity);
    ASSERT_FALSE(kernel.IsNull());
    // The exchange ellipse has its major axis first: one whose second semi-axis is the longer
    // is handed a quarter turn later than the kernel's parameter.
    const double shift = entity->SemiAxis1() < entity->SemiAxis2() ? QORPIBY2 : 0.0;
    int status = 0;
    const std::vector<QORCurve*> made = Import(ellipse, status);
    EXPECT_EQ(status, QORPartStatus::kCreated);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_NE(made.front(), nullptr);
    for (QORExchangeModelEdge* edge : edges) {
      double low = 0.0, high = 0.0;
      ASSERT_TRUE(edge->Limits(low, high));
      for (int k = 0; k <= 20; ++k) {
        const double t = low + (high - low) * k / 20.0;
        const gp_Pnt expected = kernel->Value(t + shift);
        const QORMathPoint got = made.front()->EvalPoint(t);
        EXPECT_LT(got.DistanceTo(QORMathPoint(expected.X(), expected.Y(), expected.Z())),
                  resolution)
            << "at " << t;
      }
    }
    _document->engine->Container()->Remove(made.front());
    RemoveResults();
  }
}

INSTANTIATE_TEST_SUITE_P(SharedFiles, QORHostStepEllipseTest,
                         // TSM_103's other 8 ellipses are p-curves of its surface curves, in
                         // the surfaces' parameters: the translator gives faces p-curves of
                         // its own and hands none of them.
                         testing::Values(StepFile{"TSM_103_01_L_DV_A.stp", 8},
                                         StepFile{"trj6_b1-ec-214.stp", 46}),
                         [](const testing::TestParamInfo<StepFile>& info) {
                           return std::string(info.param.name[0] == 'T' ? "TSM103" : "trj6");
                         });

// The free ellipse of sample_curves.igs (a = 3, b = 2 about (0, 3, 0), from 5 pi / 4 to
// 13 pi / 6) is one curve of the file's length between its end points.
TEST_F(QORHostConicImportTest, TheFreeEllipseOfSampleCurves_HasItsLengthAndEnds) {
  QORHostTranslation translation;
  ASSERT_TRUE(QORHostIgesTranslator().Translate(CadFile("sample_curves.igs"), translation))
      << translation.Error();
  QORExchangeModelEllipse* ellipse = nullptr;
  for (const QORBaseUnknown_var& handed : translation.Handed())
    if (auto* found = dynamic_cast<QORExchangeModelEllipse*>(handed.Ptr()))
      ellipse = found;
  ASSERT_NE(ellipse, nullptr);
  int status = 0;
  const std::vector<QORCurve*> made = Import(ellipse, status);
  EXPECT_EQ(status, QORPartStatus::kCreated);
  ASSERT_EQ(made.size(), 1u);
  ASSERT_NE(made.front(), nullptr);
  auto length =
      QOR_var<QORMassProperties1D>::Adopt(QORCreateMassProperties1D(nullptr, made.front()));
  ASSERT_TRUE(length);
  EXPECT_NEAR(length->GetLength(), 7.29926, 7.29926e-5);
  // The element keeps its entity's matrix as its transformation: the ends are placed with it.
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double move[3] = {0, 0, 0};
  if (ellipse->HasTransformation()) {
    ASSERT_EQ(ellipse->GetTransformation(matrix, move), S_OK);
  }
  auto placed = [&](const QORMathPoint& p) {
    const double x[3] = {p.GetX(), p.GetY(), p.GetZ()};
    double y[3];
    for (int i = 0; i < 3; ++i)
      y[i] = matrix[3 * i] * x[0] + matrix[3 * i + 1] * x[1] + matrix[3 * i + 2] * x[2] + move[i];
    return QORMathPoint(y[0], y[1], y[2]);
  };
  const QORMathPoint start = placed(made.front()->GetStartPoint());
  const QORMathPoint end = placed(made.front()->GetEndPoint());
  EXPECT_LT(start.DistanceTo(QORMathPoint(-2.12132, 1.58579, 0)), 1e-5);
  EXPECT_LT(end.DistanceTo(QORMathPoint(2.59808, 4, 0)), 1e-5);
  _document->engine->Container()->Remove(made.front());
}

} // namespace
