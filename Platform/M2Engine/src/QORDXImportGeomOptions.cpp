// Process-wide import-geometry options: values set by the host (or tests), read by the importers.
#include "QORDXImportGeomOptions.h"

namespace {
// One process-wide object holds the options, each of them empty until it is given a value. The
// simple getters write their argument only when the option is set, so a caller loads its own
// default first and reads it back unchanged otherwise. The getters that return an HRESULT answer
// E_FAIL for an unset option and leave their outputs alone. CreateInstance has to run before
// GetInstance gives anything but null.
QORDXImportGeomOptions*& Instance() {
  static QORDXImportGeomOptions* instance = nullptr;
  return instance;
}

// The test is for presence, not for a non-zero value: with out at 2, an unset option leaves 2,
// while a stored 0 overwrites it with 0.
template <class T, class Out>
void Fill(const std::optional<T>& value, Out& out) {
  if (value)
    out = static_cast<Out>(*value);
}
} // namespace

// A second call returns the existing object with the values already set; it does not reset them.
QORDXImportGeomOptions* QORDXImportGeomOptions::CreateInstance() {
  if (!Instance())
    Instance() = new QORDXImportGeomOptions;
  return Instance();
}

QORDXImportGeomOptions* QORDXImportGeomOptions::GetInstance() { return Instance(); }

// Pointers obtained earlier dangle after this, and GetInstance returns null until the next
// CreateInstance.
void QORDXImportGeomOptions::DeleteInstance() {
  delete Instance();
  Instance() = nullptr;
}

// Assigns a fresh object over this one, so the options are emptied while pointers to the instance
// stay valid.
void QORDXImportGeomOptions::Unset() { *this = QORDXImportGeomOptions(); }

void QORDXImportGeomOptions::GetModeImportPCurves(short& mode) const {
  Fill(_modeImportPCurves, mode);
}
void QORDXImportGeomOptions::GetCanModifyLoopsOrder(int& mode) const {
  Fill(_canModifyLoopsOrder, mode);
}
void QORDXImportGeomOptions::GetSplitSurfaceMode(unsigned char& mode) const {
  Fill(_splitSurfaceMode, mode);
}
void QORDXImportGeomOptions::GetInputTypeMode(QORUnicodeString& mode) const {
  if (_inputTypeMode)
    mode = *_inputTypeMode;
}
// Null clears the option, after which GetInputTypeMode leaves its argument as it was.
void QORDXImportGeomOptions::SetInputTypeMode(const char* mode) {
  if (mode)
    _inputTypeMode = QORUnicodeString(mode);
  else
    _inputTypeMode.reset();
}
void QORDXImportGeomOptions::GetHiddenSeamEdge(int& mode) const { Fill(_hiddenSeamEdge, mode); }
void QORDXImportGeomOptions::GetXHealingMode(short& mode) const { Fill(_xHealingMode, mode); }
void QORDXImportGeomOptions::GetOffsetXHealingMode(unsigned char& mode) const {
  Fill(_offsetXHealingMode, mode);
}
void QORDXImportGeomOptions::GetXHealingTolerance(double& tolerance) const {
  Fill(_xHealingTolerance, tolerance);
}
void QORDXImportGeomOptions::GetSimplifyMode(short& mode) const { Fill(_simplifyMode, mode); }
void QORDXImportGeomOptions::GetTopGeoSimplifyMode(short& mode) const {
  Fill(_topGeoSimplifyMode, mode);
}
void QORDXImportGeomOptions::GetEdgesTrackerMode(short& mode) const {
  Fill(_edgesTrackerMode, mode);
}
void QORDXImportGeomOptions::GetProcessBodyMultiLump(int& mode) const {
  Fill(_processBodyMultiLump, mode);
}
void QORDXImportGeomOptions::GetProcessBodyMultiShell(int& mode) const {
  Fill(_processBodyMultiShell, mode);
}
void QORDXImportGeomOptions::GetVRAXVersion(int& version) const { Fill(_vraxVersion, version); }

// The two strings are set together: if either is null, the call fails before storing and the
// earlier pair remains.
HRESULT QORDXImportGeomOptions::SetPLYXConversionOptions(const char* first, const char* second) {
  if (!first || !second)
    return E_INVALIDARG;
  _conversionFirst = QORUnicodeString(first);
  _conversionSecond = QORUnicodeString(second);
  return S_OK;
}

HRESULT QORDXImportGeomOptions::GetPLYXConversionOptions(QORUnicodeString& first,
                                                         QORUnicodeString& second) const {
  // Both are tested before either output is written, so a failure never leaves half a pair.
  if (!_conversionFirst || !_conversionSecond)
    return E_FAIL;
  first = *_conversionFirst;
  second = *_conversionSecond;
  return S_OK;
}

// The unnamed first argument has no effect on the answer; which picks one of two separately stored
// settings.
HRESULT QORDXImportGeomOptions::GetOptimizeC2ModeForEdgeCurves(int, double& tolerance, int& mode,
                                                               int which) const {
  // The range test must come first, since it keeps _edgeCurves from being indexed with anything
  // but 0 or 1.
  if ((which != 0 && which != 1) || !_edgeCurves[which])
    return E_FAIL;
  tolerance = _edgeCurves[which]->tolerance;
  mode = _edgeCurves[which]->mode;
  return S_OK;
}

// Any other value of which is ignored without notice.
void QORDXImportGeomOptions::SetOptimizeC2ModeForEdgeCurves(int which, double tolerance, int mode) {
  if (which == 0 || which == 1)
    _edgeCurves[which] = Optimisation{tolerance, mode, 0};
}

HRESULT QORDXImportGeomOptions::GetOptimizeC2ModeForIndependentCurves(int, double& tolerance,
                                                                      int& mode) const {
  if (!_independentCurves)
    return E_FAIL;
  tolerance = _independentCurves->tolerance;
  mode = _independentCurves->mode;
  return S_OK;
}

void QORDXImportGeomOptions::SetOptimizeC2ModeForIndependentCurves(double tolerance, int mode) {
  _independentCurves = Optimisation{tolerance, mode, 0};
}

HRESULT QORDXImportGeomOptions::GetOptimizeC2ModeForSurfaces(int, double& tolerance,
                                                             int& newOptimiser, int& c2Only) const {
  if (!_surfaces)
    return E_FAIL;
  tolerance = _surfaces->tolerance;
  newOptimiser = _surfaces->mode;
  c2Only = _surfaces->extra;
  return S_OK;
}

// Shares the Optimisation type with the curve options: newOptimiser travels in mode and c2Only in
// extra, the field the curve setters fill with 0.
void QORDXImportGeomOptions::SetOptimizeC2ModeForSurfaces(double tolerance, int newOptimiser,
                                                          int c2Only) {
  _surfaces = Optimisation{tolerance, newOptimiser, c2Only};
}

HRESULT QORDXImportGeomOptions::GetCleanCurveMode(double& maxDeviation, double& factor) const {
  if (!_cleanCurve)
    return E_FAIL;
  maxDeviation = _cleanCurve->first;
  factor = _cleanCurve->second;
  return S_OK;
}

void QORDXImportGeomOptions::SetCleanCurveMode(double maxDeviation, double factor) {
  _cleanCurve = std::make_pair(maxDeviation, factor);
}

HRESULT QORDXImportGeomOptions::GetInputFileTolerance(double& tolerance) const {
  if (!_inputFileTolerance)
    return E_FAIL;
  tolerance = *_inputFileTolerance;
  return S_OK;
}

HRESULT QORDXImportGeomOptions::UseFittingApprox(int& mode, double& tolerance) const {
  if (!_fitting)
    return E_FAIL;
  mode = _fitting->mode;
  tolerance = _fitting->tolerance;
  return S_OK;
}

void QORDXImportGeomOptions::SetFittingApprox(int mode, double tolerance) {
  // The aggregate takes the tolerance first, the reverse of this method's argument order.
  _fitting = Optimisation{tolerance, mode, 0};
}
