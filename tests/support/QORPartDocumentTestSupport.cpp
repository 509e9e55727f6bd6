// Helpers of the document-engine tests.
#include "QORPartDocumentTestSupport.h"

#include "QORDictionary.h"
#include "QORError.h"
#include "QORIExchangeExtendedGraphicProperty.h"
#include "QORIExchangeProperty.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>

#include <cstdlib>

namespace paxdrel_test {

// The platform metadata makes QORTestGraphicProperty a child of QORTestProperty, and the TIE
// creators below let both answer exchange interfaces. Nothing is found through them until
// RegisterTestProperties has entered them in the dictionary, which is why Adopted registers before
// it builds a handle.
QOR_IMPLEMENT_CLASS(QORTestProperty, QORClassPlain, QORBaseUnknown, QORNullLateType, "PaxdrelTests")
QOR_IMPLEMENT_CLASS(QORTestGraphicProperty, QORClassPlain, QORTestProperty, QORNullLateType,
                    "PaxdrelTests")

QOR_TIE_CREATOR(QORIExchangeProperty, QORTestProperty, QORClassTiePlain)
QOR_TIE_CREATOR(QORIExchangeExtendedGraphicProperty, QORTestGraphicProperty, QORClassTiePlain)

RecordingSink::RecordingSink(int level) : _previous(SetExchangeErr(&_sink)) {
  // The sink's address was installed by the initializer of _previous. This works because _sink is
  // declared first in the class and is therefore already constructed.
  _sink.SetCurLevel(level);
}

// The body runs before _sink is destroyed, so the installed pointer never outlives its target.
// Nested sinks must end in reverse order for the right one to come back.
RecordingSink::~RecordingSink() { SetExchangeErr(_previous); }

std::vector<std::string> RecordingSink::Texts() const {
  std::vector<std::string> texts;
  for (const QORExchangeMessage& message : _sink.GetMessages())
    if (message.kind == QORExchangeMessageKind::Text)
      texts.push_back(message.text.Std());
  return texts;
}

// A TestText message shows up neither here nor in Texts, which takes only the Text kind.
std::vector<std::string> RecordingSink::Keys() const {
  std::vector<std::string> keys;
  for (const QORExchangeMessage& message : _sink.GetMessages())
    if (message.kind != QORExchangeMessageKind::Text &&
        message.kind != QORExchangeMessageKind::TestText)
      keys.push_back(message.key.Std());
  return keys;
}

// Each match overwrites the one before. A message without a leading integer is passed over: 3
// followed by a text parameter under the same key still answers 3.
std::optional<long long> RecordingSink::LastInteger(const char* key) const {
  std::optional<long long> value;
  for (const QORExchangeMessage& message : _sink.GetMessages())
    if (message.key == key && !message.parameters.empty() &&
        message.parameters[0].type == QORExchangeMessageParameter::Type::Integer)
      value = message.parameters[0].integerValue;
  return value;
}

ScopedEnvironment::ScopedEnvironment(
    std::initializer_list<std::pair<const char*, const char*>> variables) {
  for (const auto& [name, value] : variables) {
    const char* former = std::getenv(name);
    // The former value is copied into a string before the variable changes, because setenv or
    // unsetenv may invalidate the pointer getenv returned.
    _saved.push_back({name, former ? std::optional<std::string>(former) : std::nullopt});
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
}

ScopedEnvironment::~ScopedEnvironment() {
  // Undoing backwards keeps repeated names right. With A at "x" and the list {A, "1"}, {A, "2"},
  // the saved values are "x" then "1"; restoring "1" first and "x" last ends at the original.
  for (auto saved = _saved.rbegin(); saved != _saved.rend(); ++saved) {
    if (saved->value)
      setenv(saved->name.c_str(), saved->value->c_str(), 1);
    else
      unsetenv(saved->name.c_str());
  }
}

HRESULT QORTestProperty::GetName(QORUnicodeString& name) {
  if (raiseOnGetName)
    (new QORError(0, "PaxdrelTests", "GetName refused"))->Throw("QORTestProperty", __LINE__);
  name = QORUnicodeString();
  return S_OK;
}

// The channels are written even when colorResult is a failure, so a caller has to look at the
// result, not at the values.
HRESULT QORTestProperty::GetColor(double& r, double& g, double& b) {
  r = red;
  g = green;
  b = blue;
  return colorResult;
}

short QORTestProperty::IsShow() { return -1; }

HRESULT QORTestProperty::GetType(QORUnicodeString* type) {
  if (!type)
    return E_INVALIDARG;
  *type = typeName;
  return S_OK;
}

HRESULT QORTestProperty::GetType(short*) { return S_OK; }

char* QORTestProperty::GetInfo() { return nullptr; }

HRESULT QORTestProperty::GetId(int* out) {
  if (raiseOnGetId)
    (new QORError(0, "PaxdrelTests", "GetId refused"))->Throw("QORTestProperty", __LINE__);
  // The test is on the optional, not on its value: an identifier of 0 is answered with S_OK. On
  // failure the output is left untouched.
  if (!out || !id)
    return E_FAIL;
  *out = *id;
  return S_OK;
}

int QORTestProperty::GetLayerValue() { return -1; }

HRESULT QORTestProperty::GetElemTypeValue(int& type) {
  type = 0;
  return S_OK;
}

HRESULT QORTestProperty::GetElemWidthValue(double& width) {
  width = 0.0;
  return S_OK;
}

HRESULT QORTestGraphicProperty::GetTransparency(double& value) {
  value = opacity;
  return S_OK;
}

HRESULT QORTestGraphicProperty::GetBehaviorAttributes(int&, int&, int&) { return E_NOTIMPL; }

HRESULT QORTestGraphicProperty::GetEdgeColor(double*, double*, double*) { return E_NOTIMPL; }

HRESULT QORTestGraphicProperty::GetId64(QORINT64*) { return E_NOTIMPL; }

// The static's initializer runs once, even with concurrent callers, so every factory may call this
// freely without entering a creator twice.
void RegisterTestProperties() {
  static const bool registered = [] {
    QORFillDictionary(QORTestProperty::MetaObject(), QORIExchangeProperty::MetaObject(),
                      &CreateTIEQORIExchangePropertyQORTestProperty, nullptr, 1);
    // Only the extended interface is entered for the graphic class; for QORIExchangeProperty it
    // relies on the entry of its parent class.
    QORFillDictionary(
        QORTestGraphicProperty::MetaObject(), QORIExchangeExtendedGraphicProperty::MetaObject(),
        &CreateTIEQORIExchangeExtendedGraphicPropertyQORTestGraphicProperty, nullptr, 1);
    return true;
  }();
  (void)registered;
}

namespace {
// The handle takes its own reference while querying the interface, then Release gives up the one
// from new. The caller must not use the raw pointer afterwards except through the handle's
// lifetime.
template <class T>
QORIExchangeProperty_var Adopted(T* made) {
  RegisterTestProperties();
  QORIExchangeProperty_var property(static_cast<QORBaseUnknown*>(made));
  made->Release();
  return property;
}
} // namespace

QORIExchangeProperty_var MakeProperty(std::optional<int> id, double red, double green, double blue,
                                      HRESULT colorResult) {
  auto* made = new QORTestProperty;
  made->id = id;
  made->red = red;
  made->green = green;
  made->blue = blue;
  made->colorResult = colorResult;
  return Adopted(made);
}

QORIExchangeProperty_var MakeGraphicProperty(std::optional<int> id, double red, double green,
                                             double blue, double opacity, HRESULT colorResult) {
  auto* made = new QORTestGraphicProperty;
  made->id = id;
  made->red = red;
  made->green = green;
  made->blue = blue;
  made->opacity = opacity;
  made->colorResult = colorResult;
  return Adopted(made);
}

QORBody* BodyOf(QORGeoFactory* container, const TopoDS_Shape& shape) {
  return QORMakeBodyFromShape(container, shape);
}

TopoDS_Shape InfiniteLineShape() { return BRepBuilderAPI_MakeEdge(gp_Lin(gp::OX())).Edge(); }

// A length of 0 makes the two points coincide; no edge is built and Edge() raises StdFail_NotDone.
TopoDS_Shape SegmentShape(double length) {
  return BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(length, 0, 0)).Edge();
}

TopoDS_Shape InfinitePlaneShape() { return BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY())).Face(); }

QORGeoFactory_var MakeContainer(double resolution) {
  return QORGeoFactory_var::Adopt(new QORGeoFactory(resolution));
}

} // namespace paxdrel_test
