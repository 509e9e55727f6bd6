// Errors of the sub-elements of the element being imported (the faces of a shell, the curves of
// a group), kept by the framework until the group's clean-up.
#pragma once

#include "QORUnicodeString.h"
#include "QORVar.h"

#include <mutex>
#include <vector>

/// One error of a sub-element: its property (one reference), the catalogue key and the integer
/// sent with it.
struct QORDXSubElementError {
  QORBaseUnknown_var property;
  QORUnicodeString key;
  QORUnicodeString catalog;
  int level = 0;
};

/// The framework's static object, made on first use by GetStaticObject and deleted by
/// DeleteStaticObject (the per-group clean-up of an import).
class QORDXSubElementErr {
public:
  /// The static object, made when there is none.
  static QORDXSubElementErr* GetStaticObject();
  /// The static object or null, without making one.
  static QORDXSubElementErr* FindStaticObject();
  /// Deletes the static object and the errors it holds.
  static void DeleteStaticObject();

  /// Keeps an error of a sub-element; E_INVALIDARG for a null or empty key or a null catalogue.
  HRESULT Add(QORBaseUnknown* property, const char* key, const char* catalog, int level);
  std::vector<QORDXSubElementError> GetErrors() const;
  int Size() const;

private:
  QORDXSubElementErr() = default;

  mutable std::mutex _mutex;
  std::vector<QORDXSubElementError> _errors;
};
