// Importer of an exchange p-line (QORIExchangePLine) as modeler p-lines on the C2 patches of its
// support, and of the two-pole B-spline p-curves handed over as p-lines.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedPCurve.h"

/// The segment of the input, in the support's mapped (u, v) (GetNewParams), becomes one p-line on
/// each patch of the support's grid it crosses. By default the segment is laid over the grid as
/// one multi-surface (NewCreatePLine); with the setting QORDXOldCreatePLineCreation it is made a
/// degree-1 NURBS broken at the support's breaking knots, each piece a p-line on its patch.
/// Without a support whose first working surface holds a surface nothing is made, silently. No
/// status is recorded, except status 1 for a two-pole B-spline p-curve that gave p-lines.
class PAXDREL_EXPORT QORPartImportedPLine : public QORPartImportedPCurve {
  QOR_DECLARE_CLASS(QORPartImportedPLine)
public:
  QORPartImportedPLine();
  ~QORPartImportedPLine() override;

  /// The XGM p-line of input (an exchange p-line): its line data and extents, and the XGM element
  /// of its own support surface (InitializeXGMPCurve). Filled once; E_FAIL for an input that is
  /// no p-line, otherwise the last answer of the chain ("QORPartImportedElement.Error.XGMinitKO"
  /// from level 2 when the fill failed).
  HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                        QORXGMElement_var& element) override;
  /// A new list (the caller owns it) of the p-lines made for input: from its end points, else
  /// its line data over its extents, else its line data over 20 model sizes centred on its
  /// origin; start and end exchanged for an element opposed to its geometry. Null for a null
  /// engine, an input that is no p-line, a support without surface, or a segment that gives no
  /// p-line ("QORPartImportedPLine.Error.NewLineCreation" from level 2). Without container:
  /// "QORPartImported.Error.GeomFact" through the process-wide sink and a QORPartError; platform
  /// errors are raised again from this class's source.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
  /// The same for a two-pole B-spline p-curve: its end points, else the segment P + s V of its
  /// poles (V the second pole minus the first) over its extents taken relative to the knot range,
  /// else over 20 model sizes. Always the multi-surface road; status 1 with the first p-line when
  /// some were made. Without support the points are used unmapped (and nothing is made).
  QORListValQORBaseUnknown_var* CreateInBrastinFromPBSpline(QORBaseUnknown_var& input,
                                                            QORPartInterface* documentEngine);

protected:
  /// The p-lines of the mapped segment points (start u, v, end u, v) on the support: the road the
  /// setting chooses. Null for a null engine, points or support; unused is not read.
  QORListValQORBaseUnknown_var* CreateNewPLine(const double* points, QORBaseUnknown_var& unused,
                                               QORPartInterface* documentEngine);
  /// The multi-surface road: a new list (possibly empty) of the p-lines the operator lays over
  /// the support's grid; null for null points, support or container.
  QORListValQORBaseUnknown_var* NewCreatePLine(const double* points, QORGeoFactory_var& container);

private:
  /// The former road: the degree-1 NURBS of the segment broken at the support's breaking knots.
  QORListValQORBaseUnknown_var* OldCreatePLine(const double* points, QORGeoFactory_var& container);
  /// Exchanges the ends when the element is opposed to its geometry, then traces the segment.
  void OrientAndTrace(double* points, const QORBaseUnknown_var& input);
  /// True when the support's first working surface holds a surface.
  bool SupportHasSurface() const;
};
