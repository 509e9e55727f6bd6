// Importer of an exchange offset curve (QORIExchangeOffsetCurve).
#include "QORPartImportedOffsetCurve.h"

#include "QORCircle.h"
#include "QORCrvFittingToNurbsCrv.h"
#include "QORCrvLimits.h"
#include "QORCurve.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeMapping.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeOffsetCurve.h"
#include "QORIExchangeProperty.h"
#include "QORKnotVector.h"
#include "QORLine.h"
#include "QORMathPlane.h"
#include "QORMathPoint.h"
#include "QOROffsetCurve.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORTolerance.h"
#include "QORTransfoManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

QOR_IMPLEMENT_CLASS(QORPartImportedOffsetCurve, QORClassPlain, QORPartImportedCurve,
                    QORNullLateType, "Dravonel")

namespace {

constexpr const char* kKeyNoContainer = "QORPartImported.Error.GeomFact";
constexpr const char* kKeyOffset = "QORPartImportedOffsetCurve.Error.OffCrv";

/// Samples per knot span of a basis curve at which a fitted offset is checked.
constexpr int kSamplesPerSpan = 20;
/// Offsets of offsets nested deeper than this are refused: only a cycle of bases reaches it.
constexpr int kMaxNesting = 32;
/// Below this length a cross product counts as zero (a tangent along the direction).
constexpr double kNullCross = 1e-12;

/// Offset importers running on this thread, outermost first.
int& Nesting() {
  thread_local int depth = 0;
  return depth;
}

class NestingScope {
public:
  NestingScope() { ++Nesting(); }
  ~NestingScope() { --Nesting(); }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;
};

bool Finite(const double* values, int count) {
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(values[i]))
      return false;
  return true;
}

// The unit normal of the offset at a tangent: unit(V x t); false when t runs along V (or is
// null), where the offset has no side.
bool OffsetNormal(const QORMathVector& direction, const QORMathVector& tangent,
                  QORMathVector& normal) {
  normal = direction ^ tangent;
  const double length = normal.Norm();
  if (!(length > kNullCross * std::max(1.0, tangent.Norm())))
    return false;
  normal = normal / length;
  return true;
}

// Moves curve in place by motion (the transformation manager of the container, moving mode).
void MoveInPlace(QORCurve* curve, const QORMathTransformation& motion, QORGeoFactory* container) {
  QORTransfoManager manager(motion, container, QORTransfoMoveInPlace);
  manager.Add(curve);
  manager.Run();
}

void TraceName(QORIExchangeProperty_var& property) {
  if (!property)
    return;
  if (char* info = property->GetInfo()) {
    PartTracePrint(4, "OffsetCurve to create in Part %s \n", info);
    std::free(info);
    return;
  }
  QORUnicodeString name;
  if (SUCCEEDED(property->GetName(name)))
    PartTracePrint(4, "OffsetCurve to create in Part : %s \n", name.Std().c_str());
}

// The parameters at which a fitted offset of basis over limits is checked: kSamplesPerSpan in
// each knot span of the basis inside the limits (the whole range counts as one span for a kind
// without knots), both ends included.
std::vector<double> CheckParameters(const QORCurve* basis, const QORCrvLimits& limits) {
  const double low = limits.GetLowParam();
  const double high = limits.GetHighParam();
  std::vector<double> breaks{low};
  const QORKnotVector knots = basis->GetKnotVector();
  for (int i = 1; i <= knots.GetNumberOfKnots(); ++i) {
    const double k = knots.GetKnotValue(i);
    if (k > low && k < high)
      breaks.push_back(k);
  }
  breaks.push_back(high);
  std::vector<double> parameters;
  for (std::size_t s = 0; s + 1 < breaks.size(); ++s)
    for (int i = 0; i < kSamplesPerSpan; ++i)
      parameters.push_back(breaks[s] + (breaks[s + 1] - breaks[s]) * i / kSamplesPerSpan);
  parameters.push_back(high);
  return parameters;
}

} // namespace

QORPartImportedOffsetCurve::QORPartImportedOffsetCurve() {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedOffsetCurve");
}

QORPartImportedOffsetCurve::~QORPartImportedOffsetCurve() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedOffsetCurve");
}

void QORPartImportedOffsetCurve::RetrieveGeometry(QORPartInterface*, QORBaseUnknown_var&) {}

QORListValQORBaseUnknown_var*
QORPartImportedOffsetCurve::CreateInBrastin(QORBaseUnknown_var& input,
                                            QORPartInterface* documentEngine) {
  if (!documentEngine)
    return nullptr;
  QORListValQORBaseUnknown_var* basisList = nullptr;
  QORListValQORBaseUnknown_var* result = nullptr;
  QORIExchangeProperty_var property(input);
  QORGeoFactory_var container;
  auto drop = [](QORListValQORBaseUnknown_var*& list) {
    RemoveList(list);
    list = nullptr;
  };
  // A failure leaves nothing made for the input: the basis curves and the offsets made so far
  // are removed from the container with their lists.
  auto fail = [&](int status) -> QORListValQORBaseUnknown_var* {
    if (status != 0)
      PutResult(input.Ptr(), nullptr, status);
    if (_ExchangeErr)
      _ExchangeErr->PutMsgPard(property.Ptr(), kKeyOffset, QORPartCatalog::kImport, 0);
    for (QORListValQORBaseUnknown_var* list : {basisList, result})
      for (int i = 1; list && container && i <= list->Size(); ++i)
        if (auto* object = dynamic_cast<QORIHRXObject*>((*list)[i].Ptr()))
          container->Remove(object);
    drop(basisList);
    drop(result);
    return nullptr;
  };
  try {
    container = documentEngine->GetGeometricContainer();
    if (!container) {
      if (_ExchangeErr)
        _ExchangeErr->PutMsg(kKeyNoContainer, QORPartCatalog::kImport);
      return nullptr;
    }
    TraceName(property);
    QORIExchangeOffsetCurve_var offset(input);
    if (!offset)
      return nullptr;
    PartTracePut(4, "Create Basic Curve in Part \n");

    QORIExchangeCurve_var basis;
    double distance = 0.0;
    double direction[3] = {0.0, 0.0, 0.0};
    double range[2] = {0.0, 0.0};
    if (offset->GetOffsetCurveData(basis, distance, direction, range) != S_OK) {
      PartTracePut(4, " <E> GetOffsetCurveData failed\n");
      return nullptr;
    }
    if (!basis) {
      PartTracePut(4, " <E> Basic Curve is null ...\n");
      PutResult(input.Ptr(), nullptr, QORPartStatus::kInvalid);
      return nullptr;
    }
    // The offset divides by the direction's length: one below the resolution has no sense.
    const double resolution = container->GetResolution();
    const QORMathVector given(direction[0], direction[1], direction[2]);
    if (!Finite(direction, 3) || !Finite(range, 2) || !std::isfinite(distance) ||
        !(given.Norm() >= resolution)) {
      PartTracePut(4, " <E> Offset data are not usable ...\n");
      return fail(QORPartStatus::kInvalid);
    }
    if (Nesting() >= kMaxNesting) {
      PartTracePut(4, " <E> Offset curve nested too deep ...\n");
      return fail(QORPartStatus::kInvalid);
    }
    const NestingScope nesting;
    const QORMathVector v = given / given.Norm();

    IID type{};
    QORIExchangeElement_var importerHandle;
    if (SUCCEEDED(basis->GetCurveType(&type)))
      importerHandle = documentEngine->CreateOutputElement(type);
    if (!importerHandle)
      if (const QORExchangeMapping* mapping = StaticMapping())
        importerHandle = QORIExchangeElement_var(mapping->Construct(basis.Ptr()).Ptr());
    if (!importerHandle) {
      PartTracePut(4, "<E> Type of Basic Curve is not known ...\n");
      return fail(QORPartStatus::kNotSupportedOther);
    }
    auto* basisImporter = dynamic_cast<QORPartImportedCurve*>(importerHandle->GetImpl(0));
    if (!basisImporter) {
      PartTracePut(4, "<E> Type of basic curve is not known ... \n");
      return fail(QORPartStatus::kNotSupportedOther);
    }

    QORBaseUnknown_var basisInput(basis);
    basisList = basisImporter->CreateInBrastin(basisInput, documentEngine);
    if (!basisList) {
      PartTracePut(4, "<E> No basic curves created... \n");
      return fail(0);
    }
    _IsClosed = basisImporter->_IsClosed;
    if (_IsClosed == 1 && _ExchangeErr &&
        _ExchangeErr->GetCurLevel() >= QORPartMessageLevel::kTexts)
      _ExchangeErr->PutUnicodeMessage(QORUnicodeString("[7406] - Offset Curve - Is Closed"),
                                      QORPartMessageLevel::kTexts, QORExchangeErr::kDetailTextKind);

    // The range is in the basis's exchange parameter; its importer may have given the curves it
    // made a parameter of their own.
    double mapped[2] = {basisImporter->GetNewParam(range[0]), basisImporter->GetNewParam(range[1])};
    if (mapped[1] < mapped[0])
      std::swap(mapped[0], mapped[1]);
    int first = 0;
    int last = 0;
    const QORMathTransformation motion =
        FindOffsetTransfoAndCurves(basisList, v, distance, mapped, &first, &last);

    // The curves of the range, first to last; those outside it are not part of the offset.
    std::vector<QORCurve*> curves;
    for (int i = 1; i <= basisList->Size(); ++i) {
      QORBaseUnknown* object = (*basisList)[i].Ptr();
      if (i >= first && i <= last) {
        if (!object)
          continue;
        auto* curve = dynamic_cast<QORCurve*>(object);
        if (!curve)
          return fail(0);
        curves.push_back(curve);
      } else if (auto* outside = dynamic_cast<QORIHRXObject*>(object)) {
        container->Remove(outside);
      }
    }

    // One motion carries the whole range exactly only when it is made of lines of one
    // direction (the translation); otherwise each curve is offset on its own.
    bool oneTranslation = !curves.empty();
    for (QORCurve* curve : curves) {
      const auto* line = dynamic_cast<const QORLine*>(curve);
      oneTranslation = oneTranslation && line &&
                       line->GetDirection().IsParallel(
                           dynamic_cast<const QORLine*>(curves.front())->GetDirection(),
                           container->GetTolerance()->GetAngularTolerance());
    }

    QORMathVector side;
    if (oneTranslation && !OffsetNormal(v, curves.front()->EvalFirstDeriv(0.0), side))
      return fail(QORPartStatus::kInvalid);

    result = new QORListValQORBaseUnknown_var;
    for (QORCurve* curve : curves) {
      QORCurve* made = curve;
      if (oneTranslation) {
        MoveInPlace(curve, motion, container);
      } else {
        int status = 0;
        made = OffsetOne(curve, v, distance, container, status);
        if (!made)
          return fail(status);
      }
      result->Append(QORBaseUnknown_var(made));
    }
    drop(basisList);
    if (result->Size() == 0) {
      drop(result);
      return nullptr;
    }
    return result;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(2, "<E> Exception capturee dans QORPartImportedOffsetCurve::CreateInBrastin\n");
    drop(basisList);
    drop(result);
    return nullptr;
  }
}

QORCurve* QORPartImportedOffsetCurve::OffsetOne(QORCurve* curve, const QORMathVector& direction,
                                                double distance, QORGeoFactory* container,
                                                int& status) {
  const QORCrvLimits limits = curve->GetLimits();
  QORMathVector normal;
  if (!OffsetNormal(direction, curve->EvalFirstDeriv(limits.GetStart()), normal)) {
    status = QORPartStatus::kInvalid;
    return nullptr;
  }
  if (dynamic_cast<QORLine*>(curve)) {
    MoveInPlace(curve, QORMathTransformation(distance * normal), container);
    return curve;
  }
  const double angular = container->GetTolerance()->GetAngularTolerance();
  if (auto* circle = dynamic_cast<QORCircle*>(curve)) {
    if (circle->GetNormal().IsParallel(direction, angular)) {
      // The homothety about the centre carrying the start onto its offset; a negative ratio is
      // an offset past the centre, which is still the same circle turned half round.
      const QORMathPoint centre = circle->GetCenter();
      const QORMathPoint start = curve->EvalPoint(limits.GetStart());
      const QORMathVector radial = start - centre;
      const double ratio = ((start + distance * normal - centre) * radial) / radial.SquareNorm();
      if (!(std::fabs(ratio) * circle->GetRadius() >= container->GetResolution())) {
        status = QORPartStatus::kDegenerate;
        return nullptr;
      }
      MoveInPlace(curve, QORMathTransformation(centre, ratio), container);
      return curve;
    }
  }
  // Any other curve: the modeler's exact offset, whose side is unit(-V x B') = unit(V x B')
  // reversed, fitted as a NURBS on the basis's own parameter and checked against the exact
  // offset points.
  QOROffsetCurve* exact = container->CreateOffsetCurve(curve, distance, -direction);
  if (!exact) {
    status = QORPartStatus::kDegenerate;
    return nullptr;
  }
  const double resolution = container->GetResolution();
  std::unique_ptr<QORCrvFittingToNurbsCrv, void (*)(QORCrvFittingToNurbsCrv*)> fitting(
      QORCreateCrvFittingToNurbsCrv(container, nullptr, exact, limits, resolution),
      [](QORCrvFittingToNurbsCrv* op) {
        if (op)
          op->Remove();
      });
  QORCurve* fitted = nullptr;
  if (fitting) {
    fitting->SetKeepRange();
    if (fitting->Run() == QORRunOk)
      fitted = fitting->GetResult();
  }
  bool within = fitted != nullptr;
  if (within) {
    for (double t : CheckParameters(curve, limits)) {
      QORMathVector n;
      within = OffsetNormal(direction, curve->EvalFirstDeriv(t), n) &&
               curve->EvalPoint(t).DistanceTo(fitted->EvalPoint(t) - distance * n) < resolution;
      if (!within)
        break;
    }
  }
  if (fitted)
    fitted->AddRef();
  fitting.reset();
  container->Remove(exact);
  if (!within) {
    if (fitted) {
      container->Remove(fitted);
      fitted->Release();
    }
    status = QORPartStatus::kDegenerate;
    return nullptr;
  }
  // The basis piece is replaced by its offset.
  container->Remove(curve);
  fitted->Release();
  return fitted;
}

QORMathTransformation
QORPartImportedOffsetCurve::FindOffsetTransfoAndCurves(QORListValQORBaseUnknown_var* basis,
                                                       QORMathVector direction, double distance,
                                                       double* range, int* first, int* last) {
  QORMathTransformation motion;
  if (!basis || !range || !first || !last)
    return motion;
  for (int i = 1; i <= basis->Size(); ++i) {
    auto* curve = dynamic_cast<QORCurve*>((*basis)[i].Ptr());
    if (!curve)
      continue;
    const QORCrvLimits limits = curve->GetLimits();
    double beg = limits.GetStart();
    const double end = limits.GetEnd();
    PartTracePrint(4, "beg = %lf, end = %lf, i = %d, T[0] = %lf, T[1] = %lf", beg, end, i, range[0],
                   range[1]);
    if (beg <= range[0] && range[0] < end && *first == 0) {
      *first = i;
      QORCrvLimits relimited(limits);
      relimited.SetExtremities(range[0], end);
      curve->SetLimits(relimited);
      beg = range[0];
    }
    if (range[1] <= end && *last == 0) {
      *last = i;
      QORCrvLimits relimited(curve->GetLimits());
      relimited.SetExtremities(beg, range[1]);
      curve->SetLimits(relimited);
    }
  }
  if (*first == 0)
    *first = 1;
  if (*last == 0)
    *last = basis->Size();
  if (*first > basis->Size() || *last < 1)
    return motion;
  auto* c1 = dynamic_cast<QORCurve*>((*basis)[*first].Ptr());
  auto* c2 = dynamic_cast<QORCurve*>((*basis)[*last].Ptr());
  if (!c1 || !c2)
    return motion;

  const double start1 = c1->GetLimits().GetStart();
  const double end2 = c2->GetLimits().GetEnd();
  QORMathVector t1 = c1->EvalFirstDeriv(start1);
  QORMathVector t2 = c2->EvalFirstDeriv(end2);
  QORMathVector n1;
  // The normal is made a unit vector so that a direction not square to the tangent still moves
  // by the distance itself.
  if (!t1.Normalize() || !OffsetNormal(direction, t1, n1))
    return motion;
  const double angular = 1e-6;
  if (t1.IsParallel(t2, angular)) {
    PartTracePut(4, " La transfo. est une translation\n");
    const QORMathVector shift = distance * n1;
    motion = QORMathTransformation(shift);
    PartTracePrint(4, "Tu = %lf,%lf,%lf", shift.GetX(), shift.GetY(), shift.GetZ());
    return motion;
  }
  PartTracePut(4, " La transfo. est une homothetie");
  QORMathVector n2;
  if (!t2.Normalize() || !OffsetNormal(direction, t2, n2))
    return motion;
  // Evaluated with the curve's own EvalPoint (the point of a curve at a limit).
  const QORMathPoint p1 = c1->EvalPoint(start1);
  const QORMathPoint p2 = c2->EvalPoint(end2);
  const QORMathPoint q2 = p2 + distance * n2;
  const QORMathPlane plane(p1, n1, t1);
  auto uv = [&](const QORMathPoint& x, double& u, double& w) {
    u = (x - p1) * n1;
    w = (x - p1) * t1;
  };
  double pu, pv, qu, qv;
  uv(p2, pu, pv);
  uv(q2, qu, qv);
  const double wu = qu - pu;
  const double wv = qv - pv;
  if (!(std::fabs(wv) > kNullCross))
    return motion;
  const double ku = pu - wu * pv / wv;
  const double ratio = std::hypot(qu - ku, qv) / std::hypot(pu - ku, pv);
  if (!std::isfinite(ratio) || ratio == 0.0)
    return motion;
  const QORMathPoint centre = plane.EvalPoint(ku, 0.0);
  PartTracePrint(4, "Centre = %lf,%lf,%lf", centre.GetX(), centre.GetY(), centre.GetZ());
  PartTracePrint(4, "Ratio = %lf", ratio);
  motion = QORMathTransformation(centre, ratio);
  return motion;
}
