// The faceted-services component "TessServices".
#include "QORTessServices.h"

#include "QORComponent.h"
#include "QORCrvLimits.h"
#include "QORDictionary.h"
#include "QORIExchangeFacetedServices.h"
#include "QOROperator.h"
#include "QORTessellator.h"

#include <algorithm>
#include <cstdlib>
#include <new>

// Serves tessellated points under a component name. Loading records the factory Make, whose first
// call also enters the interface in the dictionary. A curve or body tessellation then fills the
// shared point list, which GetPoints copies out and GetBoundingBox measures; a flag tells which
// kind ran last, since only a body's points get a box.
QOR_IMPLEMENT_CLASS(QORTessServices, QORClassPlain, QORBaseUnknown, QORNullLateType, "Tessellation")
QOR_TIE_CREATOR(QORIExchangeFacetedServices, QORTessServices, QORClassTiePlain)

namespace {

constexpr const char* kComponentName = "TessServices";

// Every result other than success and invalid input becomes E_FAIL.
HRESULT ResultOf(int run) {
  if (run == QORRunOk)
    return S_OK;
  return run == QORRunInvalidInput ? E_INVALIDARG : E_FAIL;
}

// Load-time code only records the component; its interface goes into the dictionary when the
// first object is made.
const bool kRecorded = QORRegisterComponent(kComponentName, &QORTessServices::Make);

} // namespace

QORBaseUnknown* QORTessServices::Make() {
  // A static's initializer runs once, even with concurrent first calls, so the dictionary is
  // filled a single time.
  static const bool registered = [] {
    QORFillDictionary(QORTessServices::MetaObject(), QORIExchangeFacetedServices::MetaObject(),
                      &CreateTIEQORIExchangeFacetedServicesQORTessServices, nullptr, 1);
    return true;
  }();
  (void)registered;
  (void)kRecorded;
  // Gives null instead of throwing when memory runs out.
  return new (std::nothrow) QORTessServices;
}

bool QORTessServicesRegisterComponent() {
  return QORRegisterComponent(kComponentName, &QORTessServices::Make);
}

HRESULT QORTessServices::TessellateCurve(QORCurve* curve, const QORCrvLimits& limits, double sag) {
  // Set before the run, so even a failed curve tessellation stops GetBoundingBox from answering
  // for an earlier body.
  _ofBody = false;
  return ResultOf(QORTessellator::TessellateCurve(curve, limits, sag, _points));
}

HRESULT QORTessServices::GetPoints(int& count, double*& points) {
  if (_points.empty())
    return E_FAIL;
  // Three doubles per point, in x, y, z order: point 1 fills array[3] to array[5].
  auto* array = static_cast<double*>(std::malloc(_points.size() * 3 * sizeof(double)));
  if (!array)
    return E_OUTOFMEMORY;
  for (std::size_t i = 0; i < _points.size(); ++i) {
    array[3 * i] = _points[i].GetX();
    array[3 * i + 1] = _points[i].GetY();
    array[3 * i + 2] = _points[i].GetZ();
  }
  // The outputs are assigned only once nothing can fail, so both error returns leave them
  // untouched.
  count = static_cast<int>(_points.size());
  points = array;
  return S_OK;
}

HRESULT QORTessServices::TessellateBody(QORBody* body, double sag) {
  _ofBody = true;
  return ResultOf(QORTessellator::TessellateBody(body, sag, _points));
}

HRESULT QORTessServices::GetBoundingBox(double* low, double* high) {
  if (!low || !high)
    return E_INVALIDARG;
  if (!_ofBody || _points.empty())
    return E_FAIL;
  // Low corner in box[0..2], high corner in box[3..5]. Starting from the first point rather than
  // zeros keeps the origin out: (1,5,2) and (3,4,2) give low (1,4,2) and high (3,5,2).
  double box[6] = {_points[0].GetX(), _points[0].GetY(), _points[0].GetZ(),
                   _points[0].GetX(), _points[0].GetY(), _points[0].GetZ()};
  for (const QORMathPoint& p : _points) {
    const double xyz[3] = {p.GetX(), p.GetY(), p.GetZ()};
    for (int k = 0; k < 3; ++k) {
      box[k] = std::min(box[k], xyz[k]);
      box[k + 3] = std::max(box[k + 3], xyz[k]);
    }
  }
  std::copy(box, box + 3, low);
  std::copy(box + 3, box + 6, high);
  return S_OK;
}
