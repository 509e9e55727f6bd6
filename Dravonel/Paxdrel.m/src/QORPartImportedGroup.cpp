// Importer of an exchange group: members imported, the created ones gathered in a selection set.
#include "QORPartImportedGroup.h"

#include "QORDXStats.h"
#include "QORError.h"
#include "QORExchangeConversionType.h"
#include "QORExchangeErr.h"
#include "QORExchangeMapping.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeDitto.h"
#include "QORIExchangeElement.h"
#include "QORIExchangeGroup.h"
#include "QORIExchangeInterface.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangePoint.h"
#include "QORIExchangePolyLine.h"
#include "QORIExchangeProperty.h"
#include "QORPartImportNesting.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// Imports an exchange group by importing its members one after another and, in topology mode 1,
// gathering those the document reports as created in a selection set named after the group.
// CreateInBrastin reads the options and settings first, because they decide whether wireframe
// members are skipped and whether a set may be made at all. Each member then gets an importer from
// the document engine or, failing that, from the static mapping. The nesting guard has to be in
// place before the loop, since members can themselves be groups or dittos. Outcomes go to the
// message sink and the result table, and the returned list is always null.
QOR_IMPLEMENT_CLASS(QORPartImportedGroup, QORClassPlain, QORPartImportedElement, QORNullLateType,
                    "Dravonel")

namespace {
constexpr const char* kSourceFile = "QORPartImportedGroup";
// Position handed to Throw together with kSourceFile; it is a fixed number, so it does not follow
// edits to the code.
constexpr int kLineCaught = 321;
/// Statistics: selection-set additions counted, and timed.
constexpr int kCounterSetAdditions = 15;
constexpr int kTimerSetAdditions = 18;

constexpr const char* kKeyElemProcessing = "QORPartImportedElement.Info.ElemProcessing";
constexpr const char* kKeyName = "QORBrastinInterface.Info.Name";
constexpr const char* kKeyInSet = "QORPartImportedGroup.Info.ElementInSelectionSet";
constexpr const char* kKeyNotCreated = "QORPartImportedGroup.Warning.ElementFromGroupNotCreated";
constexpr const char* kKeySetCreated = "QORPartImportedGroup.Info.SelectionSetCreated";
constexpr const char* kKeySetEmpty = "QORPartImportedGroup.Warning.SelectionSetEmpty";
constexpr const char* kKeyNoSetByOption =
    "QORPartImportedGroup.Info.SelectionSetNotCreatedBecauseOption";
constexpr const char* kKeyException = "QORPartImportedGroup.Error.ExcGroup";

bool IsWireframe(const QORBaseUnknown_var& member) {
  // Each handle is built from the member and is empty when the member lacks that interface, so one
  // non-empty handle is enough.
  return QORIExchangeCurve_var(member) || QORIExchangePoint_var(member) ||
         QORIExchangePolyLine_var(member);
}

// The -1 for a null sink means that a test for >= 0 also proves the sink exists.
int Level(const QORExchangeErr* sink) { return sink ? sink->GetCurLevel() : -1; }

/// The options' topology mode; E_FAIL without options.
int TopologyMode() {
  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  // E_FAIL is negative as an int, so missing options can never pass for mode 1 and take the branch
  // for the other modes.
  return options ? options->FullTopoMode() : static_cast<int>(E_FAIL);
}

/// 1 only when the conversion kind is 0 and the options allow groups.
bool GroupsAllowed(bool skipWireframe) {
  // Skipping wireframe rules out a selection set whatever the options say, so the caller can leave
  // the group name empty in that case.
  if (skipWireframe)
    return false;
  QORExchangeConversionType* conversion = QORExchangeConversionType::GetInstance();
  if (!conversion || conversion->WhatConversion() != 0)
    return false;
  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  int allow = 0;
  return options && SUCCEEDED(options->AllowGroups(allow)) && allow == 1;
}

/// Releases the selection set the document handed out when the group is done with it.
struct SetHolder {
  QORBaseUnknown* set = nullptr;
  // Runs on each way out of the import, exceptions included, so the set reference is dropped
  // exactly once; a group that never made a set releases nothing.
  ~SetHolder() {
    if (set)
      set->Release();
  }
};

/// Times one addition to a selection set.
class ScopedTimer {
public:
  // The statistics object is looked up once and kept, so that the timer is ended on the same
  // object that started it.
  explicit ScopedTimer(int id) : _id(id), _stats(QORDXStats::QORDXStatsCurrent()) {
    if (_stats)
      _stats->StartTimer(_id);
  }
  ~ScopedTimer() {
    if (_stats)
      _stats->EndTimer(_id);
  }
  // A copy would end the same timer a second time when destroyed.
  ScopedTimer(const ScopedTimer&) = delete;
  ScopedTimer& operator=(const ScopedTimer&) = delete;

private:
  int _id;
  QORDXStats* _stats;
};
} // namespace

// The sink is fetched once, at construction, and may be null; each use below tests it directly or
// through Level.
QORPartImportedGroup::QORPartImportedGroup() : _GroupErr(GetExchangeErr()) {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedGroup");
}

QORPartImportedGroup::~QORPartImportedGroup() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedGroup");
  // The pointer is only cleared, not released: this class holds no reference on the sink.
  _GroupErr = nullptr;
}

// Tries the property's own name, then its identifier, then the fixed word, so the result is never
// empty. An unnamed group with id 42 becomes "DE_42"; a name that is read successfully but is
// empty also falls through to the id.
QORUnicodeString QORPartImportedGroup::GroupName(QORIExchangeProperty* property) {
  if (!property)
    return QORUnicodeString("Group");
  QORUnicodeString name;
  if (SUCCEEDED(property->GetName(name)) && !name.Std().empty())
    return name;
  int id = 0;
  if (SUCCEEDED(property->GetId(&id))) {
    // The longest text, "DE_-2147483648", needs 15 bytes with its terminator for a 32-bit int, so
    // it is not cut.
    char text[32];
    std::snprintf(text, sizeof text, "DE_%d", id);
    return QORUnicodeString(text);
  }
  return QORUnicodeString("Group");
}

QORListValQORBaseUnknown_var*
QORPartImportedGroup::CreateInBrastin(QORBaseUnknown_var& input, QORPartInterface* documentEngine) {
  // Declared outside the try so that the handler at the end can still attach its message to this
  // group.
  QORIExchangeProperty_var property(input);
  try {
    QORIExchangeGroup_var group(input);
    if (!documentEngine || !group)
      return nullptr;

    const int mode = TopologyMode();
    if (mode == 1 && _GroupErr && _GroupErr->GetCurLevel() < QORPartMessageLevel::kErrors)
      _GroupErr->PutMsgPard(property.Ptr(), kKeyElemProcessing, QORPartCatalog::kImport,
                            QORPartMessageLevel::kAlways);

    const bool skipWireframe = QORPartSettings::Loaded()._ImportedGroup.IGES_DIRECT_WPX != 0;
    QORUnicodeString name;
    if (!skipWireframe) {
      PartTracePut(2, "Create Group in Part : \n");
      if (property) {
        name = GroupName(property.Ptr());
        char* info = property->GetInfo();
        QORUnicodeString type;
        property->GetType(&type);
        if (_ExchangeErr) {
          const QORUnicodeString parameters[3] = {QORUnicodeString(info ? info : ""), type, name};
          _ExchangeErr->PutMsgPars(3, parameters, kKeyName, QORPartCatalog::kImport);
        }
        if (info) {
          PartTracePrint(4, "Group to create in Part : %s \n", info);
        } else {
          QORUnicodeString own;
          property->GetName(own);
          PartTracePrint(4, "Group to create in Part : %s \n", own.ConvertToChar());
        }
        // The string from GetInfo belongs to this function and is freed only here, after the
        // message and the trace have read it; free accepts null.
        std::free(info);
      }
    }

    // The enumerated list is owned here and deleted on return.
    const std::unique_ptr<QORListValQORBaseUnknown_var> list(group->EnumElements());
    if (!list)
      return nullptr;
    const bool allowed = GroupsAllowed(skipWireframe);
    // Lives outside the loop so that all members share one set, created at the first addition and
    // released on return.
    SetHolder set;
    int count = 0;

    QORIExchangeInterface_var document(static_cast<QORBaseUnknown*>(documentEngine));
    // The scope stays open for the whole loop, so it is in force while member importers run and
    // while Refuses is asked about nested members.
    const QORPartImportNesting::Scope nesting(input.Ptr());
    const std::vector<QORBaseUnknown_var> members = QORPartImportNesting::Members(*list);
    for (std::size_t k = 0; k < members.size(); ++k) {
      const int i = static_cast<int>(k) + 1;
      bool added = false;
      PartTracePrint(6, "Number of Element from Group to create in Part : %d \n", i);
      QORBaseUnknown_var member = members[k];
      if (!member)
        continue;
      if (skipWireframe && IsWireframe(member))
        continue;
      // Only dittos and groups hold further elements, so only they are checked for nesting. A
      // refused one is recorded as invalid and the loop goes on with its siblings.
      if ((QORIExchangeDitto_var(member) || QORIExchangeGroup_var(member)) &&
          QORPartImportNesting::Refuses(member.Ptr())) {
        PartTracePut(6, "The Element from Group encloses itself or is nested too deep \n");
        PutResult(member.Ptr(), nullptr, QORPartStatus::kInvalid);
        continue;
      }
      QORIExchangeElement_var importer = documentEngine->CreateOutputElement(member);
      if (!importer)
        if (const QORExchangeMapping* mapping = StaticMapping())
          importer = QORIExchangeElement_var(mapping->Construct(member.Ptr()).Ptr());
      if (!importer) {
        PartTracePut(6, "Type of considered Element is not known \n");
        PutResult(input.Ptr(), nullptr, QORPartStatus::kNotSupportedOther);
        continue;
      }

      // Adds a created element to the set, made on the first addition.
      auto addToSet = [&](QORIExchangeElement* element) {
        // Creating the set this late means that a group with no created member leaves no empty set
        // in the document.
        if (!set.set)
          set.set = documentEngine->CreateSelectionSet(name);
        // Counted before the call, so the counter includes additions that fail.
        if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
          stats->Add(kCounterSetAdditions, 1.0);
        HRESULT result = E_FAIL;
        {
          // The enclosing braces end the timing right after the addition, keeping the message work
          // below out of the measure.
          ScopedTimer timer(kTimerSetAdditions);
          result = documentEngine->AddElementToSelectionSet(element, set.set);
        }
        // Stricter than FAILED: a success code other than S_OK, such as S_FALSE, does not count as
        // an addition either.
        if (result != 0)
          return;
        // The count is per element, while the flag is per member. A group made of a line and a
        // ditto with three created elements reaches 4 here, although it has two members.
        ++count;
        added = true;
        if (Level(_GroupErr) >= QORPartMessageLevel::kErrors) {
          QORIExchangeProperty_var addedProperty(static_cast<QORBaseUnknown*>(element));
          _GroupErr->PutMsgPard(addedProperty.Ptr(), kKeyInSet, QORPartCatalog::kImport,
                                QORPartMessageLevel::kErrors, i);
        }
      };

      if (dynamic_cast<QORPartImportedElement*>(importer.GetImpl())) {
        try {
          if (document) {
            // Outside mode 1 the member is simply created and never offered to the set.
            if (mode != 1) {
              importer->Create(member, document);
            } else if (QORIExchangeElement_var element{member}) {
              // S_FALSE leads to creation, S_OK means the element already exists and must not be
              // created twice, and E_FAIL leaves the member neither created nor added.
              const HRESULT state = documentEngine->IsCreatedInBrastin(element.Ptr());
              if (state == S_FALSE)
                importer->Create(member, document);
              if (state != E_FAIL) {
                std::vector<QORIExchangeElement_var> considered;
                // A ditto is represented in the set by the elements it encloses, not by itself;
                // any other member stands for itself.
                if (QORIExchangeDitto_var ditto{member}) {
                  const std::unique_ptr<QORListValQORBaseUnknown_var> inner(ditto->EnumElements());
                  if (inner)
                    for (const QORBaseUnknown_var& one : QORPartImportNesting::Members(*inner))
                      if (QORIExchangeElement_var innerElement{one})
                        considered.push_back(innerElement);
                } else {
                  considered.push_back(element);
                }
                // The state is asked again for each candidate because the one read above dates
                // from before Create. Only elements that now answer S_OK join the set.
                for (QORIExchangeElement_var& one : considered)
                  if (allowed && documentEngine->IsCreatedInBrastin(one.Ptr()) == S_OK)
                    addToSet(one.Ptr());
              }
            }
          }
        } catch (...) {
          // One member's failure does not stop the others; other errors leave.
          ThrowSmartPtr<QORError> error = QORCatchPlatformError();
        }
      }

      if (allowed && !added) {
        PartTracePut(6, "Considered Element from Group not created in Part \n");
        if (mode == 1 && Level(_GroupErr) >= 0)
          _GroupErr->PutMsgPard(property.Ptr(), kKeyNotCreated, QORPartCatalog::kImport,
                                QORPartMessageLevel::kAlways, i - 1);
      }
    }

    // Closing message, in mode 1 only: the number of elements gathered, a warning that none was,
    // or a note that the options ruled the set out.
    if (mode == 1 && _GroupErr) {
      if (allowed && count != 0)
        _GroupErr->PutMsgPard(property.Ptr(), kKeySetCreated, QORPartCatalog::kImport,
                              QORPartMessageLevel::kAlways, count);
      else if (allowed)
        _GroupErr->PutMsgPard(property.Ptr(), kKeySetEmpty, QORPartCatalog::kImport,
                              QORPartMessageLevel::kAlways);
      else
        _GroupErr->PutMsgPard(property.Ptr(), kKeyNoSetByOption, QORPartCatalog::kImport,
                              QORPartMessageLevel::kAlways);
    }
    // Null is the normal outcome as well: the group has no geometry of its own, and its members
    // were handled by their own importers.
    return nullptr;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    // The message goes out before the error is thrown on, since nothing after Throw runs.
    if (Level(_GroupErr) >= QORPartMessageLevel::kErrors)
      _GroupErr->PutMsgPard(property.Ptr(), kKeyException, QORPartCatalog::kImport,
                            QORPartMessageLevel::kErrors);
    error->Throw(kSourceFile, kLineCaught);
  }
}

QORIExchangeElement_var CreateImportedGroupInstance() {
  QORPartImportedGroup* importer = new (std::nothrow) QORPartImportedGroup;
  // The nothrow allocation gives null instead of raising, and the caller then receives an empty
  // handle.
  if (!importer)
    return QORIExchangeElement_var();
  QORIExchangeElement_var handle(importer);
  // The handle holds its own reference, so the one from construction is dropped and the importer
  // lives exactly as long as its handles.
  importer->Release();
  return handle;
}
