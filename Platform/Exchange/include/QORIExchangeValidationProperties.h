// Validation properties of an element, read by property name.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"
#include "QORUnicodeString.h"

class QORRawCollint;

/// Validation properties (length, centroid, box) by property name for a node (null: the element
/// itself). The three-value overload is third; the order of the others is chosen here.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeValidationProperties : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeValidationProperties)

public:
  /// Names of the validation properties.
  enum NameProperty {
    NamePropertyLength = 10,   ///< length (one double)
    NamePropertyCentroid = 11, ///< centre of gravity (three doubles)
    NamePropertyBoxMin = 12,   ///< low corner of the box (three doubles)
    NamePropertyBoxMax = 13    ///< high corner of the box (three doubles)
  };

  /// Writes an integer property; E_NOTIMPL where not offered, E_FAIL for an unknown name.
  virtual HRESULT GetVPFromNode(void* node, NameProperty name, int& value) = 0;
  /// Writes a real property (length); E_NOTIMPL where not offered, E_FAIL for an unknown name.
  virtual HRESULT GetVPFromNode(void* node, NameProperty name, double& value) = 0;
  /// Writes a three-value property (centroid, box min, box max: 3 doubles) of the element (null
  /// node): S_OK; E_FAIL for another name, a non-null node or null values.
  virtual HRESULT GetVPFromNode(void* node, NameProperty name, double* values) = 0;
  /// Appends an integer-list property to values; E_NOTIMPL where not offered.
  virtual HRESULT GetVPFromNode(void* node, NameProperty name, QORRawCollint& values) = 0;
  /// Writes a text property; E_NOTIMPL where not offered.
  virtual HRESULT GetVPFromNode(void* node, NameProperty name, QORUnicodeString& value) = 0;
  /// Writes the entity type of node; E_NOTIMPL where not offered.
  virtual HRESULT GetEntityType(void* node, QORUnicodeString& type) = 0;
};

/// TIE of QORIExchangeValidationProperties for implementation class Impl: each operation forwarded
/// as is.
template <class Impl>
class TIE_QORIExchangeValidationProperties
    : public QORTieBase<QORIExchangeValidationProperties, Impl> {
  using Base = QORTieBase<QORIExchangeValidationProperties, Impl>;

public:
  using NameProperty = QORIExchangeValidationProperties::NameProperty;

  explicit TIE_QORIExchangeValidationProperties(int tieKind) : Base(tieKind) {}

  HRESULT GetVPFromNode(void* node, NameProperty name, int& value) override {
    return this->Forward([&](Impl& impl) { return impl.GetVPFromNode(node, name, value); });
  }
  HRESULT GetVPFromNode(void* node, NameProperty name, double& value) override {
    return this->Forward([&](Impl& impl) { return impl.GetVPFromNode(node, name, value); });
  }
  HRESULT GetVPFromNode(void* node, NameProperty name, double* values) override {
    return this->Forward([&](Impl& impl) { return impl.GetVPFromNode(node, name, values); });
  }
  HRESULT GetVPFromNode(void* node, NameProperty name, QORRawCollint& values) override {
    return this->Forward([&](Impl& impl) { return impl.GetVPFromNode(node, name, values); });
  }
  HRESULT GetVPFromNode(void* node, NameProperty name, QORUnicodeString& value) override {
    return this->Forward([&](Impl& impl) { return impl.GetVPFromNode(node, name, value); });
  }
  HRESULT GetEntityType(void* node, QORUnicodeString& type) override {
    return this->Forward([&](Impl& impl) { return impl.GetEntityType(node, type); });
  }
};
