// XGM plane: an origin and the two directions of the exchange parameters.
#pragma once

#include "QORMathPoint.h"
#include "QORMathVector.h"
#include "QORXGMSurface.h"

/// Kind QORXGMKindPlane. Its exchange parameters are P(u, v) = origin + u T1 + v T2: T1 and T2
/// as given to SetData, or the orthonormal directions that QORMathPlane(origin, normal) chooses
/// for SetDataFromNormal. CreateSurface makes the modeler plane through the origin with first
/// direction T1 normalised and second T2 made orthogonal to it on its side (same normal side as
/// T1 ^ T2), and the linear map of (u, v) onto its parameters.
class QORXGMPlane : public QORXGMSurface {
  QOR_DECLARE_CLASS(QORXGMPlane)
public:
  QORXGMPlane();
  ~QORXGMPlane() override;
  /// QORXGMKindPlane.
  int GetType() const override;

  /// Fills the plane from its origin and normal: S_OK; E_INVALIDARG, nothing changed, for a NaN
  /// or infinite value or a zero normal.
  HRESULT SetDataFromNormal(const QORMathPoint& origin, const QORMathVector& normal);
  /// Fills the plane from its origin and the two parameter directions: S_OK; E_INVALIDARG,
  /// nothing changed, for a NaN or infinite value, a zero or (nearly) parallel direction.
  HRESULT SetData(const QORMathPoint& origin, const QORMathVector& t1, const QORMathVector& t2);
  /// The origin and parameter directions: S_OK, or E_FAIL (arguments unchanged) before a fill.
  HRESULT GetData(QORMathPoint& origin, QORMathVector& t1, QORMathVector& t2) const;

  HRESULT CreateSurface(QORGeoFactory* container, QORSurface*& surface,
                        QORMathTransformation2D& toModeler) override;

private:
  bool _filled = false;
  QORMathPoint _origin;
  QORMathVector _t1;
  QORMathVector _t2;
};

using QORXGMPlane_var = QOR_var<QORXGMPlane>;
