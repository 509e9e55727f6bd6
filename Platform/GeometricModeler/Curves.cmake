# Classes of the curves family of the geometric modeler: knot vectors, 3D curves, p-curves and
# points (QORCurveConversions holds the family's private helpers).
list(APPEND QOR_GM_CLASSES
  QORCartesianPoint
  QORCircle
  QORCurve
  QORCurveConversions
  QORCurveKindFactory
  QOREdgeCurve
  QOREdgeCurveIterator
  QOREllipse
  QORFrFHomogenization
  QORFrFNurbsMultiForm
  QORFrFNurbsServices
  QORFrFNurbsKernel
  QORFrFNurbsTools
  QORKnotVector
  QORLine
  QORNurbsCurve
  QOROffsetCurve
  QORPCircle
  QORPCurve
  QORPCurveEquation
  QORPEllipse
  QORPLine
  QORPNurbs
  QORPSpline
  QORPoint
  QORPointOnCurve
  QORPointOnSurface
  QORSplineCurve
)
