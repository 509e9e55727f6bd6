// Importer of an exchange sphere (QORIExchangeSphere) as one modeler sphere, or four patches side
// by side along the meridian angle.
#pragma once

#include "PaxdrelExport.h"
#include "QORMathTransformation2D.h"
#include "QORPartImportedSurface.h"

/// The exchange parameters are (longitude, latitude) in radians; the modeler sphere's are their
/// arc lengths (r longitude, r latitude), in the frame (centre, reference direction, axis x
/// reference, axis). The class map scales both parameters by the radius, and the knots between
/// the four quarter patches of a split are kept, so p-curves are laid on the patches.
class PAXDREL_EXPORT QORPartImportedSphere : public QORPartImportedSurface {
  QOR_DECLARE_CLASS(QORPartImportedSphere)
public:
  /// Closed, in U and in V for the input.
  QORPartImportedSphere();
  /// Frees the breaking knots.
  ~QORPartImportedSphere() override;

  /// The base map, then the class map (r u, r v).
  void GetNewParams(int n, double* newParams, double* oldParams) override;
  /// The first importer's answer for a reusing importer. Otherwise direction 1 only: the three
  /// knots r pi/2, r pi, r 3pi/2 when the sphere was split in four; else count 0 and knots as
  /// passed.
  void GetBreakingKnots(int direction, int& count, double*& knots) override;
  /// Appends one sphere (1 by 1) over the exchange box (full sphere when withheld), or four
  /// quarter patches (4 by 1) when the split mode is on (1 when no options are set) and the
  /// meridian range is exactly [0, 2 pi]. Nothing for an input that is not an exchange sphere and
  /// surface; unreadable data or reference direction send "QORPartImportedSurface.Error.RecupData",
  /// no engine or container "QORPartImported.Error.GeomFact", a sphere the container refuses
  /// "QORPartImportedSphere.Error.Sphere" (the quarters made are removed). A platform error is
  /// reported with "QORPartImportedSurface.Msg.ExceptionInMethod" and raised again.
  void CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) override;
  /// The XGM sphere of the input over the full sphere, placed by its centre, axis and reference
  /// direction (a reference that cannot be read becomes (1, 0, 0)), filled once per identifier:
  /// S_OK; E_FAIL for an input that is not a sphere with an identifier, or no store. A fill
  /// failure sends "QORPartImportedElement.Error.XGMinitKO" (level 2).
  HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                        QORXGMElement_var& element) override;

protected:
  // Fields of the canonical importers, in order.
  /// Applied after the base map: (r u, r v) once a conversion read the radius, else the identity.
  QORMathTransformation2D _ParamTransformation;
  /// 4 when split in four with the knots kept, 1 when made as one patch, 0 before.
  int _NbSplitU = 0;
  /// The three knots between the quarters (array new), or null.
  double* _BreakingKnotsU = nullptr;
};
