// A cloud: an unordered cell of measured points.
#include "QORCldCloud.h"

#include "QORGeoFactory.h"
#include "QORTopologyKinds.h"

#include <new>

// Gives the unordered cloud cell its type and kind codes and lets the factory create it empty and
// adopt it as a root. Points are added afterwards through the storage inherited from QORCldCell,
// with indices from 1.
QOR_IMPLEMENT_CLASS(QORCldCloud, QORClassPlain, QORCldUniCell, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORCldCloudHRX, QORClassPlain, QORCldCloud, QORNullLateType, "GeometricModeler")

QORCldCloud::QORCldCloud() = default;
QORCldCloud::~QORCldCloud() = default;

unsigned int QORCldCloud::GetCellType() const { return QORCldTypeCloud; }

QORCldCloudHRX::QORCldCloudHRX() = default;
QORCldCloudHRX::~QORCldCloudHRX() = default;

int QORCldCloudHRX::GetKindCode() const { return QORKindCldCloud; }

QORCldCloud* QORGeoFactory::CreateCldCloud() {
  return static_cast<QORCldCloud*>(AdoptRoot(new (std::nothrow) QORCldCloudHRX));
}
