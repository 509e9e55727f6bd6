// Turns the geometry left by a failed element into open KO bodies of the document engine.
#pragma once

#include "PaxdrelExport.h"
#include "QORBaseUnknown.h"
#include "QORListPtr.h"
#include "QORVar.h"

class QORExchangeErr;
class QORPartInterface;
class QORRawCollint;

/// A short-lived helper of the failure roads: made on the stack with the document engine, the
/// failed element and the message sink, asked to Run once or a few times, then destroyed. Each
/// geometry becomes a body of its own (a skin over a whole surface, a wire on a curve or p-curve,
/// a vertex body on a point) that is handed to the engine's KO operations; the bodies live in the
/// part's container and belong to the engine's KO features.
class PAXDREL_EXPORT QORPartImportedRetrieveKOBodies {
public:
  /// Geometry kinds handed to the engine with each body.
  enum Kind : int { KindPoint = 0, KindSurface = 1, KindPCurve = 2, KindCurve = 3 };
  /// The code a geometry gets when the caller gives none; codes kPCurveCodeA and kPCurveCodeB
  /// make a geometry count as a p-curve whatever it is.
  static constexpr int kDefaultCode = 1;
  static constexpr int kPCurveCodeA = 7;
  static constexpr int kPCurveCodeB = 8;

  /// Keeps the engine and sink (not owned; the sink may be null) and a reference on input.
  QORPartImportedRetrieveKOBodies(QORPartInterface* documentEngine, QORBaseUnknown_var& input,
                                  QORExchangeErr* sink);
  /// Forgets the engine and sink, releases the input.
  virtual ~QORPartImportedRetrieveKOBodies();
  QORPartImportedRetrieveKOBodies(const QORPartImportedRetrieveKOBodies&) = delete;
  QORPartImportedRetrieveKOBodies& operator=(const QORPartImportedRetrieveKOBodies&) = delete;

  /// Makes one body per surface, p-curve, curve or point of geometry, in order (null entries and
  /// objects of any other kind are skipped and not handed over), and hands each to the engine:
  /// CreateOpenBodyGeomKo(body, input, kind, number, first, 1) when the general options' full
  /// topology mode answers 1, else CreateDatumFeatureGeomKo(body, input, kind, number, first, 1,
  /// code, null, null, false, false). number counts surfaces, curves and p-curves apart (a point
  /// takes the last number handed over + 1); first is 1 for the first body handed over only.
  /// codes[i] is the code of geometry i; without codes, or beyond their end, kDefaultCode. A
  /// body the modeler could not make is handed over as a null handle, so the numbering is the
  /// same whatever the modeler made. The engine's RetourBodyPrincipal ends every run that got
  /// past the capability test. Makes nothing when the engine's CanCreateConstrGeomInBodyKO
  /// answers false. A platform error met on the way sends
  /// "QORPartImportedFace.Warning.ExcListGeomKO" (message level 2) and ends the run. Always 1;
  /// a missing engine is a fatal assertion (QORFatalError).
  int Run(QORListPtr<QORBaseUnknown>& geometry, QORRawCollint* codes);
  /// Run on a one-entry list of geometry with code.
  int Run(QORBaseUnknown* geometry, int code);

private:
  QORPartInterface* _PartInterface;
  QORBaseUnknown_var _InputElement;
  QORExchangeErr* _ExchangeErr;
};
