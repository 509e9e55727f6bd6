// Importer of one trimming loop of a face or trimmed surface into an M2 loop, through the p-curves
// of its edge uses (2D), the 3D curves of its edges laid down on the support (3D), or each edge use
// choosing for itself (mixed).
#pragma once

#include "PaxdrelExport.h"
#include "QORCurve.h"
#include "QORExchangeForward.h"
#include "QORGeometry.h"
#include "QORPCurve.h"
#include "QORPartImportedElement.h"
#include "QORSurLimits.h"
#include "QORSurface.h"

class QORCloneManager;
class QORDXM2Loop;
class QORDXM2TrimmedSurface;
class QORIExchangeProperty;
class QORListPtrQORPartImportedInvalidElement;
class QORMMMEngine;
class QORPartImportedSurface;

/// Exchange properties, not referenced.
using QORListPtrQORIExchangeProperty = QORListPtr<QORIExchangeProperty>;

/// A loop importer is made by its face (or trimmed surface) for one exchange loop, with the face's
/// surface importer as support and the M2 face as owner, and asked once or twice for its M2 loop
/// (CreateM2Y7). ChooseLoopRepresentation decides, once, which representations are usable and
/// which goes first; each CreateM2Y7 tries the representations not tried yet, so that an owner
/// that failed with one can ask a fresh importer, its tried flags set, for the other.
///
/// The M2 loops returned belong to the M2 engine; a loop of a failed attempt, never handed out, is
/// deleted here. The importer keeps one reference on each edge-use importer of its mixed road (for
/// the failure road's geometry) and owns its curve lists, per-edge arrays and clone manager. The
/// support surface importer, the owner, the made-geometry list and the ambiguity list are lent.
///
/// Messages go to the element's sink in the catalogue QORPartCatalog::kImport.
class PAXDREL_EXPORT QORPartImportedLoop : public QORPartImportedElement {
  QOR_DECLARE_CLASS(QORPartImportedLoop)
public:
  /// A loop of the face whose surface importer is support (lent) and whose M2 face is owner
  /// (lent; the M2 loops made belong to it). Either may be null: the roads then fail cleanly.
  QORPartImportedLoop(QORPartImportedSurface* support, QORDXM2TrimmedSurface* owner);
  /// No support and no owner: the failure road's loop, given a support by SetSupportSurface.
  QORPartImportedLoop();
  /// Frees the curve lists, the per-edge arrays and the clone manager and releases the edge-use
  /// importers it kept; the lent objects are forgotten.
  ~QORPartImportedLoop() override;

  // --- Element operations ----------------------------------------------------------------------
  /// The M2 loop of input (an exchange loop) in the document engine's M2 engine, owned by that
  /// engine, or null: null document engine, no usable representation ("...Error.NoLoop"), every
  /// usable representation tried already, or the attempts failed (their M2 loop deleted).
  QORMMMObject* CreateM2Y7(QORBaseUnknown_var& input, QORPartInterface* documentEngine) override;
  /// The raw geometry of input (an exchange loop) for the failure road: the geometry of each edge
  /// use when 2D is usable and 3D not preferred; the 3D curves of the edges (kind 3) and their
  /// lay-down on the support (kind 2) when 3D is usable and preferred or the 2D part did not
  /// give everything. Objects are appended to geometry (not referenced; they live in the
  /// container) with their kinds. 1 when every edge use (2D) or every edge (3D) gave its
  /// geometry, else 0 (also for a null document engine).
  int RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input,
                       QORListPtrQORBaseUnknown& geometry, QORRawCollint& kinds) override;
  /// Hands the KO geometry of every edge-use importer kept by the mixed road to the document.
  void RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input) override;

  // --- Choice of representation ----------------------------------------------------------------
  /// Decides, once per importer, the 2D-usable, 3D-usable, prefer-3D and mixed-by-settings flags
  /// from the import settings, the loop's flag and preferred representation, the support and the
  /// surface type. Nothing for a null loop, without support, or once decided.
  void ChooseLoopRepresentation(const QORIExchangeLoop_var& loop);
  /// The choice's flags (1 or 0), for the owner's diagnostics.
  void GetRepresentationFlags(unsigned char& usable2D, unsigned char& usable3D,
                              unsigned char& prefer3D, unsigned char& mixed) const;

  // --- Owner collaboration ---------------------------------------------------------------------
  /// The (u, v) box of the loop on the support and whether it is valid.
  void GetSurLimits(QORSurLimits& box, unsigned char& valid) const;
  /// 1 when the last M2 loop was built from the edge uses' p-curves.
  void IsBuiltIn2D(unsigned char& builtIn2D) const;
  /// True when the 2D representation was tried or is not usable.
  bool Is2DDone() const;
  /// True when the 3D representation was tried or is not usable.
  bool Is3DDone() const;
  /// The next CreateM2Y7 skips the 2D representation.
  void Set2DDone();
  /// The next CreateM2Y7 skips the 3D representation.
  void Set3DDone();
  /// The support surface importer (lent).
  void SetSupportSurface(QORPartImportedSurface* support);
  /// The list (lent) that copies of the curves and p-curves made for the loop join; null: none.
  void SetListForGeometry(QORListPtrQORGeometry* list);
  /// The list (lent) that the 3D road's ambiguity records join; null: no records are made.
  void SetAmbiguityList(QORListPtrQORPartImportedInvalidElement* list);
  /// The exchange type number of the support surface; 114 rules the 2D representation out.
  void SetSurfaceType(unsigned short type);
  /// The modeler curves of the edges of input (an exchange loop), in loop order and orientation,
  /// owned by the importer (the 3D road then reuses them); null when none could be made.
  QORListPtrQORCurve* Get3DCurves(QORBaseUnknown_var& input, QORPartInterface* documentEngine);
  /// Empties and deletes the 3D-curve list and the oriented list; both become null.
  void FreeCurveLists();
  /// Empties and deletes the patch list and frees the four per-edge arrays.
  void FreeEdgeArrays();

  // --- Roads -----------------------------------------------------------------------------------
  /// Fills m2Loop from the edge uses' p-curves, each edge use trying its p-curve first: 1 when
  /// every edge use gave its M2 edge (also for a loop without edge use), 0 at the first that did
  /// not (the edges added stay in m2Loop, which the caller deletes).
  int Create2DLoop(QORIExchangeLoop_var& loop, QORPartInterface* documentEngine,
                   QORDXM2Loop* m2Loop, QORMMMEngine* engine);
  /// Fills m2Loop with every edge use that gives an M2 edge, each edge use taking first the
  /// representation the loop prefers; the successful edge-use importers are kept. S_OK when at
  /// least one M2 edge was made; E_FAIL for none (or no edge use); E_INVALIDARG for a null
  /// argument or a support without working surface; E_HANDLE without container; E_UNEXPECTED
  /// after a platform error.
  HRESULT CreateMixedLoop(QORIExchangeLoop_var& loop, QORPartInterface* documentEngine,
                          QORDXM2Loop* m2Loop, QORMMMEngine* engine);
  /// Makes the modeler curves of the loop's edges (see Create3DLoopFromDXEdges): 1 done, 0 not.
  int Create3DCurves(QORIExchangeLoop_var& loop, QORPartInterface* documentEngine);
  /// The 3D curves of the edges in loop order and loop orientation, in the importer's 3D-curve
  /// list and per-edge arrays: 1 when at least one curve was made, 0 otherwise.
  int Create3DLoopFromDXEdges(QORIExchangeLoop_var& loop, QORPartInterface* documentEngine);
  /// Imports the curve of the edge at position (from 0): its curves go to perEdge and to the
  /// 3D-curve list, and in loop orientation to the oriented list. 0 done, 1 no importer (or it
  /// made nothing usable), E_INVALIDARG for a missing argument, list or container.
  int CreateCurvesOfEdge(QORIExchangeCurve_var& curve, QORBaseUnknown_var& edge, int& position,
                         unsigned char& is106, int& count106, int warned,
                         QORListPtrQORCurve& perEdge, QORPartInterface* documentEngine);
  /// Lays the 3D curves down on the support's patches and adds one M2 edge (sense 2) with one M2
  /// p-curve per edge to m2Loop, checking the boundary for gaps. 1 done (also when some edges got
  /// no M2 edge), 0 failed.
  int CreateEdgesFrom3DCurves(QORIExchangeLoop_var& loop, QORPartInterface* documentEngine,
                              QORDXM2Loop* m2Loop, QORMMMEngine* engine);
  /// The gap of the edge at index (from 0) of count edges against the previous edge and, for the
  /// last edge, against the loop's start; carries the previous end, p-curve and reversed flag and
  /// sets *closing (index + 1, or 1 when the closing gap was the one found). -1.0 without list.
  double CheckHoleLoop(QORListPtrQORPCurve* pcurves, double tolerance, int reversed, int index,
                       int count, double* previousU, double* previousV, QORPCurve*& previous,
                       int* previousReversed, QORBaseUnknown* loopProperty, int* closing);
  /// The 3D distance from the end of a (its start with reversedA 1) to the start of b (its end
  /// with reversedB 1), each evaluated on its support; -1.0 when either is null.
  double GetPCurvesGap(QORPCurve* a, QORPCurve* b, int reversedA, int reversedB);
  /// The smallest distance between the end points of the 3D curves of the edges at previous (from
  /// 0) and current (from 1) of count edges, at most 1e12; 0.0 for fewer than two edges, a
  /// position out of range, no edge list or a missing edge.
  double GetEdgesEndGap(int previous, int current, int count);
  /// Removes every p-curve of the count lists from the container and frees the lists and the
  /// array; platform errors are absorbed.
  void DeletePCurveLists(QORPartInterface* documentEngine, int count, QORListPtrQORPCurve** lists);

private:
  /// What the 3D road carries from one edge to the next.
  struct EdgeWalk {
    QORIExchangeProperty* loopProperty = nullptr;
    double threshold = 0.0;
    double tolerance = 0.0;
    int count = 0;
    /// Position (from 1) of the next edge's first curve in the 3D-curve list.
    int position = 1;
    double previousU = 0.0;
    double previousV = 0.0;
    QORPCurve* previous = nullptr;
    int previousReversed = 0;
    bool innerHole = false;
    /// A distance record was made for this loop already.
    bool distanceRecorded = false;
  };

  /// The clone manager of the copies for the made-geometry list, made on first use.
  QORCloneManager* GetCloneManager(QORPartInterface* documentEngine);
  /// Copies of curves appended to the made-geometry list (nothing without one).
  void CopyForOwner(QORPartInterface* documentEngine, const QORListPtrQORCurve& curves);
  /// The cleaner's pass over the loop's curves, edge by edge, when the options ask for it.
  void CleanLoopCurves(QORPartInterface* documentEngine, int n, QORIExchangeProperty* loopProperty,
                       QORListPtrQORIExchangeProperty& edgeProperties);
  /// One curve of edge i (from 0) kept, or split in two halves when closed.
  void KeepCurveOfEdge(QORCurve* curve, int i, QORIExchangeProperty* property,
                       QORGeoFactory* container, QORListPtrQORCurve& perEdge);
  /// The curves of edge i (from 0) appended to the oriented list in loop orientation.
  void OrientCurvesOfEdge(int i, QORIExchangeProperty* curveProperty, QORGeoFactory* container,
                          QORListPtrQORCurve& perEdge);
  /// The 3D road for edge i (from 1): false when the road must fail.
  bool CreateEdgeFrom3DCurves(int i, EdgeWalk& walk, QORPartInterface* documentEngine,
                              QORDXM2Loop* m2Loop, QORMMMEngine* engine);
  /// The projection tried after a failed lay-down: 1 with p-curves in lists, else 0.
  int ProjectAfterLayDown(EdgeWalk& walk, QORPartInterface* documentEngine,
                          QORListPtrQORCurve& curves, QORListPtrQORPCurve**& lists,
                          double& distance);
  /// The M2 edge of edge i (from 1) with its M2 p-curve, added to m2Loop, and its hole check.
  void AddM2Edge(int i, EdgeWalk& walk, QORIExchangeProperty* edgeProperty, int count,
                 QORListPtrQORPCurve** lists, QORPartInterface* documentEngine, QORDXM2Loop* m2Loop,
                 QORMMMEngine* engine);
  /// An edge without curve: true when the road goes on without it.
  bool AcceptEdgeWithoutCurve(int i, QORIExchangeProperty* edgeProperty);
  /// The failure road's geometry of the edge uses (their p-curves, kind 2, or 3D curves, kind
  /// 3): true when every edge use gave its own.
  bool RetrieveEdgeUsesGeometry(QORIExchangeLoop_var& loop, QORPartInterface* documentEngine,
                                QORListPtrQORBaseUnknown& geometry, QORRawCollint& kinds,
                                int& curves, int& pcurves);
  /// The failure road's geometry of the edges: their 3D curves (kind 3) and the lay-down of
  /// those (kind 2). True when every edge gave its curves.
  bool RetrieveEdgesGeometry(QORIExchangeLoop_var& loop, QORPartInterface* documentEngine,
                             QORListPtrQORBaseUnknown& geometry, QORRawCollint& kinds, int& curves,
                             int& pcurves);
  /// The p-curves (kind 2) of curves laid down on the support's complete grid; their number.
  int LayDownForRetrieval(QORPartInterface* documentEngine, QORListPtrQORCurve& curves, int curveId,
                          QORListPtrQORBaseUnknown& geometry, QORRawCollint& kinds);
  /// Appends to the ambiguity list a record of kind with copies of first and second (either may
  /// be null) and value; nothing without a list or when no copy can be made.
  void RecordAmbiguity(QORPartInterface* documentEngine, int kind, QORGeometry* first,
                       QORGeometry* second, bool copySecond, double value);
  /// The messages and clean-up of a platform error on the 3D road.
  void ReportRoadException(QORIExchangeProperty* loopProperty);

  // Fields, in order.
  QORPartImportedSurface* _SupportSurface = nullptr;
  QORDXM2TrimmedSurface* _M2Owner = nullptr;
  QORListPtrQORGeometry* _ListForGeometry = nullptr;
  QORListPtrQORPartImportedInvalidElement* _AmbiguityList = nullptr;
  /// One reference each.
  QORListPtrQORBaseUnknown _EdgeUseImporters;
  double _LoopStartU = 0.0;
  double _LoopStartV = 0.0;
  QORPCurve* _LoopFirstPCurve = nullptr;
  int _LoopFirstPCurveReversed = 0;
  unsigned short _SurfaceType = 0;
  QORListValQORIExchangeEdge_var* _Edges = nullptr;
  QORListPtrQORCurve* _Curves3D = nullptr;
  QORListPtrQORCurve* _OrientedCurves = nullptr;
  QORListPtrQORSurface* _C2Surfaces = nullptr;
  int _NbU = 0;
  int _NbV = 0;
  int* _TabNbCurves = nullptr;
  int* _TabDegenerate = nullptr;
  int* _TabNbClosed = nullptr;
  int* _TabReversed = nullptr;
  QORCloneManager* _CloneManager = nullptr;
  int _3DCurvesMade = 0;
  QORSurLimits _LoopBox;
  unsigned char _BoxValid = 1;
  unsigned char _BuiltIn2D = 1;
  unsigned char _Usable2D = 1;
  unsigned char _Usable3D = 1;
  unsigned char _Tried2D = 0;
  unsigned char _Tried3D = 0;
  unsigned char _Prefer3D = 0;
  unsigned char _MixedBySettings = 0;
  unsigned char _ChoiceMade = 0;
};
