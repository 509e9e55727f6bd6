// Importer of an exchange ellipse or elliptic arc (QORIExchangeEllipse) as modeler curves.
#include "QORPartImportedEllipse.h"

#include "QORCurve.h"
#include "QOREllipse.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeResultTable.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORGeoFactory.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeEllipse.h"
#include "QORIExchangeProperty.h"
#include "QORKnotVector.h"
#include "QORMath3x3Matrix.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"
#include "QORMathSetOfPoints.h"
#include "QORMathTransformation.h"
#include "QORMathVector.h"
#include "QORPartError.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORSoftwareConfiguration.h"
#include "QORTolerance.h"
#include "QORXGMElementsManager.h"
#include "QORXGMEllipse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

QOR_IMPLEMENT_CLASS(QORPartImportedEllipse, QORClassPlain, QORPartImportedCurve, QORNullLateType,
                    "Dravonel")

namespace {

constexpr const char* kSourceFile = "QORPartImportedEllipse";
constexpr int kLineNoContainer = 357;
constexpr int kLineNoEllipse = 813;
constexpr int kLineRethrow = 844;

constexpr const char* kKeyNoContainer = "QORPartImported.Error.GeomFact";
constexpr const char* kKeyInvalid = "QORPartImportedEllipse.Error.InvalidEllipse";
constexpr const char* kKeyWrongParam = "QORPartImportedEllipse.Error.EllipseWrongParam";
constexpr const char* kKeyNoEllipse = "QORPartImportedEllipse.Error.Ellipse";

/// Message identifier of the modeler's refusal of a conic arc.
constexpr unsigned int kRefusedArc = 131080;
/// The degree of the NURBS arc made when the modeler refuses an arc: the only degree defined for
/// any sweep up to a whole turn.
constexpr int kFallbackDegree = 5;

QORMathVector UnitDirection(const QORMathVector& v) {
  const double squared = v.SquareNorm();
  if (squared == 1.0)
    return v;
  if (squared == 0.0)
    return QORMathVector(1.0, 0.0, 0.0);
  return v / std::sqrt(squared);
}

QORMathPoint Point(const double xyz[3]) { return QORMathPoint(xyz[0], xyz[1], xyz[2]); }
QORMathVector Vector(const double xyz[3]) { return QORMathVector(xyz[0], xyz[1], xyz[2]); }

bool Finite(const double xyz[3]) {
  return std::isfinite(xyz[0]) && std::isfinite(xyz[1]) && std::isfinite(xyz[2]);
}

/// The angles of the ellipse's frames and limits are compared with the angular tolerance of the
/// container's tolerance object (of the default one without container): 1e-6 radians. The angle
/// tests of the end points and of the XGM ellipse both use it.
double AngleTolerance(QORGeoFactory* container) {
  const QORTolerance* tolerance = container ? container->GetTolerance() : nullptr;
  return (tolerance ? *tolerance : QORGetDefaultTolerance()).GetAngularTolerance();
}

void SendText(QORExchangeErr* sink, const std::string& text) {
  if (sink && sink->GetCurLevel() >= QORPartMessageLevel::kTexts)
    sink->PutUnicodeMessage(QORUnicodeString(text.c_str()), QORPartMessageLevel::kTexts,
                            QORExchangeErr::kDetailTextKind);
}

std::string Coordinates(const QORMathPoint& p) {
  char text[160];
  std::snprintf(text, sizeof text, " X = %g Y = %g Z = %g", p.GetX(), p.GetY(), p.GetZ());
  return text;
}

std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The element's name for the traces: its info text, else its name; always as a parameter.
void TraceName(QORIExchangeProperty_var& property) {
  if (!property)
    return;
  if (char* info = property->GetInfo()) {
    PartTracePrint(4, "Ellipse to create in Part: %s\n", info);
    std::free(info);
    return;
  }
  QORUnicodeString name;
  if (SUCCEEDED(property->GetName(name)))
    PartTracePrint(4, "Ellipse to create in Part : %s \n", name.Std().c_str());
}

/// The ellipse as read from the input, with its unit directions and plane.
struct EllipseFrame {
  QORMathPoint o;
  QORMathVector d1;
  QORMathVector d2;
  double r1 = 0.0;
  double r2 = 0.0;
  QORMathPlane plane;
};

/// The angle of q on the ellipse when r1 > r2: its first local coordinate against r1, on the
/// upper or lower half by the sign of the second.
double AngleByCosine(const EllipseFrame& f, const QORMathPoint& q) {
  const QORMath3x3Matrix axes(f.d1, f.d2, f.d1 ^ f.d2);
  const QORMathTransformation toWorld(axes, QORMathVector(f.o.GetX(), f.o.GetY(), f.o.GetZ()));
  QORMathTransformation toLocal;
  toWorld.ComputeInverse(toLocal);
  const QORMathPoint local = toLocal * q;
  const double x = std::min(std::max(local.GetX(), -f.r1), f.r1);
  double angle = std::acos(x / f.r1);
  if (local.GetY() < 0.0)
    angle = QOR2PI - angle;
  return angle;
}

/// The angle of q on the ellipse when r1 <= r2: its d2 component is scaled by r1 / r2 onto the
/// circle of radius r1 and the angle taken from d1 about the normal, in (-pi, pi]. The side of
/// the component is read as an angle from d2 (0 or pi up to the angle tolerance).
double AngleByScaling(const EllipseFrame& f, const QORMathPoint& q, double epsilon) {
  const QORMathVector n(f.plane.GetNormal());
  QORMathVector c, rest;
  (q - f.o).OrthoComponents(f.d2, c, rest);
  const double k = std::sqrt(c.SquareNorm()) * (f.r1 / f.r2 - 1.0);
  const double a = f.d2.GetAngleTo(c, n);
  const bool along =
      std::fabs(a) < epsilon || std::fabs(a - QOR2PI) < epsilon || std::fabs(a + QOR2PI) < epsilon;
  const bool against = std::fabs(a - QORPI) < epsilon || std::fabs(a + QORPI) < epsilon;
  if (!along && !against)
    PartTracePut(6, "<E> On ne devrait jamais passer par la : PB ds l'orientation!!!");
  const QORMathPoint scaled = against ? q - k * f.d2 : q + k * f.d2;
  return f.d1.GetAngleTo(scaled - f.o, n);
}

double AngleOfPoint(const EllipseFrame& f, const QORMathPoint& q, double epsilon) {
  return f.r1 > f.r2 ? AngleByCosine(f, q) : AngleByScaling(f, q, epsilon);
}

/// The arc from s to e as a rational Bezier NURBS curve of degree 5 in container, on the knots
/// min(s, e) and max(s, e): the arc the modeler refused. Null when the form cannot be made.
QORCurve* MakeNurbsArc(const EllipseFrame& f, double s, double e, QORGeoFactory* container) {
  double* poles2D = nullptr;
  double* weights = nullptr;
  const double centre[2] = {0.0, 0.0};
  QORPartImportedEllipse::ConvertDataToData2D(f.r2, f.r1, centre, s, e, 0.0, kFallbackDegree,
                                              poles2D, weights);
  const std::unique_ptr<double[]> polesOwner(poles2D);
  const std::unique_ptr<double[]> weightsOwner(weights);
  const QORMathPlane frame = f.plane;
  const QORMathVector u(frame.GetFirstDirection());
  const QORMathVector v(frame.GetSecondDirection());
  QORMathSetOfPoints poles;
  for (int i = 0; i <= kFallbackDegree; ++i)
    poles.Append(f.o + poles2D[2 * i] * u + poles2D[2 * i + 1] * v);
  // A decreasing arc (a reversed use) keeps its poles from s to e on increasing knots: the curve
  // still starts at the point of s.
  const double knots[2] = {std::min(s, e), std::max(s, e)};
  const int multiplicities[2] = {kFallbackDegree + 1, kFallbackDegree + 1};
  const QORKnotVector knotVector(kFallbackDegree, false, 2, knots, multiplicities);
  auto configuration = QOR_var<QORSoftwareConfiguration>::Adopt(new QORSoftwareConfiguration);
  const QORFrFNurbsMultiForm form(configuration.Ptr(), poles, 1, knotVector, 3, true, weights,
                                  QORGetDefaultTolerance());
  return form.CreateCurve(container);
}

enum class Reading { Made, Invalid, WrongParam };

} // namespace

QORPartImportedEllipse::QORPartImportedEllipse() {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedEllipse");
}

QORPartImportedEllipse::~QORPartImportedEllipse() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedEllipse");
}

QORListValQORBaseUnknown_var*
QORPartImportedEllipse::CreateInBrastin(QORBaseUnknown_var& input,
                                        QORPartInterface* documentEngine) {
  if (!documentEngine)
    return nullptr;
  QORGeoFactory_var container;
  QORListValQORBaseUnknown_var* list = nullptr;
  std::vector<QORCurve*> made;
  QORIExchangeProperty_var property(input);
  QORExchangeErr* sink = _ExchangeErr;
  auto refuse = [&](const char* key) -> QORListValQORBaseUnknown_var* {
    if (sink)
      sink->PutMsgPard(property.Ptr(), key, QORPartCatalog::kImport, QORPartMessageLevel::kErrors);
    PutResult(input.Ptr(), documentEngine, QORPartStatus::kInvalid);
    return nullptr;
  };
  try {
    container = documentEngine->GetGeometricContainer();
    if (!container) {
      if (sink)
        sink->PutMsg(kKeyNoContainer, QORPartCatalog::kImport);
      (new QORPartError)->Throw(kSourceFile, kLineNoContainer);
    }
    QORIExchangeEllipse_var ellipse(input);
    if (!ellipse)
      return nullptr;
    double centre[3] = {0, 0, 0};
    double first[3] = {0, 0, 0};
    double second[3] = {0, 0, 0};
    EllipseFrame f;
    ellipse->GetEllipseData(centre, first, second, &f.r1, &f.r2);
    // Foreign data: a radius that is not a positive number, a centre or direction that is not
    // finite, or directions that span no plane would make no ellipse (or a flat NURBS arc).
    if (!(f.r1 > 0.0) || !(f.r2 > 0.0) || !std::isfinite(f.r1) || !std::isfinite(f.r2) ||
        !Finite(centre) || !Finite(first) || !Finite(second))
      return refuse(kKeyInvalid);
    f.o = Point(centre);
    f.d1 = UnitDirection(Vector(first));
    f.d2 = UnitDirection(Vector(second));
    const double epsilon = AngleTolerance(container.Ptr());
    if (std::sqrt((f.d1 ^ f.d2).SquareNorm()) < epsilon)
      return refuse(kKeyInvalid);
    f.plane = QORMathPlane(f.o, f.d1, f.d2);

    QORIExchangeCurve_var curve(input);
    if (!curve)
      return nullptr;
    double s = 0.0;
    double e = 0.0;
    double ps[3] = {0, 0, 0};
    double pe[3] = {0, 0, 0};
    bool byPoints = false;
    // Extents are used as read: a decreasing pair is a reversed use of the arc.
    if (FAILED(curve->GetParamExtents(&s, &e)) && SUCCEEDED(curve->GetEndPoints(ps, pe))) {
      byPoints = true;
      if (!Finite(ps) || !Finite(pe))
        return refuse(kKeyWrongParam);
      s = AngleOfPoint(f, Point(ps), epsilon);
      e = AngleOfPoint(f, Point(pe), epsilon);
      if (s > e)
        e += QOR2PI;
    }
    // Limits that are not finite or more than a turn apart make no arc of one turn: the modeler
    // refuses them and the NURBS arc would wind more than once.
    if (!std::isfinite(s) || !std::isfinite(e) || std::fabs(e - s) > QOR2PI + epsilon)
      return refuse(kKeyWrongParam);
    PartTracePrint(6, "Major Radius = %f, MinorRadius = %f\n", f.r1, f.r2);
    PartTracePrint(6, "StartParam = %f, EndParam = %f \n", s, e);

    const double length = byPoints
                              ? Point(ps).DistanceTo(Point(pe))
                              : std::sqrt(std::pow(f.r1 * std::cos(s) - f.r1 * std::cos(e), 2) +
                                          std::pow(f.r2 * std::sin(s) - f.r2 * std::sin(e), 2));
    QORCurve* result = nullptr;
    if (length > container->GetResolution(0)) {
      if (s == e)
        return refuse(kKeyWrongParam);
      try {
        result = container->CreateEllipse(f.r1, f.r2, f.plane, s, e);
      } catch (...) {
        ThrowSmartPtr<QORError> refused = QORCatchPlatformError();
        result = MakeNurbsArc(f, s, e, container.Ptr());
      }
      if (result)
        made.push_back(result);
    } else {
      _IsClosed = 1;
      SendText(sink, "[7404] - Ellipse - Is Closed");
      if (_SplitIfClosed != 1) {
        result = container->CreateEllipse(f.r1, f.r2, f.plane);
      } else {
        list = new QORListValQORBaseUnknown_var;
        QOREllipse* half = container->CreateEllipse(f.r1, f.r2, f.plane, 0.0, QORPI);
        if (half) {
          made.push_back(half);
          list->Append(QORBaseUnknown_var(half));
        }
        result = container->CreateEllipse(f.r1, f.r2, f.plane, QORPI, QOR2PI);
      }
      if (result)
        made.push_back(result);
    }

    PartTracePut(2, "Create Ellipse in Part:\n");
    TraceName(property);
    if (!result) {
      if (sink)
        sink->PutMsgPard(property.Ptr(), kKeyNoEllipse, QORPartCatalog::kImport,
                         QORPartMessageLevel::kErrors);
      (new QORPartError)->Throw(kSourceFile, kLineNoEllipse);
    }
    if (!list)
      list = new QORListValQORBaseUnknown_var;
    list->Append(QORBaseUnknown_var(result));
    PutResult(input.Ptr(), result, QORPartStatus::kCreated);
    PartTracePrint(6, "Origin: X=%f,Y=%f,Z=%f\n", f.o.GetX(), f.o.GetY(), f.o.GetZ());
    PartTracePrint(6, "UDir: X=%f,Y=%f,Z=%f\n", f.d1.GetX(), f.d1.GetY(), f.d1.GetZ());
    PartTracePrint(6, "VDir: X=%f,Y=%f,Z=%f\n", f.d2.GetX(), f.d2.GetY(), f.d2.GetZ());
    PartTracePrint(6, "MajorRadius=%f\n", f.r1);
    PartTracePrint(6, "MinorRadius=%f\n", f.r2);
    if (byPoints) {
      PartTracePrint(6, "StartPoint: X=%f,Y=%f,Z=%f\n", ps[0], ps[1], ps[2]);
      PartTracePrint(6, "EndPoint  : X=%f,Y=%f,Z=%f\n", pe[0], pe[1], pe[2]);
      PartTracePrint(6, "StartParam=%f, EndParam  =%f\n", s, e);
    }
    return list;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    // Nothing refers to the curves of a failed import: they leave the container with the list.
    QORPartImportedElement::RemoveList(list);
    if (container)
      for (QORCurve* curve : made)
        if (curve)
          container->Remove(curve);
    if (error->GetMsgId() == kRefusedArc) {
      // The modeler refused a half of a whole ellipse: nothing of the input is made.
      PutResult(input.Ptr(), nullptr, QORPartStatus::kDegenerate);
      return nullptr;
    }
    PartTracePut(1, "Unhandled exception during QOREllipse creation: ");
    error->Throw(kSourceFile, kLineRethrow);
  }
}

HRESULT QORPartImportedEllipse::GetXGMElement(const QORBaseUnknown_var& input,
                                              QORPartInterface*& documentEngine,
                                              QORXGMElement_var& element) {
  QORIExchangeEllipse_var ellipse(input);
  QORExchangeErr* sink = _ExchangeErr;
  auto fill = [&](QORXGMElement_var& xgm) -> HRESULT {
    auto* xgmEllipse = xgm.CastTo<QORXGMEllipse>();
    if (!xgmEllipse)
      return E_FAIL;
    double centre[3] = {0, 0, 0};
    double first[3] = {0, 0, 0};
    double second[3] = {0, 0, 0};
    EllipseFrame f;
    const HRESULT read = ellipse->GetEllipseData(centre, first, second, &f.r1, &f.r2);
    if (FAILED(read))
      return read;
    f.o = Point(centre);
    f.d1 = UnitDirection(Vector(first));
    f.d2 = UnitDirection(Vector(second));
    f.plane = QORMathPlane(f.o, f.d1, f.d2);
    double startAngle = 0.0;
    double endAngle = QOR2PI;
    QORIExchangeCurve_var curve(input);
    double p1[3] = {0, 0, 0};
    double p2[3] = {0, 0, 0};
    if (curve && curve->GetEndPoints(p1, p2) == S_OK) {
      const QORMathPoint a = Point(p1);
      const QORMathPoint b = Point(p2);
      SendText(sink, "[7654] -- Ellipse -> XGM -- Start Point :  " + Coordinates(a));
      SendText(sink, "[7655] -- Ellipse -> XGM --   End Point :  " + Coordinates(b));
      QORGeoFactory_var container =
          documentEngine ? documentEngine->GetGeometricContainer() : QORGeoFactory_var();
      if (container && container->GetResolution(0) < a.DistanceTo(b)) {
        // Each end's angle is its ellipse parameter, read as the container road reads end
        // points (from d1 about the normal), so that the XGM arc runs through both points.
        const double epsilon = AngleTolerance(container.Ptr());
        startAngle = AngleOfPoint(f, a, epsilon);
        endAngle = AngleOfPoint(f, b, epsilon);
        if (std::fabs(endAngle) < epsilon)
          endAngle = QOR2PI;
        if (startAngle > endAngle)
          endAngle += QOR2PI;
        SendText(sink, "[7656] -- Ellipse -> XGM --   Start Angle :  " + Number(startAngle) +
                           "   --   End Angle :  " + Number(endAngle));
      }
    }
    return TimedXGMCall(
        [&] { return xgmEllipse->SetEllipse(f.plane, startAngle, endAngle, f.r1, f.r2); });
  };
  return RunXGMRoad(input, static_cast<bool>(ellipse), "QORPartImportedEllipse",
                    &QORXGMElementsManager::CreateOneXGMEllipse, fill, element);
}

void QORPartImportedEllipse::ConvertDataToData2D(double a1, double a2, const double centre[2],
                                                 double start, double end, double rotation,
                                                 int degree, double*& poles, double*& weights) {
  delete[] poles;
  delete[] weights;
  poles = nullptr;
  weights = nullptr;
  if (degree < 1)
    return;
  const int n = degree;
  poles = new double[2 * static_cast<std::size_t>(n + 1)]();
  weights = new double[static_cast<std::size_t>(n + 1)]();
  const double delta = end - start;
  // Unit poles of the circle arc from angle 0 to delta.
  std::vector<double> q(2 * static_cast<std::size_t>(n + 1), 0.0);
  auto set = [&](int i, double x, double y) {
    q[2 * i] = x;
    q[2 * i + 1] = y;
  };
  set(0, 1.0, 0.0);
  set(n, std::cos(delta), std::sin(delta));
  weights[0] = 1.0;
  weights[n] = 1.0;
  if (n >= 2)
    q[2] = 1.0;
  const double c2 = std::cos(delta / 2.0);
  const double s2 = std::sin(delta / 2.0);
  const double c4 = std::cos(delta / 4.0);
  const double s4 = std::sin(delta / 4.0);
  const double c34 = std::cos(3.0 * delta / 4.0);
  const double s34 = std::sin(3.0 * delta / 4.0);
  if (n == 2) {
    weights[1] = c2;
    if (c2 > 0.0)
      set(1, 1.0, s2 / c2);
  } else if (n == 4) {
    weights[1] = weights[3] = c4;
    weights[2] = (c2 + 2.0) / 3.0;
    if (c4 > 0.0) {
      set(1, 1.0, s4 / c4);
      set(2, c2 / weights[2], s2 / weights[2]);
      set(3, c34 / c4, s34 / c4);
    }
  } else if (n == 5) {
    const double a = 4.0 * c4 + 1.0;
    const double b = c2 + 2.0 + 2.0 * c4;
    weights[1] = weights[4] = a / 5.0;
    weights[2] = weights[3] = b / 5.0;
    if (a > 0.0 && b > 0.0) {
      set(1, 1.0, 4.0 * s4 / a);
      set(2, (3.0 * c2 + 2.0 * c4) / b, (2.0 * s4 + 3.0 * s2) / b);
      set(3, (2.0 * c34 + 3.0 * c2) / b, (2.0 * s34 + 3.0 * s2) / b);
      set(4, (4.0 * c34 + std::cos(delta)) / a, (4.0 * s34 + std::sin(delta)) / a);
    }
  }
  const double cs = std::cos(start);
  const double ss = std::sin(start);
  const double cr = std::cos(rotation);
  const double sr = std::sin(rotation);
  for (int i = 0; i <= n; ++i) {
    const double x = q[2 * i] * cs - q[2 * i + 1] * ss;
    const double y = q[2 * i] * ss + q[2 * i + 1] * cs;
    const double sx = x * a2;
    const double sy = y * a1;
    poles[2 * i] = sx * cr - sy * sr + centre[0];
    poles[2 * i + 1] = sx * sr + sy * cr + centre[1];
  }
}
