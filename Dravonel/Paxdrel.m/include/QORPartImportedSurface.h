// Base of the surface importers: the grid of C2 patches an exchange surface is converted into,
// the map of its (u, v) onto that grid, and the M2 surface through which the engine asks for it.
#pragma once

#include "PaxdrelExport.h"
#include "QORDXM2SurfaceImporter.h"
#include "QORListPtrQORPartImportedWorkingSurface.h"
#include "QORMathPoint.h"
#include "QORMathTransformation2D.h"
#include "QORPartImportedElement.h"
#include "QORSurface.h"

class QORDXM2Surface;
class QORMathPlane;
class QORPartImportedWorkingSurface;
class QORSurLimits;

/// Points of a face boundary, lent to a surface importer that chooses between candidates.
using QORListValQORMathPoint = QORListVal<QORMathPoint>;

/// One importer stands for one exchange surface. Its CreateC2 (the engine's call-back, which the
/// derived importers supply) appends the C2 patches U-major: patch (i, j) (from 0) at position
/// i nbV + j, so a complete grid holds nbU nbV patches. The importer keeps the patches as raw
/// pointers (the container owns them) and one owned working surface per non-null patch.
///
/// A p-curve point (u, v) of the input reaches the grid through GetNewParams: the linear
/// reparametrisation u' = c1 u + c0, v' = c3 v + c2 (when set), then the mapping to a plane
/// (when stored), then a derived class map (canonical importers). The breaking knots
/// (GetBreakingKnots) are the mapped parameters at which neighbouring patches meet.
///
/// An importer that meets an input the engine converted already (same identifier) keeps working
/// surfaces over the first conversion's patches and answers its map and knots through the
/// importer that made them (its first importer, on which it holds one reference).
///
/// The surface importers record no element status: the outcome travels through the M2 object of
/// CreateM2Y7 and the element's M2 road. Messages go to the element's sink in the catalogue
/// QORPartCatalog::kImport: error keys with severity 0, Info and Warning keys with 2.
class PAXDREL_EXPORT QORPartImportedSurface : public QORPartImportedElement,
                                              public QORDXM2SurfaceImporter {
  QOR_DECLARE_CLASS(QORPartImportedSurface)
public:
  /// The sides of a patch, for IncreaseUVLimits (which no importer uses).
  enum Edge { EdgeUMin = 0, EdgeUMax = 1, EdgeVMin = 2, EdgeVMax = 3 };

  /// Deletes the working surfaces, forgets the patches (they stay in the container), the
  /// document engine and the lent points, and releases the first importer.
  ~QORPartImportedSurface() override;

  // --- Virtual operations, in slot order after those of QORPartImportedElement --------------
  /// 1. Maps n (u, v) pairs (2n doubles) of the input from oldParams into newParams (the same
  /// array is allowed): through the first importer when there is one, else the linear
  /// reparametrisation when set, then the mapping to a plane when stored. n <= 0 changes nothing.
  /// At message level 4 each point is sent as texts [7010] and [7011].
  virtual void GetNewParams(int n, double* newParams, double* oldParams);
  /// 2. The interior knots of the grid along direction (1 U, 2 V), in the mapped parameters:
  /// count and a pointer into the importer's own array (the caller does not free it). Base: the
  /// first importer's answer when there is one, else count 0 and knots null.
  virtual void GetBreakingKnots(int direction, int& count, double*& knots);
  /// 3. The engine's call-back: appends the patches in grid order and sets the counts (preset
  /// to 0), keeping them through CreateWorkingSurfaces. Base: nothing.
  void CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) override;
  /// 4. No behaviour in any importer; never called.
  virtual void IncreaseUVLimits(QORBaseUnknown_var& input, QORSurLimits& limits,
                                QORPartImportedSurface::Edge edge) const;
  /// 5. 1 when the input's p-curves, mapped by GetNewParams, lie on the grid (loops may then be
  /// trimmed in 2D).
  virtual unsigned char CanUse2D();

  // --- Overridden element operations ---------------------------------------------------------
  /// Runs the element's M2 road (CreateWithM2Y7) and answers its null handle.
  QORBaseUnknown_var Create(QORBaseUnknown_var& input,
                            QORIExchangeInterface_var& document) override;
  /// The M2 surface of input in the document engine's M2 engine (owned by the engine), also kept
  /// as the element's M2 object; null (and no M2 object) for a null engine, a memory warning or
  /// user interruption, an engine without M2 engine, a conversion that gives no patch, a trimmed
  /// surface without basis ("QORPartImportedSurface.Info.NoSurfaceTiedtoTrimmedSurface") or a
  /// platform error (traced). An input the engine converted already is not converted again:
  /// the importer takes working surfaces over that conversion's patches
  /// ("QORPartImportedSurface.Info.SurfaceAlreadyCreated").
  QORMMMObject* CreateM2Y7(QORBaseUnknown_var& input, QORPartInterface* documentEngine) override;
  /// The failure road's request: with QORDXFaceKO_WithoutM2Y7 below 1 (read at each call; 1 when
  /// unset), runs the two-argument form and answers 0 with nothing appended. Otherwise converts
  /// the input again (the new grid replaces the kept one) and appends each patch with kind 1;
  /// answers 0 ([7225] at level 2). Platform errors are raised again.
  int RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input,
                       QORListPtrQORBaseUnknown& geometry, QORRawCollint& kinds) override;
  /// KO bodies of the kept patches: each patch the skin operator accepts becomes a skin body
  /// handed to the document engine (CreateOpenBodyGeomKo with FullTopoMode 1, else
  /// CreateDatumFeatureGeomKo with KO kind 1), the first with the first flag 1; a patch that
  /// gives no skin is traced and skipped. Then RetourBodyPrincipal. Nothing for a null engine or
  /// one that creates no KO geometry.
  void RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input) override;

  // --- Engine road and grid ------------------------------------------------------------------
  /// Keeps the patches of surfaces (grid order, nbU by nbV) for the engine's call-back: the C2
  /// list takes each item (a null pointer for an item that is not a surface) and a working
  /// surface is made for each non-null patch among the first nbU nbV positions; positions beyond
  /// the list count as missing. Whatever an earlier call kept is dropped first. Nothing with
  /// working surfaces off or a null list; without document engine or container nothing is kept
  /// ("QORPartImported.Error.GeomFact" for the container).
  void CreateWorkingSurfaces(QORListValQORBaseUnknown_var* surfaces, int nbU, int nbV);
  /// Working surfaces off: the conversion still runs but keeps no grid.
  void DoNotCreateWorkingSurfaces() { _NoWorkingSurfaces = 1; }
  /// Appends the kept patches to out with the counts: S_OK when their number is nbU nbV, else
  /// E_FAIL; with working surfaces off nothing, 0 by 0 and S_OK.
  HRESULT GetC2Surfaces(QORListPtrQORSurface& out, int& nbU, int& nbV);
  /// The working surface at index (from 0, grid order), or null out of range.
  QORPartImportedWorkingSurface* GetOneOfWorkingSurface(int index);
  int GetNbOfWorkingSurfaces() const { return _WorkingSurfaces.Size(); }
  /// The result is closed.
  unsigned char IsClosedSurface() const { return _IsClosed; }
  /// The input is closed in U, in V.
  void IsInputClosedSurfaceUV(unsigned char& closedU, unsigned char& closedV) const;

  // --- Parameters ----------------------------------------------------------------------------
  /// Stores the affine map of [uMin, uMax] onto [UMin, UMax] and of [vMin, vMax] onto
  /// [VMin, VMax]. A zero-width input interval keeps that direction's previous scale (0 on a
  /// fresh importer, so that every parameter then maps to the low end).
  void SetNewParametrisation(double uMin, double uMax, double UMin, double UMax, double vMin,
                             double vMax, double VMin, double VMax);
  /// Stores c0 to c3 unchanged: u' = c1 u + c0, v' = c3 v + c2.
  void SetNewParametrisation(double& c0, double& c1, double& c2, double& c3);
  /// The coefficients of the importer that made the grid (the end of the first-importer chain);
  /// 0, 0, 0, 0 when none was ever set.
  void GetReparamCoeff(double& c0, double& c1, double& c2, double& c3);
  /// Applies map after the linear reparametrisation from now on.
  void StoreMappingToPlane(QORMathTransformation2D& map);
  int MappingToPlane() const { return _IsMappingToPlane; }

  // --- Face collaboration --------------------------------------------------------------------
  int NeedToChooseSurface() const { return _NeedToChooseSurface; }
  /// Lends points of the face boundary for one CreateM2Y7 call (never deleted here).
  void SetPointsToChooseSurface(QORListValQORMathPoint* points) { _PointsToChooseSurface = points; }
  /// Forgets the lent points (no delete).
  void CleanPointsToChooseSurface() { _PointsToChooseSurface = nullptr; }
  int NeedToReverseForZEQ() const { return _NeedToReverseForZEQ; }

  // --- Other members -------------------------------------------------------------------------
  /// Keeps input and the document engine, for importers converting outside the engine road.
  void PutSurfaceAndInterface(QORBaseUnknown_var& input, QORPartInterface* documentEngine);
  /// The C2 patches of input cached on its XGM surface, converting (and storing them there) when
  /// none are cached: "QORPartImportedSurface.Info.GetSurfFromXGM" or
  /// "...Info.CreateSurfForXGM" at level 2. S_OK; platform errors are raised again.
  HRESULT GetResultingSurfaceFromXGM(QORBaseUnknown_var& input, QORPartInterface* documentEngine,
                                     QORListPtrQORSurface& out, int& nbU, int& nbV,
                                     unsigned char& closedU, unsigned char& closedV);
  QORBody_var GetCreatedBody() const { return _CreatedBody; }
  int IsBodyUnusable() const { return _BodyUnusable; }
  static double GetExtrapolationLength();
  /// Keeps length only when it is greater than 0.
  static void SetExtrapolationLength(double& length);

protected:
  /// Fields as for a fresh conversion: no input, no grid, no map, every flag 0.
  QORPartImportedSurface();

  /// The placement plane of the canonical XGM builders: origin (the zero point for null), first
  /// direction the unit reference when hasReference (else the library's perpendicular to the
  /// axis), normal the unit axis, negated when direct is 0, second direction normal x first.
  /// Always S_OK.
  HRESULT CreateQORMathPlane(double* origin, double* axis, unsigned char direct,
                             unsigned char hasReference, double* reference, QORMathPlane& plane);

  /// Sends "QORPartImportedSurface.Msg.Create" (level 2) with operation and className.
  void SendEntry(const char* operation, const char* className) const;
  /// Sends "QORPartImportedSurface.Msg.ExceptionInMethod" (level 2) with operation and
  /// className.
  void SendException(const char* operation, const char* className) const;
  /// Sends key about the input's property with severity (nothing without sink).
  void SendAboutInput(const char* key, int severity) const;
  /// Sends "QORPartImported.Error.GeomFact" without property.
  void SendNoContainer() const;
  /// True when the sink exists and its level is at least level.
  bool LevelReached(int level) const;

private:
  /// Takes working surfaces over the patches of existing, a conversion of the same input made by
  /// another importer, which becomes the first importer.
  void RetrieveWorkingSurfaces(QORDXM2Surface* existing);
  /// Deletes the working surfaces and empties the C2 list.
  void DropGrid();

protected:
  // Fields, in order.
  QORBaseUnknown_var _InputSurface;
  QORPartInterface* _PartInterface = nullptr;
  QORListPtrQORPartImportedWorkingSurface _WorkingSurfaces;
  QORListPtrQORSurface _C2Surfaces;
  int _NbU = 0;
  int _NbV = 0;
  QORBody_var _CreatedBody;
  int _BodyUnusable = 0;
  int _IsReparametrised = 0;
  QORMathTransformation2D _MappingToPlane;
  int _IsMappingToPlane = 0;
  int _NeedToChooseSurface = 0;
  QORListValQORMathPoint* _PointsToChooseSurface = nullptr;
  int _NeedToReverseForZEQ = 0;
  unsigned char _CanUse2D = 0;
  unsigned char _IsClosed = 0;
  unsigned char _IsInputClosedU = 0;
  unsigned char _IsInputClosedV = 0;
  double _ReparamCoef0 = 0.0;
  double _ReparamCoef1 = 0.0;
  double _ReparamCoef2 = 0.0;
  double _ReparamCoef3 = 0.0;
  int _NoWorkingSurfaces = 0;
  QORPartImportedSurface* _FirstImporter = nullptr;

  static double _ExtrapolationLength;
};
