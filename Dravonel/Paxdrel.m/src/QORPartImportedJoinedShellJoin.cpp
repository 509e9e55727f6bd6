// The joined-shell importer's join: the element bodies sewn in up to two passes, a closed result
// closed into a volume, and the outcome handed to the document (the final body, the faces left
// out).
#include "QORPartImportedJoinedShell.h"

#include "QORCloseOperator.h"
#include "QORDXImportGeomOptions.h"
#include "QORDomain.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORHRXJournalList.h"
#include "QORHybAssemble.h"
#include "QORIExchangeJoinedShell.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeShell.h"
#include "QORMathTransformation.h"
#include "QOROperator.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartImportedJoinedShellSupport.h"
#include "QORPartInterface.h"
#include "QORPartTrace.h"
#include "QORReport.h"
#include "QORSoftwareConfiguration.h"
#include "QORTopData.h"

#include <new>
#include <set>
#include <unordered_map>
#include <vector>

using namespace QORPartImportedElementSupport;
using namespace QORPartImportedJoinedShellSupport;

namespace {

/// Statistics of the join: its timer and memory measure.
constexpr int kTimerJoin = 10;
constexpr int kMemoryJoin = 12;
/// The second pass and the closing sew at ten times the container's resolution.
constexpr double kResolutionFactor = 10.0;
/// Messages of the passes go out from this level, with this integer.
constexpr int kPassLevel = 1;

/// The software configuration, journal and topological data of one operator run.
struct OperatorData {
  // The three members are initialised in the order they are declared, and each constructor needs
  // the ones above it: the journal takes the configuration, and the data takes both. They must not
  // be reordered.
  QORSoftwareConfiguration_var configuration =
      QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
  QORHRXJournalList_var journal =
      QORHRXJournalList_var::Adopt(new QORHRXJournalList(configuration.Ptr()));
  QORTopData_var data = QORTopData_var::Adopt(new QORTopData(configuration.Ptr(), journal.Ptr()));
};

/// The join operator over bodies, new-style when the import options ask for it; null without
/// bodies.
QORHybAssemble* MakeJoin(QORGeoFactory* container, QORTopData* data,
                         const std::vector<QORBody*>& bodies) {
  // RunPass accepts the null operator and treats it as a failed run.
  if (bodies.empty())
    return nullptr;
  QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance();
  const int count = static_cast<int>(bodies.size());
  return options && options->GetJoinNewMode()
             ? QORCreateNewTopAssemble(container, data, count, bodies.data())
             : QORCreateTopAssemble(container, data, count, bodies.data());
}

/// Runs a pass of the join with its settings; result and leftOver are its bodies (null after a
/// failed run).
void RunPass(QORHybAssemble* join, double tolerance, QORBody_var& result, QORBody_var& leftOver) {
  // Both bodies are cleared first, so that every early return below reads as a failed run and no
  // body of an earlier pass stays in the handles.
  result = nullptr;
  leftOver = nullptr;
  if (!join)
    return;
  join->SetFirstPassMode(0);
  join->SetBorderMode(0);
  join->SetSuppressMode(1);
  join->SetSimplifyMode(0);
  join->SetTolerance(tolerance);
  join->SetKeepSmallEdges(1);
  const int code = join->Run();
  // QORRunNoSolution is not treated as a failure: the bodies are fetched as after a good run, and
  // PassKey judges the outcome by which of them are null.
  if (code != QORRunOk && code != QORRunNoSolution)
    return;
  result = join->GetResult();
  leftOver = join->GetSuppressBody();
}

/// The key of a pass's outcome.
const char* PassKey(bool first, bool result, bool leftOver) {
  // Two null bodies give the operator error in either pass. A left-over without a result is only a
  // warning in the first pass, since a second one follows, and an error in the second. Once there
  // is a result, the left-over decides between all joined and not all joined.
  if (!result && !leftOver)
    return "QORPartJoinProcessing.Error.JoinPbOperator";
  if (!result)
    return first ? "QORPartJoinProcessing.Warning.FirstJoinNOK"
                 : "QORPartJoinProcessing.Error.SecondJoinNOK";
  if (!leftOver)
    return first ? "QORPartJoinProcessing.Info.FirstFacesAllJoined"
                 : "QORPartJoinProcessing.Info.SecondFacesAllJoined";
  return first ? "QORPartJoinProcessing.Info.FirstNotAllJoined"
               : "QORPartJoinProcessing.Info.SecondNotAllJoined";
}

/// True when body has exactly one domain, of dimension 2, that reports itself closed.
bool IsOneClosedShell(QORBody* body) {
  // A null body, a body of several domains or one whose single domain is not a surface counts as
  // open, so no closing is attempted for it.
  if (!body || body->GetNumberOfDomains() != 1)
    return false;
  QORDomain* domain = body->GetDomain(1);
  return domain && domain->GetDimension() == 2 && domain->IsClosed();
}

/// The first origin of face through the journals, the last operation's first.
QORCell* FirstOrigin(QORCell* face, QORHRXJournalList* second, QORHRXJournalList* first) {
  // Walks back in reverse order of the operations: a face of the second pass leads to a face of
  // the first, and that one to a face of an element body. A journal that is null or knows no
  // origin leaves the cell as it is, so a face that only went through the first pass is traced as
  // well.
  QORCell* origin = face;
  if (second)
    if (QORCell* found = second->FindFirsts(origin))
      origin = found;
  if (first)
    if (QORCell* found = first->FindFirsts(origin))
      origin = found;
  return origin;
}

} // namespace

// The way out when sewing is given up: each element body becomes a datum feature of its own, tied
// to its own element through the shared index k, and is also put in the result list. No placement
// is applied to the bodies here.
void QORPartImportedJoinedShell::HandOverElementBodies(QORPartInterface* documentEngine,
                                                       ElementBodies& bodies,
                                                       QORListValQORBaseUnknown_var*& result) {
  for (std::size_t k = 0; k < bodies.bodies.size(); ++k) {
    if (!bodies.bodies[k])
      continue;
    // The list is made with the first body, so without bodies result stays null. If the allocation
    // fails, the document still gets its features.
    if (!result)
      result = new (std::nothrow) QORListValQORBaseUnknown_var;
    QORBaseUnknown_var body(bodies.bodies[k].Ptr());
    if (result)
      result->Append(body);
    documentEngine->CreateDatumFeatureM2Y7(body, bodies.elements[k], nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, QORPartDatumType::kNone,
                                           QORBaseUnknown_var(), 0, nullptr);
  }
}

// Updates the faces held by the kept importers after a body was moved. The two id lists correspond
// by position, old tag to new tag, and a face outside the moved body keeps its place. For example,
// an importer with faces tagged 7 and 8 and the single pair 7 to 21 ends up with faces 21 and 8.
void QORPartImportedJoinedShell::MoveKeptFaces(QORGeoFactory* container,
                                               const QORListValQORULONG32& oldIds,
                                               const QORListValQORULONG32& newIds) {
  if (!container || !_KeptImporters)
    return;
  std::unordered_map<QORULONG32, QORULONG32> images;
  // Stops at the shorter list, so an id without a partner is ignored. If an old id occurs twice,
  // emplace keeps the first pair.
  for (int i = 1; i <= oldIds.Size() && i <= newIds.Size(); ++i)
    images.emplace(oldIds[i], newIds[i]);
  for (int i = 1; i <= _KeptImporters->Size(); ++i) {
    QORBaseUnknown_var& handle = (*_KeptImporters)[i];
    auto* importer = handle ? dynamic_cast<QORPartImportedElement*>(handle->GetImpl()) : nullptr;
    if (!importer)
      continue;
    const QORListPtrQORCell faces = importer->GetListFaceHRX();
    QORListPtrQORCell moved;
    bool changed = false;
    for (int k = 1; k <= faces.Size(); ++k) {
      QORCell* face = faces[k];
      const auto found = face ? images.find(face->GetPersistentTag()) : images.end();
      QORCell* image = nullptr;
      if (found != images.end())
        image = dynamic_cast<QORCell*>(container->FindObjectFromTag(found->second));
      // A new tag that finds no cell in the container gives a null image, and the old face then
      // stays in the list.
      moved.Append(image ? image : face);
      changed = changed || image;
    }
    // Importers without a moved face are left alone, so their lists are not rewritten for a body
    // they have no part in.
    if (changed)
      KeptSetFaces(importer, moved);
  }
}

// Sews all element bodies at the joined shell's tolerance, then tries whatever was left over once
// more together with the first result. A complete result is closed if possible, placed and made a
// datum feature. A partial one is returned in result, while the faces left out go to the document
// through their element bodies or the left-over body. The bodies no longer needed are removed at
// the end.
void QORPartImportedJoinedShell::JoinAndConclude(QORIExchangeJoinedShell_var& joinedShell,
                                                 QORBaseUnknown_var& input,
                                                 QORPartInterface* documentEngine,
                                                 QORIExchangeInterface_var& document,
                                                 ElementBodies& bodies,
                                                 QORListValQORBaseUnknown_var*& result) {
  QORIExchangeProperty_var property(input);
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  // No test is needed here, because CreateJoinedShell has already returned when the document has
  // no container.
  const double resolution = container->GetResolution();

  QORBody_var result1, left1, result2, left2;
  // Both journals are kept to the end: they lead a face left out back to its element's body.
  QORHRXJournalList_var journal1, journal2;
  {
    ScopedMeasure timer(ScopedMeasure::Kind::Timer, kTimerJoin);
    ScopedMeasure memory(ScopedMeasure::Kind::Memory, kMemoryJoin);
    try {
      Send(_ExchangeErr, property.Ptr(), "QORPartJoinProcessing.Info.JoinProcessing", 0);
      // The operator takes bare pointers. The handles in bodies keep these bodies alive through
      // both passes and until the clean-up at the end.
      std::vector<QORBody*> inputs;
      for (const QORBody_var& body : bodies.bodies)
        if (body)
          inputs.push_back(body.Ptr());
      {
        // Declared before the operator so that it is destroyed after it, as the operator works on
        // this data. journal1 takes its own reference to the journal, which is needed again long
        // after this block.
        OperatorData data;
        journal1 = data.journal;
        ScopedOperator<QORHybAssemble> join(MakeJoin(container.Ptr(), data.data.Ptr(), inputs));
        RunPass(join.Get(), static_cast<double>(joinedShell->GetTolerance()), result1, left1);
        if (LevelReached(_ExchangeErr, kPassLevel))
          Send(_ExchangeErr, property.Ptr(), PassKey(true, result1, left1), kPassLevel);
        if (result1)
          ReportCellsOfFaceAfterJoin(journal1.Ptr());
      }
      if (left1) {
        // The second pass runs only if something was left over. When the first pass gave no
        // result, the left-over body is the only input, and its own faces get another chance at
        // the other tolerance.
        std::vector<QORBody*> second{left1.Ptr()};
        if (result1)
          second.push_back(result1.Ptr());
        OperatorData data;
        journal2 = data.journal;
        ScopedOperator<QORHybAssemble> join(MakeJoin(container.Ptr(), data.data.Ptr(), second));
        // With a container resolution of 0.001 the second pass sews at 0.01, whatever tolerance
        // the joined shell itself carries.
        RunPass(join.Get(), kResolutionFactor * resolution, result2, left2);
        if (result2)
          ReportCellsOfFaceAfterJoin(journal2.Ptr());
        if (LevelReached(_ExchangeErr, kPassLevel))
          Send(_ExchangeErr, property.Ptr(), PassKey(false, result2, left2), kPassLevel);
      }
      // One body from either pass is enough to go on, even if it is only a left-over. That case
      // ends on the partial road below.
      if (!result1 && !result2 && !left1 && !left2)
        Send(_ExchangeErr, property.Ptr(), "QORPartJoinProcessing.Error.JoinNOK", 0);
      else
        _IsJoined = 1;
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      if (LevelReached(_ExchangeErr, kPassLevel))
        Send(_ExchangeErr, property.Ptr(), "QORPartJoinProcessing.Error.JoinPbOperator",
             kPassLevel);
      Send(_ExchangeErr, property.Ptr(), "QORPartJoinProcessing.Error.JoinNOK", 0);
      const QORUnicodeString text = error->GetNLSDiagnostic();
      if (text.GetLengthInChar() > 0)
        if (QORReport* report = StaticReport())
          report->SetMessageEchecJoin(text.ConvertToChar());
      // The whole join is given up here, even if the first pass had already succeeded: the element
      // bodies are handed over unsewn, and the method returns without using the pass results.
      HandOverElementBodies(documentEngine, bodies, result);
      if (property)
        if (QORReport* report = StaticReport())
          report->PutReport(property.Ptr(), -1, 1);
      PartTracePut(4, "<E> QORPartImportedJoinedShell::join en exception\n");
      _IsJoined = 0;
      return;
    }
  }
  if (!_IsJoined)
    return;

  // Bodies handed to the document as datum features of their own.
  std::vector<const QORBody*> handedBodies;
  // Ignores a null body and makes the list only when there is something to put in it. Whatever
  // goes in here is also spared by the clean-up at the end.
  auto appendResult = [&](QORBody* body) {
    if (!body)
      return;
    if (!result)
      result = new (std::nothrow) QORListValQORBaseUnknown_var;
    if (result)
      result->Append(QORBaseUnknown_var(body));
  };
  // A body moved by the held placement (the body itself without one, or when the move fails);
  // the faces the trimmed surfaces recorded follow it onto the moved body.
  auto placed = [&](const QORBody_var& body) -> QORBody_var {
    QORMathTransformation* transformation = nullptr;
    // Without a body or a held placement the same body comes back, so callers can use the returned
    // handle in every case.
    if (!body || !GetTransfo(transformation))
      return body;
    QORListValQORULONG32 oldIds;
    QORListValQORULONG32 newIds;
    QORBody_var original = body;
    QORBody_var moved(
        ApplyTransformationOnBody(original, container, transformation, oldIds, newIds).Ptr());
    if (!moved)
      return body;
    // Has to run before the original body is removed: it reads the persistent tags of the old
    // faces to find their images in the moved body.
    MoveKeptFaces(container.Ptr(), oldIds, newIds);
    container->Remove(body.Ptr());
    return moved;
  };

  // True if the first pass took every face, or if the second did. With result1 and left1 from the
  // first pass, a result2 without left2 makes it true. If left2 remains, or the second pass gives
  // nothing at all, the partial road follows.
  const bool allJoined = (!left1 && result1) || (result2 && !left2);
  if (allJoined) {
    PartTracePut(4, "<E> QORPartImportedJoinedShell::join a reussi\n");
    bool closed = false;
    // An input that is a shell answers for itself whether it is closed. The sewn body is examined
    // only for other inputs.
    QORIExchangeShell_var shell(input);
    if (shell)
      closed = shell->IsClosed() == S_OK;
    else
      closed = IsOneClosedShell(result1 ? result1.Ptr() : result2.Ptr());

    QORBody_var finalBody;
    if (closed) {
      // From here on the flag no longer means that the shell should be closed but that it has
      // been. Clearing it first sends every failure of the close operator to the open-shell road
      // below.
      closed = false;
      OperatorData data;
      ScopedOperator<QORCloseOperator> close(QORCreateCloseOperator(
          container.Ptr(), data.data.Ptr(), result2 ? result2.Ptr() : result1.Ptr()));
      if (close) {
        Send(_ExchangeErr, property.Ptr(), "QORPartJoinProcessing.Info.ClosedShell", 0);
        close->SetTolerance(kResolutionFactor * resolution);
        if (close->Run() == QORRunOk && close->GetResult()) {
          closed = true;
          finalBody = close->GetResult();
          // The volume takes the place of the sewn bodies, so they can go. This must not happen
          // earlier, because a failed closing still needs one of them as the final body.
          if (result1)
            container->Remove(result1.Ptr());
          if (result2)
            container->Remove(result2.Ptr());
          ReportCellsOfFaceAfterJoin(data.journal.Ptr());
        }
      }
    }
    if (!closed) {
      Send(_ExchangeErr, property.Ptr(), "QORPartJoinProcessing.Info.OpenShell", 0);
      // result2 comes first because the second pass took result1 as an input and added faces to
      // it.
      finalBody = result2 ? result2 : result1;
    }

    // Placed only now, so that sewing and closing work on unplaced bodies and a single move covers
    // the whole result. It has to precede GetFacesProperties, which would otherwise list faces of
    // the body before the move.
    finalBody = placed(finalBody);
    appendResult(finalBody.Ptr());
    if (finalBody) {
      QORListPtrQORCell* cells = nullptr;
      QORRawCollint* red = nullptr;
      QORRawCollint* green = nullptr;
      QORRawCollint* blue = nullptr;
      QORRawCollint* opacity = nullptr;
      QORListValQORBaseUnknown_var* elementCells = nullptr;
      // Has to start at 0, since GetFacesProperties leaves it untouched when there are no kept
      // importers.
      int count = 0;
      GetFacesProperties(documentEngine, cells, red, green, blue, opacity, elementCells, count);
      QORBaseUnknown_var body(finalBody.Ptr());
      documentEngine->CreateDatumFeature(body, input, cells, red, green, blue, opacity, this,
                                         QORPartDatumType::kClosedShell, QORBaseUnknown_var(),
                                         count, elementCells);
      // The document has just been given the feature for this body, so the flag falls and
      // IsFeaturable answers 0 for it.
      _IsJoined = 0;
      CleanProperties(cells, red, green, blue, opacity, elementCells);
    }
  } else {
    // The partial body goes back in the result list, whose caller (the base road) moves it.
    appendResult(result2 ? result2.Ptr() : result1.Ptr());

    // The left-over has to match the body returned just above, so that together they hold each
    // face once. With result2 that is left2. If the second pass gave no result but result1 exists,
    // it is left1, even if there is a left2. Without any result it is left2 if present, otherwise
    // left1.
    QORBody_var leftOver = result2 || (!result1 && left2) ? left2 : left1;
    // Each face left out is traced to the element body it came from through the journals; when
    // every one is, those bodies are handed over, otherwise the left-over body once, so that
    // every face reaches the document once.
    const QORListPtrQORCell faces = [&] {
      QORListPtrQORCell list;
      if (leftOver)
        leftOver->GetCells(2, list);
      return list;
    }();
    // The last element body of each modeler body (a body is made once, so there is one).
    std::unordered_map<const QORBody*, int> positions;
    for (std::size_t k = 0; k < bodies.bodies.size(); ++k)
      if (bodies.bodies[k])
        positions[bodies.bodies[k].Ptr()] = static_cast<int>(k);
    std::vector<int> owners;
    bool allFound = true;
    for (int f = 1; f <= faces.Size(); ++f) {
      QORCell* origin = FirstOrigin(faces[f], journal2.Ptr(), journal1.Ptr());
      const QORBody* originBody = origin ? origin->GetBody() : nullptr;
      const auto found = originBody ? positions.find(originBody) : positions.end();
      // -1 marks a face whose origin lies in none of the element bodies. The entry at index f - 1
      // of owners belongs to face f, since the cell list counts from 1.
      const int owner = found != positions.end() ? found->second : -1;
      owners.push_back(owner);
      if (owner < 0)
        allFound = false;
    }

    std::set<int> handed;
    bool leftOverHanded = false;
    // Owners 2, 2 and 5 hand over bodies 2 and 5 once each. Owners 2, -1 and 2 hand over the
    // left-over body once, at the first face, and neither element body, because body 2 would bring
    // its faces a second time.
    for (std::size_t f = 0; f < owners.size(); ++f) {
      const int owner = owners[f];
      if (owner < 0 || !allFound) {
        // A face without an owner can only be reported against the joined shell. A traced one is
        // reported against its own element, even though the left-over body is what gets handed
        // over.
        if (owner < 0) {
          if (LevelReached(_ExchangeErr, kPassLevel))
            Send(_ExchangeErr, property.Ptr(), "QORPartJoinProcessing.Error.PbWitFaceId",
                 kPassLevel);
        } else if (LevelReached(_ExchangeErr, kPassLevel)) {
          QORIExchangeProperty_var elementProperty(
              bodies.elements[static_cast<std::size_t>(owner)]);
          Send(_ExchangeErr, elementProperty.Ptr(), "QORPartJoinProcessing.Error.FaceNotJoined",
               kPassLevel);
        }
        if (!leftOverHanded) {
          leftOverHanded = true;
          QORBody_var moved = placed(leftOver);
          handedBodies.push_back(moved.Ptr());
          QORBaseUnknown_var body(moved.Ptr());
          documentEngine->CreateDatumFeatureM2Y7(body, input, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr, QORPartDatumType::kNone,
                                                 QORBaseUnknown_var(), 0, nullptr);
        }
        continue;
      }
      // insert reports true only the first time an owner appears, so an element body with several
      // faces left out is placed and handed over once.
      if (handed.insert(owner).second) {
        const auto k = static_cast<std::size_t>(owner);
        QORBody_var moved = placed(bodies.bodies[k]);
        handedBodies.push_back(moved.Ptr());
        QORBaseUnknown_var body(moved.Ptr());
        documentEngine->CreateDatumFeatureM2Y7(body, bodies.elements[k], nullptr, nullptr, nullptr,
                                               nullptr, nullptr, nullptr, QORPartDatumType::kNone,
                                               QORBaseUnknown_var(), 0, nullptr);
      }
      // Outside the test above, so the message goes out for every face left out and not once per
      // body.
      if (LevelReached(_ExchangeErr, kPassLevel)) {
        QORIExchangeProperty_var elementProperty(bodies.elements[static_cast<std::size_t>(owner)]);
        Send(_ExchangeErr, elementProperty.Ptr(), "QORPartJoinProcessing.Error.FaceNotJoined",
             kPassLevel);
      }
    }
  }

  // A result from either pass counts as success, even with faces left out. Left-over bodies alone
  // end in JoinNOK.
  Send(_ExchangeErr, property.Ptr(),
       !result1 && !result2 ? "QORPartJoinProcessing.Error.JoinNOK"
                            : "QORPartJoinProcessing.Info.JoinOK",
       0);

  // What the join consumed goes from the container: element bodies and pass results that were
  // neither handed over nor returned.
  std::set<const QORBody*> kept(handedBodies.begin(), handedBodies.end());
  // result can still be null here, when the passes gave only left-over bodies, which is why the
  // loop condition tests it.
  for (int i = 1; result && i <= result->Size(); ++i)
    kept.insert(QORBody_var((*result)[i]).Ptr());
  // A dropped body joins the kept set, so a body that several of these handles point to is removed
  // only once in this clean-up.
  auto drop = [&](const QORBody_var& body) {
    if (body && !kept.count(body.Ptr())) {
      kept.insert(body.Ptr());
      container->Remove(body.Ptr());
    }
  };
  for (const QORBody_var& body : bodies.bodies)
    drop(body);
  drop(result1);
  drop(left1);
  drop(result2);
  drop(left2);
  (void)document;
}
