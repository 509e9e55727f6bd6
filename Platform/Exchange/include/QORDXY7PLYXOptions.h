// Part-modelling exchange options: whether validation properties are computed on hidden and on
// supplementary geometry.
#pragma once

#include "QORSystemTypes.h"

#include <atomic>

class QORBaseUnknown;

/// One object per process, made by CreateInstance and deleted by DeleteInstance. Without it
/// (GetInstance gives null) callers compute validation properties everywhere. A new instance
/// computes them everywhere too (both switches 1) until the host changes a switch.
class QORDXY7PLYXOptions {
public:
  /// The process's options, or null when none was created. The element the options are asked
  /// for may be null; one set of options serves every element of the process.
  static QORDXY7PLYXOptions* GetInstance(QORBaseUnknown* element = nullptr);
  /// Makes the process's options when there are none; returns them.
  static QORDXY7PLYXOptions* CreateInstance();
  /// Deletes the process's options; GetInstance gives null afterwards.
  static void DeleteInstance();

  /// Non-zero: compute validation properties on hidden geometry.
  int GetPLYXComputeVPonHiddenGeom() const { return _onHidden.load(); }
  /// Non-zero: compute validation properties on supplementary geometry.
  int GetPLYXComputeVPonSupplGeom() const { return _onSupplementary.load(); }
  void SetPLYXComputeVPonHiddenGeom(int compute) { _onHidden.store(compute); }
  void SetPLYXComputeVPonSupplGeom(int compute) { _onSupplementary.store(compute); }

private:
  QORDXY7PLYXOptions() = default;
  std::atomic<int> _onHidden{1};
  std::atomic<int> _onSupplementary{1};
};
