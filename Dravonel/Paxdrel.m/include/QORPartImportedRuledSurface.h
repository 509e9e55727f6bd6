// Importer of an exchange ruled surface (QORIExchangeRuledSurface) as NURBS patches ruled between
// its two profiles, one per C2 piece of the homogenised profiles.
#pragma once

#include "PaxdrelExport.h"
#include "QORCurve.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORPartImportedSurface.h"

/// Each profile is imported by the importer of its own curve type (as the single edge of its
/// loop, without C2 optimisation) and its pieces are made NURBS and concatenated into one
/// multi-form; the two are made rational together when one of them is, and brought to one degree
/// and one knot vector. The patch is linear across, from the first profile (v = 0) to the second.
/// Where the homogenised profiles are less than C2 at an interior knot both are cut there and one
/// patch is ruled per piece over [0, D] in v (D the largest distance between poles of the same
/// index); with a single patch the input's [0, 1] x [0, 1] maps onto the patch's box. The flag
/// given with the first profile at 1 reverses the second (its pieces taken from last to first,
/// each reversed), so that the rulings join the ends that face each other.
///
/// No breaking knot is reported: a surface cut into several patches trims its loops in 3D unless
/// QORDXUse2DEvenSplit118 is 1. Profiles that cross inside record status 6; the profile curves
/// made stay in the container and are handed as KO geometry when the surface fails.
class PAXDREL_EXPORT QORPartImportedRuledSurface : public QORPartImportedSurface {
  QOR_DECLARE_CLASS(QORPartImportedRuledSurface)
public:
  QORPartImportedRuledSurface();
  /// Forgets the profile curves (they stay in the container).
  ~QORPartImportedRuledSurface() override;

  /// Appends the patches (nbU of them, nbV 1). Every failure raises a QORPartError from this
  /// class's source after its status and message; a profile the curve importer found not
  /// supported (status 2 or 3) gives the ruled surface status 4.
  void CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) override;
  /// The profile curves made so far, each as a wire body of the KO geometry (type 3).
  void RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input) override;
  using QORPartImportedSurface::RetrieveGeometry;

  /// The modeler curves of one profile, each made NURBS (an entry whose conversion failed is
  /// null), as a new list the caller owns; null when the curve has no importer (status 4 on the
  /// ruled surface) or the importer made nothing. Every curve the importer made is kept in the
  /// profile curves.
  QORListValQORBaseUnknown_var* CreateBasicCurve(QORBaseUnknown_var& curve);
  /// The multi-form of one profile: its NURBS pieces in order (null entries left out), the joint
  /// poles of two pieces farther apart than the container's length tolerance moved to their
  /// middle, then concatenated. Invalid when no piece is left.
  QORFrFNurbsMultiForm CreateProfil(QORListValQORBaseUnknown_var*& curves);

  /// The curves the profile importers made, first profile then second, in the order made.
  const QORListPtrQORCurve& GetProfileCurves() const { return _ProfileCurves; }

private:
  QORListPtrQORCurve _ProfileCurves;
};
