// The curve cleaner: a chain of short, badly joined curve pieces replaced by fewer, smoother
// curves within a maximal deformation, and the loop cleaning and re-join of a shell's faces.
#pragma once

#include "PaxdrelExport.h"
#include "QORBody.h"
#include "QORCell.h"
#include "QORCurve.h"
#include "QORGeoFactory.h"
#include "QORRawCollint.h"

class QORCurvesImprovement;
class QORExchangeErr;
class QORIExchangeProperty;
class QORLocalizer2DFrom3D;
class QORSoftwareConfiguration;
class QORSurface;

/// A non-owning list of exchange properties, numbered from 1.
using QORListPtrQORIExchangeProperty = QORListPtr<QORIExchangeProperty>;

/// Cleans one chain of curves (or p-curves on one support surface) through the modeler's curves
/// improvement. A cleaner is made for one chain, configured, run once, its result taken, and
/// destroyed; the result list outlives it. Its messages go to the message sink in
/// "QORImportIntoBrastin" from sink level 2 up, under an empty element property.
class PAXDREL_EXPORT QORPartCleanCurve {
public:
  /// Stores the container, the chain (not owned) and the curve flags (one integer per curve, or
  /// null; owned from now on), makes the software configuration and takes the message sink. With
  /// a container of resolution r: resolution r, large tolerance 100 r, medium tolerance 10 r
  /// (without one they stay -1.0); mode factor 1.0, closure mode 2, the rest null or 0.
  QORPartCleanCurve(QORGeoFactory* container, QORListPtrQORCurve* curves,
                    QORRawCollint* curveFlags);
  /// Releases the configuration, deletes the curve flags, the localizer and the face cells (and
  /// removes the skin they came from). The input curves and the result are not touched.
  virtual ~QORPartCleanCurve();
  QORPartCleanCurve(const QORPartCleanCurve&) = delete;
  QORPartCleanCurve& operator=(const QORPartCleanCurve&) = delete;

  void SetSupportSurface(QORSurface* surface) { _SupportSurface = surface; }
  /// 1 when the chain has more than 30 curves; stored only.
  void SetManyCurves(int many) { _ManyCurves = many; }
  /// 0 the curves are 3D curves, 1 p-curves on the support surface; another value makes no
  /// operator.
  void SetPCurveMode(int mode) { _PCurveMode = mode; }
  /// 0 open chain, 1 closed chain, 2 to be detected.
  void SetClosureMode(int mode) { _ClosureMode = mode; }
  /// The largest deformation accepted (0: half the resolution, set when the operator is made).
  void SetMaxDeformation(double deformation) { _MaxDeformation = deformation; }
  /// The second clean-curve value: the fitting tolerance is the maximal deformation x it.
  void SetModeFactor(double factor) { _ModeFactor = factor; }

  int GetClosureMode() const { return _ClosureMode; }
  double GetMaxDeformation() const { return _MaxDeformation; }
  double GetResolution() const { return _Resolution; }
  double GetLargeTolerance() const { return _LargeTolerance; }
  double GetMediumTolerance() const { return _MediumTolerance; }
  double GetModeFactor() const { return _ModeFactor; }
  int GetPCurveMode() const { return _PCurveMode; }
  int GetManyCurves() const { return _ManyCurves; }

  /// Cleans the chain. 0 done (GetResult gives the new chain); -1 nothing to clean (fewer than two
  /// curves, or two curves closing a chain whose parameter spans are both at least 10
  /// resolutions); 1 no curves or container, a caught platform error ("...Warning.CCVThrow"), the
  /// operator not made ("...Warning.MemoryWarning", also for a p-curve mode other than 0 or 1);
  /// 2 or 3 from the on-surface factory; 5 a deformation above the limit; another positive value
  /// is the operator's own run code ("...Warning.CleanCurvReturnCode"). A closed chain merged
  /// into one curve comes back as two halves meeting at its middle parameter (a copy and the
  /// curve itself), unless its half span is not above 2 resolutions ("...Info.CurvSplitFailed").
  /// On every road other than 0 the curves the run made are removed from the container again.
  int Run();
  /// The result list of the last Run (null when it failed); the caller deletes it, its curves stay
  /// in the container.
  void GetResult(QORListPtrQORCurve*& result);

  /// Makes the curves-improvement operator on the 3D chain and configures it (see the source for
  /// the order of the settings); 0 with op set, 1 without container, flags or operator, or on a
  /// caught platform error.
  int CreateImprovementOperator(QORCurvesImprovement*& op);
  /// The same on p-curves: also a skin of the support surface, its faces and a localizer on them
  /// given to the operator. 1 without container, support, flags, operator, skin or skin body; 2 a
  /// caught error of the skin's run; 3 a platform error elsewhere (the operator removed).
  int CreateImprovementOperatorOnSurface(QORCurvesImprovement*& op);

  /// Cleans the curve list of each edge of a loop (edges in loop order, their properties at
  /// positions 1 to nbEdges of edgeProperties, may be null) and appends every edge's curves,
  /// cleaned or not, to out (a new list, owned by the caller). 0 done, 1 without edges array or
  /// container. An edge whose run fails keeps its list ("...Warning.CleanCurvReturnCode" with the
  /// status); one whose result is empty keeps it too ("...Warning.EmptyListEdge").
  static int CleanEdges(QORListPtrQORCurve** edges, int nbEdges, QORGeoFactory* container,
                        QORListPtrQORCurve*& out, QORIExchangeProperty* loopProperty,
                        QORListPtrQORIExchangeProperty* edgeProperties, double maxDeformation,
                        double modeFactor);
  /// Cleans the loops of the faces of a one-shell body with the modeler's clean-loop operator
  /// (first value the maximal deformation, second the angular tolerance) and joins the faces
  /// again into body. 0 every face cleaned and joined; 1 null body or container; -2 to -6 the
  /// body is not one shell (CheckUniqueDomain's answer, negated; body unchanged); a
  /// SplitShellIntoFaces code; 4 some face kept uncleaned (the join still made body); 5 the join
  /// failed ("...Warning.CleanFaceEchecJoin"; body kept as received). Platform errors do not
  /// leave.
  static int CleanFaceJoin(QORBody*& body, QORGeoFactory* container, double firstValue,
                           double secondValue, QORIExchangeProperty* property);
  /// 0 when body has exactly one domain, a shell of exactly one face; 1 null body; 2 not one
  /// domain; 3 no domain; 4 not a shell; 5 a shell of several faces (with their number); 6 no
  /// first face. Each answer from 2 sends its "QORPartCleanCurve.Warning.Chk..." message.
  static int CheckUniqueDomain(QORBody* body, QORIExchangeProperty* property);
  /// One new body (named "Unknown") per face of body's first domain, each holding that face in a
  /// shell, appended to out. 0 done; 1 no body, container or domain; 3 a null face; 4 a body or 5
  /// a domain that cannot be made.
  static int SplitShellIntoFaces(QORGeoFactory* container, QORBody* body, QORListPtrQORBody& out);
  /// Joins the bodies into out with the modeler's assembly, then removes every body of the list
  /// from the container and empties it. 0 with out set; 1 without container or result (out null;
  /// a caught platform error sends "...Warning.CleanFaceExcJoin").
  static int JoinBodies(QORGeoFactory* container, QORBody*& out, QORListPtrQORBody& bodies);
  /// Removes from container the curves of input that result does not hold: input is walked in
  /// order and each curve searched in result from the last match on; a curve found anywhere in
  /// result stays.
  static void RemoveDropped(QORGeoFactory* container, const QORListPtrQORCurve& input,
                            const QORListPtrQORCurve& result);

private:
  QORExchangeErr* _ExchangeErr = nullptr;
  QORGeoFactory* _Container = nullptr;
  QORSoftwareConfiguration* _Configuration = nullptr;
  QORListPtrQORCurve* _Curves = nullptr;
  QORListPtrQORCurve* _Result = nullptr;
  QORRawCollint* _CurveFlags = nullptr;
  int _ClosureMode = 2;
  QORSurface* _SupportSurface = nullptr;
  QORLocalizer2DFrom3D* _Localizer = nullptr;
  int _PCurveMode = 0;
  int _ManyCurves = 0;
  double _MaxDeformation = 0.0;
  double _LargeTolerance = -1.0;
  double _ModeFactor = 1.0;
  double _MediumTolerance = -1.0;
  double _Resolution = -1.0;
  QORListPtrQORCell* _FaceCells = nullptr;

  void Configure(QORCurvesImprovement& op);
  bool MakeFlags();
};
