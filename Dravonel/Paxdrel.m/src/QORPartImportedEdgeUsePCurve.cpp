// The edge use's p-curve road: the file's p-curve mapped onto the support's C2 patches by its
// p-curve importer, and the M2 edge found or made for it.
#include "QORPartImportedEdgeUse.h"

#include "QORDXImportEdgeTracker.h"
#include "QORDXM2Edge.h"
#include "QORDXM2Engine.h"
#include "QORDXM2Loop.h"
#include "QORDXM2PCurve.h"
#include "QORError.h"
#include "QORExchangeResultTable.h"
#include "QORGeoFactory.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeEdgeUse.h"
#include "QORIExchangeElement.h"
#include "QORIExchangePCurve.h"
#include "QORPartCurveTools.h"
#include "QORPartFaceSpy.h"
#include "QORPartImportedEdgeUseSupport.h"
#include "QORPartImportedPCurve.h"
#include "QORPartImportedSurface.h"
#include "QORPartInterface.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"

#include <cstdlib>
#include <memory>

using namespace QORPartImportedEdgeUseSupport;

namespace {

/// The text PartTracePrint shows for a p-curve property: its info, else its name.
std::string DescriptionOf(QORIExchangeProperty_var& property) {
  // The property must not be null; the caller tests it first. The text is copied before the buffer
  // is freed, and an empty info counts as none, so the name is tried next. With neither, the
  // result is an empty string.
  if (char* info = property->GetInfo()) {
    std::string text(info);
    // The exchange model hands out its info text as a copy the caller frees.
    std::free(info);
    if (!text.empty())
      return text;
  }
  QORUnicodeString name;
  if (SUCCEEDED(property->GetName(name)))
    return name.Std();
  return std::string();
}

} // namespace

// Takes one of two ways. If the support can work in 2D, the importer maps the p-curve onto it and
// the M2 edge is built here. Otherwise, or if the importer's result is unusable, the p-curve is
// turned into a 3D curve and laid down like any other.
HRESULT QORPartImportedEdgeUse::CreateEdgeUseWithPCurvesM2Y7(QORIExchangeEdgeUse_var& edgeUse,
                                                             QORMMMObject*& result,
                                                             QORPartInterface* documentEngine,
                                                             unsigned char&, int mode) {
  if (!documentEngine || !_OwnerLoop || !edgeUse)
    return E_FAIL;
  QORDXM2Engine* engine = documentEngine->GetDXM2Engine();
  if (!engine)
    return E_FAIL;
  QORIExchangePCurve_var pcurve = edgeUse->GetPCurve();
  if (!pcurve)
    return E_FAIL;
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  if (!container)
    return E_FAIL;

  // The edge is optional here, unlike on the 3D road; without one, the ID can still come from the
  // p-curve and the sense takes its default.
  QORIExchangeEdge_var edge = edgeUse->GetEdge();
  QORIExchangeProperty_var edgeProperty(edge);
  if (edge)
    SendKey(_Err, QORPartMessageLevel::kErrors, edgeProperty.Ptr(), kKeyProcessingEdge,
            QORPartMessageLevel::kErrors);
  QORIExchangeProperty_var pcurveProperty(pcurve);
  SendKey(_Err, QORPartMessageLevel::kErrors, pcurveProperty.Ptr(), kKeyProcessingPCurve,
          QORPartMessageLevel::kErrors);

  IID type{};
  QORIExchangeElement_var handle;
  // An unreadable type and a type without an output element both leave the handle empty and end in
  // the same refusal.
  if (SUCCEEDED(pcurve->GetPCurveType(&type)))
    handle = documentEngine->CreateOutputElement(type);
  if (!handle) {
    PartTracePut(4, "<E> Type of Element is not known ... \n");
    QORPartFaceSpy::AddCause(kCauseNoImporter);
    PutResult(edgeUse.Ptr(), nullptr, QORPartStatus::kDegenerate);
    return E_FAIL;
  }

  // A missing support also counts as unable to work in 2D; the detour then ends in E_FAIL, because
  // LayDownCurves needs a surface.
  const bool use2D = _SupportSurface && _SupportSurface->CanUse2D();
  if (!use2D) {
    SendText(_Err, QORPartMessageLevel::kErrors,
             "[7908] !! PCurve not directly managed on this surface type --> using a 3D curve ");
    return CreatePCurvesFromPCurvesOutOfLimits(handle, edgeUse, edge, pcurve, documentEngine,
                                               engine, result);
  }

  // Cast after the detour above, which does not use the importer, so a type with no p-curve
  // importer can still go through a 3D curve.
  auto* importer = dynamic_cast<QORPartImportedPCurve*>(handle.GetImpl());
  PartTracePut(2, "Create Basis Curve in Part : \n");
  if (pcurveProperty) {
    PartTracePrint(4, "Basis Curve to create in Part : %s \n",
                   DescriptionOf(pcurveProperty).c_str());
    QORUnicodeString typeText;
    if (SUCCEEDED(pcurveProperty->GetType(&typeText)))
      QORPartFaceSpy::SetInputCurveType(typeText.Std().c_str());
  }
  if (!importer) {
    PartTracePut(4, "<E> Basis Curve Type not Supported ... \n");
    QORPartFaceSpy::AddCause(kCauseNoImporter);
    return E_FAIL;
  }

  SetCurveImporter(importer);
  const bool opposed = edgeUse->GetOrientation() != 0;
  if (opposed)
    SendText(_Err, QORPartMessageLevel::kErrors,
             "[7922]  -- This Edge is opposed to the EdgeUse -- ");
  // Surface and split flag must be in place before CreateListOfPCurves, which does the mapping.
  importer->SetSurfaceSupport(_SupportSurface);
  if (mode == kSingleEdgeUse)
    importer->_SplitIfClosed = 1;
  _EdgeBox.SetEmpty();
  QORSurLimits box;
  // Starts null so that the owner below has nothing to free if the importer makes no list.
  QORListValQORBaseUnknown_var* made = nullptr;
  QORBaseUnknown_var pcurveInput(pcurve);
  const unsigned char usable =
      importer->CreateListOfPCurves(documentEngine, pcurveInput, made, box);
  // The importer's list is freed whatever happens; the p-curves stay in the container.
  const std::unique_ptr<QORListValQORBaseUnknown_var> owner(made);

  // Both are needed: a list that the importer marks unusable is dropped and the detour at the end
  // is taken.
  if (made && usable) {
    QORListPtrQORPCurve pcurves;
    for (int i = 1; i <= made->Size(); ++i)
      if (auto* piece = dynamic_cast<QORPCurve*>((*made)[i].Ptr()))
        pcurves.Append(piece);
    SpyStorePcurveData(&pcurves);
    if (QORPartSettings::Loaded()._ImportedEdgeUse.QORDXFaceKO == 1 && _ListForGeometry) {
      QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
      for (int i = 1; tools && i <= pcurves.Size(); ++i) {
        // The try block sits inside the loop, so one refused copy does not stop the copies after
        // it, nor the edge itself.
        try {
          if (QORCurve* copy = tools->CloneCurve(pcurves[i], container.Ptr()))
            _ListForGeometry->Append(copy);
        } catch (...) {
          // A copy the modeler refuses is only left out of the KO geometry.
          ThrowSmartPtr<QORError> error = QORCatchPlatformError();
          PartTracePut(4, "<E> copy of a p-curve for the KO geometry failed\n");
        }
      }
    }
    // Taken over on success alone; on the detour LayDownCurves builds the box itself.
    _EdgeBox = box;

    const int id = ChooseEdgeId(IdOf(edgeProperty), IdOf(pcurveProperty));
    QORDXM2Edge* m2Edge = FindOrMakeM2Edge(
        engine, id, edge, _Err,
        "[7914] Edge M2Y7 is already existing - ID : ", "[7912] Edge M2Y7 is created - ID : ");
    if (!m2Edge)
      return E_FAIL;
    short sense = kSenseAlongCurves;
    if (edge)
      sense = opposed ? QORDXM2LoopAgainstEdge : QORDXM2LoopAlongEdge;
    // Nothing has been added to the loop before this point, so the earlier exits and the detour
    // leave it as it was.
    _OwnerLoop->AddEdge(m2Edge, sense);
    if (QORDXImportEdgeTracker* tracker = QORDXImportEdgeTracker::GetInstance())
      tracker->StoreEdgeProperties(edgeProperty.Ptr(), m2Edge);

    // Three values are possible: 0 if the edge does not list this p-curve, 1 if it runs with the
    // edge, -1 if reversed. A senseOnEdge of 1, for example, gives -1.
    int pcurveSense = 0;
    int senseOnEdge = 0;
    if (FindPCurveSense(edge, pcurve.Ptr(), senseOnEdge) > 0) {
      pcurveSense = 1;
      if (senseOnEdge != 0) {
        pcurveSense = -1;
        SendText(_Err, QORPartMessageLevel::kErrors,
                 "[7923]  -- The PCurve parameters are reversed for this Edge -- ");
      }
    }
    const int pcurveId = ChoosePCurveId(
        engine, IdOf(pcurveProperty), _Err,
        "[7937] !!! PCurve M2Y7 is already existing - ID : ", "[7936] PCurve ID for M2Y7 : ");
    auto* m2PCurve = new QORDXM2PCurve(&pcurves, engine, static_cast<unsigned int>(pcurveId), 0);
    m2Edge->AddPCurve(m2PCurve, pcurveSense);
    result = m2Edge;
    return S_OK;
  }
  // Reached with the loop still unchanged, so the detour can add its own edge without doubling
  // one.
  return CreatePCurvesFromPCurvesOutOfLimits(handle, edgeUse, edge, pcurve, documentEngine, engine,
                                             result);
}

// Converts the p-curve to a 3D curve and passes it on as a list of one.
HRESULT QORPartImportedEdgeUse::CreatePCurvesFromPCurvesOutOfLimits(
    QORIExchangeElement_var&, QORIExchangeEdgeUse_var& edgeUse, QORIExchangeEdge_var& edge,
    QORIExchangePCurve_var& pcurve, QORPartInterface* documentEngine, QORMMMEngine* engine,
    QORMMMObject*& result) {
  QORCurve* curve = QORPartImportedPCurve::ConvertExchPCurveToCurve(pcurve, documentEngine, _Err);
  if (!curve)
    return E_FAIL;
  QORListValQORBaseUnknown_var curves;
  curves.Append(QORBaseUnknown_var(curve));
  QORIExchangeProperty_var pcurveProperty(pcurve);
  // The p-curve's property goes in the place of the curve's, so LayDownCurves recognises the
  // origin and looks up the p-curve's sense on the edge. The null table and position 0 mean no ID
  // is stored and no repeated edge is looked for.
  return CreateM2EdgeFrom3DCurve(edgeUse, edge, pcurveProperty, documentEngine, engine, curves,
                                 result, nullptr, 0);
}
