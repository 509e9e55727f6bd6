// A node of a body structure: its direct sub-structures and geometrical elements.
#pragma once

#include "QORExchangeForward.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORTie.h"

/// A node of a structure of bodies built by host modules. The lists are the node's own.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeBodyStructure : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeBodyStructure)

public:
  /// The node's own list of direct sub-structures (kept by the node; the caller neither changes nor
  /// deletes it), or null when there are none.
  virtual QORListValQORIExchangeBodyStructure_var* EnumDirectBodies() = 0;
  /// The node's own list of direct geometrical elements (kept by the node), or null when none.
  virtual QORListValQORBaseUnknown_var* EnumDirectGeometricalElements() = 0;
  /// The number of geometrical elements of the node (0 when none).
  virtual int GetNumberOfGeometricalElements() = 0;
};

/// TIE of QORIExchangeBodyStructure for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeBodyStructure : public QORTieBase<QORIExchangeBodyStructure, Impl> {
  using Base = QORTieBase<QORIExchangeBodyStructure, Impl>;

public:
  explicit TIE_QORIExchangeBodyStructure(int tieKind) : Base(tieKind) {}

  QORListValQORIExchangeBodyStructure_var* EnumDirectBodies() override {
    return this->Forward([](Impl& impl) { return impl.EnumDirectBodies(); });
  }
  QORListValQORBaseUnknown_var* EnumDirectGeometricalElements() override {
    return this->Forward([](Impl& impl) { return impl.EnumDirectGeometricalElements(); });
  }
  int GetNumberOfGeometricalElements() override {
    return this->Forward([](Impl& impl) { return impl.GetNumberOfGeometricalElements(); });
  }
};
