// Validation properties of an imported shell: measured on the body made, compared with the
// sender's and reported, through the core the volume importer shares.
#include "QORPartImportedShell.h"

#include "QORPartValidationProperties.h"

#include <algorithm>

namespace {

// Gathers the separate output values into one structure for the shared core. The array parameters
// are plain pointers, so the compiler does not check their length: each must lead to at least
// three doubles. The values are copied, so later changes to the structure do not reach the members
// until they are written back.
QORPartMeasuredProperties MeasuredOf(double area, const double centre[3], double areaAccuracy,
                                     const double centreAccuracy[3], const double boxExtents[3],
                                     unsigned char validity, const double boxMin[3],
                                     const double boxMax[3]) {
  QORPartMeasuredProperties measured;
  measured.area = area;
  std::copy(centre, centre + 3, measured.centre);
  measured.areaAccuracy = areaAccuracy;
  std::copy(centreAccuracy, centreAccuracy + 3, measured.centreAccuracy);
  std::copy(boxExtents, boxExtents + 3, measured.boxExtents);
  measured.validity = validity;
  std::copy(boxMin, boxMin + 3, measured.boxMin);
  std::copy(boxMax, boxMax + 3, measured.boxMax);
  return measured;
}

} // namespace

// Works on a copy of the _Out members: seeds it with their present values, has it measured, then
// stores every field back.
void QORPartImportedShell::FillGeometricProperties(QORBody* body) {
  QORPartMeasuredProperties measured =
      MeasuredOf(_OutArea, _OutCenter, _OutAreaAccuracy, _OutCenterAccuracy, _OutBoxExtents,
                 _OutValidity, _OutBoxMin, _OutBoxMax);
  // Because of the seeding, a field left untouched here returns to its member unchanged rather
  // than undefined.
  QORPartValidationProperties::Measure(body, false, measured);
  _OutArea = measured.area;
  std::copy(measured.centre, measured.centre + 3, _OutCenter);
  _OutAreaAccuracy = measured.areaAccuracy;
  std::copy(measured.centreAccuracy, measured.centreAccuracy + 3, _OutCenterAccuracy);
  std::copy(measured.boxExtents, measured.boxExtents + 3, _OutBoxExtents);
  _OutValidity = measured.validity;
  std::copy(measured.boxMin, measured.boxMin + 3, _OutBoxMin);
  std::copy(measured.boxMax, measured.boxMax + 3, _OutBoxMax);
}

// Measures nothing itself: it reads the _Out members as they stand, so FillGeometricProperties has
// to run first for them to describe the body.
void QORPartImportedShell::ReportValidationProperties(QORBaseUnknown_var& input) {
  const QORPartMeasuredProperties measured =
      MeasuredOf(_OutArea, _OutCenter, _OutAreaAccuracy, _OutCenterAccuracy, _OutBoxExtents,
                 _OutValidity, _OutBoxMin, _OutBoxMax);
  QORPartInputProperties given;
  // The area and centre below are copied whatever this flag holds, so it must travel with them.
  given.available = _InputPropertiesAvailable;
  given.area = _InArea;
  std::copy(_InCenter, _InCenter + 3, given.centre);
  QORPartValidationProperties::Report(measured, given, false, input.Ptr(), _InfoLabel);
}
