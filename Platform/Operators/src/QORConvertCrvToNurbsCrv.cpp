// Conversion of a curve into a NURBS curve over its current limits.
#include "QORConvertCrvToNurbsCrv.h"

#include "QORCrvFittingToNurbsCrv.h"
#include "QORCurve.h"
#include "QORGeoFactory.h"
#include "QORNurbsCurve.h"
#include "QOROperatorKernel.h"

using namespace QOROperatorKernel;

QOR_IMPLEMENT_CLASS(QORConvertCrvToNurbsCrv, QORClassPlain, QOROperator, QORNullLateType,
                    "Operators")

QORConvertCrvToNurbsCrv::QORConvertCrvToNurbsCrv(QORCurve* curve, int skill)
    : QOROperator(curve->GetContainer(), nullptr, nullptr, skill), _curve(curve) {}

QORConvertCrvToNurbsCrv::~QORConvertCrvToNurbsCrv() = default;

void QORConvertCrvToNurbsCrv::ClearResults() {
  _result = nullptr;
  _exact = false;
}

int QORConvertCrvToNurbsCrv::RunOperator() {
  const QORCrvLimits limits = _curve->GetLimits();
  if (limits.IsEmpty() || !std::isfinite(limits.GetStart()) || !std::isfinite(limits.GetEnd()))
    return QORRunInvalidInput;
  // The fitting converts exactly where the kernel can (GeomConvert::CurveToBSplineCurve, the
  // components of an edge curve joined by GeomConvert_CompCurveToBSplineCurve) and approximates
  // with GeomConvert_ApproxCurve otherwise. It runs low to high, with the knots on the limits.
  QORCrvFittingToNurbsCrv* fitting = QORCreateCrvFittingToNurbsCrv(
      GetContainer(), GetSoftwareConfiguration(), _curve,
      QORCrvLimits(limits.GetLowParam(), limits.GetHighParam()), ResolutionOf(GetContainer()),
      QORCrvFittingExactWherePossible, GetSkill());
  if (!fitting)
    return QORRunInvalidInput;
  fitting->SetKeepRange();
  const int code = fitting->Run();
  QOR_var<QORNurbsCurve> nurbs(fitting->GetNurbsCurve());
  const bool exact = fitting->IsExact();
  fitting->Remove();
  if (code != QORRunOk)
    return code;
  if (!nurbs)
    return QORRunKernelFailure;
  if (limits.GetStart() > limits.GetEnd() && !nurbs->SetLimits(limits)) {
    GetContainer()->Remove(nurbs.Ptr());
    return QORRunKernelFailure;
  }
  _result = nurbs;
  _exact = exact;
  return QORRunOk;
}

QORConvertCrvToNurbsCrv* CreateConvertCrvToNurbsCrv(QORCurve* curve, int skill) {
  if (!curve || !curve->GetContainer())
    return nullptr;
  return new QORConvertCrvToNurbsCrv(curve, skill);
}
