// Importer of an exchange composite curve: the segment road of Create (groups of segments that
// continue into one another) and the container road of CreateInBrastin (all the curves in one
// list).
#include "QORPartImportedCompositeCurve.h"

#include "QORDXApplicativeDataMapping.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeMapping.h"
#include "QORExchangeResultTable.h"
#include "QORGeoFactory.h"
#include "QORIExchangeCompositeCurve.h"
#include "QORIExchangeCompositeCurveSegment.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeProperty.h"
#include "QORIHRXObject.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORReport.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

QOR_IMPLEMENT_CLASS(QORPartImportedCompositeCurve, QORClassPlain, QORPartImportedCurve,
                    QORNullLateType, "Dravonel")

using namespace QORPartImportedElementSupport;

namespace {

constexpr const char* kSourceFile = "QORPartImportedCompositeCurve";
constexpr int kLineCreateInBrastin = 420;

/// Report values of the composite's one entry (PutReport status, count).
constexpr int kReportFailed = 0;
constexpr int kReportCreated = 1;
constexpr int kReportFallback = 2;

/// How deep the composite roads of the running thread are nested.
int& Nesting() {
  thread_local int depth = 0;
  return depth;
}

/// One more level of composite within composite for the time of a road.
class NestingScope {
public:
  NestingScope() { ++Nesting(); }
  ~NestingScope() { --Nesting(); }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;
};

/// The importer of an exchange curve: the document engine's for the curve's kind, else the
/// running import's mapping; a null handle when neither has one.
QORIExchangeElement_var ImporterOf(const QORBaseUnknown_var& element,
                                   QORPartInterface* documentEngine) {
  QORIExchangeElement_var importer;
  QORIExchangeCurve_var curve(element);
  if (documentEngine && curve) {
    IID type{};
    if (SUCCEEDED(curve->GetCurveType(&type)))
      importer = documentEngine->CreateOutputElement(type);
  }
  if (!importer && element)
    if (const QORExchangeMapping* mapping = StaticMapping())
      importer = QORIExchangeElement_var(mapping->Construct(element.Ptr()).Ptr());
  return importer;
}

/// Records the HRX identifiers of the curves made for a segment curve in the applicative-data
/// mapping, when the mapping keeps its complete table and does not know the curve yet.
void StoreCurveIds(const QORIExchangeCurve_var& curve, const QORListValQORBaseUnknown_var* made) {
  QORDXApplicativeDataMapping* mapping = QORDXApplicativeDataMapping::GetInstance();
  if (!mapping || !made)
    return;
  int id = 0;
  if (QORIExchangeProperty_var property{curve})
    property->GetId(&id);
  if (!mapping->GetCompleteTable() || mapping->LocateInputID(id) != 0)
    return;
  QORRawCollint tags;
  for (int i = 1; i <= made->Size(); ++i)
    if (auto* object = dynamic_cast<QORIHRXObject*>((*made)[i].Ptr()))
      tags.Append(static_cast<int>(object->GetPersistentTag()));
  mapping->StoreInputID(id, &tags, nullptr);
}

/// Removes from container every modeler object of the list and empties it.
void RemoveFromContainer(QORGeoFactory* container, QORListValQORBaseUnknown_var& list) {
  if (container)
    for (int i = 1; i <= list.Size(); ++i)
      if (auto* object = dynamic_cast<QORIHRXObject*>(list[i].Ptr()))
        container->Remove(object);
  list.RemoveAll();
}

/// The orientation of a segment's curve in a wire: 1 along the curve (exchange orientation 0),
/// -1 against it.
int WireOrientation(int exchangeOrientation) { return exchangeOrientation == 0 ? 1 : -1; }

/// The worse of two answers of CreateFeature: nothing made, then a fallback, then a wire.
long Worse(long a, long b) {
  using Importer = QORPartImportedCompositeCurve;
  if (a == Importer::kFeatureNone || b == Importer::kFeatureNone)
    return Importer::kFeatureNone;
  if (a == Importer::kFeatureFallback || b == Importer::kFeatureFallback)
    return Importer::kFeatureFallback;
  return Importer::kFeatureMade;
}

} // namespace

QORPartImportedCompositeCurve::QORPartImportedCompositeCurve() {
  for (double& extent : _BoxExtents)
    extent = std::numeric_limits<double>::max();
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedCompositeCurve");
}

QORPartImportedCompositeCurve::~QORPartImportedCompositeCurve() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedCompositeCurve");
}

QORBaseUnknown_var QORPartImportedCompositeCurve::Create(QORBaseUnknown_var& input,
                                                         QORIExchangeInterface_var& document) {
  QORIExchangeProperty_var property(input);
  QORIExchangeCompositeCurve_var composite(input);
  if (!composite)
    return QORBaseUnknown_var();

  QORListValQORIExchangeCompositeCurveSegment_var* segments = nullptr;
  if (composite->GetListOfSegments(segments) != S_OK) {
    delete segments;
    // Without segments the composite is one curve element: its curves come from CreateInBrastin.
    return QORPartImportedElement::Create(input, document);
  }
  const std::unique_ptr<QORListValQORIExchangeCompositeCurveSegment_var> segmentOwner(segments);
  if (!document || !segments || segments->Size() < 1)
    return QORBaseUnknown_var();
  QORPartInterface* documentEngine = DocumentEngineOf(document);
  if (!documentEngine)
    return QORBaseUnknown_var();
  QORReport* report = StaticReport();
  if (Nesting() >= kMaxNesting) {
    PutResult(input.Ptr(), nullptr, QORPartStatus::kInvalid);
    return QORBaseUnknown_var();
  }
  const NestingScope nesting;

  QORListValQORBaseUnknown_var group;
  QORRawCollint groupOrientations;
  // The worst answer of the groups so far; the one report entry at the last segment carries it.
  long worst = kFeatureMade;
  // A segment that ends the import: the pending group's curves go, the composite is reported.
  auto abandon = [&]() {
    QORGeoFactory_var container = documentEngine->GetGeometricContainer();
    RemoveFromContainer(container.Ptr(), group);
    groupOrientations.RemoveAll();
    if (report)
      report->PutReport(property.Ptr(), kReportFailed, 1);
    return QORBaseUnknown_var();
  };

  const int n = segments->Size();
  for (int k = 1; k <= n; ++k) {
    QORIExchangeCompositeCurveSegment_var segment((*segments)[k]);
    if (!segment)
      continue;
    QORIExchangeCurve_var curve;
    int transition = -1;
    int orientation = -2;
    if (segment->GetCurve(curve) != S_OK || segment->GetTransition(transition) != S_OK ||
        segment->GetOrientation(orientation) != S_OK)
      continue;

    QORBaseUnknown_var curveElement(curve);
    QORIExchangeElement_var importerHandle = ImporterOf(curveElement, documentEngine);
    auto* importer =
        importerHandle ? dynamic_cast<QORPartImportedElement*>(importerHandle.GetImpl()) : nullptr;
    if (!importer) {
      PutResult(curveElement.Ptr(), nullptr, QORPartStatus::kNotSupportedOther);
      return abandon();
    }

    // An error of the segment's importer is the caller's: the composite does not catch it.
    QORListValQORBaseUnknown_var* made = importer->CreateInBrastin(curveElement, documentEngine);
    const std::unique_ptr<QORListValQORBaseUnknown_var, void (*)(QORListValQORBaseUnknown_var*)>
        madeOwner(made, [](QORListValQORBaseUnknown_var* list) { RemoveList(list); });
    StoreCurveIds(curve, made);
    if (!made)
      continue;
    std::vector<QORBaseUnknown_var> pieces;
    for (int i = 1; i <= made->Size(); ++i) {
      QORBaseUnknown_var object = (*made)[i];
      if (!object) {
        // What the segment made before the hole goes with the pending group.
        for (const QORBaseUnknown_var& piece : pieces)
          group.Append(piece);
        return abandon();
      }
      pieces.push_back(object);
    }
    // A reversed segment is walked from its last piece to its first.
    const int wireOrientation = WireOrientation(orientation);
    if (wireOrientation < 0)
      std::reverse(pieces.begin(), pieces.end());
    for (const QORBaseUnknown_var& piece : pieces) {
      group.Append(piece);
      groupOrientations.Append(wireOrientation);
    }
    if (transition != 0 && k < n)
      continue;

    try {
      worst = Worse(worst, CreateFeature(&group, &groupOrientations, documentEngine, input));
      if (report && k == n) {
        if (worst == kFeatureMade) {
          report->PutReport(property.Ptr(), kReportCreated, 1);
          ReportValidationProperties(input);
        } else {
          report->PutReport(property.Ptr(), worst == kFeatureNone ? kReportFailed : kReportFallback,
                            1);
        }
      }
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      // Joining failed: each curve of the group is handed over on its own.
      worst = kFeatureNone;
      if (report)
        report->PutReport(property.Ptr(), kReportFailed, 1);
      for (int i = 1; i <= group.Size(); ++i) {
        QORBaseUnknown_var one = group[i];
        if (!one)
          return QORBaseUnknown_var();
        QORListValQORBaseUnknown_var single;
        single.Append(one);
        QORRawCollint singleOrientation;
        singleOrientation.Append(groupOrientations[i]);
        const long answer = CreateFeature(&single, &singleOrientation, documentEngine, one);
        if (report)
          report->PutReport(QORIExchangeProperty_var(one).Ptr(),
                            answer == kFeatureNone ? kReportFailed : kReportCreated, 1);
        single.RemoveAll();
      }
    }
    group.RemoveAll();
    groupOrientations.RemoveAll();
  }
  return QORBaseUnknown_var();
}

QORListValQORBaseUnknown_var*
QORPartImportedCompositeCurve::CreateInBrastin(QORBaseUnknown_var& input,
                                               QORPartInterface* documentEngine) {
  PartTracePut(2, "Create Composite Curve in Part:\n");
  QORIExchangeCompositeCurve_var composite(input);
  if (!composite)
    return nullptr;
  if (Nesting() >= kMaxNesting) {
    PartTracePut(1, " Composite Curve nested too deep: refused ");
    PutResult(input.Ptr(), nullptr, QORPartStatus::kInvalid);
    return nullptr;
  }
  const NestingScope nesting;
  const std::unique_ptr<QORListValQORIExchangeCurve_var> elements(composite->GetListOfElements());
  if (!elements)
    return nullptr;
  if (QORIExchangeProperty_var property{input}) {
    if (char* info = property->GetInfo()) {
      PartTracePrint(4, "Composite Curve to create in Part:%s\n", info);
      std::free(info);
    } else {
      QORUnicodeString name;
      property->GetName(name);
      PartTracePrint(4, "Composite Curve to create in Part : %s \n", name.ConvertToChar());
    }
  }

  QORListValQORBaseUnknown_var* result = nullptr;
  try {
    for (int k = 1; k <= elements->Size(); ++k) {
      PartTracePrint(6, "Number of Curve from Composite Curve to create in Part : %d \n", k);
      QORBaseUnknown_var element((*elements)[k]);
      QORIExchangeElement_var importerHandle = ImporterOf(element, documentEngine);
      if (!importerHandle) {
        PartTracePut(6, "Type of considered Curve is unknown\n");
        PutResult(input.Ptr(), nullptr, QORPartStatus::kNotSupportedOther);
        RemoveList(result);
        return nullptr;
      }
      auto* importer = dynamic_cast<QORPartImportedElement*>(importerHandle.GetImpl());
      if (!importer) {
        PartTracePut(6, "Type of considered Curve is not supported\n");
        RemoveList(result);
        return nullptr;
      }
      QORListValQORBaseUnknown_var* made = nullptr;
      try {
        made = importer->CreateInBrastin(element, documentEngine);
      } catch (...) {
        // The element is skipped; the other elements still make their curves.
        ThrowSmartPtr<QORError> error = QORCatchPlatformError();
        made = nullptr;
      }
      const std::unique_ptr<QORListValQORBaseUnknown_var, void (*)(QORListValQORBaseUnknown_var*)>
          madeOwner(made, [](QORListValQORBaseUnknown_var* list) { RemoveList(list); });
      for (int i = 1; made && i <= made->Size(); ++i) {
        QORBaseUnknown_var object = (*made)[i];
        if (!object) {
          PartTracePut(6, "Considered Curve from Composite Curve not created in Part\n");
          RemoveList(result);
          return nullptr;
        }
        if (!result)
          result = new QORListValQORBaseUnknown_var;
        result->Append(object);
      }
    }
    return result;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    RemoveList(result);
    // A composite of an element that its importer found unsupported is itself unsupported.
    for (int k = 1; k <= elements->Size(); ++k) {
      const int special = GetSpecialStatus(QORBaseUnknown_var((*elements)[k]).Ptr());
      if (special == QORPartStatus::kDegenerate || special == QORPartStatus::kNotSupported) {
        PartTracePut(1, " Composing Curve  not supported... ");
        PutResult(input.Ptr(), nullptr, QORPartStatus::kNotSupportedOther);
        break;
      }
    }
    error->Throw(kSourceFile, kLineCreateInBrastin);
  }
}
