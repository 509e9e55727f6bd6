// An anomaly of the healing component.
#include "PLYXHealingAnomaly.h"

#include "QORDictionary.h"
#include "QORIExchangeHealingReport.h"
#include "QORRawColldouble.h"

#include <new>
#include <utility>

// Carries one finding of the check to the caller as an object answering QORIExchangeHealingReport.
// Make enters the interface in the dictionary, then fills the kind, tags and values of a new
// object. The getters write these out, while the input identifier arrives separately through
// SetInputElementId.
QOR_IMPLEMENT_CLASS(PLYXHealingAnomaly, QORClassPlain, QORBaseUnknown, QORNullLateType, "Healing")
QOR_TIE_CREATOR(QORIExchangeHealingReport, PLYXHealingAnomaly, QORClassTiePlain)

PLYXHealingAnomaly* PLYXHealingAnomaly::Make(const char* kind, std::vector<QORLONG32> ids,
                                             std::vector<double> values) {
  // A function-local static is initialised once, even when first calls run concurrently, so the
  // entry is not repeated.
  static const bool registered = [] {
    QORFillDictionary(PLYXHealingAnomaly::MetaObject(), QORIExchangeHealingReport::MetaObject(),
                      &CreateTIEQORIExchangeHealingReportPLYXHealingAnomaly, nullptr, 1);
    return true;
  }();
  (void)registered;
  auto* anomaly = new (std::nothrow) PLYXHealingAnomaly;
  if (!anomaly)
    return nullptr;
  // A std::string cannot be built from a null pointer, so a null kind becomes empty.
  anomaly->_kind = kind ? kind : "";
  anomaly->_ids = std::move(ids);
  anomaly->_values = std::move(values);
  return anomaly;
}

HRESULT PLYXHealingAnomaly::GetAnomalyType(QORUnicodeString& type) {
  type = QORUnicodeString(_kind.c_str());
  return S_OK;
}

HRESULT PLYXHealingAnomaly::GetHRXElementIds(QORListValQORLONG32& ids) {
  // Entries the caller's list already holds stay in place.
  for (QORLONG32 id : _ids)
    ids.Append(id);
  return S_OK;
}

HRESULT PLYXHealingAnomaly::GetValues(QORRawColldouble& values) {
  for (double value : _values)
    values.Append(value);
  return S_OK;
}

HRESULT PLYXHealingAnomaly::SetInputElementId(int& id) {
  _inputId = id;
  return S_OK;
}
