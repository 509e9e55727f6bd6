// Free-form NURBS curve definition.
#include "QORFrFNurbsMultiForm.h"

#include "QORFrFNurbsKernel.h"

#include "QORCurveConversions.h"
#include "QORError.h"
#include "QORFrFNurbsTools.h"
#include "QORGeoFactory.h"
#include "QORMathSetOfPoints.h"
#include "QORNurbsCurve.h"
#include "QORPNurbs.h"
#include "QORSurface.h"
#include "QORUnicodeString.h"

#include <GCPnts_AbscissaPoint.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_BSplineCurveKnotSplitting.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomFill_Profiler.hxx>
#include <Precision.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace QORCurveConversions;
using namespace QORFrFNurbsTools;

namespace {

// Lengths of the arcs of the curves (the mean over the curves, arc by arc).
std::vector<double> ArcLengths(const Curves& curves) {
  // The first curve stands for all, because the curves share their knots, and the list must not be
  // empty. Knots 0, 1 and 3 give two arcs.
  const int nbArcs = curves.front()->NbKnots() - 1;
  std::vector<double> lengths(nbArcs, 0.0);
  for (const Handle(Geom_BSplineCurve) & curve : curves) {
    GeomAdaptor_Curve adaptor(curve);
    // Each arc is measured between two neighbouring knots and adds its share to the mean: with two
    // curves, lengths 2 and 4 on an arc give 1 + 2 = 3. Kernel knots count from 1 and the vector
    // from 0, hence i - 1.
    for (int i = 1; i <= nbArcs; ++i)
      lengths[i - 1] += GCPnts_AbscissaPoint::Length(adaptor, curve->Knot(i), curve->Knot(i + 1)) /
                        static_cast<double>(curves.size());
  }
  return lengths;
}

// Copies of curves with edit applied to each; none when the kernel refuses.
template <class Edit>
Curves EditedCopies(const Curves& curves, Edit edit) {
  // The edit works on copies, so a refusal part way through leaves the caller's curves as they
  // were. Callers test for an empty result and replace their curves only when every edit went
  // through.
  return Guard(Curves(), [&] {
    Curves copies = CopyOf(curves);
    for (const Handle(Geom_BSplineCurve) & curve : copies)
      edit(curve);
    return copies;
  });
}

// The one curve of a curve constructor: piece (SpacePiece or PlanePiece) of curve on the bounds of
// limits, reversed for reversed limits; none for bad input or a kernel refusal.
template <class Curve, class Piece>
Curves ConvertedPiece(const Curve* curve, const QORCrvLimits* limits, const QORTolerance& tolerance,
                      Piece piece) {
  double low = 0.0, high = 0.0;
  bool reversed = false;
  // The null test must come first, since PieceBounds receives the curve. It also fills low, high
  // and reversed, which hold nothing useful before this call.
  if (!curve || !PieceBounds(curve, limits, tolerance.GetKnotTolerance(), low, high, reversed))
    return Curves();
  return Guard(Curves(), [&] {
    Handle(Geom_BSplineCurve) converted = piece(curve, low, high, tolerance);
    if (converted.IsNull())
      return Curves();
    // The conversion always runs from low to high, so a reversed piece is turned round afterwards,
    // on the new curve.
    if (reversed)
      converted->Reverse();
    return Curves{converted};
  });
}

// Whether count forms can be chained: a non-null array of valid forms of one dimension and one
// curve count.
bool AreChainable(const QORFrFNurbsMultiForm* const* forms, int count) {
  if (!forms || count < 1)
    return false;
  // Entry 0 goes through its own null and validity tests at k = 0, before any later entry is
  // compared with it. The order of the conditions therefore matters.
  for (int k = 0; k < count; ++k)
    if (!forms[k] || !forms[k]->IsValid() || forms[k]->GetDimension() != forms[0]->GetDimension() ||
        forms[k]->GetNumberOfCurves() != forms[0]->GetNumberOfCurves())
      return false;
  return true;
}

// Gives the member function a plain name, so that it can be passed to EditedCopies as the edit.
void Reverse(const Handle(Geom_BSplineCurve) & curve) { curve->Reverse(); }

} // namespace

// The whole state of a form. A form counts as invalid exactly when it has no curves, and the
// methods read degree, knots and pole count from the first curve, so an edit to knots or degree
// must reach every curve alike.
struct QORFrFNurbsMultiForm::Data {
  /// 3 or 2 (kept in the plane z = 0); 0 when invalid.
  int dimension = 0;
  /// The curves, clamped, non-periodic, on the same knots; empty when invalid.
  Curves curves;
  // Kept on an invalid form too. Its knot tolerance decides which knots or ranges are too close,
  // and its resolution is handed to the joining and knot lowering steps.
  QORTolerance tolerance;

  Data() = default;
  // Dimension is declared before curves and so is initialised first: made.empty() is read before
  // made is moved from. Swapping the two members would break this.
  Data(int dim, Curves made, const QORTolerance& kept)
      : dimension(made.empty() ? 0 : dim), curves(std::move(made)), tolerance(kept) {}
  // Copying the vector alone would copy handles and leave two forms sharing the same curves.
  // Invert and SetOneControlPoint edit in place, so each copy of a form needs curves of its own.
  Data(const Data& other)
      : dimension(other.dimension), curves(CopyOf(other.curves)), tolerance(other.tolerance) {}
  // The copy constructor above suppresses the implicit moves, and the constructors that assign a
  // fresh Data to *_data need them.
  Data(Data&&) = default;
  Data& operator=(Data&&) = default;
};

// Even an invalid form owns a Data, so queries can read _data without a null test.
QORFrFNurbsMultiForm::QORFrFNurbsMultiForm() : _data(std::make_unique<Data>()) {}

// Takes over a ready Data unchecked. The pointer must not be null and its curves must already
// share their knots.
QORFrFNurbsMultiForm::QORFrFNurbsMultiForm(std::unique_ptr<Data> data) : _data(std::move(data)) {}

QORFrFNurbsMultiForm::QORFrFNurbsMultiForm(QORSoftwareConfiguration*, const QORCurve* curve,
                                           const QORCrvLimits* limits,
                                           const QORTolerance& tolerance)
    : _data(std::make_unique<Data>(3, ConvertedPiece(curve, limits, tolerance, SpacePiece),
                                   tolerance)) {}

QORFrFNurbsMultiForm::QORFrFNurbsMultiForm(QORSoftwareConfiguration*, const QORPCurve* pcurve,
                                           const QORCrvLimits* limits,
                                           const QORTolerance& tolerance)
    : _data(std::make_unique<Data>(2, ConvertedPiece(pcurve, limits, tolerance, PlanePiece),
                                   tolerance)) {}

QORFrFNurbsMultiForm::QORFrFNurbsMultiForm(QORSoftwareConfiguration* configuration,
                                           const QORCurve* curve, const QORCrvLimits& piece,
                                           const QORTolerance& tolerance)
    : QORFrFNurbsMultiForm(configuration, curve, &piece, tolerance) {}

QORFrFNurbsMultiForm::QORFrFNurbsMultiForm(QORSoftwareConfiguration* configuration,
                                           const QORPCurve* pcurve, const QORCrvLimits& piece,
                                           const QORTolerance& tolerance)
    : QORFrFNurbsMultiForm(configuration, pcurve, &piece, tolerance) {}

// Builds nbCurves curves on one knot vector. Poles come curve after curve, so pole i of curve c,
// both from 0, is at c * nbPoles + i: with 4 poles per curve, pole 2 of curve 1 is entry 6.
// Weights follow the same layout and are read only when rational is true.
QORFrFNurbsMultiForm::QORFrFNurbsMultiForm(QORSoftwareConfiguration*,
                                           const QORMathSetOfPoints& poles, int nbCurves,
                                           const QORKnotVector& knots, int dimension, bool rational,
                                           const double* weights, const QORTolerance& tolerance)
    : _data(std::make_unique<Data>()) {
  // Stored before the checks, so a form that stays invalid still carries the tolerance it was
  // given.
  _data->tolerance = tolerance;
  if (nbCurves < 1 || (dimension != 2 && dimension != 3) || !knots.IsValid() ||
      (rational && !weights))
    return;
  const int nbPoles = knots.GetNumberOfControlPoints();
  // The product is formed in long long, because nbCurves * nbPoles could overflow an int and match
  // the point count by accident.
  if (static_cast<long long>(poles.GetNumberOfPoints()) !=
      static_cast<long long>(nbCurves) * nbPoles)
    return;
  const int nbKnots = knots.GetNumberOfKnots();
  TColStd_Array1OfReal kernelKnots(1, nbKnots);
  TColStd_Array1OfInteger multiplicities(1, nbKnots);
  for (int i = 1; i <= nbKnots; ++i) {
    kernelKnots(i) = knots.GetKnotValue(i);
    multiplicities(i) = knots.GetKnotMultiplicity(i);
  }
  // Collected locally and handed to _data only at the end, so any early return below leaves the
  // form invalid instead of holding some of the curves.
  Curves curves;
  for (int c = 0; c < nbCurves; ++c) {
    TColgp_Array1OfPnt kernelPoles(1, nbPoles);
    TColStd_Array1OfReal kernelWeights(1, nbPoles);
    for (int i = 0; i < nbPoles; ++i) {
      const int index = c * nbPoles + i;
      QORMathPoint point;
      poles.GetPoint(index, point);
      // A form of dimension 2 lies in the plane z = 0, so a z in the input is dropped before the
      // finiteness test.
      if (dimension == 2)
        point = QORMathPoint(point.GetX(), point.GetY(), 0.0);
      const double weight = rational ? weights[index] : 1.0;
      if (!IsFinite(point) || !std::isfinite(weight) || !(weight > 0))
        return;
      kernelPoles(i + 1) = ToGp(point);
      kernelWeights(i + 1) = weight;
    }
    // The kernel constructor throws on inconsistent poles, knots or degree, and the guard turns
    // that into a null handle. Periodic knots are accepted here, and Clamp then brings the curve
    // to the clamped, non-periodic shape that Data holds.
    Handle(Geom_BSplineCurve) curve = Guard(Handle(Geom_BSplineCurve)(), [&] {
      Handle(Geom_BSplineCurve) made =
          new Geom_BSplineCurve(kernelPoles, kernelWeights, kernelKnots, multiplicities,
                                knots.GetDegree(), knots.IsPeriodic());
      Clamp(made);
      return made;
    });
    if (curve.IsNull())
      return;
    curves.push_back(curve);
  }
  *_data = Data(dimension, std::move(curves), tolerance);
}

// Joins the forms in the given order and direction without turning any of them round. One gap
// above joinTolerance leaves the whole result invalid.
QORFrFNurbsMultiForm::QORFrFNurbsMultiForm(const QORFrFNurbsMultiForm* const* forms, int count,
                                           double joinTolerance, const QORTolerance& tolerance)
    : _data(std::make_unique<Data>()) {
  _data->tolerance = tolerance;
  // Written as a negated comparison so that a NaN tolerance is refused along with negative ones.
  if (!AreChainable(forms, count) || !(joinTolerance >= 0))
    return;
  std::vector<Curves> chain;
  for (int k = 0; k < count; ++k) {
    // This copies handles, so the chain shares its curves with the input forms.
    chain.push_back(forms[k]->_data->curves);
    if (k > 0 && GapBetween(chain[k - 1], chain[k], false) > joinTolerance)
      return;
  }
  *_data =
      Data(forms[0]->GetDimension(),
           Guard(Curves(), [&] { return JoinChain(chain, tolerance.GetResolution()); }), tolerance);
}

// Joins the forms in the given order, but turns a form round where that makes it meet its
// neighbour. The first form settles the direction and each later one is fitted to the link before
// it.
QORFrFNurbsMultiForm::QORFrFNurbsMultiForm(QORSoftwareConfiguration*,
                                           const QORFrFNurbsMultiForm* const* forms, int count,
                                           double lengthTolerance, const QORTolerance& tolerance)
    : _data(std::make_unique<Data>()) {
  _data->tolerance = tolerance;
  if (!AreChainable(forms, count) || !(lengthTolerance >= 0))
    return;
  std::vector<Curves> chain{forms[0]->_data->curves};
  // The first form runs backwards when only its start meets the second form.
  if (count > 1) {
    const Curves& second = forms[1]->_data->curves;
    // Reversed copies, so the input form keeps its direction. The list is empty if the kernel
    // refuses, which is tested before use.
    const Curves reversedFirst = EditedCopies(chain[0], Reverse);
    // The end of the first form may touch either end of the second, since the loop below can still
    // turn the second round.
    auto meets = [&](const Curves& first) {
      return std::min(GapBetween(first, second, false), GapBetween(first, second, true)) <=
             lengthTolerance;
    };
    // If the first form runs from A to B and the second from A to C, the end B meets neither A nor
    // C. Reversed, the first ends at A and the chain can go on. When both directions fit, the
    // given one is kept.
    if (!meets(chain[0]) && !reversedFirst.empty() && meets(reversedFirst))
      chain[0] = reversedFirst;
  }
  // The comparison is with chain.back(), the previous form as already turned, not as it was passed
  // in. The given direction is tried first, so a form that fits both ways is not reversed.
  for (int k = 1; k < count; ++k) {
    const Curves& next = forms[k]->_data->curves;
    if (GapBetween(chain.back(), next, false) <= lengthTolerance)
      chain.push_back(next);
    else if (GapBetween(chain.back(), next, true) <= lengthTolerance)
      chain.push_back(EditedCopies(next, Reverse));
    else
      return;
    // An empty link means the reversal was refused. It has to stop here, before the next round
    // measures a gap against it.
    if (chain.back().empty())
      return;
  }
  *_data =
      Data(forms[0]->GetDimension(),
           Guard(Curves(), [&] { return JoinChain(chain, tolerance.GetResolution()); }), tolerance);
}

QORFrFNurbsMultiForm::QORFrFNurbsMultiForm(const QORFrFNurbsMultiForm& other)
    : _data(std::make_unique<Data>(*other._data)) {}

QORFrFNurbsMultiForm& QORFrFNurbsMultiForm::operator=(const QORFrFNurbsMultiForm& other) {
  if (this != &other)
    _data = std::make_unique<Data>(*other._data);
  return *this;
}

// Defined here because unique_ptr needs the complete Data type to delete it.
QORFrFNurbsMultiForm::~QORFrFNurbsMultiForm() = default;

// Puts the curves of all forms on one degree and one knot sequence and returns them as a single
// form, in the order of the forms. The forms may differ in curve count: 2 and 3 curves give 5.
// Parameter range, dimension and tolerance come from the first form.
QORFrFNurbsMultiForm QORFrFNurbsMultiForm::MakeCompatible(const QORFrFNurbsMultiForm* const* forms,
                                                          int count) {
  if (!forms || count < 1)
    return QORFrFNurbsMultiForm();
  for (int k = 0; k < count; ++k)
    if (!forms[k] || !forms[k]->IsValid() || forms[k]->GetDimension() != forms[0]->GetDimension())
      return QORFrFNurbsMultiForm();
  const Data& first = *forms[0]->_data;
  // Remembered because the profiler works on [0, 1], and the result has to return to the first
  // form's range.
  const double low = first.curves.front()->FirstParameter();
  const double high = first.curves.front()->LastParameter();
  Curves compatible = Guard(Curves(), [&] {
    // The profiler brings the curves to one degree and one knot sequence, each on [0, 1].
    GeomFill_Profiler profiler;
    int nbSections = 0;
    for (int k = 0; k < count; ++k)
      for (const Handle(Geom_BSplineCurve) & curve : forms[k]->_data->curves) {
        // The profiler is given a copy, so nothing it does can reach the curves of the input form.
        profiler.AddCurve(CopyOf(curve));
        ++nbSections;
      }
    profiler.Perform(Precision::PConfusion());
    // These counts, and the poles and weights below, exist only after Perform. Sections are
    // numbered from 1 in the order they were added, which keeps the curves in the order of the
    // forms.
    const int nbPoles = profiler.NbPoles(), nbKnots = profiler.NbKnots();
    TColStd_Array1OfReal knots(1, nbKnots);
    TColStd_Array1OfInteger multiplicities(1, nbKnots);
    profiler.KnotsAndMults(knots, multiplicities);
    Curves curves;
    for (int i = 1; i <= nbSections; ++i) {
      TColgp_Array1OfPnt poles(1, nbPoles);
      TColStd_Array1OfReal weights(1, nbPoles);
      profiler.Poles(i, poles);
      profiler.Weights(i, weights);
      Handle(Geom_BSplineCurve) curve =
          new Geom_BSplineCurve(poles, weights, knots, multiplicities, profiler.Degree());
      Clamp(curve);
      // Takes [0, 1] to [low, high]: with a first form on [2, 6], a knot at 0.25 goes to 2 + 0.25
      // * 4 = 3.
      MapRange(curve, low, high);
      curves.push_back(curve);
    }
    return curves;
  });
  return QORFrFNurbsMultiForm(std::make_unique<Data>(first.dimension, compatible, first.tolerance));
}

bool QORFrFNurbsMultiForm::IsValid() const { return !_data->curves.empty(); }

int QORFrFNurbsMultiForm::GetDimension() const { return _data->dimension; }

int QORFrFNurbsMultiForm::GetNumberOfCurves() const {
  return static_cast<int>(_data->curves.size());
}

// One rational curve is enough for the whole form to count as rational. An invalid form has no
// curves and gives false.
bool QORFrFNurbsMultiForm::IsRational() const {
  for (const Handle(Geom_BSplineCurve) & curve : _data->curves)
    if (curve->IsRational())
      return true;
  return false;
}

QORKnotVector QORFrFNurbsMultiForm::GetKnotVector() const {
  return IsValid() ? KnotVectorOf(_data->curves.front()) : QORKnotVector();
}

int QORFrFNurbsMultiForm::GetDegree() const {
  return IsValid() ? _data->curves.front()->Degree() : 0;
}

int QORFrFNurbsMultiForm::GetNumberOfPoles() const {
  return IsValid() ? _data->curves.front()->NbPoles() : 0;
}

bool QORFrFNurbsMultiForm::GetPole(int i, double& x, double& y, double& z, int curve) const {
  // Set before any test, so the three outputs are NaN whenever the result is false. Poles and
  // curves both count from 1.
  x = y = z = kNaN;
  if (curve < 1 || curve > GetNumberOfCurves() || !HasPole(_data->curves[curve - 1], i))
    return false;
  const gp_Pnt pole = _data->curves[curve - 1]->Pole(i);
  x = pole.X();
  y = pole.Y();
  z = pole.Z();
  return true;
}

double QORFrFNurbsMultiForm::GetWeight(int i, int curve) const {
  if (curve < 1 || curve > GetNumberOfCurves())
    return kNaN;
  return WeightOf(_data->curves[curve - 1], i);
}

// Gives the first and last poles of a plane curve. As the curves are clamped, these are also its
// end points. Any other dimension gives false and NaN points.
bool QORFrFNurbsMultiForm::GetPoles(QORMathPoint2D& first, QORMathPoint2D& last, int curve) const {
  first = last = QORMathPoint2D(kNaN, kNaN);
  if (_data->dimension != 2 || curve < 1 || curve > GetNumberOfCurves())
    return false;
  const Handle(Geom_BSplineCurve)& c = _data->curves[curve - 1];
  first = QORMathPoint2D(c->Pole(1).X(), c->Pole(1).Y());
  last = QORMathPoint2D(c->Pole(c->NbPoles()).X(), c->Pole(c->NbPoles()).Y());
  return true;
}

QORCrvLimits QORFrFNurbsMultiForm::GetLimits() const {
  if (!IsValid())
    return QORCrvLimits();
  return QORCrvLimits(_data->curves.front()->FirstParameter(),
                      _data->curves.front()->LastParameter());
}

// The parameter is tested for being finite but not against the range, so callers who need a point
// on the curve must check GetLimits themselves.
QORMathPoint QORFrFNurbsMultiForm::Evaluate(double t, int curve) const {
  if (!std::isfinite(t) || curve < 1 || curve > GetNumberOfCurves())
    return NaNPoint();
  return Guard(NaNPoint(), [&] { return FromGp(_data->curves[curve - 1]->Value(t)); });
}

bool QORFrFNurbsMultiForm::IsClosed(double tolerance) const {
  if (!IsValid() || !(tolerance >= 0))
    return false;
  // Every curve has to close. The negated comparison makes a NaN distance count as open.
  for (const Handle(Geom_BSplineCurve) & curve : _data->curves)
    if (!(curve->StartPoint().Distance(curve->EndPoint()) <= tolerance))
      return false;
  return true;
}

// Callers go straight on to read the first curve after this call, so it must not return to them.
void QORFrFNurbsMultiForm::RaiseInvalid(const char* operation) const {
  const QORUnicodeString text =
      QORUnicodeString("free-form NURBS curve: ") + operation + " on a form that was not made";
  auto* error = new QORError(kInvalidFormError, "QORGeometricModeler", text.ConvertToChar());
  error->Throw("QORFrFNurbsMultiForm", __LINE__);
}

bool QORFrFNurbsMultiForm::IncreaseDegree(int delta) {
  if (!IsValid())
    RaiseInvalid("IncreaseDegree");
  // Subtracting on the side of the maximum avoids the overflow that GetDegree() + delta could give
  // for a huge delta. The kernel maximum is 25, so a cubic accepts a delta of up to 22.
  if (delta < 0 || delta > Geom_BSplineCurve::MaxDegree() - GetDegree())
    return false;
  if (delta == 0)
    return true;
  const int degree = GetDegree() + delta;
  Curves raised = EditedCopies(_data->curves, [&](const Handle(Geom_BSplineCurve) & curve) {
    curve->IncreaseDegree(degree);
  });
  if (raised.empty())
    return false;
  // Replaced only after every curve was raised, so a false result leaves the form unchanged and
  // the curves stay on one degree.
  _data->curves = raised;
  return true;
}

// Cuts all curves to the range between p0 and p1, which may come in either order; the direction of
// the curves does not change.
bool QORFrFNurbsMultiForm::Relimit(double p0, double p1, double snapTolerance) {
  if (!IsValid())
    RaiseInvalid("Relimit");
  if (!std::isfinite(p0) || !std::isfinite(p1) || !(snapTolerance >= 0))
    return false;
  const Handle(Geom_BSplineCurve)& reference = _data->curves.front();
  double low = std::min(p0, p1), high = std::max(p0, p1);
  // An end within snapTolerance of a knot moves onto it, which avoids a sliver of an arc beside
  // that knot. With knots 0, 1, 2 and a snap of 0.01, a low end of 0.995 becomes 1.
  for (int i = 1; i <= reference->NbKnots(); ++i) {
    const double knot = reference->Knot(i);
    if (std::fabs(low - knot) <= snapTolerance)
      low = knot;
    if (std::fabs(high - knot) <= snapTolerance)
      high = knot;
  }
  const double first = reference->FirstParameter(), last = reference->LastParameter();
  const double slack = _data->tolerance.GetKnotTolerance();
  // An end may overshoot the range by the knot tolerance and is then pulled back to the exact end
  // below. Anything further out is refused, not shortened.
  if (low < first - slack || high > last + slack)
    return false;
  low = std::max(low, first);
  high = std::min(high, last);
  // After the pull back the piece must still be wider than the knot tolerance, otherwise its two
  // end knots would count as one.
  if (!(high - low > slack))
    return false;
  // Exact comparison is enough, because snapping and the pull back assign the very knot values.
  if (low == first && high == last)
    return true;
  Curves pieces = EditedCopies(
      _data->curves, [&](const Handle(Geom_BSplineCurve) & curve) { curve->Segment(low, high); });
  if (pieces.empty())
    return false;
  _data->curves = pieces;
  return true;
}

bool QORFrFNurbsMultiForm::SetParameterRange(double p0, double p1) {
  if (!IsValid())
    RaiseInvalid("SetParameterRange");
  // A range whose width overflows would give infinite knots.
  if (!std::isfinite(p0) || !std::isfinite(p1) || !(p0 < p1) || !std::isfinite(p1 - p0))
    return false;
  // Knots closer than the knot tolerance would count as one.
  const Handle(Geom_BSplineCurve)& reference = _data->curves.front();
  // Knot spacing grows or shrinks by this factor. Going from [0, 4] to [0, 1] it is 0.25, so knots
  // 1 apart end up 0.25 apart, and that is what the loop compares with the tolerance.
  const double scale = (p1 - p0) / (reference->LastParameter() - reference->FirstParameter());
  for (int i = 1; i < reference->NbKnots(); ++i)
    if (!((reference->Knot(i + 1) - reference->Knot(i)) * scale >
          _data->tolerance.GetKnotTolerance()))
      return false;
  Curves mapped = EditedCopies(
      _data->curves, [&](const Handle(Geom_BSplineCurve) & curve) { MapRange(curve, p0, p1); });
  if (mapped.empty())
    return false;
  _data->curves = mapped;
  return true;
}

// Turns every curve round in place, without working copies. On the range [2, 5] the point formerly
// at 3 is found at 2 + 5 - 3 = 4.
void QORFrFNurbsMultiForm::Invert() {
  if (!IsValid())
    RaiseInvalid("Invert");
  // Reversing keeps the range: the new parameter is first + last - t.
  for (const Handle(Geom_BSplineCurve) & curve : _data->curves)
    Reverse(curve);
}

bool QORFrFNurbsMultiForm::AddForms(const QORFrFNurbsMultiForm& other) {
  if (!IsValid())
    RaiseInvalid("AddForms");
  if (!other.IsValid() || other.GetDimension() != GetDimension())
    return false;
  // This form goes first because MakeCompatible takes the range from the first entry. Its curves
  // also keep their numbers, and those of other follow.
  const QORFrFNurbsMultiForm* pair[2] = {this, &other};
  QORFrFNurbsMultiForm compatible = MakeCompatible(pair, 2);
  if (!compatible.IsValid() ||
      compatible.GetNumberOfCurves() != GetNumberOfCurves() + other.GetNumberOfCurves())
    return false;
  // Only the curves are taken over; dimension and tolerance are already this form's own.
  _data->curves = std::move(compatible._data->curves);
  return true;
}

QORMathPoint QORFrFNurbsMultiForm::GetOneControlPoint(int index, int form) const {
  // An invalid form has zero curves, so every value of form fails here and no separate validity
  // test is needed.
  if (form < 1 || form > GetNumberOfCurves() || index < 1 || index > GetNumberOfPoles())
    return NaNPoint();
  return FromGp(_data->curves[form - 1]->Pole(index));
}

// Edits the stored curve directly. Moving a pole leaves knots and degree alone, so the curves
// still match each other.
bool QORFrFNurbsMultiForm::SetOneControlPoint(int index, int form, const QORMathPoint& point) {
  if (form < 1 || form > GetNumberOfCurves() || index < 1 || index > GetNumberOfPoles() ||
      !std::isfinite(point.GetX()) || !std::isfinite(point.GetY()) ||
      !std::isfinite(point.GetZ()))
    return false;
  // Keeps a form of dimension 2 in its plane whatever z the caller passes.
  const double z = _data->dimension == 2 ? 0.0 : point.GetZ();
  return Guard(false, [&] {
    _data->curves[form - 1]->SetPole(index, gp_Pnt(point.GetX(), point.GetY(), z));
    return true;
  });
}

// Lists the poles curve after curve, the same layout that the constructor from poles reads.
std::vector<QORMathPoint> QORFrFNurbsMultiForm::GetControlPoints() const {
  std::vector<QORMathPoint> poles;
  for (const Handle(Geom_BSplineCurve) & curve : _data->curves)
    for (int i = 1; i <= curve->NbPoles(); ++i)
      poles.push_back(FromGp(curve->Pole(i)));
  return poles;
}

bool QORFrFNurbsMultiForm::SetWeights(const double* weights) {
  if (!IsValid())
    RaiseInvalid("SetWeights");
  const int n = GetNumberOfPoles();
  // All weights are tested before any is set. A null array is allowed and stands for a weight of 1
  // everywhere.
  if (weights)
    for (int k = 0; k < n * GetNumberOfCurves(); ++k)
      if (!std::isfinite(weights[k]) || !(weights[k] > 0.0))
        return false;
  Curves weighted = Guard(Curves(), [&] {
    Curves copies = CopyOf(_data->curves);
    // Weights are laid out curve after curve: with n = 4, pole 2 of the second curve (c = 1) reads
    // weights[1 * 4 + 2 - 1], which is entry 5.
    for (size_t c = 0; c < copies.size(); ++c)
      for (int i = 1; i <= n; ++i)
        copies[c]->SetWeight(i, weights ? weights[c * n + i - 1] : 1.0);
    return copies;
  });
  if (weighted.empty())
    return false;
  _data->curves = weighted;
  return true;
}

// Cuts the form at count inner parameters into count + 1 forms. The cuts must rise strictly and
// lie strictly inside the range. Cuts 1 and 3 on [0, 4] give [0, 1], [1, 3] and [3, 4], and a
// count of 0 gives one copy of the whole.
std::vector<QORFrFNurbsMultiForm> QORFrFNurbsMultiForm::Explode(const double* knots,
                                                                int count) const {
  std::vector<QORFrFNurbsMultiForm> pieces;
  if (!IsValid() || count < 0 || (count > 0 && !knots))
    return pieces;
  const double first = _data->curves.front()->FirstParameter();
  const double last = _data->curves.front()->LastParameter();
  // Starting the list with the range start lets the test below compare each cut with the one
  // before it, the first cut included.
  std::vector<double> cuts{first};
  for (int k = 0; k < count; ++k) {
    if (!std::isfinite(knots[k]) || !(knots[k] > cuts.back()) || !(knots[k] < last))
      return pieces;
    cuts.push_back(knots[k]);
  }
  cuts.push_back(last);
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    Curves piece = EditedCopies(_data->curves, [&](const Handle(Geom_BSplineCurve) & curve) {
      curve->Segment(cuts[k], cuts[k + 1]);
    });
    // All or nothing: one refused piece empties the list, so callers do not receive a form with a
    // gap in it.
    if (piece.empty()) {
      pieces.clear();
      return pieces;
    }
    pieces.push_back(QORFrFNurbsMultiForm(
        std::make_unique<Data>(_data->dimension, std::move(piece), _data->tolerance)));
  }
  return pieces;
}

bool QORFrFNurbsMultiForm::NormalReparametrisationForC1(int flag) {
  if (!IsValid())
    RaiseInvalid("NormalReparametrisationForC1");
  // The flag says whether the form is already C1 as it should be: then it is left alone.
  if (flag == 1)
    return true;
  if (flag != 0)
    return false;
  Curves result = Guard(Curves(), [&] {
    Curves curves = CopyOf(_data->curves);
    const Handle(Geom_BSplineCurve)& reference = curves.front();
    const int degree = reference->Degree(), nbKnots = reference->NbKnots();
    // The multiplicities must be noted before they are raised to the degree below, since they set
    // how far each knot is lowered again. In a cubic, a knot of former multiplicity 1 goes back
    // towards 1, while one of 3 is tried at 2.
    std::vector<int> former(nbKnots);
    for (int i = 1; i <= nbKnots; ++i)
      former[i - 1] = reference->Multiplicity(i);
    // Each arc standing alone (a Bezier piece), the knots can move without changing the curves.
    for (const Handle(Geom_BSplineCurve) & curve : curves)
      for (int i = 2; i < nbKnots; ++i)
        curve->IncreaseMultiplicity(i, degree);
    // The range ends are passed on so that only the spacing of the knots inside the range is meant
    // to change.
    const double first = reference->FirstParameter(), last = reference->LastParameter();
    TColStd_Array1OfReal knots(1, nbKnots);
    if (!KnotsByArcLength(ArcLengths(curves), first, last, _data->tolerance.GetResolution(), knots))
      return Curves();
    // All curves get the same knots, which is why the arc lengths are averaged over them and not
    // taken curve by curve.
    for (const Handle(Geom_BSplineCurve) & curve : curves)
      curve->SetKnots(knots);
    // Back to the former continuity where the new speeds allow it; a C0 knot is tried for C1.
    for (int i = nbKnots - 1; i >= 2; --i)
      LowerKnot(curves, i, former[i - 1] < degree ? former[i - 1] : degree - 1,
                _data->tolerance.GetResolution());
    return curves;
  });
  if (result.empty())
    return false;
  _data->curves = result;
  return true;
}

// Creates a curve in the container from one curve of a form of dimension 3. The result is null for
// a missing container, another dimension or a curve number out of range.
QORNurbsCurve* QORFrFNurbsMultiForm::CreateNurbsCurve(QORGeoFactory* container, int curve) const {
  if (!container || _data->dimension != 3 || curve < 1 || curve > GetNumberOfCurves())
    return nullptr;
  const Handle(Geom_BSplineCurve)& source = _data->curves[curve - 1];
  const int nbPoles = source->NbPoles();
  std::vector<QORMathPoint> poles(nbPoles);
  std::vector<double> weights(nbPoles);
  for (int i = 1; i <= nbPoles; ++i) {
    poles[i - 1] = FromGp(source->Pole(i));
    weights[i - 1] = source->Weight(i);
  }
  // Weights are handed over only for a rational source; null marks the curve as polynomial.
  return container->CreateNurbsCurve(KnotVectorOf(source), poles.data(),
                                     source->IsRational() ? weights.data() : nullptr, nbPoles);
}

QORCurve* QORFrFNurbsMultiForm::CreateCurve(QORGeoFactory* container, QORNurbsCurve** nurbs) const {
  QORNurbsCurve* made = CreateNurbsCurve(container);
  // The optional output is also set when creation failed, so it then holds null, just like the
  // result.
  if (nurbs)
    *nurbs = made;
  return made;
}

QORPNurbs* QORFrFNurbsMultiForm::CreatePNurbs(QORGeoFactory* container, QORSurface* support,
                                              int curve) const {
  // The support must belong to the same container that will create the curve. The null tests come
  // first because the support is asked for its container.
  if (!container || !support || support->GetContainer() != container || _data->dimension != 2 ||
      curve < 1 || curve > GetNumberOfCurves())
    return nullptr;
  const Handle(Geom_BSplineCurve)& source = _data->curves[curve - 1];
  const int nbPoles = source->NbPoles();
  std::vector<QORMathPoint2D> poles(nbPoles);
  std::vector<double> weights(nbPoles);
  for (int i = 1; i <= nbPoles; ++i) {
    poles[i - 1] = QORMathPoint2D(source->Pole(i).X(), source->Pole(i).Y());
    weights[i - 1] = source->Weight(i);
  }
  return container->CreatePNurbs(KnotVectorOf(source), poles.data(),
                                 source->IsRational() ? weights.data() : nullptr, nbPoles, support);
}

// Returns -2 for refused arguments, -1 when no measure was asked for, and otherwise the deviation
// from the former curves divided by the tolerance.
double QORFrFNurbsMultiForm::OptimiseContinuities(double tolerance, int segmentationMode, int,
                                                  void*, int measure) {
  if (!IsValid())
    RaiseInvalid("OptimiseContinuities");
  if (!(tolerance > 0) || !std::isfinite(tolerance) || segmentationMode < 0 ||
      segmentationMode > 2)
    return -2.0;
  // Copies the handles only, so the former curves stay alive for the measurement, while the
  // continuity work runs on the real copies made next.
  const Curves before = _data->curves;
  Curves curves = CopyOf(before);
  // Mode 1 keeps the knots; modes 0 and 2 take the same path here.
  const bool keepKnots = segmentationMode == 1;
  Guard(false, [&] {
    return QORFrFNurbsKernel::RaiseContinuity(curves, tolerance, keepKnots, !keepKnots);
  });
  _data->curves = curves;
  if (measure == 0)
    return -1.0;
  // A deviation of 0.002 under a tolerance of 0.01 gives 0.2; a ratio up to 1 means the change
  // stayed within the tolerance.
  return QORFrFNurbsKernel::Deviation(before, curves) / tolerance;
}

// Splits the form into pieces of at least the wanted continuity. Returns 0 on success, 1 for an
// invalid form, 2 for refused arguments and 3 when no piece was made. On success the caller owns
// both the array and each form in it.
int QORFrFNurbsMultiForm::ConvertToContinuousNurbsMultiFormes(int continuity, int& count,
                                                              QORFrFNurbsMultiForm**& pieces,
                                                              void*, int mode) const {
  // Cleared first, so that every failure leaves a count of 0 and a null array.
  count = 0;
  pieces = nullptr;
  if (!IsValid())
    return 1;
  // The mode is read as two digits: the tens ask for halving and the units for lowering knots
  // first. The checks below leave 0, 1, 10 and 11, where 11 asks for both.
  const bool halve = mode >= 10;
  const int nearly = mode % 10;
  if (continuity < 0 || mode < 0 || mode > 11 || nearly > 1)
    return 2;
  const double resolution = _data->tolerance.GetResolution();
  std::vector<Curves> made = Guard(std::vector<Curves>(), [&] {
    Curves curves = CopyOf(_data->curves);
    const int degree = curves.front()->Degree();
    // A knot of multiplicity m in a curve of degree p has continuity p - m. For degree 3 and
    // continuity 2, a double knot gives 1 and is tried at multiplicity 1, which may save a split
    // there. The first condition keeps the target at 1 or more.
    if (nearly == 1 && degree - continuity >= 1)
      for (int i = curves.front()->NbKnots() - 1; i >= 2; --i)
        if (degree - curves.front()->Multiplicity(i) < continuity)
          LowerKnot(curves, i, degree - continuity, resolution);
    // The split positions come from the first curve and serve all of them, since they are indexes
    // into the shared knots.
    GeomConvert_BSplineCurveKnotSplitting splitting(curves.front(), continuity);
    std::vector<Curves> result;
    // The splits include both ends of the curve, so there is one piece fewer than there are
    // splits.
    for (int s = 1; s < splitting.NbSplits(); ++s) {
      Curves piece;
      for (const Handle(Geom_BSplineCurve) & curve : curves)
        piece.push_back(GeomConvert::SplitBSplineCurve(curve, splitting.SplitValue(s),
                                                       splitting.SplitValue(s + 1), true));
      result.push_back(piece);
    }
    // Halving applies only when the continuity split left the form in one piece. On the range [0,
    // 4] the halves are [0, 2] and [2, 4].
    if (halve && result.size() == 1) {
      const Curves whole = result.front();
      const double first = whole.front()->FirstParameter(), last = whole.front()->LastParameter();
      const double middle = 0.5 * (first + last);
      Curves low = CopyOf(whole), high = CopyOf(whole);
      for (const Handle(Geom_BSplineCurve) & curve : low)
        curve->Segment(first, middle);
      for (const Handle(Geom_BSplineCurve) & curve : high)
        curve->Segment(middle, last);
      result = {low, high};
    }
    return result;
  });
  if (made.empty())
    return 3;
  pieces = new QORFrFNurbsMultiForm*[made.size()];
  for (std::size_t k = 0; k < made.size(); ++k)
    pieces[k] = new QORFrFNurbsMultiForm(
        std::make_unique<Data>(_data->dimension, std::move(made[k]), _data->tolerance));
  count = static_cast<int>(made.size());
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Kernel view.

const std::vector<Handle(Geom_BSplineCurve)>&
QORFrFNurbsKernel::CurvesOf(const QORFrFNurbsMultiForm& form) {
  // A reference into the form, so it ends with the form and shows later changes to it.
  return form._data->curves;
}

int QORFrFNurbsKernel::DimensionOf(const QORFrFNurbsMultiForm& form) {
  return form._data->dimension;
}

const QORTolerance& QORFrFNurbsKernel::ToleranceOf(const QORFrFNurbsMultiForm& form) {
  return form._data->tolerance;
}

// Builds a form from copies of the curves, clamping each copy. The curves must already share
// degree and knots, as this is not tested here. The caller owns the returned form.
QORFrFNurbsMultiForm*
QORFrFNurbsKernel::NewMultiForm(int dimension, const std::vector<Handle(Geom_BSplineCurve)>& curves,
                                const QORTolerance& tolerance) {
  Curves made;
  for (const Handle(Geom_BSplineCurve) & curve : curves) {
    // A single null curve empties the whole list. The result is then an invalid form, not a null
    // pointer, so callers have to ask IsValid.
    if (curve.IsNull()) {
      made.clear();
      break;
    }
    Handle(Geom_BSplineCurve) copy = CopyOf(curve);
    Clamp(copy);
    made.push_back(copy);
  }
  return new QORFrFNurbsMultiForm(
      std::make_unique<QORFrFNurbsMultiForm::Data>(dimension, std::move(made), tolerance));
}
