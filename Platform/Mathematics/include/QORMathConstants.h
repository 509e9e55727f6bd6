// Angle conversions and the numeric tolerances every mathematics operation shares.
#pragma once

/// Pi, the half turn in radians.
inline constexpr double QORPI = 3.14159265358979323846;
/// The full turn in radians.
inline constexpr double QOR2PI = 2.0 * QORPI;
/// The quarter turn in radians.
inline constexpr double QORPIBY2 = 0.5 * QORPI;
/// Multiply an angle in radians by this to get degrees.
inline constexpr double QORRadianToDegree = 180.0 / QORPI;
/// Multiply an angle in degrees by this to get radians.
inline constexpr double QORDegreeToRadian = QORPI / 180.0;
/// Absolute tolerance of function values and lengths near zero (points on an axis, null vectors).
inline constexpr double QORFunctionEpsilon = 1e-10;
/// Relative tolerance of the geometric predicates that compare dimensionless ratios: the sine of
/// the angle between two directions called parallel, and the determinant of a matrix divided by
/// the product of its row lengths called singular. Kept well above the 2.2e-16 rounding unit so
/// that rounding noise in the inputs does not decide the answer.
inline constexpr double QORFunctionEpsg = 1e-12;
