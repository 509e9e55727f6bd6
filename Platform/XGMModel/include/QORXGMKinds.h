// Kind codes of the exchange geometry model's elements, as QORXGMElement::GetType answers them.
#pragma once

/// One code per concrete element kind. Curve kinds are below 10, surface kinds 10 to 19; the
/// blend surface is 11, the value the intersection-curve import tests for. Never renumber a code.
enum QORXGMKind {
  QORXGMKindLine = 1,
  QORXGMKindCircle = 2,
  QORXGMKindEllipse = 3,
  QORXGMKindNurbsCurve = 4,
  QORXGMKindSPCurve = 5,
  QORXGMKindPNurbsCurve = 6,
  QORXGMKindPLineCurve = 7,
  QORXGMKindIntersectionCurve = 8,

  QORXGMKindPlane = 10,
  QORXGMKindBlendSurface = 11,
  QORXGMKindCylinder = 12,
  QORXGMKindCone = 13,
  QORXGMKindSphere = 14,
  QORXGMKindTorus = 15,
  QORXGMKindNurbsSurface = 16,
  QORXGMKindOffsetSurface = 17,
  QORXGMKindRevolutionSurface = 18,
  QORXGMKindTabulatedCylinder = 19,
};
