// Stable kind codes of the curves, p-curves and points of the modeler, as saved in files.
#pragma once

/// The code each concrete class answers from GetKindCode. The values are written in saved files:
/// never renumber one, only add new codes in the family's range (curves 100-199, p-curves
/// 200-299, points 300-349).
enum QORCurveKindCode {
  QORKindLine = 101,
  QORKindCircle = 102,
  QORKindEllipse = 103,
  QORKindNurbsCurve = 104,
  QORKindSplineCurve = 105,
  QORKindEdgeCurve = 106,
  QORKindOffsetCurve = 107,

  QORKindPLine = 201,
  QORKindPCircle = 202,
  QORKindPEllipse = 203,
  QORKindPNurbs = 204,
  QORKindPSpline = 205,
  QORKindPCurveEquation = 206,

  QORKindCartesianPoint = 301,
  QORKindPointOnCurve = 302,
  QORKindPointOnSurface = 303,
};
