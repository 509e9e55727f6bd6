// A wire of the exchange model.
#include "QORExchangeModelWire.h"

#include "QORExchangeModelLists.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeEdgeUse.h"

// Keeps a list of edge uses and presents it either as the uses themselves or as their edges.
QOR_IMPLEMENT_CLASS(QORExchangeModelWire, QORClassPlain, QORExchangeModelElement, QORNullLateType,
                    "ExchangeModel")

QORExchangeModelWire::QORExchangeModelWire() = default;
QORExchangeModelWire::~QORExchangeModelWire() = default;

bool QORExchangeModelWire::AddEdgeUse(QORExchangeModelEdgeUse* use) {
  return QORExchangeModelLists::Append(_uses, use);
}

QORListValQORIExchangeEdge_var* QORExchangeModelWire::GetListOfEdge() {
  // Edges are not stored separately: the lambda fetches the edge from a use, so changes to the
  // uses show up in the next edge list.
  return QORExchangeModelLists::NewList<QORIExchangeEdge>(
      _uses, [](const QOR_var<QORExchangeModelEdgeUse>& use) { return use->Edge(); });
}

QORListValQORIExchangeEdgeUse_var* QORExchangeModelWire::GetListOfEdgeUse() {
  return QORExchangeModelLists::NewList<QORIExchangeEdgeUse>(_uses);
}
