// A scan: one scan line of measured points.
#include "QORCldScan.h"

#include "QORGeoFactory.h"
#include "QORTopologyKinds.h"

#include <new>

// Gives the scan line cell its own type and kind codes and lets the factory create it empty and
// adopt it as a root. The points, in the order they are added, live in the storage inherited from
// QORCldCell.
QOR_IMPLEMENT_CLASS(QORCldScan, QORClassPlain, QORCldUniCell, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORCldScanHRX, QORClassPlain, QORCldScan, QORNullLateType, "GeometricModeler")

QORCldScan::QORCldScan() = default;
QORCldScan::~QORCldScan() = default;

unsigned int QORCldScan::GetCellType() const { return QORCldTypeScan; }

QORCldScanHRX::QORCldScanHRX() = default;
QORCldScanHRX::~QORCldScanHRX() = default;

int QORCldScanHRX::GetKindCode() const { return QORKindCldScan; }

QORCldScan* QORGeoFactory::CreateCldScan() {
  return static_cast<QORCldScan*>(AdoptRoot(new (std::nothrow) QORCldScanHRX));
}
