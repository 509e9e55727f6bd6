// Turns the geometry left by a failed element into open KO bodies of the document engine.
#include "QORPartImportedRetrieveKOBodies.h"

#include "QORBody.h"
#include "QORCurve.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORFatalError.h"
#include "QORGeoFactory.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeProperty.h"
#include "QORPCurve.h"
#include "QORPartInterface.h"
#include "QORPartBodyOperatorRun.h"
#include "QORPartNames.h"
#include "QORPoint.h"
#include "QORRawCollint.h"
#include "QORSoftwareConfiguration.h"
#include "QORSurface.h"
#include "QORTopData.h"
#include "QORTopSkin.h"
#include "QORTopVertex.h"
#include "QORTopWireExtr.h"

#include <new>

namespace {

constexpr const char* kSourceFile = "QORPartImportedRetrieveKOBodies";
// Fixed position given to the fatal error when Run has no engine; it is a plain constant and does
// not follow the real line when code moves.
constexpr int kLineNoEngine = 91;
constexpr const char* kKeyListFailed = "QORPartImportedFace.Warning.ExcListGeomKO";
/// The full-topology answer of the general options that sends bodies to CreateOpenBodyGeomKo.
constexpr int kFullTopology = 1;
/// The last fixed argument of both KO operations.
constexpr int kKOFourth = 1;

using Kind = QORPartImportedRetrieveKOBodies::Kind;


} // namespace

// Both pointers are stored as given and not checked here: Run raises a fatal error on a null
// engine, and a null sink just turns the messages off.
QORPartImportedRetrieveKOBodies::QORPartImportedRetrieveKOBodies(QORPartInterface* documentEngine,
                                                                 QORBaseUnknown_var& input,
                                                                 QORExchangeErr* sink)
    : _PartInterface(documentEngine), _InputElement(input), _ExchangeErr(sink) {}

QORPartImportedRetrieveKOBodies::~QORPartImportedRetrieveKOBodies() {
  _PartInterface = nullptr;
  _ExchangeErr = nullptr;
  _InputElement = nullptr;
}

// Puts the geometry and its code at index 1 of two one-entry lists and lets the list form do the
// work. A null geometry is skipped there, so nothing is handed to the engine for it.
int QORPartImportedRetrieveKOBodies::Run(QORBaseUnknown* geometry, int code) {
  QORListPtr<QORBaseUnknown> list;
  list.Append(geometry);
  QORRawCollint codes;
  codes.Append(code);
  return Run(list, &codes);
}

// Classifies each entry by its dynamic type, wraps it in a matching topological body and hands
// that body to the engine with a kind and a running number. Codes pair with geometry by index. The
// result is 1 on each path that returns, even after a caught error, so it does not tell success
// from failure.
int QORPartImportedRetrieveKOBodies::Run(QORListPtr<QORBaseUnknown>& geometry,
                                         QORRawCollint* codes) {
  if (!_PartInterface)
    QORFatalError::Fail("0 != _PartInter", kSourceFile, kLineNoEngine);
  if (!_PartInterface->CanCreateConstrGeomInBodyKO())
    return 1;

  const bool speaks = _ExchangeErr && _ExchangeErr->GetCurLevel() >= QORPartMessageLevel::kErrors;
  try {
    QORGeoFactory_var container = _PartInterface->GetGeometricContainer();
    int surfaces = 0;
    int curves = 0;
    int pCurves = 0;
    int lastNumber = 0;
    int first = 1;
    for (int i = 1; i <= geometry.Size(); ++i) {
      // A new configuration for each entry; if it cannot be allocated the loop ends, but
      // RetourBodyPrincipal below still runs.
      QORSoftwareConfiguration_var configuration =
          QORSoftwareConfiguration_var::Adopt(new (std::nothrow) QORSoftwareConfiguration);
      if (!configuration)
        break;
      QORBaseUnknown* entry = geometry[i];
      if (!entry)
        continue;

      QORTopData_var data = QORTopData_var::Adopt(new (std::nothrow)
                                                      QORTopData(configuration.Ptr()));
      QORBody_var body;
      Kind kind;
      const char* detail = nullptr;
      if (auto* surface = dynamic_cast<QORSurface*>(entry)) {
        kind = Kind::KindSurface;
        detail = "   <D> [7200] - The Support Surface has been created   ";
        if (data && container)
          body = QORPartBodyOperatorRun::Run<QORTopSkin>([&] {
            return QORPGMCreateTopSkin(container.Ptr(), data.Ptr(), surface, nullptr);
          });
      } else if (auto* curve = dynamic_cast<QORCurve*>(entry)) {
        // The QORPCurve test comes after the QORCurve match, so both sorts share the wire operator
        // and differ in kind and text.
        const bool isPCurve = dynamic_cast<QORPCurve*>(entry) != nullptr;
        kind = isPCurve ? Kind::KindPCurve : Kind::KindCurve;
        detail = isPCurve ? "   <D> [7224] - The Support PCurve has been created   "
                          : "   <D> [7201] - The Support Curve or Wire has been created   ";
        if (data && container)
          body = QORPartBodyOperatorRun::Run<QORTopWireExtr>([&] {
            QORCurve* const one[1] = {curve};
            return QORPGMCreateTopOldWire(container.Ptr(), data.Ptr(), 1, one, nullptr, nullptr);
          });
      } else if (auto* point = dynamic_cast<QORPoint*>(entry)) {
        kind = Kind::KindPoint;
        if (data && container)
          body = QORPartBodyOperatorRun::Run<QORTopVertex>([&] {
            return QORHRXCreateTopVertex(container.Ptr(), configuration.Ptr(), data.Ptr(), point);
          });
      } else {
        continue;
      }
      if (detail && speaks)
        _ExchangeErr->PutUnicodeMessage(QORUnicodeString(detail), QORPartMessageLevel::kTexts);

      // codes may be null or shorter than the geometry; entries without a code get kDefaultCode.
      const int code = codes && i <= codes->Size() ? (*codes)[i] : kDefaultCode;
      int number = 0;
      // Either PCurve code overrides the type found above, so a plain curve carrying one is
      // counted and handed over as a PCurve.
      if (code == kPCurveCodeA || code == kPCurveCodeB || kind == Kind::KindPCurve) {
        kind = Kind::KindPCurve;
        number = ++pCurves;
      } else if (kind == Kind::KindCurve) {
        number = ++curves;
      } else if (kind == Kind::KindSurface) {
        number = ++surfaces;
      } else {
        // Points have no counter of their own and continue from the number given last: surface,
        // surface, curve, point yields 1, 2, 1, 2.
        number = lastNumber + 1;
      }
      lastNumber = number;

      QORBaseUnknown_var handed(body.Ptr());
      QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
      if (options && options->FullTopoMode() == kFullTopology)
        _PartInterface->CreateOpenBodyGeomKo(handed, _InputElement, kind, number, first,
                                             kKOFourth);
      else
        _PartInterface->CreateDatumFeatureGeomKo(handed, _InputElement, kind, number, first,
                                                 kKOFourth, code, nullptr, nullptr, 0, 0);
      // Cleared after an entry was handed over, so a skipped null or unknown entry does not use up
      // the first mark.
      first = 0;
    }
    _PartInterface->RetourBodyPrincipal();
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    if (speaks) {
      QORIExchangeProperty_var property(_InputElement);
      _ExchangeErr->PutMsgPard(property.Ptr(), kKeyListFailed, QORPartCatalog::kImport,
                               QORPartMessageLevel::kErrors);
    }
    // Repeats the call that the exception may have skipped, so the engine gets it after a failure
    // too.
    _PartInterface->RetourBodyPrincipal();
  }
  return 1;
}
