// Importer of a bounded exchange hyperbola arc (QORIExchangeHyperbola) as one 3D curve.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedCurve.h"

class QORCurve;
class QORPCurve;

/// The container has no 3D hyperbola: the arc O + a cosh t X + b sinh t Y is made as a p-curve on
/// a plane carrying the conic's plane (X the transverse axis, Y across it), and the curve tools
/// turn that p-curve into the 3D curve; the plane and the p-curve then leave the container unless
/// the 3D curve is built on them. Limits are the exchange parameters, or for end points the t of
/// each point's coordinate b sinh t across the axis.
class PAXDREL_EXPORT QORPartImportedHyperbola : public QORPartImportedCurve {
  QOR_DECLARE_CLASS(QORPartImportedHyperbola)
public:
  QORPartImportedHyperbola();
  ~QORPartImportedHyperbola() override;

  /// A new list (the caller owns it) holding the 3D curve made for input, with status 1. Status
  /// 3, null, for an input that is not both a hyperbola and a curve, for one without extents or
  /// end points, and at the end of the angle check that replaces the geometry when the axes
  /// cannot be read. When the modeler raises while making the arc of a hyperbola limited by end
  /// points, the straight segment between them is kept, but the input records status 2 and
  /// "QORPartImportedHyperbola.Error.Hyperbole" is sent: a segment is not the hyperbola. Null
  /// without status, with "QORPartImportedHyperbola.Error.Hyperbole", when no curve is made.
  /// Null for a null engine. Raises a QORPartError without a container
  /// ("QORPartImported.Error.GeomFact") and in the degenerate case of the angle check (status 2,
  /// "QORPartImported.Error.EntityDegener"); the modeler's error for an arc limited by
  /// parameters, and every other platform error, is raised again from this class's source.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;

protected:
  /// The 3D curve of the p-hyperbola: the curve tools' GlobalCreate3DCurve (null without the curve
  /// tools or for a null p-curve). A test importer may replace it to make the modeler raise there.
  virtual QORCurve* Make3DCurve(QORPCurve* pcurve);

private:
  /// The angle check run when the axes cannot be read: it never makes a curve.
  QORListValQORBaseUnknown_var* CheckAngles(QORBaseUnknown_var& input, QORGeoFactory* container);
};
