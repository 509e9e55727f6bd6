// Curve tools: p-curves of boundary curves on a grid of surface patches, by lay-down and by
// normal projection.
#include "QORPartCurveTools.h"

#include "QORDXStats.h"
#include "QOREnvironment.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORGeoFactory.h"
#include "QORLayDownCrvSur.h"
#include "QORListOfProjectionCrvSur.h"
#include "QORMultiSurface.h"
#include "QORPartCurveToolsSupport.h"
#include "QORPartFaceSpy.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"
#include "QORSoftwareConfiguration.h"
#include "QORUnicodeString.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

using QORPartCurveToolsSupport::LengthOf;
using QORPartCurveToolsSupport::ScopedOperator;

namespace {

// Statistics of the two roads.
constexpr int kPosageEvent = 9;
constexpr int kPosageTimer = 4;
// Events, timers and memory measures are numbered separately: the 5 here goes to the memory calls,
// while the projection's 5 goes to the timer calls.
constexpr int kPosageMemory = 5;
constexpr int kPCurveLengthTimer = 37;
constexpr int kProjectionEvent = 10;
constexpr int kProjectionTimer = 5;
constexpr int kProjectionMemory = 6;

// Boundaries shorter than this many resolutions are points.
constexpr double kPointLikeFactor = 2.0;
// With the simplification setting, laid p-curves denser than this many arcs per unit length (and
// of more than one arc) are refitted.
constexpr double kDenseArcsPerLength = 100.0;
// The arc-growth warning appears above this many times the p-curves per curve.
constexpr int kArcGrowthFactor = 5;

// Starts a timer and a memory measure of the current statistics, and stops them when it goes.
class StatsScope {
public:
  // A negative memory number means that only the timer runs, as for the p-curve length timer.
  StatsScope(int timer, int memory) : _timer(timer), _memory(memory) {
    if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent()) {
      stats->StartTimer(_timer);
      if (_memory >= 0)
        stats->StartMemoryUsed(_memory);
    }
  }
  // Runs on every way out of the scope, including early returns and exceptions, so a started timer
  // is also ended. The memory test mirrors the constructor's.
  ~StatsScope() {
    if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent()) {
      stats->EndTimer(_timer);
      if (_memory >= 0)
        stats->EndMemoryUsed(_memory);
    }
  }
  // A copy would end the same timer a second time, so copying is ruled out.
  StatsScope(const StatsScope&) = delete;
  StatsScope& operator=(const StatsScope&) = delete;

private:
  int _timer;
  int _memory;
};

void CountEvent(int id) {
  if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
    stats->Add(id, 1.0);
}

// The loop messages of both roads go from sink level 2 up, under an empty element property.
QORExchangeErr* LoopSink() {
  // Null below level kErrors. Posage also uses this as its test of whether the arc counts for the
  // texts are worth computing.
  QORExchangeErr* sink = GetExchangeErr();
  return sink && sink->GetCurLevel() >= QORPartMessageLevel::kErrors ? sink : nullptr;
}

void SendLoop(const char* key) {
  if (QORExchangeErr* sink = LoopSink())
    sink->PutMsgPard(nullptr, key, QORPartCatalog::kImport, QORPartMessageLevel::kErrors);
}

void SendLoop(const char* key, int value) {
  if (QORExchangeErr* sink = LoopSink())
    sink->PutMsgPard(nullptr, key, QORPartCatalog::kImport, QORPartMessageLevel::kErrors, value);
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The result is cut at 511 characters plus the terminator, so longer texts lose their end. Posage
// therefore formats the support's class name separately and appends it.
std::string Format(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  return buffer;
}

// The numbered texts of the lay-down go through the sink's text test.
void SendTest(const std::string& text) {
  if (QORExchangeErr* sink = LoopSink())
    sink->TestMsgErr(QORUnicodeString(text.c_str()));
}

// The "POSAGE" texts go as plain text at level 4.
void SendPosageText(const std::string& text) {
  if (QORExchangeErr* sink = LoopSink())
    sink->PutUnicodeMessage(QORUnicodeString(text.c_str()), QORPartMessageLevel::kTexts,
                            QORExchangeErr::kDetailTextKind);
}

// The face record of the dump gets an entry for a boundary that gave no p-curve.
// A point-like boundary takes the place of one edge: the record moves on to the next.
void RecordNoPCurve(bool pointLike, double length) {
  if (!QORPartFaceSpy::IsRecording())
    return;
  QORPartFaceSpy::AddNoPCurveRecord(pointLike ? 1 : 0, length);
  if (pointLike)
    QORPartFaceSpy::NextEdge();
}

QORSoftwareConfiguration_var FreshConfiguration() {
  return QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
}

// The total length test of both roads when no p-curve came: 0 nothing found, -1 point-like.
int NothingFound(QORPartCurveTools& tools, const QORListPtrQORCurve* curves, double resolution,
                 const char* notFoundTrace, const char* pointTrace) {
  // Adds up the lengths of all the boundaries, so several tiny curves are judged together. For r =
  // 0.001, a total of 0.0015 gives -1 and a total of 0.002 gives 0, since the comparison is
  // strict. A NaN length also gives 0.
  const double total = tools.GetCurvesLength(curves);
  const bool pointLike = total < kPointLikeFactor * resolution;
  PartTracePut(2, pointLike ? pointTrace : notFoundTrace);
  RecordNoPCurve(pointLike, total);
  return pointLike ? -1 : 0;
}

// The number of arcs of a curve with a knot vector; 0 without one.
int ArcsOf(const QORCurve* curve) {
  // The curve must not be null; callers test it first.
  const QORKnotVector knots = curve->GetKnotVector();
  return knots.IsValid() ? knots.GetNumberOfArcs() : 0;
}

// The ten lines of the warning triangle of the arc growth.
const char* const kTriangle[] = {
    "                              /\\",       "                             /  \\",
    "                            /    \\",     "                           /  !!  \\",
    "                          /   !!   \\",   "                         /    !!    \\",
    "                        /     !!     \\", "                       /            \\",
    "                      /      !!      \\", "                     /________________\\",
};

} // namespace

// Lays all the curves on the grid of patches in one operation and sorts the p-curves into one list
// per curve. When no p-curve comes out, the status is -1 for point-like boundaries and 0
// otherwise; an exception also gives 0.
int QORPartCurveTools::Posage(QORListPtrQORSurface* surfaces, QORListPtrQORCurve* curves,
                              QORListPtrQORPCurve** pcurveLists, int nbU, int nbV, int* nbPCurves,
                              int* flag, QORPartInterface* engine, double* largestDistance,
                              int* curveIndex, int* surfaceIndex) {
  // The outputs are cleared before the arguments are tested, so an early return leaves a defined
  // count and flag.
  if (nbPCurves)
    *nbPCurves = 0;
  if (flag)
    *flag = 0;
  if (!curves || !surfaces || !engine || !pcurveLists)
    return 0;
  QORGeoFactory_var container = engine->GetGeometricContainer();
  if (!container)
    return 0;
  PartTracePut(4, "Calcul des pcurves par posage\n");
  int status = 1;
  StatsScope stats(kPosageTimer, kPosageMemory);
  CountEvent(kPosageEvent);
  int made = 0;
  try {
    // The grid stays null when a dimension is below 1 or there are no surfaces, and one test below
    // covers this together with an invalid grid.
    QORMultiSurface_var grid;
    if (nbU >= 1 && nbV >= 1 && surfaces->Size() >= 1)
      grid = QORMultiSurface_var::Adopt(new QORMultiSurface(nbU, nbV, *surfaces));
    if (!grid || !grid->IsValid()) {
      PartTracePut(2, "<E> CreateEdgesM2Y7NewProj::Posage: Echec dans la creation de la "
                      "MultiSurface \n");
      SendLoop("QORPartImportedLoop.Error.MultiSurf");
      return status;
    }
    ScopedOperator<QORLayDownCrvSur> layDown(CreateLayDownCrvSur(
        container.Ptr(), FreshConfiguration().Ptr(), curves, grid.Ptr(), QORSkillFull));
    if (!layDown) {
      PartTracePut(2, "<E> CreateEdgesM2Y7NewProj::Posage: Echec dans la creation de "
                      "l'operateur QORIPGMLayDownCrvSur \n");
      SendLoop("QORPartImportedLoop.Error.Posage");
      return status;
    }
    const double r = container->GetResolution();
    layDown->Run();
    const double global = layDown->GetGlobalDistance();
    // A negative global distance is not a measurement here; it is passed to the caller through the
    // flag.
    if (global < 0.0 && flag)
      *flag = 1;
    if (global > r)
      SendTest(Format("[8880] Le posage a detecte une distance loop-surface : %g", global));
    int i = -1, iU = -1, iV = -1;
    const double largest = layDown->GetLargestDistance(i, iU, iV);
    if (largestDistance)
      *largestDistance = largest;
    // The two indices are written only when the largest distance exceeds the resolution, so the
    // caller must give them starting values.
    if (largest > r) {
      if (curveIndex)
        *curveIndex = i;
      // Turns the patch's zero-based row and column into a number starting at 1, with V running
      // fastest. With nbV = 3, iU = 1 and iV = 2 the patch is 1 * 3 + 2 + 1 = 6.
      if (surfaceIndex)
        *surfaceIndex = iU * nbV + iV + 1;
      SendTest(Format("[8888] Le posage a detecte une distance surface - courbe No. %d : %g", i,
                      largest));
    }

    // The array must have at least one entry per curve. Lists the caller brought are emptied and
    // reused, missing ones are created and stay with the caller. This comes after the run, so a
    // failure to build the grid or the operator leaves the array untouched.
    const int n = curves->Size();
    for (int c = 0; c < n; ++c) {
      if (pcurveLists[c])
        pcurveLists[c]->RemoveAll();
      else
        pcurveLists[c] = new QORListPtrQORPCurve;
    }
    const bool texts = LoopSink() != nullptr;
    int curveArcs = 0, pcurveArcs = 0;
    if (texts)
      for (int c = 1; c <= n; ++c)
        if ((*curves)[c])
          curveArcs += ArcsOf((*curves)[c]);

    const bool simplify = QORPartSettings::Loaded()._CurveTools.QORDXSimplifyPNurbsWithFitting != 0;
    for (int k = 1; k <= layDown->GetNumberOfPCurves(); ++k) {
      QORPCurve* pcurve = layDown->GetPCurve(k);
      // Unlike k and the curve list, this index starts at 0, so it addresses pcurveLists directly.
      // The range test protects that access.
      const int from = layDown->GetFromCurveIndex(k);
      if (!pcurve || from < 0 || from >= n) {
        PartTracePut(2, "<E> CreateEdgesM2Y7NewProj::Posage: "
                        "QORIPGMLayDownCrvSur::GetFromCurveIndex() a renvoye une valeur "
                        "invalide.\n");
        continue;
      }
      {
        // The scope lasts to the end of this block, so the timer also covers the texts and a
        // possible refit, not just the length.
        StatsScope lengthTimer(kPCurveLengthTimer, -1);
        const double length = LengthOf(pcurve);
        const int arcs = ArcsOf(pcurve);
        // The length test keeps the division away from zero and also rejects a NaN length. For
        // example, 250 arcs over a length of 2 give a density of 125, above the limit of 100,
        // while 50 arcs over the same length give 25 and leave the p-curve as it is.
        if (length > r && arcs >= 1) {
          const double density = arcs / length;
          if (texts) {
            // Counted before any refit, so the final report compares the arcs of the laid
            // p-curves, not those of their replacements.
            pcurveArcs += arcs;
            std::string text = Format("         >>>>>>>>>>> POSAGE >> PCurve No.   %d  >>>  %d "
                                      "arcs sur  %g mm soit >>>  %g arcs par mm.",
                                      made, arcs, length, density);
            if (const QORSurface* support = pcurve->GetSupport())
              text += Format(" la surface de la PCurve est %s", support->IsA());
            SendPosageText(text);
          }
          // A dense laid p-curve is replaced by its fit (a p-NURBS on the same support).
          if (simplify && arcs > 1 && density > kDenseArcsPerLength)
            if (QORCurve* fitted = GlobalCreate3DCurve_Fitted(pcurve)) {
              // The fit comes back as a general curve. Only a p-curve can take the laid one's
              // place; any other result is removed and the laid p-curve is kept.
              if (QORPCurve* refitted = dynamic_cast<QORPCurve*>(fitted)) {
                container->Remove(pcurve);
                pcurve = refitted;
              } else {
                container->Remove(fitted);
              }
            }
        }
      }
      // Appended only after the possible exchange, so the list does not receive a p-curve that was
      // just removed from the container.
      pcurveLists[from]->Append(pcurve);
      ++made;
      // Updated at each step, so the caller's count matches the lists even if an exception ends
      // the loop early.
      if (nbPCurves)
        *nbPCurves = made;
    }

    if (texts) {
      // Also keeps the ratio below from dividing by zero arcs.
      if (curveArcs < 1 || pcurveArcs < 1) {
        PartTracePut(2, "<E> CreateEdgesM2Y7NewProj::Posage: "
                        "QORIPGMLayDownCrvSur::GetFromCurveIndex() a renvoye une valeur "
                        "invalide.\n");
      } else {
        // With 300 arcs on the p-curves against 200 on the curves, the ratio is 1.5 and the growth
        // +50 %. The plus sign is added by hand, since a negative number prints its own sign.
        const double ratio = static_cast<double>(pcurveArcs) / curveArcs;
        const double growth = (ratio - 1.0) * 100.0;
        SendPosageText(Format("         >>>>>>>>>>> POSAGE >>>>>>>>>>>>>>>>>>>> %d  arcs sur PC "
                              "contre   %d arcs sur courbes 3D d'origine - soit une evolution de "
                              ">>>  %s%g %% ",
                              pcurveArcs, curveArcs, growth > 0.0 ? "+" : "", growth));
        if (ratio > kArcGrowthFactor * (made / n)) {
          for (const char* line : kTriangle)
            SendPosageText(line);
          SendPosageText(Format("         > > > > > > > > > > > > > >     %g    FOIS + D'ARCS "
                                "DANS LES PCURVES APRES POSAGE !!! ",
                                ratio));
        }
      }
    }

    if (made == 0) {
      status = NothingFound(*this, curves, r,
                            "<E> CreateEdgesM2Y7NewProj::Posage: QORIPGMLayDownCrvSur n'a rien "
                            "trouve\n",
                            "CreateEdgesM2Y7NewProj::Posage: courbe 3D ponctuelle rencontree\n");
      if (status < 0)
        SendLoop("QORPartImportedLoop.Info.PosagePCurveNulle");
    } else {
      // One curve may give several p-curves, so this count shows a shortage only when it falls
      // below the number of curves.
      if (made < n)
        SendLoop("QORPartImportedLoop.Warning.PbPosage");
      SendLoop("QORPartImportedLoop.Info.oNbPCurves", made);
    }
  } catch (...) {
    // The exception ends here and becomes status 0; p-curves already appended stay in their lists.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    SendLoop("QORPartImportedLoop.Info.PosageException");
    PartTracePut(2, "<E> Execption capturee dans QORPartCurveTools::Posage()\n");
    status = 0;
  }
  return status;
}

// Does the work of Posage by normal projection, on the plain surface list instead of a
// multi-surface. The array of lists may be null here; the status has the same meanings when no
// p-curve is kept.
int QORPartCurveTools::Projection(QORListPtrQORSurface* surfaces, QORListPtrQORCurve* curves,
                                  QORListPtrQORPCurve** pcurveLists, int nbU, int nbV,
                                  int* nbPCurves, double tolerance, double* largestDistance,
                                  QORPartInterface* engine, int* curveIndex, int* surfaceIndex) {
  // Read once per process, on first use.
  static const bool disabled = QORGetEnv("QORDXDisableProjectionAfterLayDown") != nullptr;
  if (nbPCurves)
    *nbPCurves = 0;
  if (!curves || !surfaces || !engine)
    return 0;
  QORGeoFactory_var container = engine->GetGeometricContainer();
  if (!container)
    return 0;
  PartTracePut(4, "Calcul des pcurves par projection\n");
  int status = 1;
  CountEvent(kProjectionEvent);
  StatsScope stats(kProjectionTimer, kProjectionMemory);
  try {
    ScopedOperator<QORListOfProjectionCrvSur> projection(
        QORCreateProjection(container.Ptr(), FreshConfiguration().Ptr(), curves, surfaces, nbU, nbV,
                            nullptr, QORSkillFull));
    if (!projection) {
      PartTracePut(2, "<E> CreateEdgesM2Y7NewProj: Echec dans la creation de l'operateur "
                      "QORListOfProjectionCrvSur \n");
      SendLoop("QORPartImportedLoop.Error.ProjCrvSur");
      return 0;
    }
    // A negative tolerance means that the operator keeps its own.
    if (tolerance >= 0.0)
      projection->SetTolerance(tolerance);
    projection->Run();
    int i = -1, s = -1;
    const double largest = projection->GetLargestDistance(i, s);
    if (largestDistance)
      *largestDistance = largest;
    // Both indices are passed on exactly as the operator gives them, whatever the distance,
    // whereas Posage writes them only above the resolution and renumbers the patch.
    if (curveIndex)
      *curveIndex = i;
    if (surfaceIndex)
      *surfaceIndex = s;
    // Stays 0 when the environment variable is set or the array is null. The projection has still
    // run, so the distance and the indices are filled, and the status then comes from
    // NothingFound.
    int made = 0;
    // A null array keeps nothing, as the setting does: the face-edge road calls this road again
    // with the array it freed after a failed lay-down.
    if (!disabled && pcurveLists)
      made = projection->FillPCurveLists(pcurveLists, curves->Size());
    if (nbPCurves)
      *nbPCurves = made;
    // P-curves that no list kept would stay in the container with no owner.
    if (made == 0)
      for (int k = 1; k <= projection->GetNumberOfPCurves(); ++k)
        container->Remove(projection->GetPCurve(k));
    // The operator is released only now, because the loop above still reads its p-curves.
    projection.Reset();
    if (made == 0)
      return NothingFound(*this, curves, container->GetResolution(),
                          "<E> CreateEdgesM2Y7NewProj: QORListOfProjectionCrvSur n'a rien "
                          "trouve\n",
                          "CreateEdgesM2Y7NewProj: courbe 3D ponctuelle rencontree\n");
    SendLoop("QORPartImportedLoop.Info.NbPCurves", made);
  } catch (...) {
    // As in Posage, the exception is reported and turned into status 0, not thrown on.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(2, "<E> Execption capturee dans QORPartCurveTools::Projection()\n");
    SendLoop("QORPartImportedLoop.Error.ProjCrvSur");
    status = 0;
  }
  return status;
}
