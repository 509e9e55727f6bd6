// Importer of an exchange edge given on its own: its 3D curve as an M2 curve object, which the M2
// road of the element turns into a wire body and a datum feature.
#include "QORPartImportedEdge.h"

#include "QORError.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeElement.h"
#include "QORPartImportedCurve.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"

QOR_IMPLEMENT_CLASS(QORPartImportedEdge, QORClassPlain, QORPartImportedElement, QORNullLateType,
                    "Dravonel")

QORPartImportedEdge::QORPartImportedEdge() {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedEdge");
}

QORPartImportedEdge::~QORPartImportedEdge() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedEdge");
}

QORBaseUnknown_var QORPartImportedEdge::Create(QORBaseUnknown_var& input,
                                               QORIExchangeInterface_var& document) {
  return CreateWithM2Y7(input, document);
}

QORMMMObject* QORPartImportedEdge::CreateM2Y7(QORBaseUnknown_var& input,
                                              QORPartInterface* documentEngine) {
  try {
    QORIExchangeEdge_var edge(input);
    QORIExchangeCurve_var curve;
    if (edge) {
      // An edge that is its own curve is imported through its own curve type.
      curve = QORIExchangeCurve_var(input);
      if (!curve)
        curve = edge->GetCurve();
    }
    QORIExchangeElement_var importer;
    IID type{};
    if (curve && documentEngine && SUCCEEDED(curve->GetCurveType(&type)))
      importer = documentEngine->CreateOutputElement(type);
    auto* curveImporter = dynamic_cast<QORPartImportedElement*>(importer.GetImpl());
    if (!curveImporter) {
      PartTracePut(4, "Type of Element is not known ... \n");
      PutResult(input.Ptr(), nullptr, QORPartStatus::kDegenerate);
      return nullptr;
    }
    QORBaseUnknown_var curveInput(curve);
    _M2Y7Object = curveImporter->CreateM2Y7(curveInput, documentEngine);
    if (!_M2Y7Object) {
      // A curve that reports itself made but gave no M2 object is no success for the edge.
      const int status = GetSpecialStatus(curve.Ptr());
      PutResult(input.Ptr(), nullptr, status == QORPartStatus::kCreated ? 0 : status);
    }
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(4, "<E> Exception capturee dans QORPartImportedEdge::CreateM2Y7\n");
    _M2Y7Object = nullptr;
  }
  return _M2Y7Object;
}
