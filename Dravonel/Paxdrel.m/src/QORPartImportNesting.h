// Private helpers of the instance and group importers: the chain of instances and groups being
// imported around the current member, and the member lists they walk.
#pragma once

#include "QORBaseUnknown.h"
#include "QORExchangeForward.h"
#include "QORIExchangeBody.h"
#include "QORListVal.h"
#include "QORVRAXInterface.h"
#include "QORVar.h"

#include <algorithm>
#include <vector>

namespace QORPartImportNesting {

/// Instances and groups nested deeper than this are not imported.
constexpr std::size_t kMaxDepth = 64;

/// The instances and groups whose members are being imported, outermost first (their
/// implementation objects), for the running thread.
inline std::vector<const QORBaseUnknown*>& Chain() {
  thread_local std::vector<const QORBaseUnknown*> chain;
  return chain;
}

/// The implementation object an element handle stands for.
inline const QORBaseUnknown* Identity(QORBaseUnknown* element) {
  return element ? element->GetImpl() : nullptr;
}

/// True when element, an instance or group about to be imported, encloses itself or would go
/// deeper than kMaxDepth.
inline bool Refuses(QORBaseUnknown* element) {
  const std::vector<const QORBaseUnknown*>& chain = Chain();
  return chain.size() >= kMaxDepth ||
         std::find(chain.begin(), chain.end(), Identity(element)) != chain.end();
}

/// Puts an instance or group on the chain for the time its members are imported.
class Scope {
public:
  explicit Scope(QORBaseUnknown* element) { Chain().push_back(Identity(element)); }
  ~Scope() { Chain().pop_back(); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

/// The members of a list with every body among them replaced by its elements (in the order the
/// document imports a body's elements): an instance of a part holds the part's bodies, whose
/// volumes, shells, faces and wires are what has importers.
inline std::vector<QORBaseUnknown_var> Members(const QORListValQORBaseUnknown_var& list) {
  std::vector<QORBaseUnknown_var> members;
  for (int i = 1; i <= list.Size(); ++i) {
    QORBaseUnknown_var member = list[i];
    if (QORIExchangeBody_var body{member}) {
      QORListValQORBaseUnknown_var elements;
      QORVRAXInterface::GroupBodyElements(body.Ptr(), elements);
      for (int k = 1; k <= elements.Size(); ++k)
        members.push_back(elements[k]);
      continue;
    }
    members.push_back(member);
  }
  return members;
}

} // namespace QORPartImportNesting
