// The exchange properties of an element: name, colour, show state, types, info, identifier, layer.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"
#include "QORUnicodeString.h"

/// Success code of QORIExchangeProperty::GetColor: a colour is set, but not explicitly.
constexpr HRESULT QORExchangeColorNotExplicit = 0x00040203;

/// Properties every exchange element answers for, read by importers, by the document's property
/// store and by the export hand-downs. GetColor's third success code says a colour was set but
/// not explicitly.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeProperty : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeProperty)

public:
  /// Writes the element's name (empty when none); S_OK.
  virtual HRESULT GetName(QORUnicodeString& name) = 0;
  /// Writes the channels in [0, 1]: S_OK for an explicit colour, QORExchangeColorNotExplicit for a
  /// colour set but not explicitly, S_FALSE (nothing meaningful written) when not set or
  /// provisional.
  virtual HRESULT GetColor(double& red, double& green, double& blue) = 0;
  /// The show state, -1 when not set.
  virtual short IsShow() = 0;
  /// Writes the element's type text (e.g. a file entity number "114"); a failure code for a null
  /// type.
  virtual HRESULT GetType(QORUnicodeString* type) = 0;
  /// Writes the element-type number where the element has one; S_OK (nothing written where none).
  virtual HRESULT GetType(short* type) = 0;
  /// A new info text (std::malloc; the caller frees it with std::free), or null.
  virtual char* GetInfo() = 0;
  /// Writes the element's identifier: S_OK; a failure code (id untouched) when it has none or for a
  /// null id.
  virtual HRESULT GetId(int* id) = 0;
  /// The layer, -1 when not set.
  virtual int GetLayerValue() = 0;
  /// Writes the line type, or the point type when set; S_OK.
  virtual HRESULT GetElemTypeValue(int& type) = 0;
  /// Writes the width; S_OK.
  virtual HRESULT GetElemWidthValue(double& width) = 0;
};

/// TIE of QORIExchangeProperty for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeProperty : public QORTieBase<QORIExchangeProperty, Impl> {
  using Base = QORTieBase<QORIExchangeProperty, Impl>;

public:
  explicit TIE_QORIExchangeProperty(int tieKind) : Base(tieKind) {}

  HRESULT GetName(QORUnicodeString& name) override {
    return this->Forward([&](Impl& impl) { return impl.GetName(name); });
  }
  HRESULT GetColor(double& red, double& green, double& blue) override {
    return this->Forward([&](Impl& impl) { return impl.GetColor(red, green, blue); });
  }
  short IsShow() override {
    return this->Forward([](Impl& impl) { return impl.IsShow(); });
  }
  HRESULT GetType(QORUnicodeString* type) override {
    return this->Forward([&](Impl& impl) { return impl.GetType(type); });
  }
  HRESULT GetType(short* type) override {
    return this->Forward([&](Impl& impl) { return impl.GetType(type); });
  }
  char* GetInfo() override {
    return this->Forward([](Impl& impl) { return impl.GetInfo(); });
  }
  HRESULT GetId(int* id) override {
    return this->Forward([&](Impl& impl) { return impl.GetId(id); });
  }
  int GetLayerValue() override {
    return this->Forward([](Impl& impl) { return impl.GetLayerValue(); });
  }
  HRESULT GetElemTypeValue(int& type) override {
    return this->Forward([&](Impl& impl) { return impl.GetElemTypeValue(type); });
  }
  HRESULT GetElemWidthValue(double& width) override {
    return this->Forward([&](Impl& impl) { return impl.GetElemWidthValue(width); });
  }
};
