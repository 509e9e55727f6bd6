// The journal of topological operators recorded from the kernel's history, and the software
// configuration and topological data made around each operator.
#include "QORTopologyTestSupport.h"

#include "QORFace.h"
#include "QORHRXJournalList.h"
#include "QORMathBox.h"
#include "QORTopData.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <gp_Pln.hxx>

#include <string>

namespace {

// name becomes the suffix of the generated test's name, so each must be unique and hold only
// letters, digits or underscores. copy goes straight to BRepBuilderAPI_Transform.
struct QORTransformCase {
  const char* name;
  bool copy;
  bool rotate;
};

class QORTopologyJournalTest : public QORTopologyFixture,
                               public ::testing::WithParamInterface<QORTransformCase> {
protected:
  // Both motions take the 10 x 20 x 30 box to a place where every face gets a new centre. For the
  // face at z = 30, (5, 10, 30) becomes (105, 10, 30) when translated and (-10, 5, 30) when
  // turned.
  gp_Trsf Motion() const {
    gp_Trsf trsf;
    if (GetParam().rotate)
      trsf.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp::DZ()), M_PI / 2);
    else
      trsf.SetTranslation(gp_Vec(100.0, 0.0, 0.0));
    return trsf;
  }
};

// The centre of a cell's box moved by trsf: for the motions here (a translation, a quarter turn
// about Z) it is the centre of the moved cell's box.
gp_Pnt MovedCentre(const QORCell* cell, const gp_Trsf& trsf) {
  QORMathBox box;
  cell->GetBoundingBox(box);
  QORMathPoint low, high;
  box.GetExtremities(low, high);
  gp_Pnt centre(0.5 * (low.GetX() + high.GetX()), 0.5 * (low.GetY() + high.GetY()),
                0.5 * (low.GetZ() + high.GetZ()));
  return centre.Transformed(trsf);
}

// A default gp_Trsf is the identity, so this gives the centre where the cell stands.
gp_Pnt Centre(const QORCell* cell) { return MovedCentre(cell, gp_Trsf()); }

const QORTransformCase kTransforms[] = {
    {"TranslatedInPlace", false, false},
    {"TranslatedCopy", true, false},
    {"RotatedInPlace", false, true},
    {"RotatedCopy", true, true},
};

} // namespace

TEST_P(QORTopologyJournalTest, Transformation_MapsEachFaceToItsImageAndBack) {
  QORBody* input = Box(10.0, 20.0, 30.0);
  const TopoDS_Shape shape = QORKernelOf(input)->shape;
  // Without copy the kernel moves the shape by its location and shares the underlying geometry;
  // with copy it builds new geometry. The journal has to tell a face from its image in both cases.
  BRepBuilderAPI_Transform transform(shape, Motion(), GetParam().copy);
  QORBody* output = Body(transform.Shape());
  ExpectBody(output, {1, 6, 12, 8});

  QORHRXJournalList_var journal = QORHRXJournalList_var::Adopt(new QORHRXJournalList(nullptr, 0));
  TopTools_ListOfShape arguments;
  arguments.Append(shape);
  EXPECT_GT(QORRecordJournal(journal.Ptr(), input, output, arguments, transform), 0);

  QORListPtrQORCell faces, images, origins;
  ASSERT_EQ(input->GetCells(2, faces), 6);
  for (int i = 1; i <= 6; ++i) {
    // Stops the test on a failure, because images[1] is read next. Cell lists count from 1.
    ASSERT_EQ(journal->FindLasts(faces[i], images, 0), 1) << i;
    QORCell* image = images[1];
    EXPECT_EQ(image->GetBody(), output);
    EXPECT_EQ(image->GetDimension(), 2);
    // The six faces of a box have six different centres, so this proves that the image is the
    // right face and not just some face of the output.
    EXPECT_LT(Centre(image).Distance(MovedCentre(faces[i], Motion())), 1e-6)
        << "face " << i << " became the moved face";
    EXPECT_EQ(journal->FindFirsts(image, origins, 0), 1);
    EXPECT_EQ(origins[1], faces[i]);
    EXPECT_EQ(journal->FindFirsts(image), faces[i]);
  }
  EXPECT_EQ(journal->FindFirsts(faces[1], origins), 0) << "an origin has no origin";
  EXPECT_EQ(journal->FindFirsts(nullptr), nullptr);
  EXPECT_EQ(journal->FindLasts(nullptr, images), 0);
  // A null journal or a null input body is answered with zero records, not with an error.
  EXPECT_EQ(QORRecordJournal(nullptr, input, output, arguments, transform), 0);
  EXPECT_EQ(QORRecordJournal(journal.Ptr(), nullptr, output, arguments, transform), 0);

  // The journal's answers outlive the bodies: the cells are detached, not gone.
  Factory().Remove(input);
  Factory().Remove(output);
  // faces[1] still serves as the key after its body was removed, and the image must come back as a
  // cell that can be asked about its state.
  ASSERT_EQ(journal->FindLasts(faces[1], images), 1);
  EXPECT_FALSE(images[1]->IsAttached());
}

INSTANTIATE_TEST_SUITE_P(Motions, QORTopologyJournalTest, ::testing::ValuesIn(kTransforms),
                         [](const auto& info) { return std::string(info.param.name); });

// Has no parameters, so its tests run once and not once per motion.
class QORTopologyJournalChainTest : public QORTopologyFixture {};

TEST_F(QORTopologyJournalChainTest, TwoOperations_AreFollowedToTheirEnds) {
  QORBody* first = Box();
  gp_Trsf step;
  step.SetTranslation(gp_Vec(0.0, 50.0, 0.0));
  QORHRXJournalList_var journal = QORHRXJournalList_var::Adopt(new QORHRXJournalList);
  BRepBuilderAPI_Transform once(QORKernelOf(first)->shape, step, Standard_True);
  QORBody* second = Body(once.Shape());
  TopTools_ListOfShape arguments;
  arguments.Append(QORKernelOf(first)->shape);
  QORRecordJournal(journal.Ptr(), first, second, arguments, once);
  // Runs on the shape behind second, and the same shape is passed as the argument below, so that
  // the second history starts from the cells where the first one ended.
  BRepBuilderAPI_Transform twice(QORKernelOf(second)->shape, step, Standard_True);
  QORBody* third = Body(twice.Shape());
  // Without this the list would still name the first operator's input as an argument of the
  // second.
  arguments.Clear();
  arguments.Append(QORKernelOf(second)->shape);
  QORRecordJournal(journal.Ptr(), second, third, arguments, twice);

  QORListPtrQORCell faces, images;
  first->GetCells(2, faces);
  for (int i = 1; i <= faces.Size(); ++i) {
    // One answer only: the face of second is a step on the way and must not be reported beside the
    // face of third.
    ASSERT_EQ(journal->FindLasts(faces[i], images), 1);
    EXPECT_EQ(images[1]->GetBody(), third);
    // Two steps of 50 along Y add up to 100.
    EXPECT_LT(Centre(images[1]).Distance(Centre(faces[i]).Translated(gp_Vec(0, 100, 0))), 1e-6);
    EXPECT_EQ(journal->FindFirsts(images[1]), faces[i]);
  }
  const int records = journal->GetNumberOfRecords();
  // A lower bound of 2 * 27 = 54, which leaves room for records of other shapes.
  EXPECT_GE(records, 2 * (6 + 12 + 8 + 1)) << "faces, edges, vertices and the solid, twice";
  journal->Clear();
  EXPECT_EQ(journal->GetNumberOfRecords(), 0);
  EXPECT_EQ(journal->FindLasts(faces[1], images), 0);
}

TEST_F(QORTopologyJournalChainTest, Extrusion_RecordsTheFacesGeneratedFromEdges) {
  // A 4 x 3 rectangle; swept by 5 it gives a box, with one side face for each of the four profile
  // edges.
  QORBody* profile = Body(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 4, 0, 3).Face());
  BRepPrimAPI_MakePrism prism(QORKernelOf(profile)->shape, gp_Vec(0, 0, 5));
  QORBody* solid = Body(prism.Shape());
  ExpectBody(solid, {1, 6, 12, 8});
  QORHRXJournalList_var journal = QORHRXJournalList_var::Adopt(new QORHRXJournalList);
  TopTools_ListOfShape arguments;
  arguments.Append(QORKernelOf(profile)->shape);
  EXPECT_GT(QORRecordJournal(journal.Ptr(), profile, solid, arguments, prism), 0);

  QORListPtrQORCell edges, images, origins;
  ASSERT_EQ(profile->GetCells(1, edges), 4);
  for (int i = 1; i <= 4; ++i) {
    // An edge may lead to more than one cell, so the loop below looks for those of dimension 2.
    ASSERT_GE(journal->FindLasts(edges[i], images), 1) << i;
    bool generatedFace = false;
    for (int k = 1; k <= images.Size(); ++k)
      if (images[k]->GetDimension() == 2) {
        generatedFace = true;
        ASSERT_GE(journal->FindFirsts(images[k], origins), 1);
        bool fromEdge = false;
        // The side face may have several origins, and the profile edge can stand anywhere among
        // them.
        for (int o = 1; o <= origins.Size(); ++o)
          fromEdge = fromEdge || origins[o] == edges[i];
        EXPECT_TRUE(fromEdge) << "the side face comes from its profile edge";
      }
    EXPECT_TRUE(generatedFace) << i;
  }
}

class QORTopDataTest : public QORTopologyFixture {};

TEST_F(QORTopDataTest, HoldsItsConfigurationAndJournal) {
  QORSoftwareConfiguration* configuration = new QORSoftwareConfiguration;
  EXPECT_EQ(configuration->GetLevel(), QORSoftwareConfiguration::kCurrentLevel);
  EXPECT_STREQ(configuration->IsA(), "QORSoftwareConfiguration");
  QORHRXJournalList* journal = new QORHRXJournalList(configuration, nullptr);
  QORTopData* data = new QORTopData(configuration, journal);
  // Both the journal and the data were given the configuration, yet the count is two: the
  // creator's reference and one more.
  EXPECT_EQ(configuration->GetRefCount(), 2u);
  // The caller releases its references right after making the data: the data keeps them.
  configuration->Release();
  journal->Release();
  EXPECT_EQ(data->GetSoftwareConfiguration(), configuration);
  EXPECT_EQ(data->GetJournal(), journal);
  EXPECT_EQ(journal->GetNumberOfRecords(), 0);
  // The creator's reference to the journal is already released, so the journal pointer must not be
  // followed after the data lets go of it.
  data->SetJournal(nullptr);
  EXPECT_EQ(data->GetJournal(), nullptr);
  data->Release();

  QORTopData_var bare = QORTopData_var::Adopt(new QORTopData);
  ASSERT_NE(bare->GetSoftwareConfiguration(), nullptr) << "a configuration of its own";
  EXPECT_EQ(bare->GetJournal(), nullptr);
  // A negative level falls back to the current one.
  EXPECT_EQ(QORSoftwareConfiguration(-4).GetLevel(), QORSoftwareConfiguration::kCurrentLevel);
}
