// Each kind of the exchange model answers exactly its interfaces: the common property interfaces,
// the generic view of its family and its typed interface; optional interfaces only in the state
// that carries them; the registration table behind it.
#include "QORExchangeModelTestSupport.h"

#include "QORDictionary.h"
#include "QORExchangeInterfaces.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelBSplineCurve.h"
#include "QORExchangeModelBSplinePCurve.h"
#include "QORExchangeModelBSplineSurface.h"
#include "QORExchangeModelBlendSurface.h"
#include "QORExchangeModelBody.h"
#include "QORExchangeModelBoundaryRepresentation.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelCloudPolygon.h"
#include "QORExchangeModelCompositeCurve.h"
#include "QORExchangeModelCone.h"
#include "QORExchangeModelCoordinateSystem.h"
#include "QORExchangeModelCurveFromPCurve.h"
#include "QORExchangeModelCylinder.h"
#include "QORExchangeModelDitto.h"
#include "QORExchangeModelEllipse.h"
#include "QORExchangeModelGroup.h"
#include "QORExchangeModelHyperbola.h"
#include "QORExchangeModelInputDocument.h"
#include "QORExchangeModelIntersectionCurve.h"
#include "QORExchangeModelJoinedShell.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelOffsetCurve.h"
#include "QORExchangeModelOffsetSurface.h"
#include "QORExchangeModelPCircle.h"
#include "QORExchangeModelPEllipse.h"
#include "QORExchangeModelPLine.h"
#include "QORExchangeModelPPolyline.h"
#include "QORExchangeModelParabola.h"
#include "QORExchangeModelPlane.h"
#include "QORExchangeModelPoint.h"
#include "QORExchangeModelPolyLine.h"
#include "QORExchangeModelProduct.h"
#include "QORExchangeModelProductRepresentation.h"
#include "QORExchangeModelRegistry.h"
#include "QORExchangeModelRuledSurface.h"
#include "QORExchangeModelSphere.h"
#include "QORExchangeModelSurfaceOfRevolution.h"
#include "QORExchangeModelTabulatedCylinder.h"
#include "QORExchangeModelTorus.h"
#include "QORExchangeModelTrimmedSurface.h"
#include "QORLiveObjectCheck.h"
#include "QORMetaClass.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::set<std::string>;

// The six interfaces that a newly made model element answers whatever its kind. Documents,
// representations and products are not built on this set. An interface added to all elements
// belongs here, or every row that uses Element() fails.
const Names kProperties = {"QORIExchangeProperty",
                           "QORIExchangeExtendedGraphicProperty",
                           "QORIExchangePropertyOnGeometricalElement",
                           "QORIExchangeUserProperties",
                           "QORIExchangeGroupProperty",
                           "QORIExchangeElement"};

// Works on a copy of the common set and adds the kind's own names, so kProperties stays unchanged
// between rows. A point with one own name expects 7 interfaces, a line with two expects 8. A name
// given twice counts once, because the result is a set.
Names Element(std::initializer_list<const char*> own) {
  Names names = kProperties;
  for (const char* name : own)
    names.insert(name);
  return names;
}

// One row of the table: how to make an object of a kind and the full set of interfaces it must
// answer in that initial state.
struct KindCase {
  // Used only as the trace label that tells which row failed.
  const char* kind;
  std::function<QORBaseUnknown_var(QORExchangeModel&)> make;
  // Compared for equality, so a surplus interface fails the row just as a missing one does.
  Names answered;
};

// Factory for elements that are created through the model. The typed handle ends with the lambda,
// and the returned base handle refers to the same element.
template <class T>
std::function<QORBaseUnknown_var(QORExchangeModel&)> Made() {
  return [](QORExchangeModel& model) {
    QOR_var<T> element = model.Make<T>();
    return QORBaseUnknown_var(static_cast<QORBaseUnknown*>(element.Ptr()));
  };
}

// Factory for objects that are created directly with new; the model argument is ignored, so that
// both factories fit the same function type.
template <class T>
std::function<QORBaseUnknown_var(QORExchangeModel&)> New() {
  return [](QORExchangeModel&) {
    auto* object = new T;
    QORBaseUnknown_var handle(static_cast<QORBaseUnknown*>(object));
    // Gives up the reference from new after the handle has taken its own. In the reverse order the
    // count would reach zero and the handle would be built on a destroyed object.
    object->Release();
    return handle;
  };
}

// Gives the expected interfaces of each kind as it comes from its factory, before any setter is
// called, so interfaces that depend on state are left out: the line row has no transformation,
// whereas a ditto answers it from the start. A shell also answers the joined shell interface, but
// a joined shell does not answer the shell one. The last four rows list their names directly,
// without Element(), because these objects do not answer the property interfaces. A new kind needs
// a row here to be covered.
std::vector<KindCase> KindCases() {
  return {
      {"point", Made<QORExchangeModelPoint>(), Element({"QORIExchangePoint"})},
      {"line", Made<QORExchangeModelLine>(), Element({"QORIExchangeCurve", "QORIExchangeLine"})},
      {"polyline", Made<QORExchangeModelPolyLine>(),
       Element({"QORIExchangeCurve", "QORIExchangePolyLine"})},
      {"circle", Made<QORExchangeModelCircle>(),
       Element({"QORIExchangeCurve", "QORIExchangeCircle"})},
      {"ellipse", Made<QORExchangeModelEllipse>(),
       Element({"QORIExchangeCurve", "QORIExchangeEllipse"})},
      {"hyperbola", Made<QORExchangeModelHyperbola>(),
       Element({"QORIExchangeCurve", "QORIExchangeHyperbola"})},
      {"parabola", Made<QORExchangeModelParabola>(),
       Element({"QORIExchangeCurve", "QORIExchangeParabola"})},
      {"B-spline curve", Made<QORExchangeModelBSplineCurve>(),
       Element({"QORIExchangeCurve", "QORIExchangeBSplineCurve"})},
      {"composite curve", Made<QORExchangeModelCompositeCurve>(),
       Element({"QORIExchangeCurve", "QORIExchangeCompositeCurve"})},
      {"composite curve segment", Made<QORExchangeModelCompositeCurveSegment>(),
       Element({"QORIExchangeCompositeCurveSegment"})},
      {"offset curve", Made<QORExchangeModelOffsetCurve>(),
       Element({"QORIExchangeCurve", "QORIExchangeOffsetCurve"})},
      {"curve from p-curve", Made<QORExchangeModelCurveFromPCurve>(),
       Element({"QORIExchangeCurve", "QORIExchangeCurveFromPCurve"})},
      {"intersection curve", Made<QORExchangeModelIntersectionCurve>(),
       Element({"QORIExchangeCurve", "QORIExchangeIntersectionCurve"})},
      {"p-line", Made<QORExchangeModelPLine>(),
       Element({"QORIExchangePCurve", "QORIExchangePLine"})},
      {"p-circle", Made<QORExchangeModelPCircle>(),
       Element({"QORIExchangePCurve", "QORIExchangePCircle"})},
      {"p-ellipse", Made<QORExchangeModelPEllipse>(),
       Element({"QORIExchangePCurve", "QORIExchangePEllipse"})},
      {"B-spline p-curve", Made<QORExchangeModelBSplinePCurve>(),
       Element({"QORIExchangePCurve", "QORIExchangeBSplinePCurve"})},
      {"p-polyline", Made<QORExchangeModelPPolyline>(),
       Element({"QORIExchangePCurve", "QORIExchangePPolyline"})},
      {"plane", Made<QORExchangeModelPlane>(),
       Element({"QORIExchangeSurface", "QORIExchangePlane"})},
      {"cylinder", Made<QORExchangeModelCylinder>(),
       Element({"QORIExchangeSurface", "QORIExchangeCylinder"})},
      {"cone", Made<QORExchangeModelCone>(), Element({"QORIExchangeSurface", "QORIExchangeCone"})},
      {"sphere", Made<QORExchangeModelSphere>(),
       Element({"QORIExchangeSurface", "QORIExchangeSphere"})},
      {"torus", Made<QORExchangeModelTorus>(),
       Element({"QORIExchangeSurface", "QORIExchangeTorus"})},
      {"B-spline surface", Made<QORExchangeModelBSplineSurface>(),
       Element({"QORIExchangeSurface", "QORIExchangeBSplineSurface"})},
      {"blend surface", Made<QORExchangeModelBlendSurface>(),
       Element({"QORIExchangeSurface", "QORIExchangeBlendSurface"})},
      {"offset surface", Made<QORExchangeModelOffsetSurface>(),
       Element({"QORIExchangeSurface", "QORIExchangeOffsetSurface"})},
      {"ruled surface", Made<QORExchangeModelRuledSurface>(),
       Element({"QORIExchangeSurface", "QORIExchangeRuledSurface"})},
      {"surface of revolution", Made<QORExchangeModelSurfaceOfRevolution>(),
       Element({"QORIExchangeSurface", "QORIExchangeSurfaceOfRevolution",
                "QORIExchangeGeneratrixCurveLimits"})},
      {"tabulated cylinder", Made<QORExchangeModelTabulatedCylinder>(),
       Element({"QORIExchangeSurface", "QORIExchangeTabulatedCylinder"})},
      {"vertex", Made<QORExchangeModelVertex>(), Element({"QORIExchangeVertex"})},
      {"edge", Made<QORExchangeModelEdge>(), Element({"QORIExchangeEdge"})},
      {"edge use", Made<QORExchangeModelEdgeUse>(), Element({"QORIExchangeEdgeUse"})},
      {"loop", Made<QORExchangeModelLoop>(), Element({"QORIExchangeLoop"})},
      {"face", Made<QORExchangeModelFace>(), Element({"QORIExchangeFace"})},
      {"trimmed surface", Made<QORExchangeModelTrimmedSurface>(),
       Element({"QORIExchangeTrimmedSurface"})},
      {"shell", Made<QORExchangeModelShell>(),
       Element({"QORIExchangeShell", "QORIExchangeJoinedShell"})},
      {"joined shell", Made<QORExchangeModelJoinedShell>(), Element({"QORIExchangeJoinedShell"})},
      {"volume", Made<QORExchangeModelVolume>(), Element({"QORIExchangeVolume"})},
      {"wire", Made<QORExchangeModelWire>(), Element({"QORIExchangeWire"})},
      {"body", Made<QORExchangeModelBody>(), Element({"QORIExchangeBody"})},
      {"group", Made<QORExchangeModelGroup>(), Element({"QORIExchangeGroup"})},
      {"ditto", Made<QORExchangeModelDitto>(),
       Element({"QORIExchangeDitto", "QORIExchangeTransformation"})},
      {"coordinate system", Made<QORExchangeModelCoordinateSystem>(),
       Element({"QORIExchangeCoordinateSystem"})},
      {"cloud polygon", Made<QORExchangeModelCloudPolygon>(),
       Element({"QORIExchangeCloudPolygon"})},
      {"input document", New<QORExchangeModelInputDocument>(), {"QORIExchangeInputDocument"}},
      {"boundary representation",
       New<QORExchangeModelBoundaryRepresentation>(),
       {"QORIExchangeRepresentation", "QORIExchangeBoundaryRepresentation"}},
      {"product representation",
       New<QORExchangeModelProductRepresentation>(),
       {"QORIExchangeRepresentation", "QORIExchangeProductRepresentation"}},
      {"product", New<QORExchangeModelProduct>(), {"QORIExchangeProduct"}},
  };
}

// Holds no model, unlike a fixture with a model member: each test that needs one creates it as a
// local, so the model and its handles are destroyed before TearDown checks the balance of live
// objects.
class QORExchangeModelInterfacesTest : public ::testing::Test {
protected:
  void TearDown() override { _live.ExpectBalanced(); }
  QORLiveObjectCheck _live;
};

} // namespace

TEST_F(QORExchangeModelInterfacesTest, EachKind_AnswersExactlyItsInterfaces) {
  // Shared by all rows and declared outside the loop, so it outlives each object made from it.
  QORExchangeModel model;
  for (const KindCase& c : KindCases()) {
    SCOPED_TRACE(c.kind);
    QORBaseUnknown_var object = c.make(model);
    // Ends the whole test on a null object, since the interface query needs one; a mismatch in the
    // set below is only recorded, and the remaining kinds are still checked.
    ASSERT_FALSE(object.IsNull());
    EXPECT_EQ(QORAnsweredInterfaces(object), c.answered);
  }
}

// Asks the same element for an interface before and after the state that carries it is set. Each
// request uses a temporary handle that ends with its statement, so no earlier handle can influence
// the next answer.
TEST_F(QORExchangeModelInterfacesTest, OptionalInterfaces_AnsweredOnlyInTheStateThatCarriesThem) {
  QORExchangeModel model;
  // A quarter turn about the Z axis whether the nine values are read by rows or by columns; only
  // the direction of the turn differs. The determinant is 1, so it is a proper rotation.
  const double matrix[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  const double translation[3] = {1, 2, 3};

  auto line = model.Make<QORExchangeModelLine>();
  EXPECT_EQ(QORIExchangeTransformation_var(line.Ptr()).Ptr(), nullptr);
  ASSERT_TRUE(line->SetTransformation(matrix, translation));
  EXPECT_NE(QORIExchangeTransformation_var(line.Ptr()).Ptr(), nullptr);
  // The interface has to disappear again with the state, not merely appear once it has been set.
  line->ClearTransformation();
  EXPECT_EQ(QORIExchangeTransformation_var(line.Ptr()).Ptr(), nullptr);

  auto edge = model.Make<QORExchangeModelEdge>();
  // Negative values count as no tolerance, so setting both to -1 leaves the interface unanswered.
  edge->SetTolerances(-1.0, -1.0);
  EXPECT_EQ(QORIExchangeEdgeLimitsTolerance_var(edge.Ptr()).Ptr(), nullptr);
  // One non-negative tolerance is enough. Here it is the second; the intersection curve below
  // shows the same with only the first, 0.001.
  edge->SetTolerances(-1.0, 0.01);
  EXPECT_NE(QORIExchangeEdgeLimitsTolerance_var(edge.Ptr()).Ptr(), nullptr);
  // The tolerance just set does not bring in the p-curve interface: each optional interface
  // depends on its own state.
  EXPECT_EQ(QORIExchangeEdgeWithPCurves_var(edge.Ptr()).Ptr(), nullptr);
  auto pline = model.Make<QORExchangeModelPLine>();
  ASSERT_TRUE(edge->AddPCurve(pline, 0));
  EXPECT_NE(QORIExchangeEdgeWithPCurves_var(edge.Ptr()).Ptr(), nullptr);

  auto face = model.Make<QORExchangeModelFace>();
  EXPECT_EQ(QORIExchangeFaceCOPS_var(face.Ptr()).Ptr(), nullptr);
  // A single sharp point is enough for the face to answer this interface.
  face->AddSharpPoint(QORMathPoint(1, 2, 3));
  EXPECT_NE(QORIExchangeFaceCOPS_var(face.Ptr()).Ptr(), nullptr);

  auto intersection = model.Make<QORExchangeModelIntersectionCurve>();
  EXPECT_EQ(QORIExchangeEdgeLimitsTolerance_var(intersection.Ptr()).Ptr(), nullptr);
  intersection->SetTolerances(0.001, -1.0);
  EXPECT_NE(QORIExchangeEdgeLimitsTolerance_var(intersection.Ptr()).Ptr(), nullptr);
}

// Follows one circle through a chain of handles: curve from the element, circle from curve,
// property from circle. The step at the end reads the id through the property interface and
// compares it with the element's own, which shows that the chain never left the element.
TEST_F(QORExchangeModelInterfacesTest, Handles_ReachTheElementAndReuseOneTiePerInterface) {
  QORExchangeModel model;
  auto circle = model.Make<QORExchangeModelCircle>();
  QORIExchangeCurve_var curve(circle.Ptr());
  ASSERT_FALSE(curve.IsNull());
  EXPECT_EQ(curve.GetImpl(), circle.Ptr());
  // Requested while curve is still held, which the comparison of the two pointers depends on.
  QORIExchangeCurve_var again(circle.Ptr());
  EXPECT_EQ(again.Ptr(), curve.Ptr()) << "one TIE per element and interface while it is held";
  QORIExchangeCircle_var typed(curve);
  ASSERT_FALSE(typed.IsNull()) << "a cast from one interface reaches the element's others";
  QORIExchangeProperty_var property(typed);
  ASSERT_FALSE(property.IsNull());
  int id = 0;
  EXPECT_EQ(property->GetId(&id), S_OK);
  EXPECT_EQ(id, circle->Id());
}

// What the import made of an element is kept on it: the handle given back, null before.
TEST_F(QORExchangeModelInterfacesTest, CreationInfo_KeepsTheHandleItIsGiven) {
  QORExchangeModel model;
  auto line = model.Make<QORExchangeModelLine>();
  auto made = model.Make<QORExchangeModelPoint>();
  QORIExchangeElement_var element(line.Ptr());
  ASSERT_FALSE(element.IsNull());
  // Starts out on the line instead of null, so the null found after the first call must have been
  // written by GetCreationInfo. That call returns S_OK even though nothing has been stored, so a
  // caller has to test the handle and not the result code.
  QORBaseUnknown_var info(line.Ptr());
  EXPECT_EQ(element->GetCreationInfo(info), S_OK);
  EXPECT_TRUE(info.IsNull()) << "nothing made yet";
  EXPECT_EQ(element->SetCreationInfo(QORBaseUnknown_var(made.Ptr())), S_OK);
  EXPECT_EQ(element->GetCreationInfo(info), S_OK);
  // Shows that the stored object itself comes back, not a copy of it.
  EXPECT_EQ(info.Ptr(), made.Ptr());
  QORBaseUnknown_var input(line.Ptr());
  QORIExchangeInterface_var noDocument;
  // Create on a model element yields a null handle, here with a valid input and a null document
  // handle.
  EXPECT_TRUE(element->Create(input, noDocument).IsNull());
  // A null handle is accepted as creation info too, and the call still reports success.
  EXPECT_EQ(element->SetCreationInfo(QORBaseUnknown_var()), S_OK);
}

// Checks the registration table against the dictionary row by row: both names must resolve to
// meta-classes, and a lookup by implementation and interface id must find an entry for that very
// class.
TEST_F(QORExchangeModelInterfacesTest, RegistryTable_EveryRowIsInTheDictionary) {
  // Comes before every lookup, as this test makes no model or element of its own.
  QORExchangeModelRegister();
  const auto entries = QORExchangeModelRegistryEntries();
  // An empty table would let the loop below pass without checking anything.
  ASSERT_FALSE(entries.empty());
  std::set<std::string> rows;
  for (const auto& entry : entries) {
    SCOPED_TRACE(std::string(entry.className) + " / " + entry.interfaceName);
    // The key joins both names, so a class may appear with several interfaces and an interface
    // with several classes; only the same pair twice makes insert report false.
    EXPECT_TRUE(rows.insert(std::string(entry.className) + "/" + entry.interfaceName).second)
        << "a row is given twice";
    QORMetaClass* implementation = fct_FindMetaObject(entry.className);
    QORMetaClass* interfaceMeta = fct_FindMetaObject(entry.interfaceName);
    // Both pointers are asserted before use, because the lookup below takes the implementation and
    // calls GetClassId on the interface's meta-class.
    ASSERT_NE(implementation, nullptr);
    ASSERT_NE(interfaceMeta, nullptr);
    const QORDictionaryEntry* found =
        QORDictionaryFindForClass(implementation, interfaceMeta->GetClassId());
    ASSERT_NE(found, nullptr);
    // Finding some entry is not enough: one that names a different implementation class fails
    // here.
    EXPECT_EQ(found->implementation, implementation);
  }
}
