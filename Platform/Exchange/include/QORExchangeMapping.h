// Mapping of exchange types to importers: the set of importer factories of an import, and the
// framework's mapping of the running import.
#pragma once

#include "QORExchangeInstanceConstructor.h"

#include <memory>
#include <vector>

/// The importer factories of an import, in the order they were added. The importer handles it
/// makes are QORBaseUnknown_var handles on the factory's object (the header of the element
/// interface is not needed here); a caller makes its QORIExchangeElement_var from one, which asks
/// the object for that interface.
class QORExchangeMapping {
public:
  QORExchangeMapping();
  ~QORExchangeMapping();
  QORExchangeMapping(const QORExchangeMapping&) = delete;
  QORExchangeMapping& operator=(const QORExchangeMapping&) = delete;

  /// Adds constructor at the end; the mapping owns it from then on and deletes it. A null
  /// constructor gives E_INVALIDARG.
  HRESULT Add(QORExchangeInstanceConstructor* constructor);
  /// A new importer for an element: the constructors are tried in the order they were added, and
  /// the first whose interface the element answers (QueryInterface) and whose factory gives an
  /// object makes it. Null for a null element or when no factory answers.
  QORBaseUnknown_var Construct(QORBaseUnknown* element) const;
  /// A new importer for an interface identifier: the first constructor of that identifier whose
  /// factory gives an object. Null when none answers.
  QORBaseUnknown_var Construct(const IID& interfaceId) const;

  /// The first constructor added for interfaceId, or null. The mapping keeps it.
  const QORExchangeInstanceConstructor* Find(const IID& interfaceId) const;
  int Size() const { return static_cast<int>(_constructors.size()); }
  /// Constructor at 1-based index i, or null outside 1..Size().
  const QORExchangeInstanceConstructor* Get(int i) const;

private:
  std::vector<std::unique_ptr<QORExchangeInstanceConstructor>> _constructors;
};

/// The mapping of the running import, or null. The framework owns it.
QORExchangeMapping* StaticMapping();
/// Makes mapping the mapping of the running import; the framework takes it over and deletes the
/// mapping it held before (unless it is the same one). Null is the same as DeleteInstanceMapping.
void SetStaticMapping(QORExchangeMapping* mapping);
/// Deletes the mapping of the running import; StaticMapping gives null afterwards.
void DeleteInstanceMapping();
