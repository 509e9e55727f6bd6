// Importer of an exchange plane (QORIExchangePlane) as one modeler plane, a grid of 1 by 1.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedSurface.h"

/// The only surface importer whose CreateInBrastin makes the surface itself; CreateC2, the
/// engine's call-back, takes the plane from it. The exchange (u, v) reach the plane's own
/// parameters through the mapping to a plane, which carries the in-plane shift of an origin moved
/// into the model and the reversal of an element opposed to its geometry, so p-curves land where
/// the exchange puts them.
class PAXDREL_EXPORT QORPartImportedPlane : public QORPartImportedSurface {
  QOR_DECLARE_CLASS(QORPartImportedPlane)
public:
  QORPartImportedPlane();
  ~QORPartImportedPlane() override;

  /// The base map unchanged (linear map, then the mapping to the plane).
  void GetNewParams(int n, double* newParams, double* oldParams) override;
  /// Appends the plane of CreateInBrastin and sets 1 by 1; leaves 0 by 0 without plane.
  void CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) override;
  /// A new list (the caller owns it) holding the plane made in the engine's container, kept as
  /// the grid; null for a null engine, an input that is not an exchange plane and surface, or
  /// no plane made. Messages without level test: "QORPartImported.Error.GeomFact" (no container),
  /// "QORPartImportedSurface.Error.RecupData" (unreadable data), "QORPartImportedPlane.Error.
  /// Plane" (plane not kept). A platform error is raised again from this class's source.
  ///
  /// An origin beyond the model size is moved to the foot of the perpendicular from the world
  /// origin. With the tangents at (0, 0) the plane's directions are the unit tangents (the second
  /// negated for an element opposed to its geometry), can-use-2D is set and the exchange box,
  /// mapped like the p-curves, bounds the plane; without them the library's directions, no 2D,
  /// and when the origin moved the limits of an unbounded plane. Without box the plane spans
  /// -10 M to 10 M (brought into the container's limits) and its area is not reported.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
  /// The XGM plane of the input (from its origin and unit tangents, or from its normal), filled
  /// once per identifier: S_OK; E_FAIL when the input is not a plane with an identifier or no
  /// store exists. A fill failure sends "QORPartImportedElement.Error.XGMinitKO" (level 2).
  HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                        QORXGMElement_var& element) override;
};
