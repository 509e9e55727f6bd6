// The healing component ("PLYXHealingImpl"): check, simplify and repair of bodies.
#pragma once

#include "QORExchangeForward.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORListPtr.h"
#include "QORTie.h"

class QORGeoFactory;
class QORBody;

/// Bodies handed to the healing component, not referenced.
using QORListPtrQORBody = QORListPtr<QORBody>;

/// Healing of modeler bodies, instantiated by the name "PLYXHealingImpl"; when the component is
/// absent no healing happens. Operation names chosen here; the slot order is fixed. Bodies are
/// listed without references (QORListPtr); identifiers of the modeler elements are HRX tags.
///
/// Operations in their fixed slot order, right after those of QORBaseUnknown; the exported
/// classes' TIEs and the callers rely on that order.
class QORIExchangeHealing : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeHealing)

public:
  /// Checks bodies of container without changing them: writes the counts (bodies checked,
  /// errors, warnings, errors the installed checker behaviour cancelled) and appends one anomaly
  /// per finding to reports, each an object answering QORIExchangeHealingReport (callers skip
  /// any other). S_OK, or a failure code for a null container or a body of another container.
  virtual HRESULT Check(QORGeoFactory* container, QORListPtrQORBody& bodies, int& checkedCount,
                        int& errorCount, int& warningCount, int& filteredErrorCount,
                        QORListValQORBaseUnknown_var& reports) = 0;
  /// Simplifies topology and geometry of inputBodies into outputBodies; oldIds[i] became newIds[i]
  /// (position by position); S_OK, or a failure code.
  virtual HRESULT Simplify(QORGeoFactory* container, QORListPtrQORBody& inputBodies,
                           QORListPtrQORBody& outputBodies, QORListValQORULONG32& oldIds,
                           QORListValQORULONG32& newIds, int edgesTrackerMode) = 0;
  /// Repairs inputBodies into outputBodies as Simplify does, given the elements being healed (may
  /// be null); S_OK when repaired, S_FALSE when nothing needed doing, a failure code otherwise.
  virtual HRESULT Repair(QORGeoFactory* container, QORListPtrQORBody& inputBodies,
                         QORListPtrQORBody& outputBodies, QORListValQORULONG32& oldIds,
                         QORListValQORULONG32& newIds, int edgesTrackerMode, int elementCount,
                         QORListValQORBaseUnknown_var* elements) = 0;
  /// Sets what the next healing does (each flag 0 or 1); S_OK.
  virtual HRESULT SetModes(unsigned char repair, unsigned char simplify,
                           unsigned char largeTolerance, unsigned char offsetMode) = 0;
  /// Sets the largest deformation healing may apply; S_OK, a failure code for a negative or NaN
  /// value.
  virtual HRESULT SetMaxDeformation(double& maxDeformation) = 0;
};

/// TIE of QORIExchangeHealing for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeHealing : public QORTieBase<QORIExchangeHealing, Impl> {
  using Base = QORTieBase<QORIExchangeHealing, Impl>;

public:
  explicit TIE_QORIExchangeHealing(int tieKind) : Base(tieKind) {}

  HRESULT Check(QORGeoFactory* container, QORListPtrQORBody& bodies, int& checkedCount,
                int& errorCount, int& warningCount, int& filteredErrorCount,
                QORListValQORBaseUnknown_var& reports) override {
    return this->Forward([&](Impl& impl) {
      return impl.Check(container, bodies, checkedCount, errorCount, warningCount,
                        filteredErrorCount, reports);
    });
  }
  HRESULT Simplify(QORGeoFactory* container, QORListPtrQORBody& inputBodies,
                   QORListPtrQORBody& outputBodies, QORListValQORULONG32& oldIds,
                   QORListValQORULONG32& newIds, int edgesTrackerMode) override {
    return this->Forward([&](Impl& impl) {
      return impl.Simplify(container, inputBodies, outputBodies, oldIds, newIds, edgesTrackerMode);
    });
  }
  HRESULT Repair(QORGeoFactory* container, QORListPtrQORBody& inputBodies,
                 QORListPtrQORBody& outputBodies, QORListValQORULONG32& oldIds,
                 QORListValQORULONG32& newIds, int edgesTrackerMode, int elementCount,
                 QORListValQORBaseUnknown_var* elements) override {
    return this->Forward([&](Impl& impl) {
      return impl.Repair(container, inputBodies, outputBodies, oldIds, newIds, edgesTrackerMode,
                         elementCount, elements);
    });
  }
  HRESULT SetModes(unsigned char repair, unsigned char simplify, unsigned char largeTolerance,
                   unsigned char offsetMode) override {
    return this->Forward(
        [&](Impl& impl) { return impl.SetModes(repair, simplify, largeTolerance, offsetMode); });
  }
  HRESULT SetMaxDeformation(double& maxDeformation) override {
    return this->Forward([&](Impl& impl) { return impl.SetMaxDeformation(maxDeformation); });
  }
};
