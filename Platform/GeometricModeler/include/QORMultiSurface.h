// Grid of surfaces taken as one: the input of the operators that work across patches.
#pragma once

#include "QORGeometry.h"
#include "QORSurLimits.h"
#include "QORSurface.h"

#include <vector>

/// nbU x nbV surfaces (patches, expected C2 by the operators; not checked) in a grid, in the
/// order the surface importers and the M2 engine give them: u-major, v fastest. Counted from 0,
/// patch (iU, iV) is at list position iU nbV + iV + 1; GetPatch counts from 1 over the same order
/// ((iU - 1) nbV + iV). Each patch takes part with its current limits or with the box given for
/// it. The multi-surface holds one reference on
/// every patch.
///
/// A multi-surface is made by its constructor and is not put in a container: the caller owns its
/// creation reference and releases it when done (a container may adopt it as a root when it must
/// be saved; it is then saved with its patches as used objects). It answers only these
/// operations, not the QORSurface ones.
class QORMultiSurface : public QORGeometry {
  QOR_DECLARE_CLASS(QORMultiSurface)
public:
  /// An empty multi-surface (0 x 0), as CreateItself makes it.
  QORMultiSurface();
  /// The grid of surfaces (see the class comment); limits, when not null, holds one box per
  /// patch in the same order, an empty box meaning the patch's current limits. Counts below 1,
  /// a list or limits of another size than nbU nbV, or a null patch give an empty (0 x 0)
  /// multi-surface (IsValid false).
  QORMultiSurface(int nbU, int nbV, const QORListPtrQORSurface& surfaces,
                  const std::vector<QORSurLimits>* limits = nullptr);
  ~QORMultiSurface() override;
  QORMultiSurface(const QORMultiSurface&) = delete;
  QORMultiSurface& operator=(const QORMultiSurface&) = delete;

  /// Whether the grid holds at least one patch.
  bool IsValid() const { return !_patches.empty(); }
  /// Numbers of patches along u and v (0 for an empty multi-surface).
  int GetNbU() const { return _nbU; }
  int GetNbV() const { return _nbV; }
  /// Patch (iU, iV), 1-based (held by the multi-surface; no reference added); null out of range.
  QORSurface* GetPatch(int iU, int iV) const;
  /// The limits patch (iU, iV) takes part with: its box, or its current limits; empty out of
  /// range.
  QORSurLimits GetPatchLimits(int iU, int iV) const;
  /// Whether the grid closes on itself along u (the last column meets the first) or along v.
  void SetClosedU(bool closed) { _closedU = closed; }
  void SetClosedV(bool closed) { _closedV = closed; }
  bool IsClosedU() const { return _closedU; }
  bool IsClosedV() const { return _closedV; }

  /// QORKindMultiSurface.
  int GetKindCode() const override;
  /// The patches.
  void CollectUsedObjects(std::vector<QORIHRXObject*>& used) const override;

private:
  int Index(int iU, int iV) const;

  int _nbU = 0;
  int _nbV = 0;
  std::vector<QORSurface_var> _patches;
  std::vector<QORSurLimits> _limits;
  bool _closedU = false;
  bool _closedV = false;
};

using QORMultiSurface_var = QOR_var<QORMultiSurface>;
