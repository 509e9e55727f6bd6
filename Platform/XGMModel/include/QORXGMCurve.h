// Curve view of the exchange geometry model: what every curve kind answers.
#pragma once

#include "QORMathPoint.h"
#include "QORXGMElement.h"

class QORCurve;
class QORGeoFactory;

/// The view that every XGM curve kind shares (lines, conics, NURBS curves, p-curves, curves on
/// surfaces, intersection curves): the end points of the input curve, and the modeler curve
/// built from the kind's data. It is also the cast target of a spine's, generatrix's or
/// directrix's element.
class QORXGMCurve : public QORXGMElement {
  QOR_DECLARE_CLASS(QORXGMCurve)
public:
  ~QORXGMCurve() override;

  /// Keeps the end points of the input curve: S_OK; E_INVALIDARG (nothing kept) for a NaN or
  /// infinite coordinate. The kinds build their curve from their own data; the end points are
  /// kept for the computations that start and stop at them and read back by GetEndPoints.
  HRESULT SetEndPoints(const QORMathPoint& start, const QORMathPoint& end);
  /// The kept end points: S_OK, or E_FAIL (arguments unchanged) before SetEndPoints.
  HRESULT GetEndPoints(QORMathPoint& start, QORMathPoint& end) const;

  /// Makes one modeler 3D curve of the kind's data in container, which holds it; every call
  /// makes a new curve. S_OK with the curve; otherwise curve is null and the answer is
  /// E_INVALIDARG for a null container, E_FAIL for an element not filled or data the container
  /// refuses, E_NOTIMPL for a kind whose computation is not available. Each kind's header says
  /// what it builds.
  virtual HRESULT CreateCurve(QORGeoFactory* container, QORCurve*& curve) = 0;

  /// The one curve of CreateCurve in the element's own container, appended to curves.
  HRESULT CreateCurves(QORListPtr<QORCurve>& curves, int options = 0, int reserved = 0) override;

protected:
  QORXGMCurve();

private:
  bool _hasEndPoints = false;
  QORMathPoint _start;
  QORMathPoint _end;
};

using QORXGMCurve_var = QOR_var<QORXGMCurve>;
