// The support of an M2 face: its grid of C2 patches as one kernel surface.
#include "QORM2Support.h"

#include "QORDXM2Surface.h"
#include "QORSurface.h"
#include "QORSurfaceKernel.h"

#include <GeomConvert_ApproxSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Curve.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <algorithm>
#include <cmath>

namespace {

// Angle under which two directions are one, and the relative width under which two parameter
// intervals are one (patch limits come from the same conversion, so they agree to rounding).
constexpr double kAngularTolerance = 1e-9;
constexpr double kRelativeParameterTolerance = 1e-9;

// The added 1 keeps the tolerance from vanishing on narrow ranges: width 0 gives 1e-9, width 999
// gives 1e-6.
double ParameterTolerance(double width) {
  return kRelativeParameterTolerance * (1.0 + std::abs(width));
}

// The limits are in the kernel's parameters, which for an exchanged patch (swapUV) are not in the
// order of the modeler's U and V.
struct Patch {
  const QORSurface* surface = nullptr;
  const QORSurfaceKernel* kernel = nullptr;
  double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
};

// Compares the parameter frame, not just the shape: a cylinder whose origin slides along its axis
// is the same in space but has shifted v. The Y direction is tested too because a left-handed
// frame can share its axis and X direction with a right-handed one.
bool SameFrame(const gp_Ax3& a, const gp_Ax3& b, double tolerance) {
  return a.Location().Distance(b.Location()) <= tolerance &&
         a.Direction().IsEqual(b.Direction(), kAngularTolerance) &&
         a.XDirection().IsEqual(b.XDirection(), kAngularTolerance) &&
         a.YDirection().IsEqual(b.YDirection(), kAngularTolerance);
}

// Profile or directrix samples compared, and the approximation of a swept or other patch as a
// B-spline: its degree, span count and the grid its deviation is checked at.
constexpr int kCurveSamples = 20;
constexpr int kApproxMaxDegree = 9;
constexpr int kApproxMaxSegments = 64;
constexpr int kApproxCheckSamples = 10;

// Whether two kernel curves are the same curve with the same parameters (sampled over the
// parameters both have, a bounded interval when they are unbounded).
bool SameCurve(const Handle(Geom_Curve) & a, const Handle(Geom_Curve) & b, double tolerance) {
  if (a == b)
    return true;
  if (a.IsNull() || b.IsNull())
    return false;
  double t1 = std::max(a->FirstParameter(), b->FirstParameter());
  double t2 = std::min(a->LastParameter(), b->LastParameter());
  // OpenCASCADE marks an unbounded parameter with a finite number of the order of 1e100, so
  // isfinite alone would miss it. Such curves are compared on [0, 1].
  if (!std::isfinite(t1) || !std::isfinite(t2) || std::abs(t1) > 1e100 || std::abs(t2) > 1e100) {
    t1 = 0.0;
    t2 = 1.0;
  }
  // Curves without a common parameter range count as different; a NaN bound ends here too.
  if (!(t2 >= t1))
    return false;
  // Both curves are evaluated at the same parameter, at 21 points, so curves of one shape but
  // different parameters are told apart. That matters because p-curve traces keep their (u, v) on
  // the surface chosen.
  for (int i = 0; i <= kCurveSamples; ++i) {
    const double t = t1 + (t2 - t1) * i / kCurveSamples;
    if (a->Value(t).Distance(b->Value(t)) > tolerance)
      return false;
  }
  return true;
}

// Whether two kernel surfaces are the same surface with the same parameters.
bool SameGeometry(const Handle(Geom_Surface) & a, const Handle(Geom_Surface) & b,
                  double tolerance) {
  if (a == b)
    return true;
  // From here on both surfaces have the same type, so the casts of b below succeed whenever the
  // cast of a does.
  if (a->DynamicType() != b->DynamicType())
    return false;
  if (auto pa = Handle(Geom_Plane)::DownCast(a)) {
    auto pb = Handle(Geom_Plane)::DownCast(b);
    return SameFrame(pa->Position(), pb->Position(), tolerance);
  }
  if (auto ca = Handle(Geom_CylindricalSurface)::DownCast(a)) {
    auto cb = Handle(Geom_CylindricalSurface)::DownCast(b);
    return SameFrame(ca->Position(), cb->Position(), tolerance) &&
           std::abs(ca->Radius() - cb->Radius()) <= tolerance;
  }
  if (auto ka = Handle(Geom_ConicalSurface)::DownCast(a)) {
    auto kb = Handle(Geom_ConicalSurface)::DownCast(b);
    // The semi-angle is an angle, so it is held to the angular tolerance while the radii use the
    // length tolerance.
    return SameFrame(ka->Position(), kb->Position(), tolerance) &&
           std::abs(ka->RefRadius() - kb->RefRadius()) <= tolerance &&
           std::abs(ka->SemiAngle() - kb->SemiAngle()) <= kAngularTolerance;
  }
  if (auto sa = Handle(Geom_SphericalSurface)::DownCast(a)) {
    auto sb = Handle(Geom_SphericalSurface)::DownCast(b);
    return SameFrame(sa->Position(), sb->Position(), tolerance) &&
           std::abs(sa->Radius() - sb->Radius()) <= tolerance;
  }
  if (auto ta = Handle(Geom_ToroidalSurface)::DownCast(a)) {
    auto tb = Handle(Geom_ToroidalSurface)::DownCast(b);
    return SameFrame(ta->Position(), tb->Position(), tolerance) &&
           std::abs(ta->MajorRadius() - tb->MajorRadius()) <= tolerance &&
           std::abs(ta->MinorRadius() - tb->MinorRadius()) <= tolerance;
  }
  if (auto ra = Handle(Geom_SurfaceOfRevolution)::DownCast(a)) {
    auto rb = Handle(Geom_SurfaceOfRevolution)::DownCast(b);
    // The axis origin is compared as a point, so a shift along the axis counts as different even
    // though the axis line is the same. The profile must agree in its parameters as well, since
    // they are the surface's v.
    return ra->Location().Distance(rb->Location()) <= tolerance &&
           ra->Direction().IsEqual(rb->Direction(), kAngularTolerance) &&
           SameCurve(ra->BasisCurve(), rb->BasisCurve(), tolerance);
  }
  if (auto ea = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(a)) {
    auto eb = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(b);
    // The directrix gives u and the direction gives v, so no frame is left to compare.
    return ea->Direction().IsEqual(eb->Direction(), kAngularTolerance) &&
           SameCurve(ea->BasisCurve(), eb->BasisCurve(), tolerance);
  }
  // B-spline surfaces reach this point: unless they are one and the same object they count as
  // different, and the patches are joined as B-splines.
  return false;
}

// The patch's piece as a B-spline surface on the same kernel parameters: the B-spline itself, or
// the approximation of any other surface within tolerance (checked on a grid). Null when the
// kernel gives none within tolerance.
Handle(Geom_BSplineSurface) AsBSplinePiece(const Patch& patch, double tolerance,
                                           std::string& why) {
  // A B-spline is returned as it is, shared with the patch and not cut to its limits;
  // PreparedPiece copies and cuts it.
  Handle(Geom_BSplineSurface) bspline = Handle(Geom_BSplineSurface)::DownCast(patch.kernel->surface);
  if (!bspline.IsNull())
    return bspline;
  // The approximation needs a bounded surface, and a cylinder or a plane is unbounded; the trim
  // also keeps the effort within the patch.
  Handle(Geom_RectangularTrimmedSurface) piece = new Geom_RectangularTrimmedSurface(
      patch.kernel->surface, patch.u1, patch.u2, patch.v1, patch.v2);
  GeomConvert_ApproxSurface approx(piece, tolerance, GeomAbs_C2, GeomAbs_C2, kApproxMaxDegree,
                                   kApproxMaxDegree, kApproxMaxSegments, 0);
  // The kernel can report a result that misses the tolerance, so having one is not enough and the
  // grid below checks it.
  if (!approx.HasResult() || approx.Surface().IsNull()) {
    why = "a patch could not be approximated by a B-spline surface";
    return Handle(Geom_BSplineSurface)();
  }
  Handle(Geom_BSplineSurface) result = approx.Surface();
  // Checks 11 by 11 points, the borders included. Both surfaces are evaluated at the same (u, v),
  // so a result with the right shape but drifting parameters is refused too; traces would
  // otherwise land in the wrong place.
  for (int i = 0; i <= kApproxCheckSamples; ++i)
    for (int j = 0; j <= kApproxCheckSamples; ++j) {
      const double u = patch.u1 + (patch.u2 - patch.u1) * i / kApproxCheckSamples;
      const double v = patch.v1 + (patch.v2 - patch.v1) * j / kApproxCheckSamples;
      if (result->Value(u, v).Distance(piece->Value(u, v)) > tolerance) {
        why = "a patch is not a B-spline surface within tolerance";
        return Handle(Geom_BSplineSurface)();
      }
    }
  return result;
}

// How far apart two parameters are, up to whole periods (period 0: not periodic).
double OffsetModuloPeriod(double offset, double period) {
  // Brings the offset to within half a period of 0: with period 6, an offset of 12 gives 0 and 5
  // gives -1. Without a period the offset stays as it is, so a shift then shows in full.
  if (period <= 0.0)
    return offset;
  return offset - period * std::round(offset / period);
}

// A copy of the patch's piece [u1, u2] x [v1, v2], clamped, its knots moved by (du, dv).
Handle(Geom_BSplineSurface) PreparedPiece(const Handle(Geom_BSplineSurface) & source,
                                          const Patch& patch, const gp_Vec2d& offset) {
  // The copy protects the patch's own surface, because the cut and the opening below work in
  // place.
  Handle(Geom_BSplineSurface) piece = Handle(Geom_BSplineSurface)::DownCast(source->Copy());
  double a1, a2, b1, b2;
  piece->Bounds(a1, a2, b1, b2);
  // Cuts when the patch uses less than the whole surface. A periodic surface is cut too, as its
  // limits may start anywhere in the period.
  if (piece->IsUPeriodic() || piece->IsVPeriodic() || patch.u1 > a1 || patch.u2 < a2 ||
      patch.v1 > b1 || patch.v2 < b2)
    piece->Segment(patch.u1, patch.u2, patch.v1, patch.v2);
  // A direction still periodic after the cut is opened, since JoinU needs end knots with degree +
  // 1 copies.
  if (piece->IsUPeriodic())
    piece->SetUNotPeriodic();
  if (piece->IsVPeriodic())
    piece->SetVNotPeriodic();
  if (offset.X() == 0.0 && offset.Y() == 0.0)
    return piece;
  // Adding one number to all knots of a direction moves its parameters and leaves the shape alone,
  // so poles, weights and multiplicities are carried over unchanged into a new surface.
  TColgp_Array2OfPnt poles(1, piece->NbUPoles(), 1, piece->NbVPoles());
  piece->Poles(poles);
  TColStd_Array1OfReal uKnots(1, piece->NbUKnots()), vKnots(1, piece->NbVKnots());
  TColStd_Array1OfInteger uMults(1, piece->NbUKnots()), vMults(1, piece->NbVKnots());
  piece->UKnots(uKnots);
  piece->VKnots(vKnots);
  piece->UMultiplicities(uMults);
  piece->VMultiplicities(vMults);
  for (int i = uKnots.Lower(); i <= uKnots.Upper(); ++i)
    uKnots(i) += offset.X();
  for (int i = vKnots.Lower(); i <= vKnots.Upper(); ++i)
    vKnots(i) += offset.Y();
  if (piece->IsURational() || piece->IsVRational()) {
    TColStd_Array2OfReal weights(1, piece->NbUPoles(), 1, piece->NbVPoles());
    piece->Weights(weights);
    return new Geom_BSplineSurface(poles, weights, uKnots, vKnots, uMults, vMults, piece->UDegree(),
                                   piece->VDegree());
  }
  return new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, piece->UDegree(),
                                 piece->VDegree());
}

// The last argument makes the multiplicity a target instead of an increase: a knot with 1 copy in
// target and 2 in source ends with 2, not 3. Calling this both ways therefore gives the two
// surfaces the same V knots.
void InsertVKnotsOf(const Handle(Geom_BSplineSurface) & target,
                    const Handle(Geom_BSplineSurface) & source, double knotTolerance) {
  for (int i = 1; i <= source->NbVKnots(); ++i)
    target->InsertVKnot(source->VKnot(i), source->VMultiplicity(i), knotTolerance, Standard_False);
}

// b joined after a along U: a's last U knot is b's first, their V knot ranges are one. The joint
// knot is then removed as far as the shape allows within tolerance (C2 patches lose it). Null
// when the two do not meet within tolerance.
Handle(Geom_BSplineSurface)
    JoinU(const Handle(Geom_BSplineSurface) & a0, const Handle(Geom_BSplineSurface) & b0,
          double tolerance, std::string& why) {
  Handle(Geom_BSplineSurface) a = Handle(Geom_BSplineSurface)::DownCast(a0->Copy());
  Handle(Geom_BSplineSurface) b = Handle(Geom_BSplineSurface)::DownCast(b0->Copy());
  // The degrees are made equal before knots are compared, because raising a degree raises the
  // multiplicities. Both inputs are copied above, as this and the knot insertion work in place.
  const int uDegree = std::max(a->UDegree(), b->UDegree());
  const int vDegree = std::max(a->VDegree(), b->VDegree());
  a->IncreaseDegree(uDegree, vDegree);
  b->IncreaseDegree(uDegree, vDegree);
  double au1, au2, av1, av2, bu1, bu2, bv1, bv2;
  a->Bounds(au1, au2, av1, av2);
  b->Bounds(bu1, bu2, bv1, bv2);
  const double knotTolerance = ParameterTolerance(au2 - au1 + bu2 - bu1);
  // The knots are not moved here. PreparedPiece has already put each patch at its place in the
  // grid, so what is left should be rounding; anything larger is refused.
  if (std::abs(av1 - bv1) > ParameterTolerance(av2 - av1) ||
      std::abs(av2 - bv2) > ParameterTolerance(av2 - av1) || std::abs(au2 - bu1) > knotTolerance) {
    why = "neighbouring patches do not share their parameter range";
    return Handle(Geom_BSplineSurface)();
  }
  // Order counts: b receives the knots of a after a has received those of b, so both end with the
  // union and their pole rows can be paired one to one.
  InsertVKnotsOf(a, b, ParameterTolerance(av2 - av1));
  InsertVKnotsOf(b, a, ParameterTolerance(av2 - av1));
  const int nA = a->NbUPoles(), nB = b->NbUPoles(), nV = a->NbVPoles();
  // With degree + 1 copies of the end knot, the last row of poles of a and the first of b lie on
  // the common side, which is what the comparison of poles below relies on.
  if (b->NbVPoles() != nV || a->UMultiplicity(a->NbUKnots()) != uDegree + 1 ||
      b->UMultiplicity(1) != uDegree + 1) {
    why = "neighbouring patches cannot be matched";
    return Handle(Geom_BSplineSurface)();
  }
  const bool rational =
      a->IsURational() || a->IsVRational() || b->IsURational() || b->IsVRational();
  // Rational weights are defined up to a common factor, so b is rescaled to match a. If a has
  // weight 2 at the joint and b has 1, the ratio is 2 and the weights of b are doubled, which does
  // not change its shape.
  const double ratio = rational ? a->Weight(nA, 1) / b->Weight(1, 1) : 1.0;
  for (int j = 1; j <= nV; ++j) {
    if (a->Pole(nA, j).Distance(b->Pole(1, j)) > tolerance) {
      why = "neighbouring patches do not meet along their common side";
      return Handle(Geom_BSplineSurface)();
    }
    // The pole test alone is not enough: with the same poles but other weights, the two sides
    // would be different curves between their ends. The allowance is 1e-6 of the weight of a.
    if (rational && std::abs(a->Weight(nA, j) - ratio * b->Weight(1, j)) >
                        kRelativeParameterTolerance * std::abs(a->Weight(nA, j)) * 1e3) {
      why = "neighbouring rational patches do not meet along their common side";
      return Handle(Geom_BSplineSurface)();
    }
  }

  // The common knot is counted once. Two cubic pieces with 2 knots and 4 poles each give 3 knots
  // and 7 poles; multiplicities 4, 3, 4 add up to 11, which is 7 + 3 + 1 as a B-spline requires.
  const int nUKnots = a->NbUKnots() + b->NbUKnots() - 1;
  TColStd_Array1OfReal uKnots(1, nUKnots), vKnots(1, a->NbVKnots());
  TColStd_Array1OfInteger uMults(1, nUKnots), vMults(1, a->NbVKnots());
  for (int i = 1; i <= a->NbUKnots(); ++i) {
    uKnots(i) = a->UKnot(i);
    uMults(i) = a->UMultiplicity(i);
  }
  // Both sides clamped with degree + 1 copies: joined they keep degree copies (a C0 joint).
  uMults(a->NbUKnots()) = uDegree;
  // Starts at the second knot of b, as its first one is the last of a, already stored.
  for (int i = 2; i <= b->NbUKnots(); ++i) {
    uKnots(a->NbUKnots() + i - 1) = b->UKnot(i);
    uMults(a->NbUKnots() + i - 1) = b->UMultiplicity(i);
  }
  a->VKnots(vKnots);
  a->VMultiplicities(vMults);
  TColgp_Array2OfPnt poles(1, nA + nB - 1, 1, nV);
  TColStd_Array2OfReal weights(1, nA + nB - 1, 1, nV);
  for (int j = 1; j <= nV; ++j) {
    for (int i = 1; i <= nA; ++i) {
      poles(i, j) = a->Pole(i, j);
      weights(i, j) = a->Weight(i, j);
    }
    // The first row of poles of b is dropped and the last row of a stands for both, so b may move
    // at the joint by up to the tolerance.
    for (int i = 2; i <= nB; ++i) {
      poles(nA + i - 1, j) = b->Pole(i, j);
      weights(nA + i - 1, j) = ratio * b->Weight(i, j);
    }
  }
  Handle(Geom_BSplineSurface) joined =
      rational ? new Geom_BSplineSurface(poles, weights, uKnots, vKnots, uMults, vMults, uDegree,
                                         vDegree)
               : new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, uDegree, vDegree);
  const int joint = a->NbUKnots();
  // Tries the strongest reduction first: m = 0 removes the knot, 1 leaves one copy, and so on. If
  // none holds within tolerance the joint keeps its degree copies and the surface is just C0
  // there.
  for (int m = 0; m < uDegree; ++m)
    if (joined->RemoveUKnot(joint, m, tolerance))
      break;
  return joined;
}

// Exchanges U and V, joins along U and exchanges back, so the rules of JoinU hold here with the
// directions swapped. The copies are needed because ExchangeUV works in place.
Handle(Geom_BSplineSurface)
    JoinV(const Handle(Geom_BSplineSurface) & a, const Handle(Geom_BSplineSurface) & b,
          double tolerance, std::string& why) {
  Handle(Geom_BSplineSurface) ea = Handle(Geom_BSplineSurface)::DownCast(a->Copy());
  Handle(Geom_BSplineSurface) eb = Handle(Geom_BSplineSurface)::DownCast(b->Copy());
  ea->ExchangeUV();
  eb->ExchangeUV();
  Handle(Geom_BSplineSurface) joined = JoinU(ea, eb, tolerance, why);
  if (!joined.IsNull())
    joined->ExchangeUV();
  return joined;
}

// Reads the support's surface and its ranges, so both must be set before the call. A periodic
// surface gives its period even when the support covers part of it; whether the support itself
// closes is for IsClosedU and IsClosedV.
void SetPeriods(QORM2Support& support) {
  const Handle(Geom_Surface)& s = support.surface;
  const double eps = ParameterTolerance(support.u2 - support.u1);
  if (s->IsUPeriodic())
    support.periodU = s->UPeriod();
  else if (s->IsUClosed()) {
    double a1, a2, b1, b2;
    s->Bounds(a1, a2, b1, b2);
    // A surface that closes without being periodic gets a period only if the support covers its
    // whole range; a part of it does not meet itself.
    if (std::abs(a1 - support.u1) <= eps && std::abs(a2 - support.u2) <= eps)
      support.periodU = a2 - a1;
  }
  const double epsV = ParameterTolerance(support.v2 - support.v1);
  if (s->IsVPeriodic())
    support.periodV = s->VPeriod();
  else if (s->IsVClosed()) {
    double a1, a2, b1, b2;
    s->Bounds(a1, a2, b1, b2);
    if (std::abs(b1 - support.v1) <= epsV && std::abs(b2 - support.v2) <= epsV)
      support.periodV = b2 - b1;
  }
}

} // namespace

int QORM2Support::Locate(const QORSurface* support) const {
  if (!support)
    return -1;
  // The modeler's surface is looked for first, because several patches may share one kernel
  // surface and their offsets can differ. The kernel surface then finds a support given as another
  // modeler object on the same geometry; there the first match is taken.
  for (std::size_t i = 0; i < patches.size(); ++i)
    if (patches[i] == support)
      return static_cast<int>(i);
  const QORSurfaceKernel* kernel = QORKernelOf(support);
  if (!kernel || kernel->surface.IsNull())
    return -1;
  for (std::size_t i = 0; i < kernels.size(); ++i)
    if (kernels[i] == kernel->surface)
      return static_cast<int>(i);
  return -1;
}

bool QORM2Support::IsClosedU() const {
  // A half cylinder has period 2π but a range of π, so it is not closed. The tolerance absorbs the
  // rounding of a range added up from patch widths.
  return periodU > 0.0 && u2 - u1 >= periodU - ParameterTolerance(periodU);
}

bool QORM2Support::IsClosedV() const {
  return periodV > 0.0 && v2 - v1 >= periodV - ParameterTolerance(periodV);
}

bool QORM2BuildSupport(const QORDXM2Surface& surface, double tolerance, QORM2Support& out,
                       std::string& why) {
  // Earlier content is dropped at once. When the function returns false, out may be partly filled
  // and must not be used.
  out = QORM2Support();
  int nbU = 0, nbV = 0;
  const QORListPtrQORSurface* list = surface.GetSurfaces(nbU, nbV);
  if (!list || list->Size() == 0) {
    why = "the surface has no patch";
    return false;
  }
  // The product is taken in 64 bits so that large counts cannot overflow and match the list size
  // by accident.
  if (nbU < 1 || nbV < 1 || static_cast<long long>(nbU) * nbV != list->Size()) {
    why = "the counts of patches along U and V do not match the patches given";
    return false;
  }
  std::vector<Patch> patches;
  for (int k = 1; k <= list->Size(); ++k) {
    Patch patch;
    patch.surface = (*list)[k];
    patch.kernel = QORKernelOf(patch.surface);
    if (!patch.kernel || patch.kernel->surface.IsNull()) {
      why = "a patch of the grid is missing or has no geometry";
      return false;
    }
    patch.u1 = patch.kernel->uFirst;
    patch.u2 = patch.kernel->uLast;
    patch.v1 = patch.kernel->vFirst;
    patch.v2 = patch.kernel->vLast;
    // The negated comparisons refuse NaN along with empty or reversed ranges. Finite limits are
    // needed because the widths are added up below.
    if (!(patch.u2 > patch.u1) || !(patch.v2 > patch.v1) || !std::isfinite(patch.u1) ||
        !std::isfinite(patch.u2) || !std::isfinite(patch.v1) || !std::isfinite(patch.v2)) {
      why = "a patch of the grid has empty or unbounded limits";
      return false;
    }
    patches.push_back(patch);
  }
  // The grid runs along the modeler's U and V; patches whose kernel parameters are exchanged
  // (surfaces of revolution: the kernel's u is the angle, the modeler's V) are laid out by
  // their kernel's parameters: the grid is taken transposed.
  const bool swapped = patches.front().kernel->swapUV;
  // One exchanged patch among others that are not would leave the grid without a common u
  // direction.
  for (const Patch& patch : patches)
    if (patch.kernel->swapUV != swapped) {
      why = "the patches do not share the order of their parameters";
      return false;
    }
  // A single row or column reads the same in both layouts, so its patches stay put and just the
  // counts are swapped. In a grid of 2 by 3, patch (1, 0) stands at index 3; transposed to 3 by 2
  // it is (0, 1) at index 1.
  if (swapped && nbU > 1 && nbV > 1) {
    std::vector<Patch> transposed;
    for (int j = 0; j < nbV; ++j)
      for (int i = 0; i < nbU; ++i)
        transposed.push_back(patches[static_cast<std::size_t>(i) * static_cast<std::size_t>(nbV) +
                                     static_cast<std::size_t>(j)]);
    patches.swap(transposed);
  }
  if (swapped)
    std::swap(nbU, nbV);
  // The second index varies fastest. nbV is read through a reference, so the lookup follows the
  // counts as they are after the swap.
  auto at = [&](int i, int j) -> const Patch& {
    return patches[static_cast<std::size_t>(i) * static_cast<std::size_t>(nbV) +
                   static_cast<std::size_t>(j)];
  };

  // Columns share their u range, rows their v range; the grid tiles one rectangle.
  std::vector<double> uStart(static_cast<std::size_t>(nbU)), vStart(static_cast<std::size_t>(nbV));
  // Starts are laid end to end from the first patch. Patches on [0, 1] and [0, 2] start at 0 and
  // 1, and the grid ends at 3. Within a column the widths must agree but the starts need not: the
  // offsets make up the difference.
  double u = at(0, 0).u1;
  for (int i = 0; i < nbU; ++i) {
    uStart[static_cast<std::size_t>(i)] = u;
    const double width = at(i, 0).u2 - at(i, 0).u1;
    for (int j = 1; j < nbV; ++j)
      if (std::abs((at(i, j).u2 - at(i, j).u1) - width) > ParameterTolerance(width)) {
        why = "the patches of one column do not share their u range";
        return false;
      }
    u += width;
  }
  double v = at(0, 0).v1;
  for (int j = 0; j < nbV; ++j) {
    vStart[static_cast<std::size_t>(j)] = v;
    const double height = at(0, j).v2 - at(0, j).v1;
    for (int i = 1; i < nbU; ++i)
      if (std::abs((at(i, j).v2 - at(i, j).v1) - height) > ParameterTolerance(height)) {
        why = "the patches of one row do not share their v range";
        return false;
      }
    v += height;
  }
  out.u1 = at(0, 0).u1;
  out.u2 = u;
  out.v1 = at(0, 0).v1;
  out.v2 = v;
  // One sign has to serve the whole support, so a patch whose parameters are oriented the other
  // way is refused.
  out.normalSign = patches.front().kernel->NormalSign();
  for (const Patch& patch : patches) {
    if (patch.kernel->NormalSign() != out.normalSign) {
      why = "the patches do not share the orientation of their parameters";
      return false;
    }
    out.patches.push_back(patch.surface);
    out.kernels.push_back(patch.kernel->surface);
  }
  out.offsets.resize(patches.size());
  // An offset takes a patch's own parameters to its place in the grid, and ChainTrace adds it to
  // the traces. The first patch has (0, 0). The index follows the order of patches, as Locate
  // returns it.
  for (int i = 0; i < nbU; ++i)
    for (int j = 0; j < nbV; ++j)
      out.offsets[static_cast<std::size_t>(i) * static_cast<std::size_t>(nbV) +
                  static_cast<std::size_t>(j)] =
          gp_Vec2d(uStart[static_cast<std::size_t>(i)] - at(i, j).u1,
                   vStart[static_cast<std::size_t>(j)] - at(i, j).v1);

  // The kernel surface is shared, not copied or cut; its part in use is given by u1 to v2 alone.
  if (patches.size() == 1) {
    out.surface = patches.front().kernel->surface;
    out.single = const_cast<QORSurface*>(patches.front().surface);
    SetPeriods(out);
    return true;
  }

  try {
    // Pieces of one surface: that surface, as long as each patch sits where its parameters say
    // (up to whole periods).
    const Handle(Geom_Surface)& first = patches.front().kernel->surface;
    bool same = true;
    for (const Patch& patch : patches)
      same = same && SameGeometry(first, patch.kernel->surface, tolerance);
    if (same) {
      const double periodU = first->IsUPeriodic() ? first->UPeriod() : 0.0;
      const double periodV = first->IsVPeriodic() ? first->VPeriod() : 0.0;
      // Cylinder halves on [0, π] and [-π, 0]: the second is placed at π, so its offset is 2π, a
      // whole period, and it passes. On a plane there is no period, and a shift beyond rounding is
      // refused, because a trace moved by it would lie elsewhere on the surface.
      for (const gp_Vec2d& offset : out.offsets)
        if (std::abs(OffsetModuloPeriod(offset.X(), periodU)) >
                ParameterTolerance(out.u2 - out.u1) ||
            std::abs(OffsetModuloPeriod(offset.Y(), periodV)) >
                ParameterTolerance(out.v2 - out.v1)) {
          why = "patches of one surface are not laid out as their parameters say";
          return false;
        }
      out.surface = first;
      SetPeriods(out);
      return true;
    }

    // B-spline patches, any other patch made one first: joined along U row by row, then the rows
    // along V.
    std::vector<Handle(Geom_BSplineSurface)> rows;
    // Each row is completed along U before rows are joined, so JoinV receives surfaces over the
    // same full u range. The index j picks the row and i runs along it.
    for (int j = 0; j < nbV; ++j) {
      Handle(Geom_BSplineSurface) row;
      for (int i = 0; i < nbU; ++i) {
        // Pieces of different surfaces (the pieces of a generatrix, recognised and other
        // patches mixed) are joined as B-splines.
        Handle(Geom_BSplineSurface) bspline = AsBSplinePiece(at(i, j), tolerance, why);
        if (bspline.IsNull())
          return false;
        // The offset puts the piece's first u knot on the last one of the row so far, which JoinU
        // checks.
        Handle(Geom_BSplineSurface) piece =
            PreparedPiece(bspline, at(i, j),
                          out.offsets[static_cast<std::size_t>(i) * static_cast<std::size_t>(nbV) +
                                      static_cast<std::size_t>(j)]);
        row = row.IsNull() ? piece : JoinU(row, piece, tolerance, why);
        if (row.IsNull())
          return false;
      }
      rows.push_back(row);
    }
    Handle(Geom_BSplineSurface) joined = rows.front();
    for (std::size_t j = 1; j < rows.size(); ++j) {
      joined = JoinV(joined, rows[j], tolerance, why);
      if (joined.IsNull())
        return false;
    }
    out.surface = joined;
    // Done on the joined surface, so a ring of patches that closes on itself gets its period here
    // although no single patch has one.
    SetPeriods(out);
    return true;
  } catch (const Standard_Failure& failure) {
    why = std::string("the kernel could not join the patches: ") + failure.GetMessageString();
    return false;
  }
}
