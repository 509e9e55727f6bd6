// Tolerance object of a geometric container: the fixed test values derived from its resolution.
#pragma once

/// Every value is a fixed multiple of the container's resolution r (or an angle); they are the
/// values the modeler's own comparisons use.
class QORTolerance {
public:
  explicit QORTolerance(double resolution = 0.001);
  /// The resolution r: the smallest length told apart.
  double GetResolution() const { return _resolution; }
  /// Length under which two points are one (r).
  double GetLengthTolerance() const { return _resolution; }
  /// Length used to snap and join curve ends (10 r).
  double GetJoinTolerance() const { return 10.0 * _resolution; }
  /// Angle (radians) under which two directions are parallel (1e-6).
  double GetAngularTolerance() const { return 1e-6; }
  /// Two knots closer than this are one (r / 1000).
  double GetKnotTolerance() const { return _resolution * 1e-3; }
  /// Smallest component of a direction taken as non-zero (1e-9).
  double GetDirectionTolerance() const { return 1e-9; }

private:
  double _resolution;
};

/// The default tolerance object (resolution 0.001), for callers without a container.
const QORTolerance& QORGetDefaultTolerance();
