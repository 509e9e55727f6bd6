// A scan: one scan line of measured points, in scanning order.
#pragma once

#include "QORCldCell.h"

class QORCldScan : public QORCldUniCell {
  QOR_DECLARE_CLASS(QORCldScan)
public:
  ~QORCldScan() override;
  /// QORCldTypeScan.
  unsigned int GetCellType() const override;

protected:
  QORCldScan();
};

/// The scan of the modeler, under its late type.
class QORCldScanHRX : public QORCldScan {
  QOR_DECLARE_CLASS(QORCldScanHRX)
public:
  QORCldScanHRX();
  ~QORCldScanHRX() override;
  /// QORKindCldScan.
  int GetKindCode() const override;
};

using QORCldScan_var = QOR_var<QORCldScan>;
