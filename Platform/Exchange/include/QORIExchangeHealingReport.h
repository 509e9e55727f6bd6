// One anomaly found by the healing component.
#pragma once

#include "QORExchangeForward.h"
#include "QORTie.h"
#include "QORUnicodeString.h"

class QORRawColldouble;

/// An anomaly listed by QORIExchangeHealing::Check, read to map and edit the check-up report.
/// Operation names chosen here; the slot order is fixed.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeHealingReport : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeHealingReport)

public:
  /// Writes the anomaly kind ("Vertex.GapXYZ", "Edge.GapXYZ", "Vertex.ConfusionOnGeometry",
  /// "Edge.ConfusionOnGeometry", ...); S_OK.
  virtual HRESULT GetAnomalyType(QORUnicodeString& type) = 0;
  /// Appends the HRX identifiers of the modeler elements concerned to ids; S_OK.
  virtual HRESULT GetHRXElementIds(QORListValQORLONG32& ids) = 0;
  /// Appends the measured values (numbered from 1) to values; S_OK.
  virtual HRESULT GetValues(QORRawColldouble& values) = 0;
  /// Gives the anomaly the identifier of the input element concerned (-1 when none was found),
  /// which it keeps; S_OK.
  virtual HRESULT SetInputElementId(int& id) = 0;
};

/// TIE of QORIExchangeHealingReport for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeHealingReport : public QORTieBase<QORIExchangeHealingReport, Impl> {
  using Base = QORTieBase<QORIExchangeHealingReport, Impl>;

public:
  explicit TIE_QORIExchangeHealingReport(int tieKind) : Base(tieKind) {}

  HRESULT GetAnomalyType(QORUnicodeString& type) override {
    return this->Forward([&](Impl& impl) { return impl.GetAnomalyType(type); });
  }
  HRESULT GetHRXElementIds(QORListValQORLONG32& ids) override {
    return this->Forward([&](Impl& impl) { return impl.GetHRXElementIds(ids); });
  }
  HRESULT GetValues(QORRawColldouble& values) override {
    return this->Forward([&](Impl& impl) { return impl.GetValues(values); });
  }
  HRESULT SetInputElementId(int& id) override {
    return this->Forward([&](Impl& impl) { return impl.SetInputElementId(id); });
  }
};
