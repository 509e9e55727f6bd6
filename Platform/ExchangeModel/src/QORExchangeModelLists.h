// Member vectors of the exchange-model elements and the new lists they hand out (private to the
// library).
#pragma once

#include "QORListVal.h"
#include "QORSystemTypes.h"
#include "QORVar.h"

#include <new>
#include <vector>

namespace QORExchangeModelLists {

/// Appends member with one reference; false for a null member.
template <class T>
bool Append(std::vector<QOR_var<T>>& members, T* member) {
  if (!member)
    return false;
  members.emplace_back(member);
  return true;
}

/// The element a member stands for itself.
struct Self {
  template <class T>
  QORBaseUnknown* operator()(const QOR_var<T>& member) const {
    return static_cast<QORBaseUnknown*>(member.Ptr());
  }
};

/// A new list (the caller owns and deletes it) of interface I for project(member) of every
/// member, a null handle where that element does not answer I; null when the list cannot be
/// made.
template <class I, class T, class Project = Self>
QORListVal<QOR_var<I>>* NewList(const std::vector<QOR_var<T>>& members,
                                const Project& project = Project()) {
  auto* list = new (std::nothrow) QORListVal<QOR_var<I>>(static_cast<int>(members.size()));
  if (!list)
    return nullptr;
  for (const auto& member : members)
    list->Append(QOR_var<I>(static_cast<QORBaseUnknown*>(project(member))));
  return list;
}

/// The info answer of the point lists (polylines, p-polylines, cloud polygons): writes size to
/// count, 0 to the flags and a null vector of dimension values where given (they may be null).
/// S_OK; E_INVALIDARG for a null count.
inline HRESULT WritePointListInfo(int size, int dimension, int* count, short* firstFlag,
                                  short* secondFlag, double* vector) {
  if (!count)
    return E_INVALIDARG;
  *count = size;
  if (firstFlag)
    *firstFlag = 0;
  if (secondFlag)
    *secondFlag = 0;
  for (int k = 0; vector && k < dimension; ++k)
    vector[k] = 0.0;
  return S_OK;
}

/// The data answer of the point lists: writes every point's coordinates (GetCoord) when count
/// is their number. S_OK; E_INVALIDARG, nothing written, for another count or null points.
template <class Point>
HRESULT WritePoints(const std::vector<Point>& from, int dimension, int count, double* points) {
  if (!points || count != static_cast<int>(from.size()))
    return E_INVALIDARG;
  for (std::size_t i = 0; i < from.size(); ++i)
    from[i].GetCoord(points + dimension * i);
  return S_OK;
}

} // namespace QORExchangeModelLists
