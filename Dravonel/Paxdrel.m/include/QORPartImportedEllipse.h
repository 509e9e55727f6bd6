// Importer of an exchange ellipse or elliptic arc (QORIExchangeEllipse) as modeler curves.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedCurve.h"

/// Makes a modeler elliptic arc, the whole ellipse, or the whole ellipse as two halves [0, pi]
/// and [pi, 2 pi] when split-if-closed is set. The created ellipses keep the exchange
/// parametrisation: the angle t of O + r1 cos t D1 + r2 sin t D2 (nothing requires r1 >= r2), so
/// no 1D reparametrisation is kept. When the modeler refuses an open arc, the arc is made as a
/// rational Bezier NURBS curve of degree 5 on the same interval (not parametrised by the angle).
/// Statuses: 1 made, 2 refused by the modeler, 6 invalid data.
class PAXDREL_EXPORT QORPartImportedEllipse : public QORPartImportedCurve {
  QOR_DECLARE_CLASS(QORPartImportedEllipse)
public:
  QORPartImportedEllipse();
  ~QORPartImportedEllipse() override;

  /// A new list (the caller owns it) of the curves made for input: one arc, the whole ellipse
  /// (_IsClosed set, "[7404] - Ellipse - Is Closed" at level 4) or its two halves. Null without
  /// status for a null engine or an input that is no exchange ellipse or no exchange curve. Null
  /// with status 6 for a radius that is zero, negative or not finite, a centre or direction that
  /// is not finite or directions that are parallel ("QORPartImportedEllipse.Error.InvalidEllipse"),
  /// and for limits that are equal on an open arc, not finite or more than a turn apart
  /// ("QORPartImportedEllipse.Error.EllipseWrongParam"). A modeler refusal (error 131080) that
  /// reaches the end records status 2 and leaves no curve of the input in the container. Any other
  /// platform error (no container: "QORPartImported.Error.GeomFact"; no curve made:
  /// "QORPartImportedEllipse.Error.Ellipse") is raised again once the curves made are removed.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
  /// The XGM ellipse of input: the whole ellipse, or, when the input gives end points farther
  /// apart than the resolution, the arc from the angle of its start point to that of its end
  /// point. Filled once; E_FAIL for an input that is no ellipse, else the code of the store or the
  /// fill ("QORPartImportedElement.Error.XGMinitKO" for a failed fill).
  HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                        QORXGMElement_var& element) override;

  /// The rational Bezier arc of degree degree of the ellipse about centre (x, y) whose first
  /// coordinate is scaled by a2 and second by a1, from angle start to angle end, turned by
  /// rotation: degree + 1 poles as (x, y) pairs in poles (2 (degree + 1) doubles) and degree + 1
  /// weights. Arrays passed in (null or from an earlier call) are freed with delete[]; the new
  /// ones are allocated with new[] and belong to the caller. Only degrees 2 (for a sweep below
  /// pi), 4 (below 2 pi) and 5 (up to 2 pi) are defined: any other degree gives the end poles and
  /// weights only, the others left at 0.
  static void ConvertDataToData2D(double a1, double a2, const double centre[2], double start,
                                  double end, double rotation, int degree, double*& poles,
                                  double*& weights);
};
