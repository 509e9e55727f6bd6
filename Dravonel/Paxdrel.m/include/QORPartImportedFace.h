// Importer of an exchange face (QORIExchangeFace) into an M2 face: its support surface through a
// surface importer, its trimming loops through the loop importer (p-curve road) or through the
// face's own road that lays the edges' 3D curves down onto the support, and the checks of the
// loops that road builds.
#pragma once

#include "PaxdrelExport.h"
#include "QORCell.h"
#include "QORCurve.h"
#include "QORDXM2FaceImporter.h"
#include "QORExchangeForward.h"
#include "QORIExchangeProperty.h"
#include "QORListPtr.h"
#include "QORListVal.h"
#include "QORPCurve.h"
#include "QORPartImportedElement.h"
#include "QORPartImportedSurface.h"
#include "QORRawCollint.h"
#include "QORSurface.h"
#include "QORUnicodeString.h"

class QORBody;
class QORDXM2Engine;
class QORDXM2Face;
class QORDXM2Loop;
class QORDXM2Surface;
class QORMMMEngine;
class QORPartFaceSpy;
class QORPartImportedFaceTestPeer;
class QORSurLimits;
class QORTopData;

/// One face importer stands for one exchange face. It is made and owned by the importer of the
/// shell (joined shell, volume) holding the face, which asks CreateM2Y7 for the M2 face, puts it
/// in its M2 shell, transfers the shell and then reads the modeler faces it became
/// (CreateListOfCells, GetListFaceHRX). The M2 face is given this importer as its call-back
/// (QORDXM2Face::SetPartFace); the face does nothing when told of the transfer, since its owner
/// reads the cells afterwards.
///
/// The face keeps its support-surface importer and its loop importers alive (one reference each)
/// for as long as it lives; the M2 objects belong to the M2 engine. Curves made in the geometric
/// container for a loop stay there while the loop fails (a recovery may use them) and are removed
/// as soon as a loop succeeds outside a recovery, or by the destructor.
///
/// Loops take the face's own 3D road unless the import-geometry options ask for p-curves and the
/// face has some (CheckLoopImportMode); without options every face takes it, and its surface
/// importer then makes no working surfaces.
class PAXDREL_EXPORT QORPartImportedFace : public QORPartImportedElement,
                                           public QORDXM2FaceImporter {
  QOR_DECLARE_CLASS(QORPartImportedFace)
public:
  /// Results of a loop built on the 3D road.
  static constexpr int kLoopFailed = 0;
  static constexpr int kLoopBuilt = 1;
  static constexpr int kLoopTiny = 2;
  /// Method codes of the p-curves handed to an M2 edge.
  static constexpr int kMethodProjection = 2;
  static constexpr int kMethodLayDown = 4;

  QORPartImportedFace();
  /// Frees the diagnostic record and the loop edge table; with a document engine, removes the
  /// intermediate curves from its container and releases the kept importers.
  ~QORPartImportedFace() override;

  // --- Overridden element operations, in slot order ----------------------------------------
  /// Imports input (an exchange face) as a body of its own: CreateBody, then a surface datum
  /// feature of the body moved by the held placement, or the face's KO geometry when no body
  /// could be made; then the face's report. Always a null handle; nothing without a document
  /// engine behind document.
  QORBaseUnknown_var Create(QORBaseUnknown_var& input,
                            QORIExchangeInterface_var& document) override;
  /// The M2 face of input (an exchange face) in the document engine's M2 engine (owned by the
  /// engine), kept as the element's M2 object; null after a failure (status, causes and keyed
  /// messages say why) or when the face is skipped by QORDXImportOnlyFace. Platform errors are
  /// absorbed ("QORPartImported.Error.QORCatch"); other errors propagate.
  QORMMMObject* CreateM2Y7(QORBaseUnknown_var& input, QORPartInterface* documentEngine) override;
  /// The cells of the face (GetListOfCells), traced at message level 4.
  QORListPtrQORCell GetListFaceHRX() override;
  /// Refreshes the cells from the M2 face: keep 0 empties them first; when the creation
  /// succeeded and none are held, they are read from the M2 face, and none there marks the
  /// creation failed. Nothing once a split recovery fixed the cells.
  void UpDateListFaceHRX(int keep) override;
  using QORPartImportedElement::RetrieveGeometry;
  /// Hands the geometry of a face that has no body to the document engine as KO bodies: a skin
  /// per C2 patch of its support and a wire per edge curve, made afresh through the surface and
  /// loop importers (default), or from the face's rebuilt M2 lists when QORDXFaceKO_WithoutM2Y7
  /// is 0; nothing when it is negative, when the document engine cannot take construction
  /// geometry or when its KO counters are overloaded. The bodies are moved by the held placement.
  void RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input) override;

  // --- Creation alone and recovery ----------------------------------------------------------
  /// The face's body alone, in a fresh M2 engine of documentEngine (which the face keeps), in
  /// the part's geometric container; when the transfer fails the split recovery runs (or the
  /// re-creation in mode 1 with QORDXOldRattrap). Null when every attempt fails, with the
  /// creation-succeeded flag at 0. The body is not moved.
  QORBody* CreateBody(QORBaseUnknown_var& input, QORPartInterface* documentEngine);
  /// Builds the face without the M2 engine: skins on the C2 patches of the support joined into
  /// one shell, cut by a wire made from each loop's 3D curves; falls back to the re-creations in
  /// modes 1, 2 and 3. 1 with body (its face cells become the face's, which stay fixed), 0 with
  /// body null.
  int Rattrap_Split(QORPartInterface* document, QORBaseUnknown_var& input, QORBody*& body);
  /// The closed-shell mono-face flag.
  int IsAClosedShellMonoFace() const { return _IsAClosedShellMonoFace; }
  /// The recovery mode of the last re-creation (0 when none ran).
  short GetRecoveryMode() const { return _RecoveryMode; }
  /// 1 once a split recovery fixed the face's cells.
  int AreCellsFixedBySplit() const { return _CellsFixedBySplit; }

  // --- The engine's call-back -------------------------------------------------------------
  /// Nothing: the owner reads the cells through CreateListOfCells after the transfer.
  void OnM2FaceTransferred(QORDXM2Face& face, int transferred) override;

  // --- Cells and identifiers ----------------------------------------------------------------
  /// The usable cells (faces, once each, in order; see CleanListOfCell) as a copy.
  QORListPtrQORCell GetListOfCells();
  /// Replaces the cells by cells.
  void SetListFaceHRX(QORListPtrQORCell cells);
  /// The cells become the resulting cells of the M2 face; none marks the creation failed.
  void CreateListOfCells();
  /// The number of M2 edge identifiers of the face; when at least 1, ids receives a new array
  /// (std::malloc; the caller frees it with std::free) holding them in creation order. Otherwise
  /// ids is left untouched.
  int GetEdgesIds(int*& ids);
  /// The input face's identifier (0 when it has none).
  int GetId() const { return _FaceId; }
  /// The input face as exchange property (a null handle before CreateM2Y7).
  void GetInputProperty(QORIExchangeProperty_var& property) const { property = _InputProperty; }
  /// The input's group names as the input handed them out (no copy; not freed by the face).
  void GetGroupsNames(QORListValQORUnicodeString*& names) const { names = _GroupNames; }
  /// -1 undetermined; 1 several loops, the first outer; 0 its single loop was dropped as tiny.
  int IsNotThin() const { return _NotThin; }
  /// Marks the face as the only face of a closed shell.
  void SetIsAClosedShellMonoFace() { _IsAClosedShellMonoFace = 1; }
  /// 1 unless a creation failed or the transfer left the face no cell.
  int GetCreationSucceeded() const { return _CreationSucceeded; }

  // --- Reports ------------------------------------------------------------------------------
  /// Reports input's property with status (-2 counts as 0); a status other than 1 records the
  /// identifier under statistics counter 19. Nothing without a property.
  void UpdateReport(int status, QORBaseUnknown_var& input);
  /// Traces text at level 2 and adds cause to the current face record of the dump, which is
  /// then written.
  void TraiteEchecCreateM2Y7(int cause, const char* text);
  /// Keeps the face cells of cells (dimension 2), each once, in order.
  void CleanListOfCell(QORListPtrQORCell& cells);
  /// The input colour, opacity and input property (for faces whose colour-override flag is set).
  void ColorOfOverRiding(double& red, double& green, double& blue, double& opacity,
                         QORIExchangeProperty_var& property);

private:
  friend class QORPartImportedFaceTestPeer;

  // --- Recovery -------------------------------------------------------------------------------
  /// Re-creation of the face in a fresh M2 engine with the orientation repair mode (1 the
  /// support reversed, 2 an edge met twice the same way reversed, 3 both). 1 with body, 0
  /// without; engine is not read. Sends "QORPartImportedFace.Error.Rattrap" first, always.
  int Rattrap(QORBaseUnknown_var& input, QORDXM2Engine* engine, QORBody*& body, short mode);
  /// After a transfer that gave body, reads engine's unsuccessful objects: when this face's M2
  /// object is among them, body leaves the container and becomes null, the cells are emptied and
  /// (with markNotThin) the not-thin indicator becomes 1. True when the face was listed.
  bool DropBodyIfOwnFaceFailed(QORMMMEngine* engine, QORBody*& body, bool markNotThin);
  /// One wire body per loop of input from its edges' 3D curves, in a new list (the caller
  /// removes its bodies from the container and deletes it), or null when any loop gives none.
  QORListPtrQORBody* CreateListWireFromLoops(QORPartInterface* document, QORBaseUnknown_var& input);

  // --- KO geometry ----------------------------------------------------------------------------
  /// The geometry of input made afresh by its surface importer and loop importers, appended to
  /// geometry with its codes; loopCount receives the number of loops.
  void CreateGeomKOFromScratch(QORBaseUnknown_var& input, QORPartInterface* document,
                               QORListPtrQORBaseUnknown& geometry, QORRawCollint& codes,
                               int& loopCount);
  /// One KO skin (kind 1) per entry of surfaces, up to the size of the support surfaces list.
  void CreateSkinDatumFeature(QORTopData* data, QORBaseUnknown_var& input,
                              QORListPtrQORSurface& surfaces, int& number, int& first);
  /// body moved by the held placement (the unplaced body leaves the container), or body itself
  /// without placement or when the move gives nothing.
  QORBody* PlaceKOBody(QORBody* body);
  /// One KO wire of curve with kind (3 on a 3D curve, 2 on a p-curve).
  void CreateWireDatumFeature(QORTopData* data, QORBaseUnknown_var& input, QORCurve* curve,
                              int kind, int& number, int& first);
  // --- Identifier mapping, kept importers, diagnostic copy -----------------------------------
  /// Stores in the applicative-data mapping the persistent tags of the face's cells under the
  /// face identifier and those of each M2 edge's cells under its identifier. The result of the
  /// last store, E_FAIL when none ran.
  HRESULT GetAndStoreHRXIdList(QORMMMEngine* engine);
  /// Releases the kept importers and forgets their list.
  void ClearSupportsOfRetrieveGeom();
  /// Copies the support patches and edge curves of the face into a VRAX file named after the
  /// document ("<name>_<face id>.VRAX"); no file without any of them.
  void CreateFileVRAX(QORBaseUnknown_var& input);

  /// CreateM2Y7 with the depth of surfaces that are faces followed so far (a surface that is a
  /// face is followed one level deep).
  QORMMMObject* CreateFaceM2Y7(QORBaseUnknown_var& input, QORPartInterface* documentEngine,
                               int depth);
  /// The failure exit of CreateM2Y7: cause, text and keyed message about property.
  void FailCreation(int cause, const char* text, const char* key,
                    const QORIExchangeProperty_var& property);

  // --- Face road ----------------------------------------------------------------------------
  /// Loop import mode of face: -1 (left) or 1 the 3D road, 2 the loop importer first.
  void CheckLoopImportMode(QORIExchangeFace_var& face, short& mode);
  /// Vertex points of the face's first loops, for a surface importer choosing its surface.
  void SelectPoints(QORIExchangeFace_var& face, QORListValQORMathPoint* points);
  /// Which loop should be the outer one: 0 the first, 1 a loop leaves the surface, v >= 2 loop
  /// v, -2 no box holds the others, -1 no tools or no surface box.
  int ValidityLoopsSurface(const QORListPtrQORSurface* surfaces, const QORSurLimits* boxes, int n,
                           int* pair, double resolution);

  // --- The face's 3D road of a loop -----------------------------------------------------------
  /// Builds the M2 edges of loop into m2Loop from the edges' 3D curves laid down on the support:
  /// kLoopBuilt, kLoopFailed or kLoopTiny (no edge produced a curve). box receives the (u, v) box
  /// of the p-curves.
  int CreateEdgesM2Y7NewProj(QORIExchangeLoop_var& loop, QORDXM2Surface* m2Surface,
                             QORDXM2Loop* m2Loop, QORMMMEngine* engine, QORSurLimits& box);
  /// Finds or makes the M2 edge of edge, adds it to m2Loop and gives it the M2 p-curve of the
  /// lists (count of them, one per 3D curve of curves). 1, or 0 when the edge has no p-curve.
  int CreateEdgeM2Y7(QORGeoFactory_var& container, QORIExchangeEdgeUse_var& edgeUse,
                     QORIExchangeEdge_var& edge, QORDXM2Loop* m2Loop, QORMMMEngine* engine,
                     short orientation, int count, QORListPtrQORPCurve** lists,
                     QORListPtrQORCurve* curves, int method, int pcurveOrientation,
                     short singleEdge);
  /// Cleans the curves of one edge (list of count elements) when the options ask for it.
  void CleanCurves(QORListValQORBaseUnknown_var*& list, int& count, QORGeoFactory_var& container,
                   int nbEdgeUses);
  /// Removes the p-curves of the count lists from the container, deletes them and the array.
  void DeletePCurves(int count, QORListPtrQORPCurve**& lists);
  /// Deletes curves and, for as many entries as it held, the lists and the array (the container
  /// is not touched).
  void RemoveLCrv3DAndLPCurve(QORListPtrQORCurve*& curves, QORListPtrQORPCurve**& lists);
  /// The length of curve on its limits (0.0 for none).
  double GetCurveLength(QORCurve* curve);
  /// One p-curve record per p-curve of list on the current edge record of the dump.
  void SpyStorePcurveData(QORListPtrQORPCurve* list, int method);
  /// A no-p-curve record (point-like when flag) on the current edge record of the dump.
  void SpyStoreNoPcurve(int flag, double length);

  // --- Hole, thin-loop and continuity checks of a loop ----------------------------------------
  int CheckHolesInit(int detailed, QORListPtrQORCurve*& curves, QORListPtrQORPCurve*& pcurves,
                     QORRawCollint*& curveOrientations, QORRawCollint*& pcurveOrientations);
  void CheckHolesAddCurves(int detailed, int chainOrientation, int count,
                           QORListValQORBaseUnknown_var* elements, QORListPtrQORCurve*& curves,
                           QORRawCollint*& orientations);
  void CheckHolesAddPCurves(int detailed, int chainOrientation, int count,
                            QORListPtrQORPCurve** lists, QORListPtrQORPCurve*& pcurves,
                            QORRawCollint*& orientations);
  void CheckHolesClose(int detailed, QORListPtrQORCurve*& curves, QORListPtrQORPCurve*& pcurves,
                       QORRawCollint*& curveOrientations, QORRawCollint*& pcurveOrientations);
  /// 1 when the loop is accepted, 0 when a check fails it.
  int CheckHolesRun(int detailed, QORIExchangeLoop_var& loop, QORListPtrQORCurve* curves,
                    QORListPtrQORPCurve* pcurves, QORRawCollint* curveOrientations,
                    QORRawCollint* pcurveOrientations);
  /// The largest gap between consecutive curves (closing pair included) and its kind.
  double TestTrouCrv3DLoop(QORListPtrQORCurve* curves, QORRawCollint* orientations,
                           double fileTolerance, double standardTolerance, double errorTolerance,
                           int& kind);
  /// The largest gap between consecutive p-curves in (u, v) and its kind.
  double TestTrouPCrv2DLoop(QORListPtrQORPCurve* pcurves, QORRawCollint* orientations,
                            double fileTolerance, double standardTolerance, double errorTolerance,
                            int& kind);
  /// The gap from curve a (index ia, from 1) to curve b (index ib) and its kind.
  double IsContinu3D(QORCurve* a, QORCurve* b, QORRawCollint* orientations, double fileTolerance,
                     double standardTolerance, int& kind, int ia, int ib, int mode);
  double IsContinu2D(QORPCurve* a, QORPCurve* b, QORRawCollint* orientations, double fileTolerance,
                     double standardTolerance, int& kind, int ia, int ib);
  /// 0 normal, 1 thin, 2 wrong orientation, 3 pointed; area receives the sampled (u, v) area.
  int CheckThin2DLoop(QORListPtrQORPCurve* pcurves, QORRawCollint* orientations, int faceReversed,
                      double& area);

  /// The container resolution (-1.0 without document engine or container).
  double GetResolution() const;

protected:
  // Fields, in order.
  /// The C2 patches of the support surface, taken from the M2 surface; emptied when a loop
  /// succeeds outside a recovery.
  QORListPtrQORSurface _SupportSurfaces;
  /// 3D curves made in the container for the face's edges.
  QORListPtrQORCurve _IntermediateCurves;
  /// P-curves handed to M2 p-curves.
  QORListPtrQORCurve _IntermediatePCurves;
  /// The support-surface importer and the loop importers, one reference each; made on first need.
  QORListPtrQORBaseUnknown* _KeptImporters = nullptr;
  /// 1 while a recovery runs (and when QORDXForceKO is set).
  unsigned char _RecoveryActive = 0;
  /// 1 once a split recovery stored the face's cells.
  unsigned char _CellsFixedBySplit = 0;
  /// Recovery mode: 1 and 3 reverse the support's orientation; above 1 an edge met twice in a
  /// loop with the same orientation is added reversed.
  short _RecoveryMode = 0;
  /// The document engine of CreateM2Y7 (borrowed).
  QORPartInterface* _PartInterface = nullptr;
  /// The face's diagnostic record (owned), made when the dump is on.
  QORPartFaceSpy* _FaceSpy = nullptr;
  /// 1 when the first of several loops does not say it is the outer one.
  int _OuterLoopUndefined = 0;
  int _NotThin = -1;
  /// Twice the options' input file tolerance, at least the resolution; -1.0 without it.
  double _Tolerance = -1.0;
  /// M2 edge identifiers of the face, in creation order.
  QORRawCollint _EdgeIds;
  /// The loop edge table of the loop being built: identifiers, orientations, count.
  int* _LoopEdgeIds = nullptr;
  int* _LoopEdgeOrientations = nullptr;
  int _LoopEdgeCount = 0;
  /// The modeler cells the M2 face became.
  QORListPtrQORCell _Cells;
  double _Red = 1.0;
  double _Green = 1.0;
  double _Blue = 1.0;
  double _Opacity = 1.0;
  int _CreationSucceeded = 1;
  /// Borrowed from the input.
  QORListValQORUnicodeString* _GroupNames = nullptr;
  /// -1 undetermined, else 0 or 1 once the support is set.
  int _SurfaceParamReversed = -1;
  /// 1 once two p-curves of a loop were found to meet across a seam.
  int _SeamCrossed = 0;
  /// One entry per loop checked in the detailed mode: 1 inconsistent orientation, else 0.
  QORRawCollint _LoopCheckStatuses;
  int _FaceId = 0;
  short _IsAClosedShellMonoFace = 0;
  QORIExchangeProperty_var _InputProperty;
};
