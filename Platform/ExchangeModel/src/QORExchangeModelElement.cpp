// Base of every element of the in-memory exchange model: the properties every element carries.
#include "QORExchangeModelElement.h"

#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelRegistry.h"
#include "QORIExchangeProperty.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

// Stores the properties shared by the elements of the model and answers the interface getters from
// them. Setters fill the fields before a reader asks, and several keep a separate flag or state,
// so that a missing value can be told from a real one such as id 0 or empty info text. Getters
// differ in how they report a missing value: some fail, some return S_FALSE and some return S_OK
// with a default. Interface requests pass through AnswersInterface, which can hide an interface
// whose data are absent.
QOR_IMPLEMENT_CLASS(QORExchangeModelElement, QORClassPlain, QORBaseUnknown, QORNullLateType,
                    "ExchangeModel")

namespace {
bool IsUnitChannel(double value) { return value >= 0.0 && value <= 1.0; } // false for NaN
} // namespace

// Registration runs with each construction, so no separate start-up call is needed before the
// first element is created.
QORExchangeModelElement::QORExchangeModelElement() { QORExchangeModelRegister(); }

// The element owns the group name list, which stays null until a name is added; deleting null is
// harmless.
QORExchangeModelElement::~QORExchangeModelElement() { delete _groupNames; }

HRESULT QORExchangeModelElement::QueryInterface(const IID& iid, void** out) {
  if (!out)
    return E_INVALIDARG;
  *out = nullptr;
  // This check comes before the base lookup, so an element can refuse an interface that its class
  // implements. The output is already null by then, as COM callers expect on failure.
  if (!AnswersInterface(iid))
    return E_NOINTERFACE;
  return QORBaseUnknown::QueryInterface(iid, out);
}

bool QORExchangeModelElement::AnswersInterface(const IID& iid) const {
  // Without this test a reader could obtain the transformation interface from an element that has
  // no placement. Other interfaces are left for the base lookup to decide, and derived classes add
  // their own tests before falling back on this one.
  if (iid == IID_QORIExchangeTransformation)
    return _hasTransformation;
  return true;
}

void QORExchangeModelElement::SetId(int id) {
  _id = id;
  _hasId = true;
}

void QORExchangeModelElement::ClearId() {
  _id = 0;
  _hasId = false;
}

void QORExchangeModelElement::SetTypeNumber(short type) {
  _typeNumber = type;
  _hasTypeNumber = true;
}

void QORExchangeModelElement::SetInfo(const char* info) {
  // Null and empty text are kept apart: after null GetInfo returns a null pointer, after "" it
  // returns an empty string.
  _hasInfo = info != nullptr;
  _info = info ? info : "";
}

bool QORExchangeModelElement::SetColor(double red, double green, double blue,
                                       QORExchangeModelColorState state) {
  // All three channels are checked before any is stored, so a colour is never half updated. The
  // state is stored with it and later decides what GetColor answers.
  if (!IsUnitChannel(red) || !IsUnitChannel(green) || !IsUnitChannel(blue))
    return false;
  _color[0] = red;
  _color[1] = green;
  _color[2] = blue;
  _colorState = state;
  return true;
}

void QORExchangeModelElement::SetPointType(int pointType) {
  _pointType = pointType;
  _hasPointType = true;
}

bool QORExchangeModelElement::SetWidth(double width) {
  if (!(width >= 0.0) || !std::isfinite(width))
    return false;
  _width = width;
  return true;
}

bool QORExchangeModelElement::SetOpacity(double opacity) {
  if (!IsUnitChannel(opacity))
    return false;
  _opacity = opacity;
  _hasOpacity = true;
  return true;
}

void QORExchangeModelElement::AddUserProperty(const QORUnicodeString& name,
                                              const QORUnicodeString& type,
                                              const QORUnicodeString& value,
                                              const QORUnicodeString& unit,
                                              const QORUnicodeString& info) {
  // The five lists are parallel: entry i of each describes one property, so they must always be
  // appended to together.
  _userNames.Append(name);
  _userTypes.Append(type);
  _userValues.Append(value);
  _userUnits.Append(unit);
  _userInfos.Append(info);
}

void QORExchangeModelElement::AddGroupName(const QORUnicodeString& name) {
  if (!_groupNames)
    _groupNames = new QORListValQORUnicodeString;
  _groupNames->Append(name);
}

bool QORExchangeModelElement::SetTransformation(const double matrix[9],
                                                const double translation[3]) {
  if (!matrix || !translation)
    return false;
  // Only finiteness is checked, not whether the matrix is a rotation. Both arrays are checked
  // before copying, so a refused call keeps the old transformation.
  for (int i = 0; i < 9; ++i)
    if (!std::isfinite(matrix[i]))
      return false;
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(translation[i]))
      return false;
  std::memcpy(_matrix, matrix, sizeof _matrix);
  std::memcpy(_translation, translation, sizeof _translation);
  _hasTransformation = true;
  return true;
}

HRESULT QORExchangeModelElement::GetName(QORUnicodeString& name) {
  name = _name;
  return S_OK;
}

HRESULT QORExchangeModelElement::GetColor(double& red, double& green, double& blue) {
  // The outputs stay untouched here. S_FALSE passes the SUCCEEDED macro, so a caller has to
  // compare with S_OK before using the channels.
  if (_colorState == QORExchangeModelColorState::NotSet ||
      _colorState == QORExchangeModelColorState::Provisional)
    return S_FALSE;
  red = _color[0];
  green = _color[1];
  blue = _color[2];
  // A colour that is set but not explicit is still delivered, and the return code tells the caller
  // which kind it is.
  return _colorState == QORExchangeModelColorState::Explicit ? S_OK : QORExchangeColorNotExplicit;
}

short QORExchangeModelElement::IsShow() { return _show; }

HRESULT QORExchangeModelElement::GetType(QORUnicodeString* type) {
  if (!type)
    return E_INVALIDARG;
  *type = _typeText;
  return S_OK;
}

HRESULT QORExchangeModelElement::GetType(short* type) {
  if (!type)
    return E_INVALIDARG;
  // Without a type number the call still returns S_OK and leaves *type as it was, so the caller
  // should initialise it.
  if (_hasTypeNumber)
    *type = _typeNumber;
  return S_OK;
}

char* QORExchangeModelElement::GetInfo() {
  if (!_hasInfo)
    return nullptr;
  // The copy comes from malloc, so the caller owns it and must release it with free, not delete.
  // The extra byte holds the terminating zero.
  char* copy = static_cast<char*>(std::malloc(_info.size() + 1));
  if (!copy)
    return nullptr;
  std::memcpy(copy, _info.c_str(), _info.size() + 1);
  return copy;
}

HRESULT QORExchangeModelElement::GetId(int* id) {
  if (!id)
    return E_INVALIDARG;
  if (!_hasId)
    return E_FAIL;
  *id = _id;
  return S_OK;
}

int QORExchangeModelElement::GetLayerValue() { return _layer; }

HRESULT QORExchangeModelElement::GetElemTypeValue(int& type) {
  // One getter serves both points and lines: a point type, once set, hides the line type, even if
  // its value is 0.
  type = _hasPointType ? _pointType : _lineType;
  return S_OK;
}

HRESULT QORExchangeModelElement::GetElemWidthValue(double& width) {
  width = _width;
  return S_OK;
}

HRESULT QORExchangeModelElement::GetTransparency(double& opacity) {
  if (!_hasOpacity) {
    // An element without opacity counts as fully opaque; S_FALSE shows that the value is a
    // default.
    opacity = 1.0;
    return S_FALSE;
  }
  opacity = _opacity;
  return S_OK;
}

HRESULT QORExchangeModelElement::GetBehaviorAttributes(int& first, int& second, int& third) {
  // The outputs get a definite value even though the call reports E_NOTIMPL.
  first = second = third = -1;
  return E_NOTIMPL;
}

HRESULT QORExchangeModelElement::GetEdgeColor(double*, double*, double*) { return E_NOTIMPL; }

HRESULT QORExchangeModelElement::GetId64(QORINT64*) { return E_NOTIMPL; }

HRESULT QORExchangeModelElement::IsGeometryFromAnnotationSet(unsigned char& fromAnnotationSet) {
  fromAnnotationSet = _fromAnnotationSet ? 1 : 0;
  return S_OK;
}

HRESULT QORExchangeModelElement::MustComputeVPOnThisGeometry(unsigned char& mustCompute) {
  mustCompute = _computeValidation ? 1 : 0;
  return S_OK;
}

HRESULT QORExchangeModelElement::GetGeometricStructureElement(QORBaseUnknown_var&) {
  return E_NOTIMPL;
}

HRESULT QORExchangeModelElement::GetUserProperties(QORListValQORUnicodeString& names,
                                                   QORListValQORUnicodeString& types,
                                                   QORListValQORUnicodeString& values,
                                                   QORListValQORUnicodeString& units,
                                                   QORListValQORUnicodeString& infos) {
  names = _userNames;
  types = _userTypes;
  values = _userValues;
  units = _userUnits;
  infos = _userInfos;
  return S_OK;
}

HRESULT QORExchangeModelElement::GetGroupsNames(QORListValQORUnicodeString*& names) {
  // This hands out the element's own list, not a copy. The caller must not delete it, must expect
  // null when there are no groups, and may not use it after the element is gone.
  names = _groupNames;
  return S_OK;
}

HRESULT QORExchangeModelElement::GetTransformation(double* matrix, double* translation) {
  // Absence is tested before the pointers, so an element without a transformation gives E_FAIL
  // even for null arguments.
  if (!_hasTransformation)
    return E_FAIL;
  if (!matrix || !translation)
    return E_INVALIDARG;
  std::memcpy(matrix, _matrix, sizeof _matrix);
  std::memcpy(translation, _translation, sizeof _translation);
  return S_OK;
}

QORBaseUnknown_var QORExchangeModelElement::Create(QORBaseUnknown_var&,
                                                   QORIExchangeInterface_var&) {
  return QORBaseUnknown_var();
}

HRESULT QORExchangeModelElement::GetCreationInfo(QORBaseUnknown_var& info) {
  info = _creationInfo;
  return S_OK;
}

HRESULT QORExchangeModelElement::SetCreationInfo(QORBaseUnknown_var info) {
  // The handle arrives by value, so it can be moved into the member without another reference
  // count change.
  _creationInfo = std::move(info);
  return S_OK;
}
