// Validation properties of an imported body: measured, compared with the sender's and reported.
#include "QORPartValidationProperties.h"

#include "QORBody.h"
#include "QORComponent.h"
#include "QORDXGvp.h"
#include "QORDynMassProperties3D.h"
#include "QOREnvironment.h"
#include "QORError.h"
#include "QORIExchangeFacetedServices.h"
#include "QORIExchangePropertyOnGeometricalElement.h"
#include "QORMathPoint.h"
#include "QORMathVector.h"
#include "QORPartImportedElementSupport.h"
#include "QORReport.h"
#include "QORSoftwareConfiguration.h"
#include "QORTopData.h"
#include "QORUnicodeString.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace QORPartImportedElementSupport;

namespace {

const char* const kToleranceVariable = "QORDXComputeGVPTol";
const char* const kTessellationComponent = "TessServices";
// Chord height of the tessellation the box is taken from.
constexpr double kBoxSag = 0.1;

// The box of body's tessellation into box minimum and maximum and extents; zeros when the
// component is missing or gives no points.
void MeasureBox(QORBody* body, QORPartMeasuredProperties& measured) {
  // Zeros are written first, so each early return below leaves a zero box and not values from an
  // earlier measure.
  for (int k = 0; k < 3; ++k)
    measured.boxMin[k] = measured.boxMax[k] = measured.boxExtents[k] = 0.0;
  QORIExchangeFacetedServices* made = nullptr;
  if (FAILED(QORInstantiateComponent(kTessellationComponent, QORIExchangeFacetedServices::ClassId(),
                                     reinterpret_cast<void**>(&made))) ||
      !made)
    return;
  // The component and the points go whatever the tessellation raises.
  const QOR_var<QORIExchangeFacetedServices> services =
      QOR_var<QORIExchangeFacetedServices>::Adopt(made);
  int count = 0;
  double* points = nullptr;
  // The guard holds the address of points, not its value, because GetPoints fills the pointer only
  // later. On leaving the function it frees whatever is there then; freeing null does nothing.
  const std::unique_ptr<double*, void (*)(double**)> freePoints(
      &points, [](double** owned) { std::free(*owned); });
  if (FAILED(services->TessellateBody(body, kBoxSag)) ||
      FAILED(services->GetPoints(count, points)) || !points || count < 1)
    return;
  bool empty = true;
  // Coordinates are packed as x, y, z triples. A point with one coordinate that is not finite is
  // skipped whole, so a NaN cannot enter the comparisons.
  for (int p = 0; p < count; ++p) {
    const double* point = points + 3 * p;
    if (!std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2]))
      continue;
    for (int k = 0; k < 3; ++k) {
      // The first accepted point sets both ends. Without this the initial zeros would count as a
      // point: x values from 5 to 8 would give a minimum of 0. If no point is accepted, the box
      // stays zero.
      if (empty || point[k] < measured.boxMin[k])
        measured.boxMin[k] = point[k];
      if (empty || point[k] > measured.boxMax[k])
        measured.boxMax[k] = point[k];
    }
    empty = false;
  }
  for (int k = 0; k < 3; ++k)
    measured.boxExtents[k] = measured.boxMax[k] - measured.boxMin[k];
}

// 1 unless the input says that no validation property is to be computed on its geometry.
bool MustComputeOn(QORBaseUnknown* input) {
  // The default stands when input is null or does not answer the interface: the properties are
  // then computed.
  unsigned char mustCompute = 1;
  QORIExchangePropertyOnGeometricalElement_var geometric(input);
  if (geometric)
    geometric->MustComputeVPOnThisGeometry(mustCompute);
  return mustCompute != 0;
}

} // namespace

// Works axis by axis: an absolute accuracy of 0.002 with a relative one of 0.5 gives 0.002 x 1.5 =
// 0.003.
void QORPartValidationProperties::CentreAccuracy(const double absolute[3], const double relative[3],
                                                 double out[3]) {
  for (int k = 0; k < 3; ++k)
    out[k] = absolute[k] * (relative[k] + 1.0);
}

// An unreadable or out-of-range text answers 0, just as an undefined variable does, and Measure
// then takes the exact road. A negative value is returned as it is and, being non-zero, selects
// the approximate one.
double QORPartValidationProperties::ComputeTolerance() {
  const char* text = QORGetEnv(kToleranceVariable);
  if (!text)
    return 0.0;
  // As strtod under the "C" locale, without touching the process's locale: blanks, then an
  // optional sign, then the longest number.
  while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
    ++text;
  bool negative = false;
  // The sign is taken by hand because std::from_chars does not accept a leading plus.
  if (*text == '+' || *text == '-') {
    negative = *text == '-';
    ++text;
  }
  double value = 0.0;
  const char* end = text + std::strlen(text);
  const std::from_chars_result read = std::from_chars(text, end, value);
  // The error code covers a text without a number and one out of range, such as 1e999. The finite
  // test is needed besides, since from_chars also reads "inf" and "nan" successfully.
  if (read.ec != std::errc() || !std::isfinite(value))
    return 0.0;
  return negative ? -value : value;
}

void QORPartValidationProperties::Measure(QORBody* body, bool withVolume,
                                          QORPartMeasuredProperties& measured) {
  ScopedMeasure timer(ScopedMeasure::Kind::Timer, kTimerArea);
  QORSoftwareConfiguration_var configuration =
      QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
  // The configuration and data handles are declared before the operator built on them, so they are
  // destroyed after it.
  QORTopData_var data = QORTopData_var::Adopt(new QORTopData(configuration.Ptr()));
  const double tolerance = ComputeTolerance();
  ScopedOperator<QORDynMassProperties3D> properties(
      tolerance != 0.0 ? QORCreateMassProperties3DAPP(data.Ptr(), body, tolerance)
                       : QORDynCreateMassProperties3D(data.Ptr(), body));
  // Stopped before the null test, so the timer covers the creation alone, whether or not it
  // succeeded.
  timer.Stop();
  // measured keeps its area of -1.0 if the caller passed it fresh, which makes Report return
  // without reporting. The box is not measured either.
  if (!properties)
    return;

  const QORMathPoint centre = properties->GetCenterOfGravity();
  const double area = properties->GetArea();
  const double volume = properties->GetVolume();
  // A centre that could not be computed (no face) reads as the origin rather than NaN, which the
  // framework's totals would refuse.
  measured.centre[0] = std::isfinite(centre.GetX()) ? centre.GetX() : 0.0;
  measured.centre[1] = std::isfinite(centre.GetY()) ? centre.GetY() : 0.0;
  measured.centre[2] = std::isfinite(centre.GetZ()) ? centre.GetZ() : 0.0;
  // A result that is not finite becomes 0.0, not -1.0, because Report reads -1.0 as nothing
  // measured.
  measured.area = std::isfinite(area) ? area : 0.0;
  if (withVolume)
    measured.volume = std::isfinite(volume) ? volume : 0.0;

  double areaAccuracy = 0.0;
  // The operator hands out a fraction and the record holds percent: 0.002 is stored as 0.2.
  const bool areaValid = properties->GetAreaAccuracy(areaAccuracy);
  measured.areaAccuracy = 100.0 * areaAccuracy;
  // Starts true so that a surface body, whose volume is not asked for, is not marked invalid on
  // its account.
  bool volumeValid = true;
  if (withVolume) {
    double volumeAccuracy = 0.0;
    volumeValid = properties->GetVolumeAccuracy(volumeAccuracy);
    measured.volumeAccuracy = 100.0 * volumeAccuracy;
  }
  QORMathVector absolute(0, 0, 0), relative(0, 0, 0);
  const bool centreValid = properties->GetCenterOfGravityAccuracy(absolute, relative);
  const double a[3] = {absolute.GetX(), absolute.GetY(), absolute.GetZ()};
  const double e[3] = {relative.GetX(), relative.GetY(), relative.GetZ()};
  CentreAccuracy(a, e, measured.centreAccuracy);
  measured.validity = areaValid && volumeValid && centreValid ? 1 : 0;
  // Everything needed has been copied out, so the operator is released before the tessellation
  // begins.
  properties.Reset();

  MeasureBox(body, measured);
}

// Works in stages that each need more input: totals from the measured values, the report of both
// sides, then the comparison. The first argument of PutMsgGeometricProperties is 1 for the
// measured side and 0 for the sender's.
void QORPartValidationProperties::Report(const QORPartMeasuredProperties& measured,
                                         const QORPartInputProperties& given, bool isVolume,
                                         QORBaseUnknown* inputElement, const std::string& label) {
  const bool compute = MustComputeOn(inputElement);
  if (measured.area == -1.0)
    return;
  // The box diagonal: extents 3, 4 and 12 give 13. A zero box, as left by a failed tessellation,
  // gives the tolerance 0.
  const double tolerance = std::sqrt(measured.boxExtents[0] * measured.boxExtents[0] +
                                     measured.boxExtents[1] * measured.boxExtents[1] +
                                     measured.boxExtents[2] * measured.boxExtents[2]);
  // The input's refusal holds back the totals only; the reports and the comparison below still
  // run.
  if (compute) {
    if (isVolume)
      QORDXGvp::ComposeLastGeometricProperties(measured.volume, measured.area, measured.centre,
                                               measured.boxMin, measured.boxMax);
    else
      QORDXGvp::ComposeLastGeometricProperties(measured.area, measured.centre, measured.boxMin,
                                               measured.boxMax);
  }
  if (!given.available)
    return;

  QORReport* report = QORReport::StaticReport();
  const double zero[3] = {0.0, 0.0, 0.0};
  // For independent surfaces the area moves to the fourth argument and the centre to the seventh,
  // leaving the first places null and zero. Both sides must use the same layout to be comparable
  // in the report.
  const bool independent = !isVolume && QORDXGvp::GVPforIndependentSurfaceUsed();
  if (report) {
    if (isVolume)
      report->PutMsgGeometricProperties(1, measured.centre, measured.area, 0.0, measured.volume,
                                        0.0, nullptr, zero, measured.validity,
                                        measured.areaAccuracy, measured.volumeAccuracy, 0.0,
                                        measured.centreAccuracy, measured.boxExtents);
    else if (independent)
      report->PutMsgGeometricProperties(1, nullptr, 0.0, measured.area, 0.0, 0.0, measured.centre,
                                        zero, measured.validity, measured.areaAccuracy, 0.0, 0.0,
                                        measured.centreAccuracy, measured.boxExtents);
    else
      report->PutMsgGeometricProperties(1, measured.centre, measured.area, 0.0, 0.0, zero,
                                        measured.validity, measured.areaAccuracy, 0.0, 0.0,
                                        measured.centreAccuracy, measured.boxExtents);
  }
  // Reached after the measured side was reported, so a sender without an area still gets that half
  // of the report.
  if (given.area == -1.0)
    return;
  if (report) {
    if (isVolume)
      report->PutMsgGeometricProperties(0, given.centre, given.area, 0.0, given.volume, 0.0,
                                        nullptr, nullptr, false, -1.0, -1.0, -1.0, nullptr,
                                        nullptr);
    else if (independent)
      report->PutMsgGeometricProperties(0, nullptr, 0.0, given.area, 0.0, 0.0, given.centre,
                                        nullptr, false, -1.0, -1.0, -1.0, nullptr, nullptr);
    else
      report->PutMsgGeometricProperties(0, given.centre, given.area, 0.0, 0.0, nullptr, false, -1.0,
                                        -1.0, -1.0, nullptr, nullptr);
  }
  // The measured values are the output side and the sender's the input side; Equivalent takes them
  // in that order.
  const QORDXGvp output = isVolume ? QORDXGvp(measured.volume, measured.area, measured.centre)
                                   : QORDXGvp(measured.area, measured.centre);
  const QORDXGvp input = isVolume ? QORDXGvp(given.volume, given.area, given.centre)
                                  : QORDXGvp(given.area, given.centre);
  QORDXGvp result;
  double d[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  // Runs without a report too: the status and the largest errors are recorded in QORDXGvp even
  // when there is nowhere to print them.
  const int status =
      QORDXGvp::Equivalent(output, input, tolerance, result, d[0], d[1], d[2], d[3], d[4], d[5]);
  QORDXGvp::SetLastPropertiesStatus(status);
  // The deviations are not passed in the order Equivalent fills them: d[4], the relative centroid
  // error, follows the centroid distance d[0] and comes before the relative area error d[1].
  if (report)
    report->PutMsgCheckProperties(status, d[0], d[4], d[1], result.GetArea(), result.GetShellArea(),
                                  result.GetVolume(), result.GetLength(), d[2], d[5], d[3], -1.0,
                                  -1.0);
  const QORUnicodeString name(label.c_str());
  const std::pair<int, double> errors[] = {
      {QORDXGvpErrorCentroidDistance, d[0]},    {QORDXGvpErrorRelativeCentroid, d[4]},
      {QORDXGvpErrorRelativeArea, d[1]},        {QORDXGvpErrorVolume, result.GetVolume()},
      {QORDXGvpErrorArea, result.GetArea()},    {QORDXGvpErrorShellArea, result.GetShellArea()},
      {QORDXGvpErrorLength, result.GetLength()}};
  // Each of these errors is recorded whatever the status, so a body found equivalent also
  // contributes to the maxima.
  for (const auto& error : errors)
    QORDXGvp::SetLastMaxError(error.first, name, error.second);
}
