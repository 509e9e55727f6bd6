// Free curves end to end: exchange circles, B-spline curves, lines and polylines of an input
// document go through the VRAX output document's import (its dispatcher makes their importers) into
// a ".VRAX" file whose wire bodies a VRAX input document reads back with the input's lengths.
#include "QORBody.h"
#include "QORDomain.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelInputDocument.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelPolyLine.h"
#include "QORIExchangeInputDocument.h"
#include "QORMassProperties1D.h"
#include "QORMathConstants.h"
#include "QORPartImportedBSplineCurveTestSupport.h"
#include "QORVRAXTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Builds four curves in memory, imports them through one output document, then reads the written
// file with a second document and measures what came back. The two halves share only the file
// path, so the lengths and edge counts checked at the end come from the file alone.
class QORVRAXFreeCurvesTest : public QORVRAXTest {};

struct Wire {
  double length;
  int edges;
};

TEST_F(QORVRAXFreeCurvesTest, CircleBSplineLineAndPolyline_BecomeWiresOfTheirLengths) {
  const std::string base = _folder.File("curves");
  {
    QORExchangeModel model;
    auto circle = model.Make<QORExchangeModelCircle>();
    ASSERT_TRUE(circle->SetCircle(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1),
                                  QORMathVector(1, 0, 0), 2.0));
    // A full turn at radius 2 gives a length of 2 * 2 pi = 4 pi, about 12.57, the longest of the
    // four.
    ASSERT_TRUE(circle->SetRange(0.0, QOR2PI));
    // Curve A, C1 at its double knot 1: two edges meeting at (3, 2.25, 0).
    auto bspline = paxdrel_bspline_test::CurveA(model);
    auto line = model.Make<QORExchangeModelLine>();
    ASSERT_TRUE(line->SetFromPoints(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0)));
    auto polyline = model.Make<QORExchangeModelPolyLine>();
    // The second and third points coincide. The segments measure 1, 0 and 1, so the wire should
    // have length 2 and two edges.
    ASSERT_TRUE(polyline->SetPoints({QORMathPoint(0, 0, 5), QORMathPoint(1, 0, 5),
                                     QORMathPoint(1, 0, 5), QORMathPoint(1, 1, 5)}));
    auto input = QOR_var<QORExchangeModelInputDocument>::Adopt(new QORExchangeModelInputDocument);
    // The output document is never given a name of its own; curves.igs as the input's name leads
    // to curves.VRAX.
    input->SetFileName((base + ".igs").c_str());
    ASSERT_TRUE(input->AddGeometricalElement(circle.Ptr()));
    ASSERT_TRUE(input->AddGeometricalElement(bspline.Ptr()));
    ASSERT_TRUE(input->AddGeometricalElement(line.Ptr()));
    ASSERT_TRUE(input->AddGeometricalElement(polyline.Ptr()));

    QORVRAXHandle output = QORMakeVRAXDocument();
    ASSERT_NE(output.Impl(), nullptr);
    QORIExchangeInputDocument_var document(input.Ptr());
    EXPECT_EQ(output->Import(document.Ptr()), S_OK);
    // Counted apart from Import's return value, so a creation error reported for a single element
    // fails the test too.
    EXPECT_EQ(_sink.Sink().CountKey("QORPartImportedElement.Error.Create"), 0);
    EXPECT_EQ(output->Close(), S_OK);
  }
  const std::string file = base + ".VRAX";
  ASSERT_TRUE(std::filesystem::exists(file));

  QORVRAXHandle reader = QORMakeVRAXDocument();
  ASSERT_EQ(QORIExchangeInputDocument_var(reader.Impl())->LoadInputFile(file.c_str()), S_OK);
  QORGeoFactory_var container = reader->GetGeometricContainer();
  ASSERT_TRUE(container);
  std::vector<Wire> wires;
  // Next(nullptr) gives the first root and null ends the walk; roots that are not bodies are
  // skipped.
  for (QORIHRXObject* root = container->Next(nullptr); root; root = container->Next(root)) {
    auto* body = dynamic_cast<QORBody*>(root);
    if (!body)
      continue;
    auto length = QOR_var<QORMassProperties1D>::Adopt(QORCreateMassProperties1D(nullptr, body));
    ASSERT_TRUE(length);
    QORListPtrQORCell edges;
    // Cells of dimension 1 are the edges.
    body->GetCells(1, edges);
    wires.push_back({length->GetLength(), edges.Size()});
  }
  std::sort(wires.begin(), wires.end(),
            [](const Wire& a, const Wire& b) { return a.length < b.length; });
  ASSERT_EQ(wires.size(), 4u);
  EXPECT_NEAR(wires[0].length, 2.0, 1e-9);
  EXPECT_EQ(wires[0].edges, 2) << "the polyline's zero-length segment is skipped";
  QORTolerance tolerance(0.001);
  // The expected length is measured on a reference curve over its parameters 0 to 2, with a looser
  // bound than the 1e-9 used for the exact lengths.
  EXPECT_NEAR(wires[1].length,
              QORFreeFormReferences::Length(*QORFreeFormReferences::CurveA(tolerance), 0, 2), 1e-6);
  EXPECT_EQ(wires[1].edges, 2);
  EXPECT_NEAR(wires[2].length, 10.0, 1e-9);
  EXPECT_EQ(wires[2].edges, 1);
  EXPECT_NEAR(wires[3].length, 4 * QORPI, 1e-9);
}

} // namespace
