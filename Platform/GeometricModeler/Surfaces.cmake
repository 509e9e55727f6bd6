# Classes of the surfaces family of the geometric modeler (QORSurfaceTools: private helpers).
list(APPEND QOR_GM_CLASSES
  QORCone
  QORCylinder
  QORFrFNurbsBipar
  QORGenericRuledSurface
  QORGenericSurfaceKinds
  QORMultiSurface
  QORNurbsSurface
  QOROffsetSurface
  QORPlane
  QORProcOffsetSurface
  QORRevolutionSurface
  QORRuledSurface
  QORSphere
  QORSurface
  QORSurfaceTools
  QORSweepSurface
  QORTabulatedCylinder
  QORTorus
)
