// Importer of an exchange circle or circular arc (QORIExchangeCircle) as modeler circles.
#include "QORPartImportedCircle.h"

#include "QORCircle.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeCircle.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeProperty.h"
#include "QORMathCircle.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"
#include "QORMathVector.h"
#include "QORPartError.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORXGMCircle.h"
#include "QORXGMElementsManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// Turns an exchange circle or arc into circles of the part's container, or into one XGM circle.
// CreateInBrastin reads centre, normal and radius, takes the limits from the parameter extents,
// else from the end points, else makes a full turn, and builds a frame to match. It then creates
// one arc, one full circle or two halves, and remembers what it made so that its catch block can
// remove it. GetXGMElement reads the data again on its own and derives its angles from the end
// points. Both rely on the same small helpers for directions, points and numbered texts.
QOR_IMPLEMENT_CLASS(QORPartImportedCircle, QORClassPlain, QORPartImportedCurve, QORNullLateType,
                    "Dravonel")

namespace {

constexpr const char* kSourceFile = "QORPartImportedCircle";
// Numbers passed to Throw beside kSourceFile to tell the errors apart; being constants, they stay
// put when the code around them moves.
constexpr int kLineNoContainer = 445;
constexpr int kLineNoCircle = 1132;

constexpr const char* kKeyNoContainer = "QORPartImported.Error.GeomFact";
constexpr const char* kKeyNoCircle = "QORPartImportedCircle.Error.Circle";

/// The angle tolerance starts at this many resolutions (and is then bounded by t / r).
constexpr double kAngleInResolutions = 10.0;
/// Modeler error identifiers named in the test messages of a caught error.
constexpr unsigned int kErrorValueGreaterThan = 4;
constexpr unsigned int kErrorValueLargerThanR = 131080;

// A zero vector gives the X axis instead of a division by zero. A vector whose square is exactly 1
// comes back untouched, without new rounding; (0, 3, 4) has the square 25 and becomes (0, 0.6,
// 0.8).
QORMathVector UnitDirection(const QORMathVector& v) {
  const double squared = v.SquareNorm();
  if (squared == 1.0)
    return v;
  if (squared == 0.0)
    return QORMathVector(1.0, 0.0, 0.0);
  return v / std::sqrt(squared);
}

QORMathPoint Point(const double xyz[3]) { return QORMathPoint(xyz[0], xyz[1], xyz[2]); }

// The first five characters, up to the X value, matter to callers: those that write their own "X =
// " cut them off with substr(5), so this format and those calls must change together.
std::string Coordinates(double x, double y, double z) {
  char text[160];
  std::snprintf(text, sizeof text, " X = %g Y = %g Z = %g", x, y, z);
  return text;
}
std::string Coordinates(const QORMathPoint& p) { return Coordinates(p.GetX(), p.GetY(), p.GetZ()); }
std::string Coordinates(const QORMathVector& v) {
  return Coordinates(v.GetX(), v.GetY(), v.GetZ());
}

std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The numbered texts go at level 4 (the sink keeps them from that level).
class Texts {
public:
  explicit Texts(QORExchangeErr* sink) : _sink(sink) {}
  void Send(const std::string& text) const {
    if (_sink && _sink->GetCurLevel() >= QORPartMessageLevel::kTexts)
      _sink->PutUnicodeMessage(QORUnicodeString(text.c_str()), QORPartMessageLevel::kTexts,
                               QORExchangeErr::kDetailTextKind);
  }
  // The three texts of a made circle: its limits and its points at both ends.
  void SendMade(int first, QORCircle* circle) const {
    // A failed creation arrives here as null and sends nothing. With first = 7610 the texts are
    // numbered 7610, 7611 and 7612, so each caller needs three free numbers.
    if (!circle)
      return;
    const QORCrvLimits limits = circle->GetLimits();
    const double low = limits.GetLowParam();
    const double high = limits.GetHighParam();
    Send("[" + std::to_string(first) + "] -- Circle -- " + " Param = " + Number(low) + " --> " +
         Number(high));
    const QORMathPoint a = circle->EvalPoint(low);
    const QORMathPoint b = circle->EvalPoint(high);
    char text[200];
    std::snprintf(text, sizeof text, "   X = %g Y = %g Z = %g", a.GetX(), a.GetY(), a.GetZ());
    Send("[" + std::to_string(first + 1) + "] -- Circle -- 3D Points " + text);
    Send("[" + std::to_string(first + 2) + "] -- Circle --             --> " + Coordinates(b));
  }

private:
  QORExchangeErr* _sink;
};

// The element's name for the traces: its info text, else its name.
void TraceName(QORIExchangeProperty_var& property, bool again) {
  if (!property)
    return;
  if (char* info = property->GetInfo()) {
    if (again)
      PartTracePrint(6, "Circle to create in Part: %s\n", info);
    else
      PartTracePrint(4, "Circle to create in Part %s \n", info);
    // The info text is this function's to release once GetInfo has returned it.
    std::free(info);
    return;
  }
  QORUnicodeString name;
  if (SUCCEEDED(property->GetName(name)))
    PartTracePrint(4, "Circle to create in Part : %s \n", name.Std().c_str());
}

// Source of the circle's limits, in the order tried: None is reached only when both reads fail,
// and leads to a full circle.
enum class Limits { Parameters, EndPoints, None };

} // namespace

QORPartImportedCircle::QORPartImportedCircle() {
  PartTracePut(1, "default CONSTRUCTOR QORPartImportedCircle");
}

QORPartImportedCircle::~QORPartImportedCircle() {
  PartTracePut(1, "DESTRUCTOR QORPartImportedCircle");
}

// The returned list is allocated here and passes to the caller; null means that no curve is
// delivered. No status is put when documentEngine is null or when the point of parameter 0 cannot
// be read.
QORListValQORBaseUnknown_var*
QORPartImportedCircle::CreateInBrastin(QORBaseUnknown_var& input,
                                       QORPartInterface* documentEngine) {
  if (!documentEngine)
    return nullptr;
  // Container, made and list stand outside the try so that the catch block can still reach them to
  // undo a partial import.
  QORGeoFactory_var container;
  std::vector<QORCircle*> made;
  QORListValQORBaseUnknown_var* list = nullptr;
  QORIExchangeProperty_var property(input);
  const Texts texts(_ExchangeErr);
  try {
    container = documentEngine->GetGeometricContainer();
    if (!container) {
      if (QORExchangeErr* sink = GetExchangeErr())
        sink->PutMsg(kKeyNoContainer, QORPartCatalog::kImport);
      (new QORPartError)->Throw(kSourceFile, kLineNoContainer);
    }
    TraceName(property, false);
    QORIExchangeCircle_var circle(input);
    QORIExchangeCurve_var curve(input);
    // The zeros remain when the input is not an exchange circle, since the read below is then
    // skipped.
    double centre[3] = {0, 0, 0};
    double normal[3] = {0, 0, 0};
    double radius = 0.0;
    if (circle)
      circle->GetCircleData(centre, normal, &radius);
    const QORMathPoint o = Point(centre);
    PartTracePrint(6, "RADIUS = %f\n", radius);

    // A boundary edge may meet its neighbours less closely than a free curve.
    const double resolution = container->GetResolution(0);
    // Greatest gap at which the two end points count as one: with a resolution of 0.001, it is
    // 0.001 for an independent curve and 0.002 for an edge.
    double t = resolution;
    if (GetEdgeOfFace() != kIndependentCurve)
      t *= 2.0;
    // Bounds the angle so that its arc length stays within t. With resolution and t at 0.001 and
    // radius 100, 0.01 would span a length of 1, so alpha drops to 0.00001. A zero radius never
    // enters the division, as the product is then 0.
    double alpha = kAngleInResolutions * resolution;
    if (alpha * radius > t)
      alpha = t / radius;
    PartTracePrint(6, "ResolutionAngle = %g\n", alpha);

    QORMathVector axis(normal[0], normal[1], normal[2]);
    const bool opposed = IsOpposedToGeometry() != 0;
    if (opposed) {
      // Reversing the axis reverses the sense of every angle measured about n, so the limits need
      // a matching correction: the parameter road mirrors them, the end point road swaps them.
      axis = -axis;
      PartTracePut(6, "Circle has been inverted\n");
    }
    const QORMathVector n = UnitDirection(axis);
    // planeB carries the two halves of a split circle, planeA the arc or the unsplit circle.
    QORMathPlane planeB(o, n);
    QORMathPlane planeA;

    double s = 0.0;
    double e = 0.0;
    double ps[3] = {0, 0, 0};
    double pe[3] = {0, 0, 0};
    Limits limits = Limits::Parameters;
    // Without a curve interface this test is false: the limits stay Parameters with s = e = 0,
    // which further down means a full circle.
    if (curve && curve->GetParamExtents(&s, &e) != S_OK) {
      s = 0.0;
      e = 0.0;
      texts.Send("[7601] -- Circle -- No result for GetParamExtents ");
      if (curve->GetEndPoints(ps, pe) == S_OK) {
        limits = Limits::EndPoints;
      } else {
        texts.Send("[7607] -- Circle -- No result for GetEndPoints ");
        limits = Limits::None;
      }
    }

    // The frame of the parameter road: its first direction points to the point of parameter 0.
    auto frameFromP0 = [&](QORMathVector& x, QORMathVector& y) -> bool {
      double p0[3] = {0, 0, 0};
      const double zero = 0.0;
      if (circle && circle->GetPointAtParam(1, &zero, p0) != S_OK)
        return false;
      x = UnitDirection(Point(p0) - o);
      // Crossing n with x makes a right-handed frame about n, so parameters grow counterclockwise
      // around the axis, reversed or not.
      y = UnitDirection(n ^ x);
      if (limits == Limits::Parameters)
        texts.Send("[7605] -- Circle -- Origin Point from param :  " + Coordinates(Point(p0)));
      return true;
    };

    bool whole = false;
    if (limits == Limits::Parameters) {
      PartTracePut(6, "Relimitation du cercle par parametres\n");
      texts.Send("[7602] -- Circle -- Using result of GetParamExtents ");
      QORMathVector x, y;
      if (!frameFromP0(x, y))
        return nullptr;
      planeA = QORMathPlane(o, n);
      planeA.SetDirections(x, y);
      planeB.SetDirections(x, y);
      // Equal parameters mean a closed circle here, not an empty arc.
      whole = s == e;
      // Opposed to its geometry, the frame turns the other way about the reversed normal: the
      // same arc is [2 pi - e, 2 pi - s] there.
      if (opposed && !whole) {
        // Example: the arc 0 to pi/2 becomes 3 pi/2 to 2 pi. The new start is held aside because e
        // is overwritten before s is set.
        const double start = QOR2PI - e;
        e = QOR2PI - s;
        s = start;
      }
    } else if (limits == Limits::EndPoints) {
      PartTracePut(6, "Relimitation du cercle par points\n");
      const QORMathPoint start = Point(ps);
      const QORMathPoint end = Point(pe);
      texts.Send("[7604] -- Circle -- Start Point :  " + Coordinates(start));
      // The first direction runs through the start point, which therefore lies at parameter 0 of
      // this frame; the halves of a split circle begin there too, as planeB is a copy.
      const QORMathVector x = UnitDirection(start - o);
      const QORMathVector y = UnitDirection(n ^ x);
      planeA = QORMathPlane(o, x, y);
      planeB = planeA;
      texts.Send("[7640] -- Circle -- AxisVectorDirX :  " + Coordinates(x));
      texts.Send("[7641] -- Circle -- AxisVectorDirY :  " + Coordinates(y));
      const QORMathCircle frame(o, planeA.GetFirstDirection(), planeA.GetSecondDirection(), radius,
                                1.0, 0.0);
      const bool startProjects = frame.Project(start, s);
      const bool endProjects = frame.Project(end, e);
      PartTracePrint(6,
                     "MCircleProjectStartPointStartParam = %d, MCircleProjectEndPointEndParam = "
                     "%d\n",
                     startProjects ? 1 : 0, endProjects ? 1 : 0);
      PartTracePrint(6, "StartParam = %f, EndParam = %f\n", s, e);
      if (startProjects && endProjects) {
        const double d = start.DistanceTo(end);
        PartTracePrint(6, "StartDistanceToEnd = %f\n", d);
        // Ends closer than t close the circle, except on an edge of a loop, where a very short arc
        // is kept as an arc.
        if (d < t && GetEdgeOfFace() != kEdgeOfLoop) {
          s = 0.0;
          e = QOR2PI;
          whole = true;
          PartTracePrint(6, "On prend tout le cercle : StartParam = %f, EndParam = %f\n", s, e);
        } else if (!(radius > resolution)) {
          // Reached only for ends that did not close the circle. The negated comparison also
          // catches a radius that is not a number.
          PartTracePut(6, "<E> Segment de cercle de taille degeneree\n");
          PutResult(input.Ptr(), nullptr, QORPartStatus::kDegenerate);
          return nullptr;
        }
      } else {
        if (!startProjects)
          s = 0.0;
        if (!endProjects)
          e = QOR2PI;
        // A failed projection has put its end at 0 or 2 pi; the circle is whole only if both
        // parameters then lie within alpha of a full turn.
        whole = std::fabs(s) < alpha && std::fabs(e - QOR2PI) < alpha;
      }
    } else {
      QORMathVector x, y;
      if (!frameFromP0(x, y))
        return nullptr;
      planeA = QORMathPlane(o, n);
      planeA.SetDirections(x, y);
      whole = true;
    }

    texts.Send("[7603] -- Circle -- params =  " + Number(s) + " --> " + Number(e));
    QORCircle* last = nullptr;
    // Equal parameters left over from the end point road also go to the closed branch, so no arc
    // of zero length is asked for.
    if (!whole && s != e) {
      if (opposed && limits == Limits::EndPoints) {
        PartTracePut(6, "IsOpposedToGeometry()\n");
        // About the reversed normal the same arc runs from end to start. If the end of a quarter
        // arc projects to 3 pi/2, the swap gives 3 pi/2 to 0, and the added turn below makes it 3
        // pi/2 to 2 pi.
        std::swap(s, e);
      }
      // A start at 2 pi is moved to 0 before the order is checked: 2 pi to pi/2 becomes 0 to pi/2
      // directly, and 2 pi to 5 pi/2 also becomes 0 to pi/2.
      if (std::fabs(s - QOR2PI) < alpha) {
        s = 0.0;
        if (e > QOR2PI)
          e -= QOR2PI;
      }
      // The end must follow the start: 3 pi/2 to pi/2 becomes 3 pi/2 to 5 pi/2, a half turn across
      // parameter 0.
      if (e < s) {
        e += QOR2PI;
        PartTracePut(6, "Ajout QOR2PI : StartParam > EndParam\n");
      }
      PartTracePut(6, "Creation d'un arc de cercle (cercle relimite)\n");
      last = container->CreateCircle(radius, planeA, s, e);
      if (last) {
        made.push_back(last);
        texts.SendMade(7630, last);
      }
      texts.Send("[7606] -- Circle -- RelimitedCircleHasBeenCreated ");
      if (last) {
        list = new QORListValQORBaseUnknown_var;
        list->Append(QORBaseUnknown_var(last));
        PutResult(input.Ptr(), last, QORPartStatus::kCreated);
      }
    } else {
      // Set for a full circle whether or not it is split in two below.
      _IsClosed = 1;
      texts.Send("[7403] - Circle - Is Closed");
      list = new QORListValQORBaseUnknown_var;
      if (_SplitIfClosed != 1) {
        last = container->CreateCircle(radius, planeA);
        if (last) {
          made.push_back(last);
          list->Append(QORBaseUnknown_var(last));
        }
        texts.SendMade(7610, last);
      } else {
        PartTracePut(6, "Creation de deux demi-cercles\n");
        texts.Send("[7623] -- Circle -- Origin Point    : X = " +
                   Coordinates(planeB.GetOrigin()).substr(5));
        texts.Send("[7624] -- Circle -- First Direction : X = " +
                   Coordinates(QORMathVector(planeB.GetFirstDirection())).substr(5));
        // Both halves go into the list in order, but last keeps the second, so that is the one
        // given to PutResult and traced at the end. Only the first half sends the numbered texts.
        for (const auto& [from, to] : {std::pair{0.0, QORPI}, std::pair{QORPI, QOR2PI}}) {
          last = container->CreateCircle(radius, planeB, from, to);
          if (last) {
            made.push_back(last);
            list->Append(QORBaseUnknown_var(last));
          }
          if (from == 0.0)
            texts.SendMade(7620, last);
        }
      }
      PutResult(input.Ptr(), last, QORPartStatus::kCreated);
    }

    TraceName(property, true);
    // If the second half fails, last is null although the first exists; the error leads to the
    // catch block, which removes that first half.
    if (!last) {
      PartTracePut(6, "<E> HRX Circle not created\n");
      if (QORExchangeErr* sink = GetExchangeErr())
        sink->PutMsgPard(property.Ptr(), kKeyNoCircle, QORPartCatalog::kImport,
                         QORPartMessageLevel::kErrors);
      (new QORPartError)->Throw(kSourceFile, kLineNoCircle);
    }
    PartTracePut(6, "Create Circle in Part:\n");
    PartTracePrint(6, "Center: X = %lf, Y = %lf, Z = %lf\n", o.GetX(), o.GetY(), o.GetZ());
    PartTracePrint(6, "Radius = %lf\n", radius);
    if (limits == Limits::EndPoints) {
      PartTracePrint(6, "StartPoint: X = %lf, Y = %lf, Z = %lf\n", ps[0], ps[1], ps[2]);
      PartTracePrint(6, "EndPoint   : X = %lf, Y = %lf, Z = %lf\n", pe[0], pe[1], pe[2]);
    }
    if (limits != Limits::None)
      PartTracePrint(6, "StartParam = %lf, EndParam = %lf \n", s, e);
    const QORMathPoint a = last->GetStartPoint();
    const QORMathPoint b = last->GetEndPoint();
    PartTracePrint(6, "Arete circulaire : %f %f %f --> %f %f %f\n", a.GetX(), a.GetY(), a.GetZ(),
                   b.GetX(), b.GetY(), b.GetZ());
    return list;
  } catch (...) {
    // The error ends here: the caller gets null and a degenerate status, not an exception.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(6, "<E> Exception capturee dansQORPartImportedCircle::CreateInBrastin\n");
    QORExchangeErr* sink = GetExchangeErr();
    if (sink && sink->GetCurLevel() >= QORPartMessageLevel::kTexts) {
      sink->TestMsgErr(QORUnicodeString(" Exception QORInputError geree "));
      const unsigned int id = error->GetMsgId();
      char text[96];
      if (id == kErrorValueGreaterThan)
        std::snprintf(text, sizeof text, " GeoObInInvalidInputValueGreaterThan %u", id);
      else if (id == kErrorValueLargerThanR)
        std::snprintf(text, sizeof text, " GBInEInvalidInputValueLargerThanR %u", id);
      else
        std::snprintf(text, sizeof text, " Exception %u", id);
      sink->TestMsgErr(QORUnicodeString(text));
    }
    // Nothing refers to the curves of a failed import: they leave the container with the list.
    if (list) {
      list->RemoveAll();
      delete list;
    }
    if (container)
      for (QORCircle* circle : made)
        container->Remove(circle);
    PutResult(input.Ptr(), nullptr, QORPartStatus::kDegenerate);
    return nullptr;
  }
}

// The work sits in fill, which RunXGMRoad receives along with a flag telling whether the input is
// a circle, because fill uses circle without testing it.
HRESULT QORPartImportedCircle::GetXGMElement(const QORBaseUnknown_var& input,
                                             QORPartInterface*& documentEngine,
                                             QORXGMElement_var& element) {
  QORIExchangeCircle_var circle(input);
  const Texts texts(_ExchangeErr);
  auto fill = [&](QORXGMElement_var& xgm) -> HRESULT {
    auto* xgmCircle = xgm.CastTo<QORXGMCircle>();
    if (!xgmCircle)
      return E_FAIL;
    double centre[3] = {0, 0, 0};
    double normal[3] = {0, 0, 0};
    double radius = 0.0;
    const HRESULT read = circle->GetCircleData(centre, normal, &radius);
    if (FAILED(read))
      return read;
    const QORMathPoint o = Point(centre);
    // The XGM circle keeps the geometry's own orientation: the opposed flag plays no part.
    const QORMathVector n = UnitDirection(QORMathVector(normal[0], normal[1], normal[2]));
    QORMathPlane plane(o, n);
    double startAngle = 0.0;
    // The full turn stands unless two distinct end points are found below.
    double endAngle = QOR2PI;
    QORIExchangeCurve_var curve(input);
    if (curve) {
      double p1[3] = {0, 0, 0};
      double p2[3] = {0, 0, 0};
      if (curve->GetEndPoints(p1, p2) == S_OK) {
        const QORMathPoint a = Point(p1);
        const QORMathPoint b = Point(p2);
        texts.Send("[7644] -- Circle -> XGM -- Origin Point :  " + Coordinates(a));
        QORGeoFactory_var container =
            documentEngine ? documentEngine->GetGeometricContainer() : QORGeoFactory_var();
        // Ends no farther apart than the resolution keep the full turn, and so does a missing
        // container, which leaves no resolution to compare with.
        if (container && container->GetResolution(0) < a.DistanceTo(b)) {
          // The angle comes in (-pi, pi]: an arc of more than half a turn keeps its length.
          endAngle = (a - o).GetAngleTo(b - o, n);
          // Example: an angle of -pi/2 from first to second end becomes 3 pi/2, the long way round
          // about n.
          if (endAngle < 0.0)
            endAngle += QOR2PI;
        }
        texts.Send("[7645] -- Circle -> XGM -- Dir X :  " + Coordinates(a - o));
        // The frame starts at the first end point, which is why startAngle can stay 0.
        const QORMathVector x = UnitDirection(a - o);
        const QORMathVector y = UnitDirection(n ^ x);
        texts.Send("[7646] -- Circle -> XGM -- Dir Y :  " + Coordinates(y));
        plane = QORMathPlane(o, x, y);
      }
    } else {
      // Without a curve there are no end points, so the point of parameter 0 gives the first
      // direction and the turn stays full.
      double p0[3] = {0, 0, 0};
      const double zero = 0.0;
      circle->GetPointAtParam(1, &zero, p0);
      const QORMathVector x = UnitDirection(Point(p0) - o);
      const QORMathVector y = UnitDirection(n ^ x);
      plane = QORMathPlane(o, x, y);
    }
    const HRESULT result =
        TimedXGMCall([&] { return xgmCircle->SetCircle(plane, startAngle, endAngle, radius); });
    texts.Send("[7643] -- Circle -> XGM -- Origin Point    : X = " +
               Coordinates(plane.GetOrigin()).substr(5));
    texts.Send("[7642] -- Circle -> XGM -- First Direction : X = " +
               Coordinates(QORMathVector(plane.GetFirstDirection())).substr(5));
    return result;
  };
  return RunXGMRoad(input, static_cast<bool>(circle), "QORPartImportedCircle",
                    &QORXGMElementsManager::CreateOneXGMCircle, fill, element);
}
