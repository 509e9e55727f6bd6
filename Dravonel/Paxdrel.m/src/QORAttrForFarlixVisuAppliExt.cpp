// Code extension of the visualisation attribute's application late type: its domain binder.
#include "QORAttrForFarlixVisuAppliExt.h"

#include "QORAttrForFarlixVisu.h"
#include "QORIHRXDomainBinder.h"

// Sets up the code extension for the late type named by the attribute's application name and ties
// it to the domain binder interface. GetApplicationName answers that same constant, so the binder
// and the registered attribute agree.
QOR_IMPLEMENT_CLASS(QORAttrForFarlixVisuAppliExt, QORClassCodeExtension, QORBaseUnknown,
                    QORAttrForFarlixVisu::kApplicationName, "Dravonel")

QOR_TIE_CREATOR(QORIHRXDomainBinder, QORAttrForFarlixVisuAppliExt, QORClassTiePlain)

QORAttrForFarlixVisuAppliExt::QORAttrForFarlixVisuAppliExt() = default;

QORAttrForFarlixVisuAppliExt::~QORAttrForFarlixVisuAppliExt() = default;

QORUnicodeString QORAttrForFarlixVisuAppliExt::GetApplicationName() {
  return QORAttrForFarlixVisu::kApplicationName;
}
