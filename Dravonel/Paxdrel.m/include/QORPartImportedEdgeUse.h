// Importer of one edge use of a trimming loop: the M2 edge of the use, its sense in the owning M2
// loop and its M2 p-curve, from the file's p-curve or from the edge's 3D curve laid down.
#pragma once

#include "PaxdrelExport.h"
#include "QORGeometry.h"
#include "QORPCurve.h"
#include "QORPartImportedElement.h"
#include "QORSurLimits.h"

class QORDXM2Edge;
class QORDXM2Loop;
class QORMMMEngine;
class QORPartImportedCurve;
class QORPartImportedSurface;

/// The loop importer makes one edge use per exchange edge use and calls the six-argument
/// CreateM2Y7. Two roads make the M2 p-curve: the p-curve road (the file's p-curve mapped onto the
/// support surface's C2 patches by its p-curve importer) and the 3D road (the edge's 3D curve
/// imported by its curve importer and laid down on the patches). The preferred representation
/// picks which runs first. Both uses of one exchange edge meet in one M2 edge: it is found in the
/// engine by an identifier made from the exchange edge, so the second use only adds its p-curve.
///
/// The M2 objects made here belong to the M2 engine. The support surface importer, the owning
/// loop and the made-geometry list are borrowed. The edge use holds a reference on the curve
/// importer it used and on every curve it kept (KO geometry of the two-argument RetrieveGeometry).
class PAXDREL_EXPORT QORPartImportedEdgeUse : public QORPartImportedElement {
  QOR_DECLARE_CLASS(QORPartImportedEdgeUse)
public:
  /// Codes of the kept curves: a 3D curve made for the edge, a p-curve laid down from one.
  static constexpr int kKept3DCurve = 6;
  static constexpr int kKeptPCurve = 7;
  /// Modes of CreateM2Y7: the loop has a single edge use, or several.
  static constexpr int kSingleEdgeUse = 1;
  static constexpr int kSeveralEdgeUses = 2;

  /// An edge use of the loop of nbEdgeUses edge uses, whose p-curves lie on the C2 patches of
  /// support and whose M2 edge goes into loop (null when the edge use only retrieves geometry).
  /// Neither is owned. Preferred representation 1, no made-geometry list.
  QORPartImportedEdgeUse(QORPartImportedSurface* support, QORDXM2Loop* loop, int nbEdgeUses);
  /// The same without support or loop and with a count of 0: the importer of the factory table.
  QORPartImportedEdgeUse();
  /// Releases the curve importer and the kept curves; the borrowed objects are only forgotten.
  ~QORPartImportedEdgeUse() override;

  /// The element's engine road (CreateWithM2Y7). The element's two-argument CreateM2Y7 is not
  /// overridden, so an edge use imported on its own makes no M2 object there.
  QORBaseUnknown_var Create(QORBaseUnknown_var& input,
                            QORIExchangeInterface_var& document) override;

  /// The M2 edge made or found for input (an exchange edge use) and added to the owning loop, or
  /// null when no road got that far; owned by the engine. mode is kSingleEdgeUse or
  /// kSeveralEdgeUses; edgeIds is the loop's table of edge identifiers (nbEdgeUses entries) and
  /// position the 1-based place of this edge use in it (null and 0 when the caller keeps none).
  /// flag is passed on and never read or written. Platform errors of the modeler are not caught
  /// here, except where the roads say so.
  QORMMMObject* CreateM2Y7(QORBaseUnknown_var& input, QORPartInterface* documentEngine,
                           unsigned char& flag, int mode, int* edgeIds, int position);
  using QORPartImportedElement::CreateM2Y7;

  /// The p-curve road. S_OK with the M2 edge in result; on failure result is untouched, except
  /// through the 3D fallback (CreatePCurvesFromPCurvesOutOfLimits), which stores the M2 edge it
  /// made. E_FAIL for a null document engine, no M2 engine, no owning loop, a null edge use, no
  /// p-curve or no container, and for a p-curve type without importer (status 2 for the edge use).
  HRESULT CreateEdgeUseWithPCurvesM2Y7(QORIExchangeEdgeUse_var& edgeUse, QORMMMObject*& result,
                                       QORPartInterface* documentEngine, unsigned char& flag,
                                       int mode);

  /// 1 (the default): the p-curve road first; 0: the 3D road first.
  void SetPreferredLoopRepresentation(unsigned char representation) {
    _PreferredRepresentation = representation;
  }
  /// The owner's made-geometry list (borrowed); copies of the p-curves made go there when the
  /// setting QORDXFaceKO is 1. Null stops the copies.
  void SetListForGeometry(QORListPtrQORGeometry* list) { _ListForGeometry = list; }
  /// The (u, v) box on the support of the p-curves made for this edge use (empty before).
  void GetEdgeBox(QORSurLimits& box) const { box = _EdgeBox; }
  /// With the diagnostic dump on, one p-curve record per p-curve of pcurves on the current edge
  /// of the current face record: the (u, v) at its start and end limits, partial flag 1 for every
  /// p-curve but the last. Nothing for a null list or without a current record.
  void SpyStorePcurveData(QORListPtrQORPCurve* pcurves);

  // --- Geometry retrieval ------------------------------------------------------------------------
  /// The raw geometry of input (an exchange edge use): the 3D curves of its edge's curve (code 3)
  /// and their lay-down on the support's C2 patches (code 2), or its p-curve's geometry (code 2),
  /// appended to geometry and kinds. 0 when geometry was retrieved, 1 otherwise ([7217] when no
  /// importer was found). A platform error frees what was made and is raised again.
  int RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input,
                       QORListPtrQORBaseUnknown& geometry, QORRawCollint& kinds) override;
  /// KO bodies of the edge use: the curve importer's own, then those of the kept curves.
  /// Nothing for an edge use that never ran a road.
  void RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input) override;
  /// Picks the element of edgeUse to import (its edge's 3D curve, or its p-curve when p-curves
  /// are preferred or there is no 3D curve) into element and makes its importer the curve
  /// importer in use. mode 1 prefers p-curves, 2 the 3D curve, 0 the preferred representation.
  /// Nothing for a null edge use or document engine; status 2 for the edge use without importer.
  void InitEdgeUse(QORIExchangeEdgeUse_var& edgeUse, QORPartInterface* documentEngine,
                   QORBaseUnknown_var& element, short mode);

  // --- The 3D road -------------------------------------------------------------------------------
  /// The 3D road from edge's 3D curve. S_OK with the M2 edge in result; E_FAIL with nothing added
  /// to the loop for a null document engine, edge or owning loop, no M2 engine or container, no
  /// curve or curve importer, an edge too short for an open support ([7915]), a curve that does
  /// not import, or a lay-down that gives no p-curve.
  HRESULT CreateEdgeWith3DCurves(QORIExchangeEdge_var& edge, QORIExchangeEdgeUse_var& edgeUse,
                                 QORMMMObject*& result, QORPartInterface* documentEngine,
                                 unsigned char& flag, int mode, int* edgeIds, int position);
  /// CreateEdgeWith3DCurves with the edge of edgeUse; E_FAIL for a null edge use or edge.
  HRESULT CreateEdgeUseWith3DCurves(QORIExchangeEdgeUse_var& edgeUse, QORMMMObject*& result,
                                    QORPartInterface* documentEngine, unsigned char& flag, int mode,
                                    int* edgeIds, int position);
  /// 1 when the container's resolution is at least the distance between edge's vertices (texts
  /// [7927] and [7928] from message level 2); 0 for a null argument or a missing vertex.
  unsigned char CheckVerticesConfusion(QORIExchangeEdge_var& edge, QORGeoFactory_var container);
  /// The curves importer makes for curve, closed ones (longer than the resolution) split in two,
  /// appended to curves; each made curve is kept (code 6). S_OK when a curve reached the list.
  HRESULT ProcessListOfCurves(QORIExchangeCurve_var& curve, QORPartImportedCurve* importer,
                              QORPartInterface* documentEngine,
                              QORListValQORBaseUnknown_var& curves);
  /// Lays curves down, then finds or makes the M2 edge, adds it to the owning loop and gives it
  /// the M2 p-curve. S_OK with the M2 edge in result; E_FAIL with nothing added, nothing made and
  /// result untouched when the lay-down fails or gives no p-curve.
  HRESULT CreateM2EdgeFrom3DCurve(QORIExchangeEdgeUse_var& edgeUse, QORIExchangeEdge_var& edge,
                                  QORIExchangeProperty_var& curveProperty,
                                  QORPartInterface* documentEngine, QORMMMEngine* engine,
                                  QORListValQORBaseUnknown_var& curves, QORMMMObject*& result,
                                  int* edgeIds, int position);
  /// Lays curves down on the support's C2 patches and gives m2Edge their M2 p-curve. S_OK when
  /// p-curves were made; E_FAIL (nothing added to m2Edge) for a null argument, an empty list, a
  /// lay-down that gives no p-curve or a platform error ("...Error.ExcProjection").
  HRESULT CreatePCurvesFromCurves(QORListValQORBaseUnknown_var& curves, QORIExchangeEdge_var& edge,
                                  QORIExchangeProperty_var& curveProperty,
                                  QORPartInterface* documentEngine, QORDXM2Edge* m2Edge,
                                  QORMMMEngine* engine);
  /// The p-curve road's fallback: pcurve turned into a 3D curve, then CreateM2EdgeFrom3DCurve.
  /// E_FAIL when no curve is made. pcurveElement is not used.
  HRESULT CreatePCurvesFromPCurvesOutOfLimits(QORIExchangeElement_var& pcurveElement,
                                              QORIExchangeEdgeUse_var& edgeUse,
                                              QORIExchangeEdge_var& edge,
                                              QORIExchangePCurve_var& pcurve,
                                              QORPartInterface* documentEngine,
                                              QORMMMEngine* engine, QORMMMObject*& result);

private:
  /// The lay-down of CreatePCurvesFromCurves (its steps before the M2 p-curve): the p-curves in
  /// pcurves (a list the caller frees), reversed set, the edge box grown. S_OK when one p-curve
  /// or more was made.
  HRESULT LayDownCurves(QORListValQORBaseUnknown_var& curves, QORIExchangeEdge_var& edge,
                        QORIExchangeProperty_var& curveProperty, QORPartInterface* documentEngine,
                        QORListPtrQORPCurve& pcurves, bool& reversed);
  /// Steps 7 and 8 of CreatePCurvesFromCurves: the M2 p-curve of pcurves added to m2Edge.
  void AddM2PCurve(QORListPtrQORPCurve& pcurves, bool reversed, QORIExchangeEdge_var& edge,
                   QORIExchangeProperty_var& curveProperty, QORDXM2Edge* m2Edge,
                   QORMMMEngine* engine);
  /// The element of edgeUse that the retrieval imports (its p-curve when preferPCurves or when
  /// its edge has no 3D curve, else that curve) into element, and its importer, which becomes the
  /// curve importer in use with the support and split flag set; null (status 2 for the edge use)
  /// without importer, and for a null edge use or document engine.
  QORPartImportedElement* PickElement(QORIExchangeEdgeUse_var& edgeUse,
                                      QORPartInterface* documentEngine, bool preferPCurves,
                                      QORBaseUnknown_var& element);
  /// Appends object (one reference more) to the kept curves with code.
  void KeepCurve(QORBaseUnknown* object, int code);
  /// Forgets the curve importer in use and holds importer (may be null) instead.
  void SetCurveImporter(QORPartImportedElement* importer);

  // Fields, in order.
  /// The importer of the support surface, borrowed.
  QORPartImportedSurface* _SupportSurface = nullptr;
  /// The owning M2 loop, owned by the M2 engine; null for geometry retrieval.
  QORDXM2Loop* _OwnerLoop = nullptr;
  /// The message sink taken at construction, the same as the element's _ExchangeErr; every
  /// message and numbered text of this class goes there and is skipped when it is null.
  QORExchangeErr* _Err = nullptr;
  /// The owner's made-geometry list, borrowed; null unless SetListForGeometry gave one.
  QORListPtrQORGeometry* _ListForGeometry = nullptr;
  /// Kept curves (one reference each), made on first use, with their codes.
  QORListPtrQORBaseUnknown* _KeptCurves = nullptr;
  QORRawCollint _KeptCodes;
  /// The importer of the p-curve or 3D curve in use, one reference held.
  QORPartImportedElement* _CurveImporter = nullptr;
  /// (u, v) box of the p-curves made.
  QORSurLimits _EdgeBox;
  /// 1: p-curve road first; 0: 3D road first.
  unsigned char _PreferredRepresentation = 1;
  /// Edge uses of the owning loop; 1 marks a single-edge loop, whose closed curve is split.
  int _NbEdgeUses = 0;
};
