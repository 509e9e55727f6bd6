// Validation properties of the exchange framework.
#include "QORDXGvp.h"

#include "QORMathPoint.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// Holds measured properties of single shapes, compares two such sets, and keeps process-wide
// running totals of elements processed so far. Instances carry a flag beside each value, and
// Equivalent judges only what both sides have set. The static methods share one LastState behind a
// mutex: the Compose calls check their input, lock and add to it, the GetLast calls read it, and
// ResetLastGeometricProperties starts a new run. The relative tolerance lives in the same state,
// so it affects the comparisons of all instances.
constexpr double kDefaultRelativeTolerance = 0.01;

// Centroid sums weighted one way (by volume, area, length, or by count).
struct WeightedCentroid {
  double weight = 0.0;
  double sum[3] = {0.0, 0.0, 0.0};
  void Add(double w, const double* centroid) {
    // Dividing is left to Mean, so elements can arrive in any order. Weight 2 at x = 0 and weight
    // 6 at x = 4 give weight 8 and sum 24, hence a mean of 3.
    weight += w;
    for (int i = 0; i < 3; ++i)
      sum[i] += w * centroid[i];
  }
  bool Mean(double out[3]) const {
    // Written as a negation so that a NaN weight fails too. On failure out stays untouched, which
    // lets GetLastGeometricProperties try one weighting after another on the same array.
    if (!(weight > 0.0))
      return false;
    for (int i = 0; i < 3; ++i)
      out[i] = sum[i] / weight;
    return true;
  }
};

// The flag separates "no error recorded" from a recorded error of 0.
struct MaxError {
  bool set = false;
  double value = 0.0;
  QORUnicodeString label;
};

struct LastState {
  // Guards every other field. It is not recursive, so code holding it must not call a public
  // method that locks again, such as GetRelativeTolerance.
  std::mutex mutex;
  double relativeTolerance = kDefaultRelativeTolerance;
  bool independentSurfaces = false;
  bool composed = false;
  int elements = 0;
  double volume = 0.0;
  double area = 0.0;
  double length = 0.0;
  WeightedCentroid byVolume, byArea, byLength, byCount;
  bool hasBox = false;
  double boxMin[3] = {0.0, 0.0, 0.0};
  double boxMax[3] = {0.0, 0.0, 0.0};
  MaxError errors[QORDXGvpErrorKindCount];
  int status = QORDXGvpNotCompared;

  // Clears what one run gathers, but leaves relativeTolerance and independentSurfaces alone
  // because they are settings. The caller holds the mutex.
  void ResetTotals() {
    composed = false;
    elements = 0;
    volume = area = length = 0.0;
    byVolume = byArea = byLength = byCount = WeightedCentroid();
    hasBox = false;
    for (int i = 0; i < 3; ++i)
      boxMin[i] = boxMax[i] = 0.0;
    for (MaxError& error : errors)
      error = MaxError();
    status = QORDXGvpNotCompared;
  }
};

LastState& State() {
  static LastState state;
  return state;
}

bool AnyNaN(const double* values, int count) {
  // A null array counts as free of NaN, which is how the Compose methods let optional arguments
  // through.
  if (!values)
    return false;
  for (int i = 0; i < count; ++i)
    if (std::isnan(values[i]))
      return true;
  return false;
}

// Dividing by the larger magnitude makes the result the same whichever side is the output: 100
// against 98 gives 2 / 100 = 0.02. Two zeros return 0 before the division, and values of opposite
// sign can reach 2.
double RelativeDeviation(double output, double input) {
  double scale = std::max(std::fabs(output), std::fabs(input));
  if (scale == 0.0)
    return 0.0;
  return std::fabs(output - input) / scale;
}

// Adds one element to the totals; the caller holds the lock and has checked for NaN.
void Compose(LastState& state, int count, double volume, double area, double length,
             const double* centroid, const double* boxMin, const double* boxMax) {
  state.composed = true;
  // The count affects only this total; below, byCount gains weight 1 per call whatever count is.
  state.elements += count;
  state.volume += volume;
  state.area += area;
  state.length += length;
  if (centroid) {
    // Magnitudes are used as weights so that a negative volume cannot cancel a positive one and
    // push the mean outside the elements. The totals above stay signed.
    state.byVolume.Add(std::fabs(volume), centroid);
    state.byArea.Add(std::fabs(area), centroid);
    state.byLength.Add(std::fabs(length), centroid);
    state.byCount.Add(1.0, centroid);
  }
  // A box needs both corners; with one missing, the element still counts in the totals but leaves
  // the box as it was.
  if (boxMin && boxMax) {
    for (int i = 0; i < 3; ++i) {
      // Sorting each axis accepts corners given in either order.
      double low = std::min(boxMin[i], boxMax[i]);
      double high = std::max(boxMin[i], boxMax[i]);
      // The first box replaces the initial zeros. Merging with them would pull the origin into the
      // result: a box from 5 to 7 would come out as 0 to 7.
      state.boxMin[i] = state.hasBox ? std::min(state.boxMin[i], low) : low;
      state.boxMax[i] = state.hasBox ? std::max(state.boxMax[i], high) : high;
    }
    state.hasBox = true;
  }
}

} // namespace

QORDXGvp::QORDXGvp() = default;

QORDXGvp::QORDXGvp(double area, const double centre[3]) {
  SetArea(area);
  SetCentroid(centre);
}

QORDXGvp::QORDXGvp(double volume, double area, const double centre[3]) {
  SetVolume(volume);
  SetArea(area);
  SetCentroid(centre);
}

void QORDXGvp::SetArea(double area) {
  _hasArea = true;
  _area = area;
}

void QORDXGvp::SetShellArea(double shellArea) {
  _hasShellArea = true;
  _shellArea = shellArea;
}

void QORDXGvp::SetVolume(double volume) {
  _hasVolume = true;
  _volume = volume;
}

void QORDXGvp::SetLength(double length) {
  _hasLength = true;
  _length = length;
}

void QORDXGvp::SetCentroid(const double centroid[3]) {
  // A null pointer withdraws the centroid, and the stored coordinates go back to zero with it.
  _hasCentroid = centroid != nullptr;
  for (int i = 0; i < 3; ++i)
    _centroid[i] = centroid ? centroid[i] : 0.0;
}

void QORDXGvp::SetCentroidWire(const double centroid[3]) { SetCentroid(centroid); }

void QORDXGvp::SetCentroidWire(const QORMathPoint& centroid) {
  const double coordinates[3] = {centroid.GetX(), centroid.GetY(), centroid.GetZ()};
  SetCentroid(coordinates);
}

bool QORDXGvp::GetCentroid(double centroid[3]) const {
  if (!centroid)
    return false;
  // The array is filled with zeros when no centroid is set, so the caller has to look at the
  // return value to tell that from a centroid at the origin.
  for (int i = 0; i < 3; ++i)
    centroid[i] = _hasCentroid ? _centroid[i] : 0.0;
  return _hasCentroid;
}

// Absolute differences go into deviation, scaled ones into the numbers: d1 area, d2 volume, d3
// length, d5 shell area. For the centroid, d0 is the plain distance and d4 that distance divided
// by the tolerance.
int QORDXGvp::Equivalent(const QORDXGvp& input, double tolerance, QORDXGvp& deviation, double& d0,
                         double& d1, double& d2, double& d3, double& d4, double& d5) const {
  // Work on copies: deviation may be this object or input.
  const QORDXGvp output = *this;
  const QORDXGvp in = input;
  deviation = QORDXGvp();
  // Cleared before the early returns, so QORDXGvpNotCompared comes with zeros and an empty
  // deviation.
  d0 = d1 = d2 = d3 = d4 = d5 = 0.0;

  bool area = output._hasArea && in._hasArea;
  bool shellArea = output._hasShellArea && in._hasShellArea;
  bool volume = output._hasVolume && in._hasVolume;
  bool length = output._hasLength && in._hasLength;
  bool centroid = output._hasCentroid && in._hasCentroid;
  // A quantity set on one side only is ignored and does not make the two different; with nothing
  // in common there is no verdict.
  if (!(area || shellArea || volume || length || centroid))
    return QORDXGvpNotCompared;
  // Infinite values are refused along with NaN, since the difference of two equal infinities is
  // NaN and would spoil the limits test.
  auto bad = [](double a, double b) { return !std::isfinite(a) || !std::isfinite(b); };
  if (std::isnan(tolerance) || (area && bad(output._area, in._area)) ||
      (shellArea && bad(output._shellArea, in._shellArea)) ||
      (volume && bad(output._volume, in._volume)) || (length && bad(output._length, in._length)))
    return QORDXGvpNotCompared;
  for (int i = 0; centroid && i < 3; ++i)
    if (bad(output._centroid[i], in._centroid[i]))
      return QORDXGvpNotCompared;

  // Zero, negative and infinite tolerances fall back to 1, which makes d4 equal to d0. With a
  // tolerance of 0.5, a centroid shift of 0.02 gives d4 = 0.04, which is over the default limit of
  // 0.01.
  double scale = std::isfinite(tolerance) && tolerance > 0.0 ? tolerance : 1.0;
  if (area) {
    deviation.SetArea(std::fabs(output._area - in._area));
    d1 = RelativeDeviation(output._area, in._area);
  }
  if (volume) {
    deviation.SetVolume(std::fabs(output._volume - in._volume));
    d2 = RelativeDeviation(output._volume, in._volume);
  }
  if (length) {
    deviation.SetLength(std::fabs(output._length - in._length));
    d3 = RelativeDeviation(output._length, in._length);
  }
  if (shellArea) {
    deviation.SetShellArea(std::fabs(output._shellArea - in._shellArea));
    d5 = RelativeDeviation(output._shellArea, in._shellArea);
  }
  if (centroid) {
    double difference[3];
    for (int i = 0; i < 3; ++i)
      difference[i] = output._centroid[i] - in._centroid[i];
    // The centroid deviation keeps its sign on each axis, unlike the other deviations.
    deviation.SetCentroid(difference);
    d0 = std::hypot(difference[0], difference[1], difference[2]);
    d4 = d0 / scale;
  }
  // Read once, so the five tests use the same limit even if another thread changes it meanwhile.
  // Quantities that were not compared are still 0 and pass.
  double limit = GetRelativeTolerance();
  bool within = d1 <= limit && d2 <= limit && d3 <= limit && d4 <= limit && d5 <= limit;
  return within ? QORDXGvpEquivalent : QORDXGvpDifferent;
}

int QORDXGvp::Equivalent(const QORDXGvp& output, const QORDXGvp& input, double tolerance,
                         QORDXGvp& deviation, double& d0, double& d1, double& d2, double& d3,
                         double& d4, double& d5) {
  return output.Equivalent(input, tolerance, deviation, d0, d1, d2, d3, d4, d5);
}

HRESULT QORDXGvp::SetRelativeTolerance(double tolerance) {
  // Zero is allowed and demands exact equality; infinity is allowed too and lets every deviation
  // pass.
  if (std::isnan(tolerance) || tolerance < 0.0)
    return E_INVALIDARG;
  LastState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.relativeTolerance = tolerance;
  return S_OK;
}

double QORDXGvp::GetRelativeTolerance() {
  LastState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.relativeTolerance;
}

HRESULT QORDXGvp::ComposeLastGeometricProperties(double area, int count, const double* centroid) {
  // Checked before anything is added, so a refused call leaves the totals unchanged. A count of 0
  // is accepted and still adds the area.
  if (std::isnan(area) || AnyNaN(centroid, 3) || count < 0)
    return E_INVALIDARG;
  LastState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Volume and length go in as 0, so this element's centroid carries no weight in byVolume and
  // byLength.
  Compose(state, count, 0.0, area, 0.0, centroid, nullptr, nullptr);
  return S_OK;
}

HRESULT QORDXGvp::ComposeLastGeometricProperties(double area, const double* centre,
                                                 const double* boxMin, const double* boxMax) {
  if (std::isnan(area) || AnyNaN(centre, 3) || AnyNaN(boxMin, 3) || AnyNaN(boxMax, 3))
    return E_INVALIDARG;
  LastState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  Compose(state, 1, 0.0, area, 0.0, centre, boxMin, boxMax);
  return S_OK;
}

HRESULT QORDXGvp::ComposeLastGeometricProperties(double volume, double area, const double* centre,
                                                 const double* boxMin, const double* boxMax) {
  if (std::isnan(volume) || std::isnan(area) || AnyNaN(centre, 3) || AnyNaN(boxMin, 3) ||
      AnyNaN(boxMax, 3))
    return E_INVALIDARG;
  LastState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  Compose(state, 1, volume, area, 0.0, centre, boxMin, boxMax);
  return S_OK;
}

HRESULT QORDXGvp::ComposeLastGeometricPropertiesWire(double length, const double* centroid,
                                                     const double* box) {
  if (std::isnan(length) || AnyNaN(centroid, 3) || AnyNaN(box, 6))
    return E_INVALIDARG;
  LastState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // The six values of box are the two corners one after the other, so the second starts at index
  // 3. The null test avoids arithmetic on a null pointer.
  Compose(state, 1, 0.0, 0.0, length, centroid, box, box ? box + 3 : nullptr);
  return S_OK;
}

HRESULT QORDXGvp::GetLastGeometricProperties(double& volume, double& area, double& length,
                                             double centroid[3]) {
  LastState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  volume = state.volume;
  area = state.area;
  length = state.length;
  // Weightings are not mixed: once one element with a centroid has volume, elements with area only
  // no longer influence the result. With no centroid at all the answer is the origin.
  if (centroid) {
    double mean[3] = {0.0, 0.0, 0.0};
    // The heaviest measure that weighs decides: volume, then area, then length, then count.
    if (!state.byVolume.Mean(mean) && !state.byArea.Mean(mean) && !state.byLength.Mean(mean))
      state.byCount.Mean(mean);
    for (int i = 0; i < 3; ++i)
      centroid[i] = mean[i];
  }
  // S_FALSE means nothing was composed since the last reset; the outputs have been written as
  // zeros even then.
  return state.composed ? S_OK : S_FALSE;
}

HRESULT QORDXGvp::GetLastBox(double boxMin[3], double boxMax[3]) {
  LastState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Here S_FALSE leaves the caller's arrays untouched, and either array may be null when only one
  // corner is wanted.
  if (!state.hasBox)
    return S_FALSE;
  for (int i = 0; i < 3; ++i) {
    if (boxMin)
      boxMin[i] = state.boxMin[i];
    if (boxMax)
      boxMax[i] = state.boxMax[i];
  }
  return S_OK;
}

int QORDXGvp::GetLastElementCount() {
  LastState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.elements;
}

HRESULT QORDXGvp::SetLastMaxError(int kind, const QORUnicodeString& label, double value) {
  if (kind < 0 || kind >= QORDXGvpErrorKindCount || std::isnan(value))
    return E_INVALIDARG;
  LastState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  MaxError& error = state.errors[kind];
  // The first value of a kind is always taken, even a negative one. Later ones must be strictly
  // greater, so after 0.3 a second 0.3 keeps the first label; the call still returns S_OK.
  if (error.set && !(value > error.value))
    return S_OK;
  error.set = true;
  error.value = value;
  error.label = label;
  return S_OK;
}

HRESULT QORDXGvp::GetLastMaxError(int kind, QORUnicodeString& label, double& value) {
  if (kind < 0 || kind >= QORDXGvpErrorKindCount)
    return E_INVALIDARG;
  LastState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  const MaxError& error = state.errors[kind];
  // With no error recorded, label and value keep what the caller had in them.
  if (!error.set)
    return S_FALSE;
  label = error.label;
  value = error.value;
  return S_OK;
}

void QORDXGvp::SetLastPropertiesStatus(int status) {
  LastState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Stored as given, without a range check. Composing elements does not change it; only this call
  // and a reset do.
  state.status = status;
}

int QORDXGvp::GetLastPropertiesStatus() {
  LastState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.status;
}

bool QORDXGvp::GVPforIndependentSurfaceUsed() {
  LastState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.independentSurfaces;
}

void QORDXGvp::SetGVPforIndependentSurfaceUsed(bool used) {
  LastState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.independentSurfaces = used;
}

void QORDXGvp::ResetLastGeometricProperties() {
  LastState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.ResetTotals();
}
