// XGM blend surface: a rolling-ball blend between two XGM surfaces along an XGM spine.
#pragma once

#include "QORXGMCurve.h"
#include "QORXGMSurface.h"

/// Kind QORXGMKindBlendSurface (code 11). Keeps the spine curve and the two support surfaces
/// (the elements that the supports' own importers made, one reference each), the two
/// orientations and the radius.
///
/// The blend is a rolling ball: the spine is the curve of the ball's centre, and the ball of the
/// radius touches each support at the foot of the perpendicular from the centre. Orientation 1
/// means the centre lies on the side the support's modeler normal points to, -1 the other side,
/// 0 that the side is not checked.
class QORXGMBlendSurface : public QORXGMSurface {
  QOR_DECLARE_CLASS(QORXGMBlendSurface)
public:
  QORXGMBlendSurface();
  ~QORXGMBlendSurface() override;
  /// QORXGMKindBlendSurface.
  int GetType() const override;

  /// Keeps the spine and the supports (in place of earlier ones): S_OK; E_INVALIDARG, nothing
  /// changed, for a null one.
  HRESULT SetSupportsAndSpine(QORXGMCurve* spine, QORXGMSurface* support1, QORXGMSurface* support2);
  /// Keeps the two orientations as the exchange gives them: S_OK.
  HRESULT SetOrientations(int orientation1, int orientation2);
  /// Keeps the radius (0 is a cliff edge): S_OK; E_INVALIDARG for a NaN, infinite or negative
  /// radius.
  HRESULT SetRadius(double radius);

  /// The two supports with a new reference each: S_OK, or E_FAIL (handles unchanged) before
  /// SetSupportsAndSpine.
  HRESULT GetSupports(QORXGMSurface_var& support1, QORXGMSurface_var& support2) const;
  /// The spine with a new reference: S_OK, or E_FAIL (handle unchanged) before
  /// SetSupportsAndSpine.
  HRESULT GetSpine(QORXGMCurve_var& spine) const;
  /// The orientations: S_OK, or E_FAIL (arguments unchanged) before SetOrientations.
  HRESULT GetOrientations(int& orientation1, int& orientation2) const;
  /// The radius: S_OK, or E_FAIL (argument unchanged) before SetRadius.
  HRESULT GetRadius(double& radius) const;

  /// The grid of C2 NURBS surfaces of the blend in the element's container, U piece outer: at
  /// sampled spine parameters the contact points are the feet of the perpendiculars from the
  /// centre onto each support's modeler surface (CreateSurface), the contact curves are fitted
  /// through them on the spine's parameter, and the blend is the kernel's pipe of the radius
  /// between the two contact curves along the spine (GeomFill_Pipe, C2, degree at most 11, at
  /// most 30 segments, within the container's resolution), with U along the spine and V along the
  /// arc from the first contact to the second, cut at its knots below C2. S_OK; E_FAIL, nothing
  /// appended and counts 0, without container, before the supports, spine and radius are set, for
  /// a radius of 0 (a cliff edge has no C2 surface), a support or spine that makes no modeler
  /// geometry, a centre that is not at the radius from a support or is on the side its
  /// orientation forbids, a kernel failure, or a result that is not within the resolution of the
  /// exact pipe (at a 20 x 20 grid) and of the supports along its contact boundaries. The modeler
  /// objects made for the inputs are removed again. mode and reserved are accepted for
  /// compatibility.
  HRESULT ComputeC2Surfaces(QORListPtrQORSurface& surfaces, int& nbU, int& nbV, int mode = 0,
                            void* reserved = nullptr);
  /// Whether the last computed blend is closed along U: 1 when its spine is closed.
  int IsClosedU() const;

private:
  QORXGMCurve_var _spine;
  QORXGMSurface_var _supports[2];
  bool _hasOrientations = false;
  int _orientations[2] = {0, 0};
  bool _hasRadius = false;
  double _radius = 0.0;
  bool _closedU = false;
};

using QORXGMBlendSurface_var = QOR_var<QORXGMBlendSurface>;
