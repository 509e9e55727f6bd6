// Face importer: the checks of a loop built on the face's 3D road in the detailed mode. The
// largest gaps between consecutive 3D curves and between consecutive p-curves are sorted against
// the resolution, the file tolerance and a fixed error tolerance, and an outer loop without 2D
// gaps is sampled in the parameter plane to tell a thin, wrongly turning or pointed loop.
#include "QORPartImportedFace.h"

#include "QORExchangeErr.h"
#include "QORIExchangeLoop.h"
#include "QORIExchangeProperty.h"
#include "QORPartFaceSpy.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"
#include "QORSurParam.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// A largest gap above this length fails the loop outside the lenient mode.
constexpr double kErrorTolerance = 0.5;

// Gap classes passed back through kind. IsContinu3D and IsContinu2D set only the standard and file
// classes, or none; the error class is assigned by the two TestTrou functions once the largest gap
// is known.
constexpr int kGapNone = 0;
constexpr int kGapStandard = 1;
constexpr int kGapFile = 2;
constexpr int kGapError = 3;

// Results of CheckThin2DLoop. CheckHolesRun maps each one except the normal case to a cause.
constexpr int kThinNormal = 0;
constexpr int kThinThin = 1;
constexpr int kThinWrongOrientation = 2;
constexpr int kThinPointed = 3;

// Cause numbers handed to QORPartFaceSpy. The gap causes go through BothCauses to the face and
// loop records; the thin, orientation and pointed causes go to AddCause alone.
constexpr int kCauseStandard2D = 3;
constexpr int kCauseStandard3D = 9;
constexpr int kCauseFile2D = 19;
constexpr int kCauseFile3D = 20;
constexpr int kCauseThin = 25;
constexpr int kCauseOrientation = 26;
constexpr int kCausePointed = 27;
constexpr int kCauseError2D = 28;
constexpr int kCauseError3D = 29;

/// Samples of one p-curve: 10, or 2 for a parameter span below 10 resolutions.
constexpr int kSamples = 10;
constexpr int kFewSamples = 2;

// Index is 1-based, like the curve lists. A null list or an index out of range yields 1, so a
// curve without an entry is walked from its start to its end.
int Entry(const QORRawCollint* orientations, int index) {
  if (!orientations || index < 1 || index > orientations->Size())
    return 1;
  return (*orientations)[index];
}

double Distance(const QORMathPoint& a, const QORMathPoint& b) {
  const double dx = a.GetX() - b.GetX();
  const double dy = a.GetY() - b.GetY();
  const double dz = a.GetZ() - b.GetZ();
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void BothCauses(int cause) {
  QORPartFaceSpy::AddCause(cause);
  QORPartFaceSpy::AddLoopCause(cause);
}

} // namespace

// Allocates the four lists, which live until CheckHolesClose deletes them. With detailed at 0 the
// pointers stay as they were, and the later steps test the same flag before touching a list. The
// result is 1 in both cases.
int QORPartImportedFace::CheckHolesInit(int detailed, QORListPtrQORCurve*& curves,
                                        QORListPtrQORPCurve*& pcurves,
                                        QORRawCollint*& curveOrientations,
                                        QORRawCollint*& pcurveOrientations) {
  if (!detailed)
    return 1;
  curves = new QORListPtrQORCurve;
  pcurves = new QORListPtrQORPCurve;
  curveOrientations = new QORRawCollint;
  pcurveOrientations = new QORRawCollint;
  return 1;
}

// Appends one chain in walking order. An element that is not a QORCurve is skipped together with
// its orientation, so entry i of both lists still describes the same curve; Entry relies on that
// pairing.
void QORPartImportedFace::CheckHolesAddCurves(int detailed, int chainOrientation, int count,
                                              QORListValQORBaseUnknown_var* elements,
                                              QORListPtrQORCurve*& curves,
                                              QORRawCollint*& orientations) {
  if (!detailed || !elements || !curves || !orientations)
    return;
  count = std::min(count, elements->Size());
  if (chainOrientation == -1) {
    // A reversed chain is walked from its last element to its first, and the -1 makes IsContinu3D
    // swap the ends of each curve. Both are needed for neighbours in the list to be neighbours on
    // the loop.
    for (int k = count; k >= 1; --k)
      if (auto* curve = dynamic_cast<QORCurve*>((*elements)[k].Ptr())) {
        curves->Append(curve);
        orientations->Append(-1);
      }
    return;
  }
  for (int k = 1; k <= count; ++k)
    if (auto* curve = dynamic_cast<QORCurve*>((*elements)[k].Ptr())) {
      curves->Append(curve);
      orientations->Append(1);
    }
}

// The outer array is 0-based and must hold at least count entries, since nothing here limits
// count; the lists inside are 1-based. Null entries are skipped.
void QORPartImportedFace::CheckHolesAddPCurves(int detailed, int chainOrientation, int count,
                                               QORListPtrQORPCurve** lists,
                                               QORListPtrQORPCurve*& pcurves,
                                               QORRawCollint*& orientations) {
  if (!detailed || !lists || !pcurves || !orientations)
    return;
  if (chainOrientation == -1) {
    // Reversal applies at both levels. Lists {A1, A2} and {B1} with orientation -1 are appended as
    // B1, A2, A1, each tagged -1.
    for (int k = count - 1; k >= 0; --k)
      if (lists[k])
        for (int p = lists[k]->Size(); p >= 1; --p) {
          pcurves->Append((*lists[k])[p]);
          orientations->Append(-1);
        }
    return;
  }
  for (int k = 0; k < count; ++k)
    if (lists[k])
      for (int p = 1; p <= lists[k]->Size(); ++p) {
        pcurves->Append((*lists[k])[p]);
        orientations->Append(chainOrientation);
      }
}

// Counterpart of CheckHolesInit. Resetting the pointers lets a second call pass harmlessly,
// because deleting a null pointer does nothing.
void QORPartImportedFace::CheckHolesClose(int detailed, QORListPtrQORCurve*& curves,
                                          QORListPtrQORPCurve*& pcurves,
                                          QORRawCollint*& curveOrientations,
                                          QORRawCollint*& pcurveOrientations) {
  if (!detailed)
    return;
  delete curves;
  curves = nullptr;
  delete pcurves;
  pcurves = nullptr;
  delete curveOrientations;
  curveOrientations = nullptr;
  delete pcurveOrientations;
  pcurveOrientations = nullptr;
}

// Runs the 3D gap test, then the 2D gap test, and the thin test only if the 2D test left no gap
// class. Returns 0 when an error gap meets a nonzero strict mode, or a thin, misoriented or
// pointed loop meets mode 3; other findings are only recorded.
int QORPartImportedFace::CheckHolesRun(int detailed, QORIExchangeLoop_var& loop,
                                       QORListPtrQORCurve* curves, QORListPtrQORPCurve* pcurves,
                                       QORRawCollint* curveOrientations,
                                       QORRawCollint* pcurveOrientations) {
  if (!detailed)
    return 1;
  QORIExchangeProperty_var property(loop);
  const double fileTolerance = _Tolerance;
  const double standardTolerance = GetResolution();
  // Mode 0 is the lenient one: error gaps are still recorded but do not fail the loop. Any other
  // value fails on them, and 3 also fails on the causes found by the thin test.
  const int strict = QORPartSettings::Loaded()._ImportedFace.QORDXModeStrict;
  // Tests the handle before reading its level. All messages below depend on this flag, so
  // _ExchangeErr is not dereferenced when it is null.
  const bool messages = _ExchangeErr && _ExchangeErr->GetCurLevel() > 1;
  auto send = [&](const char* key, double value) {
    if (messages)
      _ExchangeErr->PutMsgPard(property.Ptr(), key, QORPartCatalog::kImport, 2, value);
  };
  int accepted = 1;

  if (messages)
    _ExchangeErr->PutMsgPard(property.Ptr(), "QORPartImportedFace.Dev.CheckHolesRun3D",
                             QORPartCatalog::kImport, 2);
  PartTracePut(4, "Test de la Loop 3D avec la Tolerance Fichier et Standard \n");
  int kind = kGapNone;
  double gap = TestTrouCrv3DLoop(curves, curveOrientations, fileTolerance, standardTolerance,
                                 kErrorTolerance, kind);
  const char* key3D = nullptr;
  if (kind == kGapError && gap != 0.0) {
    BothCauses(kCauseError3D);
    QORPartFaceSpy::SetLargestHole(gap, 0);
    if (strict != 0)
      accepted = 0;
    key3D = "QORPartImportedFace.Dev.ErrorTol3D";
  } else if (kind == kGapFile && gap != 0.0) {
    BothCauses(kCauseFile3D);
    QORPartFaceSpy::SetLargestHole(gap, 0);
    key3D = "QORPartImportedFace.Dev.FicTol3D";
  } else if (kind == kGapStandard && gap != 0.0) {
    BothCauses(kCauseStandard3D);
    QORPartFaceSpy::SetLargestHole(gap, 0);
    key3D = "QORPartImportedFace.Dev.StandardTol3D";
  }
  if (key3D) {
    send(key3D, gap);
    PartTracePrint(4, "\n <<<<<< Le plus grand trou 3D = %f >>>>>> \n \n", gap);
  }

  // Must be reset, because TestTrouPCrv2DLoop writes kind only when it finds a gap. Otherwise the
  // class of the 3D gap would be taken for a 2D result and the thin test would be skipped.
  kind = kGapNone;
  if (messages)
    _ExchangeErr->PutMsgPard(property.Ptr(), "QORPartImportedFace.Dev.CheckHolesRun2D",
                             QORPartCatalog::kImport, 2);
  PartTracePut(4, "Test de la Loop 2D avec la Tolerance Fichier et Standard \n");
  gap = TestTrouPCrv2DLoop(pcurves, pcurveOrientations, fileTolerance, standardTolerance,
                           kErrorTolerance, kind);
  int thin = kThinNormal;
  bool thinTested = false;
  const char* key2D = nullptr;
  if (kind == kGapError) {
    if (gap != 0.0) {
      BothCauses(kCauseError2D);
      QORPartFaceSpy::SetLargestHole(gap, 1);
    }
    if (strict != 0)
      accepted = 0;
    key2D = "QORPartImportedFace.Dev.ErrorTol2D";
  } else if (kind == kGapFile) {
    if (gap != 0.0) {
      BothCauses(kCauseFile2D);
      QORPartFaceSpy::SetLargestHole(gap, 1);
    }
    key2D = "QORPartImportedFace.Dev.FicTol2D";
  } else if (kind == kGapStandard) {
    if (gap != 0.0) {
      BothCauses(kCauseStandard2D);
      QORPartFaceSpy::SetLargestHole(gap, 1);
    }
    key2D = "QORPartImportedFace.Dev.StandardTol2D";
  } else {
    // Stays 0 for a null loop, so the thin test is then left out, as it is for a loop that is not
    // outer.
    short outer = 0;
    if (loop)
      loop->IsOuterLoop(&outer);
    if (outer != 0) {
      double area = 0.0;
      thin = CheckThin2DLoop(pcurves, pcurveOrientations, _SurfaceParamReversed, area);
      thinTested = true;
      QORPartFaceSpy::SetParamArea(area);
      // Across a seam the p-curves jump in the parameter plane, so the sampled polygon does not
      // follow the real outline and its verdict is ignored. The flag is set by TestTrouPCrv2DLoop
      // just above, and nothing in these checks sets it back to 0. The area has already been
      // recorded by then.
      if (_SeamCrossed == 0) {
        int cause = -1;
        if (thin == kThinThin)
          cause = kCauseThin;
        else if (thin == kThinPointed)
          cause = kCausePointed;
        else if (thin == kThinWrongOrientation)
          cause = kCauseOrientation;
        if (cause >= 0) {
          QORPartFaceSpy::AddCause(cause);
          if (strict == 3)
            accepted = 0;
        }
      }
    }
  }
  if (key2D) {
    send(key2D, gap);
    PartTracePrint(4, "\n <<<<<< Le plus grand trou 2D = %f >>>>>> \n \n", gap);
  }
  // Each detailed run appends exactly one status, even when the thin test was skipped. It is 1
  // only for a wrongly turning loop without a seam crossing.
  _LoopCheckStatuses.Append(thinTested && thin == kThinWrongOrientation && _SeamCrossed == 0 ? 1
                                                                                             : 0);
  return accepted;
}

// Measures the distance from where curve a is left to where curve b is entered. A null curve gives
// 0 and leaves kind alone. Mode 0 sorts the gap into classes for the 3D loop test; mode 1 serves
// the seam test and reports only gaps above the file tolerance.
double QORPartImportedFace::IsContinu3D(QORCurve* a, QORCurve* b, QORRawCollint* orientations,
                                        double fileTolerance, double standardTolerance, int& kind,
                                        int ia, int ib, int mode) {
  if (!a || !b)
    return 0.0;
  // A forward curve is left at its end point and a reversed one at its start point; the entry side
  // below is the mirror of this.
  const QORMathPoint exit = Entry(orientations, ia) == 1 ? a->GetEndPoint() : a->GetStartPoint();
  const QORMathPoint entry = Entry(orientations, ib) == 1 ? b->GetStartPoint() : b->GetEndPoint();
  const double d = Distance(exit, entry);
  double gap = 0.0;
  if (mode == 0) {
    // With a resolution of 0.001 and a file tolerance of 0.01, a distance of 0.0005 gives 0, 0.005
    // gives a standard gap and 0.02 a file gap. If the file tolerance is not above the resolution,
    // the middle class cannot occur.
    if (d <= standardTolerance) {
      gap = 0.0;
    } else if (d <= fileTolerance) {
      kind = kGapStandard;
      gap = d;
    } else {
      kind = kGapFile;
      gap = d;
    }
  } else {
    // Mode 1 has no standard class: with the same tolerances, 0.005 counts as touching and only
    // 0.02 is returned as a gap.
    kind = kGapNone;
    if (d > fileTolerance) {
      kind = kGapFile;
      gap = d;
    }
  }
  if (gap != 0.0)
    PartTracePrint(6, "<E> il y a un trou de %f entre la Courbe N%d et Courbe N%d en 3D\n", gap, ia,
                   ib);
  return gap;
}

// Same classes as mode 0 of IsContinu3D, but the distance is taken between surface parameters, so
// the tolerances are compared with parameter values and not with lengths in space.
double QORPartImportedFace::IsContinu2D(QORPCurve* a, QORPCurve* b, QORRawCollint* orientations,
                                        double fileTolerance, double standardTolerance, int& kind,
                                        int ia, int ib) {
  if (!a || !b)
    return 0.0;
  const QORSurParam exit =
      Entry(orientations, ia) == 1 ? a->GetHighSurParam() : a->GetLowSurParam();
  const QORSurParam entry =
      Entry(orientations, ib) == 1 ? b->GetLowSurParam() : b->GetHighSurParam();
  const double d = exit.DistanceTo(entry);
  double gap = 0.0;
  if (d <= standardTolerance) {
    gap = 0.0;
  } else if (d <= fileTolerance) {
    kind = kGapStandard;
    gap = d;
  } else {
    kind = kGapFile;
    gap = d;
  }
  if (gap != 0.0)
    PartTracePrint(6, "<E> il y a un trou de %f entre la Courbe N%d et Courbe N%d en 2D\n", gap, ia,
                   ib);
  return gap;
}

// Returns the largest gap and puts its class in kind. A null or empty list returns 0 and leaves
// kind unchanged, so the caller must initialise it.
double QORPartImportedFace::TestTrouCrv3DLoop(QORListPtrQORCurve* curves,
                                              QORRawCollint* orientations, double fileTolerance,
                                              double standardTolerance, double errorTolerance,
                                              int& kind) {
  if (!curves)
    return 0.0;
  const int n = curves->Size();
  if (n == 0) {
    PartTracePut(1, "QORPartImportedFace::TestTrouCrv3DLoop:  liste vide\n");
    return 0.0;
  }
  double largest = 0.0;
  auto measure = [&](int ia, int ib) {
    int pairKind = kGapNone;
    const double gap = IsContinu3D((*curves)[ia], (*curves)[ib], orientations, fileTolerance,
                                   standardTolerance, pairKind, ia, ib, 0);
    // The class is stored together with the gap, so kind describes the largest gap and not the
    // last one measured. Among equal gaps the first wins.
    if (gap != 0.0 && gap > largest) {
      largest = gap;
      kind = pairKind;
    }
  };
  for (int i = 2; i <= n; ++i)
    measure(i - 1, i);
  // Closes the loop from the last curve to the first. With a single curve this compares its end
  // with its own start.
  measure(n, 1);
  // Overrides the class by size alone: with a file tolerance of 1.0, a gap of 0.6 is first classed
  // as standard and becomes an error here.
  if (largest > errorTolerance)
    kind = kGapError;
  return largest;
}

// Works like the 3D loop test, except that a gap above the file tolerance is checked in space
// before it counts. It also sets _SeamCrossed, which CheckHolesRun reads afterwards.
double QORPartImportedFace::TestTrouPCrv2DLoop(QORListPtrQORPCurve* pcurves,
                                               QORRawCollint* orientations, double fileTolerance,
                                               double standardTolerance, double errorTolerance,
                                               int& kind) {
  if (!pcurves)
    return 0.0;
  const int n = pcurves->Size();
  if (n == 0) {
    PartTracePut(1, "QORPartImportedFace::TestTrouPCrv2DLoop:  liste vide\n");
    return 0.0;
  }
  double largest = 0.0;
  auto compete = [&](double gap, int gapKind) {
    if (gap != 0.0 && gap > largest) {
      largest = gap;
      kind = gapKind;
    }
  };
  // A gap above the file tolerance whose 3D ends meet is a crossing of the surface's seam.
  auto seamTest = [&](int ia, int ib, double gap, const char* coincident) {
    PartTracePut(4, "   On est peut etre sur une couture, alors on teste les points 3D\n");
    int kind3D = kGapNone;
    // Mode 1 compares the 3D ends of the same two p-curves. On a cylinder whose u jumps from 6.283
    // to 0, the 2D gap is 6.283 but the 3D distance is about 0; the pair is then a seam crossing
    // and does not enter the largest gap.
    const double gap3D = IsContinu3D((*pcurves)[ia], (*pcurves)[ib], orientations, fileTolerance,
                                     standardTolerance, kind3D, ia, ib, 1);
    if (gap3D != 0.0) {
      // It is the parameter gap that competes, not the 3D distance, so the returned maximum stays
      // in one unit. The 3D test only supplies the class.
      compete(gap, kind3D);
    } else {
      PartTracePut(4, coincident);
      _SeamCrossed = 1;
    }
  };
  for (int i = 2; i <= n; ++i) {
    int pairKind = kGapNone;
    const double gap = IsContinu2D((*pcurves)[i - 1], (*pcurves)[i], orientations, fileTolerance,
                                   standardTolerance, pairKind, i - 1, i);
    if (pairKind == kGapFile)
      seamTest(i - 1, i, gap, "                 Les points 3D sont confondus\n");
    else
      compete(gap, pairKind);
  }
  int closingKind = kGapNone;
  const double closing = IsContinu2D((*pcurves)[n], (*pcurves)[1], orientations, fileTolerance,
                                     standardTolerance, closingKind, n, 1);
  if (closingKind == kGapFile)
    seamTest(n, 1, closing, "                Les points 3D sont confondus\n");
  if (largest > errorTolerance)
    kind = kGapError;
  return largest;
}

// Builds a closed polygon from samples of the p-curves and judges its signed area first, its
// sharpest turn second. A missing list, an empty list or a null p-curve gives the normal result
// and leaves area untouched.
int QORPartImportedFace::CheckThin2DLoop(QORListPtrQORPCurve* pcurves, QORRawCollint* orientations,
                                         int faceReversed, double& area) {
  if (!pcurves)
    return kThinNormal;
  const int n = pcurves->Size();
  if (n == 0) {
    PartTracePut(1, "QORPartImportedFace::CheckThinLoops:  liste vide\n");
    return kThinNormal;
  }
  const double r = GetResolution();
  std::vector<double> u;
  std::vector<double> v;
  u.reserve(static_cast<std::size_t>(n) * kSamples);
  v.reserve(static_cast<std::size_t>(n) * kSamples);
  double uMin = 1.0e7;
  double vMin = 1.0e7;
  double uMax = -1.0e7;
  double vMax = -1.0e7;
  for (int p = 1; p <= n; ++p) {
    QORPCurve* pcurve = (*pcurves)[p];
    if (!pcurve)
      return kThinNormal;
    const QORCrvLimits limits = pcurve->GetLimits();
    const double t0 = limits.GetLowParam();
    const double t1 = limits.GetHighParam();
    const int m = (t1 - t0 < 10.0 * r) ? kFewSamples : kSamples;
    const bool along = Entry(orientations, p) == 1;
    for (int j = 0; j < m; ++j) {
      // Samples lie strictly inside the span: 10 samples sit at 1/11 to 10/11, 2 samples at 1/3
      // and 2/3, in falling order for a reversed p-curve. Leaving out the ends avoids double
      // points where curves meet, but cuts the corners: a unit square gives an area of about
      // 0.983.
      const double fraction =
          along ? static_cast<double>(j + 1) / (m + 1) : static_cast<double>(m - j) / (m + 1);
      const QORSurParam uv = pcurve->EvalSurParam(t0 + fraction * (t1 - t0));
      u.push_back(uv.GetParamU());
      v.push_back(uv.GetParamV());
      uMin = std::min(uMin, uv.GetParamU());
      uMax = std::max(uMax, uv.GetParamU());
      vMin = std::min(vMin, uv.GetParamV());
      vMax = std::max(vMax, uv.GetParamV());
    }
  }
  const int count = static_cast<int>(u.size());
  // Wraps indices around the closed polygon. The extra addition is needed because % keeps the sign
  // of a negative operand: with 20 points, index -2 becomes 18.
  auto at = [&](int k) { return static_cast<std::size_t>(((k % count) + count) % count); };

  double sum = 0.0;
  // Trapezoid sum over the edges, including the one from the last point to the first. It is
  // positive for a counterclockwise polygon: the square (0,0), (1,0), (1,1), (0,1) gives a sum of
  // 2 and an area of 1.
  for (int k = 0; k < count; ++k)
    sum += (u[at(k)] - u[at(k + 1)]) * (v[at(k)] + v[at(k + 1)]);
  area = sum / 2.0;
  // On a reversed face the outer loop is expected to run the other way in the parameter plane.
  // Flipping the sign makes a positive area mean the right direction for both kinds of face.
  if (faceReversed != 0)
    area = -area;
  PartTracePrint(0, "QORPartImportedFace::CheckThin2DLoop:  aire=%f\n", area);

  // How close the polygon comes to turning back on itself.
  double pointed = 10000.0;
  auto turnBack = [&](int k, int k1, int k2) {
    const std::size_t i0 = at(k);
    const std::size_t i1 = at(k1);
    const std::size_t i2 = at(k2);
    // Goes on only if the third point lies behind the first one in both u and v, as seen from the
    // step to the second. A spike parallel to a parameter axis has a zero product and is not
    // measured.
    if (!((u[i2] - u[i0]) * (u[i1] - u[i0]) < 0.0 && (v[i2] - v[i0]) * (v[i1] - v[i0]) < 0.0))
      return;
    const double du = u[i1] - u[i0];
    const double dv = v[i1] - v[i0];
    const double a = u[i2] - u[i1];
    const double b = v[i2] - v[i1];
    const double length = std::sqrt(a * a + b * b);
    // Guards the division below against a second step of almost no length.
    if (!(length > r))
      return;
    // Distance of the first point from the line through the other two. For (0,0), (1,1), (-1,-0.9)
    // it is 0.1 / 2.759, about 0.036; a small value means the path returns almost onto itself.
    const double distance = std::fabs(b * du - a * dv) / length;
    if (distance < pointed && std::sqrt(du * du + dv * dv) > r)
      pointed = distance;
  };
  // Each point is tested along both directions of the polygon, since the distance depends on which
  // side of the spike the first point lies.
  for (int k = 0; k < count; ++k) {
    turnBack(k, k + 1, k + 2);
    turnBack(k, k - 1, k - 2);
  }

  // Area of a strip as long as the larger parameter extent and half a resolution wide. Extents of
  // 100 by 10 with a resolution of 0.001 give 0.05: an area of -0.2 is a wrong orientation, 0.03
  // is thin, and 0.2 goes on to the pointed test.
  const double threshold = std::max(uMax - uMin, vMax - vMin) * r * 0.5;
  // Must come before the thin test, whose single upper bound would also catch clearly negative
  // areas.
  if (area < -threshold) {
    PartTracePut(0, "QORPartImportedFace::CheckThin2DLoop: Wrong orientation of face");
    return kThinWrongOrientation;
  }
  if (area < threshold) {
    PartTracePut(0, "QORPartImportedFace::CheckThin2DLoop: Thin face");
    return kThinThin;
  }
  // If no turn qualified, pointed still holds its large starting value and the loop counts as
  // normal.
  if (pointed < r) {
    PartTracePrint(0, "QORPartImportedFace::CheckThin2DLoop:  Sharp face: dist=%f\n", pointed);
    return kThinPointed;
  }
  return kThinNormal;
}
