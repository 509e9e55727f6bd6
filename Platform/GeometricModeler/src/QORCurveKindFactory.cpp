// Empty objects of each kind of the curve family, for loaders and copiers.
#include "QORCurveKernel.h"

#include "QORCartesianPoint.h"
#include "QORCircle.h"
#include "QORCurveKinds.h"
#include "QOREdgeCurve.h"
#include "QOREllipse.h"
#include "QORLine.h"
#include "QORNurbsCurve.h"
#include "QOROffsetCurve.h"
#include "QORPCircle.h"
#include "QORPCurveEquation.h"
#include "QORPEllipse.h"
#include "QORPLine.h"
#include "QORPNurbs.h"
#include "QORPSpline.h"
#include "QORPointOnCurve.h"
#include "QORPointOnSurface.h"
#include "QORSplineCurve.h"

namespace {
// Turns a kind code into a new, default-constructed object of the matching class.
// QORNewCurveOfKind searches a constant table whose rows pair a code with an instantiation of
// Create, and calls the function it finds. The caller has to fill in the geometry.
struct KindRow {
  int kindCode;
  QORIHRXObject* (*create)();
};

template <class T>
QORIHRXObject* Create() {
  // With nothrow, a failed allocation gives null instead of an exception.
  return new (std::nothrow) T;
}

const KindRow kKinds[] = {
    {QORKindLine, &Create<QORLineHRX>},
    {QORKindCircle, &Create<QORCircleHRX>},
    {QORKindEllipse, &Create<QOREllipseHRX>},
    {QORKindNurbsCurve, &Create<QORNurbsCurveHRX>},
    {QORKindSplineCurve, &Create<QORSplineCurveHRX>},
    {QORKindEdgeCurve, &Create<QOREdgeCurveHRX>},
    {QORKindOffsetCurve, &Create<QOROffsetCurveHRX>},
    {QORKindPLine, &Create<QORPLineHRX>},
    {QORKindPCircle, &Create<QORPCircleHRX>},
    {QORKindPEllipse, &Create<QORPEllipseHRX>},
    {QORKindPNurbs, &Create<QORPNurbsHRX>},
    {QORKindPSpline, &Create<QORPSplineHRX>},
    {QORKindPCurveEquation, &Create<QORPCurveEquationHRX>},
    {QORKindCartesianPoint, &Create<QORCartesianPointHRX>},
    {QORKindPointOnCurve, &Create<QORPointOnCurveHRX>},
    {QORKindPointOnSurface, &Create<QORPointOnSurfaceHRX>},
};
} // namespace

// The first row with the code wins, so codes must stay unique in the table. Null means either an
// unknown code or no memory; the caller cannot tell which.
QORIHRXObject* QORNewCurveOfKind(int kindCode) {
  for (const KindRow& row : kKinds)
    if (row.kindCode == kindCode)
      return row.create();
  return nullptr;
}
