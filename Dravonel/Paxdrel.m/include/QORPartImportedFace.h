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
#include "QORListPtr.h"
#include "QORListVal.h"
#include "QORPCurve.h"
#include "QORPartImportedElement.h"
#include "QORPartImportedSurface.h"
#include "QORRawCollint.h"
#include "QORSurface.h"
#include "QORUnicodeString.h"

class QORDXM2Face;
class QORDXM2Loop;
class QORDXM2Surface;
class QORMMMEngine;
class QORPartFaceSpy;
class QORPartImportedFaceTestPeer;
class QORSurLimits;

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
