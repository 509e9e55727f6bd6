// Importer of an exchange offset curve (QORIExchangeOffsetCurve): the basis imported by its own
// importer, then each curve of the range carried onto its offset.
#pragma once

#include "PaxdrelExport.h"
#include "QORMathTransformation.h"
#include "QORMathVector.h"
#include "QORPartImportedCurve.h"

class QORCurve;

/// The offset of a basis B by a distance d along a unit direction V is the curve
/// B(t) + d unit(V x B'(t)), over the basis range [T0, T1]: the exchange interface carries V in
/// that sense. The basis is imported by the importer of its type; the curves it gives inside the
/// range are the result, each carried onto its offset: lines translated, arcs of circles normal to
/// V scaled about their centre (both exact), any other curve replaced by a NURBS fitted to its
/// exact offset within the resolution. Curves of the basis outside the range are removed.
///
/// Statuses recorded for the input: none on success (the basis importer records the basis's);
/// 6 for a null basis, a direction shorter than the resolution, a distance or range that is not
/// finite, a tangent along V or a basis nested through too many offsets; 4 when the basis type has
/// no importer; 2 when an offset cannot be fitted within the resolution.
class PAXDREL_EXPORT QORPartImportedOffsetCurve : public QORPartImportedCurve {
  QOR_DECLARE_CLASS(QORPartImportedOffsetCurve)
public:
  QORPartImportedOffsetCurve();
  ~QORPartImportedOffsetCurve() override;

  /// A new list of the offset curves of the range, first to last; null when nothing was made
  /// (statuses and "QORPartImportedOffsetCurve.Error.OffCrv" as in the class comment), for a null
  /// engine or an input that is no offset curve, and without container
  /// ("QORPartImported.Error.GeomFact"). A platform error is absorbed: null.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
  /// Nothing: an offset curve leaves no geometry of its own for the failure road.
  void RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input) override;
  using QORPartImportedCurve::RetrieveGeometry;

  /// Finds the curves of basis (1-based) that the range range[0], range[1] covers and relimits
  /// the first of them to start at range[0] and the last to end at range[1]; first and last (0 on
  /// entry) receive their positions (1 and the list size when the range starts before the first
  /// curve or ends after the last). Answers the motion carrying the ends of the range onto their
  /// offsets: the translation by d unit(V x t) when the tangents at both ends are parallel, else
  /// the homothety about the point where the end normals meet. The identity for a null list, ends
  /// that are no curves, or normals that do not meet (parallel though the tangents are not).
  QORMathTransformation FindOffsetTransfoAndCurves(QORListValQORBaseUnknown_var* basis,
                                                   QORMathVector direction, double distance,
                                                   double* range, int* first, int* last);

private:
  /// The offset of curve: curve itself moved in place (a line, an arc of a circle normal to the
  /// direction) or a fitted NURBS of container that replaces it (curve is then removed); null
  /// with the status to record in status.
  QORCurve* OffsetOne(QORCurve* curve, const QORMathVector& direction, double distance,
                      QORGeoFactory* container, int& status);
};
