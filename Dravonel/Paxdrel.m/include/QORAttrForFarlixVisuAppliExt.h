// Code extension of the application late type "QORAttrForFarlixVisuAppli": tells the modeler,
// through the domain-binder interface, which application the visualisation attribute belongs to.
#pragma once

#include "PaxdrelExport.h"
#include "QORBaseUnknown.h"
#include "QORUnicodeString.h"

/// Class type 3 (code extension) of the late type "QORAttrForFarlixVisuAppli", framework
/// "Dravonel"; no field. Answers QORIHRXDomainBinder through
/// CreateTIEQORIHRXDomainBinderQORAttrForFarlixVisuAppliExt once that creator is entered in the
/// dictionary for the class.
class PAXDREL_EXPORT QORAttrForFarlixVisuAppliExt : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORAttrForFarlixVisuAppliExt)
public:
  QORAttrForFarlixVisuAppliExt();
  ~QORAttrForFarlixVisuAppliExt() override;

  /// "QORAttrForFarlixVisuAppli".
  QORUnicodeString GetApplicationName();
};

/// Creator of the QORIHRXDomainBinder TIE (built anew for every query) of
/// QORAttrForFarlixVisuAppliExt: for object (null: a new extension object), the TIE with one
/// reference for the caller, or null when it cannot be made.
PAXDREL_EXPORT QORBaseUnknown*
CreateTIEQORIHRXDomainBinderQORAttrForFarlixVisuAppliExt(QORBaseUnknown* object, void* context);
