// Stable kind codes of the surfaces of the modeler, as saved in files.
#pragma once

/// The code each concrete surface class answers from GetKindCode. The values are written in saved
/// files: never renumber one, only add new codes in the family's range (400-499).
enum QORSurfaceKindCode {
  QORKindPlane = 401,
  QORKindCylinder = 402,
  QORKindCone = 403,
  QORKindSphere = 404,
  QORKindTorus = 405,
  QORKindNurbsSurface = 406,
  QORKindRevolutionSurface = 407,
  QORKindTabulatedCylinder = 408,
  QORKindRuledSurface = 409,
  QORKindGenericRuledSurface = 410,
  QORKindOffsetSurface = 411,
  QORKindProcOffsetSurface = 412,
  QORKindSweepSurface = 413,
  QORKindCircularSweep = 414,

  // Kinds with only the generic surface behaviour: their state is their kernel surface.
  QORKindFilletSurface = 430,
  QORKindGenericFillet = 431,
  QORKindChamferSurface = 432,
  QORKindDraftSurface = 433,
  QORKindDirectionalSurface = 434,
  QORKindForeignSurface = 435,
  QORKindLinearTransfoSurface = 436,
  QORKindNonLinearTransfoSurface = 437,
  QORKindSubdivCellSurface = 438,
  QORKindSubdivGridSurface = 439,

  // Not a surface: a grid of surfaces (QORMultiSurface).
  QORKindMultiSurface = 490,
};
