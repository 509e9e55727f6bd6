# Classes of the topology family of the geometric modeler: bodies, domains, cells, journals,
# operator data and clouds.
list(APPEND QOR_GM_CLASSES
  QORBody
  QORBodySolid
  QORCell
  QORCldBody
  QORCldCell
  QORCldCloud
  QORCldPolygon
  QORCldScan
  QORCloudOfPoints
  QORDomain
  QOREdge
  QORFace
  QORFaceBoundaryIterator
  QORHRXJournalList
  QORLoop
  QORLump
  QORShell
  QORSoftwareConfiguration
  QORTopBodyTools
  QORTopData
  QORTopObject
  QORTopTools
  QORTopologyGeometry
  QORTopologyShapeTools
  QORVertex
  QORVertexDomain
  QORVolume
  QORWire
)
