// Homogenisation of free-form NURBS curves in place.
#include "QORFrFHomogenization.h"

#include "QORFrFNurbsKernel.h"
#include "QORFrFNurbsMultiForm.h"

#include <memory>
#include <vector>

// Rewrites several multi-forms in place so that their curves share one degree and knot vector. The
// constructor keeps the caller's array without copying it, so the array and its forms must still
// exist when Compute runs. Compute joins all curves into one compatible form, cuts that into the
// original groups and writes back only at the end. It returns 0 on success, 1 for unusable input
// and 2 when the new forms cannot be made.
QORFrFHomogenization::QORFrFHomogenization(QORFrFNurbsMultiForm** forms, int count,
                                           QORFrFNurbsBipar**, int, int*, int)
    : _forms(forms), _count(count) {}

QORFrFHomogenization::~QORFrFHomogenization() = default;

int QORFrFHomogenization::Compute(int) {
  _degree = 0;
  if (!_forms || _count < 1)
    return 1;
  for (int k = 0; k < _count; ++k)
    if (!_forms[k] || !_forms[k]->IsValid() ||
        _forms[k]->GetDimension() != _forms[0]->GetDimension())
      return 1;
  const QORFrFNurbsMultiForm compatible = QORFrFNurbsMultiForm::MakeCompatible(
      const_cast<const QORFrFNurbsMultiForm* const*>(_forms), _count);
  int total = 0;
  for (int k = 0; k < _count; ++k)
    total += _forms[k]->GetNumberOfCurves();
  // The slices below rely on this count; with fewer curves they would run past the end.
  if (!compatible.IsValid() || compatible.GetNumberOfCurves() != total)
    return 2;
  // The compatible curves come form after form: hand each form its own again.
  const QORFrFNurbsCurves& curves = QORFrFNurbsKernel::CurvesOf(compatible);
  std::vector<std::unique_ptr<QORFrFNurbsMultiForm>> made;
  size_t next = 0;
  for (int k = 0; k < _count; ++k) {
    const int n = _forms[k]->GetNumberOfCurves();
    // Forms with 2 and 3 curves receive the compatible curves 0 to 1 and 2 to 4.
    const QORFrFNurbsCurves own(curves.begin() + static_cast<long>(next),
                                curves.begin() + static_cast<long>(next + n));
    next += static_cast<size_t>(n);
    made.emplace_back(QORFrFNurbsKernel::NewMultiForm(
        _forms[k]->GetDimension(), own, QORFrFNurbsKernel::ToleranceOf(*_forms[k])));
    if (!made.back() || !made.back()->IsValid())
      return 2;
  }
  // Assigned only after all replacements exist, so that a failure above leaves each of the
  // caller's forms as it was.
  for (int k = 0; k < _count; ++k)
    *_forms[k] = *made[static_cast<size_t>(k)];
  _degree = compatible.GetDegree();
  return 0;
}
