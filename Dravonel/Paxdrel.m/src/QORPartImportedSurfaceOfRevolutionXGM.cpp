// The XGM surface of revolution of an input: its axis frame, angles and the generatrix's own
// XGM curve, filled once per identifier.
#include "QORPartImportedSurfaceOfRevolution.h"

#include "QORExchangeErr.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeGeneratrixCurveLimits.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeSurfaceOfRevolution.h"
#include "QORPartImportedSurfaceOfRevolutionSupport.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORXGMCurve.h"
#include "QORXGMElementsManager.h"
#include "QORXGMRevolutionSurface.h"

#include <cstdlib>

namespace {
// Gives an exchange surface of revolution its XGM element, which the manager supplies under the
// input's identifier. GetXGMElement reads the axis, angles and generatrix, gets the generatrix's
// own XGM curve through the importer for its curve type, and fills the surface only once that
// curve is there. The exchange element linked to the XGM element marks it as filled: the link is
// set after a successful fill, and a call that finds it returns the element untouched.
constexpr const char* kKeyXGMInit = "QORPartImportedElement.Error.XGMinitKO";
constexpr const char* kKeyGeneratrix = "QORPartImportedSurfaceOfRevolution.Info.GeneratixProcess";
constexpr int kInfoSeverity = 2;

// The generatrix's XGM curve through its importer; null when it cannot be had.
QORXGMCurve_var GeneratrixCurve(QORIExchangeCurve_var& generatrix,
                                QORPartInterface*& documentEngine) {
  IID type{};
  if (!generatrix || !documentEngine || FAILED(generatrix->GetCurveType(&type)))
    return QORXGMCurve_var();
  QORIExchangeElement_var handle = documentEngine->CreateOutputElement(type);
  auto* importer = dynamic_cast<QORPartImportedElement*>(handle.GetImpl());
  if (!importer)
    return QORXGMCurve_var();
  // The message is about the generatrix, not the surface, and goes out before the conversion, so
  // it also appears when the conversion then fails.
  if (QORExchangeErr* sink = GetExchangeErr())
    if (sink->GetCurLevel() >= QORPartMessageLevel::kErrors) {
      QORIExchangeProperty_var property(generatrix.Ptr());
      sink->PutMsgPard(property.Ptr(), kKeyGeneratrix, QORPartCatalog::kImport, kInfoSeverity);
    }
  QORXGMElement_var element;
  QORBaseUnknown_var input(generatrix.Ptr());
  if (FAILED(importer->GetXGMElement(input, documentEngine, element)))
    return QORXGMCurve_var();
  // An element that is not a curve gives a null result here, which the caller treats like a failed
  // conversion.
  return QORXGMCurve_var(dynamic_cast<QORXGMCurve*>(element.Ptr()));
}

} // namespace

HRESULT QORPartImportedSurfaceOfRevolution::GetXGMElement(const QORBaseUnknown_var& input,
                                                          QORPartInterface*& documentEngine,
                                                          QORXGMElement_var& element) {
  if (QORPartSettings::Loaded()._ImportedSurfaceOfRevolution.QORDXDontUseXGMOnRevol == 1)
    return E_NOTIMPL;
  HRESULT result = E_FAIL;
  SendEntry("GetXGMElement", QORPartRevolutionSupport::kClassName);
  QORIExchangeSurfaceOfRevolution_var revolution(input.Ptr());
  QORIExchangeProperty_var property(input.Ptr());
  if (!revolution || !property)
    return result;
  int id = 0;
  const HRESULT idResult = property->GetId(&id);
  if (FAILED(idResult))
    return idResult;
  QORXGMElementsManager* manager = QORXGMElementsManager::GetInstance();
  if (!manager)
    return result;
  QORXGMElement_var made;
  const HRESULT createResult =
      manager->CreateOneXGMRevolutionSurface(static_cast<QORULONG32>(id), made);
  if (FAILED(createResult))
    return createResult;

  QORBaseUnknown_var linked;
  // An element already linked to an exchange element was filled before; filling it again would
  // repeat the generatrix's conversion.
  if (SUCCEEDED(made->GetExchangeElement(linked)) && linked) {
    element = made;
    return S_OK;
  }
  if (auto* surface = dynamic_cast<QORXGMRevolutionSurface*>(made.Ptr())) {
    double axis[3] = {};
    double origin[3] = {};
    double a0 = 0.0;
    double a1 = 0.0;
    QORIExchangeCurve_var generatrix;
    QORXGMCurve_var curve;
    // If the data cannot be read or there is no generatrix, curve stays null and result keeps its
    // initial E_FAIL.
    if (SUCCEEDED(revolution->GetSurfaceOfRevolutionDataGeom(axis, origin, &a0, &a1, generatrix)) &&
        generatrix)
      curve = GeneratrixCurve(generatrix, documentEngine);
    if (curve) {
      double reference[3] = {};
      // Only S_OK counts: another success code, such as S_FALSE, means no reference direction, and
      // the frame then takes its X and Y from the plane normal to the axis.
      const bool hasReference = revolution->GetReferenceDirection(reference) == S_OK;
      const QORMathAxis frame = QORPartRevolutionSupport::RevolutionFrame(
          origin, axis, hasReference ? reference : nullptr);
      // The angles as the input gives them: the element keeps more than a turn too.
      result = surface->SetData(curve.Ptr(), frame, a0, a1);

      QORIExchangeGeneratrixCurveLimits_var limits(input.Ptr());
      double* startPoint = nullptr;
      double* endPoint = nullptr;
      double lo = 0.0;
      double hi = 1.0;
      short unbounded = 0;
      // The limits are optional: when they are absent or cannot be read, the result of SetData
      // still stands.
      if (limits &&
          !FAILED(limits->GetGeneratrixCurveLimits(1, startPoint, endPoint, lo, hi, unbounded))) {
        surface->SetGeneratrixLimitPoints(startPoint, endPoint);
        // Each point pointer also tells whether its end is limited: with a start point and no end
        // point, lo is passed and the high parameter is null.
        surface->SetGeneratrixLimitParams(startPoint ? &lo : nullptr, endPoint ? &hi : nullptr);
      }
      // The two points belong to this method once the call returns. They are freed on the failure
      // path too, where a pointer still null is harmless to free.
      std::free(startPoint);
      std::free(endPoint);
    }
    // Linking only after success keeps a half-filled element from being taken for a finished one
    // by the test above.
    if (SUCCEEDED(result))
      made->SetExchangeElement(input);
    else if (LevelReached(QORPartMessageLevel::kErrors))
      SendAboutInput(kKeyXGMInit, kInfoSeverity);
  }
  // The element is handed out even when the fill failed, so the caller has to go by the returned
  // code and not by a non-null element.
  element = made;
  return result;
}
