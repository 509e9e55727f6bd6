// A trimmed surface of the exchange: support surface, loops and placement.
#pragma once

#include "QORExchangeForward.h"
#include "QORIExchangeSurface.h"
#include "QORTie.h"

/// A surface trimmed by loops, placed by a transformation.
///
/// Operation order chosen here; callers and implementations use this order.
class QORIExchangeTrimmedSurface : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeTrimmedSurface)

public:
  /// The support surface; may be null.
  virtual QORIExchangeSurface_var GetSurface() = 0;
  /// A new list of the trimming loops (the caller owns the list and deletes it), or null.
  virtual QORListValQORIExchangeLoop_var* EnumLoops() = 0;
  /// Writes the 3 x 3 rotation (9 doubles, row by row) and the translation (3 doubles); S_OK, or a
  /// failure code with nothing written (no transformation, null outputs).
  virtual HRESULT GetTransformation(double* rotation, double* translation) = 0;
};

/// TIE of QORIExchangeTrimmedSurface for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeTrimmedSurface : public QORTieBase<QORIExchangeTrimmedSurface, Impl> {
  using Base = QORTieBase<QORIExchangeTrimmedSurface, Impl>;

public:
  explicit TIE_QORIExchangeTrimmedSurface(int tieKind) : Base(tieKind) {}

  QORIExchangeSurface_var GetSurface() override {
    return this->Forward([](Impl& impl) { return impl.GetSurface(); });
  }
  QORListValQORIExchangeLoop_var* EnumLoops() override {
    return this->Forward([](Impl& impl) { return impl.EnumLoops(); });
  }
  HRESULT GetTransformation(double* rotation, double* translation) override {
    return this->Forward([&](Impl& impl) { return impl.GetTransformation(rotation, translation); });
  }
};
