// The units of a translated file: the factor to millimetres and the file's tolerance.
#pragma once

/// Length scale and tolerance of one file. The exchange model is in millimetres: every length the
/// translator reads is multiplied by ToMillimetre; angles and B-spline knots are not.
class QORHostUnits {
public:
  /// The tolerance used when a file gives none or one that is not positive and finite (mm).
  static constexpr double kDefaultTolerance = 0.001;
  /// A file tolerance above this (mm) is a misread field, not a resolution: the default holds.
  static constexpr double kLargestTolerance = 1.0;

  /// Sets the factor to millimetres; false, unchanged, unless positive and finite.
  bool SetToMillimetre(double factor);
  /// Sets the tolerance from a value in the file's unit (scaled here); a value that is not
  /// positive and finite, or above kLargestTolerance, leaves the default. Call after
  /// SetToMillimetre. Returns true when taken.
  bool SetFileTolerance(double valueInFileUnit);
  double ToMillimetre() const { return _factor; }
  /// The tolerance in millimetres.
  double Tolerance() const { return _tolerance; }
  /// value (a length in the file's unit) in millimetres.
  double Length(double value) const { return value * _factor; }

private:
  double _factor = 1.0;
  double _tolerance = kDefaultTolerance;
};
