// Stable kind codes of the modeler's topology (bodies, domains, cells) and clouds, as saved in
// files.
#pragma once

/// The code each concrete class answers from GetKindCode. The values are written in saved files:
/// never renumber one, only add new codes in the family's range (clouds 350-399, topology
/// 500-599). Domains and cells are saved inside their body (the body's shape, then the tags of its
/// sub-shape objects), never on their own; their codes tell the records of that list apart.
enum QORTopologyKindCode {
  QORKindCldBody = 351,
  QORKindCldCloud = 352,
  QORKindCldPolygon = 353,
  QORKindCldScan = 354,
  QORKindCloudOfPoints = 355,

  QORKindBody = 501,

  QORKindLump = 511,
  QORKindShell = 512,
  QORKindWire = 513,
  QORKindVertexDomain = 514,

  QORKindVolume = 521,
  QORKindFace = 522,
  QORKindLoop = 523,
  QORKindEdge = 524,
  QORKindVertex = 525,
};
