// The intersection curve importer's XGM element: its fill from the supports' XGM surfaces and
// the guiding points, and the blend-boundary detection.
#include "QORPartImportedIntersectionCurve.h"

#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeIntersectionCurve.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeSurface.h"
#include "QORILinkToImportedXGMElement.h"
#include "QORPartImportedIntersectionCurveSupport.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORRawColldouble.h"
#include "QORXGMBlendSurface.h"
#include "QORXGMElementsManager.h"
#include "QORXGMIntersectionCurve.h"
#include "QORXGMKinds.h"

#include <string>

using namespace QORPartIntersectionCurveSupport;

namespace {

constexpr const char* kKeyXGMInit1 = "QORPartImportedIntersectionCurve.Info.SupportSurf1XGMInit";
constexpr const char* kKeyXGMInit2 = "QORPartImportedIntersectionCurve.Info.SupportSurf2XGMInit";
constexpr const char* kKeyXGMInitKO = "QORPartImportedElement.Error.XGMinitKO";

constexpr int kTimerXGMCreate = 30;
constexpr int kTimerXGMFill = 31;

/// Answers of the blend-boundary detection.
constexpr HRESULT kBlendFound = S_OK;
// S_FALSE passes SUCCEEDED, so a detection answer must be compared with kBlendFound, not tested
// for success.
constexpr HRESULT kBlendNotFound = S_FALSE;

/// The defaults of the input's value pair and flag code.
constexpr double kDefaultFirstValue = 1.0;
constexpr double kDefaultSecondValue = 0.0;
// Stands for an input without flag code; 0 is kept for the older initialisation.
constexpr short kDefaultFlagCode = -1;
/// The older initialisation without parameters passes these instead of the input's values.
constexpr int kOldFlagCode = 0;

} // namespace

// Gets the input's XGM element from the store and fills it if that has not been done. result is
// set even when the fill fails, so the code tells whether the element is ready. Without a store
// the code is a success and result stays untouched, so callers must test both.
HRESULT QORPartImportedIntersectionCurve::GetXGMElement(const QORBaseUnknown_var& input,
                                                        QORPartInterface*& documentEngine,
                                                        QORXGMElement_var& result) {
  const Messages messages(_ExchangeErr, input);
  messages.Entry("GetXGMElement");
  // The stored engine wins over the argument, which is adopted when there is none yet.
  QORPartInterface* engine = _PartInterface;
  if (!engine) {
    engine = documentEngine;
    _PartInterface = engine;
  }
  if (!engine)
    return E_FAIL;
  QORGeoFactory_var container = engine->GetGeometricContainer();
  if (!container)
    return E_FAIL;
  QORIExchangeIntersectionCurve_var intersection(input);
  QORIExchangeProperty_var property(input);
  if (!intersection || !property)
    return E_FAIL;
  // The property's id is the key of the element in the store, so the same input leads back to the
  // same element.
  int id = 0;
  HRESULT code = property->GetId(&id);
  if (FAILED(code))
    return code;
  QORXGMElementsManager* store = QORXGMElementsManager::GetInstance();
  if (!store)
    return code;

  QORXGMElement_var element;
  {
    const ScopedTimer timer(kTimerXGMCreate);
    code = store->CreateOneXGMIntersectionCurve(static_cast<QORULONG32>(id), element);
  }
  if (FAILED(code))
    return code;
  // An exchange element is linked below only after a successful fill, so a linked element is ready
  // and is handed out as it is. So is an element that is not an intersection curve, which the fill
  // could not handle.
  QORBaseUnknown_var linked;
  auto* curve = dynamic_cast<QORXGMIntersectionCurve*>(element.Ptr());
  if ((element->GetExchangeElement(linked) == S_OK && linked) || !curve) {
    result = element;
    return code;
  }

  // One pass through the fill; a failing step leaves the element unfilled.
  code = [&]() -> HRESULT {
    QORIExchangeSurface_var surfaces[2];
    HRESULT step = intersection->GetSurfaces(surfaces[0], surfaces[1]);
    if (FAILED(step))
      return step;
    GuidePoints guides;
    step = ReadGuidePoints(input, intersection, messages, guides);
    if (FAILED(step))
      return step;
    // The modeler road reports this case by a flag; here it is a plain failure and the element
    // remains unlinked.
    if (!guides.usable)
      return E_FAIL;
    // Vertex 1 is the start and 2 the end. A refused tolerance only leaves out the text; the fill
    // goes on.
    if (guides.hasStartTolerance && curve->SetVertexTolerance(1, guides.startTolerance) == S_OK)
      messages.Text("   <D> [7221] - XGM IntCurve - Tolerance on Strat point = " +
                        Number(guides.startTolerance),
                    QORPartMessageLevel::kErrors);
    if (guides.hasEndTolerance && curve->SetVertexTolerance(2, guides.endTolerance) == S_OK)
      messages.Text("   <D> [7222] - XGM IntCurve - Tolerance on End point = " +
                        Number(guides.endTolerance),
                    QORPartMessageLevel::kErrors);
    // Closed when the ends are no further apart than the container's resolution: with a resolution
    // of 0.001, a gap of 0.0005 counts as closed and 0.002 does not. The mark is only set here,
    // not cleared.
    if (guides.Start().DistanceTo(guides.End()) <= container->GetResolution()) {
      _IsClosed = 1;
      messages.Text("[7405] - XGM IntCurve - Is Closed");
    }

    QORXGMSurface_var xgmSurfaces[2];
    // Both supports must have their XGM surface before the curve can be initialised, so the first
    // one missing ends the fill.
    for (int which = 0; which < 2; ++which) {
      if (!surfaces[which])
        return E_FAIL;
      IID type{};
      step = surfaces[which]->GetSurfaceType(&type);
      if (FAILED(step))
        return step;
      // The importer made for the surface type fills the surface's own XGM element through the
      // same kind of GetXGMElement call, so the supports are brought in on demand.
      QORIExchangeElement_var handle = engine->CreateOutputElement(type);
      QORILinkToImportedXGMElement_var link(handle);
      if (!link)
        return E_FAIL;
      messages.AboutProperty(which == 0 ? kKeyXGMInit1 : kKeyXGMInit2, surfaces[which].Ptr());
      QORXGMElement_var surfaceElement;
      // A copy, as the call takes the engine pointer by reference and engine is needed again for
      // the second support.
      QORPartInterface* surfaceEngine = engine;
      step = link->GetXGMElement(QORBaseUnknown_var(surfaces[which].Ptr()), surfaceEngine,
                                 surfaceElement);
      if (FAILED(step))
        return step;
      xgmSurfaces[which] = QORXGMSurface_var(dynamic_cast<QORXGMSurface*>(surfaceElement.Ptr()));
      if (!xgmSurfaces[which])
        return E_FAIL;
    }

    // Holds the guiding points followed by the start and the end, in the order ReadGuidePoints
    // left them.
    QORListVal<QORMathPoint> points;
    for (const QORMathPoint& point : guides.points)
      points.Append(point);
    QORListVal<double> parameters;
    bool withParameters = false;
    QORRawColldouble given;
    // Parameters are accepted when there is one per guiding point, start and end not counted. For
    // 5 guiding points, 5 are given and the two extents make 7, matching the 7 entries of points.
    if (ParametersOnICSet() && intersection->GetPointParameters(given) == S_OK &&
        given.Size() == guides.count) {
      withParameters = true;
      for (int i = 1; i <= given.Size(); ++i)
        parameters.Append(given[i]);
      // The extents stand for the start and end points, which follow the guiding points.
      QORIExchangeCurve_var exchangeCurve(input);
      double start = 0.0, end = 0.0;
      if (exchangeCurve && exchangeCurve->GetParamExtents(&start, &end) == S_OK) {
        parameters.Append(start);
        parameters.Append(end);
      }
    }
    messages.Text(withParameters ? "[7901] - XGM IntCurve - Initialize with Parameters"
                                 : "[7902] - XGM IntCurve - Initialize without Parameters");
    double first = kDefaultFirstValue, second = kDefaultSecondValue;
    // The defaults are set again after a code other than S_OK, because the call may have written
    // one of the values before giving up.
    if (intersection->GetValuePair(first, second) != S_OK) {
      first = kDefaultFirstValue;
      second = kDefaultSecondValue;
    }
    short flag = kDefaultFlagCode;
    if (intersection->GetFlagCode(flag) != S_OK)
      flag = kDefaultFlagCode;

    try {
      const ScopedTimer timer(kTimerXGMFill);
      // Three ways to fill: by default with the input's value pair and flag; under the old setting
      // with the parameters, if they were accepted; else under the old setting with the fixed
      // values 1, 0 and flag 0.
      if (!InitializeOldParamSet())
        step = curve->Initialize(container.Ptr(), xgmSurfaces[0].Ptr(), xgmSurfaces[1].Ptr(),
                                 points, first, second, flag);
      else if (withParameters)
        step = curve->InitializeWithParameters(container.Ptr(), xgmSurfaces[0].Ptr(),
                                               xgmSurfaces[1].Ptr(), points, parameters);
      else
        step = curve->Initialize(container.Ptr(), xgmSurfaces[0].Ptr(), xgmSurfaces[1].Ptr(),
                                 points, kDefaultFirstValue, kDefaultSecondValue, kOldFlagCode);
    } catch (...) {
      // An exception becomes E_FAIL, so CreateInBrastin can still take the modeler road instead of
      // ending the import.
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      messages.Text("[7907] - XGM IntCurve - Exception in Initialize !!! ",
                    QORPartMessageLevel::kErrors);
      messages.AboutInput(kKeyXGMInitKO);
      step = E_FAIL;
    }
    // Anything but S_OK stops here, before the link, so a later request for this id tries the fill
    // again.
    if (step != S_OK) {
      messages.AboutInput(kKeyXGMInitKO);
      return step;
    }
    // This link marks the element as filled; the test after the store's answer looks for it.
    element->SetExchangeElement(input);
    short index = 0;
    // Whatever the detection answers, the fill counts as done. The index is stored only when a
    // case was found, for RunModeler to read later.
    if (DetectBlendBoundCase(xgmSurfaces[0], xgmSurfaces[1], index) == kBlendFound)
      curve->SetBlendBoundIndex(index);
    return S_OK;
  }();
  result = element;
  return code;
}

// Looks for a blend surface that has the other surface as one of its supports. index is written
// only with the answer kBlendFound. If both surfaces are blends, the first is examined first and a
// match there ends the search.
HRESULT QORPartImportedIntersectionCurve::DetectBlendBoundCase(const QORXGMSurface_var& first,
                                                               const QORXGMSurface_var& second,
                                                               short& index) {
  if (!first || !second)
    return E_FAIL;
  const Messages messages(_ExchangeErr, _InputElement);
  const QORXGMSurface_var* surfaces[2] = {&first, &second};
  for (int blendAt = 0; blendAt < 2; ++blendAt) {
    const QORXGMSurface_var& candidate = *surfaces[blendAt];
    // The kind is checked before the cast, so other surfaces are passed over quietly. A surface of
    // blend kind that fails the cast gives a null blend, which the overload answers with E_FAIL.
    if (candidate->GetType() != QORXGMKindBlendSurface)
      continue;
    QOR_var<QORXGMBlendSurface> blend(dynamic_cast<QORXGMBlendSurface*>(candidate.Ptr()));
    // This check must come before the overload is called: that one answers S_OK for missing
    // supports, the same value as kBlendFound.
    QORXGMSurface_var support1, support2;
    // A blend without its supports tells nothing about the other surface.
    if (blend && SUCCEEDED(blend->GetSupports(support1, support2)) && (!support1 || !support2))
      continue;
    // 1 - blendAt is the other surface: 1 for 0 and 0 for 1. A failure ends the detection without
    // a look at the remaining surface.
    const HRESULT code = DetectBlendBoundCase(blend, *surfaces[1 - blendAt]);
    if (FAILED(code))
      return code;
    if (code != kBlendFound)
      continue;
    // Counted from 1, so a blend at position 0 gives 1; RunModeler subtracts the 1 again.
    index = static_cast<short>(blendAt + 1);
    messages.Text("[7959] - IntCurve - Blend Bound Case detected, Blend surface index in the "
                  "IntCurve is : " +
                  std::to_string(index));
    return kBlendFound;
  }
  return kBlendNotFound;
}

// Compares ids, not pointers: with supports 12 and 15, another surface with id 15 is a blend
// bound, while id 20 answers S_FALSE.
HRESULT
QORPartImportedIntersectionCurve::DetectBlendBoundCase(const QOR_var<QORXGMBlendSurface>& blend,
                                                       const QORXGMSurface_var& surface) {
  if (!blend || !surface)
    return E_FAIL;
  QORXGMSurface_var support1, support2;
  const HRESULT code = blend->GetSupports(support1, support2);
  if (FAILED(code))
    return code;
  if (!support1 || !support2)
    return S_OK;
  const Messages messages(_ExchangeErr, _InputElement);
  messages.Text("[7958] - IntCurve - One surface is a Blend whose supports ID are " +
                std::to_string(support1->GetId()) + " and " + std::to_string(support2->GetId()) +
                "  ; Other surface ID is = " + std::to_string(surface->GetId()));
  const QORULONG32 other = surface->GetId();
  return other == support1->GetId() || other == support2->GetId() ? kBlendFound : kBlendNotFound;
}
