// XGM blend surface: a rolling-ball blend between two XGM surfaces along an XGM spine.
#pragma once

#include "QORXGMCurve.h"
#include "QORXGMSurface.h"

/// Kind QORXGMKindBlendSurface (code 11). Keeps the spine curve and the two support surfaces
/// (the elements that the supports' own importers made, one reference each), the two
/// orientations and the radius. Its C2 surfaces are computed by rolling the radius along the
/// spine between the supports, which comes with the blend-surface import: until then
/// ComputeC2Surfaces answers E_NOTIMPL and makes nothing, and IsClosedU answers 0.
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

  /// The grid of C2 surfaces of the blend, U piece outer: E_NOTIMPL (see the class); nothing is
  /// appended and both counts are 0. mode and reserved are accepted for compatibility.
  HRESULT ComputeC2Surfaces(QORListPtrQORSurface& surfaces, int& nbU, int& nbV, int mode = 0,
                            void* reserved = nullptr);
  /// Whether the computed blend is closed along U: 0 (nothing is computed yet).
  int IsClosedU() const;

private:
  QORXGMCurve_var _spine;
  QORXGMSurface_var _supports[2];
  bool _hasOrientations = false;
  int _orientations[2] = {0, 0};
  bool _hasRadius = false;
  double _radius = 0.0;
};

using QORXGMBlendSurface_var = QOR_var<QORXGMBlendSurface>;
