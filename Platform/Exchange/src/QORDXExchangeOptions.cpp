// General options of an exchange with settable values, and the framework's current options.
#include "QORDXExchangeOptions.h"

#include <cmath>
#include <initializer_list>
#include <mutex>

// Holds the general options of an exchange as values that count as unset until a setter stores
// them, and keeps one current options object for the whole process. A getter whose value is unset
// answers E_FAIL and leaves its outputs untouched, so a caller can preset a default and ignore the
// failure. Related values share one set flag, carried by the first of them. Setters that take
// doubles refuse NaN before they lock, so a refused call changes nothing. Each object guards its
// values with its own mutex; the current pointer has a separate one.
QOR_IMPLEMENT_INTERFACE(QORIExchangeOptions, IID_QORIExchangeOptions, "Exchange")

QOR_IMPLEMENT_CLASS(QORDXExchangeOptions, QORClassPlain, QORBaseUnknown, QORNullLateType,
                    "Exchange")

namespace {

struct CurrentOptions {
  std::mutex mutex;
  QORIExchangeOptions* options = nullptr; // one reference of the framework's own
};

// The local static is built on first use, so the holder is ready even when called during the
// start-up of another source file.
CurrentOptions& Current() {
  static CurrentOptions current;
  return current;
}

// Only NaN is caught: {0.01, NaN} gives true, while {-1.0, infinity} gives false, so negative and
// infinite values are accepted by the setters.
bool AnyNaN(std::initializer_list<double> values) {
  for (double value : values)
    if (std::isnan(value))
      return true;
  return false;
}

} // namespace

QORIExchangeOptions* QORDXGetOptions() {
  CurrentOptions& current = Current();
  std::lock_guard<std::mutex> lock(current.mutex);
  // The reference is taken while the lock is held. Otherwise QORDXSetOptions on another thread
  // could release the last reference between the read and the AddRef. The caller owes one Release
  // for a non-null result.
  if (current.options)
    current.options->AddRef();
  return current.options;
}

void QORDXSetOptions(QORIExchangeOptions* options) {
  // The new reference is taken before the old one is dropped, so installing the object that is
  // already current is harmless: a count of 1 goes to 2 and back to 1, never through 0. Null
  // uninstalls the current options.
  if (options)
    options->AddRef();
  QORIExchangeOptions* previous = nullptr;
  {
    CurrentOptions& current = Current();
    std::lock_guard<std::mutex> lock(current.mutex);
    previous = current.options;
    current.options = options;
  }
  // Released outside the lock: the last release may delete an object that looks here again.
  if (previous)
    previous->Release();
}

QORDXExchangeOptions::QORDXExchangeOptions() = default;
QORDXExchangeOptions::~QORDXExchangeOptions() = default;

// Answers for the options interface itself and passes other identifiers to the base. No reference
// is added here.
void* QORDXExchangeOptions::QueryOwnInterface(const IID& iid) {
  if (iid == IID_QORIExchangeOptions)
    return static_cast<QORIExchangeOptions*>(this);
  return QORIExchangeOptions::QueryOwnInterface(iid);
}

// The mode and the failure share the return value, so a caller must compare it with E_FAIL before
// using it as a mode.
int QORDXExchangeOptions::FullTopoMode() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _fullTopoMode.set ? _fullTopoMode.value : static_cast<int>(E_FAIL);
}

HRESULT QORDXExchangeOptions::GetMergingTolerance(double& tolerance) {
  std::lock_guard<std::mutex> lock(_mutex);
  if (!_mergingTolerance.set)
    return E_FAIL;
  tolerance = _mergingTolerance.value;
  return S_OK;
}

HRESULT QORDXExchangeOptions::GetCleanCurveMode(double& maxDeformation, double& modeFactor) {
  std::lock_guard<std::mutex> lock(_mutex);
  // The flag of the deformation speaks for the factor too, since SetCleanCurveMode is what stores
  // the pair.
  if (!_cleanDeformation.set)
    return E_FAIL;
  maxDeformation = _cleanDeformation.value;
  modeFactor = _cleanFactor;
  return S_OK;
}

HRESULT QORDXExchangeOptions::GetPrefixForDgc(QORUnicodeString& prefix) {
  std::lock_guard<std::mutex> lock(_mutex);
  if (!_prefixForDgc.set)
    return E_FAIL;
  prefix = _prefixForDgc.value;
  return S_OK;
}

HRESULT QORDXExchangeOptions::GetInputFileTolerance(double& tolerance) {
  std::lock_guard<std::mutex> lock(_mutex);
  if (!_inputFileTolerance.set)
    return E_FAIL;
  tolerance = _inputFileTolerance.value;
  return S_OK;
}

// The stored HRESULT is itself the answer, so a stored S_FALSE comes back as S_FALSE and differs
// from the E_FAIL of an unset option. A stored E_FAIL reads the same as unset.
HRESULT QORDXExchangeOptions::IsImportColorsLayers() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _importColorsLayers.set ? _importColorsLayers.value : E_FAIL;
}

HRESULT QORDXExchangeOptions::GetTopoReductionMode(double& tolerance, double& angle) {
  std::lock_guard<std::mutex> lock(_mutex);
  // One flag covers tolerance and angle; either both outputs are written or neither is.
  if (!_topoReductionTolerance.set)
    return E_FAIL;
  tolerance = _topoReductionTolerance.value;
  angle = _topoReductionAngle;
  return S_OK;
}

HRESULT QORDXExchangeOptions::GeometricPropertiesRequested(int& mode) {
  std::lock_guard<std::mutex> lock(_mutex);
  if (!_geometricProperties.set)
    return E_FAIL;
  mode = _geometricProperties.value;
  return S_OK;
}

HRESULT QORDXExchangeOptions::GetToleranceForGVP(double& first, double& second, double& sag,
                                                 double& tolerance) {
  std::lock_guard<std::mutex> lock(_mutex);
  // The flag on the first value vouches for all four, which holds because SetToleranceForGVP
  // writes them together.
  if (!_gvpFirst.set)
    return E_FAIL;
  first = _gvpFirst.value;
  second = _gvpSecond;
  sag = _gvpSag;
  tolerance = _gvpTolerance;
  return S_OK;
}

HRESULT QORDXExchangeOptions::GetLoopRepresentation() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _loopRepresentation.set ? _loopRepresentation.value : E_FAIL;
}

HRESULT QORDXExchangeOptions::GeometricInvalidityDetection(double& threshold) {
  std::lock_guard<std::mutex> lock(_mutex);
  if (!_invalidityThreshold.set)
    return E_FAIL;
  threshold = _invalidityThreshold.value;
  return S_OK;
}

HRESULT QORDXExchangeOptions::AllowGroups(int& allow) {
  std::lock_guard<std::mutex> lock(_mutex);
  if (!_allowGroups.set)
    return E_FAIL;
  allow = _allowGroups.value;
  return S_OK;
}

HRESULT QORDXExchangeOptions::IsBSplineExport() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _bsplineExport.set ? _bsplineExport.value : E_FAIL;
}

HRESULT QORDXExchangeOptions::IsExportPlanAndAxisSystem() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _exportPlanAndAxisSystem.set ? _exportPlanAndAxisSystem.value : E_FAIL;
}

HRESULT QORDXExchangeOptions::SetFullTopoMode(int mode) {
  std::lock_guard<std::mutex> lock(_mutex);
  _fullTopoMode = {true, mode};
  return S_OK;
}

HRESULT QORDXExchangeOptions::SetMergingTolerance(double tolerance) {
  if (AnyNaN({tolerance}))
    return E_INVALIDARG;
  std::lock_guard<std::mutex> lock(_mutex);
  _mergingTolerance = {true, tolerance};
  return S_OK;
}

HRESULT QORDXExchangeOptions::SetCleanCurveMode(double maxDeformation, double modeFactor) {
  if (AnyNaN({maxDeformation, modeFactor}))
    return E_INVALIDARG;
  std::lock_guard<std::mutex> lock(_mutex);
  // Both values change under one lock, so a reader gets the old pair or the new pair, never a mix.
  // A new value in this group needs the same treatment here, in the getter and in ClearAll.
  _cleanDeformation = {true, maxDeformation};
  _cleanFactor = modeFactor;
  return S_OK;
}

HRESULT QORDXExchangeOptions::SetPrefixForDgc(const QORUnicodeString& prefix) {
  std::lock_guard<std::mutex> lock(_mutex);
  // An empty prefix still counts as set, so the getter then answers S_OK with an empty text rather
  // than E_FAIL.
  _prefixForDgc = {true, prefix};
  return S_OK;
}

HRESULT QORDXExchangeOptions::SetInputFileTolerance(double tolerance) {
  if (AnyNaN({tolerance}))
    return E_INVALIDARG;
  std::lock_guard<std::mutex> lock(_mutex);
  _inputFileTolerance = {true, tolerance};
  return S_OK;
}

// The answer is kept unchecked and returned as is by IsImportColorsLayers; the S_OK returned here
// only says that it was stored.
HRESULT QORDXExchangeOptions::SetImportColorsLayers(HRESULT answer) {
  std::lock_guard<std::mutex> lock(_mutex);
  _importColorsLayers = {true, answer};
  return S_OK;
}

HRESULT QORDXExchangeOptions::SetTopoReductionMode(double tolerance, double angle) {
  if (AnyNaN({tolerance, angle}))
    return E_INVALIDARG;
  std::lock_guard<std::mutex> lock(_mutex);
  _topoReductionTolerance = {true, tolerance};
  _topoReductionAngle = angle;
  return S_OK;
}

HRESULT QORDXExchangeOptions::SetGeometricPropertiesRequested(int mode) {
  std::lock_guard<std::mutex> lock(_mutex);
  _geometricProperties = {true, mode};
  return S_OK;
}

HRESULT QORDXExchangeOptions::SetToleranceForGVP(double first, double second, double sag,
                                                 double tolerance) {
  if (AnyNaN({first, second, sag, tolerance}))
    return E_INVALIDARG;
  std::lock_guard<std::mutex> lock(_mutex);
  // Setting the flag before the other three values are written is harmless, because readers wait
  // for the same mutex.
  _gvpFirst = {true, first};
  _gvpSecond = second;
  _gvpSag = sag;
  _gvpTolerance = tolerance;
  return S_OK;
}

HRESULT QORDXExchangeOptions::SetLoopRepresentation(HRESULT answer) {
  std::lock_guard<std::mutex> lock(_mutex);
  _loopRepresentation = {true, answer};
  return S_OK;
}

HRESULT QORDXExchangeOptions::SetGeometricInvalidityDetection(double threshold) {
  if (AnyNaN({threshold}))
    return E_INVALIDARG;
  std::lock_guard<std::mutex> lock(_mutex);
  _invalidityThreshold = {true, threshold};
  return S_OK;
}

HRESULT QORDXExchangeOptions::SetAllowGroups(int allow) {
  std::lock_guard<std::mutex> lock(_mutex);
  // Zero is a real value here: after SetAllowGroups(0) the getter writes 0 and answers S_OK,
  // whereas an unset option gives E_FAIL.
  _allowGroups = {true, allow};
  return S_OK;
}

HRESULT QORDXExchangeOptions::SetBSplineExport(HRESULT answer) {
  std::lock_guard<std::mutex> lock(_mutex);
  _bsplineExport = {true, answer};
  return S_OK;
}

HRESULT QORDXExchangeOptions::SetExportPlanAndAxisSystem(HRESULT answer) {
  std::lock_guard<std::mutex> lock(_mutex);
  _exportPlanAndAxisSystem = {true, answer};
  return S_OK;
}

// Returns every option to unset in one locked step, so no reader sees a half-cleared object. Any
// option added to the class must be reset here too, or its old value would survive the clear.
void QORDXExchangeOptions::ClearAll() {
  std::lock_guard<std::mutex> lock(_mutex);
  _fullTopoMode = {};
  _mergingTolerance = {};
  _cleanDeformation = {};
  // The getter does not read the factor while its flag is clear; zeroing it just leaves no stale
  // number behind. The same goes for the angle and the three further GVP values below.
  _cleanFactor = 0.0;
  _prefixForDgc = {};
  _inputFileTolerance = {};
  _importColorsLayers = {};
  _topoReductionTolerance = {};
  _topoReductionAngle = 0.0;
  _geometricProperties = {};
  _gvpFirst = {};
  _gvpSecond = 0.0;
  _gvpSag = 0.0;
  _gvpTolerance = 0.0;
  _loopRepresentation = {};
  _invalidityThreshold = {};
  _allowGroups = {};
  _bsplineExport = {};
  _exportPlanAndAxisSystem = {};
}
