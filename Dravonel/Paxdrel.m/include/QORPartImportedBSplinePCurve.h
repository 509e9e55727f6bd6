// Importer of an exchange B-spline p-curve (QORIExchangeBSplinePCurve) as modeler p-curves on the
// C2 patches of its support, cut at the support's breaking knots and at its own breaks.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedPCurve.h"

class QORFrFNurbsMultiForm;

/// The input's poles are mapped into the support's grid (GetNewParams), the NURBS is clamped,
/// raised to the minimum degree when it is not C2, relimited to the exchange extents (reversed for
/// an element opposed to its geometry), reparametrised for C1, broken at the support's breaking
/// knots into one piece per patch crossed, optimised towards C2 when the import options ask for
/// it, cut at its remaining breaks (QORDXCnCutter, isNearlyC2) and made one p-curve per piece on
/// the piece's patch. A two-pole input goes to the p-line importer when p-line detection is on.
///
/// Statuses: 6 without support or with counts that cannot describe a B-spline (negative, too
/// large, knot count not poles + degree + 1 nor one period, degree below 1); 2 when the modeler
/// raises while the NURBS is made, reparametrised, broken or cut (no p-curve is left then). A
/// successful import records nothing itself. The patches used and the p-curves made are kept,
/// with codes 9 and 8, for the KO road (the two-argument RetrieveGeometry).
class PAXDREL_EXPORT QORPartImportedBSplinePCurve : public QORPartImportedPCurve {
  QOR_DECLARE_CLASS(QORPartImportedBSplinePCurve)
public:
  /// KO codes of the geometry kept for the KO road.
  static constexpr int kKOPCurve = 8;
  static constexpr int kKOSurface = 9;

  QORPartImportedBSplinePCurve();
  /// Empties and deletes the KO list.
  ~QORPartImportedBSplinePCurve() override;

  /// The XGM p-NURBS of input with its unmapped data, its extents (unless
  /// QORDXDontSetPCurveParamExtents) and the XGM element of its own support. Filled once; E_FAIL
  /// for an input that is no B-spline p-curve, otherwise the last answer of the chain
  /// ("QORPartImportedElement.Error.XGMinitKO" from level 2 when the fill failed).
  HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                        QORXGMElement_var& element) override;
  /// A new list (the caller owns it) of the p-curves made for input on the support's patches; an
  /// empty list when the pieces fall on patches without surface or the support keeps no working
  /// surface; null when nothing can be made (see the statuses above; no pole or no knot records
  /// none). Without container: "QORPartImported.Error.GeomFact" and a QORPartError. Platform
  /// errors are absorbed ("QORPartImportedBSplinePCurve.Error.BSplinePCrvExc").
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
  /// The base's KO hand-over, then this importer's own KO list with its codes.
  void RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input) override;
  using QORPartImportedPCurve::RetrieveGeometry;

private:
  /// The C2 optimisation of one piece when the import options ask for it (the new optimiser on
  /// the piece's patch, else or on failure the old one); form may be replaced. 1 for a null
  /// form, else 0; deviation -1.0 when nothing was measured.
  int ComputeC2Optimisation(QORIExchangeProperty_var property, int rational,
                            QORFrFNurbsMultiForm*& form, double& deviation, int& surfaceIndex);
  /// Cuts form into pieces of the given continuity (the cut's mode, forced to C1 for the rest of
  /// the process when the modeler's geometric checker asks for it): 0 with count new pieces in
  /// pieces (the caller frees them), the counts of pieces C2 and not; non-zero on failure.
  int CutCnNew(QORFrFNurbsMultiForm* form, int continuity, QORGeoFactory* container,
               QORFrFNurbsMultiForm**& pieces, int& count, int& notC2, int& c2);
  /// One p-curve per piece on the patch of surfaceIndex, appended to list; every piece and then
  /// the array are freed. 1 (nothing done) without list, support or pieces, else 0.
  int CreatePCurvesOnSurface(int surfaceIndex, int count, QORFrFNurbsMultiForm** pieces,
                             QORGeoFactory* container, QORIExchangeProperty_var property,
                             QORListValQORBaseUnknown_var*& list);
  /// The relimitation to the input's extents (snapped onto the knots within the resolution).
  /// false when the form has no knot range.
  bool Relimit(QORFrFNurbsMultiForm& form, const QORBaseUnknown_var& input, short closed,
               short periodic, double resolution);
  /// Sends key about property when the sink's level reaches level (with that severity).
  void Send(const QORIExchangeProperty_var& property, const char* key, int level) const;

  /// KO geometry (not referenced) and its codes; null until first needed.
  QORListPtrQORBaseUnknown* _KOList = nullptr;
  QORRawCollint _KOCodes;
};
