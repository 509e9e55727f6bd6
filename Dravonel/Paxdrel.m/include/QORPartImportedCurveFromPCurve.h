// Importer of an exchange 3D curve given as a p-curve on a surface (QORIExchangeCurveFromPCurve),
// through the XGM curve on surface that the p-curve's own importer fills.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedCurve.h"

/// The curve's XGM element (a curve on surface, QORXGMSPCurve) holds the XGM p-curve of the
/// exchange p-curve, made by the importer of the p-curve's type with its support; the modeler 3D
/// curves come from that element: its own curves when it makes them, else its converted curve
/// (the exact trace on a plane, the curve fitted on the surface within the resolution
/// elsewhere). Made only by the document engine's dispatcher, never by the factory table.
class PAXDREL_EXPORT QORPartImportedCurveFromPCurve : public QORPartImportedCurve {
  QOR_DECLARE_CLASS(QORPartImportedCurveFromPCurve)
public:
  QORPartImportedCurveFromPCurve();
  ~QORPartImportedCurveFromPCurve() override;

  /// The XGM curve on surface of input, filled once with the XGM element of its p-curve and the
  /// input's end points, then linked to input: S_OK (also when it was filled before, and when the
  /// input answers S_OK without p-curve: the element is then linked unfilled). E_FAIL for a null
  /// engine, an input that is no curve from a p-curve or has no property, no XGM store or no
  /// importer for the p-curve's type; the failing code of the identifier, the store, the
  /// p-curve's data or its XGM element otherwise (the element is handed out unlinked and
  /// "QORPartImportedElement.Error.XGMinitKO" is sent from level 2).
  HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                        QORXGMElement_var& element) override;
  /// A new list of the 3D curves the XGM element makes, status 1 with the last of them; null
  /// without status when the element makes none ("[7968]" at level 4), for a null engine, without
  /// container ("QORPartImported.Error.GeomFact" through the process-wide sink) or without XGM
  /// element ("QORPartImportedElement.Error.XGMinitKO"). A platform error sends
  /// "QORPartImportedSurface.Msg.ExceptionInMethod" (level 2) and is raised again.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
  /// Hands the curve converted by the last CreateInBrastin (when there is one) to the KO-body
  /// builder with the type code 10; the element's own curves are not handed.
  void RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input) override;
  using QORPartImportedCurve::RetrieveGeometry;

  /// The modeler curve the last CreateInBrastin converted from the XGM curve itself, or null.
  QORBaseUnknown_var _ConvertedCurve;
};

/// The dispatcher's maker of the importer: a new QORPartImportedCurveFromPCurve seen as
/// QORIExchangeElement, the handle holding the only reference; null when it cannot be allocated.
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedCurveFromPCurveInstance();
