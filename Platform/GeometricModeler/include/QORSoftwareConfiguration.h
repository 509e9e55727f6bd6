// The software configuration an operator runs under: made for each operator, released after.
#pragma once

#include "QORBaseUnknown.h"
#include "QORVar.h"

/// A small reference-counted object (one creation reference, released by the caller) that an
/// operator and its topological data are made on. It holds the software level the operator runs
/// at, so that an operator keeps the behaviour of the level it was made under.
class QORSoftwareConfiguration : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORSoftwareConfiguration)
public:
  /// The level of this version of the modeler.
  static constexpr int kCurrentLevel = 1;

  /// A configuration at the given level (a level below 1 gives kCurrentLevel).
  explicit QORSoftwareConfiguration(int level = kCurrentLevel);
  ~QORSoftwareConfiguration() override;

  /// The software level.
  int GetLevel() const { return _level; }

private:
  int _level;
};

using QORSoftwareConfiguration_var = QOR_var<QORSoftwareConfiguration>;
