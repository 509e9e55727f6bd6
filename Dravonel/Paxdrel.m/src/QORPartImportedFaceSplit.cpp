// Face importer: the split recovery, which builds a face without the M2 engine by cutting the
// joined skins of its support patches with wires made from its loops.
#include "QORPartImportedFace.h"

#include "QORBody.h"
#include "QORCurveGContinuity.h"
#include "QORDXImportGeomOptions.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORGeoFactory.h"
#include "QORHRXJournalList.h"
#include "QORHybAssemble.h"
#include "QORHybSplit.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeEdgeUse.h"
#include "QORIExchangeElement.h"
#include "QORIExchangeFace.h"
#include "QORIExchangeLoop.h"
#include "QORIExchangeProperty.h"
#include "QORMathBox.h"
#include "QORPartFaceSpy.h"
#include "QORPartImportedCurve.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORSoftwareConfiguration.h"
#include "QORTopData.h"
#include "QORTopSkin.h"
#include "QORTopWire.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Cause on the face record: a closed single face without loops given as its joined skins.
constexpr int kCauseMonoFaceFromClosedShell = 30;

// A cut result whose box extents sum above this is the remnant of a huge support patch (an
// unbounded plane cut to the model size), not a piece of the face.
constexpr double kLargestExtentSum = 1000000.0;

// The re-creation modes the split falls back to, in order.
constexpr short kFallbackModes[] = {1, 2, 3};

constexpr const char* kClassName = "QORPartImportedFace";
constexpr const char* kKeyException = "QORPartImportedSurface.Msg.ExceptionInMethod";

// A null sink reaches no level, so the senders that ask this first need no null check of their
// own.
bool Reached(const QORExchangeErr* sink, int level) { return sink && sink->GetCurLevel() >= level; }

void SendText(QORExchangeErr* sink, const std::string& text) {
  if (Reached(sink, QORPartMessageLevel::kTexts))
    sink->PutUnicodeMessage(QORUnicodeString(text.c_str()), QORPartMessageLevel::kTexts,
                            QORExchangeErr::kDetailTextKind);
}

void Send(QORExchangeErr* sink, QORBaseUnknown* property, const char* key) {
  if (sink)
    sink->PutMsgPard(property, key, QORPartCatalog::kImport, QORPartMessageLevel::kAlways);
}

// The caught platform error's message: the operation and the class it happened in.
void SendException(QORExchangeErr* sink, const char* operation) {
  if (!Reached(sink, QORPartMessageLevel::kErrors))
    return;
  const QORUnicodeString parameters[2] = {QORUnicodeString(operation),
                                          QORUnicodeString(kClassName)};
  sink->PutMsgPars(2, parameters, kKeyException, QORPartCatalog::kImport);
}

void DumpCause(int cause) {
  if (QORDXHRXGetDumpLevel() > 0 && QORPartFaceSpy::GetCurrent())
    QORPartFaceSpy::AddCause(cause);
}

// A configuration and a topological data on it (with a journal when asked), released together.
class OperatorData {
public:
  explicit OperatorData(bool journaled = false) : _configuration(new QORSoftwareConfiguration) {
    // The constructor lets go of its own hold on the journal once the data has been built with it,
    // which leaves only the data and the configuration for the destructor.
    QORHRXJournalList* journal = journaled ? new QORHRXJournalList(_configuration) : nullptr;
    _data = new QORTopData(_configuration, journal);
    if (journal)
      journal->Release();
  }
  ~OperatorData() {
    // The data was built on the configuration, so it is released first.
    _data->Release();
    _configuration->Release();
  }
  // A copy would hold the same two pointers, and both destructors would release them.
  OperatorData(const OperatorData&) = delete;
  OperatorData& operator=(const OperatorData&) = delete;
  QORTopData* Data() const { return _data; }

private:
  QORSoftwareConfiguration* _configuration;
  QORTopData* _data;
};

// Whether a cut result can stand for the face: it exists and is not a huge remnant.
bool IsUsableResult(QORBody* body) {
  QORMathBox box;
  if (!body || !body->GetBoundingBox(box))
    return false;
  // Extents of 600000, 300000 and 50000 sum to 950000 and pass; three of 500000 sum to 1500000 and
  // fail. A body whose box cannot be had has failed already.
  return std::fabs(box.GetDX()) + std::fabs(box.GetDY()) + std::fabs(box.GetDZ()) <=
         kLargestExtentSum;
}

QORMathBox BoxOf(QORBody* body) {
  QORMathBox box;
  if (body)
    body->GetBoundingBox(box);
  return box;
}

// The box of body grown by margin on every side.
QORMathBox GrownBoxOf(QORBody* body, double margin) {
  const QORMathBox box = BoxOf(body);
  // An empty box has no limits worth moving, so it is returned as it is instead of being grown
  // into a box that stands for nothing.
  if (box.IsEmpty())
    return box;
  double xmin, xmax, ymin, ymax, zmin, zmax;
  box.GetLimits(xmin, xmax, ymin, ymax, zmin, zmax);
  return QORMathBox(QORMathPoint(xmin - margin, ymin - margin, zmin - margin),
                    QORMathPoint(xmax + margin, ymax + margin, zmax + margin));
}

} // namespace

// Turns the support patches into skins, joins them, cuts the joined shell with one wire per loop
// and keeps one side each time. When that gives no body, the face is re-created through Rattrap in
// up to three modes. Returns 1 with the body set on success and 0 otherwise.
int QORPartImportedFace::Rattrap_Split(QORPartInterface* document, QORBaseUnknown_var& input,
                                       QORBody*& body) {
  PartTracePrint(2, "Rattrap_Split sur la face #%d\n", _FaceId);
  int result = 0;
  if (!_PartInterface)
    return 0;
  QORGeoFactory_var container = _PartInterface->GetGeometricContainer();
  QORIExchangeProperty_var property(input);
  Send(_ExchangeErr, property.Ptr(), "QORPartImportedFace.Error.FaceKOSplitTry");
  if (!container)
    return 0;

  // A fresh M2 face, so that the support patches are those of a face built with no repair.
  try {
    // Without an M2 object the support surfaces already gathered are used as they are. With one,
    // the lists are emptied first, so that the patches of the new face are not added to those of
    // the earlier one, and the pointer is cleared because its engine is gone.
    if (_M2Y7Object) {
      _PartInterface->NewDXM2Engine();
      _RecoveryMode = 0;
      _RecoveryActive = 1;
      _IntermediateCurves.RemoveAll();
      _SupportSurfaces.RemoveAll();
      _IntermediatePCurves.RemoveAll();
      _M2Y7Object = nullptr;
      CreateM2Y7(input, _PartInterface);
    }
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(4, "<E> Exception capturee dans la reconstruction de Rattrap_Split\n");
  }

  QORListPtrQORBody* wires = nullptr;
  try {
    // Skins on the C2 patches; an operator that cannot be had ends the split with nothing.
    QORListPtrQORBody skins;
    for (int i = 1; i <= _SupportSurfaces.Size(); ++i) {
      QORSurface* patch = _SupportSurfaces[i];
      if (!patch)
        continue;
      PartTracePrint(2, "type de l'elem  %s\n", patch->IsA());
      // Made afresh for each patch and declared before the operator, so it is still alive when
      // skin->Remove() runs at the end of the pass.
      OperatorData data;
      QORTopSkin* skin = QORCreateTopSkin(container.Ptr(), data.Data(), patch);
      if (!skin) {
        // Skins already made would stay in the container, so they go first. This exit also passes
        // by the re-creations further down.
        for (int k = 1; k <= skins.Size(); ++k)
          container->Remove(skins[k]);
        return 0;
      }
      try {
        // A patch whose skin fails is left out, and the join goes on with the others.
        if (skin->Run() == QORRunOk && skin->GetResult())
          skins.Append(skin->GetResult());
      } catch (...) {
        ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      }
      skin->Remove();
    }

    // The skins joined into one shell: the first body the loops cut.
    QORBody* joined = nullptr;
    {
      OperatorData data(/*journaled=*/true);
      QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance();
      QORHybAssemble* join = nullptr;
      // With no skin there is no join, so joined and current stay null, no loop can cut, and the
      // re-creations take over.
      if (skins.Size() > 0)
        join = options && options->GetJoinNewMode()
                   ? QORCreateNewTopAssemble(container.Ptr(), data.Data(), skins)
                   : QORCreateTopAssemble(container.Ptr(), data.Data(), skins);
      if (join) {
        PartTracePut(4, "Lancement du Join\n");
        QORGeoFactory_var own = document ? document->GetGeometricContainer() : QORGeoFactory_var();
        const double tolerance = own ? own->GetResolution(0) : -1.0;
        join->SetFirstPassMode(0);
        join->SetBorderMode(1);
        join->SetTolerance(tolerance);
        join->SetSuppressMode(1);
        try {
          if (join->Run() == QORRunOk)
            joined = join->GetResult();
        } catch (...) {
          ThrowSmartPtr<QORError> error = QORCatchPlatformError();
        }
        join->Remove();
      }
      // The skins were only input to the join and are removed whether it succeeded or not; from
      // here the joined shell is the only body left of them.
      for (int k = 1; k <= skins.Size(); ++k)
        container->Remove(skins[k]);
      skins.RemoveAll();
    }
    // Tells whether the joined shell is still in the container for this method to remove. The
    // first cut that consumes it clears the flag, so it is not removed a second time at the end.
    bool joinedInContainer = joined != nullptr;
    QORBody* current = joined;

    wires = CreateListWireFromLoops(document, input);
    // The list holds either one wire for each loop or none, so wire i matches loop i and its check
    // status.
    const int n = wires ? wires->Size() : 0;
    PartTracePrint(4, "Nombre de loops: %d\n", n);

    // No wires can mean a face without loops or loops that could not be built, so the loops are
    // counted again to tell the two apart. Only the first case, on a closed single face, can take
    // the joined skins as the body.
    if (n == 0) {
      QORIExchangeFace_var face(input);
      QORListValQORIExchangeLoop_var* loops = face ? face->EnumLoops() : nullptr;
      const int loopCount = loops ? loops->Size() : 0;
      delete loops;
      if (loopCount == 0) {
        PartTracePrint(4, "IsAClosedShellMonoFace: %d\n", _IsAClosedShellMonoFace);
        if (_IsAClosedShellMonoFace) {
          PartTracePut(4, "ClosedShellMonoFace detectee: on renvoie le Join des surfaces\n");
          body = joined;
          result = body ? 1 : 0;
          DumpCause(kCauseMonoFaceFromClosedShell);
          Send(_ExchangeErr, property.Ptr(),
               "QORPartImportedFace.Info.MonoFaceNoLoopFromClosedShell");
        }
      } else {
        Send(_ExchangeErr, property.Ptr(), "QORPartImportedFace.Error.CreationLoopKO");
      }
    }

    // Each loop cuts the body left by the previous one; the side kept follows the loop's sense.
    std::vector<QORBody*> unchosen;
    for (int i = 1; i <= n; ++i) {
      // The two reversals cancel out: a reversed surface with a loop status of 1 gives invert
      // false, the same sides as when neither holds. The size test covers a status list shorter
      // than the wire list.
      bool invert = _SurfaceParamReversed != 0;
      if (_LoopCheckStatuses.Size() >= i && _LoopCheckStatuses[i] == 1)
        invert = !invert;
      const int firstSide = invert ? QORHybSelectRightFromBack : QORHybSelectRight;
      const int secondSide = invert ? QORHybSelectLeftFromBack : QORHybSelectLeft;
      QORBody* wire = (*wires)[i];
      OperatorData firstData, secondData;
      // Both sides are cut from the same body, because which piece is the face is only decided
      // afterwards from their boxes. With no current body neither operator is made.
      QORHybSplit* firstCut = current ? QORCreateTopSplitShell(container.Ptr(), firstData.Data(),
                                                               current, wire, firstSide, 0)
                                      : nullptr;
      QORHybSplit* secondCut = current ? QORCreateTopSplitShell(container.Ptr(), secondData.Data(),
                                                                current, wire, secondSide, 0)
                                       : nullptr;
      if (!firstCut || !secondCut) {
        if (firstCut)
          firstCut->Remove();
        if (secondCut)
          secondCut->Remove();
        continue;
      }
      try {
        // The results of the cut before are no longer candidates once this one runs.
        for (QORBody* left : unchosen)
          container->Remove(left);
        unchosen.clear();
        // A run that does not end well gives a null piece, which IsUsableResult turns down, so the
        // other side can still be chosen.
        QORBody* first = firstCut->Run() == QORRunOk ? firstCut->GetResult() : nullptr;
        QORBody* second = secondCut->Run() == QORRunOk ? secondCut->GetResult() : nullptr;
        const bool firstValid = IsUsableResult(first);
        const bool secondValid = IsUsableResult(second);
        QORBody* choice = nullptr;
        if (firstValid && secondValid) {
          if (i == 1) {
            // The outer loop: the smaller piece, the one inside the other's box.
            choice = BoxOf(first).IsContaining(BoxOf(second)) ? second : first;
          } else {
            // A hole: the piece reaching beyond the hole's own box is the material around it,
            // whichever way the hole was given.
            const QORMathBox holeBox = GrownBoxOf(wire, _Tolerance);
            // For a hole spanning 10 to 20, the plug cut out of it stays within the grown box
            // while the surrounding material goes past it. The margin keeps a plug that overshoots
            // by less than the tolerance from counting as outside. If both pieces or neither lie
            // outside, the second is taken.
            const bool firstOutside = !holeBox.IsContaining(BoxOf(first));
            const bool secondOutside = !holeBox.IsContaining(BoxOf(second));
            choice = firstOutside && !secondOutside ? first : second;
          }
        } else if (firstValid) {
          choice = first;
        } else if (secondValid) {
          choice = second;
        }
        // The rejected pieces stay in the container until the next cut starts, which removes them.
        for (QORBody* made : {first, second})
          if (made && made != choice)
            unchosen.push_back(made);
        // This must be tested before current moves on to the choice, as it is the only moment that
        // shows the joined shell is the body being removed.
        if (current == joined)
          joinedInContainer = false;
        container->Remove(current);
        // A null choice leaves the following loops nothing to cut, so the result stays 0 and the
        // re-creations are tried.
        current = choice;
        // Only the last loop delivers the body. With three loops, the bodies left by the first two
        // are intermediate and are removed by the cut that follows.
        if (i == n && choice) {
          body = choice;
          result = 1;
        }
      } catch (...) {
        ThrowSmartPtr<QORError> error = QORCatchPlatformError();
        // The break skips the removals at the end of the pass, so both operators are removed here.
        firstCut->Remove();
        secondCut->Remove();
        result = 0;
        break;
      }
      firstCut->Remove();
      secondCut->Remove();
    }

    // The interface was checked for null on entry, so the lambda uses it directly. It runs after a
    // successful split as well, so the lists of this face do not outlive it.
    auto emptyLists = [this]() {
      _LoopCheckStatuses.RemoveAll();
      _IntermediatePCurves.RemoveAll();
      _IntermediateCurves.RemoveAll();
      _SupportSurfaces.RemoveAll();
      _PartInterface->RetourBodyPrincipal();
    };
    emptyLists();
    if (result == 0) {
      PartTracePut(4, "Rattrap_Split a echoue, on essaie l'inversion des orientations\n");
      for (std::size_t k = 0; k < sizeof kFallbackModes / sizeof kFallbackModes[0]; ++k) {
        // The lists were emptied just above, so only the second and third modes need it again.
        if (k > 0)
          emptyLists();
        // Rattrap makes its own engine and ignores the one passed, hence the null. It also clears
        // the body before it starts, so one left by a failed mode is not mistaken for a result.
        result = Rattrap(input, nullptr, body, kFallbackModes[k]);
        if (result != 0)
          break;
      }
    }
    // The joined skins stay only when they are the face's body.
    if (joinedInContainer && joined != body)
      container->Remove(joined);
    // A failed attempt may have filled the cell list, and its cells must not be taken for those of
    // a face that does not exist.
    if (result == 0)
      _Cells.RemoveAll();
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    SendException(_ExchangeErr, "Rattrap_Split");
  }

  // The wires are cutting tools and never the result, so they leave the container after success,
  // failure or a caught exception alike.
  if (wires) {
    for (int k = 1; k <= wires->Size(); ++k)
      container->Remove((*wires)[k]);
    delete wires;
  }
  // This also holds after a successful re-creation, so in both cases the list is refilled with the
  // two-dimensional cells of the final body and the flag is set.
  if (result == 1 && body) {
    QORListPtrQORCell cells;
    body->GetCells(2, cells);
    _Cells = cells;
    _CellsFixedBySplit = 1;
  }
  PartTracePrint(2, "Fin de Rattrap_Split sur la face #%d\n", _FaceId);
  return result;
}

// Gives one wire body per loop, in loop order, or null if even one loop could not be built. The
// caller deletes the list and removes the wires from the container.
QORListPtrQORBody* QORPartImportedFace::CreateListWireFromLoops(QORPartInterface* document,
                                                                QORBaseUnknown_var& input) {
  if (!document || !input)
    return nullptr;
  QORGeoFactory_var container = document->GetGeometricContainer();
  if (!container)
    return nullptr;
  auto* wires = new QORListPtrQORBody;
  int loopCount = 0;
  QORListValQORIExchangeLoop_var* loops = nullptr;
  try {
    QORIExchangeFace_var face(input);
    loops = face ? face->EnumLoops() : nullptr;
    loopCount = loops ? loops->Size() : 0;
    for (int l = 1; l <= loopCount; ++l) {
      QORIExchangeLoop_var loop = (*loops)[l];
      QORListValQORIExchangeEdgeUse_var* uses = loop ? loop->EnumEdgesUses() : nullptr;
      const int useCount = uses ? uses->Size() : 0;
      std::vector<QORCurve*> pieces;
      std::vector<QORCrvLimits> limits;
      std::vector<short> orientations;
      for (int u = 1; u <= useCount; ++u) {
        QORIExchangeEdgeUse_var use = (*uses)[u];
        QORIExchangeEdge_var edge = use ? use->GetEdge() : QORIExchangeEdge_var();
        if (!use || !edge)
          continue;
        QORIExchangeCurve_var curve = edge->GetCurve();
        if (!curve) {
          if (Reached(_ExchangeErr, QORPartMessageLevel::kErrors)) {
            QORIExchangeProperty_var edgeProperty(edge);
            // The identifier stays -1 in the message when the edge has no property or its
            // identifier cannot be read.
            int id = -1;
            if (!edgeProperty || edgeProperty->GetId(&id) != S_OK)
              id = -1;
            SendText(_ExchangeErr, "[7261] - Face - Rattrap/Split --> !! No 3D Curve for edge #" +
                                       std::to_string(id));
            if (QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance()) {
              short mode = 0;
              options->GetModeImportPCurves(mode);
              const char* name = mode == 2   ? "MIXED_LOOP_MODE"
                                 : mode == 1 ? "ONLY_2D_LOOP_MODE"
                                             : "?";
              SendText(_ExchangeErr,
                       std::string("[7262] - Face - Rattrap/Split --> Remember OptionPCurvesPLYX "
                                   "value is ") +
                           name);
            }
          }
          // The edge is left out, and the wire is tried with the remaining pieces; a gap at or
          // above the tolerance then stops it below.
          continue;
        }
        // The use's sense and the edge curve's own reversal multiply: -1 and -1 give 1, the curve
        // as it stands, while a single -1 gives the opposite sense.
        const short orientation = static_cast<short>((use->GetOrientation() != 0 ? -1 : 1) *
                                                     (edge->IsParamReversed() != 0 ? -1 : 1));
        IID curveType{};
        QORIExchangeElement_var element;
        if (curve->GetCurveType(&curveType) == S_OK)
          element = document->CreateOutputElement(curveType);
        // A curve type whose output element is not a QORPartImportedCurve cannot give pieces here
        // and is skipped.
        auto* importer = element ? dynamic_cast<QORPartImportedCurve*>(element.GetImpl()) : nullptr;
        if (!importer)
          continue;
        // A loop with a single use has one edge closing on itself, so the importer is told to
        // split a closed curve, and the code below accepts several pieces for one edge.
        if (useCount == 1) {
          importer->_SplitIfClosed = 1;
          importer->SetEdgeOfFace(QORPartImportedCurve::kSingleEdgeOfLoop);
        } else {
          importer->SetEdgeOfFace(QORPartImportedCurve::kEdgeOfLoop);
        }
        QORBaseUnknown_var curveInput(curve);
        QORListValQORBaseUnknown_var* made = importer->CreateInBrastin(curveInput, document);
        const int madeCount = made ? made->Size() : 0;
        // With three pieces and orientation -1 they are taken as 3, 2, 1, so they follow one
        // another along the loop.
        for (int k = 1; k <= madeCount; ++k) {
          // A use against the edge's sense walks the pieces from the last to the first.
          const int index = orientation == 1 ? k : madeCount + 1 - k;
          auto* piece = dynamic_cast<QORCurve*>((*made)[index].Ptr());
          if (!piece)
            continue;
          // The three vectors grow together, because the continuity check and the wire read them
          // as parallel arrays with a single count.
          pieces.push_back(piece);
          limits.push_back(piece->GetLimits());
          orientations.push_back(orientation);
        }
        RemoveList(made);
      }
      delete uses;
      // A loop without pieces adds no wire, which makes the count differ at the end and the whole
      // list be refused.
      if (pieces.empty())
        continue;

      try {
        const int count = static_cast<int>(pieces.size());
        QORCurveGContinuity* check = QORCreateCurveGContinuity(
            container.Ptr(), count, pieces.data(), orientations.data(), limits.data());
        if (!check)
          continue;
        check->SetTolerance(_Tolerance);
        const double firstGap = check->Evaluate();
        // Pieces whose first gap is not below the tolerance are not closed up; the loop gets no
        // wire.
        if (firstGap < _Tolerance) {
          check->Run();
          const double secondGap = check->Evaluate();
          // The check may have put NURBS pieces in place of kinds whose ends cannot move.
          for (int k = 1; k <= count; ++k) {
            pieces[static_cast<std::size_t>(k - 1)] = check->GetCurve(k);
            limits[static_cast<std::size_t>(k - 1)] = check->GetLimits(k);
          }
          OperatorData data;
          QORTopWire* wire = QORCreateTopWire(container.Ptr(), data.Data(), count, pieces.data(),
                                              limits.data(), orientations.data());
          if (wire) {
            // The gap is measured again after the run, and the wire is given the tolerance only if
            // the pieces now meet within it.
            if (secondGap < _Tolerance)
              wire->SetTolerance(_Tolerance);
            if (wire->Run() == QORRunOk && wire->GetResult())
              wires->Append(wire->GetResult());
            wire->Remove();
          }
        }
        // The wire was built from curves and limits read from the check, so the check is removed
        // last.
        check->Remove();
      } catch (...) {
        ThrowSmartPtr<QORError> error = QORCatchPlatformError();
        // The failure of one loop is reported and the next loops are still tried, although the
        // count below then refuses the list.
        SendException(_ExchangeErr, "CreateListWireFromLoops");
      }
    }
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    SendException(_ExchangeErr, "CreateListWireFromLoops");
  }
  delete loops;

  // Three loops with two wires remove both and return null, since a face cut without one of its
  // loops would have the wrong shape. A face without loops has zero of each and returns an empty
  // list.
  if (wires->Size() != loopCount) {
    for (int k = 1; k <= wires->Size(); ++k)
      container->Remove((*wires)[k]);
    delete wires;
    return nullptr;
  }
  return wires;
}
