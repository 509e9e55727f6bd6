// Curve tools: (u, v) boxes of p-curves and surfaces, which loop of a face is the outer one,
// whether loops and p-curves stay inside their surface, and whether the p-curves made for a
// boundary chain up. The texts are the numbered detail texts importers leave for diagnosis.
#include "QORPartCurveTools.h"

#include "QORExactUVBox.h"
#include "QORGeoFactory.h"
#include "QORPartTools.h"
#include "QORUnicodeString.h"

using QORPartTools::DetailTextsOn;
using QORPartTools::SendDetail;

namespace {

// Compares (u, v) boxes to tell whether p-curves and loops lie where a face needs them, and
// measures the joints in a chain of p-curves. The list methods merge boxes into one, the array
// methods choose an outer loop or a left and right pair, and the surface checks hold boxes against
// a surface's limits. Results go back through return codes and reference arguments; no member is
// changed. The helpers below build the detail texts, which are sent while DetailTextsOn() is true
// and have no effect on the results.
QORUnicodeString Num(double value) { return QORUnicodeString().BuildFromNum(value, "%g"); }
QORUnicodeString Num(int value) { return QORUnicodeString().BuildFromNum(value, "%d"); }

// " / U : uMin -> uMax / V : vMin -> vMax", the tail of the box texts.
QORUnicodeString BoxTail(const QORSurLimits& box) {
  double uMin = 0.0, vMin = 0.0, uMax = 0.0, vMax = 0.0;
  box.GetExtremities(uMin, vMin, uMax, vMax);
  return QORUnicodeString(" / U : ") + Num(uMin) + " -> " + Num(uMax) + " / V : " + Num(vMin) +
         " -> " + Num(vMax);
}

// " U = uMin --> uMax ; V = vMin --> vMax".
QORUnicodeString RangeTail(double uMin, double uMax, double vMin, double vMax) {
  return QORUnicodeString(" U = ") + Num(uMin) + " --> " + Num(uMax) + " ; V = " + Num(vMin) +
         " --> " + Num(vMax);
}

QORUnicodeString RangeTail(const QORSurLimits& box) {
  double uMin = 0.0, vMin = 0.0, uMax = 0.0, vMax = 0.0;
  box.GetExtremities(uMin, vMin, uMax, vMax);
  return RangeTail(uMin, uMax, vMin, vMax);
}

void SendBoundaryParams(int number, const QORSurLimits& box) {
  if (DetailTextsOn())
    SendDetail(QORUnicodeString("[7811] Params of  boundary Nb. ") + Num(number) + BoxTail(box));
}

} // namespace

void QORPartCurveTools::TraceUVBox(const QORSurLimits& box, unsigned char surfaceFlag,
                                   int number) const {
  if (!DetailTextsOn())
    return;
  SendDetail(QORUnicodeString("[7909] --> Bounding box of the ") +
             (surfaceFlag ? "Surface" : "PCurve") + " Nb. " + Num(number) + RangeTail(box));
}

HRESULT QORPartCurveTools::GetPCurvesUVBox(const QORListPtrQORPCurve* pcurves,
                                           QORSurLimits& box) const {
  if (!pcurves || pcurves->Size() == 0)
    return E_FAIL;
  // Emptied first, so what the caller passed in does not count. Null entries are skipped, and a
  // list of nothing but nulls leaves the box empty, which the last line turns into E_FAIL.
  box.SetEmpty();
  for (int i = 1; i <= pcurves->Size(); ++i) {
    const QORPCurve* pcurve = (*pcurves)[i];
    if (!pcurve)
      continue;
    const QORSurLimits own = pcurve->GetUVBox();
    box.AddInside(own);
    TraceUVBox(own, 0, i);
  }
  return box.IsEmpty() ? E_FAIL : S_OK;
}

// Works as GetPCurvesUVBox does, null entries included, but merges the limits of the surfaces and
// traces them with the surface flag set.
HRESULT QORPartCurveTools::GetSurfacesUVBox(const QORListPtrQORSurface* surfaces,
                                            QORSurLimits& box) const {
  if (!surfaces || surfaces->Size() == 0)
    return E_FAIL;
  box.SetEmpty();
  for (int i = 1; i <= surfaces->Size(); ++i) {
    const QORSurface* surface = (*surfaces)[i];
    if (!surface)
      continue;
    const QORSurLimits own = surface->GetLimits();
    box.AddInside(own);
    TraceUVBox(own, 1, i);
  }
  return box.IsEmpty() ? E_FAIL : S_OK;
}

// index is read as the first guess and written as the 0-based result, -1 when the comparison finds
// no outer loop. With box A inside B, B inside C and a guess of 0, outer moves from A to B to C
// and index ends at 2.
HRESULT QORPartCurveTools::DetectExternalLoop(const QORSurLimits* boxes, int n, int& index,
                                              double tolerance) const {
  if (!boxes || n <= 0)
    return E_FAIL;
  if (n == 1) {
    // A single loop is the outer one without any comparison. The value 1 passes SUCCEEDED() but
    // differs from S_OK, so a caller that tests for S_OK takes another road here.
    index = 0;
    return 1;
  }
  if (index < 0 || index >= n)
    index = 0;
  QORSurLimits outer = boxes[index];
  // A box that holds the current outer box takes its place; one that neither holds it nor lies
  // in it leaves no outer loop until a later box holds everything seen so far.
  for (int i = 1; i < n; ++i) {
    if (i == index)
      continue;
    if (DetailTextsOn())
      SendDetail(QORUnicodeString("[7845] --> Detect external loop --> Check Loop Nb. ") + Num(i));
    if (outer.IsContaining(boxes[i], tolerance))
      continue;
    if (boxes[i].IsContaining(outer, tolerance)) {
      index = i;
      outer = boxes[i];
    } else {
      // outer keeps its old box. A later box that holds it sets index again, and the backward
      // check below then compares that box with the one that caused this -1.
      index = -1;
    }
  }
  if (index < 0)
    return E_FAIL;
  // The loop above never looked at box 0 nor at the boxes met before the outer one moved.
  for (int i = index; i >= 0; --i) {
    // Boxes after index need no second test: the loop above found them inside outer, otherwise
    // index would have moved or become -1.
    if (!outer.IsContaining(boxes[i], tolerance)) {
      index = -1;
      return E_FAIL;
    }
  }
  return S_OK;
}

HRESULT QORPartCurveTools::GetBoundaryParams(const QORSurLimits* boxes, int n, int* pair) const {
  // Reset before the arguments are tested, so a caller that passes pair finds -1, -1 in it after
  // any failure.
  if (pair)
    pair[0] = pair[1] = -1;
  if (!boxes || n < 3 || !pair)
    return E_FAIL;
  double leftU = 0.0, leftV = 0.0, rightU = 0.0, rightV = 0.0;
  if (!boxes[0].IsEmpty())
    boxes[0].GetExtremities(leftU, leftV, rightU, rightV);
  int left = 0, right = 0;
  SendBoundaryParams(0, boxes[0]);
  for (int i = 1; i < n; ++i) {
    if (boxes[i].IsEmpty())
      continue;
    double uMin = 0.0, vMin = 0.0, uMax = 0.0, vMax = 0.0;
    boxes[i].GetExtremities(uMin, vMin, uMax, vMax);
    SendBoundaryParams(i, boxes[i]);
    // Both minima must be at or below the best so far, and a tie goes to the later box. For three
    // boxes with V 0 to 1 and U 0 to 1, 1 to 2 and 2 to 3, left stays 0 while right goes to 1 and
    // then 2, so pair becomes 0, 2.
    if (uMin <= leftU && vMin <= leftV) {
      left = i;
      leftU = uMin;
      leftV = vMin;
    }
    if (rightU <= uMax && rightV <= vMax) {
      right = i;
      rightU = uMax;
      rightV = vMax;
    }
  }
  if (DetailTextsOn())
    SendDetail(QORUnicodeString("[7812] Left boundary could be Nb. ") + Num(left) +
               " / Right boundary could be Nb.  " + Num(right));
  // The same box at both ends gives no pair to work with, for instance when one box encloses the
  // others.
  if (left == right)
    return E_FAIL;
  pair[0] = left;
  pair[1] = right;
  return S_OK;
}

// Returns -1 when nothing can be checked, 0 when the loops fit, 1 when the surface fails to hold
// some loop, and otherwise the 1-based number of the last loop that lies in the surface but not in
// loop 1.
int QORPartCurveTools::CheckLoopInSurface(const QORSurLimits& surfaceBox, const QORSurLimits* boxes,
                                          int n, double tolerance) const {
  if (!boxes || n <= 0 || surfaceBox.IsEmpty())
    return -1;
  if (!surfaceBox.IsContaining(boxes[0], tolerance)) {
    ReportLoopNotInside(surfaceBox, boxes[0], 1, 1);
    return 1;
  }
  if (n < 2)
    return 0;
  int lastOutside = 0;
  for (int number = 2; number <= n; ++number) {
    const QORSurLimits& loop = boxes[number - 1];
    // Loop 1 has already passed the surface test, so a loop inside it is not tested against the
    // surface again.
    if (boxes[0].IsContaining(loop, tolerance))
      continue;
    if (!surfaceBox.IsContaining(loop, tolerance)) {
      ReportLoopNotInside(surfaceBox, loop, number, 1);
      return 1;
    }
    ReportLoopNotInside(boxes[0], loop, number, 0);
    // The search goes on, because a later loop outside the surface must still turn the result into
    // 1. If loops 2 and 3 both leave loop 1 but stay in the surface, the result is 3.
    lastOutside = number;
  }
  return lastOutside;
}

void QORPartCurveTools::ReportLoopNotInside(const QORSurLimits& containing,
                                            const QORSurLimits& loop, int number,
                                            unsigned char surfaceFlag) const {
  if (!DetailTextsOn())
    return;
  SendDetail(QORUnicodeString(
                 surfaceFlag
                     ? "[7844] !!! --> The Surface of the Face does not contain (at least) the "
                       "Loop Nb. "
                     : "[7843] !!! --> The loop Nb. 1 is not external: it does not contain the "
                       "Loop Nb. ") +
             Num(number));
  if (!loop.IsEmpty())
    SendDetail(QORUnicodeString("[7842] Params of  Loop Nb. ") + Num(number) + BoxTail(loop));
  if (!containing.IsEmpty()) {
    // The containing texts carry their own " / U : " lead.
    double uMin = 0.0, vMin = 0.0, uMax = 0.0, vMax = 0.0;
    containing.GetExtremities(uMin, vMin, uMax, vMax);
    SendDetail(QORUnicodeString(surfaceFlag ? "[7841] Params of  Surface    / U : "
                                            : "[7840] Params of  Loop Nb. 1 / U : ") +
               Num(uMin) + " -> " + Num(uMax) + " / V : " + Num(vMin) + " -> " + Num(vMax));
  }
}

void QORPartCurveTools::CheckPCurveLimits(QORPCurve* pcurve, QORGeoFactory* container,
                                          int number) const {
  if (!pcurve || !container || pcurve->GetLimits().IsEmpty() || !DetailTextsOn())
    return;
  const QORSurParam low = pcurve->GetLowSurParam(), high = pcurve->GetHighSurParam();
  SendDetail(QORUnicodeString("[7905] --> Limits of the PCurve Nb. ") + Num(number) +
             RangeTail(low.GetParamU(), high.GetParamU(), low.GetParamV(), high.GetParamV()));
}

// Gives 1 when the p-curve leaves the surface limits by more than the container's resolution. S_OK
// also covers the cases with nothing to compare: empty p-curve limits, no support, or empty
// surface limits. box is filled before the verdict, so it can be used after a 1 as well.
HRESULT QORPartCurveTools::CheckPCurveInSurface(QORPCurve* pcurve, QORGeoFactory* container,
                                                int number, QORSurLimits& box) const {
  box.SetEmpty();
  if (!pcurve || !container)
    return E_FAIL;
  const QORCrvLimits limits = pcurve->GetLimits();
  if (limits.IsEmpty())
    return S_OK;
  CheckPCurveLimits(pcurve, container, number);
  box = QORExactUVBox(pcurve, limits).GetBox();
  TraceUVBox(box, 0, number);
  const QORSurface* support = pcurve->GetSupport();
  if (!support)
    return S_OK;
  const QORSurLimits surfaceLimits = support->GetLimits();
  if (surfaceLimits.IsEmpty() || surfaceLimits.IsContaining(box, container->GetResolution()))
    return S_OK;
  if (DetailTextsOn())
    SendDetail(QORUnicodeString(
                   "[7906] !!! This PCurve is out of Surface limits !!!  Surface limits are: ") +
               RangeTail(surfaceLimits));
  return 1;
}

// Returns 3 without curves, 0 when a gap is found and 1 otherwise. kind tells which gap it was: 1
// between the 3D curves and the p-curves at an outer end, 2 between two neighbouring p-curves. An
// empty curve list also gives 0, with kind left at 0.
int QORPartCurveTools::ChainPCurves(const QORListPtrQORCurve* curves,
                                    QORListPtrQORPCurve* const* lists, double tolerance, int& kind,
                                    double& gap) const {
  kind = 0;
  gap = 0.0;
  if (!curves)
    return 3;
  const int n = curves->Size();
  if (n == 0)
    return 0;
  // lists is a plain array with one entry for each curve and counts from 0, while the lists inside
  // it count from 1. Null lists add nothing, so m can differ from n.
  QORListPtrQORPCurve all;
  if (lists)
    for (int i = 0; i < n; ++i)
      if (const QORListPtrQORPCurve* list = lists[i])
        for (int j = 1; j <= list->Size(); ++j)
          all.Append((*list)[j]);
  const int m = all.Size();

  const QORCurve* firstCurve = (*curves)[1];
  const QORCurve* lastCurve = (*curves)[n];
  const QORPCurve* firstPCurve = m > 0 ? all[1] : nullptr;
  const QORPCurve* lastPCurve = m > 0 ? all[m] : nullptr;
  if (firstCurve && lastCurve && firstPCurve && lastPCurve) {
    double distance = firstCurve->GetStartPoint().DistanceTo(firstPCurve->GetStartPoint());
    // The far end is measured only when the start fits, so gap holds the start distance when both
    // ends are off.
    if (!(distance > tolerance))
      distance = lastCurve->GetEndPoint().DistanceTo(lastPCurve->GetEndPoint());
    if (distance > tolerance) {
      kind = 1;
      gap = distance;
      return 0;
    }
  }
  if (m >= 2 && CheckPCurveChain(&all, m, tolerance, gap) == 0) {
    kind = 2;
    return 0;
  }
  return 1;
}

// Returns 1 for a continuous chain, 0 at the first break and -1 when a p-curve is missing. gap is
// overwritten at each joint, so after a 0 it holds the (u, v) distance at the break.
int QORPartCurveTools::CheckPCurveChain(const QORListPtrQORPCurve* pcurves, int m, double tolerance,
                                        double& gap) const {
  if (!pcurves)
    return -1;
  if (m < 2)
    return 1;
  if (m > pcurves->Size())
    return -1; // the missing p-curves
  for (int i = 1; i < m; ++i) {
    const QORPCurve* current = (*pcurves)[i];
    const QORPCurve* next = (*pcurves)[i + 1];
    if (!current || !next)
      return -1;
    gap = current->GetEndSurParam().DistanceTo(next->GetStartSurParam());
    // Across a seam the (u, v) jump while the points in space meet.
    if (gap > tolerance && current->GetEndPoint().DistanceTo(next->GetStartPoint()) > tolerance)
      return 0;
  }
  return 1;
}
