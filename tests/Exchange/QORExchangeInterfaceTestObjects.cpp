// Small implementations answering exchange interfaces through their TIEs, for the interface tests.
#include "QORExchangeInterfaceTestObjects.h"

#include "QORDictionary.h"
#include "QORExchangeInterfaceIds.h"
#include "QORListVal.h"

#include <cstdlib>
#include <cstring>

// Supplies a plane and a face with fixed answers, so that the interface tests can tell whether a
// call made through a TIE arrived and came back unchanged. Each operation first adds its name to
// calls, then checks its pointers where it takes any, then writes constants or values computed
// from its input. The face creates a new plane for each GetSurface call, which links the two
// classes. Casts to the interfaces depend on the dictionary entries made by
// QORRegisterExchangeTestObjects, so that function has to run before them.
QOR_IMPLEMENT_CLASS(QORTestExchangePlane, QORClassPlain, QORBaseUnknown, QORNullLateType,
                    "ExchangeTests")
QOR_IMPLEMENT_CLASS(QORTestExchangeFace, QORClassPlain, QORBaseUnknown, QORNullLateType,
                    "ExchangeTests")

QOR_TIE_CREATOR(QORIExchangeSurface, QORTestExchangePlane, QORClassTiePlain)
QOR_TIE_CREATOR(QORIExchangePlane, QORTestExchangePlane, QORClassTiePlain)
QOR_TIE_CREATOR(QORIExchangeFace, QORTestExchangeFace, QORClassTiePlain)
QOR_TIE_CREATOR(QORIExchangeProperty, QORTestExchangeFace, QORClassTieReused)

namespace {

void Write3(double* out, double x, double y, double z) {
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

} // namespace

HRESULT QORTestExchangePlane::GetNormal(int count, const double* uv, double* normal) {
  // Logged ahead of the argument check, here and in the other operations, so a refused call also
  // shows in calls. The TIE tests count on this when they expect GetNormal in the log after
  // E_INVALIDARG.
  calls.push_back("GetNormal");
  if (count < 1 || !uv || !normal)
    return E_INVALIDARG;
  Write3(normal, 0.0, 0.0, 1.0);
  return S_OK;
}

HRESULT QORTestExchangePlane::GetTangents(int count, const double* uv, double* tangentU,
                                          double* tangentV) {
  calls.push_back("GetTangents");
  if (count < 1 || !uv || !tangentU || !tangentV)
    return E_INVALIDARG;
  Write3(tangentU, 1.0, 0.0, 0.0);
  Write3(tangentV, 0.0, 1.0, 0.0);
  return S_OK;
}

HRESULT QORTestExchangePlane::GetSurfaceType(IID* type) {
  calls.push_back("GetSurfaceType");
  if (!type)
    return E_INVALIDARG;
  *type = IID_QORIExchangePlane;
  return S_OK;
}

HRESULT QORTestExchangePlane::GetParamRangeRect(double* low, double* high,
                                                QORBaseUnknown_var face) {
  // The log entry tells whether a face was passed, which lets a test see that the handle argument
  // survived the way through the TIE.
  calls.push_back(face.IsNull() ? "GetParamRangeRect" : "GetParamRangeRect(face)");
  if (!low || !high)
    return E_INVALIDARG;
  low[0] = low[1] = 0.0;
  high[0] = high[1] = 2.0;
  return S_OK;
}

HRESULT QORTestExchangePlane::GetPointAtParam(int count, const double* uv, double* points) {
  calls.push_back("GetPointAtParam");
  // A count of 0 is valid here even with null arrays, since nothing is read or written.
  if (count < 0 || (count > 0 && (!uv || !points)))
    return E_INVALIDARG;
  // Input comes in pairs and output in triples: for i = 1 the loop reads uv[2] and uv[3] and
  // writes points[3] to points[5].
  for (int i = 0; i < count; ++i)
    Write3(points + 3 * i, uv[2 * i], uv[2 * i + 1], 0.0);
  return S_OK;
}

HRESULT QORTestExchangePlane::GetPlaneData(double* origin, double* normal, QORBaseUnknown_var) {
  calls.push_back("GetPlaneData");
  if (!origin || !normal)
    return E_INVALIDARG;
  Write3(origin, 0.0, 0.0, 5.0);
  Write3(normal, 0.0, 0.0, 1.0);
  return S_OK;
}

QORListValQORIExchangeLoop_var* QORTestExchangeFace::EnumLoops() {
  calls.push_back("EnumLoops");
  // The caller owns the list and has to delete it; it is null when the allocation fails.
  return new (std::nothrow) QORListValQORIExchangeLoop_var;
}

QORIExchangeSurface_var QORTestExchangeFace::GetSurface() {
  calls.push_back("GetSurface");
  auto* plane = new (std::nothrow) QORTestExchangePlane;
  if (!plane)
    return nullptr;
  QORIExchangeSurface_var surface(plane);
  // The handle has taken its own reference by now, so the one from new is given up and the
  // returned handle is the sole owner. Releasing before the handle exists would destroy the plane;
  // not releasing would leak it and upset the live-object balance.
  plane->Release();
  return surface;
}

int QORTestExchangeFace::IsParamReversed() {
  calls.push_back("IsParamReversed");
  return 1;
}

HRESULT QORTestExchangeFace::GetGeometricProperties(double& area) {
  calls.push_back("GetGeometricProperties");
  area = 4.0;
  return S_OK;
}

HRESULT QORTestExchangeFace::GetName(QORUnicodeString& name) {
  calls.push_back("GetName");
  name = QORUnicodeString("Face.1");
  return S_OK;
}

HRESULT QORTestExchangeFace::GetColor(double& red, double& green, double& blue) {
  calls.push_back("GetColor");
  red = 1.0;
  green = 0.5;
  blue = 0.0;
  // A status other than S_OK although the colour is filled in, so a test can see that the TIE
  // passes the exact code on.
  return QORExchangeColorNotExplicit;
}

short QORTestExchangeFace::IsShow() {
  calls.push_back("IsShow");
  return -1;
}

HRESULT QORTestExchangeFace::GetType(QORUnicodeString* type) {
  // The overloads log different names, because otherwise a call landing in the wrong one would
  // leave the same trace.
  calls.push_back("GetType(text)");
  if (!type)
    return E_INVALIDARG;
  *type = QORUnicodeString("144");
  return S_OK;
}

HRESULT QORTestExchangeFace::GetType(short* type) {
  calls.push_back("GetType(number)");
  if (!type)
    return E_INVALIDARG;
  *type = 144;
  return S_OK;
}

char* QORTestExchangeFace::GetInfo() {
  calls.push_back("GetInfo");
  constexpr char kInfo[] = "trimmed face";
  // Allocated with malloc, so the caller must use free, not delete. The size includes the
  // terminating zero: 12 characters plus 1 make 13 bytes.
  char* info = static_cast<char*>(std::malloc(sizeof kInfo));
  if (info)
    std::memcpy(info, kInfo, sizeof kInfo);
  return info;
}

HRESULT QORTestExchangeFace::GetId(int* id) {
  calls.push_back("GetId");
  if (!id)
    return E_INVALIDARG;
  *id = 17;
  return S_OK;
}

int QORTestExchangeFace::GetLayerValue() {
  calls.push_back("GetLayerValue");
  return 3;
}

HRESULT QORTestExchangeFace::GetElemTypeValue(int& type) {
  calls.push_back("GetElemTypeValue");
  type = 2;
  return S_OK;
}

HRESULT QORTestExchangeFace::GetElemWidthValue(double& width) {
  calls.push_back("GetElemWidthValue");
  width = 0.25;
  return S_OK;
}

void QORRegisterExchangeTestObjects() {
  // The initializer of a local static runs once per process, so each test's SetUp may call this
  // without registering the classes again.
  static bool done = [] {
    QORFillDictionary(QORTestExchangePlane::MetaObject(), QORIExchangeSurface::MetaObject(),
                      &CreateTIEQORIExchangeSurfaceQORTestExchangePlane, nullptr, 1);
    QORFillDictionary(QORTestExchangePlane::MetaObject(), QORIExchangePlane::MetaObject(),
                      &CreateTIEQORIExchangePlaneQORTestExchangePlane, nullptr, 1);
    QORFillDictionary(QORTestExchangeFace::MetaObject(), QORIExchangeFace::MetaObject(),
                      &CreateTIEQORIExchangeFaceQORTestExchangeFace, nullptr, 1);
    QORFillDictionary(QORTestExchangeFace::MetaObject(), QORIExchangeProperty::MetaObject(),
                      &CreateTIEQORIExchangePropertyQORTestExchangeFace, nullptr, 1);
    return true;
  }();
  (void)done;
}
