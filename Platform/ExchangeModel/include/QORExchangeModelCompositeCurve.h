// A composite curve of the exchange model: a chain of curves.
#pragma once

#include "QORExchangeModelCompositeCurveSegment.h"
#include "QORExchangeModelCurve.h"
#include "QORIExchangeValidationProperties.h"
#include "QORVar.h"

#include <vector>

/// A chain of n member curves, given as curves or as segments (curve and orientation). On
/// [i, i + 1] the composite runs along member i + 1 (1-based) over that member's range, linearly
/// in t, backwards for a reversed segment: C(t) = M_i(a_i + (t - i)(b_i - a_i)), or
/// M_i(b_i - (t - i)(b_i - a_i)) reversed; natural range [0, n]. Answers QORIExchangeCurve and
/// QORIExchangeCompositeCurve; GetListOfSegments answers once a segment was added. It answers
/// QORIExchangeValidationProperties once the sender's length or centroid was set.
class QORExchangeModelCompositeCurve : public QORExchangeModelCurve {
  QOR_DECLARE_CLASS(QORExchangeModelCompositeCurve)
public:
  QORExchangeModelCompositeCurve();
  ~QORExchangeModelCompositeCurve() override;

  /// Appends a member curve; false for a null curve, or one that is or contains this composite.
  bool AddCurve(QORExchangeModelCurve* curve);
  /// Appends a segment (its curve at this call is the member); false for a null segment, one
  /// without curve or whose curve is or contains this composite.
  bool AddSegment(QORExchangeModelCompositeCurveSegment* segment);
  int Count() const { return static_cast<int>(_members.size()); }
  /// The i-th member curve (1-based), null outside 1..Count().
  QORExchangeModelCurve* Member(int i) const;

  bool Evaluate(double t, int order, QORMathVector* derivatives) const override;
  /// True with at least one member, every member valid and bounded.
  bool IsValid() const override;
  const IID& TypedInterface() const override;
  bool NaturalRange(double& start, double& end) const override;

  /// A new list of the member curves in order (the caller owns and deletes it); null when it
  /// cannot be made.
  QORListValQORIExchangeCurve_var* GetListOfElements();
  /// Sets segments to a new list of the segments (the caller owns it): S_OK; E_NOINTERFACE,
  /// segments untouched, when the members were given as curves; E_OUTOFMEMORY when the list
  /// cannot be made.
  HRESULT GetListOfSegments(QORListValQORIExchangeCompositeCurveSegment_var*& segments);

  /// The length and centroid the sending system measured on the composite (validation
  /// properties); each is answered only once set.
  void SetSentLength(double length);
  void SetSentCentroid(const QORMathPoint& centroid);

  // --- QORIExchangeValidationProperties (of the composite itself: a null node) ---
  /// E_NOTIMPL: no integer property is kept.
  HRESULT GetVPFromNode(void* node, QORIExchangeValidationProperties::NameProperty name,
                        int& value);
  /// The sent length: S_OK; E_FAIL (value untouched) for another name, a node or no length.
  HRESULT GetVPFromNode(void* node, QORIExchangeValidationProperties::NameProperty name,
                        double& value);
  /// The sent centroid: S_OK; E_FAIL (values untouched) for another name, a node, null values
  /// or no centroid.
  HRESULT GetVPFromNode(void* node, QORIExchangeValidationProperties::NameProperty name,
                        double* values);
  /// E_NOTIMPL for the list and text properties and the entity type.
  HRESULT GetVPFromNode(void* node, QORIExchangeValidationProperties::NameProperty name,
                        QORRawCollint& values);
  HRESULT GetVPFromNode(void* node, QORIExchangeValidationProperties::NameProperty name,
                        QORUnicodeString& value);
  HRESULT GetEntityType(void* node, QORUnicodeString& type);

protected:
  bool AnswersInterface(const IID& iid) const override;

private:
  struct Entry {
    QOR_var<QORExchangeModelCurve> curve;
    QOR_var<QORExchangeModelCompositeCurveSegment> segment;
  };
  std::vector<Entry> _members;
  bool _hasSentLength = false;
  double _sentLength = 0.0;
  bool _hasSentCentroid = false;
  QORMathPoint _sentCentroid;
};
