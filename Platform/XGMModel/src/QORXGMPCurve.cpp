// P-curve view of the exchange geometry model.
#include "QORXGMPCurve.h"

#include "QORCurve.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORMathSetOfPoints.h"
#include "QORNurbsCurve.h"
#include "QORPCurve.h"
#include "QORPlane.h"
#include "QORSurParam.h"
#include "QORTolerance.h"
#include "QORGeoFactory.h"

#include <vector>

// Makes a space curve from a curve given in the parameters of a support surface. CreateCurve
// builds the support, passes its parameter map to CreatePCurve, which the derived classes supply,
// and has TraceInSpace turn the result into a NURBS curve. The support and the p-curve are
// temporary and leave the container again, so the caller receives the trace alone. Both the
// support and the derived class's data must be set beforehand.
QOR_IMPLEMENT_CLASS(QORXGMPCurve, QORClassPlain, QORXGMCurve, QORNullLateType, "XGMModel")

QORXGMPCurve::QORXGMPCurve() = default;
QORXGMPCurve::~QORXGMPCurve() = default;

HRESULT QORXGMPCurve::SetSupportSurface(QORXGMSurface* support) {
  if (!support)
    return E_INVALIDARG;
  _support = support;
  return S_OK;
}

HRESULT QORXGMPCurve::CreateCurve(QORGeoFactory* container, QORCurve*& curve) {
  curve = nullptr;
  if (!container)
    return E_INVALIDARG;
  if (!IsFilled() || _support.IsNull())
    return E_FAIL;
  QORSurface* surface = nullptr;
  QORMathTransformation2D toModeler;
  HRESULT rc = _support->CreateSurface(container, surface, toModeler);
  if (FAILED(rc))
    return rc;
  QORCurve* pcurve = nullptr;
  // The p-curve data are in the exchange's parameters, while the surface just made may use others,
  // such as arc lengths on a sphere. Hence toModeler goes along with the surface.
  rc = CreatePCurve(container, surface, toModeler, pcurve);
  if (SUCCEEDED(rc) && pcurve)
    curve = TraceInSpace(container, surface, pcurve);
  // The support and the p-curve were made only to get the trace.
  if (pcurve)
    container->Remove(pcurve);
  // The surface goes after the p-curve that lies on it, whether or not a trace was made.
  container->Remove(surface);
  if (curve)
    return S_OK;
  // The steps can succeed and still leave no trace; that case ends as E_FAIL.
  return FAILED(rc) ? rc : E_FAIL;
}

QORCurve* QORXGMPCurve::TraceInSpace(QORGeoFactory* container, QORSurface* support,
                                     QORCurve* pcurve) {
  const QORTolerance& tolerance = *container->GetTolerance();
  auto* onSurface = dynamic_cast<QORPCurve*>(pcurve);
  if (onSurface && dynamic_cast<QORPlane*>(support)) {
    // A plane is affine in its (u, v): the image of the (u, v) B-spline's poles is the trace.
    const QORFrFNurbsMultiForm uv(nullptr, onSurface, nullptr, tolerance);
    if (uv.IsValid()) {
      QORMathSetOfPoints poles;
      std::vector<double> weights;
      for (int i = 1; i <= uv.GetNumberOfPoles(); ++i) {
        // Poles count from 1. The z value is filled by GetPole but has no use for a curve in (u,
        // v).
        double u, v, z;
        uv.GetPole(i, u, v, z);
        const QORMathPoint pole = support->EvalPoint(QORSurParam(u, v));
        poles.Append(pole.GetX(), pole.GetY(), pole.GetZ());
        // An affine map leaves weights and knots valid, so just the poles change. On a plane
        // through (5, 0, 0) with the x and y axes as directions, the pole (2, 3) becomes (7, 3, 0)
        // with its weight unchanged.
        weights.push_back(uv.GetWeight(i));
      }
      const QORFrFNurbsMultiForm trace(nullptr, poles, 1, uv.GetKnotVector(), 3, uv.IsRational(),
                                       weights.data(), tolerance);
      return trace.IsValid() ? trace.CreateNurbsCurve(container) : nullptr;
    }
  }
  // Reached for other supports, and for a plane whose (u, v) form is not valid: here the form is
  // built from the p-curve itself.
  const QORFrFNurbsMultiForm trace(nullptr, pcurve, nullptr, tolerance);
  return trace.IsValid() ? trace.CreateNurbsCurve(container) : nullptr;
}
