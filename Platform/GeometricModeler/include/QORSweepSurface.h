// Swept surfaces of the modeler: a profile moved along a path, and the circular sweep (a pipe of
// constant radius); each may carry its NURBS representation.
#pragma once

#include "QORSurface.h"

class QORCurve;
class QORNurbsSurface;

/// A profile swept along a path, the profile's frame following the path's corrected Frenet frame.
/// u runs along the profile and v along the path (v at its low limit is the profile itself), on
/// the ranges of the kernel's sweep (not the curves' own parameters); made with the sweep's whole
/// domain as limits. The surface holds a
/// reference on its path and profile (none when made from an existing surface) and on its NURBS
/// representation: a QORNurbsSurface root of the same container, made before the sweep, with the
/// points of the piece in use (the sweep's limits at creation) on the B-spline's own parameters
/// (the sweep's where the conversion is polynomial), or none when the piece cannot be converted.
class QORSweepSurface : public QORSurface {
  QOR_DECLARE_CLASS(QORSweepSurface)
public:
  ~QORSweepSurface() override;

  /// The NURBS representation (held by the sweep; no reference added), or null.
  QORNurbsSurface* GetNurbsSurface() const;
  /// The path and the profile (held by the sweep; no reference added); null when the sweep was
  /// made from an existing surface, and the profile always null for a circular sweep.
  QORCurve* GetPath() const;
  QORCurve* GetProfile() const;

protected:
  QORSweepSurface();
};

/// The concrete sweep (late type "QORSweepSurfaceHRX").
class QORSweepSurfaceHRX : public QORSweepSurface {
  QOR_DECLARE_CLASS(QORSweepSurfaceHRX)
public:
  QORSweepSurfaceHRX();
  ~QORSweepSurfaceHRX() override;
  /// QORKindSweepSurface.
  int GetKindCode() const override;
};

/// A circle of constant radius swept along a path, in the planes normal to it: u runs around the
/// circle (its angle, from a start direction the kernel chooses), v along the path.
class QORCircularSweep : public QORSweepSurface {
  QOR_DECLARE_CLASS(QORCircularSweep)
public:
  ~QORCircularSweep() override;
  /// The radius of the swept circle; NaN when made from an existing surface or without geometry.
  double GetRadius() const;

protected:
  QORCircularSweep();
};

/// The concrete circular sweep (late type "QORCircularSweepHRX").
class QORCircularSweepHRX : public QORCircularSweep {
  QOR_DECLARE_CLASS(QORCircularSweepHRX)
public:
  QORCircularSweepHRX();
  ~QORCircularSweepHRX() override;
  /// QORKindCircularSweep.
  int GetKindCode() const override;
};

using QORSweepSurface_var = QOR_var<QORSweepSurface>;
using QORSweepSurfaceHRX_var = QOR_var<QORSweepSurfaceHRX>;
using QORCircularSweep_var = QOR_var<QORCircularSweep>;
using QORCircularSweepHRX_var = QOR_var<QORCircularSweepHRX>;
