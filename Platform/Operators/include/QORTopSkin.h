// A skin body: one face on a surface, over its current limits or a given box.
#pragma once

#include "QORBody.h"
#include "QOROperator.h"
#include "QORSurLimits.h"

class QORSurface;

/// Makes a body of one shell holding one face on the surface, bounded by the surface's current
/// limits (or the box given to the factory, in the surface's (u, v)). The face's surface is the
/// given surface (QORFace::GetSurface answers it while it stays in the container).
///
/// Run answers QORRunOk (GetResult: a new body in the container, held by it and by the
/// operator), QORRunInvalidInput (a surface without geometry, an empty, NaN or flat box) or
/// QORRunKernelFailure; after a failure GetResult is null.
class QORTopSkin : public QOROperator {
  QOR_DECLARE_CLASS(QORTopSkin)
public:
  ~QORTopSkin() override;

  /// The skin body, or null.
  QORBody* GetResult() const { return _result.Ptr(); }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORTopSkin* QORCreateTopSkin(QORGeoFactory*, QORTopData*, QORSurface*,
                                      const QORSurLimits*);
  QORTopSkin(QORGeoFactory* container, QORTopData* data, QORSurface* surface,
             const QORSurLimits* limits);

  QOR_var<QORSurface> _surface;
  QORSurLimits _limits;
  bool _hasLimits;
  QORBody_var _result;
};

/// A new skin operator on surface (a surface of container), over limits (null: the surface's
/// current limits when Run starts); the operator holds its inputs and copies the limits. The
/// caller removes it. Null for a null container or surface, or a surface of another container.
QORTopSkin* QORCreateTopSkin(QORGeoFactory* container, QORTopData* data, QORSurface* surface,
                             const QORSurLimits* limits = nullptr);
/// The same factory under its other spelling.
inline QORTopSkin* QORPGMCreateTopSkin(QORGeoFactory* container, QORTopData* data,
                                       QORSurface* surface, const QORSurLimits* limits = nullptr) {
  return QORCreateTopSkin(container, data, surface, limits);
}

class QORCell;

/// A new body of container (held by it) of one shell holding the face of face, a face cell of
/// any body: the same kernel face, so its surface, edges and vertices are shared with that body,
/// and the new face answers the same surface object. The topological data and the mode are
/// accepted for compatibility. Null for a null container, a null or detached cell, a cell that is
/// not a face, or a kernel failure.
QORBody* CreateBodyMonoShellMonoFace(QORCell* face, QORGeoFactory* container, QORTopData* data,
                                     int mode);
