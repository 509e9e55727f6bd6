// Call-back interface of a curve importer: the M2 curve object asks it for its C2 curves.
#pragma once

#include "QORCurve.h"
#include "QORListPtr.h"

class QORBaseUnknown;

/// Implemented by the module's curve importers (which derive from their reference-counted base as
/// well).
class QORDXM2CurveImporter {
public:
  virtual ~QORDXM2CurveImporter();

  /// Called once by the QORDXM2Curve constructor with an empty list: appends the modeler curves
  /// made for the importer's input, in their order along it. The curves stay in their container;
  /// the M2 curve holds a handle on each. A platform error raised here leaves the QORDXM2Curve
  /// constructor.
  virtual void CreateC2(QORListPtrQORCurve& curves) = 0;

  /// The reference-counted object that implements this interface (kept by the M2 curve), or null;
  /// the default finds it by a cross cast.
  virtual QORBaseUnknown* GetImporterObject();
};
