// Importer of an exchange B-spline curve (QORIExchangeBSplineCurve) as modeler NURBS curves, each
// curvature-continuous (C2) unless the continuity cutting asks for less.
#pragma once

#include "PaxdrelExport.h"
#include "QORCrvParam.h"
#include "QORExchangeForward.h"
#include "QORGeoFactory.h"
#include "QORPartImportedCurve.h"

#include <vector>

class QORFrFNurbsMultiForm;
class QORNurbsCurve;

/// The conversion is one pipeline on a free-form multi-form: the exchange data read and clamped,
/// a too-low degree raised, the parameter spread by arc length when a C2 optimisation is asked,
/// the form cut down to the exchange curve's own limits (its extents mapped through the knot
/// tables, or its end points found on the curve), optimised, checked, reversed for an element
/// opposed to its geometry, cut into continuous pieces that become NURBS curves, cleaned for a
/// free curve when the options ask, and a closed single result split in two when asked.
///
/// Statuses it records itself: 6 for unreadable counts (no pole or knot, negative counts, a knot
/// count that fits no reading of the poles, a degree below 1), 2 for a failure of the
/// reparametrisation, relimitation or optimisation and for a curve the NURBS quality check
/// rejects. A success records nothing: the caller records status 1.
class PAXDREL_EXPORT QORPartImportedBSplineCurve : public QORPartImportedCurve {
  QOR_DECLARE_CLASS(QORPartImportedBSplineCurve)
public:
  QORPartImportedBSplineCurve();
  /// Frees the knot tables.
  ~QORPartImportedBSplineCurve() override;

  /// The XGM NURBS curve of input, filled once from the exchange data with its end points.
  /// E_FAIL for an input that is no B-spline curve; the code of the store, of the data queries or
  /// of the fill otherwise. An input without pole or knot leaves the element unfilled.
  HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                        QORXGMElement_var& element) override;
  /// A new list (the caller owns it) of the NURBS curves made for input in the document
  /// engine's container, in the input's order (reversed for an element opposed to its
  /// geometry). Null with the statuses above, or with none for a null engine, an input that is
  /// no B-spline, data that make no form, or a relimitation that fails. A platform error (no
  /// container, a failed cut) is raised again from this class's source.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
  /// The next conversions skip the C2 optimisation (the arc-length spread included).
  void SetNoOptimize() override;

  // The knot tables of the last conversion: entry i of both is the same distinct knot before
  // and after the arc-length spread, so together they map the exchange parameter onto the
  // form's (ComputeNewParam).
  const std::vector<double>& GetOldKnots() const { return _OldKnots; }
  const std::vector<double>& GetNewKnots() const { return _NewKnots; }
  int GetKnotCount() const { return _KnotCount; }

private:
  /// Cuts form into NURBS curves of container at continuity (forced to C1 with the nearly-C2
  /// mode for the rest of the process when the modeler checks continuity); curves receives a
  /// new array of count curves (the caller frees it). 0 done, 1 nothing made, else the cut's
  /// own failure code.
  short CutCnNew(QORFrFNurbsMultiForm* form, short continuity, QORGeoFactory* container,
                 QORNurbsCurve**& curves, int& count, int& c1Pieces, int& c2Pieces, short closed);

  // --- Relimitation (its own source) ------------------------------------------------------------
  /// Cuts form down to the limits of curve: its extents mapped onto the form's parameter
  /// (mapping not 0) or its end points found on the form's curve; closed receives the closure
  /// the cut should honour. 0 done (form possibly replaced, the old one deleted), 1 or 2 failure.
  short ActiveSplit(QORFrFNurbsMultiForm*& form, QORIExchangeBSplineCurve_var& curve,
                    QORPartInterface* documentEngine, short& closed, int mapping);
  /// The parameter of point on curve: 1 found (or the nearer end after a search that found
  /// nothing at all), 0 not found, -1 without document engine or container.
  short GetCrvParam(QORPartInterface* documentEngine, const double point[3], QORNurbsCurve* curve,
                    QORCrvParam& param);
  /// Closed or inverted limits: 1 the curve is closed (merged limits become its whole range, a
  /// limit at one end moves to the other), 0 not closed (the limits are exchanged) or nothing to
  /// check, -1 without curve.
  short CheckLimits(QORGeoFactory_var& container, QORNurbsCurve* curve, double& start, double& end,
                    const QORCrvParam& startLimit, const QORCrvParam& endLimit);
  /// An edge that passes through the closure point of a closed curve: 1 the limits moved or the
  /// curve was rebuilt from start through the closure to end (curve then designates the new
  /// curve), 0 nothing to do, -1 failure.
  short CheckClosurePointOnEdge(QORGeoFactory_var& container, QORNurbsCurve*& curve,
                                QORCrvParam& start, QORCrvParam& end, QORCrvParam& startLimit,
                                QORCrvParam& endLimit);
  /// The form's parameter of the exchange parameter through the knot tables: 0 mapped into out,
  /// 1 not mapped (no tables, or a degenerate span).
  short ComputeNewParam(double parameter, double& out) const;
  /// The knot of form nearest to parameter (the upper one on a tie), the signed and absolute
  /// distances to it; nothing written without form or knot vector.
  void FindNearestKnot(const QORFrFNurbsMultiForm* form, double parameter, double& knot,
                       double& offset, double& distance) const;

  /// Distinct knot values of the clamped (and degree-raised) form, before the arc-length spread.
  std::vector<double> _OldKnots;
  /// The same knots after the spread (as many entries).
  std::vector<double> _NewKnots;
  /// Number of entries of both tables.
  int _KnotCount = 0;
  /// 1 after SetNoOptimize.
  unsigned char _NoOptimize = 0;
  /// The exchange property of the curve being relimited, borrowed while ActiveSplit runs (the
  /// messages of the relimitation speak about it).
  QORBaseUnknown* _Relimited = nullptr;
};
