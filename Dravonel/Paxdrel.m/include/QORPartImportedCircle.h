// Importer of an exchange circle or circular arc (QORIExchangeCircle) as modeler circles.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedCurve.h"

/// Makes an arc, the whole circle, or the whole circle as two half circles when split-if-closed
/// is set. The created circles are parametrised by the angle about the circle's axis: with
/// limits by parameters the angle 0 points to the exchange point of parameter 0, so the created
/// angles are the exchange parameters; with limits by end points it points to the start point.
/// No 1D reparametrisation is kept. Statuses: 1 made, 2 degenerate or failed.
class PAXDREL_EXPORT QORPartImportedCircle : public QORPartImportedCurve {
  QOR_DECLARE_CLASS(QORPartImportedCircle)
public:
  QORPartImportedCircle();
  ~QORPartImportedCircle() override;

  /// A new list (the caller owns it) of the circles made for input: one arc or whole circle, or
  /// two half circles [0, pi] and [pi, 2 pi]; _IsClosed is set for a whole circle. Null with no
  /// status for a null engine or when the point of parameter 0 cannot be read; null with status 2
  /// for a degenerate arc or a platform error (no container: "QORPartImported.Error.GeomFact"
  /// first; no circle made: "QORPartImportedCircle.Error.Circle" first), the curves made before
  /// the error removed from the container. Errors that are not platform errors go on.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
  /// The XGM circle of input: the whole circle in the frame of its normal, or, when the input
  /// gives end points farther apart than the resolution, the arc from its start point to its end
  /// point about the normal. Filled once; E_FAIL for an input that is no circle, else the code of
  /// the store or the fill ("QORPartImportedElement.Error.XGMinitKO" for a failed fill).
  HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                        QORXGMElement_var& element) override;
};
