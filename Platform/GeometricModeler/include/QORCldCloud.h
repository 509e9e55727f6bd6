// A cloud: an unordered cell of measured points.
#pragma once

#include "QORCldCell.h"

class QORCldCloud : public QORCldUniCell {
  QOR_DECLARE_CLASS(QORCldCloud)
public:
  ~QORCldCloud() override;
  /// QORCldTypeCloud.
  unsigned int GetCellType() const override;

protected:
  QORCldCloud();
};

/// The cloud of the modeler, under its late type.
class QORCldCloudHRX : public QORCldCloud {
  QOR_DECLARE_CLASS(QORCldCloudHRX)
public:
  QORCldCloudHRX();
  ~QORCldCloudHRX() override;
  /// QORKindCldCloud.
  int GetKindCode() const override;
};

using QORCldCloud_var = QOR_var<QORCldCloud>;
