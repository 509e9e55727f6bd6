// The curve tools' curve in space once an exported class handles a curve type: a test extension
// answers the exchange curve interface for the modeler's lines (it registers itself for the whole
// process, hence an executable of its own), so a line, and the exact line of a planar p-line,
// come back unchanged instead of being fitted.
#include "QORPartCurveTools.h"

#include "QORDictionary.h"
#include "QORGeoFactory.h"
#include "QORIExchangeCurve.h"
#include "QORLine.h"
#include "QORMathPlane.h"
#include "QORPLine.h"
#include "QORPlane.h"

#include <gtest/gtest.h>

/// Answers QORIExchangeCurve for every object of late type "QORLineHRX"; the operations are not
/// needed here.
class QORTestLineExchangeCurve : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORTestLineExchangeCurve)
public:
  HRESULT GetEndPoints(double*, double*) { return E_FAIL; }
  HRESULT GetParamExtents(double*, double*) { return E_FAIL; }
  HRESULT GetParamAtPoint(int, const double*, double*) { return E_FAIL; }
  HRESULT GetCurveType(IID*) { return E_FAIL; }
};

QOR_IMPLEMENT_CLASS(QORTestLineExchangeCurve, QORClassCodeExtension, QORBaseUnknown, "QORLineHRX",
                    "Tests")
QOR_TIE_CREATOR(QORIExchangeCurve, QORTestLineExchangeCurve, QORClassTieReused)

namespace {

class QORPartCurveTools3DCurveExtensionTest : public ::testing::Test {
protected:
  QORPartCurveTools3DCurveExtensionTest()
      : _container(QORGeoFactory_var::Adopt(new QORGeoFactory)) {
    static const bool registered = [] {
      QORFillDictionary(QORTestLineExchangeCurve::MetaObject(), QORIExchangeCurve::MetaObject(),
                        &CreateTIEQORIExchangeCurveQORTestLineExchangeCurve, nullptr, 1);
      return true;
    }();
    (void)registered;
  }
  ~QORPartCurveTools3DCurveExtensionTest() override { QORPartCurveTools::DeleteInstance(); }

  QORPartCurveTools& Tools() { return *QORPartCurveTools::GetInstance(); }
  QORGeoFactory_var _container;
};

TEST_F(QORPartCurveTools3DCurveExtensionTest, HandledCurvesComeBackUnchanged) {
  QORLine* line = _container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(3, 4, 0));
  ASSERT_TRUE(QORIExchangeCurve_var(static_cast<QORBaseUnknown*>(line)));
  const int roots = _container->GetRootCount();
  EXPECT_EQ(Tools().GlobalCreate3DCurve(line), line);
  EXPECT_EQ(_container->GetRootCount(), roots) << "nothing fitted";

  // The exact line of a p-line on a plane is kept as it is.
  QORPlane* plane = _container->CreatePlane(QORMathPlane());
  QORPLine* pline = _container->CreatePLine(QORSurParam(1, 1), QORSurParam(4, 5), plane);
  const int before = _container->GetRootCount();
  QORCurve* result = Tools().GlobalCreate3DCurve(pline);
  ASSERT_NE(dynamic_cast<QORLine*>(result), nullptr);
  EXPECT_LT(result->GetEndPoint().DistanceTo(QORMathPoint(4, 5, 0)), 1e-9);
  EXPECT_EQ(_container->GetRootCount(), before + 1) << "the line, and no fit";
}

} // namespace
