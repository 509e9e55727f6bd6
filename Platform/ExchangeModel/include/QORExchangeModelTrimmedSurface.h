// A trimmed surface of the exchange model.
#pragma once

#include "QORExchangeModelLoop.h"
#include "QORExchangeModelSurface.h"
#include "QORVar.h"

#include <vector>

/// A support surface trimmed by loops, placed by the element's transformation (GetTransformation
/// answers it; without one it fails). Answers QORIExchangeTrimmedSurface.
class QORExchangeModelTrimmedSurface : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelTrimmedSurface)
public:
  QORExchangeModelTrimmedSurface();
  ~QORExchangeModelTrimmedSurface() override;

  void SetSurface(QORExchangeModelSurface* surface) { _surface = surface; }
  /// Appends a loop; false for a null loop.
  bool AddLoop(QORExchangeModelLoop* loop);
  QORExchangeModelSurface* Surface() const { return _surface.Ptr(); }
  int LoopCount() const { return static_cast<int>(_loops.size()); }
  /// The i-th loop (1-based), null outside 1..LoopCount().
  QORExchangeModelLoop* Loop(int i) const {
    return i >= 1 && i <= LoopCount() ? _loops[static_cast<std::size_t>(i - 1)].Ptr() : nullptr;
  }
  /// The (u, v) box of the loops; false without loops or when a use has no p-curve.
  bool ParamBox(double low[2], double high[2]) const;

  /// The support surface; null without one.
  QORIExchangeSurface_var GetSurface();
  /// A new list of the loops (the caller owns and deletes it); null when it cannot be made.
  QORListValQORIExchangeLoop_var* EnumLoops();
  using QORExchangeModelElement::GetTransformation;

private:
  QOR_var<QORExchangeModelSurface> _surface;
  std::vector<QOR_var<QORExchangeModelLoop>> _loops;
};
