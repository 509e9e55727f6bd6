// A composite curve of the exchange model: a chain of curves.
#include "QORExchangeModelCompositeCurve.h"

#include "QORExchangeInterfaceIds.h"
#include "QORIExchangeCompositeCurveSegment.h"
#include "QORIExchangeCurve.h"

#include <cmath>
#include <new>

// The chain is parametrised by position: member k, counted from zero, covers [k, k + 1] whatever
// its own range. Each entry holds a curve and, if it was added through AddSegment, the segment
// that says whether the curve runs backwards.
QOR_IMPLEMENT_CLASS(QORExchangeModelCompositeCurve, QORClassPlain, QORExchangeModelCurve,
                    QORNullLateType, "ExchangeModel")

namespace {
// True when target is curve or a member, at any depth, of a composite curve: adding such a curve
// to target would make a cycle of references.
bool Reaches(const QORExchangeModelCurve* curve, const QORExchangeModelCurve* target) {
  // The recursion ends because both add methods run this test first, which keeps the membership
  // free of cycles. If A already contains B, adding A to B finds B inside A and is refused, as is
  // adding a curve to itself.
  if (curve == target)
    return true;
  auto* composite = dynamic_cast<const QORExchangeModelCompositeCurve*>(curve);
  if (!composite)
    return false;
  for (int i = 1; i <= composite->Count(); ++i)
    if (Reaches(composite->Member(i), target))
      return true;
  return false;
}
} // namespace

QORExchangeModelCompositeCurve::QORExchangeModelCompositeCurve() = default;
QORExchangeModelCompositeCurve::~QORExchangeModelCompositeCurve() = default;

bool QORExchangeModelCompositeCurve::AddCurve(QORExchangeModelCurve* curve) {
  if (!curve || Reaches(curve, this))
    return false;
  // A null segment marks a plain member, which Evaluate runs forwards. The same curve may be added
  // more than once.
  _members.push_back({QOR_var<QORExchangeModelCurve>(curve), nullptr});
  return true;
}

bool QORExchangeModelCompositeCurve::AddSegment(QORExchangeModelCompositeCurveSegment* segment) {
  if (!segment || !segment->Curve() || Reaches(segment->Curve(), this))
    return false;
  // The curve is taken from the segment now, while the reversal flag is read from it at each
  // evaluation.
  _members.push_back({QOR_var<QORExchangeModelCurve>(segment->Curve()),
                      QOR_var<QORExchangeModelCompositeCurveSegment>(segment)});
  return true;
}

// Indices start at 1 here, though the storage starts at 0; anything outside 1 to Count() gives
// null.
QORExchangeModelCurve* QORExchangeModelCompositeCurve::Member(int i) const {
  if (i < 1 || i > Count())
    return nullptr;
  return _members[static_cast<std::size_t>(i - 1)].curve.Ptr();
}

bool QORExchangeModelCompositeCurve::IsValid() const {
  if (_members.empty())
    return false;
  // Each member needs a range as well as validity, because Evaluate maps onto that range. Whether
  // consecutive members meet end to end is not checked.
  for (const Entry& member : _members) {
    double a = 0.0, b = 0.0;
    if (!member.curve->IsValid() || !member.curve->GetRange(a, b))
      return false;
  }
  return true;
}

bool QORExchangeModelCompositeCurve::Evaluate(double t, int order, QORMathVector* d) const {
  if (!d || order < 0 || order > 2 || !std::isfinite(t) || _members.empty())
    return false;
  const int n = Count();
  // The whole part of t picks the member and the clamp keeps it in the chain. With three members,
  // t = 3 gives the end of the last one, and t = 1 belongs to the second member, not the first.
  // Values outside the chain run on along the first or last member.
  int i = static_cast<int>(std::floor(t));
  i = i < 0 ? 0 : (i > n - 1 ? n - 1 : i);
  const Entry& member = _members[static_cast<std::size_t>(i)];
  double a = 0.0, b = 0.0;
  if (!member.curve->GetRange(a, b))
    return false;
  const bool reversed = member.segment && member.segment->IsReversed();
  // For a member with range [2, 6] at t = 1.25 and i = 1, a forward run gives s = 2 + 0.25 * 4 =
  // 3, and a reversed one gives 6 - 0.25 * 4 = 5.
  const double scale = reversed ? -(b - a) : (b - a);
  const double s = (reversed ? b : a) + (t - i) * scale;
  if (!member.curve->Evaluate(s, order, d))
    return false;
  // The chain rule turns derivatives by s into derivatives by t. Reversal flips the first
  // derivative but not the second, where the scale is squared: -4 becomes 16.
  if (order >= 1)
    d[1] = d[1] * scale;
  if (order >= 2)
    d[2] = d[2] * (scale * scale);
  return true;
}

const IID& QORExchangeModelCompositeCurve::TypedInterface() const {
  return IID_QORIExchangeCompositeCurve;
}

bool QORExchangeModelCompositeCurve::NaturalRange(double& start, double& end) const {
  if (_members.empty())
    return false;
  start = 0.0;
  end = Count();
  return true;
}

// The list is newly allocated and not kept here, and null means the allocation failed. It gives
// the curves in chain order without their reversal, which only the segments carry.
QORListValQORIExchangeCurve_var* QORExchangeModelCompositeCurve::GetListOfElements() {
  auto* list = new (std::nothrow) QORListValQORIExchangeCurve_var;
  if (!list)
    return nullptr;
  for (const Entry& member : _members)
    list->Append(QORIExchangeCurve_var(static_cast<QORBaseUnknown*>(member.curve.Ptr())));
  return list;
}

HRESULT QORExchangeModelCompositeCurve::GetListOfSegments(
    QORListValQORIExchangeCompositeCurveSegment_var*& segments) {
  // A chain built only with AddCurve has no segments to report, and so has an empty one.
  bool any = false;
  for (const Entry& member : _members)
    any = any || member.segment;
  if (!any)
    return E_NOINTERFACE;
  auto* list = new (std::nothrow) QORListValQORIExchangeCompositeCurveSegment_var;
  if (!list)
    return E_OUTOFMEMORY;
  // Plain members are appended from a null pointer rather than skipped, so positions match those
  // of GetListOfElements.
  for (const Entry& member : _members)
    list->Append(
        QORIExchangeCompositeCurveSegment_var(static_cast<QORBaseUnknown*>(member.segment.Ptr())));
  segments = list;
  return S_OK;
}

void QORExchangeModelCompositeCurve::SetSentLength(double length) {
  // The flag tells a sent length of zero from none sent. The value is stored as given, not
  // compared with the curve.
  _sentLength = length;
  _hasSentLength = true;
}

void QORExchangeModelCompositeCurve::SetSentCentroid(const QORMathPoint& centroid) {
  _sentCentroid = centroid;
  _hasSentCentroid = true;
}

bool QORExchangeModelCompositeCurve::AnswersInterface(const IID& iid) const {
  // The validation interface is offered only once a length or centroid has been set, so the answer
  // can change during the object's life.
  if (iid == IID_QORIExchangeValidationProperties)
    return _hasSentLength || _hasSentCentroid;
  return QORExchangeModelCurve::AnswersInterface(iid);
}

HRESULT
QORExchangeModelCompositeCurve::GetVPFromNode(void*, QORIExchangeValidationProperties::NameProperty,
                                              int&) {
  return E_NOTIMPL;
}

HRESULT QORExchangeModelCompositeCurve::GetVPFromNode(
    void* node, QORIExchangeValidationProperties::NameProperty name, double& value) {
  // Values exist only for the curve as a whole, so a non-null node is refused. On failure the
  // output is left untouched.
  if (node || name != QORIExchangeValidationProperties::NamePropertyLength || !_hasSentLength)
    return E_FAIL;
  value = _sentLength;
  return S_OK;
}

HRESULT QORExchangeModelCompositeCurve::GetVPFromNode(
    void* node, QORIExchangeValidationProperties::NameProperty name, double* values) {
  // The array must have room for three doubles, filled in x, y, z order.
  if (node || !values || name != QORIExchangeValidationProperties::NamePropertyCentroid ||
      !_hasSentCentroid)
    return E_FAIL;
  values[0] = _sentCentroid.GetX();
  values[1] = _sentCentroid.GetY();
  values[2] = _sentCentroid.GetZ();
  return S_OK;
}

HRESULT
QORExchangeModelCompositeCurve::GetVPFromNode(void*, QORIExchangeValidationProperties::NameProperty,
                                              QORRawCollint&) {
  // Only the double and double array overloads carry data; the others report E_NOTIMPL and leave
  // their output alone.
  return E_NOTIMPL;
}

HRESULT
QORExchangeModelCompositeCurve::GetVPFromNode(void*, QORIExchangeValidationProperties::NameProperty,
                                              QORUnicodeString&) {
  return E_NOTIMPL;
}

HRESULT QORExchangeModelCompositeCurve::GetEntityType(void*, QORUnicodeString&) {
  return E_NOTIMPL;
}
