// A loop of a face: its edge uses, edges, preferred representation and flag.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"

/// A loop bounding a face.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeLoop : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeLoop)

public:
  /// Writes 1 for the outer loop, else 0: S_OK; E_FAIL for a null outer.
  virtual HRESULT IsOuterLoop(short* outer) = 0;
  /// A new list of the loop's edge uses in loop order (the caller owns the list and deletes it), or
  /// null.
  virtual QORListValQORIExchangeEdgeUse_var* EnumEdgesUses() = 0;
  /// A new list of the loop's edges in loop order (the caller owns the list and deletes it); null
  /// on allocation failure.
  virtual QORListValQORIExchangeEdge_var* EnumEdges() = 0;
  /// Writes the preferred representation (0, 1 or 2): S_OK; E_FAIL for a null representation.
  virtual HRESULT GetPreferredLoopRepresentation(int* representation) = 0;
  /// Writes the loop's flag: S_OK; E_FAIL for a null flag.
  virtual HRESULT GetLoopFlag(unsigned char* flag) = 0;
};

/// TIE of QORIExchangeLoop for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeLoop : public QORTieBase<QORIExchangeLoop, Impl> {
  using Base = QORTieBase<QORIExchangeLoop, Impl>;

public:
  explicit TIE_QORIExchangeLoop(int tieKind) : Base(tieKind) {}

  HRESULT IsOuterLoop(short* outer) override {
    return this->Forward([&](Impl& impl) { return impl.IsOuterLoop(outer); });
  }
  QORListValQORIExchangeEdgeUse_var* EnumEdgesUses() override {
    return this->Forward([](Impl& impl) { return impl.EnumEdgesUses(); });
  }
  QORListValQORIExchangeEdge_var* EnumEdges() override {
    return this->Forward([](Impl& impl) { return impl.EnumEdges(); });
  }
  HRESULT GetPreferredLoopRepresentation(int* representation) override {
    return this->Forward(
        [&](Impl& impl) { return impl.GetPreferredLoopRepresentation(representation); });
  }
  HRESULT GetLoopFlag(unsigned char* flag) override {
    return this->Forward([&](Impl& impl) { return impl.GetLoopFlag(flag); });
  }
};
