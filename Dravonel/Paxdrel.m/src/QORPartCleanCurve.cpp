// The curve cleaner and the loop cleaning and re-join of a shell's faces.
#include "QORPartCleanCurve.h"

#include "QORCurvesImprovement.h"
#include "QORDXImportGeomOptions.h"
#include "QORDXStats.h"
#include "QORDomain.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORHybAssemble.h"
#include "QORIExchangeProperty.h"
#include "QORLocalizer2DFrom3D.h"
#include "QORPCurve.h"
#include "QORPartCurveTools.h"
#include "QORPartCurveToolsSupport.h"
#include "QORPartNames.h"
#include "QORSoftwareConfiguration.h"
#include "QORSurface.h"
#include "QORTopCleanLoopOfFace.h"
#include "QORTopData.h"
#include "QORTopSkin.h"

#include <new>

using QORPartCurveToolsSupport::ScopedOperator;

namespace {

// Tolerances of the cleaner, in resolutions.
constexpr double kLargeFactor = 100.0;
constexpr double kMediumFactor = 10.0;
// Slightly above kMediumFactor, so the small edge length exceeds the join tolerance: with a
// resolution of 0.001 they are 0.0101 and 0.01.
constexpr double kSmallEdgeFactor = 10.1;
// A closed chain of two curves is cleaned only when one of them spans less than this.
constexpr double kShortSpanFactor = 10.0;
// A merged closed curve is cut in two when its half span is above this.
constexpr double kSplitFactor = 2.0;
// The angle, in degrees, between two pieces above which their joint is a corner.
constexpr int kCornerDegrees = 5;
// Results of the improvement merge with C2 continuity and demand tangent joins.
constexpr int kContinuity = 2;

// Statistics.
constexpr int kCleanEvent = 5;
constexpr int kCleanTimer = 12;
constexpr int kDeformationEvent = 18;
constexpr int kFaceCleanEvent = 6;
constexpr int kFaceCleanTimer = 13;

// Statuses.
constexpr int kNothingToClean = -1;
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kSkinFailed = 2;
constexpr int kSurfaceFailed = 3;
// CleanFaceJoin returns this when at least one face could not be cleaned and went on in its
// earlier form; the body is still usable as a result, unlike after kJoinFailed.
constexpr int kFaceKept = 4;
constexpr int kDeformationAbove = 5;
// Has the same value as kDeformationAbove. Run returns that one and CleanFaceJoin this one, so a 5
// can be read only by knowing which method gave it.
constexpr int kJoinFailed = 5;

void AddStat(int id, double value) {
  if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
    stats->Add(id, value);
}

// Times a scope or a stretch of it. Stop clears _running, so an explicit Stop followed by the
// destructor ends the timer once. Without current statistics both ends do nothing.
class Timer {
public:
  explicit Timer(int id) : _id(id) {
    if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
      stats->StartTimer(_id);
  }
  ~Timer() { Stop(); }
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  void Stop() {
    if (_running)
      if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
        stats->EndTimer(_id);
    _running = false;
  }

private:
  int _id;
  bool _running = true;
};

// The cleaner's messages go from sink level 2 up, with severity 2.
QORExchangeErr* CleanSink() {
  QORExchangeErr* sink = GetExchangeErr();
  return sink && sink->GetCurLevel() >= QORPartMessageLevel::kErrors ? sink : nullptr;
}

void Send(QORIExchangeProperty* property, const char* key) {
  if (QORExchangeErr* sink = CleanSink())
    sink->PutMsgPard(property, key, QORPartCatalog::kImport, QORPartMessageLevel::kErrors);
}

template <class Value>
void Send(QORIExchangeProperty* property, const char* key, Value value) {
  if (QORExchangeErr* sink = CleanSink())
    sink->PutMsgPard(property, key, QORPartCatalog::kImport, QORPartMessageLevel::kErrors, value);
}

} // namespace

// Takes over curveFlags, which the destructor deletes, but only borrows the curve list and the
// container. With a null container the tolerances are not computed here, and Run refuses to start.
QORPartCleanCurve::QORPartCleanCurve(QORGeoFactory* container, QORListPtrQORCurve* curves,
                                     QORRawCollint* curveFlags)
    : _ExchangeErr(GetExchangeErr()), _Container(container),
      _Configuration(new QORSoftwareConfiguration), _Curves(curves), _CurveFlags(curveFlags) {
  if (_Container) {
    _Resolution = _Container->GetResolution();
    _LargeTolerance = kLargeFactor * _Resolution;
    _MediumTolerance = kMediumFactor * _Resolution;
  }
}

// The order matters: the localizer was built on the face cells, so it goes first. The skin body is
// then read from the first cell before the list is emptied, since no other member keeps a pointer
// to it.
QORPartCleanCurve::~QORPartCleanCurve() {
  if (_Configuration)
    _Configuration->Release();
  if (_CurveFlags)
    _CurveFlags->RemoveAll();
  delete _CurveFlags;
  if (_Localizer)
    _Localizer->Remove();
  if (_FaceCells) {
    // The faces came from a skin made for the localizer alone.
    QORBody* skin =
        _FaceCells->Size() > 0 && (*_FaceCells)[1] ? (*_FaceCells)[1]->GetBody() : nullptr;
    _FaceCells->RemoveAll();
    delete _FaceCells;
    if (skin && _Container)
      _Container->Remove(skin);
  }
}

// Hands the result list over and forgets it, so the caller must delete it and a second call gives
// null. After a run that failed or found nothing to clean, a new cleaner gives null as well.
void QORPartCleanCurve::GetResult(QORListPtrQORCurve*& result) {
  result = _Result;
  _Result = nullptr;
}

// Gives each curve the flag 1 unless the constructor received flags, which are kept as they are;
// three curves get 1, 1, 1. _Curves must not be null, which both callers test first.
bool QORPartCleanCurve::MakeFlags() {
  if (_CurveFlags)
    return true;
  _CurveFlags = new (std::nothrow) QORRawCollint;
  if (!_CurveFlags)
    return false;
  for (int i = 1; i <= _Curves->Size(); ++i)
    _CurveFlags->Append(1);
  return true;
}

// Run must have replaced closure mode 2 by the answer of the chain test before this point, because
// any value other than 0 turns the closure switch on here.
void QORPartCleanCurve::Configure(QORCurvesImprovement& op) {
  op.SetInputOrder(0);
  // A limit of 0 means half the resolution, and the cleaner keeps that value for its test.
  if (_MaxDeformation == 0.0)
    _MaxDeformation = 0.5 * _Container->GetResolution();
  // Comes after the default is filled in, so that the operator and the later test in Run use the
  // same limit. With a resolution of 0.001, a limit of 0 has become 0.0005.
  op.SetMaxDeformation(_MaxDeformation);
  if (_ClosureMode != 0)
    op.SetClosureSwitch();
  op.SetContinuity(kContinuity);
  op.SetJoinContinuity(kContinuity);
  op.SetJoinTolerance(kMediumFactor * _Resolution, true);
  op.SetCornerSwitch();
  op.SetAngularTolerance(kCornerDegrees);
  op.SetOrientation(1);
  op.SetSmoothing(0);
  op.SetLargeTolerance(_LargeTolerance);
  op.SetModeFactor(_ModeFactor);
  op.SetMediumTolerance(_MediumTolerance);
}

// On kDone the caller owns op and must remove it; on failure op is null, as a half-configured
// operator is removed here.
int QORPartCleanCurve::CreateImprovementOperator(QORCurvesImprovement*& op) {
  op = nullptr;
  try {
    // The order of the tests protects MakeFlags, which reads the size of _Curves.
    if (!_Container || !_Curves || !MakeFlags())
      return kFailed;
    op = QORPGMCreateCurvesImprovement(_Configuration, _Container, _Curves, nullptr, _CurveFlags);
    if (!op)
      return kFailed;
    Configure(*op);
    return kDone;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    if (op)
      op->Remove();
    op = nullptr;
    return kFailed;
  }
}

// Does the same as CreateImprovementOperator, and also gives the operator a localizer on the
// support surface. A skin is built on that surface just to obtain faces for the localizer. Each
// failure removes op and sets it to null, so the caller has nothing to free.
int QORPartCleanCurve::CreateImprovementOperatorOnSurface(QORCurvesImprovement*& op) {
  op = nullptr;
  if (!_Container || !_SupportSurface || !_Curves || !MakeFlags())
    return kFailed;
  try {
    op = QORPGMCreateCurvesImprovement(_Configuration, _Container, _Curves, nullptr, _CurveFlags);
    if (!op)
      return kFailed;
    QORTopData_var data = QORTopData_var::Adopt(new QORTopData(_Configuration));
    ScopedOperator<QORTopSkin> skin(
        QORCreateTopSkin(_Container, data.Ptr(), _SupportSurface, nullptr));
    if (!skin) {
      op->Remove();
      op = nullptr;
      return kFailed;
    }
    try {
      skin->Run();
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      op->Remove();
      op = nullptr;
      // A skin that raises has its own status, while a skin that runs but yields no body gives the
      // general kFailed below.
      return kSkinFailed;
    }
    QORBody* body = skin->GetResult();
    if (!body) {
      op->Remove();
      op = nullptr;
      return kFailed;
    }
    if (!_FaceCells)
      _FaceCells = new QORListPtrQORCell;
    // Dimension 2 asks for the faces. The list is a member because the localizer receives it and
    // is still needed while the operator runs; the destructor finds the skin body through it.
    body->GetCells(2, *_FaceCells);
    _Localizer = QORCreateLocalizer2DFrom3D(_Container, _Configuration, _FaceCells, nullptr);
    op->SetLocalizer(_Localizer);
    Configure(*op);
    return kDone;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    if (op)
      op->Remove();
    op = nullptr;
    return kSurfaceFailed;
  }
}

// Merges the chain of curves and leaves the new list for GetResult. Input curves are not removed
// here, even when the result no longer holds them: CleanEdges does that through RemoveDropped. A
// status other than kDone means no result was stored, and curves made on the way are removed.
int QORPartCleanCurve::Run() {
  if (!_Curves || !_Container)
    return kFailed;
  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
  if (!tools)
    return kFailed;
  QORListPtrQORCurve results;
  // Mode 2 means that the closure is not known yet. It is settled before the two-curve test and
  // Configure, which both read the mode.
  if (_ClosureMode == 2)
    _ClosureMode = tools->IsClosedChain(_Container, _Curves, 0.0, 0.0);
  const int n = _Curves->Size();
  if (n < 2)
    return kNothingToClean;
  // Example with a resolution of 0.001: the limit is 0.01, so spans of 5 and 0.004 are cleaned,
  // while spans of 5 and 3 return kNothingToClean.
  if (n == 2 && _ClosureMode == 1) {
    const double shortSpan = kShortSpanFactor * _Resolution;
    if (!(tools->GetParamSpan((*_Curves)[1]) < shortSpan) &&
        !(tools->GetParamSpan((*_Curves)[2]) < shortSpan))
      return kNothingToClean;
  }

  int status = kFailed;
  QORCurvesImprovement* op = nullptr;
  Timer* timer = nullptr;
  // The curves the operator made: removed again unless the run succeeds.
  auto dropMade = [&] {
    // The operator may hand input curves back among its results. Those belong to the caller's
    // list, so only curves that are not found there are removed.
    for (int i = 1; i <= results.Size(); ++i)
      if (_Curves->Locate(results[i]) == 0)
        _Container->Remove(results[i]);
    results.RemoveAll();
  };
  try {
    int code = kFailed;
    if (_PCurveMode == 0)
      code = CreateImprovementOperator(op);
    else if (_PCurveMode == 1)
      code = CreateImprovementOperatorOnSurface(op);
    if (!op || code != kDone) {
      Send(nullptr, "QORPartCleanCurve.Warning.MemoryWarning");
      if (op)
        op->Remove();
      op = nullptr;
      status = code != kDone ? code : kFailed;
    } else {
      AddStat(kCleanEvent, 1.0);
      timer = new Timer(kCleanTimer);
      status = op->Run();
      if (status == kDone) {
        const double deformation = op->GetMaxDeformation();
        // A run that succeeded but moved the curves further than allowed is turned into a failure,
        // so its curves are dropped below. With a limit of 0.0005, a deformation of 0.0007 gives
        // status 5.
        if (deformation > _MaxDeformation) {
          status = kDeformationAbove;
          AddStat(kDeformationEvent, 1.0);
        }
        Send(nullptr, "QORPartCleanCurve.Info.Maxdef", deformation);
      }
      timer->Stop();
      QORListPtrQORCrvLimits limits;
      QORRawCollint first, last, orientation;
      // Fetched after a failed run too, because dropMade needs the list to know which curves to
      // remove. The limits come as separate objects that are of no use here and are deleted at
      // once.
      op->GetResults(results, limits, first, last, orientation);
      for (int i = 1; i <= limits.Size(); ++i)
        delete limits[i];
      if (status > 0)
        Send(nullptr, "QORPartCleanCurve.Warning.CleanCurvReturnCode", status);
      op->Remove();
      op = nullptr;
    }
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    if (timer)
      timer->Stop();
    Send(nullptr, "QORPartCleanCurve.Warning.CCVThrow");
    if (op)
      op->Remove();
    delete timer;
    dropMade();
    return kFailed;
  }
  delete timer;
  if (status != kDone) {
    dropMade();
    return status;
  }

  // A closed chain merged into one curve is offered for cutting. The split works on the curve and
  // a clone of it, and on success the result holds both, clone first. If it fails, the clone is
  // removed and the single curve remains a valid result.
  if (_ClosureMode == 1 && results.Size() == 1) {
    QORCurve* curve = results[1];
    QORCurve* copy = tools->CloneCurve(curve, _Container);
    if (copy && tools->SplitCurveInTwo(copy, curve, kSplitFactor * _Resolution) == 1) {
      results.RemoveAll();
      results.Append(copy);
      results.Append(curve);
    } else {
      Send(nullptr, "QORPartCleanCurve.Info.CurvSplitFailed");
      if (copy)
        _Container->Remove(copy);
    }
  }
  _Result = new (std::nothrow) QORListPtrQORCurve(results);
  if (!_Result) {
    dropMade();
    return kFailed;
  }
  return kDone;
}

// Removes the input curves that the result no longer uses. The search resumes at the last hit,
// which is quick while both lists share an order; a full search follows before removal, so a
// reordered curve is not lost. For input A, B, C and result A, D, it removes B and C.
void QORPartCleanCurve::RemoveDropped(QORGeoFactory* container, const QORListPtrQORCurve& input,
                                      const QORListPtrQORCurve& result) {
  int from = 1;
  for (int i = 1; i <= input.Size(); ++i) {
    QORCurve* curve = input[i];
    if (!curve)
      continue;
    const int at = result.Locate(curve, from);
    if (at > 0) {
      from = at;
      continue;
    }
    if (result.Locate(curve) == 0)
      container->Remove(curve);
  }
}

// Cleans the curve list of each edge in place, then appends them all to out in edge order. A
// failed cleaning only sends a message and leaves that edge its input curves, so kDone does not
// mean that each edge was merged. The caller receives out and must delete it.
int QORPartCleanCurve::CleanEdges(QORListPtrQORCurve** edges, int nbEdges, QORGeoFactory* container,
                                  QORListPtrQORCurve*& out, QORIExchangeProperty* loopProperty,
                                  QORListPtrQORIExchangeProperty* edgeProperties,
                                  double maxDeformation, double modeFactor) {
  (void)loopProperty;
  if (!edges || !container)
    return kFailed;
  out = new (std::nothrow) QORListPtrQORCurve(nbEdges > 0 ? nbEdges : 0);
  if (!out)
    return kFailed;
  for (int i = 1; i <= nbEdges; ++i) {
    // The edge array counts from 0 and the property list from 1, so edge i pairs edges[i - 1] with
    // property i.
    QORListPtrQORCurve*& list = edges[i - 1];
    QORIExchangeProperty* property =
        edgeProperties && i <= edgeProperties->Size() ? (*edgeProperties)[i] : nullptr;
    if (list && list->Size() > 1) {
      QORPartCleanCurve cleaner(container, list, nullptr);
      cleaner.SetMaxDeformation(maxDeformation);
      cleaner.SetModeFactor(modeFactor);
      // A loop of one edge must close on itself, so closure is imposed; with several edges Run
      // tests each chain.
      cleaner.SetClosureMode(nbEdges == 1 ? 1 : 2);
      cleaner.SetManyCurves(list->Size() > 30 ? 1 : 0);
      const int status = cleaner.Run();
      QORListPtrQORCurve* result = nullptr;
      cleaner.GetResult(result);
      if (status == kDone && result && result->Size() > 0) {
        // Must run before the list is overwritten, since the old content is what tells which
        // curves have been dropped.
        RemoveDropped(container, *list, *result);
        *list = *result;
      } else if (status == kDone) {
        Send(property, "QORPartCleanCurve.Warning.EmptyListEdge");
      } else {
        Send(property, "QORPartCleanCurve.Warning.CleanCurvReturnCode", status);
      }
      delete result;
    }
    if (list)
      for (int k = 1; k <= list->Size(); ++k)
        out->Append((*list)[k]);
  }
  return kDone;
}

// Answers 0 for a body with one domain that is a shell of one cell, otherwise a code naming the
// first test that failed. CleanFaceJoin relies on 5, a cell count other than 1, to choose the
// split.
int QORPartCleanCurve::CheckUniqueDomain(QORBody* body, QORIExchangeProperty* property) {
  if (!body)
    return 1;
  if (body->GetNumberOfDomains() != 1) {
    Send(property, "QORPartCleanCurve.Warning.ChkUnicDomain");
    return 2;
  }
  QORDomain* domain = body->GetDomain(1);
  if (!domain) {
    Send(property, "QORPartCleanCurve.Warning.ChkOneDomainPtr");
    return 3;
  }
  if (!domain->IsShell()) {
    Send(property, "QORPartCleanCurve.Warning.ChkIsNotAShell");
    return 4;
  }
  const int cells = domain->GetNumberOfCells();
  if (cells != 1) {
    Send(property, "QORPartCleanCurve.Warning.ChkUnicShell", cells);
    return 5;
  }
  if (!domain->GetCell(1)) {
    Send(property, "QORPartCleanCurve.Warning.ChkHaveCell");
    return 6;
  }
  return 0;
}

// Makes one body per face, each holding the shell's own face cell with its orientation reduced to
// -1 or 1. Cells of another dimension are skipped. On an error, bodies already made stay in out,
// and the caller must remove them.
int QORPartCleanCurve::SplitShellIntoFaces(QORGeoFactory* container, QORBody* body,
                                           QORListPtrQORBody& out) {
  if (!container || !body || body->GetNumberOfDomains() < 1 || !body->GetDomain(1))
    return 1;
  QORDomain* domain = body->GetDomain(1);
  for (int i = 1; i <= domain->GetNumberOfCells(); ++i) {
    short orientation = 1;
    QORCell* face = domain->GetCell(i, &orientation);
    if (!face)
      return 3;
    if (face->GetDimension() != 2)
      continue;
    QORBody* alone = container->CreateBody(1, "Unknown");
    if (!alone)
      return 4;
    QORDomain* shell = alone->CreateDomain(2);
    if (!shell || !shell->AddCell(face, orientation < 0 ? -1 : 1)) {
      container->Remove(alone);
      return 5;
    }
    out.Append(alone);
  }
  return 0;
}

// Consumes its input: whether or not the join succeeds, the bodies are removed from the container
// and the list is emptied. A caller must not use them afterwards.
int QORPartCleanCurve::JoinBodies(QORGeoFactory* container, QORBody*& out,
                                  QORListPtrQORBody& bodies) {
  if (!container)
    return 1;
  out = nullptr;
  QORSoftwareConfiguration_var configuration =
      QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
  QORTopData_var data = QORTopData_var::Adopt(new QORTopData(configuration.Ptr()));
  try {
    const QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance();
    const bool joinNew = options && options->GetJoinNewMode() != 0;
    ScopedOperator<QORHybAssemble> join(joinNew
                                            ? QORCreateNewTopAssemble(container, data.Ptr(), bodies)
                                            : QORCreateTopAssemble(container, data.Ptr(), bodies));
    if (join && join->Run() == QORRunOk)
      out = join->GetResult();
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    out = nullptr;
    Send(nullptr, "QORPartCleanCurve.Warning.CleanFaceExcJoin");
  }
  // The operator may answer one of the input bodies as its result, so that one is spared.
  for (int i = 1; i <= bodies.Size(); ++i)
    if (bodies[i] && bodies[i] != out)
      container->Remove(bodies[i]);
  bodies.RemoveAll();
  return out ? 0 : 1;
}

// Cleans the loops of each face and joins the faces again, replacing body on success. firstValue
// is the largest deformation and secondValue the angular tolerance.
int QORPartCleanCurve::CleanFaceJoin(QORBody*& body, QORGeoFactory* container, double firstValue,
                                     double secondValue, QORIExchangeProperty* property) {
  if (!body || !container)
    return 1;
  const double r = container->GetResolution();
  const int check = CheckUniqueDomain(body, property);
  // Check failures other than 5 come back negated, which keeps them apart from the positive
  // statuses: a body with two domains gives -2.
  if (check != 0 && check != 5)
    return -check;
  QORListPtrQORBody faces;
  if (check == 5) {
    const int code = SplitShellIntoFaces(container, body, faces);
    if (code != 0) {
      for (int i = 1; i <= faces.Size(); ++i)
        container->Remove(faces[i]);
      return code;
    }
  } else {
    faces.Append(body);
  }

  int status = kDone;
  QORListPtrQORBody kept;
  for (int i = 1; i <= faces.Size(); ++i) {
    QORBody* face = faces[i];
    QORBody* cleaned = nullptr;
    QORSoftwareConfiguration_var configuration =
        QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
    QORTopData_var data = QORTopData_var::Adopt(new QORTopData(configuration.Ptr()));
    try {
      ScopedOperator<QORTopCleanLoopOfFace> clean(
          QORCreateTopCleanLoopOfFaceOperator(container, data.Ptr(), face));
      if (clean) {
        clean->SetLargeTolerance(kLargeFactor * r);
        clean->SetAngularTolerance(secondValue);
        clean->SetJoinTolerance(kMediumFactor * r);
        clean->SetContinuity(kContinuity);
        clean->SetMaxDeformation(firstValue);
        clean->SetSmallEdgeLength(kSmallEdgeFactor * r, true);
        clean->SetRebuild3DCurves(true);
        AddStat(kFaceCleanEvent, 1.0);
        Timer timer(kFaceCleanTimer);
        if (clean->Run() == QORRunOk)
          cleaned = clean->GetResult();
      }
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      cleaned = nullptr;
    }
    if (cleaned) {
      kept.Append(cleaned);
      // A face body made by the split is replaced by its cleaned copy.
      if (face != body)
        container->Remove(face);
    } else {
      // One face that cannot be cleaned does not stop the others; it takes its place in the join
      // as it was, so the shell has no gap there.
      kept.Append(face);
      status = kFaceKept;
    }
  }

  // A single body needs no join and is taken directly, so the caller's own body, which is in the
  // list when no split was made, is never handed to JoinBodies to be consumed.
  if (kept.Size() > 1) {
    QORBody* joined = nullptr;
    if (JoinBodies(container, joined, kept) != 0 || !joined) {
      Send(property, "QORPartCleanCurve.Warning.CleanFaceEchecJoin");
      return kJoinFailed;
    }
    body = joined;
  } else if (kept.Size() == 1) {
    body = kept[1];
  }
  return status;
}
