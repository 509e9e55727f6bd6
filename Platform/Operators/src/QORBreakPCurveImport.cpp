// The break of a (u, v) curve across a grid of C2 patches.
#include "QORBreakPCurveImport.h"

#include "QORFrFNurbsKernel.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORTolerance.h"

#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <IntRes2d_IntersectionPoint.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cmath>

// Cuts a (u, v) curve where it crosses the knot lines of a patch grid and tells for each piece
// which patch it lies in. Crossings gathers the cut parameters, which are sorted and thinned into
// bounds; each pair of neighbouring bounds then relimits a copy of the form. The cuts are found on
// the form's first curve alone. Pieces and patch indices are stored in step, and GetResult hands
// out copies of both.
QOR_IMPLEMENT_CLASS(QORBreakPCurveImport, QORClassPlain, QOROperator, QORNullLateType, "Operators")

namespace {

// The plane curve of a (u, v) form's curve kept in z = 0.
Handle(Geom2d_BSplineCurve) PlaneCurve(const Handle(Geom_BSplineCurve) & curve) {
  // Knots, multiplicities, weights and degree are carried over unchanged, so a parameter found on
  // the plane curve is also valid on the curve it came from.
  const int nbPoles = curve->NbPoles(), nbKnots = curve->NbKnots();
  TColgp_Array1OfPnt2d poles(1, nbPoles);
  TColStd_Array1OfReal weights(1, nbPoles), knots(1, nbKnots);
  TColStd_Array1OfInteger multiplicities(1, nbKnots);
  for (int i = 1; i <= nbPoles; ++i) {
    poles(i) = gp_Pnt2d(curve->Pole(i).X(), curve->Pole(i).Y());
    weights(i) = curve->Weight(i);
  }
  curve->Knots(knots);
  curve->Multiplicities(multiplicities);
  return new Geom2d_BSplineCurve(poles, weights, knots, multiplicities, curve->Degree());
}

// The parameters where curve crosses the line through point along direction, over reach on
// either side of point (points of intersection only: a stretch along the line is not a
// crossing).
void Crossings(const Handle(Geom2d_BSplineCurve) & curve, const gp_Pnt2d& point,
               const gp_Dir2d& direction, double reach, double tolerance,
               std::vector<double>& parameters) {
  // The direction has unit length, so the line's parameter is a distance from the point and the
  // segment is twice the reach long.
  Handle(Geom2d_Curve) line =
      new Geom2d_TrimmedCurve(new Geom2d_Line(point, direction), -reach, reach);
  Geom2dAPI_InterCurveCurve intersection(curve, line, tolerance);
  const Geom2dInt_GInter& tool = intersection.Intersector();
  for (int i = 1; i <= tool.NbPoints(); ++i)
    parameters.push_back(tool.Point(i).ParamOnFirst());
}

// The number of knots below value (a value on a knot counts with the interval above it).
int IntervalOf(const std::vector<double>& knots, double value, double tolerance) {
  int below = 0;
  // The count needs no sorted knots. With knots 1 and 2, the value 1.5 gives 1 and the value 2
  // gives 2, also when it falls short of 2 by less than the tolerance.
  for (double knot : knots)
    if (value >= knot - tolerance)
      ++below;
  return below;
}

} // namespace

QORBreakPCurveImport::QORBreakPCurveImport(QORSoftwareConfiguration* configuration)
    : QOROperator(nullptr, configuration) {}

QORBreakPCurveImport::~QORBreakPCurveImport() = default;

void QORBreakPCurveImport::ClearResults() {
  _pieces.clear();
  _indices.clear();
}

int QORBreakPCurveImport::RunOperator() {
  if (!_form || !_form->IsValid() || _form->GetDimension() != 2)
    return QORRunInvalidInput;
  for (double knot : _knotsU)
    if (!std::isfinite(knot))
      return QORRunInvalidInput;
  for (double knot : _knotsV)
    if (!std::isfinite(knot))
      return QORRunInvalidInput;
  const Handle(Geom_BSplineCurve)& reference = QORFrFNurbsKernel::CurvesOf(*_form).front();
  const Handle(Geom2d_BSplineCurve) plane = PlaneCurve(reference);
  // The intersection tolerance: the knots' own, in (u, v).
  const double tolerance = std::max(_knotTolerance, 1e-12);
  // The iso lines reach past the curve's poles (which bound it) on both sides.
  double reach = 1.0;
  // With a largest pole coordinate of 3 the reach is 6 and each line runs from -6 to 6. The
  // starting value of 1 keeps the segment from shrinking to nothing when the poles lie near the
  // origin.
  for (int i = 1; i <= plane->NbPoles(); ++i)
    reach = std::max({reach, 2.0 * std::fabs(plane->Pole(i).X()),
                      2.0 * std::fabs(plane->Pole(i).Y())});
  std::vector<double> cuts;
  // A U knot is a line of constant u, so it runs along v; the V knots below run along u.
  for (double u : _knotsU)
    Crossings(plane, gp_Pnt2d(u, 0.0), gp_Dir2d(0.0, 1.0), reach, tolerance, cuts);
  for (double v : _knotsV)
    Crossings(plane, gp_Pnt2d(0.0, v), gp_Dir2d(1.0, 0.0), reach, tolerance, cuts);
  const double first = reference->FirstParameter(), last = reference->LastParameter();
  // The U and V crossings were appended separately, and the thinning below compares a cut only
  // with the last bound kept, so the order matters.
  std::sort(cuts.begin(), cuts.end());
  std::vector<double> bounds{first};
  // Drops cuts that would leave a piece no longer than the knot tolerance, such as the double cut
  // at a grid corner. On a curve from 0 to 1 with tolerance 0.001, cuts at 0.0005, 0.4, 0.4 and
  // 0.9995 leave the bounds 0, 0.4 and 1.
  for (double t : cuts)
    if (t - bounds.back() > _knotTolerance && last - t > _knotTolerance)
      bounds.push_back(t);
  bounds.push_back(last);
  const int nbV = static_cast<int>(_knotsV.size()) + 1;
  for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
    auto piece = std::make_unique<QORFrFNurbsMultiForm>(*_form);
    // A curve without cuts has just two bounds and stays as copied, with no relimiting.
    if (k > 0 || k + 2 < bounds.size())
      if (!piece->Relimit(bounds[k], bounds[k + 1]))
        return QORRunKernelFailure;
    // The ends of a piece can lie on knot lines, where either patch would fit, so the middle
    // parameter decides.
    const gp_Pnt middle = reference->Value(0.5 * (bounds[k] + bounds[k + 1]));
    const int i = IntervalOf(_knotsU, middle.X(), _knotTolerance);
    const int j = IntervalOf(_knotsV, middle.Y(), _knotTolerance);
    // Patches are numbered with V running fastest: two V knots make three V intervals, so i = 1
    // and j = 2 give index 5.
    _indices.push_back(i * nbV + j);
    _pieces.push_back(std::move(piece));
  }
  return QORRunOk;
}

HRESULT QORBreakPCurveImport::GetResult(int& count, QORFrFNurbsMultiForm**& pieces,
                                        int*& indices) const {
  count = 0;
  pieces = nullptr;
  indices = nullptr;
  if (_pieces.empty())
    return E_FAIL;
  const int n = static_cast<int>(_pieces.size());
  // Both arrays and each form in them are allocated anew and no pointer to them is kept here, so
  // they belong to the caller and outlive the operator.
  pieces = new QORFrFNurbsMultiForm*[n];
  indices = new int[n];
  for (int k = 0; k < n; ++k) {
    pieces[k] = new QORFrFNurbsMultiForm(*_pieces[k]);
    indices[k] = _indices[k];
  }
  count = n;
  return S_OK;
}

QORBreakPCurveImport* QORCreateBreakPCurveImport(QORSoftwareConfiguration* configuration,
                                                 const QORFrFNurbsMultiForm* form, int nU,
                                                 const double* knotsU, int nV,
                                                 const double* knotsV,
                                                 const QORTolerance& tolerance) {
  // A null knot array is accepted only with a count of zero, which makes the assignments below
  // empty ranges.
  if (!form || nU < 0 || nV < 0 || (nU > 0 && !knotsU) || (nV > 0 && !knotsV))
    return nullptr;
  auto* op = new QORBreakPCurveImport(configuration);
  op->_form = std::make_unique<QORFrFNurbsMultiForm>(*form);
  op->_knotsU.assign(knotsU, knotsU + nU);
  op->_knotsV.assign(knotsV, knotsV + nV);
  op->_knotTolerance = tolerance.GetKnotTolerance();
  return op;
}
