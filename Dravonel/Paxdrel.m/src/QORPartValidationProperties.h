// Validation properties of an imported body, measured, compared with the sender's and reported:
// the core the shell and volume importers share, the volume's values being optional.
#pragma once

#include "PaxdrelExport.h"
#include "QORVar.h"

#include <string>

class QORBaseUnknown;
class QORBody;
class QORExchangeErr;

/// The values measured on a created body. area (and, for a volume, volume) stays -1.0 while
/// nothing was measured; accuracies are in percent.
struct QORPartMeasuredProperties {
  double area = -1.0;
  double volume = -1.0;
  double centre[3] = {0.0, 0.0, 0.0};
  double areaAccuracy = 0.0;
  double volumeAccuracy = 0.0;
  double centreAccuracy[3] = {0.0, 0.0, 0.0};
  double boxExtents[3] = {0.0, 0.0, 0.0};
  unsigned char validity = 0;
  double boxMin[3] = {0.0, 0.0, 0.0};
  double boxMax[3] = {0.0, 0.0, 0.0};
};

/// The values the sender gave: area and (for a volume) volume -1.0 when not given; available is
/// 1 once the input answered its GetGeometricProperties.
struct QORPartInputProperties {
  int available = 0;
  double area = -1.0;
  double volume = -1.0;
  double centre[3] = {0.0, 0.0, 0.0};
};

class PAXDREL_EXPORT QORPartValidationProperties {
public:
  /// The centre's accuracy as stored: a_i x (e_i + 1) of the absolute triple a and the relative
  /// triple e the measure hands out.
  static void CentreAccuracy(const double absolute[3], const double relative[3], double out[3]);
  /// The tolerance asked for the approximate measure: the value of QORDXComputeGVPTol read as a
  /// real number the "C" way, whatever the process's locale (leading blanks and a sign taken,
  /// reading stops at the first character that is not part of the number, so "0,5" reads 0 and
  /// "abc" 0); 0 when it is not defined. Read at each call.
  static double ComputeTolerance();

  /// Measures body into measured: centre, area (and with withVolume the volume) with their
  /// accuracies (area and volume accuracies times 100, the centre's accuracy as CentreAccuracy
  /// gives it), the validity (1 when every accuracy asked
  /// is valid), and the box of the body's tessellation through the component "TessServices" at
  /// the sag 0.1 (zeros without the component). Exact unless ComputeTolerance gives a non-zero
  /// value, the approximate measure's tolerance then. Without a measure operator nothing changes.
  /// Statistics timer 21 runs around the choice of the operator.
  static void Measure(QORBody* body, bool withVolume, QORPartMeasuredProperties& measured);

  /// The validation report of an element after its status: nothing while measured.area is -1.0;
  /// else, unless the input says no validation property is computed on its geometry, the
  /// measured values are composed into the framework's totals (area, centre and box; with
  /// isVolume also the volume); and when input.available, both sides are reported
  /// (PutMsgGeometricProperties: a shell in its 12-argument form, or 14 with independent
  /// surfaces; a volume always in the 14-argument form) and, when the sender gave an area,
  /// compared within the length of the box extents (Equivalent), the status and deviations
  /// reported (PutMsgCheckProperties, SetLastPropertiesStatus) and the largest errors recorded
  /// under label (SetLastMaxError kinds 0, 5, 6, 1, 2, 7, 4 in that order).
  static void Report(const QORPartMeasuredProperties& measured, const QORPartInputProperties& given,
                     bool isVolume, QORBaseUnknown* inputElement, const std::string& label);
};
