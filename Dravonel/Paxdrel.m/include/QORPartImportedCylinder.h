// Importer of an exchange cylinder (QORIExchangeCylinder) as one modeler cylinder, or two halves
// side by side along the angle.
#pragma once

#include "PaxdrelExport.h"
#include "QORMathTransformation2D.h"
#include "QORPartImportedSurface.h"

/// The exchange parameters are (angle, height); the modeler cylinder's are (radius x angle,
/// height), in the frame (origin, radial direction at angle 0, axis x radial, axis). When the
/// input gives its normal at (0, 0) that normal fixes the radial direction, the class map scales
/// the angle by the radius and the knot between the halves is kept, so p-curves can be laid on
/// the patches; otherwise none of the three is known and loops are trimmed in 3D.
class PAXDREL_EXPORT QORPartImportedCylinder : public QORPartImportedSurface {
  QOR_DECLARE_CLASS(QORPartImportedCylinder)
public:
  /// Closed in U, the input too.
  QORPartImportedCylinder();
  /// Frees the breaking knot.
  ~QORPartImportedCylinder() override;

  /// The base map, then the class map (r u, v).
  void GetNewParams(int n, double* newParams, double* oldParams) override;
  /// Direction 1 only: one knot when the cylinder was split in two with its normal known (the
  /// halves' shared boundary, r pi for a full turn); else count 0 and knots as passed. Never
  /// forwards to a first importer.
  void GetBreakingKnots(int direction, int& count, double*& knots) override;
  /// Appends one cylinder (1 by 1) over the exchange box, or two halves (2 by 1) when the split
  /// mode is on (1 when no options are set) and the box is a full turn from 0 (within the
  /// angular tolerance); the box is [0, 2 pi] x +-10 M when withheld or with QORDXPLYX set.
  /// Nothing without document engine (counts untouched), for an input that is not an exchange
  /// cylinder and surface, unreadable data ("QORPartImportedSurface.Error.RecupData"), no
  /// container ("QORPartImported.Error.GeomFact") or a cylinder the container refuses
  /// ("QORPartImportedCylinder.Error.Cylinder"). Platform errors are absorbed after
  /// "QORPartImportedSurface.Msg.ExceptionInMethod".
  void CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) override;
  /// The XGM cylinder of the input, placed by its origin, axis and normal at (0, 0), given the
  /// exchange box, filled once per identifier: S_OK; E_FAIL for a null engine or container, an
  /// input that is not a cylinder with an identifier, or no store. A fill failure sends
  /// "QORPartImportedElement.Error.XGMinitKO" (level 2).
  HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                        QORXGMElement_var& element) override;

protected:
  // Fields of the canonical importers, in order.
  /// Applied after the base map: (r u, v) once the normal is known, else the identity.
  QORMathTransformation2D _ParamTransformation;
  /// 2 when split with the knot kept, 1 when made as one patch, 0 before (or split without
  /// knot).
  int _NbSplitU = 0;
  /// The one knot between the halves (array new), or null.
  double* _BreakingKnotsU = nullptr;
};
