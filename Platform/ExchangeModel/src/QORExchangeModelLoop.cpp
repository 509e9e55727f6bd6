// A loop of a face of the exchange model.
#include "QORExchangeModelLoop.h"

#include "QORExchangeModelLists.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeEdgeUse.h"

#include <algorithm>

// Keeps the edge uses of a loop in the order they were added and answers queries from that one
// vector. The box is computed anew from the uses on each call, and both lists are new objects that
// the caller owns and deletes.
QOR_IMPLEMENT_CLASS(QORExchangeModelLoop, QORClassPlain, QORExchangeModelElement, QORNullLateType,
                    "ExchangeModel")

QORExchangeModelLoop::QORExchangeModelLoop() = default;
QORExchangeModelLoop::~QORExchangeModelLoop() = default;

bool QORExchangeModelLoop::AddEdgeUse(QORExchangeModelEdgeUse* use) {
  return QORExchangeModelLists::Append(_uses, use);
}

bool QORExchangeModelLoop::SetPreferredRepresentation(int representation) {
  if (representation < 0 || representation > 2)
    return false;
  _representation = representation;
  return true;
}

// Counts from 1: with three uses, 1 to 3 are valid, while 0 and 4 give null.
QORExchangeModelEdgeUse* QORExchangeModelLoop::Use(int i) const {
  if (i < 1 || i > Count())
    return nullptr;
  return _uses[static_cast<std::size_t>(i - 1)].Ptr();
}

// One use without a p-curve, extents or box fails the whole call; low and high may then hold a
// partial union and must not be read.
bool QORExchangeModelLoop::ParamBox(double low[2], double high[2]) const {
  if (_uses.empty())
    return false;
  bool first = true;
  for (const auto& use : _uses) {
    double a = 0.0, b = 0.0, l[2], h[2];
    if (!use->PCurve() || !use->Extents(a, b) || !use->PCurve()->ParamBox(a, b, l, h))
      return false;
    for (int k = 0; k < 2; ++k) {
      // The first box seeds the result, so the caller need not initialise low and high: 0 to 2
      // joined with 1 to 5 gives 0 to 5.
      low[k] = first ? l[k] : std::min(low[k], l[k]);
      high[k] = first ? h[k] : std::max(high[k], h[k]);
    }
    first = false;
  }
  return true;
}

HRESULT QORExchangeModelLoop::IsOuterLoop(short* outer) {
  if (!outer)
    return E_FAIL;
  *outer = _outer ? 1 : 0;
  return S_OK;
}

QORListValQORIExchangeEdgeUse_var* QORExchangeModelLoop::EnumEdgesUses() {
  return QORExchangeModelLists::NewList<QORIExchangeEdgeUse>(_uses);
}

QORListValQORIExchangeEdge_var* QORExchangeModelLoop::EnumEdges() {
  // An edge that does not answer the interface still takes its place as a null handle, so entries
  // stay parallel to those of EnumEdgesUses.
  return QORExchangeModelLists::NewList<QORIExchangeEdge>(
      _uses, [](const QOR_var<QORExchangeModelEdgeUse>& use) { return use->Edge(); });
}

HRESULT QORExchangeModelLoop::GetPreferredLoopRepresentation(int* representation) {
  if (!representation)
    return E_FAIL;
  *representation = _representation;
  return S_OK;
}

HRESULT QORExchangeModelLoop::GetLoopFlag(unsigned char* flag) {
  if (!flag || !_flagGiven)
    return E_FAIL;
  *flag = _flag;
  return S_OK;
}
