// One entry of the mapping of exchange types to importers: an exchange interface identifier and
// the factory that makes a fresh importer for it.
#pragma once

#include "QORSystemTypes.h"
#include "QORVar.h"

#include <type_traits>

/// Pairs the identifier of an exchange interface with a factory taking no argument and returning
/// a handle on a new importer (a QORIExchangeElement_var, or any QOR_var of an interface or class
/// derived from QORBaseUnknown). The factory's handle type only needs to be complete where the
/// constructor is made, which is where the factory is defined.
class QORExchangeInstanceConstructor {
public:
  template <class Handle>
  QORExchangeInstanceConstructor(const IID& interfaceId, QOR_var<Handle> (*factory)())
      : _interfaceId(interfaceId), _factory(reinterpret_cast<void (*)()>(factory)),
        _call(&Call<Handle>) {
    static_assert(std::is_base_of_v<QORBaseUnknown, Handle>,
                  "an importer factory returns a handle on a QORBaseUnknown");
  }
  QORExchangeInstanceConstructor(const QORExchangeInstanceConstructor&) = delete;
  QORExchangeInstanceConstructor& operator=(const QORExchangeInstanceConstructor&) = delete;

  /// The exchange interface this entry answers.
  const IID& GetInterfaceId() const { return _interfaceId; }
  /// A new importer from the factory, as a QORBaseUnknown handle holding the factory's reference
  /// (null when the factory is null or gives null). A platform error the factory throws goes on
  /// to the caller.
  QORBaseUnknown_var Construct() const;

private:
  using RawFactory = void (*)();

  // Calls the factory through its own type (the pointer was only stored as RawFactory).
  template <class Handle>
  static QORBaseUnknown_var Call(RawFactory factory) {
    QOR_var<Handle> made = reinterpret_cast<QOR_var<Handle> (*)()>(factory)();
    return QORBaseUnknown_var(made.Ptr());
  }

  IID _interfaceId;
  RawFactory _factory;
  QORBaseUnknown_var (*_call)(RawFactory);
};
