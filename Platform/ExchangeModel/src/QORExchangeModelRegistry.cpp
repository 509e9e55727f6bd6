// The registration of the exchange model's classes: which class answers which interface.
#include "QORExchangeModelRegistry.h"

#include "QORDictionary.h"
#include "QORExchangeInterfaces.h"
#include "QORExchangeModelBSplineCurve.h"
#include "QORExchangeModelBSplinePCurve.h"
#include "QORExchangeModelBSplineSurface.h"
#include "QORExchangeModelBlendSurface.h"
#include "QORExchangeModelBody.h"
#include "QORExchangeModelBoundaryRepresentation.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelCloudPolygon.h"
#include "QORExchangeModelCompositeCurve.h"
#include "QORExchangeModelCompositeCurveSegment.h"
#include "QORExchangeModelCone.h"
#include "QORExchangeModelCoordinateSystem.h"
#include "QORExchangeModelCurve.h"
#include "QORExchangeModelCurveFromPCurve.h"
#include "QORExchangeModelCylinder.h"
#include "QORExchangeModelDitto.h"
#include "QORExchangeModelEdge.h"
#include "QORExchangeModelEdgeUse.h"
#include "QORExchangeModelElement.h"
#include "QORExchangeModelEllipse.h"
#include "QORExchangeModelFace.h"
#include "QORExchangeModelGroup.h"
#include "QORExchangeModelHyperbola.h"
#include "QORExchangeModelInputDocument.h"
#include "QORExchangeModelIntersectionCurve.h"
#include "QORExchangeModelJoinedShell.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelLoop.h"
#include "QORExchangeModelOffsetCurve.h"
#include "QORExchangeModelOffsetSurface.h"
#include "QORExchangeModelPCircle.h"
#include "QORExchangeModelPCurve.h"
#include "QORExchangeModelPEllipse.h"
#include "QORExchangeModelPLine.h"
#include "QORExchangeModelPPolyline.h"
#include "QORExchangeModelParabola.h"
#include "QORExchangeModelPlane.h"
#include "QORExchangeModelPoint.h"
#include "QORExchangeModelPolyLine.h"
#include "QORExchangeModelProduct.h"
#include "QORExchangeModelProductRepresentation.h"
#include "QORExchangeModelRuledSurface.h"
#include "QORExchangeModelShell.h"
#include "QORExchangeModelSphere.h"
#include "QORExchangeModelSurface.h"
#include "QORExchangeModelSurfaceOfRevolution.h"
#include "QORExchangeModelTabulatedCylinder.h"
#include "QORExchangeModelTorus.h"
#include "QORExchangeModelTrimmedSurface.h"
#include "QORExchangeModelVertex.h"
#include "QORExchangeModelVolume.h"
#include "QORExchangeModelWire.h"

// Every TIE is reused per element (kind 7): asking an element twice for an interface gives
// the same interface pointer while a handle on it lives, so importers may compare handles.
QOR_TIE_CREATOR(QORIExchangeProperty, QORExchangeModelElement, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeExtendedGraphicProperty, QORExchangeModelElement, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangePropertyOnGeometricalElement, QORExchangeModelElement,
                QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeUserProperties, QORExchangeModelElement, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeGroupProperty, QORExchangeModelElement, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeTransformation, QORExchangeModelElement, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeElement, QORExchangeModelElement, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeCurve, QORExchangeModelCurve, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangePCurve, QORExchangeModelPCurve, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeSurface, QORExchangeModelSurface, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangePoint, QORExchangeModelPoint, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeLine, QORExchangeModelLine, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangePolyLine, QORExchangeModelPolyLine, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeCircle, QORExchangeModelCircle, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeEllipse, QORExchangeModelEllipse, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeHyperbola, QORExchangeModelHyperbola, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeParabola, QORExchangeModelParabola, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeBSplineCurve, QORExchangeModelBSplineCurve, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeCompositeCurve, QORExchangeModelCompositeCurve, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeCompositeCurveSegment, QORExchangeModelCompositeCurveSegment,
                QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeValidationProperties, QORExchangeModelCompositeCurve, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeOffsetCurve, QORExchangeModelOffsetCurve, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeCurveFromPCurve, QORExchangeModelCurveFromPCurve, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeIntersectionCurve, QORExchangeModelIntersectionCurve, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeEdgeLimitsTolerance, QORExchangeModelIntersectionCurve,
                QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangePLine, QORExchangeModelPLine, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangePCircle, QORExchangeModelPCircle, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangePEllipse, QORExchangeModelPEllipse, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeBSplinePCurve, QORExchangeModelBSplinePCurve, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangePPolyline, QORExchangeModelPPolyline, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangePlane, QORExchangeModelPlane, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeCylinder, QORExchangeModelCylinder, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeCone, QORExchangeModelCone, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeSphere, QORExchangeModelSphere, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeTorus, QORExchangeModelTorus, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeBSplineSurface, QORExchangeModelBSplineSurface, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeBlendSurface, QORExchangeModelBlendSurface, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeOffsetSurface, QORExchangeModelOffsetSurface, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeRuledSurface, QORExchangeModelRuledSurface, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeSurfaceOfRevolution, QORExchangeModelSurfaceOfRevolution,
                QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeGeneratrixCurveLimits, QORExchangeModelSurfaceOfRevolution,
                QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeTabulatedCylinder, QORExchangeModelTabulatedCylinder, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeVertex, QORExchangeModelVertex, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeEdge, QORExchangeModelEdge, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeEdgeLimitsTolerance, QORExchangeModelEdge, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeEdgeWithPCurves, QORExchangeModelEdge, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeEdgeUse, QORExchangeModelEdgeUse, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeLoop, QORExchangeModelLoop, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeFace, QORExchangeModelFace, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeFaceCOPS, QORExchangeModelFace, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeTrimmedSurface, QORExchangeModelTrimmedSurface, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeShell, QORExchangeModelShell, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeJoinedShell, QORExchangeModelShell, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeJoinedShell, QORExchangeModelJoinedShell, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeVolume, QORExchangeModelVolume, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeWire, QORExchangeModelWire, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeBody, QORExchangeModelBody, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeGroup, QORExchangeModelGroup, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeDitto, QORExchangeModelDitto, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeCoordinateSystem, QORExchangeModelCoordinateSystem, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeCloudPolygon, QORExchangeModelCloudPolygon, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeInputDocument, QORExchangeModelInputDocument, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeRepresentation, QORExchangeModelBoundaryRepresentation,
                QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeBoundaryRepresentation, QORExchangeModelBoundaryRepresentation,
                QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeRepresentation, QORExchangeModelProductRepresentation,
                QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeProductRepresentation, QORExchangeModelProductRepresentation,
                QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeProduct, QORExchangeModelProduct, QORClassTieReused)

namespace {

// One entry of the dictionary: a class, an interface it answers and the function that makes the
// TIE joining them. A class with several interfaces has one row for each, as QORExchangeModelEdge
// has three, and an interface may appear under several classes, as QORIExchangeJoinedShell does
// for the shell and the joined shell. Adding a pair takes both a QOR_TIE_CREATOR line, which
// defines the creator, and a row here, which makes it known to the dictionary.
struct Row {
  // Kept as a function and not as a metaclass pointer, so the table consists of addresses alone
  // and needs no code to run at start-up. It is therefore ready even if a static object in another
  // source file triggers the registration early; the metaclasses are fetched when the rows are
  // read.
  QORMetaClass* (*implementation)();
  // Has the same type as the member before it, so the compiler does not notice when the two are
  // swapped in a row: the class comes first, the interface second.
  QORMetaClass* (*interfaceMeta)();
  // Must be the creator for exactly this pair, named CreateTIE, then the interface, then the
  // class. All creators share one type, so a row that names the creator of another pair still
  // compiles and would register the wrong TIE.
  QORTieCreator creator;
};

// The one table: per class (bases first), every interface it answers. A class answers the
// interfaces of its bases too (the dictionary looks a class up, then its bases).
const Row kRows[] = {
    {&QORExchangeModelElement::MetaObject, &QORIExchangeProperty::MetaObject,
     &CreateTIEQORIExchangePropertyQORExchangeModelElement},
    {&QORExchangeModelElement::MetaObject, &QORIExchangeExtendedGraphicProperty::MetaObject,
     &CreateTIEQORIExchangeExtendedGraphicPropertyQORExchangeModelElement},
    {&QORExchangeModelElement::MetaObject, &QORIExchangePropertyOnGeometricalElement::MetaObject,
     &CreateTIEQORIExchangePropertyOnGeometricalElementQORExchangeModelElement},
    {&QORExchangeModelElement::MetaObject, &QORIExchangeUserProperties::MetaObject,
     &CreateTIEQORIExchangeUserPropertiesQORExchangeModelElement},
    {&QORExchangeModelElement::MetaObject, &QORIExchangeGroupProperty::MetaObject,
     &CreateTIEQORIExchangeGroupPropertyQORExchangeModelElement},
    {&QORExchangeModelElement::MetaObject, &QORIExchangeTransformation::MetaObject,
     &CreateTIEQORIExchangeTransformationQORExchangeModelElement},
    {&QORExchangeModelElement::MetaObject, &QORIExchangeElement::MetaObject,
     &CreateTIEQORIExchangeElementQORExchangeModelElement},
    {&QORExchangeModelCurve::MetaObject, &QORIExchangeCurve::MetaObject,
     &CreateTIEQORIExchangeCurveQORExchangeModelCurve},
    {&QORExchangeModelPCurve::MetaObject, &QORIExchangePCurve::MetaObject,
     &CreateTIEQORIExchangePCurveQORExchangeModelPCurve},
    {&QORExchangeModelSurface::MetaObject, &QORIExchangeSurface::MetaObject,
     &CreateTIEQORIExchangeSurfaceQORExchangeModelSurface},
    {&QORExchangeModelPoint::MetaObject, &QORIExchangePoint::MetaObject,
     &CreateTIEQORIExchangePointQORExchangeModelPoint},
    {&QORExchangeModelLine::MetaObject, &QORIExchangeLine::MetaObject,
     &CreateTIEQORIExchangeLineQORExchangeModelLine},
    {&QORExchangeModelPolyLine::MetaObject, &QORIExchangePolyLine::MetaObject,
     &CreateTIEQORIExchangePolyLineQORExchangeModelPolyLine},
    {&QORExchangeModelCircle::MetaObject, &QORIExchangeCircle::MetaObject,
     &CreateTIEQORIExchangeCircleQORExchangeModelCircle},
    {&QORExchangeModelEllipse::MetaObject, &QORIExchangeEllipse::MetaObject,
     &CreateTIEQORIExchangeEllipseQORExchangeModelEllipse},
    {&QORExchangeModelHyperbola::MetaObject, &QORIExchangeHyperbola::MetaObject,
     &CreateTIEQORIExchangeHyperbolaQORExchangeModelHyperbola},
    {&QORExchangeModelParabola::MetaObject, &QORIExchangeParabola::MetaObject,
     &CreateTIEQORIExchangeParabolaQORExchangeModelParabola},
    {&QORExchangeModelBSplineCurve::MetaObject, &QORIExchangeBSplineCurve::MetaObject,
     &CreateTIEQORIExchangeBSplineCurveQORExchangeModelBSplineCurve},
    {&QORExchangeModelCompositeCurve::MetaObject, &QORIExchangeCompositeCurve::MetaObject,
     &CreateTIEQORIExchangeCompositeCurveQORExchangeModelCompositeCurve},
    {&QORExchangeModelCompositeCurveSegment::MetaObject,
     &QORIExchangeCompositeCurveSegment::MetaObject,
     &CreateTIEQORIExchangeCompositeCurveSegmentQORExchangeModelCompositeCurveSegment},
    {&QORExchangeModelCompositeCurve::MetaObject, &QORIExchangeValidationProperties::MetaObject,
     &CreateTIEQORIExchangeValidationPropertiesQORExchangeModelCompositeCurve},
    {&QORExchangeModelOffsetCurve::MetaObject, &QORIExchangeOffsetCurve::MetaObject,
     &CreateTIEQORIExchangeOffsetCurveQORExchangeModelOffsetCurve},
    {&QORExchangeModelCurveFromPCurve::MetaObject, &QORIExchangeCurveFromPCurve::MetaObject,
     &CreateTIEQORIExchangeCurveFromPCurveQORExchangeModelCurveFromPCurve},
    {&QORExchangeModelIntersectionCurve::MetaObject, &QORIExchangeIntersectionCurve::MetaObject,
     &CreateTIEQORIExchangeIntersectionCurveQORExchangeModelIntersectionCurve},
    {&QORExchangeModelIntersectionCurve::MetaObject, &QORIExchangeEdgeLimitsTolerance::MetaObject,
     &CreateTIEQORIExchangeEdgeLimitsToleranceQORExchangeModelIntersectionCurve},
    {&QORExchangeModelPLine::MetaObject, &QORIExchangePLine::MetaObject,
     &CreateTIEQORIExchangePLineQORExchangeModelPLine},
    {&QORExchangeModelPCircle::MetaObject, &QORIExchangePCircle::MetaObject,
     &CreateTIEQORIExchangePCircleQORExchangeModelPCircle},
    {&QORExchangeModelPEllipse::MetaObject, &QORIExchangePEllipse::MetaObject,
     &CreateTIEQORIExchangePEllipseQORExchangeModelPEllipse},
    {&QORExchangeModelBSplinePCurve::MetaObject, &QORIExchangeBSplinePCurve::MetaObject,
     &CreateTIEQORIExchangeBSplinePCurveQORExchangeModelBSplinePCurve},
    {&QORExchangeModelPPolyline::MetaObject, &QORIExchangePPolyline::MetaObject,
     &CreateTIEQORIExchangePPolylineQORExchangeModelPPolyline},
    {&QORExchangeModelPlane::MetaObject, &QORIExchangePlane::MetaObject,
     &CreateTIEQORIExchangePlaneQORExchangeModelPlane},
    {&QORExchangeModelCylinder::MetaObject, &QORIExchangeCylinder::MetaObject,
     &CreateTIEQORIExchangeCylinderQORExchangeModelCylinder},
    {&QORExchangeModelCone::MetaObject, &QORIExchangeCone::MetaObject,
     &CreateTIEQORIExchangeConeQORExchangeModelCone},
    {&QORExchangeModelSphere::MetaObject, &QORIExchangeSphere::MetaObject,
     &CreateTIEQORIExchangeSphereQORExchangeModelSphere},
    {&QORExchangeModelTorus::MetaObject, &QORIExchangeTorus::MetaObject,
     &CreateTIEQORIExchangeTorusQORExchangeModelTorus},
    {&QORExchangeModelBSplineSurface::MetaObject, &QORIExchangeBSplineSurface::MetaObject,
     &CreateTIEQORIExchangeBSplineSurfaceQORExchangeModelBSplineSurface},
    {&QORExchangeModelBlendSurface::MetaObject, &QORIExchangeBlendSurface::MetaObject,
     &CreateTIEQORIExchangeBlendSurfaceQORExchangeModelBlendSurface},
    {&QORExchangeModelOffsetSurface::MetaObject, &QORIExchangeOffsetSurface::MetaObject,
     &CreateTIEQORIExchangeOffsetSurfaceQORExchangeModelOffsetSurface},
    {&QORExchangeModelRuledSurface::MetaObject, &QORIExchangeRuledSurface::MetaObject,
     &CreateTIEQORIExchangeRuledSurfaceQORExchangeModelRuledSurface},
    {&QORExchangeModelSurfaceOfRevolution::MetaObject, &QORIExchangeSurfaceOfRevolution::MetaObject,
     &CreateTIEQORIExchangeSurfaceOfRevolutionQORExchangeModelSurfaceOfRevolution},
    {&QORExchangeModelSurfaceOfRevolution::MetaObject,
     &QORIExchangeGeneratrixCurveLimits::MetaObject,
     &CreateTIEQORIExchangeGeneratrixCurveLimitsQORExchangeModelSurfaceOfRevolution},
    {&QORExchangeModelTabulatedCylinder::MetaObject, &QORIExchangeTabulatedCylinder::MetaObject,
     &CreateTIEQORIExchangeTabulatedCylinderQORExchangeModelTabulatedCylinder},
    {&QORExchangeModelVertex::MetaObject, &QORIExchangeVertex::MetaObject,
     &CreateTIEQORIExchangeVertexQORExchangeModelVertex},
    {&QORExchangeModelEdge::MetaObject, &QORIExchangeEdge::MetaObject,
     &CreateTIEQORIExchangeEdgeQORExchangeModelEdge},
    {&QORExchangeModelEdge::MetaObject, &QORIExchangeEdgeLimitsTolerance::MetaObject,
     &CreateTIEQORIExchangeEdgeLimitsToleranceQORExchangeModelEdge},
    {&QORExchangeModelEdge::MetaObject, &QORIExchangeEdgeWithPCurves::MetaObject,
     &CreateTIEQORIExchangeEdgeWithPCurvesQORExchangeModelEdge},
    {&QORExchangeModelEdgeUse::MetaObject, &QORIExchangeEdgeUse::MetaObject,
     &CreateTIEQORIExchangeEdgeUseQORExchangeModelEdgeUse},
    {&QORExchangeModelLoop::MetaObject, &QORIExchangeLoop::MetaObject,
     &CreateTIEQORIExchangeLoopQORExchangeModelLoop},
    {&QORExchangeModelFace::MetaObject, &QORIExchangeFace::MetaObject,
     &CreateTIEQORIExchangeFaceQORExchangeModelFace},
    {&QORExchangeModelFace::MetaObject, &QORIExchangeFaceCOPS::MetaObject,
     &CreateTIEQORIExchangeFaceCOPSQORExchangeModelFace},
    {&QORExchangeModelTrimmedSurface::MetaObject, &QORIExchangeTrimmedSurface::MetaObject,
     &CreateTIEQORIExchangeTrimmedSurfaceQORExchangeModelTrimmedSurface},
    {&QORExchangeModelShell::MetaObject, &QORIExchangeShell::MetaObject,
     &CreateTIEQORIExchangeShellQORExchangeModelShell},
    {&QORExchangeModelShell::MetaObject, &QORIExchangeJoinedShell::MetaObject,
     &CreateTIEQORIExchangeJoinedShellQORExchangeModelShell},
    {&QORExchangeModelJoinedShell::MetaObject, &QORIExchangeJoinedShell::MetaObject,
     &CreateTIEQORIExchangeJoinedShellQORExchangeModelJoinedShell},
    {&QORExchangeModelVolume::MetaObject, &QORIExchangeVolume::MetaObject,
     &CreateTIEQORIExchangeVolumeQORExchangeModelVolume},
    {&QORExchangeModelWire::MetaObject, &QORIExchangeWire::MetaObject,
     &CreateTIEQORIExchangeWireQORExchangeModelWire},
    {&QORExchangeModelBody::MetaObject, &QORIExchangeBody::MetaObject,
     &CreateTIEQORIExchangeBodyQORExchangeModelBody},
    {&QORExchangeModelGroup::MetaObject, &QORIExchangeGroup::MetaObject,
     &CreateTIEQORIExchangeGroupQORExchangeModelGroup},
    {&QORExchangeModelDitto::MetaObject, &QORIExchangeDitto::MetaObject,
     &CreateTIEQORIExchangeDittoQORExchangeModelDitto},
    {&QORExchangeModelCoordinateSystem::MetaObject, &QORIExchangeCoordinateSystem::MetaObject,
     &CreateTIEQORIExchangeCoordinateSystemQORExchangeModelCoordinateSystem},
    {&QORExchangeModelCloudPolygon::MetaObject, &QORIExchangeCloudPolygon::MetaObject,
     &CreateTIEQORIExchangeCloudPolygonQORExchangeModelCloudPolygon},
    {&QORExchangeModelInputDocument::MetaObject, &QORIExchangeInputDocument::MetaObject,
     &CreateTIEQORIExchangeInputDocumentQORExchangeModelInputDocument},
    {&QORExchangeModelBoundaryRepresentation::MetaObject, &QORIExchangeRepresentation::MetaObject,
     &CreateTIEQORIExchangeRepresentationQORExchangeModelBoundaryRepresentation},
    {&QORExchangeModelBoundaryRepresentation::MetaObject,
     &QORIExchangeBoundaryRepresentation::MetaObject,
     &CreateTIEQORIExchangeBoundaryRepresentationQORExchangeModelBoundaryRepresentation},
    {&QORExchangeModelProductRepresentation::MetaObject, &QORIExchangeRepresentation::MetaObject,
     &CreateTIEQORIExchangeRepresentationQORExchangeModelProductRepresentation},
    {&QORExchangeModelProductRepresentation::MetaObject,
     &QORIExchangeProductRepresentation::MetaObject,
     &CreateTIEQORIExchangeProductRepresentationQORExchangeModelProductRepresentation},
    {&QORExchangeModelProduct::MetaObject, &QORIExchangeProduct::MetaObject,
     &CreateTIEQORIExchangeProductQORExchangeModelProduct},
};

} // namespace

// Fills the dictionary from the table on the first call and does nothing on later ones, so
// constructors can call it freely. The product and product representation constructors do so,
// which ensures that the rows are registered before such an object can be asked for an interface.
// A p-circle shows the reach of the rows: it has one of its own, inherits QORIExchangePCurve from
// the p-curve row, and gets seven more interfaces from the element rows.
void QORExchangeModelRegister() {
  // The initializer of a local static runs once, and threads arriving meanwhile wait until it has
  // finished, so none goes on with a half-filled dictionary. If it throws, the static counts as
  // uninitialized and the next call starts again at the first row. Code reached from the loop must
  // not call this function again, since re-entering the initialization of the same static is
  // undefined; in particular it must not construct a model object whose constructor registers.
  static const bool done = [] {
    // Rows are registered in table order, which puts the general element, curve, p-curve and
    // surface rows ahead of those of their derived kinds. The creators are handed over as pointers
    // and not called here, so this loop itself makes no TIE.
    for (const Row& row : kRows)
      QORFillDictionary(row.implementation(), row.interfaceMeta(), row.creator, nullptr, 1);
    // The value carries no result; it exists because the static needs something to be initialized
    // with, and it says nothing about whether each row was accepted.
    return true;
  }();
  (void)done;
}

// Lists the class and interface names of the table, one entry per row in table order. A class with
// several rows appears several times, and interfaces inherited from a base are listed under the
// base alone: the entries for QORExchangeModelPCircle name QORIExchangePCircle but not
// QORIExchangePCurve. A reader who wants everything a class answers has to add the entries of its
// bases.
std::vector<QORExchangeModelRegistryEntry> QORExchangeModelRegistryEntries() {
  std::vector<QORExchangeModelRegistryEntry> entries;
  // Reads the same rows as the registration, so the list cannot drift from what is registered. It
  // fetches the metaclasses for their names but does not fill the dictionary, so calling this does
  // not replace a call to QORExchangeModelRegister.
  for (const Row& row : kRows)
    entries.push_back({row.implementation()->GetClassName(), row.interfaceMeta()->GetClassName()});
  return entries;
}
