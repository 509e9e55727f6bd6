// Importer of a bounded exchange parabola arc (QORIExchangeParabola) as one 3D curve.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedCurve.h"

/// The container has no 3D parabola: the arc O + v^2 / (2 p) X + v Y (X along the axis vector,
/// p twice its length, the focal distance) is made as a p-curve on a plane carrying the conic's
/// plane, and the curve tools turn that p-curve into the 3D curve; the plane and the p-curve
/// then leave the container unless the 3D curve is built on them. Limits are the exchange
/// parameters (the v coordinate), or for end points the v of each point's projection on the
/// plane.
class PAXDREL_EXPORT QORPartImportedParabola : public QORPartImportedCurve {
  QOR_DECLARE_CLASS(QORPartImportedParabola)
public:
  QORPartImportedParabola();
  ~QORPartImportedParabola() override;

  /// A new list (the caller owns it) holding the 3D curve made for input, with status 1. Status
  /// 3, null, for an input that is not both a parabola and a curve and for one without extents
  /// or end points. Null without status for a null engine, for no container (the element's sink
  /// receives "QORPartImported.Error.GeomFact") and when no curve is made
  /// ("QORPartImportedParabola.Error.Parabole"). The points and operators of the end-point
  /// projections leave the container once read. Every platform error is raised again from this
  /// class's source.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
};
