// Importer of an exchange intersection curve (QORIExchangeIntersectionCurve): the curve two
// support surfaces share, found through guiding points on it.
#pragma once

#include "PaxdrelExport.h"
#include "QORExchangeForward.h"
#include "QORPartImportedCurve.h"
#include "QORRawCollint.h"

class QORXGMBlendSurface;
class QORXGMSurface;

/// Two roads make the curves. The modeler road converts both supports into their C2 patches
/// through their own surface importers (the patches cached on their XGM surfaces) and runs the
/// modeler's intersection operator on the two grids, guided by the input's points; its edge
/// curves are the result. The XGM road fills the XGM intersection curve of the input and lets it
/// make the curves. QORXGMManagementForIC_NEW puts the XGM road in place of the modeler road when
/// the XGM element is there; QORXGMManagementForIC_RATTRAP makes the XGM road the rescue of a
/// failed modeler road. Each setting, like QORDXDisableToleranceOnIntCurveVertices (the input's
/// vertex tolerances are then not passed on), QORXGMParametersOnIC (the XGM curve is given the
/// points' parameters) and QORXGMInitializeOldParam (the older XGM initialisation), is read once
/// per process; QORDXRetrieveGeomKO is read at every CreateInBrastin and has the supports'
/// patches and the end points kept for the failure road.
///
/// Made only by the VRAX document's dispatcher. Statuses: 1 when curves were made; 6 for guiding
/// points that cannot guide (fewer than two, a count that is not a whole finite number or too
/// large to hold). A failed road otherwise records no status here.
class PAXDREL_EXPORT QORPartImportedIntersectionCurve : public QORPartImportedCurve {
  QOR_DECLARE_CLASS(QORPartImportedIntersectionCurve)
public:
  /// KO type codes of the kept geometry: an end point, a patch of support 1, of support 2.
  static constexpr int kKOEndPoint = 12;
  static constexpr int kKOSupport1 = 13;
  static constexpr int kKOSupport2 = 14;

  QORPartImportedIntersectionCurve();
  /// Frees the list of kept geometry (the objects stay in their container).
  ~QORPartImportedIntersectionCurve() override;

  /// The XGM intersection curve of input, made (or found) in the XGM store and filled once from
  /// the input's supports (their own importers' XGM surfaces) and guiding points; the closed
  /// byte is set when the start and end points lie within the resolution of each other. S_OK
  /// without element when there is no XGM store; E_FAIL without document engine, container, or
  /// for an input that is no intersection curve or property; the code of a failed step
  /// otherwise. A failed fill sends "QORPartImportedElement.Error.XGMinitKO" and hands the
  /// element back unfilled.
  HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                        QORXGMElement_var& element) override;
  /// A new list (the caller owns it) of the curves made for input by the road the settings
  /// choose, status 1 recorded with the last curve; a closed single result is returned as its
  /// two halves when split-if-closed is set. Null with no status without document engine or for
  /// an input that is no intersection curve or curve; null after "QORPartImported.Error.GeomFact"
  /// without container; null with status 6 (and "...IntersectionCurve.Error.IntersectioKO" from
  /// level 2) for guiding points that cannot guide. A failed road sends "...IntersectioKO" and
  /// answers an empty list or null. A platform error escaping the steps is raised again from this
  /// importer's source file.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
  /// Hands the kept geometry to the KO road (QORPartImportedRetrieveKOBodies) with its codes;
  /// nothing when none was kept.
  void RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input) override;
  using QORPartImportedCurve::RetrieveGeometry;

  /// Always a null handle: the supports are not looked up among existing surfaces.
  QORIExchangeElement_var GetExistingSurface(QORIExchangeSurface_var& surface);
  /// The point trace "[7955] - IntCurve - Array of points -" with the three coordinates, at
  /// message level 4.
  void AffichTraces(const double& x, const double& y, const double& z);

  /// The kept geometry (null until something is kept) and its KO codes, for the failure road.
  const QORListPtrQORBaseUnknown* GetGeometryKO() const { return _GeometryKO; }
  const QORRawCollint& GetGeometryKOTypes() const { return _GeometryKOTypes; }

protected:
  // The blend-boundary tests (protected so that a test subclass reaches them).
  /// Whether one surface is a blend whose support is the other: 0 with index 1 (surface 1 is the
  /// blend) or 2, 1 when not, E_FAIL for a null surface or the code of a failing query.
  HRESULT DetectBlendBoundCase(const QOR_var<QORXGMSurface>& first,
                               const QOR_var<QORXGMSurface>& second, short& index);
  /// 0 when surface is one of blend's supports, 1 when not; S_OK when the blend has no supports;
  /// E_FAIL for a null handle or the code of the supports' query.
  HRESULT DetectBlendBoundCase(const QOR_var<QORXGMBlendSurface>& blend,
                               const QOR_var<QORXGMSurface>& surface);

private:
  friend struct QORPartImportedIntersectionCurveRoads;

  /// Modeler objects kept for the failure road (support patches and end points; the container
  /// owns them, the list only points to them).
  QORListPtrQORBaseUnknown* _GeometryKO = nullptr;
  /// One KO code per entry of _GeometryKO.
  QORRawCollint _GeometryKOTypes;
};

/// A new intersection curve importer, as a QORIExchangeElement handle.
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedIntersectionCurveInstance();
