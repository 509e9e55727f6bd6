// The break of a (u, v) curve across a grid of C2 patches: one piece per patch crossed, each with
// the index of its patch.
#pragma once

#include "QOROperator.h"

#include <memory>
#include <vector>

class QORFrFNurbsMultiForm;
class QORTolerance;

/// Breaks a 2D multi-form (dimension 2, in the grid's parameters) at the grid's breaking knots:
/// the U knots u1 < ... < u_nU cut the grid into nbU = nU + 1 columns, the V knots into nbV =
/// nV + 1 rows. The form is cut at every parameter where it crosses an iso line u = knot or
/// v = knot (Geom2dAPI_InterCurveCurve against each line; a stretch running along an iso line is
/// not cut there), each piece being the form between two cuts (Geom2d_BSplineCurve::Segment on
/// the form's own parameter), so the pieces keep the grid's parameters and join end to end in the
/// form's order and sense. A piece's patch is the column i and row j holding its middle point
/// (0-based, the number of knots below it, a point on a knot counting with the column or row
/// above it), its index i nbV + j, the grid order of the C2 patches. Cuts closer to each other
/// (or to an end) than the knot tolerance in parameter are one cut.
///
/// Run answers QORRunOk with at least one piece; QORRunInvalidInput for an invalid or 3D form
/// or NaN knots; QORRunKernelFailure when the kernel fails (no pieces).
class QORBreakPCurveImport : public QOROperator {
  QOR_DECLARE_CLASS(QORBreakPCurveImport)
public:
  ~QORBreakPCurveImport() override;

  /// The pieces of the last successful run: count, a new array of count new forms (the caller
  /// deletes each form and then the array, delete[]) and a new array of count patch indices
  /// (delete[]). S_OK; E_FAIL (count 0, null arrays) without a successful run.
  HRESULT GetResult(int& count, QORFrFNurbsMultiForm**& pieces, int*& indices) const;

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORBreakPCurveImport* QORCreateBreakPCurveImport(QORSoftwareConfiguration*,
                                                          const QORFrFNurbsMultiForm*, int,
                                                          const double*, int, const double*,
                                                          const QORTolerance&);
  QORBreakPCurveImport(QORSoftwareConfiguration* configuration);

  std::unique_ptr<QORFrFNurbsMultiForm> _form;
  std::vector<double> _knotsU, _knotsV;
  double _knotTolerance = 0.0;

  std::vector<std::unique_ptr<QORFrFNurbsMultiForm>> _pieces;
  std::vector<int> _indices;
};

/// A new break operator of a copy of form at the nU U knots knotsU and the nV V knots knotsV
/// (increasing; null for a count of 0); tolerance gives the knot tolerance. Null for a null form,
/// a negative count or a null array with a positive count.
QORBreakPCurveImport* QORCreateBreakPCurveImport(QORSoftwareConfiguration* configuration,
                                                 const QORFrFNurbsMultiForm* form, int nU,
                                                 const double* knotsU, int nV,
                                                 const double* knotsV,
                                                 const QORTolerance& tolerance);
