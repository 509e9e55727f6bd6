// Importer of an exchange B-spline surface (QORIExchangeBSplineSurface) as a grid of C2 patches,
// most often NURBS surfaces, a single plane when the surface is a planar patch.
#pragma once

#include "PaxdrelExport.h"
#include "QORCurve.h"
#include "QORGeoFactory.h"
#include "QORIExchangeProperty.h"
#include "QORPartImportedSurface.h"

class QORFrFNurbsBipar;
class QORGeoFactory;

/// The conversion reads the exchange data, builds the clamped free-form NURBS (its U the
/// exchange U), clips it to the box of the face's boundary curves when they were given
/// (SetListOfCurve), measures its continuity, reparametrises it arc by arc when an optimisation
/// is asked, optimises or refits it as the import options say, checks its quality, and cuts it
/// into C2 patches at its breaking knots.
///
/// A p-curve point (u, v) of the input reaches the grid through GetNewParams: the piecewise
/// linear map from the knots before the reparametrisation to the knots after it (identity when
/// nothing moved the knots), then the mapping to a plane when the single patch was recognised as
/// one. The breaking knots are the patches' shared boundaries in the result's parameters.
///
/// Element statuses: 6 for data with a zero, negative or inconsistent count (nothing is read),
/// 2 when the quality check rejects the NURBS (the grid stays empty).
class PAXDREL_EXPORT QORPartImportedBSplineSurface : public QORPartImportedSurface {
  QOR_DECLARE_CLASS(QORPartImportedBSplineSurface)
public:
  /// Can-use-2D set, no knot tables, no curve list.
  QORPartImportedBSplineSurface();
  /// Frees the six knot tables.
  ~QORPartImportedBSplineSurface() override;

  /// The XGM NURBS surface of the input, filled once from the exchange data (poles in the
  /// exchange order); the parameter box is given to it only with QORDXSetSurfaceParamExtents
  /// (read once). Answers the code of the last call made; E_FAIL for an input that is not a
  /// B-spline surface with a property, S_OK without element when there is no store.
  HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                        QORXGMElement_var& element) override;
  /// Direction 1 gives the U knots, 2 the V knots (nbU - 1 and nbV - 1 of them, owned by the
  /// importer); another direction count 0 and null. A reusing importer answers its first
  /// importer's.
  void GetBreakingKnots(int direction, int& count, double*& knots) override;
  /// The conversion (see the class comment): appends the patches in grid order (U-major), writes
  /// the counts and keeps the grid through CreateWorkingSurfaces. Messages, statuses and the
  /// platform errors raised again (from this class's source) are those of the conversion; the
  /// surfaces made belong to the container.
  void CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) override;

  /// The boundary curves of the face (not owned, null for none), to clip the surface to their
  /// box; must be given before the conversion.
  void SetListOfCurve(QORListPtrQORCurve* curves) { _ListOfCurves = curves; }
  /// 1 when bipar is closed in direction (1 U, 2 V) at tolerance; 0 for a null bipar.
  short IsClosedSurface(QORFrFNurbsBipar* bipar, short direction, double tolerance);
  using QORPartImportedSurface::IsClosedSurface;

private:
  /// n (u, v) pairs of the input mapped onto the result's parameters (see the class comment); a
  /// parameter that cannot be mapped leaves 0 and sends
  /// "QORPartImportedBSplineSurface.Warning.ErrorNewParam". A reusing importer answers its first
  /// importer's.
  void GetNewParams(int n, double* newParams, double* oldParams) override;

  // --- Continuity, clipping, fitting, cutting and mapping (their own source) -----------------
  /// 1 when both knot vectors of bipar are continuous to order over all their arcs.
  unsigned char IsCnContinuous(QORFrFNurbsBipar* bipar, short order);
  /// Knot by knot: 0 when every inner knot passes (a negative order: the measured order is at
  /// least -order; otherwise the order from the knots is at least order), 1 at the first that
  /// fails, -1 when the measure fails, -2 when it cannot be made or raises.
  short CheckContinuitySurfCnI(QORFrFNurbsBipar* bipar, int countU, int countV,
                               QORIExchangeProperty_var property, short order);
  /// Does nothing; answers 0.
  short TestContinuitySurface(QORFrFNurbsBipar* bipar, int countU, int countV,
                              QORIExchangeProperty_var property);
  /// Restricts bipar to the (u, v) box of the boundary curves (SetListOfCurve) and takes its
  /// knots as the knots before reparametrisation: 1 when restricted.
  unsigned char ClippingSurfaceWith3DCurves(QORGeoFactory_var& container, QORFrFNurbsBipar* bipar,
                                            QORIExchangeProperty_var property);
  /// Replaces bipar by a C2 fit within tolerance: 0 when it stays (one arc each way) or was
  /// replaced, 1 when the fit is not good enough, -1 when nothing could be tried. The list and
  /// counts are not touched.
  short FittingOnSurf(QORListPtrQORSurface& surfaces, int& nbU, int& nbV,
                      QORGeoFactory_var container, QORFrFNurbsBipar*& bipar, short rational,
                      double tolerance, QORIExchangeProperty_var property);
  /// Cuts bipar into patches of the continuity (forced to 1 for the process with a geometric
  /// checker installed), appends them U-major, writes the counts and the breaking knots; a
  /// single patch may become a plane with a stored mapping. Platform errors are raised again.
  void CutCnNew(QORFrFNurbsBipar* bipar, short continuity, QORGeoFactory_var& container,
                QORListPtrQORSurface& surfaces, int& nbU, int& nbV, short closedU, short closedV);
  /// The parameter of direction (1 U, 2 V) mapped from the knots before reparametrisation to
  /// those after it: 0 on success, 1 on failure (newParameter then 0).
  short ComputeNewParam(short direction, double parameter, double& newParameter);

  // Fields, in order.
  QORListPtrQORCurve* _ListOfCurves = nullptr;
  double _Deviation = 0.0;
  double* _OldKnotsU = nullptr;
  double* _NewKnotsU = nullptr;
  int _KnotCountU = 0;
  double* _OldKnotsV = nullptr;
  double* _NewKnotsV = nullptr;
  int _KnotCountV = 0;
  int _NbBreakingKnotsU = 0;
  double* _BreakingKnotsU = nullptr;
  int _NbBreakingKnotsV = 0;
  double* _BreakingKnotsV = nullptr;
  /// Entries of _NewKnotsU and _NewKnotsV (they may differ from the counts before).
  int _NewKnotCountU = 0;
  int _NewKnotCountV = 0;
};
