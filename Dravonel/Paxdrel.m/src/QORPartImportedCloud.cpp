// Importer of an exchange cloud polygon (QORIExchangeCloudPolygon) as one cloud body of the
// part's container.
#include "QORPartImportedCloud.h"

#include "QORCldBody.h"
#include "QORCldCloud.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeResultTable.h"
#include "QORGeoFactoryProtected.h"
#include "QORIExchangeCloudPolygon.h"
#include "QORIExchangeProperty.h"
#include "QORMathPoint.h"
#include "QORPartError.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>

QOR_IMPLEMENT_CLASS(QORPartImportedCloud, QORClassPlain, QORPartImportedElement, QORNullLateType,
                    "Dravonel")

namespace {
constexpr const char* kSourceFile = "QORPartImportedCloud";
constexpr int kLineCreate = 180;
constexpr const char* kKeyNoContainer = "QORPartImported.Error.GeomFact";

/// A count read from foreign data is trusted only when its 3 n coordinates can be counted by the
/// int the exchange interface passes them with; a larger one could not be handed whole.
bool IsUsableCount(int count) { return count >= 0 && count <= std::numeric_limits<int>::max() / 3; }

// The element's name for the traces: its info text, else its name.
void TraceName(QORIExchangeProperty_var& property) {
  if (!property)
    return;
  if (char* info = property->GetInfo()) {
    PartTracePrint(4, "QORCldCloud to create in Part : %s \n", info);
    std::free(info);
    return;
  }
  QORUnicodeString name;
  if (SUCCEEDED(property->GetName(name)))
    PartTracePrint(4, "QORCldCloud to create in Part : %s \n", name.Std().c_str());
}

} // namespace

QORPartImportedCloud::QORPartImportedCloud() {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedCloud");
}

QORPartImportedCloud::~QORPartImportedCloud() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedCloud");
}

QORListValQORBaseUnknown_var*
QORPartImportedCloud::CreateInBrastin(QORBaseUnknown_var& input, QORPartInterface* documentEngine) {
  if (!documentEngine)
    return nullptr;
  try {
    QORIExchangeCloudPolygon_var polygon(input);
    QORIExchangeProperty_var property(input);
    int count = 0;
    if (polygon)
      polygon->GetCloudPolygonInfo(&count, nullptr, nullptr, nullptr);
    // The points are read and checked before anything is made, so that bad data leaves nothing in
    // the container.
    if (!IsUsableCount(count)) {
      PutResult(input.Ptr(), nullptr, QORPartStatus::kInvalid);
      return nullptr;
    }
    std::unique_ptr<double[]> coordinates;
    if (count > 0) {
      coordinates.reset(new (std::nothrow) double[3 * static_cast<std::size_t>(count)]);
      if (!coordinates || FAILED(polygon->GetCloudPolygonData(count, coordinates.get()))) {
        PutResult(input.Ptr(), nullptr, QORPartStatus::kInvalid);
        return nullptr;
      }
      for (std::size_t i = 0; i < 3 * static_cast<std::size_t>(count); ++i)
        if (!std::isfinite(coordinates[i])) {
          PutResult(input.Ptr(), nullptr, QORPartStatus::kInvalid);
          return nullptr;
        }
    }

    PartTracePut(2, "Create QORCldCloud in Part : \n");
    TraceName(property);

    QORGeoFactory_var container = documentEngine->GetGeometricContainer();
    QORGeoFactoryProtected* protectedInterface =
        QORGeoFactoryProtected::GetFactoryProtectedInterface(container.Ptr());
    if (!protectedInterface) {
      if (QORExchangeErr* sink = GetExchangeErr())
        sink->PutMsg(kKeyNoContainer, QORPartCatalog::kImport);
      (new QORPartError)->Throw(kSourceFile, __LINE__);
    }

    protectedInterface->Prepare(0);
    PartTracePut(1, "106 --> QORCldCloud.");
    QORCldBody* body = protectedInterface->CreateCldBody(nullptr);
    QORCldCloud* cloud = protectedInterface->CreateCldCloud(body);
    if (cloud) {
      for (int i = 0; i < count; ++i) {
        const double* xyz = &coordinates[3 * static_cast<std::size_t>(i)];
        cloud->AddPoint(QORMathPoint(xyz[0], xyz[1], xyz[2]));
      }
      if (body) {
        // The cloud joins the body already when it is made for it; adding it again changes
        // nothing.
        body->AddCell(cloud);
        body->Complete();
      }
    }
    coordinates.reset();
    if (!body)
      (new QORPartError)->Throw(kSourceFile, __LINE__);

    auto* list = new QORListValQORBaseUnknown_var;
    list->Append(QORBaseUnknown_var(body));
    PutResult(input.Ptr(), body, QORPartStatus::kCreated);
    return list;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    error->Throw(kSourceFile, kLineCreate);
  }
}
