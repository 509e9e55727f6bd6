// The curve-tools singleton: its class record, the identifier counter, the small curve queries,
// copies and halves of curves.
#include "QORPartCurveTools.h"

#include "QORBaseUnknown.h"
#include "QORCloneManager.h"
#include "QORGeoFactory.h"
#include "QORMassProperties1D.h"
#include "QORMetaClass.h"
#include "QORPartCurveToolsSupport.h"
#include "QORSoftwareConfiguration.h"
#include "QORSurface.h"

#include <cmath>
#include <new>

using QORPartCurveToolsSupport::LengthOf;
using QORPartCurveToolsSupport::ScopedOperator;

namespace {

// The one instance, null until the first GetInstance.
QORPartCurveTools* gCurveTools = nullptr;

// Gaps at or above this many resolutions are open, whatever the length.
constexpr double kOpenGapFactor = 2.0;
// Gaps up to a tenth of the resolution count as coincident ends.
constexpr double kCoincidentGapFactor = 0.1;
// A curve of gap d > r/10 is closed when its length exceeds this many gaps.
constexpr double kClosedLengthRatio = 1.5;
// A chain is measured until its length exceeds this many resolutions.
constexpr double kChainLengthFactor = 4.0;

// The closure rule shared by one curve and a chain, on the gap and the length.
int ClosedByGapAndLength(double gap, double length, double resolution) {
  if (!(gap < kOpenGapFactor * resolution))
    return 0;
  if (gap > kCoincidentGapFactor * resolution)
    return length / gap > kClosedLengthRatio ? 1 : 0;
  return length > kCoincidentGapFactor * resolution ? 1 : 0;
}

} // namespace

namespace QORPartCurveToolsSupport {

double LengthOf(QORCurve* curve) {
  if (!curve)
    return 0.0;
  QORSoftwareConfiguration_var configuration =
      QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
  ScopedOperator<QORMassProperties1D> length(QORCreateMassProperties1D(configuration.Ptr(), curve));
  if (!length)
    return std::nan("");
  length->Run();
  return length->GetLength();
}

double ToleranceOf(const QORGeoFactory* container) {
  return container->GetTolerance()->GetLengthTolerance();
}

} // namespace QORPartCurveToolsSupport

// --- Class record and singleton ------------------------------------------------------------------

QORMetaClass* QORPartCurveTools::MetaObject() {
  static QORMetaClass* meta =
      fct_RetrieveMetaObject("QORPartCurveTools", QORClassPlain, QORBaseUnknown::MetaObject(),
                             QORNullLateType, "Dravonel", sizeof(QORPartCurveTools));
  return meta;
}

const char* QORPartCurveTools::ClassName() { return MetaObject()->GetClassName(); }

QORMetaClass* QORPartCurveTools::GetMetaObject() const { return MetaObject(); }

const char* QORPartCurveTools::IsA() const { return ClassName(); }

int QORPartCurveTools::IsAKindOf(const char* name) const {
  return MetaObject()->IsAKindOf(name) ? 1 : 0;
}

QORPartCurveTools* QORPartCurveTools::GetInstance() {
  if (!gCurveTools) {
    MetaObject();
    gCurveTools = new (std::nothrow) QORPartCurveTools;
  }
  return gCurveTools;
}

void QORPartCurveTools::DeleteInstance() {
  delete gCurveTools;
  gCurveTools = nullptr;
}

int QORPartCurveTools::GetNewId() { return _NewId--; }

// --- Small curve queries -------------------------------------------------------------------------

double QORPartCurveTools::GetParamSpan(const QORCurve* curve) const {
  if (!curve)
    return 0.0;
  const QORCrvLimits limits = curve->GetLimits();
  return std::fabs(limits.GetEnd() - limits.GetStart());
}

double QORPartCurveTools::GetEndPointsGap(const QORCurve* curve) const {
  if (!curve)
    return -1.0;
  return curve->GetStartPoint().DistanceTo(curve->GetEndPoint());
}

double QORPartCurveTools::GetCurvesLength(const QORListPtrQORCurve* curves) const {
  if (!curves)
    return 0.0;
  double total = 0.0;
  for (int i = 1; i <= curves->Size(); ++i)
    if (QORCurve* curve = (*curves)[i])
      total += LengthOf(curve);
  return total;
}

int QORPartCurveTools::IsClosedCurve(QORGeoFactory* container, QORCurve* curve, int, double) const {
  if (!container || !curve)
    return -1;
  const double resolution = container->GetResolution();
  const double gap = GetEndPointsGap(curve);
  // Only a gap that could close is worth measuring the curve for.
  if (!(gap < kOpenGapFactor * resolution))
    return 0;
  return ClosedByGapAndLength(gap, LengthOf(curve), resolution);
}

int QORPartCurveTools::IsClosedChain(QORGeoFactory* container, const QORListPtrQORCurve* curves,
                                     double startLength, double knownLength) const {
  if (!container || !curves || curves->Size() < 1)
    return 0;
  if (curves->Size() == 1)
    return IsClosedCurve(container, (*curves)[1]) == 1 ? 1 : 0;
  QORCurve* first = (*curves)[1];
  QORCurve* last = (*curves)[curves->Size()];
  if (!first || !last)
    return 0;
  const double resolution = container->GetResolution();
  const double gap = first->GetStartPoint().DistanceTo(last->GetEndPoint());
  if (!(gap < kOpenGapFactor * resolution))
    return 0;
  double length = startLength;
  if (knownLength > startLength) {
    length = knownLength;
  } else {
    // Beyond 4 r the chain is long enough for any gap below 2 r: the rest is not measured.
    for (int i = 1; i <= curves->Size() && !(length > kChainLengthFactor * resolution); ++i)
      if (QORCurve* curve = (*curves)[i])
        length += LengthOf(curve);
  }
  return ClosedByGapAndLength(gap, length, resolution);
}

// --- Copies and halves ---------------------------------------------------------------------------

QORCurve* QORPartCurveTools::CloneCurve(QORCurve* curve, QORGeoFactory* container) const {
  if (!curve || !container)
    return nullptr;
  ScopedOperator<QORCloneManager> manager(new (std::nothrow)
                                              QORCloneManager(container, QORCloneDeep, nullptr));
  if (!manager || !manager->Add(curve) || manager->Run() != QORRunOk)
    return nullptr;
  QORCurve* copy = dynamic_cast<QORCurve*>(manager->ReadImage(curve));
  if (!copy)
    return nullptr;
  auto* pcurve = dynamic_cast<QORPCurve*>(curve);
  auto* pcopy = dynamic_cast<QORPCurve*>(copy);
  if (pcurve && pcopy && pcurve->GetSupport()) {
    // The deep copy drew the support too: lay the copy back on the input's own surface and drop
    // the copied surface, so that the copy shares its original's support.
    QORSurface* copiedSupport = pcopy->GetSupport();
    if (copiedSupport != pcurve->GetSupport() && pcopy->SetSupport(pcurve->GetSupport()) &&
        copiedSupport)
      container->Remove(copiedSupport);
  }
  return copy;
}

int QORPartCurveTools::SplitCurveInTwo(QORCurve* first, QORCurve* second, double tolerance) const {
  if (!first || !second)
    return 0;
  const QORCrvLimits limits = first->GetLimits();
  const QORCrvParam middle = first->InterpolateParam(0.5);
  if (limits.IsEmpty() || middle.IsEmpty() ||
      !(tolerance < std::fabs(middle.GetParam() - limits.GetStart())))
    return 0;
  const QORCrvLimits own = second->GetLimits();
  const QORCrvParam ownMiddle = second->InterpolateParam(0.5);
  if (own.IsEmpty() || ownMiddle.IsEmpty())
    return 0;
  if (!first->SetLimits(QORCrvLimits(limits.GetStart(), middle.GetParam())))
    return 0;
  if (!second->SetLimits(QORCrvLimits(ownMiddle.GetParam(), own.GetEnd()))) {
    first->SetLimits(limits);
    return 0;
  }
  return 1;
}
