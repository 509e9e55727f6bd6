// Code extension of the visualisation attribute's application late type: its domain binder.
#include "QORAttrForFarlixVisuAppliExt.h"

#include "QORAttrForFarlixVisu.h"
#include "QORIHRXDomainBinder.h"
#include "QORTie.h"

namespace {
/// TIE of QORIHRXDomainBinder for implementation class Impl: its one operation forwarded.
template <class Impl>
class TIE_QORIHRXDomainBinder : public QORTieBase<QORIHRXDomainBinder, Impl> {
  using Base = QORTieBase<QORIHRXDomainBinder, Impl>;

public:
  explicit TIE_QORIHRXDomainBinder(int tieKind) : Base(tieKind) {}

  QORUnicodeString GetApplicationName() override {
    return this->Forward([](Impl& impl) { return impl.GetApplicationName(); });
  }
};
} // namespace

QOR_IMPLEMENT_CLASS(QORAttrForFarlixVisuAppliExt, QORClassCodeExtension, QORBaseUnknown,
                    QORAttrForFarlixVisu::kApplicationName, "Dravonel")

QOR_TIE_CREATOR(QORIHRXDomainBinder, QORAttrForFarlixVisuAppliExt, QORClassTiePlain)

QORAttrForFarlixVisuAppliExt::QORAttrForFarlixVisuAppliExt() = default;

QORAttrForFarlixVisuAppliExt::~QORAttrForFarlixVisuAppliExt() = default;

QORUnicodeString QORAttrForFarlixVisuAppliExt::GetApplicationName() {
  return QORAttrForFarlixVisu::kApplicationName;
}
