// Input documents of the exchange model as the importing host reads them: representations by
// name, bodies and free elements, products, file and product names.
#include "QORExchangeModelTestSupport.h"

#include "QORExchangeInterfaces.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelBody.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelCoordinateSystem.h"
#include "QORExchangeModelInputDocument.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelPLine.h"
#include "QORExchangeModelPlane.h"
#include "QORExchangeModelPoint.h"
#include "QORExchangeModelProduct.h"
#include "QORExchangeModelVertex.h"
#include "QORLiveObjectCheck.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <utility>

namespace {

// Builds input documents in memory and reads them back through interface handles, checking what a
// reader gets for bodies, free elements, products and names. Elements come from the fixture's
// model or the builder, are added to a document through its implementation class, and are then
// fetched mainly through a representation that the document returns by name. List positions count
// from 1, and lists returned by pointer belong to the caller, so the tests put them in a
// unique_ptr.
class QORExchangeModelDocumentTest : public ::testing::Test {
protected:
  // Runs once the test body has returned, so handles and lists in its locals are already gone, but
  // before the fixture members are destroyed, so _model still exists during the check.
  void TearDown() override { _live.ExpectBalanced(); }
  // Declared ahead of _model, so it is constructed before the model and destroyed after it.
  QORLiveObjectCheck _live;
  QORExchangeModel _model;
};

} // namespace

// Both bodies are built on the same cube shell. The line is put in the body list on purpose:
// AddBody accepts it, and the reader then finds a null handle in its place instead of a shorter
// list, so positions 1 and 2 still match the order of insertion.
TEST_F(QORExchangeModelDocumentTest, BoundaryRepresentation_ListsBodiesAndFreeElements) {
  auto cube = QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  auto first = QORExchangeModelBuilder::MakeBody(_model, cube);
  auto second = QORExchangeModelBuilder::MakeBody(_model, cube, true);
  auto document = QORExchangeModelBuilder::MakeInputDocument({first, second}, "cube.igs");
  ASSERT_TRUE(document);
  auto line = _model.Make<QORExchangeModelLine>();
  ASSERT_TRUE(document->AddBody(line)) << "a non-body element in the body list";
  // The handle is made from the implementation pointer and refers to the same object, which is why
  // GetImpl can be compared with document.Ptr() below.
  QORIExchangeInputDocument_var input(document.Ptr());
  ASSERT_FALSE(input.IsNull());
  EXPECT_EQ(input->LoadInputFile("cube.igs"), S_OK);
  QORUnicodeString name;
  ASSERT_EQ(input->GetFileName(name), S_OK);
  EXPECT_EQ(name, "cube.igs");

  QORIExchangeRepresentation_var representation;
  ASSERT_EQ(input->GetRepresentation("BoundaryRepresentation", representation), S_OK);
  ASSERT_FALSE(representation.IsNull());
  QORUnicodeString type;
  ASSERT_EQ(representation->GetRepresentationType(type), S_OK);
  EXPECT_EQ(type, "BoundaryRepresentation");
  QORIExchangeInputDocument_var back;
  ASSERT_EQ(representation->GetInputDocument(back), S_OK);
  EXPECT_EQ(back.GetImpl(), document.Ptr());

  QORIExchangeBoundaryRepresentation_var boundary(representation);
  ASSERT_FALSE(boundary.IsNull());
  std::unique_ptr<QORListValQORIExchangeBody_var> bodies(boundary->GetBodies(0));
  ASSERT_TRUE(bodies);
  ASSERT_EQ(bodies->Size(), 3);
  EXPECT_EQ((*bodies)[1].GetImpl(), first.Ptr());
  EXPECT_EQ((*bodies)[2].GetImpl(), second.Ptr());
  EXPECT_TRUE((*bodies)[3].IsNull()) << "an element that is not a body is a null handle";
  // EnumShells also returns a list that the caller has to delete.
  std::unique_ptr<QORListValQORIExchangeShell_var> shells((*bodies)[1]->EnumShells());
  ASSERT_EQ(shells->Size(), 1);
  // With nothing to hand out the call returns a null pointer, not an empty list, so a caller must
  // test the pointer before asking for its size.
  EXPECT_EQ(boundary->GetGeometricalElements(), nullptr) << "no free element";
  // The line is already in the body list and is still accepted as a free element. The
  // representation was fetched before this call and yet shows the addition, so it reflects the
  // document's present content, not a copy taken at GetRepresentation.
  ASSERT_TRUE(document->AddGeometricalElement(line));
  std::unique_ptr<QORListValQORBaseUnknown_var> free(boundary->GetGeometricalElements(0));
  ASSERT_TRUE(free);
  ASSERT_EQ(free->Size(), 1);
  EXPECT_EQ((*free)[1].GetImpl(), line.Ptr());

  // One handle serves both refused names, since a failed request has to leave it null.
  QORIExchangeRepresentation_var untouched;
  EXPECT_EQ(input->GetRepresentation("ProductStructureRepresentation", untouched), E_FAIL)
      << "offered only with products";
  EXPECT_EQ(input->GetRepresentation("Faceted", untouched), E_FAIL);
  EXPECT_TRUE(untouched.IsNull());
  EXPECT_EQ(input->Close(), S_OK);
  // Closing through the interface is visible on the implementation object.
  EXPECT_TRUE(document->IsClosed());
}

TEST_F(QORExchangeModelDocumentTest, ProductStructure_HandsOutProductsAndTheirObjects) {
  auto* document = new QORExchangeModelInputDocument;
  // Adopt takes over the reference that new created, so the document needs no Release here, unlike
  // the two products below.
  auto handle = QOR_var<QORExchangeModelInputDocument>::Adopt(document);
  QORIExchangeInputDocument_var input(document);
  // Filled in advance so that the failing GetProductName can be seen to leave its output argument
  // alone.
  QORUnicodeString productName("kept");
  EXPECT_EQ(input->GetProductName(productName), E_FAIL);
  EXPECT_EQ(productName, "kept");
  EXPECT_EQ(input->LoadInputFile("empty.stp"), E_FAIL) << "nothing was read into it";
  document->SetProductName("Assembly 1");
  ASSERT_EQ(input->GetProductName(productName), S_OK);
  EXPECT_EQ(productName, "Assembly 1");

  auto body = QORExchangeModelBuilder::MakeBody(
      _model, QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0));
  auto* product = new QORExchangeModelProduct;
  product->SetObject(body);
  ASSERT_TRUE(document->AddProduct(product));
  // A product without an object is still listed. It takes position 2, and only the request for its
  // object fails.
  auto* empty = new QORExchangeModelProduct;
  ASSERT_TRUE(document->AddProduct(empty));
  // The document holds its own references after AddProduct, so the ones from new are dropped here.
  // Without these calls both products would stay alive after the test.
  product->Release();
  empty->Release();
  EXPECT_EQ(input->LoadInputFile("assembly.stp"), S_OK);

  QORIExchangeRepresentation_var representation;
  ASSERT_EQ(input->GetRepresentation("ProductStructureRepresentation", representation), S_OK);
  QORUnicodeString type;
  representation->GetRepresentationType(type);
  EXPECT_EQ(type, "ProductStructureRepresentation");
  QORIExchangeProductRepresentation_var products(representation);
  ASSERT_FALSE(products.IsNull());
  QORListValQORIExchangeProduct_var list;
  ASSERT_EQ(products->GetProducts(list), S_OK);
  ASSERT_EQ(list.Size(), 2);
  QORBaseUnknown_var object;
  ASSERT_EQ(list[1]->GetProductObject(object), S_OK);
  EXPECT_EQ(object.GetImpl(), body.Ptr());
  QORBaseUnknown_var none;
  EXPECT_EQ(list[2]->GetProductObject(none), E_FAIL);
  EXPECT_TRUE(none.IsNull());
  // Called again with the list that already holds two products: appending would give 4.
  ASSERT_EQ(products->GetProducts(list), S_OK);
  EXPECT_EQ(list.Size(), 2) << "the list is replaced, not appended to";

  QORIExchangeInputDocument_var back;
  ASSERT_EQ(representation->GetInputDocument(back), S_OK);
  EXPECT_EQ(back.GetImpl(), document);
  EXPECT_EQ(input->InputDocumentReserved4(), E_NOTIMPL);
  EXPECT_EQ(input->InputDocumentReserved6(), E_NOTIMPL);
  EXPECT_EQ(input->InputDocumentReserved8(), E_NOTIMPL);
}

// The body and document handles end with the inner block, leaving the boundary handle as the only
// one the test still holds. Reading one body through it afterwards shows that a representation
// keeps the document's content alive.
TEST_F(QORExchangeModelDocumentTest, Representations_OutliveTheCallersDocumentHandle) {
  QORIExchangeBoundaryRepresentation_var boundary;
  {
    auto body = QORExchangeModelBuilder::MakeBody(
        _model, QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0));
    auto document = QORExchangeModelBuilder::MakeInputDocument({body}, "a.igs");
    QORIExchangeRepresentation_var representation;
    ASSERT_EQ(QORIExchangeInputDocument_var(document.Ptr())
                  ->GetRepresentation("BoundaryRepresentation", representation),
              S_OK);
    // Assigning the general representation handle to the boundary one switches to the other
    // interface of the same object.
    boundary = representation;
  }
  std::unique_ptr<QORListValQORIExchangeBody_var> bodies(boundary->GetBodies());
  ASSERT_TRUE(bodies);
  EXPECT_EQ(bodies->Size(), 1);
  // One null body makes the builder return a null document, whereas an empty body list is
  // accepted, as the next test relies on.
  EXPECT_FALSE(QORExchangeModelBuilder::MakeInputDocument({nullptr}, "a.igs")) << "a null body";
}

// A free element is handed out as a handle on the interface of its kind, as a body's members
// are: a reader dispatching on the handle's meta-class finds the kind (refining curves and
// surfaces by their type), and the handle still reaches the element and its other interfaces.
TEST_F(QORExchangeModelDocumentTest, FreeElements_AreHandedOutAsTheirKind) {
  auto document = QORExchangeModelBuilder::MakeInputDocument({}, "free.igs");
  ASSERT_TRUE(document);
  auto line = _model.Make<QORExchangeModelLine>();
  auto plane = _model.Make<QORExchangeModelPlane>();
  auto pline = _model.Make<QORExchangeModelPLine>();
  auto point = _model.Make<QORExchangeModelPoint>();
  auto vertex = _model.Make<QORExchangeModelVertex>();
  auto system = _model.Make<QORExchangeModelCoordinateSystem>();
  auto body = _model.Make<QORExchangeModelBody>();
  auto foreign = QOR_var<QORBaseUnknown>::Adopt(new QORBaseUnknown);
  // The order of the rows matters: the list is read back by position, row i - 1 against element i,
  // and the last two checks use position 7 for the body and position 1 for the line. A row
  // inserted ahead of these shifts them.
  const std::pair<QORBaseUnknown*, const IID*> cases[] = {
      {line.Ptr(), &IID_QORIExchangeCurve},
      {plane.Ptr(), &IID_QORIExchangeSurface},
      {pline.Ptr(), &IID_QORIExchangePLine},
      {point.Ptr(), &IID_QORIExchangePoint},
      {vertex.Ptr(), &IID_QORIExchangeVertex},
      {system.Ptr(), &IID_QORIExchangeCoordinateSystem},
      {body.Ptr(), &IID_QORIExchangeBody},
      {foreign.Ptr(), &QORBaseUnknown::ClassId()}, // no kind: handed out as it is
  };
  for (const auto& [element, kind] : cases)
    ASSERT_TRUE(document->AddGeometricalElement(element));
  EXPECT_EQ(document->Bodies(), nullptr) << "no body: no list, as for free elements";
  std::unique_ptr<QORListValQORBaseUnknown_var> free(document->GeometricalElements());
  ASSERT_TRUE(free);
  ASSERT_EQ(free->Size(), static_cast<int>(std::size(cases)));
  for (int i = 1; i <= free->Size(); ++i) {
    const auto& [element, kind] = cases[i - 1];
    const QORBaseUnknown_var& handle = (*free)[i];
    ASSERT_TRUE(handle);
    SCOPED_TRACE(element->IsA());
    // The meta-class asked for here is that of the handle, so it names the interface it was made
    // on, while GetImpl below still leads to the element itself.
    EXPECT_TRUE(handle->GetMetaObject()->GetClassId() == *kind);
    EXPECT_EQ(handle.GetImpl(), element);
  }
  // The handle of the body answers the body interface the import retries free bodies with.
  EXPECT_TRUE(QORIExchangeBody_var((*free)[7]));
  EXPECT_TRUE(QORIExchangeProperty_var((*free)[1])) << "the line's properties";
}
