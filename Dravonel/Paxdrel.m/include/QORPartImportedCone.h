// Importer of an exchange cone (QORIExchangeCone) as modeler cone patches on one nappe of the
// double cone or on both, each made as two angular halves by default.
#pragma once

#include "PaxdrelExport.h"
#include "QORGeoFactory.h"
#include "QORMathTransformation2D.h"
#include "QORPartImportedSurface.h"

class QORCone;

/// The exchange parameters are the angle u (radians) and the height v along the axis; the
/// modeler cone's are (Rm u, v / cos a), Rm the medium radius of the patch and a the half angle,
/// in the frame (origin, reference direction, axis x reference, axis), the axis turned round for
/// a cone that narrows along it. The double cone's nappe beyond the apex is made in the second
/// frame, mirrored through the apex (origin 2 D beyond the origin along -Z, D = R / tan a, with
/// -Y and -Z): its point at angle pi - u and rule length -s - 2 R / sin a is the first frame's
/// point at (u, s). Only patches of the first nappe carry the class map and knots; with a patch
/// of the second nappe among them loops are trimmed in 3D.
class PAXDREL_EXPORT QORPartImportedCone : public QORPartImportedSurface {
  QOR_DECLARE_CLASS(QORPartImportedCone)
public:
  /// Asks the face for boundary points (they vote between the nappes).
  QORPartImportedCone();
  /// Frees the breaking knots.
  ~QORPartImportedCone() override;

  /// The base map, then the class map (Rm u, v / cos a).
  void GetNewParams(int n, double* newParams, double* oldParams) override;
  /// The first importer's answer for a reusing importer. Otherwise one knot in U when the first
  /// nappe was made as two halves with the reference direction known; else count 0 and knots as
  /// passed.
  void GetBreakingKnots(int direction, int& count, double*& knots) override;
  /// Appends, in grid order (angular half as U, nappe as V), the halves of the nappe that the
  /// exchange box lies on (2 by 1), or without a box of the nappe the face's points vote for, or
  /// of both (2 by 2); with the split mode 0, one patch of that nappe (1 by 1). Nothing for an
  /// input that is not an exchange cone and surface; unreadable data send
  /// "QORPartImportedSurface.Error.RecupData", no container "QORPartImported.Error.GeomFact", a
  /// box across the apex "QORPartImportedCone.Error.ConeRelimitation", and no patch made
  /// "QORPartImportedCone.Error.Cone" (counts 0 by 0, the patches made removed). A platform
  /// error is reported with "QORPartImportedSurface.Msg.ExceptionInMethod" and raised again.
  void CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) override;
  /// The XGM cone of the input (rule lengths +-10 model sizes), placed by its origin, axis,
  /// expanding flag and reference direction (else its normal at (0, 0)), filled once per
  /// identifier: S_OK; E_FAIL for a null engine or container, an input that is not a cone with
  /// a property; the failure of the identifier or the store otherwise. A fill failure sends
  /// "QORPartImportedElement.Error.XGMinitKO" (level 2).
  HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                        QORXGMElement_var& element) override;

private:
  /// The vote of the lent points between the two candidates: 1 the first, 2 the second, 0 both
  /// (no vote, a tie, a null container or a platform error).
  int ChooseCone(QORGeoFactory_var& container, QORCone* cone1, QORCone* cone2);

protected:
  // Fields of the canonical importers, in order.
  /// Applied after the base map: (Rm u, v / cos a) for a first nappe with its reference known.
  QORMathTransformation2D _ParamTransformation;
  /// 2 when split in two along that direction with the knot kept, else 0.
  int _NbSplitU = 0;
  int _NbSplitV = 0;
  /// The one knot of each direction (array new), or null.
  double* _BreakingKnotsU = nullptr;
  double* _BreakingKnotsV = nullptr;
};
