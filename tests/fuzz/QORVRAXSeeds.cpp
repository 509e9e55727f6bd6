// Small real containers and their VRAX images.
#include "QORVRAXSeeds.h"

#include "QORBody.h"
#include "QORCartesianPoint.h"
#include "QORCircle.h"
#include "QORCldBody.h"
#include "QORCldCloud.h"
#include "QORCylinder.h"
#include "QOREdgeCurve.h"
#include "QORHRXStream.h"
#include "QORHRXStreamAttribute.h"
#include "QORKnotVector.h"
#include "QORLine.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORNurbsCurve.h"
#include "QORPLine.h"
#include "QORPlane.h"
#include "QORPointOnCurve.h"
#include "QORRevolutionSurface.h"
#include "QORSplineCurve.h"
#include "QORTopologyKernel.h"
#include "QORVRAXFile.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

// Builds small containers through the platform's factories and encodes them into VRAX images.
// QORVRAXSeedImages drives the work: it takes an empty container, one with plain curves and a
// point, and the sample container, and encodes them in that order. The sample adds bodies from
// kernel shapes first, then free geometry, then a cloud, so that many kinds of object record meet
// in one image. Its attribute class has to be registered before an instance is attached, which is
// why the sample builder starts with the registration.
const char* const QORSampleAttributeName = "QORSampleVisu";

namespace {
// A one-integer attribute, as applications attach to visible bodies.
class QORSampleAttribute : public QORHRXStreamAttribute {
public:
  // The default value lets the factory passed to SecureInit create an attribute before its content
  // is known.
  explicit QORSampleAttribute(long value = 0) : _value(value) {}
  const QORHRXAttributeDef& GetAttributeDef() const override {
    static const QORHRXAttributeDef def = {QORSampleAttributeName, "QORSampleAppli"};
    return def;
  }
  // Stream and UnStream must stay mirror images: one long written, one long read. A field added to
  // one side alone would shift whatever is read after it.
  void Stream(QORHRXStream& stream) const override { stream.WriteLong(_value); }
  void UnStream(QORHRXStream& stream) override { stream.ReadLong(_value); }

private:
  long _value;
};

// The id and the definition are static because SecureInit is handed the definition's address, and
// both must outlive this call. The names have to match those in GetAttributeDef, since the two
// definitions are separate objects describing the same class.
void RegisterAttribute() {
  static QORHRXAttrId id;
  static const QORHRXAttributeDef def = {QORSampleAttributeName, "QORSampleAppli"};
  id.SecureInit(
      QORSampleAttributeName, "QORSampleAppli", &QORHRXStreamAttribute::BaseId(), 1,
      [] { return static_cast<QORHRXStreamAttribute*>(new QORSampleAttribute); }, &def);
}

// Returns a raw pointer that the caller must take over; QORVRAXSeedImages does so with Adopt.
QORGeoFactory* CurvesOnly() {
  QORGeoFactory* container = new QORGeoFactory(0.001);
  container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 2, 3));
  container->CreateCircle(2.0, QORMathPlane(QORMathPoint(0, 0, 1), QORMathVector(0, 0, 1)), 0.0,
                          1.5);
  container->CreateCartesianPoint(1, 1, 1);
  return container;
}
} // namespace

// The explorer meets the box's six faces and the counter lets indices 0 to 4 through, so the sixth
// is dropped and its four edges become the open border. The faces come from one box and therefore
// already share their edges, with no sewing needed. Starting at x = 5 keeps the shell clear of the
// unit box in the sample.
TopoDS_Shape QORSampleOpenShell() {
  TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(5, 0, 0), 2, 2, 2).Shape();
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  int index = 0;
  for (TopExp_Explorer faces(box, TopAbs_FACE); faces.More(); faces.Next())
    if (index++ < 5)
      builder.Add(shell, faces.Current());
  return shell;
}

QORGeoFactory* QORMakeSampleContainer() {
  RegisterAttribute();
  auto* container = new QORGeoFactory(0.001);

  QORBody* solid = QORMakeBodyFromShape(container, BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  QORListPtrQORCell faces;
  solid->GetCells(2, faces); // makes the face cells, so their tags are saved
  solid->PutDebugColor(3, 7, 15);
  solid->AddAttribute(new QORSampleAttribute(110675));
  QORBody* shell = QORMakeBodyFromShape(container, QORSampleOpenShell());
  shell->SetNoShow(true);
  shell->SetMode(8);

  QORLine* line = container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  QORCircle* arc = container->CreateCircle(
      3.0, QORMathPlane(QORMathPoint(0, 0, 2), QORMathVector(0, 0, 1)), 0.25, 2.5);
  // Cubic with two knots of multiplicity 4: 4 + 4 = 8 knots, which equals 4 poles + degree 3 + 1.
  // Changing the number of poles means changing the multiplicities, the weights and the count
  // passed below. The unequal weights make the curve truly rational.
  const double knots[] = {0.0, 1.0};
  const int multiplicities[] = {4, 4};
  QORKnotVector kv(3, false, 2, knots, multiplicities);
  const QORMathPoint poles[] = {QORMathPoint(0, 0, 0), QORMathPoint(1, 2, 0), QORMathPoint(3, 2, 1),
                                QORMathPoint(4, 0, 0)};
  const double weights[] = {1.0, 0.8, 1.2, 1.0};
  container->CreateNurbsCurve(kv, poles, weights, 4);
  const QORMathPoint through[] = {QORMathPoint(0, 5, 0), QORMathPoint(1, 6, 0),
                                  QORMathPoint(2, 5, 1), QORMathPoint(3, 7, 0)};
  container->CreateSplineCurve(4, through);
  // Starts at (10, 0, 0), where the first line ends, so the two pieces form a continuous edge
  // curve. The arrays below run in parallel, with one entry per piece.
  QORLine* second = container->CreateLine(QORMathPoint(10, 0, 0), QORMathPoint(10, 5, 0));
  QORCurve* pieces[] = {line, second};
  QORCrvLimits limits[] = {line->GetLimits(), second->GetLimits()};
  const int senses[] = {1, 1};
  container->CreateEdgeCurve(2, pieces, limits, senses);
  container->CreatePointOnCurve(arc, 1.0)->PutDebugColor(1, 2, 3);

  QORPlane* plane =
      container->CreatePlane(QORMathPlane(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1)));
  container->CreatePLine(QORSurParam(0, 0), QORSurParam(2, 3), plane);
  // The profile lies in the XZ plane and moves from radius 2 to radius 3 while z goes from 0 to 4,
  // so it never touches the Z axis and sweeps part of a cone.
  QORLine* profile = container->CreateLine(QORMathPoint(2, 0, 0), QORMathPoint(3, 0, 4));
  container->CreateRevolutionSurface(
      profile, QORMathAxis(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1)), 0.0, 3.0);
  container->CreateCylinder(QORMathAxis(QORMathPoint(0, 0, 0), QORMathVector(0, 1, 0)), 1.5, 0.0,
                            4.0, 0.0, 6.0);
  container->CreateCartesianPoint(7, 8, 9);

  QORCldBody* cloudBody = container->CreateCldBody();
  QORCldCloud* cloud = container->CreateCldCloud();
  cloud->AddPoint(QORMathPoint(1, 2, 3));
  cloud->AddPoint(QORMathPoint(4, 5, 6));
  cloudBody->AddCell(cloud);
  cloudBody->Complete();
  return container;
}

// The order fixes the file numbers in the corpus, as the seed writer numbers the images while
// iterating. Adopt takes over the reference that came with new, so the containers are released on
// return, after the images have been made.
std::vector<std::string> QORVRAXSeedImages() {
  std::vector<std::string> images;
  QORGeoFactory_var empty = QORGeoFactory_var::Adopt(new QORGeoFactory);
  images.push_back(QORVRAXFile::Encode(*empty, 999));
  QORGeoFactory_var curves = QORGeoFactory_var::Adopt(CurvesOnly());
  images.push_back(QORVRAXFile::Encode(*curves, 999));
  QORGeoFactory_var sample = QORGeoFactory_var::Adopt(QORMakeSampleContainer());
  images.push_back(QORVRAXFile::Encode(*sample, 999));
  return images;
}
