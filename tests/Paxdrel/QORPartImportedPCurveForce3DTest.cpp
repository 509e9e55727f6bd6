// The p-curve importer base with QORDXForceEvaluation3D set: p-curves that pass the domain check
// still send the edge use to the 3D road.
#include "QORPartImportedPCurve.h"

#include "QORExchangeModelPLine.h"
#include "QORMathPlane.h"
#include "QORPLine.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPlane.h"
#include "QORSurLimits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using paxdrel_import_test::ElementHandle;
using paxdrel_import_test::ImportTest;

// Makes one p-line inside a plane.
class QORTestPCurveImporter : public QORPartImportedPCurve {
public:
  // Ignores the exchange input, so the result is the same single p-line whatever the test passes
  // in. The list is allocated here and handed to the caller, which has to release it.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var&,
                                                QORPartInterface* engine) override {
    QORGeoFactory_var container = engine->GetGeometricContainer();
    QORPlane* plane = container->CreatePlane(
        QORMathPlane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)));
    auto* list = new QORListValQORBaseUnknown_var;
    // An open p-line, u running from 0.1 to 0.9 at v = 0.5, so its ends do not meet and it is not
    // halved as a closed one would be.
    list->Append(QORBaseUnknown_var(
        container->CreatePLine(QORSurParam(0.1, 0.5), QORSurParam(0.9, 0.5), plane)));
    return list;
  }
};

class QORPartImportedPCurveForce3DTest : public ImportTest {};

TEST_F(QORPartImportedPCurveForce3DTest, ValidPCurves_StillTakeThe3DRoad) {
  QORTestPCurveImporter* importer = nullptr;
  // ElementHandle also fills in importer; the handle has to stay in scope while that raw pointer
  // is used.
  QORIExchangeElement_var handle = ElementHandle(importer);
  QOR_var<QORExchangeModelPLine> pline = _model.Make<QORExchangeModelPLine>();
  ASSERT_TRUE(pline->SetFromPoints(QORMathPoint2D(0, 0), QORMathPoint2D(1, 0)));
  QORBaseUnknown_var input(pline.Ptr());
  QORListValQORBaseUnknown_var* list = nullptr;
  QORSurLimits domain;
  // The answer is 0 although the list is filled, so a caller cannot judge by the list alone.
  EXPECT_EQ(importer->CreateListOfPCurves(_document->engine, input, list, domain), 0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Size(), 1);
  EXPECT_FALSE(domain.IsEmpty()) << "the p-line passed the domain check";
  bool forced = false;
  // rfind from position 0 matches only texts that begin with the tag.
  for (const std::string& text : _sink->Texts())
    forced = forced || text.rfind("[7913]", 0) == 0;
  EXPECT_TRUE(forced);
  // The list is freed here even though the answer was 0.
  QORPartImportedElement::RemoveList(list);
}

} // namespace
