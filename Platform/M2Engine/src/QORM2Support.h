// Private to the transfer: the one kernel surface that an M2 surface's grid of C2 patches stands
// for, and where each patch's (u, v) lies on it.
#pragma once

#include <Geom_Surface.hxx>
#include <gp_Vec2d.hxx>

#include <string>
#include <vector>

class QORDXM2Surface;
class QORSurface;

/// The support of a face. Every (u, v) here is the kernel's: a patch's kernel (u, v) plus its
/// offset is the support's kernel (u, v) of the same point.
struct QORM2Support {
  Handle(Geom_Surface) surface;
  /// The face's domain: the union of the patches' limits.
  double u1 = 0.0, u2 = 0.0, v1 = 0.0, v2 = 0.0;
  /// +1 when the modeler normal of the patches is the kernel's D1U ^ D1V, -1 when opposite.
  double normalSign = 1.0;
  /// Periods of the support in its kernel parameters (0: not periodic nor closed on the domain);
  /// a B-spline closed on the domain has the domain's width as period.
  double periodU = 0.0, periodV = 0.0;
  std::vector<const QORSurface*> patches;
  std::vector<Handle(Geom_Surface)> kernels;
  std::vector<gp_Vec2d> offsets;
  /// The patch when the grid has one (the face then answers it as its surface).
  QORSurface* single = nullptr;

  /// Index of the patch a p-curve lies on: the patch itself, or a patch on the same kernel
  /// surface; -1 when the p-curve's support is not one of the support's patches.
  int Locate(const QORSurface* support) const;
  /// Whether the domain spans a whole period in u (v).
  bool IsClosedU() const;
  bool IsClosedV() const;
};

/// Builds the support of surface: one patch as it is; patches that are pieces of one kernel
/// surface (the same handle, or equal planes, cylinders, cones, spheres, tori, surfaces of
/// revolution of one profile about one axis, extrusions of one directrix along one direction) as
/// that surface; any other grid joined into one B-spline surface, each patch that is not a
/// B-spline approximated on its own parameters within tolerance first (see QORMMMEngine). False with why set when
/// the grid is incomplete, its patches do not tile one rectangle of parameters, or they do not
/// make one surface within tolerance.
bool QORM2BuildSupport(const QORDXM2Surface& surface, double tolerance, QORM2Support& out,
                       std::string& why);
