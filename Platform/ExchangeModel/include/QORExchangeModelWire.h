// A wire of the exchange model.
#pragma once

#include "QORExchangeModelEdgeUse.h"
#include "QORVar.h"

#include <vector>

/// A wire: edge uses (without p-curves) in order. Answers QORIExchangeWire.
class QORExchangeModelWire : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelWire)
public:
  QORExchangeModelWire();
  ~QORExchangeModelWire() override;

  /// Appends an edge use; false for a null use.
  bool AddEdgeUse(QORExchangeModelEdgeUse* use);
  int Count() const { return static_cast<int>(_uses.size()); }

  /// A new list of the uses' edges in order (the caller owns and deletes it); null when it
  /// cannot be made.
  QORListValQORIExchangeEdge_var* GetListOfEdge();
  /// A new list of the edge uses in order (the caller owns and deletes it); null when it cannot
  /// be made.
  QORListValQORIExchangeEdgeUse_var* GetListOfEdgeUse();

private:
  std::vector<QOR_var<QORExchangeModelEdgeUse>> _uses;
};
