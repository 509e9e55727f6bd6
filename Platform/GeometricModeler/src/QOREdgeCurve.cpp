// Edge curve of the modeler.
#include "QOREdgeCurve.h"

#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QORGeoFactory.h"

#include <algorithm>
#include <cmath>
#include <new>

using namespace QORCurveConversions;

// Joins pieces of existing curves into one curve whose parameter starts at 0 and grows by the
// parameter length of each piece. CreateEdgeCurve checks the pieces and their joins, then fills
// the kernel through SetComponents, which references the component curves and builds the table of
// start parameters. Evaluation, mapping and length use that table to find the component, and
// ComponentParameter to reach the parameter on its own curve, running backwards for sense -1.
// Component numbers start at 1 in the public calls and at 0 in the kernel.
QOR_IMPLEMENT_CLASS(QOREdgeCurve, QORClassPlain, QORCurve, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QOREdgeCurveHRX, QORClassPlain, QOREdgeCurve, QORNullLateType,
                    "GeometricModeler")

QOREdgeCurveKernel::~QOREdgeCurveKernel() { SetComponents({}); }

// Replaces the list and rebuilds _starts, which has one entry more than there are components:
// pieces of length 2 and 3 give {0, 2, 5}. An empty list leaves {0} and gives up the references
// held so far, which is what the destructor needs.
void QOREdgeCurveKernel::SetComponents(const std::vector<QOREdgeCurveComponent>& components) {
  // The new references first: the old and the new lists may share curves.
  for (const QOREdgeCurveComponent& component : components)
    if (component.curve)
      component.curve->AddRef();
  std::vector<QOREdgeCurveComponent> old = std::move(_components);
  _components = components;
  _starts.assign(1, 0.0);
  for (const QOREdgeCurveComponent& component : _components)
    _starts.push_back(_starts.back() + component.piece.GetLength());
  for (const QOREdgeCurveComponent& component : old)
    if (component.curve)
      component.curve->Release();
}

// An index equal to the number of components is valid and gives the end of the whole chain; beyond
// the table the result is NaN.
double QOREdgeCurveKernel::ComponentStart(std::size_t index) const {
  return index < _starts.size() ? _starts[index] : kNaN;
}

// The downcast holds because the constructor of QOREdgeCurve installs this kernel type. The inner
// cast selects the overload for QORCurve; without it the function would call itself.
QOREdgeCurveKernel* QORKernelOf(const QOREdgeCurve* curve) {
  return static_cast<QOREdgeCurveKernel*>(QORKernelOf(static_cast<const QORCurve*>(curve)));
}

namespace {
// The component's curve parameter at distance s from the start of its edge interval.
double ComponentParameter(const QOREdgeCurveComponent& component, double s) {
  // For a piece [2, 5] and s = 1, sense 1 gives 3 and sense -1 gives 4.
  return component.sense > 0 ? component.piece.GetLowParam() + s
                             : component.piece.GetHighParam() - s;
}
} // namespace

QOREdgeCurve::QOREdgeCurve() : QORCurve(std::make_unique<QOREdgeCurveKernel>()) {}
QOREdgeCurve::~QOREdgeCurve() = default;

int QOREdgeCurve::GetNumberOfComponents() const {
  return static_cast<int>(QORKernelOf(this)->GetComponents().size());
}

// The curve is returned without adding a reference; the kernel's own reference keeps it alive
// while it is a component.
QORCurve* QOREdgeCurve::GetComponent(int i) const {
  if (i < 1 || i > GetNumberOfComponents())
    return nullptr;
  return QORKernelOf(this)->GetComponents()[i - 1].curve;
}

QORCrvLimits QOREdgeCurve::GetComponentPiece(int i) const {
  if (i < 1 || i > GetNumberOfComponents())
    return QORCrvLimits();
  return QORKernelOf(this)->GetComponents()[i - 1].piece;
}

int QOREdgeCurve::GetComponentSense(int i) const {
  if (i < 1 || i > GetNumberOfComponents())
    return 0;
  return QORKernelOf(this)->GetComponents()[i - 1].sense;
}

// This is the interval on the edge curve, whereas GetComponentPiece gives the one on the
// component. With pieces of length 2 and 3, component 2 has the domain [2, 5].
QORCrvLimits QOREdgeCurve::GetComponentDomain(int i) const {
  if (i < 1 || i > GetNumberOfComponents())
    return QORCrvLimits();
  const QOREdgeCurveKernel* kernel = QORKernelOf(this);
  return QORCrvLimits(kernel->ComponentStart(i - 1), kernel->ComponentStart(i));
}

// Cuts the current limits to the domain of component i and expresses the overlap in the
// component's parameter. Take limits [1, 4], domain [2, 5] and piece [10, 13] with sense -1: the
// overlap [2, 4] lies at distances 0 and 2, which map to 13 and 11. Orientation 0 gives these in
// rising order, 11 to 13; orientation 1 gives 13 to 11, the direction of travel.
QORCrvLimits QOREdgeCurve::MapLimitsOnComponent(int i, int orientation) const {
  const QORCrvLimits& limits = QORKernelOf(this)->limits;
  if (i < 1 || i > GetNumberOfComponents() || limits.IsEmpty() ||
      (orientation != 0 && orientation != 1))
    return QORCrvLimits();
  const QOREdgeCurveKernel* kernel = QORKernelOf(this);
  const double domainStart = kernel->ComponentStart(i - 1);
  const double from = std::fmax(limits.GetLowParam(), domainStart);
  const double to = std::fmin(limits.GetHighParam(), kernel->ComponentStart(i));
  // A component that the limits merely touch at one end counts as outside them.
  if (!(from < to))
    return QORCrvLimits();
  const QOREdgeCurveComponent& component = kernel->GetComponents()[i - 1];
  const double atFrom = ComponentParameter(component, from - domainStart);
  const double atTo = ComponentParameter(component, to - domainStart);
  if (orientation == 0)
    return QORCrvLimits(std::fmin(atFrom, atTo), std::fmax(atFrom, atTo));
  // Along the edge curve: from its current start towards its current end.
  const bool reversed = limits.GetStart() > limits.GetEnd();
  // Limits may run downwards; the walk then enters the component at the upper end of the overlap,
  // so the two values change places.
  return reversed ? QORCrvLimits(atTo, atFrom) : QORCrvLimits(atFrom, atTo);
}

// A parameter at a join belongs to the earlier component: with starts {0, 2, 5}, t = 2 gives
// component 1 at distance 2, and t = 2.5 gives component 2 at 0.5. Values outside are not clamped:
// t = 6 gives component 2 at distance 4, past the end of its piece. On false the outputs are
// untouched.
bool QOREdgeCurve::MapParameter(double t, int& index, double& componentParameter) const {
  const QOREdgeCurveKernel* kernel = QORKernelOf(this);
  const std::size_t count = kernel->GetComponents().size();
  if (count == 0 || std::isnan(t))
    return false;
  // The first component whose interval ends at or after t; the last one beyond the end.
  std::size_t found = 1;
  while (found < count && kernel->ComponentStart(found) < t)
    ++found;
  const QOREdgeCurveComponent& component = kernel->GetComponents()[found - 1];
  index = static_cast<int>(found);
  componentParameter = ComponentParameter(component, t - kernel->ComponentStart(found - 1));
  return true;
}

QORCurve* QOREdgeCurve::GetFirstReferenceCurve() const { return GetComponent(1); }

// The curve is found by its pointer, and its first place in the list decides. Null follows the
// last component, and also a null or unknown curve.
QORCurve* QOREdgeCurve::GetNextReferenceCurve(const QORCurve* after) const {
  const std::vector<QOREdgeCurveComponent>& components = QORKernelOf(this)->GetComponents();
  if (!after)
    return nullptr;
  // Written as i + 1 < size because size() - 1 would wrap round for an empty list.
  for (std::size_t i = 0; i + 1 < components.size(); ++i)
    if (components[i].curve == after)
      return components[i + 1].curve;
  return nullptr;
}

// Covers the whole chain, whatever the current limits are.
QORCrvLimits QOREdgeCurve::GetMaxLimits() const {
  const QOREdgeCurveKernel* kernel = QORKernelOf(this);
  const std::size_t count = kernel->GetComponents().size();
  return count == 0 ? QORCrvLimits() : QORCrvLimits(0.0, kernel->ComponentStart(count));
}

QORMathPoint QOREdgeCurve::EvalPoint(double t) const {
  int index = 0;
  double s = 0.0;
  // MapParameter refuses only NaN, so infinite values have to be stopped here.
  if (!std::isfinite(t) || !MapParameter(t, index, s))
    return NaNPoint();
  return GetComponent(index)->EvalPoint(s);
}

QORMathVector QOREdgeCurve::EvalFirstDeriv(double t) const {
  int index = 0;
  double s = 0.0;
  if (!std::isfinite(t) || !MapParameter(t, index, s))
    return NaNVector();
  // By the chain rule the derivative carries the factor of ComponentParameter, which is 1 or -1: a
  // component run backwards has its tangent turned round.
  return GetComponent(index)->EvalFirstDeriv(s) * static_cast<double>(GetComponentSense(index));
}

// Adds up the lengths of the parts of each component that lie within limits. Limits that are
// finite but wholly outside the chain give 0, while empty or infinite ones give NaN.
double QOREdgeCurve::ComputeLength(const QORCrvLimits& limits) const {
  const QOREdgeCurveKernel* kernel = QORKernelOf(this);
  const std::vector<QOREdgeCurveComponent>& components = kernel->GetComponents();
  if (components.empty() || limits.IsEmpty() || !std::isfinite(limits.GetStart()) ||
      !std::isfinite(limits.GetEnd()))
    return kNaN;
  double length = 0.0;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const double domainStart = kernel->ComponentStart(i);
    const double from = std::fmax(limits.GetLowParam(), domainStart);
    const double to = std::fmin(limits.GetHighParam(), kernel->ComponentStart(i + 1));
    if (!(from < to))
      continue;
    // With sense -1 the two values come out falling, so the component receives limits whose start
    // lies above their end.
    length += components[i].curve->ComputeLength(
        QORCrvLimits(ComponentParameter(components[i], from - domainStart),
                     ComponentParameter(components[i], to - domainStart)));
  }
  return length;
}

int QOREdgeCurve::GetNumberOfArcs() const { return GetNumberOfComponents(); }

void QOREdgeCurve::CollectUsedObjects(std::vector<QORIHRXObject*>& used) const {
  for (const QOREdgeCurveComponent& component : QORKernelOf(this)->GetComponents())
    if (component.curve)
      used.push_back(component.curve);
}

QOREdgeCurveHRX::QOREdgeCurveHRX() = default;
QOREdgeCurveHRX::~QOREdgeCurveHRX() = default;
int QOREdgeCurveHRX::GetKindCode() const { return QORKindEdgeCurve; }

// Accepts only pieces that are finite and of positive length, lie on curves of this factory and
// have sense 1 or -1. The first unusable entry gives null before an edge curve is allocated.
QOREdgeCurve* QORGeoFactory::CreateEdgeCurve(int count, QORCurve* const* curves,
                                             const QORCrvLimits* limits, const int* senses) {
  if (count < 1 || !curves || !limits || !senses)
    return nullptr;
  std::vector<QOREdgeCurveComponent> components;
  components.reserve(count);
  for (int i = 0; i < count; ++i) {
    QORCurve* curve = curves[i];
    const QORCrvLimits& piece = limits[i];
    if (!curve || curve->GetContainer() != this || piece.IsEmpty() ||
        !std::isfinite(piece.GetStart()) || !std::isfinite(piece.GetEnd()) ||
        !(piece.GetLength() > 0) || (senses[i] != 1 && senses[i] != -1))
      return nullptr;
    components.push_back({curve, QORCrvLimits(piece.GetStart(), piece.GetEnd()), senses[i]});
  }
  // A chain: each component starts where the one before it ends.
  for (int i = 0; i + 1 < count; ++i) {
    const QOREdgeCurveComponent& before = components[i];
    const QOREdgeCurveComponent& after = components[i + 1];
    // Both ends are taken in the direction of travel: a piece [2, 5] with sense -1 starts at
    // parameter 5 and ends at 2.
    QORMathPoint end =
        before.curve->EvalPoint(ComponentParameter(before, before.piece.GetLength()));
    QORMathPoint start = after.curve->EvalPoint(ComponentParameter(after, 0.0));
    // The points are tested first because a NaN distance would compare as not greater than the
    // tolerance and let the join through.
    if (!IsFinite(end) || !IsFinite(start) ||
        end.DistanceTo(start) > GetTolerance()->GetJoinTolerance())
      return nullptr;
  }
  QOREdgeCurveHRX* edgeCurve = new (std::nothrow) QOREdgeCurveHRX;
  if (!edgeCurve)
    return nullptr;
  QOREdgeCurveKernel* kernel = QORKernelOf(edgeCurve);
  // This must come before the limits are set, since it fills the table from which their end is
  // read.
  kernel->SetComponents(components);
  kernel->limits = QORCrvLimits(0.0, kernel->ComponentStart(components.size()));
  AdoptRoot(edgeCurve);
  return edgeCurve;
}
