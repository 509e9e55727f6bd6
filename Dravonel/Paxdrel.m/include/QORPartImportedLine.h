// Importer of an exchange line (QORIExchangeLine) as one modeler line clipped to the model cube.
#pragma once

#include "PaxdrelExport.h"
#include "QORMathPoint.h"
#include "QORPartImportedCurve.h"

/// A segment, an unbounded line given by origin and direction, or a generatrix with limits given
/// by a surface-of-revolution importer becomes one line of the document engine's container, cut
/// to the cube |x|, |y|, |z| < M centred on the origin (M = 10 x model size). Statuses: 1 made,
/// 2 shorter than the resolution, 5 outside the cube, 6 nothing to read (no end points, extents
/// or line data).
class PAXDREL_EXPORT QORPartImportedLine : public QORPartImportedCurve {
  QOR_DECLARE_CLASS(QORPartImportedLine)
public:
  QORPartImportedLine();
  /// Frees the generatrix limits.
  ~QORPartImportedLine() override;

  /// The XGM line of input: SetLine (origin, start, end) from its line data and extents, else
  /// from its end points, else the unbounded line through the container's cube. The element is
  /// filled once; E_FAIL for an input that is no line, the failing code of the store or the fill
  /// otherwise ("QORPartImportedElement.Error.XGMinitKO" for a failed fill).
  HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                        QORXGMElement_var& element) override;
  /// A new list holding the line made for input, with status 1; null with status 2, 5 or 6 as
  /// above; null and no status for a null engine, a container that makes no line, or no
  /// container ("QORPartImported.Error.GeomFact" through the process-wide sink). A platform error
  /// is traced and raised again from this class's source.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
  /// Keeps a copy of each non-null limit (three coordinates); every later creation from a line
  /// then takes the generatrix road.
  void SetLimitsForGeneratrixCurve(double*& start, double*& end) override;

private:
  /// Cuts start-end to the cube of half-width modelHalfWidth: newStart and newEnd as cut, status
  /// 0, or 1 when no point of the segment lies inside. A segment leaving the cube keeps its
  /// outer end (the caller bounds it).
  void IntersectWithInfiniModel(QORMathPoint& start, QORMathPoint& end, QORMathPoint& newStart,
                                QORMathPoint& newEnd, int& status, double& modelHalfWidth,
                                QORGeoFactory_var& container);

  double* _StartLimit = nullptr;
  double* _EndLimit = nullptr;
};
