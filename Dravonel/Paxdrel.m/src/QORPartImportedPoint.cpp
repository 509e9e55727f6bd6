// Importer of an exchange point (QORIExchangePoint), or a vertex handed as a point, as one
// cartesian point of the part's container.
#include "QORPartImportedPoint.h"

#include "QORCartesianPoint.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangePoint.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeVertex.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"

#include <new>

QOR_IMPLEMENT_CLASS(QORPartImportedPoint, QORClassPlain, QORPartImportedElement, QORNullLateType,
                    "Dravonel")

namespace {
constexpr const char* kKeyRunning = "QORPartImportedSurface.Msg.Create";
constexpr const char* kKeyNoContainer = "QORPartImported.Error.GeomFact";
constexpr const char* kKeyPoint = "QORPartImportedPoint.Error.Point";
} // namespace

QORPartImportedPoint::QORPartImportedPoint() = default;

QORPartImportedPoint::~QORPartImportedPoint() = default;

QORListValQORBaseUnknown_var*
QORPartImportedPoint::CreateInBrastin(QORBaseUnknown_var& input, QORPartInterface* documentEngine) {
  QORExchangeErr* sink = GetExchangeErr();
  if (sink && sink->GetCurLevel() >= QORPartMessageLevel::kTexts) {
    const QORUnicodeString parameters[2] = {QORUnicodeString("CreateInBrastin"),
                                            QORUnicodeString("QORPartImportedPoint")};
    sink->PutMsgPars(2, parameters, kKeyRunning, QORPartCatalog::kImport);
  }
  if (!documentEngine)
    return nullptr;
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  if (!container) {
    if (sink)
      sink->PutMsg(kKeyNoContainer, QORPartCatalog::kImport);
    return nullptr;
  }
  try {
    double xyz[3] = {0.0, 0.0, 0.0};
    QORIExchangeProperty_var property(input);
    if (!property)
      return nullptr;
    // The answer of either query is not looked at: a point that could not be read is made at the
    // origin, as the coordinates start there.
    if (QORIExchangePoint_var point{input}) {
      point->GetPointData(xyz);
    } else if (QORIExchangeVertex_var vertex{input}) {
      vertex->GetPoint(xyz);
    } else {
      return nullptr;
    }

    QORCartesianPoint* made = container->CreateCartesianPoint(xyz[0], xyz[1], xyz[2]);
    if (!made) {
      if (sink)
        sink->PutMsgPard(property.Ptr(), kKeyPoint, QORPartCatalog::kImport,
                         QORPartMessageLevel::kErrors);
      return nullptr;
    }
    auto* list = new (std::nothrow) QORListValQORBaseUnknown_var;
    if (!list) {
      // Nobody would ever refer to the point: it goes with the list it could not be put in.
      container->Remove(made);
      return nullptr;
    }
    list->Append(QORBaseUnknown_var(made));
    PutResult(input.Ptr(), made, QORPartStatus::kCreated);
    return list;
  } catch (...) {
    // A platform error leaves no point and no status: the caller decides what the element becomes.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    return nullptr;
  }
}
