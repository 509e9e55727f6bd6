// Importer of an exchange line (QORIExchangeLine) as one modeler line clipped to the model cube.
#include "QORPartImportedLine.h"

#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeLine.h"
#include "QORIExchangeProperty.h"
#include "QORLine.h"
#include "QORMathVector.h"
#include "QORPartError.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"
#include "QORTolerance.h"
#include "QORXGMElementsManager.h"
#include "QORXGMLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <string>

// Turns an exchange line into a modeler line, and by a separate road into an XGM line.
// CreateInBrastin takes two ends from the first source that answers, swaps them if the line is
// opposed to its geometry, and has IntersectWithInfiniModel cut them against a cube centred on the
// model origin. It then refuses ends that lie too far out or too close together, and the container
// makes the line. Limits kept by SetLimitsForGeneratrixCurve come before the input's own ends, so
// they must be set before CreateInBrastin runs. GetXGMElement uses neither those limits nor the
// cube.
QOR_IMPLEMENT_CLASS(QORPartImportedLine, QORClassPlain, QORPartImportedCurve, QORNullLateType,
                    "Dravonel")

namespace {

constexpr const char* kSourceFile = "QORPartImportedLine";
// Handed to Throw with kSourceFile when a catch block raises the error again. They are plain
// constants and do not move when the code is edited.
constexpr int kLineCreate = 330;
constexpr int kLineIntersect = 480;

constexpr const char* kKeyNoContainer = "QORPartImported.Error.GeomFact";
constexpr const char* kKeyLineOut = "QORPartImportedLine.Error.LineOut";
constexpr const char* kKeySmallLine = "QORPartImportedLine.Error.SmallLine";

/// The cube's half-width is this many model sizes; an end beyond this many half-widths is refused.
constexpr double kCubeInModelSizes = 10.0;
constexpr double kFarEndInHalfWidths = 10.0;
/// An unbounded line is walked from outside the cube towards its end by this share of the
/// half-width per step, at most kMarchSteps steps.
constexpr double kMarchStepInHalfWidths = 0.5;
constexpr int kMarchSteps = 200;

// A vector that is already exactly unit comes back untouched, which spares it a rounding. A zero
// vector gives the X axis instead of a division by zero, so callers always have a direction to
// walk along.
QORMathVector UnitDirection(const QORMathVector& v) {
  const double squared = v.SquareNorm();
  if (squared == 1.0)
    return v;
  if (squared == 0.0)
    return QORMathVector(1.0, 0.0, 0.0);
  return v / std::sqrt(squared);
}

// Strict on all three axes: a point lying on a face counts as outside, and so does one with a NaN
// coordinate.
bool Inside(const QORMathPoint& p, double halfWidth) {
  return std::fabs(p.GetX()) < halfWidth && std::fabs(p.GetY()) < halfWidth &&
         std::fabs(p.GetZ()) < halfWidth;
}

// The label must end with the text that introduces X, since only Y and Z are named here. The sink
// is used unchecked, so callers ask LevelReached first, which is false for a null sink.
void SendPoint(QORExchangeErr* sink, const char* label, const QORMathPoint& p) {
  char text[256];
  std::snprintf(text, sizeof text, "%s%g  Y = %g  Z = %g", label, p.GetX(), p.GetY(), p.GetZ());
  sink->PutUnicodeMessage(QORUnicodeString(text), QORPartMessageLevel::kTexts,
                          QORExchangeErr::kDetailTextKind);
}

bool LevelReached(const QORExchangeErr* sink, int level) {
  return sink && sink->GetCurLevel() >= level;
}

QORMathPoint Point(const double xyz[3]) { return QORMathPoint(xyz[0], xyz[1], xyz[2]); }
QORMathVector Vector(const double xyz[3]) { return QORMathVector(xyz[0], xyz[1], xyz[2]); }

} // namespace

QORPartImportedLine::QORPartImportedLine() {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedLine");
}

QORPartImportedLine::~QORPartImportedLine() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedLine");
  delete[] _StartLimit;
  delete[] _EndLimit;
}

// Copies the three coordinates of each given limit, so the caller keeps its own arrays. A null
// argument leaves the limit kept earlier in place; it does not clear it.
void QORPartImportedLine::SetLimitsForGeneratrixCurve(double*& start, double*& end) {
  auto keep = [](double*& limit, const double* given) {
    if (!given)
      return;
    delete[] limit;
    limit = new double[3]{given[0], given[1], given[2]};
  };
  keep(_StartLimit, start);
  keep(_EndLimit, end);
}

// Returns a new list holding the one line made, or null. The ends come from the first source that
// answers: generatrix limits, end points, parameter extents, then origin and direction alone. The
// refusals for a missing position, an outside line and a short line each record a status through
// PutResult before returning null.
QORListValQORBaseUnknown_var*
QORPartImportedLine::CreateInBrastin(QORBaseUnknown_var& input, QORPartInterface* documentEngine) {
  if (!documentEngine)
    return nullptr;
  try {
    QORGeoFactory_var container = documentEngine->GetGeometricContainer();
    if (!container) {
      if (QORExchangeErr* sink = GetExchangeErr())
        sink->PutMsg(kKeyNoContainer, QORPartCatalog::kImport);
      return nullptr;
    }
    QORIExchangeProperty_var property(input);
    QORIExchangeLine_var line(input);
    QORIExchangeCurve_var curve(input);
    const double modelSize = container->GetModelSize();

    QORMathPoint start(0, 0, 0);
    QORMathPoint end(0, 0, 0);
    double origin[3] = {0, 0, 0};
    double direction[3] = {0, 0, 0};
    double a[3] = {0, 0, 0};
    double b[3] = {0, 0, 0};
    double t0 = 0.0;
    double t1 = 0.0;
    // One limit is enough to take this road, but the line data must be there too, as it supplies
    // the missing end. If GetLineData fails, the curve's own ends are tried next.
    const bool generatrix =
        (_StartLimit || _EndLimit) && line && SUCCEEDED(line->GetLineData(origin, direction));
    if (generatrix) {
      const QORMathVector u = UnitDirection(Vector(direction));
      // Only matters for a limit that was not given. With a model size of 1000 the missing end
      // lies 1000 from the origin point, or 10000 with the setting on: backwards for the start,
      // forwards for the end.
      const double k =
          QORPartSettings::Loaded()._ImportedLine.QORDXSuite358927_1 ? 10.0 * modelSize : modelSize;
      start = _StartLimit ? Point(_StartLimit) : Point(origin) - k * u;
      end = _EndLimit ? Point(_EndLimit) : Point(origin) + k * u;
      if (LevelReached(_ExchangeErr, QORPartMessageLevel::kTexts)) {
        SendPoint(_ExchangeErr, "[7110] -- Line -- Start Point : X = ", start);
        SendPoint(_ExchangeErr, "[7111] -- Line -- End Point : X = ", end);
        SendPoint(_ExchangeErr, "[7112] -- Line -- Origin Point : X = ", Point(origin));
        SendPoint(_ExchangeErr, "[7113] -- Line -- Direction : X = ", Point(direction));
      }
    } else if (curve && curve->GetEndPoints(a, b) == S_OK) {
      start = Point(a);
      end = Point(b);
    } else if (curve && curve->GetParamExtents(&t0, &t1) == S_OK) {
      if (line)
        line->GetLineData(origin, direction);
      // The parameters multiply the direction as delivered, not its unit vector. Origin (1,0,0),
      // direction (2,0,0) and extents 0 and 3 give ends (1,0,0) and (7,0,0); normalising here
      // would change the length.
      start = Point(origin) + t0 * Vector(direction);
      end = Point(origin) + t1 * Vector(direction);
    } else {
      // Nothing tells where the line is: no segment is made up.
      if (!line || FAILED(line->GetLineData(origin, direction))) {
        PutResult(input.Ptr(), nullptr, QORPartStatus::kInvalid);
        return nullptr;
      }
      // With only an origin and a direction, the segment reaches one cube half-width each way from
      // the origin point. The cut below then trims whatever sticks out of the cube.
      const QORMathVector u = UnitDirection(Vector(direction));
      const double k = kCubeInModelSizes * modelSize;
      start = Point(origin) - k * u;
      end = Point(origin) + k * u;
    }

    // Swapped before the cut, so that the new start and end already run in the final direction.
    if (IsOpposedToGeometry()) {
      std::swap(start, end);
      PartTracePut(6, "Line has been inverted\n");
    }

    // A variable rather than an expression because IntersectWithInfiniModel takes it by non-const
    // reference. A model size of 1000 gives a half-width of 10000 and a far limit of 100000.
    double halfWidth = kCubeInModelSizes * modelSize;
    QORMathPoint newStart;
    QORMathPoint newEnd;
    int status = 0;
    IntersectWithInfiniModel(start, end, newStart, newEnd, status, halfWidth, container);
    const double farLimit = kFarEndInHalfWidths * halfWidth;
    // Written as a negated "within" test so that a NaN coordinate counts as beyond; a plain
    // greater-than comparison would let it pass.
    auto beyond = [farLimit](const QORMathPoint& p) {
      return !(std::fabs(p.GetX()) <= farLimit && std::fabs(p.GetY()) <= farLimit &&
               std::fabs(p.GetZ()) <= farLimit);
    };
    // The far limit is still needed after a successful cut, because an end can come back uncut
    // when the start lies inside the cube.
    if (status != 0 || beyond(newStart) || beyond(newEnd)) {
      PutResult(input.Ptr(), nullptr, QORPartStatus::kOutsideModelSize);
      if (QORExchangeErr* sink = GetExchangeErr())
        sink->PutMsgPard(property.Ptr(), kKeyLineOut, QORPartCatalog::kImport,
                         QORPartMessageLevel::kErrors);
      return nullptr;
    }
    // A line exactly as long as the resolution is still a line for the container.
    if (container->GetResolution() > newStart.DistanceTo(newEnd)) {
      PartTracePut(4, "Cas De Line Eliminee Trop Petite \n");
      PutResult(input.Ptr(), nullptr, QORPartStatus::kDegenerate);
      if (QORExchangeErr* sink = GetExchangeErr())
        sink->PutMsgPard(property.Ptr(), kKeySmallLine, QORPartCatalog::kImport,
                         QORPartMessageLevel::kErrors);
      return nullptr;
    }
    if (LevelReached(_ExchangeErr, QORPartMessageLevel::kTexts)) {
      SendPoint(_ExchangeErr, "[7120] -- Line -- New Start Point : X = ", newStart);
      SendPoint(_ExchangeErr, "[7121] -- Line -- New End Point : X = ", newEnd);
    }

    QORLine* made = container->CreateLine(newStart, newEnd);
    if (!made)
      return nullptr;
    auto* list = new QORListValQORBaseUnknown_var;
    list->Append(QORBaseUnknown_var(made));
    PutResult(input.Ptr(), made, QORPartStatus::kCreated);
    return list;
  } catch (...) {
    // Whatever was thrown leaves here as a QORError. No return follows, so this path relies on
    // Throw not coming back.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(2, "<E> Exception capturee dans QORPartImportedLine::CreateInBrastin !!!\n");
    error->Throw(kSourceFile, kLineCreate);
  }
}

// Gives in newStart and newEnd the part of the segment to keep, and sets status to 0, or to 1 when
// the segment misses the cube. On status 1 the new ends are just copies of the given ones and must
// not be used.
void QORPartImportedLine::IntersectWithInfiniModel(QORMathPoint& start, QORMathPoint& end,
                                                   QORMathPoint& newStart, QORMathPoint& newEnd,
                                                   int& status, double& modelHalfWidth,
                                                   QORGeoFactory_var& container) {
  try {
    status = 0;
    newStart = start;
    newEnd = end;
    const double m = modelHalfWidth;
    const bool startInside = Inside(start, m);
    const bool endInside = Inside(end, m);
    if (startInside && endInside) {
      PartTracePut(6, " Extremites de Line dans le Model, pas de relimitation \n");
      return;
    }
    // Being a unit vector, it makes every parameter below a plain distance from the anchor.
    const QORMathVector d = UnitDirection(end - start);
    // With the start inside, both copied ends stand as they are; the caller bounds the end with
    // its far limit.
    if (startInside)
      return;

    // The anchor O lies inside the cube when one is found; otherwise the segment itself is cut
    // against the cube's slabs, its parameter kept within [0, length].
    QORMathPoint anchor = end;
    // Open bounds suit an anchor inside the cube, since the faces alone then limit the line. With
    // half-width 10, start (-30,0,0) and end (5,0,0), the anchor is the end, the X faces give
    // distances -15 and 5, and the new start is (-10,0,0).
    double lowest = -std::numeric_limits<double>::max();
    double highest = std::numeric_limits<double>::max();
    if (!endInside) {
      const double length = start.DistanceTo(end);
      const double step = kMarchStepInHalfWidths * m;
      bool found = false;
      // Each step is half a half-width, so the walk covers at most 100 half-widths. It stops short
      // of the end, which is already known to be outside.
      for (int i = 1; i <= kMarchSteps && i * step < length; ++i) {
        const QORMathPoint p = start + (i * step) * d;
        if (Inside(p, m)) {
          anchor = p;
          found = true;
          break;
        }
      }
      if (!found) {
        // The walk can step over a short crossing near a corner. With half-width 10, start
        // (0,18,0) and end (18,0,0), steps of 5 miss the cube, yet the faces leave distances from
        // about 11.31 to 14.14, so the kept part runs from (8,10,0) to (10,8,0).
        anchor = start;
        lowest = 0.0;
        highest = length;
      }
    }

    // The direction tolerance of the container's tolerance object: below it a component of the
    // unit direction counts as zero.
    const QORTolerance& tolerance =
        container ? *container->GetTolerance() : QORGetDefaultTolerance();
    const double epsilon = tolerance.GetDirectionTolerance();
    const double o[3] = {anchor.GetX(), anchor.GetY(), anchor.GetZ()};
    const double di[3] = {d.GetX(), d.GetY(), d.GetZ()};
    bool empty = false;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(di[i]) < epsilon) {
        // Parallel to this pair of faces: inside between them or nowhere.
        if (!(std::fabs(o[i]) < m))
          empty = true;
        continue;
      }
      // Distances to the plus and minus face of this axis. A negative component reverses their
      // order, hence the min and max when the interval is narrowed.
      const double p = (m - o[i]) / di[i];
      const double q = (-m - o[i]) / di[i];
      lowest = std::max(lowest, std::min(p, q));
      highest = std::min(highest, std::max(p, q));
    }
    // Negated so that an interval shrunk to one point, or spoilt by NaN, also counts as a miss. A
    // zero-length segment outside the cube ends here too.
    if (empty || !(lowest < highest)) {
      PartTracePut(6, "Pas d'intersection : droite completement hors du ModelSize !!!\n");
      status = 1;
      return;
    }
    newStart = anchor + lowest * d;
    // An end inside the cube stays exactly as given; only the start was moved.
    if (!endInside)
      newEnd = anchor + highest * d;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(2, "<E> Exception capturee dans QORPartImportedLine::IntersectWithInfiniModel "
                    "!!!\n");
    error->Throw(kSourceFile, kLineIntersect);
  }
}

// Hands RunXGMRoad a lambda that fills the new line. The lambda uses the line interface unchecked,
// so it may only run when the flag passed along with it is true.
HRESULT QORPartImportedLine::GetXGMElement(const QORBaseUnknown_var& input,
                                           QORPartInterface*& documentEngine,
                                           QORXGMElement_var& element) {
  QORIExchangeLine_var line(input);
  auto fill = [&](QORXGMElement_var& made) -> HRESULT {
    auto* xgmLine = made.CastTo<QORXGMLine>();
    QORIExchangeCurve_var curve(input);
    if (!xgmLine || !curve)
      return E_FAIL;
    double origin[3] = {0, 0, 0};
    double direction[3] = {0, 0, 0};
    const bool lineData = line->GetLineData(origin, direction) == S_OK;
    const QORMathPoint o = Point(origin);
    HRESULT result = E_FAIL;
    double t0 = 0.0;
    double t1 = 0.0;
    // Three attempts in order: parameter extents, end points, then a length derived from the model
    // size. Only S_OK ends the search; a refusal by SetLine moves on to the next one.
    if (lineData && curve->GetParamExtents(&t0, &t1) == S_OK) {
      const QORMathVector d = Vector(direction);
      result = TimedXGMCall([&] { return xgmLine->SetLine(o, o + t0 * d, o + t1 * d); });
      if (result == S_OK)
        return result;
    }
    double a[3] = {0, 0, 0};
    double b[3] = {0, 0, 0};
    if (curve->GetEndPoints(a, b) == S_OK) {
      // The first argument of SetLine is the line's origin; when that is unavailable the first end
      // point takes its place.
      const QORMathPoint p = lineData ? o : Point(a);
      result = TimedXGMCall([&] { return xgmLine->SetLine(p, Point(a), Point(b)); });
      if (result == S_OK)
        return result;
    }
    QORGeoFactory_var container =
        documentEngine ? documentEngine->GetGeometricContainer() : QORGeoFactory_var();
    // Without a container there is no model size to build from, so the last attempt's answer is
    // returned, or E_FAIL if SetLine was never called.
    if (!container)
      return result;
    const QORMathVector u = UnitDirection(Vector(direction));
    // For a model size of 1000 the ends lie 1000 from the origin, or 10000 when the setting is on.
    double k = container->GetModelSize();
    if (QORPartSettings::Loaded()._ImportedLine.QORDXSuite358927_2)
      k *= kCubeInModelSizes;
    const QORMathPoint far = o + k * u;
    const QORMathPoint near = lineData ? o - k * u : o;
    return TimedXGMCall([&] { return xgmLine->SetLine(o, near, far); });
  };
  return RunXGMRoad(input, static_cast<bool>(line), "QORPartImportedLine",
                    &QORXGMElementsManager::CreateOneXGMLine, fill, element);
}
