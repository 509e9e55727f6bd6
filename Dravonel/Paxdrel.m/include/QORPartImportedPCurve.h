// Base of every importer of an exchange p-curve: the list of p-curves an edge use asks for on the
// C2 patches of its support, the split of a single closed result, the domain check, the 3D
// fallback through the XGM model and the hand-over of geometry to the KO road.
#pragma once

#include "PaxdrelExport.h"
#include "QORIExchangePCurve.h"
#include "QORPartImportedElement.h"
#include "QORRawCollint.h"
#include "QORXGMPCurve.h"

class QORCurve;
class QORExchangeErr;
class QORPartImportedSurface;
class QORSurLimits;

/// A p-curve importer makes no M2 object of its own (CreateM2Y7 keeps the element's null answer).
/// The edge-use importer that drives it gives it the importer of the support surface
/// (SetSurfaceSupport), sets the split-if-closed flag for a one-edge loop, then asks for the
/// p-curves with CreateListOfPCurves; when it answers 0 or no list, the edge use takes the 3D
/// road through ConvertExchPCurveToCurve. The p-curves are made on the support's C2 patches in
/// the document engine's container (which owns them); the lists returned belong to the caller.
///
/// The class is never made by itself: derived importers supply CreateInBrastin.
class PAXDREL_EXPORT QORPartImportedPCurve : public QORPartImportedElement {
  QOR_DECLARE_CLASS(QORPartImportedPCurve)
public:
  /// Tags of the failure road's geometries: a p-curve, or the 3D curve made from it.
  static constexpr int kTagPCurve = 2;
  static constexpr int kTagCurve = 3;

  /// Every field empty or zero; no trace.
  QORPartImportedPCurve();
  /// Empties and deletes the KO geometry list when there is one; the support surface importer is
  /// neither released nor deleted.
  ~QORPartImportedPCurve() override;

  // --- Overrides of the element ---------------------------------------------------------------
  /// A new list (the caller owns it) of the modeler p-curves (QORPCurve) made for input on the
  /// support's C2 patches in the document engine's container, or null when nothing was made.
  /// Whether the input's status is recorded is each derived importer's choice.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override = 0;
  /// The failure road: appends the p-curves of CreateListOfPCurves to geometry, each tagged 2 in
  /// tags, and answers 0 (text [7223]); without a list, appends the 3D curve of the input (as
  /// ConvertExchPCurveToCurve makes it) tagged 3 when one is made ([7220], then [7221] or
  /// [7222]) and answers 1, whether or not a curve was appended.
  int RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input,
                       QORListPtrQORBaseUnknown& geometry, QORRawCollint& tags) override;
  /// Hands the KO geometry list, when one exists, to a KO-body builder with its type codes.
  void RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input) override;

  // --- Virtual operations, in slot order after those of the element ---------------------------
  /// 1. Gives xgmPCurve, made by the caller for input (an exchange p-curve), the XGM element of
  /// the input's own support surface, made through an importer of that surface's type from the
  /// document engine. S_OK when the support was set; otherwise the failing code (E_FAIL for a
  /// null handle, engine or importer) with "QORPartImportedPCurve.Error.XGMinitKO" from level 2.
  virtual HRESULT InitializeXGMPCurve(const QORBaseUnknown_var& input,
                                      QORPartInterface*& documentEngine,
                                      QORXGMPCurve_var& xgmPCurve);

  // --- Services -------------------------------------------------------------------------------
  /// The importer of the surface the p-curves are made on (not owned, not referenced; it must
  /// outlive every call that uses it).
  void SetSurfaceSupport(QORPartImportedSurface* support) { _SupportSurface = support; }
  QORPartImportedSurface* GetSurfaceSupport() const { return _SupportSurface; }
  /// Asks for a single result as two halves, closed or not.
  void SplitIfClosed() { _SplitIfClosed = 1; }

  /// Records the affine map sending u0 to U0 and u1 to U1 as the map of the curve parameter.
  void SetNewParametrisation(double u0, double u1, double U0, double U1);
  /// t through that map; t itself before any SetNewParametrisation.
  double GetNewParam(double t) const;

  /// The p-curves of input for an edge use: CreateInBrastin, the curve tools' cleaner when the
  /// options give a clean-curve mode, a single p-curve split in two halves (the copy first) when
  /// the split-if-closed flag is set or it is closed, then the domain check. list receives the
  /// new list (the caller owns it; null when nothing was made); domain grows by the (u, v) box of
  /// every p-curve accepted. Answers 1 when the p-curves may be used as they are (also with a
  /// null engine, list then untouched, and with a null list), 0 when the caller must take the 3D
  /// road: an empty list, a p-curve out of its patch's limits while the options' FullTopoMode
  /// answers 0, or the setting QORDXForceEvaluation3D.
  unsigned char CreateListOfPCurves(QORPartInterface* documentEngine, QORBaseUnknown_var& input,
                                    QORListValQORBaseUnknown_var*& list, QORSurLimits& domain);

  /// The modeler 3D curve (the trace in space) of pcurve, made in the document engine's
  /// container through the XGM element that an importer of the p-curve's type builds; the
  /// container owns it. Null for a null p-curve, engine or container, or when no importer or XGM
  /// element answers. sink (may be null) receives text [7918] from level 2.
  static QORCurve* ConvertExchPCurveToCurve(QORIExchangePCurve_var pcurve,
                                            QORPartInterface* documentEngine, QORExchangeErr* sink);

private:
  /// The domain check of CreateListOfPCurves on list with sink: 1 for a null list.
  static unsigned char ValidatePCurves(QORListValQORBaseUnknown_var* list,
                                       QORGeoFactory_var& container, QORSurLimits& domain,
                                       QORExchangeErr* sink);

public:
  // Fields, in order. The edge-use importer writes _SplitIfClosed directly.
  /// Not read or written by the p-curve importers.
  QORBaseUnknown_var _InputPCurve;
  /// Not used by the p-curve importers (the engine is passed to each operation).
  QORPartInterface* _PartInterface = nullptr;
  /// See SetSurfaceSupport.
  QORPartImportedSurface* _SupportSurface = nullptr;
  /// 1 once SetNewParametrisation was called.
  int _IsReparametrised = 0;
  /// 1: a single resulting p-curve is split in two halves, closed or not; 0: only a closed one.
  int _SplitIfClosed = 0;

protected:
  /// The map of SetNewParametrisation: scale t + offset.
  double _Offset = 0.0;
  double _Scale = 0.0;
  /// Geometry for the two-argument RetrieveGeometry (owned; null unless a caller fills it).
  QORListPtrQORBaseUnknown* _KOGeometry = nullptr;
  /// One type code per entry of _KOGeometry.
  QORRawCollint _KOTypes;
};
