// The module's interface for writing exchange properties onto exported objects, and its TIE.
#pragma once

#include "PaxdrelExport.h"
#include "QORListVal.h"
#include "QORTie.h"
#include "QORUnicodeString.h"
#include "QORVar.h"

/// {3E8E415F-F1CB-46C8-987E-96FEA30143F3}
PAXDREL_EXPORT inline const IID IID_QORIExportSetProperty = {
    0x3E8E415F, 0xF1CB, 0x46C8, {0x98, 0x7E, 0x96, 0xFE, 0xA3, 0x01, 0x43, 0xF3}};

/// Written by a parent handing its properties down to a cell, and by other host modules before a
/// translator reads. Every operation returns an HRESULT; what it does to the object is the
/// implementation's (the property extension of exported objects).
class QORIExportSetProperty : public QORBaseUnknown {
public:
  /// The interface record (class type 8, base QORBaseUnknown, framework "Dravonel"), made on the
  /// first call together with the dictionary entry of the identifier.
  static QORMetaClass* MetaObject() {
    static QORMetaClass* meta =
        QORMakeInterfaceMeta("QORIExportSetProperty", IID_QORIExportSetProperty, "Dravonel");
    return meta;
  }
  static const char* ClassName() { return "QORIExportSetProperty"; }
  /// The identifier; makes the interface record on the first call.
  static const IID& ClassId() {
    MetaObject();
    return IID_QORIExportSetProperty;
  }

  virtual HRESULT SetName(QORUnicodeString name) = 0;
  /// Channels 0 to 255; the explicit and provisional flags say how the colour was obtained.
  virtual HRESULT SetColor(QORULONG32 red, QORULONG32 green, QORULONG32 blue, short explicitFlag,
                           short provisionalFlag) = 0;
  virtual HRESULT SetVisible(short show) = 0;
  virtual HRESULT SetOpacity(double opacity) = 0;
  virtual HRESULT SetLayer(int layer) = 0;
  virtual HRESULT SetLineType(int lineType) = 0;
  virtual HRESULT SetPointType(int pointType) = 0;
  virtual HRESULT SetWidthValue(double width) = 0;
  virtual HRESULT SetGeometryFromAnnotationSet(const unsigned char& fromAnnotationSet) = 0;
  /// The five lists of user-defined attributes (names, types, values, units, infos).
  virtual HRESULT SetUDA(QORListValQORUnicodeString& names, QORListValQORUnicodeString& types,
                         QORListValQORUnicodeString& values, QORListValQORUnicodeString& units,
                         QORListValQORUnicodeString& infos) = 0;
  virtual HRESULT SetOverloadedID(int id) = 0;
  virtual HRESULT SetType(const QORUnicodeString& type) = 0;
};

using QORIExportSetProperty_var = QOR_var<QORIExportSetProperty>;

/// TIE of QORIExportSetProperty for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExportSetProperty : public QORTieBase<QORIExportSetProperty, Impl> {
  using Base = QORTieBase<QORIExportSetProperty, Impl>;

public:
  explicit TIE_QORIExportSetProperty(int tieKind) : Base(tieKind) {}

  HRESULT SetName(QORUnicodeString name) override {
    return this->Forward([&](Impl& impl) { return impl.SetName(name); });
  }
  HRESULT SetColor(QORULONG32 red, QORULONG32 green, QORULONG32 blue, short explicitFlag,
                   short provisionalFlag) override {
    return this->Forward(
        [&](Impl& impl) { return impl.SetColor(red, green, blue, explicitFlag, provisionalFlag); });
  }
  HRESULT SetVisible(short show) override {
    return this->Forward([&](Impl& impl) { return impl.SetVisible(show); });
  }
  HRESULT SetOpacity(double opacity) override {
    return this->Forward([&](Impl& impl) { return impl.SetOpacity(opacity); });
  }
  HRESULT SetLayer(int layer) override {
    return this->Forward([&](Impl& impl) { return impl.SetLayer(layer); });
  }
  HRESULT SetLineType(int lineType) override {
    return this->Forward([&](Impl& impl) { return impl.SetLineType(lineType); });
  }
  HRESULT SetPointType(int pointType) override {
    return this->Forward([&](Impl& impl) { return impl.SetPointType(pointType); });
  }
  HRESULT SetWidthValue(double width) override {
    return this->Forward([&](Impl& impl) { return impl.SetWidthValue(width); });
  }
  HRESULT SetGeometryFromAnnotationSet(const unsigned char& fromAnnotationSet) override {
    return this->Forward(
        [&](Impl& impl) { return impl.SetGeometryFromAnnotationSet(fromAnnotationSet); });
  }
  HRESULT SetUDA(QORListValQORUnicodeString& names, QORListValQORUnicodeString& types,
                 QORListValQORUnicodeString& values, QORListValQORUnicodeString& units,
                 QORListValQORUnicodeString& infos) override {
    return this->Forward(
        [&](Impl& impl) { return impl.SetUDA(names, types, values, units, infos); });
  }
  HRESULT SetOverloadedID(int id) override {
    return this->Forward([&](Impl& impl) { return impl.SetOverloadedID(id); });
  }
  HRESULT SetType(const QORUnicodeString& type) override {
    return this->Forward([&](Impl& impl) { return impl.SetType(type); });
  }
};
