// The shell importer's validation properties (measured on the body made, compared with the
// sender's, reported) and its checks of the sender's sharp points against the made faces.
#include "QORPartImportedElementTestSupport.h"

#include "QORCartesianPoint.h"
#include "QORDXExchangeOptions.h"
#include "QORDXGvp.h"
#include "QORExchangeModelBuilder.h"
#include "QORFace.h"
#include "QORIExchangeFaceCOPS.h"
#include "QORMathBox.h"
#include "QORPartImportedShell.h"
#include "QORPartSettings.h"
#include "QORPartValidationProperties.h"
#include "QORTestBodies.h"
#include "QORVertex.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace paxdrel_import_test;

/// The tests' view of the shell importer's private operations and fields.
class QORPartImportedShellTestAccess {
public:
  // Forwards to the private measuring step. It hands back no result, so tests read the outcome
  // through the accessors below.
  static void Fill(QORPartImportedShell& shell, QORBody* body) {
    shell.FillGeometricProperties(body);
  }
  static void Report(QORPartImportedShell& shell, QORBaseUnknown_var& input) {
    shell.ReportValidationProperties(input);
  }
  // Raises the availability flag by hand together with the values, so a test can play a sender
  // that answered its properties without building one. An area of -1 plays a sender that answered
  // but had no area.
  static void GiveInput(QORPartImportedShell& shell, double area, const double centre[3]) {
    shell._InputPropertiesAvailable = 1;
    shell._InArea = area;
    for (int k = 0; k < 3; ++k)
      shell._InCenter[k] = centre[k];
  }
  static void SetLabel(QORPartImportedShell& shell, const char* label) { shell._InfoLabel = label; }
  static double Area(const QORPartImportedShell& shell) { return shell._OutArea; }
  static const double* Centre(const QORPartImportedShell& shell) { return shell._OutCenter; }
  static const double* BoxMin(const QORPartImportedShell& shell) { return shell._OutBoxMin; }
  static const double* BoxMax(const QORPartImportedShell& shell) { return shell._OutBoxMax; }
  static const double* Extents(const QORPartImportedShell& shell) { return shell._OutBoxExtents; }
  static double AreaAccuracy(const QORPartImportedShell& shell) { return shell._OutAreaAccuracy; }
  static int Validity(const QORPartImportedShell& shell) { return shell._OutValidity; }
  // Passes the importer's HRESULT through unchanged, because the tests tell a point that can't be
  // measured (S_OK) from a face with no sharp point (E_FAIL).
  static HRESULT Sharp(QORPartImportedShell& shell, const QORIExchangeFaceCOPS_var& face, int id,
                       const QORListPtrQORCell& cells, QORGeoFactory_var& container,
                       QORPartInterface* engine) {
    return shell.CheckSharpPointOfFace(face, id, cells, container, engine);
  }
  static QORBody* VertexBody(QORPartImportedShell& shell, QORGeoFactory_var& container,
                             QORCartesianPoint*& point) {
    return shell.CreateVertexInBody(container, point);
  }
};

namespace {

using Access = QORPartImportedShellTestAccess;
const double kSqrt3 = std::sqrt(3.0);

// Fixture that gives each test one fresh shell importer, kept alive by a handle, on top of the
// document, report and sink of ImportTest.
class QORShellValidationTest : public ImportTest {
protected:
  QORShellValidationTest() {
    // The last measured properties are static and outlive a test, so they are cleared before the
    // shell exists; otherwise an S_OK could come from an earlier test's values.
    QORDXGvp::ResetLastGeometricProperties();
    _shell = new QORPartImportedShell;
    _handle = QORIExchangeElement_var(static_cast<QORBaseUnknown*>(_shell));
    // Gives up the reference held since creation, leaving the handle as owner. It must follow the
    // handle's construction, or the count would reach zero and the shell would be gone before its
    // first use.
    _shell->Release();
  }
  QORGeoFactory* Container() const { return _document->engine->Container(); }
  // Returns copies in the order the report holds them. The order matters to callers: they expect
  // the measured entry at index 0 and the sender's at index 1.
  std::vector<QORReportEntry> Entries(QORReportEntryKind kind) {
    std::vector<QORReportEntry> entries;
    for (const QORReportEntry& entry : _report->Report().GetEntries())
      if (entry.kind == kind)
        entries.push_back(entry);
    return entries;
  }

  void TearDown() override {
    // Drops the shell before the base class tears down what it set up. The raw _shell pointer must
    // not be used after this.
    _handle = QORIExchangeElement_var();
    ImportTest::TearDown();
  }

  // Not an owner: valid only while _handle holds the same object.
  QORPartImportedShell* _shell = nullptr;
  QORIExchangeElement_var _handle;
};

// The approximate measure is asked with a non-zero tolerance read the "C" way, without touching
// the caller's locale.
TEST_F(QORShellValidationTest, ComputeTolerance_ReadTheCWay) {
  struct Row {
    const char* value; // null: not defined
    double tolerance;
  };
  // Parsing stops at the first character that doesn't fit: "0,5" gives 0 and "2,5" gives 2, since
  // the comma is no decimal mark here, and "abc" gives 0. Leading blanks and a plus sign are
  // accepted.
  const Row rows[] = {{nullptr, 0.0}, {"0", 0.0},   {"abc", 0.0}, {"0.01", 0.01},
                      {" +0.5", 0.5}, {"0,5", 0.0}, {"2,5", 2.0}, {"1e-3", 1e-3}};
  // Copied into a string because setlocale returns a pointer to storage that later calls may
  // overwrite.
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value ? row.value : "(not defined)");
    ScopedEnvironment environment({{"QORDXComputeGVPTol", row.value}});
    EXPECT_DOUBLE_EQ(QORPartValidationProperties::ComputeTolerance(), row.tolerance);
  }
  EXPECT_EQ(locale, std::setlocale(LC_ALL, nullptr)) << "the caller's locale is unchanged";
  // Under a locale whose decimal mark is a comma, where one is installed.
  for (const char* comma : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"}) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // A null return means the locale isn't installed and nothing was changed, so skipping leaves
    // nothing to restore.
    if (!std::setlocale(LC_NUMERIC, comma))
      continue;
    // A parser that followed this locale would stop at the point and read 0, which would turn the
    // approximate measure into the exact one.
    ScopedEnvironment environment({{"QORDXComputeGVPTol", "0.01"}});
    EXPECT_DOUBLE_EQ(QORPartValidationProperties::ComputeTolerance(), 0.01) << comma;
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), std::setlocale(LC_NUMERIC, comma));
    // The locale belongs to the whole process, so it is put back before the next candidate and
    // before other tests.
    std::setlocale(LC_NUMERIC, before.c_str());
  }
}

TEST_F(QORShellValidationTest, CentreAccuracy_AbsoluteTimesRelativePlusOne) {
  const double absolute[3] = {1, 2, 3}, relative[3] = {0.5, 0, 1};
  double out[3];
  // Each component is absolute * (relative + 1): 1 * 1.5 = 1.5, 2 * 1 = 2 and 3 * 2 = 6. A
  // relative part of 0 leaves the absolute one as it is.
  QORPartValidationProperties::CentreAccuracy(absolute, relative, out);
  EXPECT_DOUBLE_EQ(out[0], 1.5);
  EXPECT_DOUBLE_EQ(out[1], 2.0);
  EXPECT_DOUBLE_EQ(out[2], 6.0);
}

// The unit cube's closed shell: area 6, centre (0.5, 0.5, 0.5), valid, exact, and the box of its
// tessellation; without the faceted services the box stays 0. Exact and approximate measures
// agree on it.
TEST_F(QORShellValidationTest, Fill_CubeShellMeasuredWithItsBox) {
  QORBody* cube = QORMakeShellBody(Container(), 6);
  ASSERT_NE(cube, nullptr);
  struct Row {
    const char* name;
    bool services;
    const char* tolerance;
    double extent;
  };
  for (const Row& row : {Row{"exact", true, nullptr, 1.0}, Row{"approximate", true, "0.01", 1.0},
                         Row{"no faceted services", false, nullptr, 0.0}}) {
    SCOPED_TRACE(row.name);
    ScopedTessellation tessellation(row.services);
    ScopedEnvironment environment({{"QORDXComputeGVPTol", row.tolerance}});
    // A new shell for each row, so the zero box expected without faceted services can't be
    // confused with one left from the row before.
    QORPartImportedShell* shell = new QORPartImportedShell;
    QORIExchangeElement_var handle(static_cast<QORBaseUnknown*>(shell));
    shell->Release();
    Access::Fill(*shell, cube);
    EXPECT_NEAR(Access::Area(*shell), 6.0, 1e-9);
    EXPECT_EQ(Access::Validity(*shell), 1);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(Access::Centre(*shell)[k], 0.5, 1e-9);
      EXPECT_NEAR(Access::BoxMin(*shell)[k], 0.0, 1e-9);
      EXPECT_NEAR(Access::BoxMax(*shell)[k], row.extent, 1e-9);
      EXPECT_NEAR(Access::Extents(*shell)[k], row.extent, 1e-9);
    }
    // Checked for the exact measure only; the approximate one may report a coarser accuracy even
    // though its area agrees.
    if (!row.tolerance) {
      EXPECT_LT(Access::AreaAccuracy(*shell), 1e-9) << "planar faces measure exactly";
    }
  }
}

// The validation report of the measured cube against what the sender gave.
TEST_F(QORShellValidationTest, Report_ComposesThenComparesWithTheSendersValues) {
  QORBody* cube = QORMakeShellBody(Container(), 6);
  ASSERT_NE(cube, nullptr);
  const double centre[3] = {0.5, 0.5, 0.5};
  const double higher[3] = {0.5, 0.5, 0.6};
  struct Row {
    const char* name;
    bool services;
    bool given;       // the input answered its properties
    double inputArea; // -1: no area given
    const double* inputCentre;
    // 2 is the measured entry plus the sender's, 1 the measured entry alone, 0 none because the
    // input gave no properties.
    int geometricEntries;
    bool compared;
    // With the box, d4 is 0.1 / 1.732. With no box there is no diagonal to divide by, and the
    // ratio is expected to equal the distance, 0.1.
    double d0, d4; // the centroid distance and its ratio to the box diagonal
  };
  const Row rows[] = {
      {"same values", true, true, 6.0, centre, 2, true, 0.0, 0.0},
      {"centre 0.1 higher: tolerance is the box diagonal", true, true, 6.0, higher, 2, true, 0.1,
       0.1 / kSqrt3},
      {"without faceted services the tolerance is 0", false, true, 6.0, higher, 2, true, 0.1, 0.1},
      {"sender gave no area", true, true, -1.0, centre, 1, false, 0, 0},
      {"input without values", true, false, -1.0, centre, 0, false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QORDXGvp::ResetLastGeometricProperties();
    _report->Report().Clear();
    ScopedTessellation tessellation(row.services);
    QORPartImportedShell* shell = new QORPartImportedShell;
    QORIExchangeElement_var handle(static_cast<QORBaseUnknown*>(shell));
    shell->Release();
    Access::Fill(*shell, cube);
    // Without this call the availability flag stays down: the measured values are still composed,
    // as the checks below require for every row, but no entry reaches the report.
    if (row.given)
      Access::GiveInput(*shell, row.inputArea, row.inputCentre);
    Access::SetLabel(*shell, "shell 12");
    QORBaseUnknown_var input = FaceInput(true);
    Access::Report(*shell, input);

    double volume = -1, area = -1, length = -1, composed[3];
    // Holds for every row, whatever the sender gave: composing depends on the measure alone.
    ASSERT_EQ(QORDXGvp::GetLastGeometricProperties(volume, area, length, composed), S_OK)
        << "the measured values are composed";
    EXPECT_NEAR(area, 6.0, 1e-9);
    double low[3], high[3];
    ASSERT_EQ(QORDXGvp::GetLastBox(low, high), S_OK);
    EXPECT_NEAR(high[2], row.services ? 1.0 : 0.0, 1e-9);

    const auto geometric = Entries(QORReportEntryKind::GeometricProperties);
    ASSERT_EQ(int(geometric.size()), row.geometricEntries);
    if (!geometric.empty()) {
      EXPECT_EQ(geometric[0].geometric.form, 12);
      EXPECT_EQ(geometric[0].geometric.flag, 1);
      EXPECT_NEAR(geometric[0].geometric.area, 6.0, 1e-9);
      EXPECT_EQ(geometric[0].geometric.validity, 1);
      EXPECT_NEAR(geometric[0].geometric.boxExtents[0], row.services ? 1.0 : 0.0, 1e-9);
    }
    if (geometric.size() > 1) {
      EXPECT_EQ(geometric[1].geometric.flag, 0);
      // Compared exactly, unlike the measured entry, because the sender's values are passed on and
      // not computed.
      EXPECT_EQ(geometric[1].geometric.area, row.inputArea);
      EXPECT_EQ(geometric[1].geometric.centre[2], row.inputCentre[2]);
      EXPECT_EQ(geometric[1].geometric.validity, 0);
    }
    const auto checks = Entries(QORReportEntryKind::CheckProperties);
    // A comparison needs the sender's area: the row with -1 reports the measured entry but no
    // check.
    ASSERT_EQ(checks.size(), row.compared ? 1u : 0u);
    if (!row.compared)
      continue;
    EXPECT_NEAR(checks[0].check.centroidDistance, row.d0, 1e-9);
    EXPECT_NEAR(checks[0].check.relativeCentroidDistance, row.d4, 1e-9);
    EXPECT_NEAR(checks[0].check.relativeAreaDeviation, 0.0, 1e-9);
    EXPECT_EQ(QORDXGvp::GetLastPropertiesStatus(), checks[0].check.status);
    // Kind 3 is left out because it holds the sharp-point distance, which the sharp-point test
    // below reads.
    for (int kind : {0, 5, 6, 1, 2, 7, 4}) {
      QORUnicodeString label;
      double value = -1;
      EXPECT_EQ(QORDXGvp::GetLastMaxError(kind, label, value), S_OK) << "kind " << kind;
      EXPECT_EQ(std::string(label.ConvertToChar()), "shell 12");
    }
  }

  // Nothing measured: nothing composed or reported.
  QORDXGvp::ResetLastGeometricProperties();
  _report->Report().Clear();
  QORBaseUnknown_var input = FaceInput(true);
  // The sender's values are present, so the only thing that can hold the report back is that
  // _shell was never filled.
  Access::GiveInput(*_shell, 6.0, centre);
  Access::Report(*_shell, input);
  double volume, area, length, composed[3];
  EXPECT_EQ(QORDXGvp::GetLastGeometricProperties(volume, area, length, composed), S_FALSE);
  EXPECT_TRUE(Entries(QORReportEntryKind::GeometricProperties).empty());
}

// Sharp points are measured from the boundary of the face's cells, as a point-body distance or,
// with DeactivateDistancePointBody defined, a body-body distance to a vertex body; only a
// distance strictly above the tolerance draws a warning, and a point that cannot be measured is a
// failed check, never a distance of 0.
TEST_F(QORShellValidationTest, SharpPoints_FromTheBoundaryOfTheFace) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  QORBody* cube = QORMakeShellBody(Container(), 6);
  ASSERT_NE(cube, nullptr);
  QORListPtrQORCell faces, bottom;
  // Cells of dimension 2 are the faces, six for a cube. The list counts from 1.
  ASSERT_EQ(cube->GetCells(2, faces), 6);
  for (int i = 1; i <= faces.Size(); ++i) {
    QORMathBox box;
    faces[i]->GetBoundingBox(box);
    QORMathPoint low, high;
    box.GetExtremities(low, high);
    // The bottom face is the one whose box is flat at z = 0, with both z extremes within 1e-6.
    // Side faces reach z = 1 and the top lies wholly there, so both fail the first test.
    if (high.GetZ() < 1e-6 && low.GetZ() > -1e-6 && bottom.Size() == 0 && high.GetX() > 0.5 &&
        high.GetY() > 0.5)
      bottom.Append(faces[i]);
  }
  ASSERT_EQ(bottom.Size(), 1) << "the face on z = 0";
  // The surface the face hands out is the cube's own, made once; it is not a leftover.
  ASSERT_NE(dynamic_cast<QORFace*>(bottom[1])->GetSurface(), nullptr);
  QORGeoFactory_var container(Container());

  struct Row {
    const char* name;
    QORMathPoint point;
    int warnings;
    bool measured;
    double distance;
  };
  // The distances run to the nearest edge: y = 0 for the first point, x = 0 for the next two. The
  // third lies on the face, so a distance to the face itself would be 0, not 0.25. The values are
  // exact in binary, which lets 0.125 meet the tolerance with no rounding and draw no warning.
  const Row rows[] = {
      {"on the boundary's tolerance", QORMathPoint(0.5, -0.125, 0), 0, true, 0.125},
      {"0.375 away", QORMathPoint(-0.375, 0.5, 0), 1, true, 0.375},
      {"inside the face, 0.25 from the boundary", QORMathPoint(0.25, 0.5, 0), 1, true, 0.25},
      {"not a point", QORMathPoint(nan, 0.5, 0), 0, false, 0},
  };
  for (const char* deactivate : {static_cast<const char*>(nullptr), "1"}) {
    ScopedEnvironment environment({{"DeactivateDistancePointBody", deactivate}});
    // Must come after the environment is set, so that the settings take up this pass's value.
    QORPartSettings::ReloadForTest();
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << row.name << (deactivate ? ", body to vertex" : ""));
      auto* options = new QORDXExchangeOptions;
      options->SetGeometricPropertiesRequested(3);
      // The last argument is the sharp-point tolerance the rows are built around.
      options->SetToleranceForGVP(0, 0, 0, 0.125);
      QORDXSetOptions(options);
      options->Release();
      QORDXGvp::ResetLastGeometricProperties();
      // Starts from 1 so that a drop to 0 is visible: a warning or a failed measure lowers it,
      // while the point exactly on the tolerance leaves it alone.
      QORDXGvp::SetLastPropertiesStatus(1);
      _sink->Clear();
      auto face = QORExchangeModelBuilder::MakeRectangularFace(
          _model, QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 1, 1);
      ASSERT_TRUE(face);
      face->AddSharpPoint(row.point);
      QORIExchangeFaceCOPS_var cops(static_cast<QORBaseUnknown*>(face.Ptr()));
      ASSERT_TRUE(cops);
      const int before = Container()->GetRootCount();
      // S_OK is expected even for the NaN point; its failure shows in the status and in the
      // missing distance, not in the return value.
      EXPECT_EQ(Access::Sharp(*_shell, cops, 41, bottom, container, _document->engine), S_OK);
      // The measure may create a point or a vertex body in the container, and each row, the failed
      // one included, must have removed them by now.
      EXPECT_EQ(Container()->GetRootCount(), before) << "no body or point left behind";
      // The options are shared, so they are cleared ahead of the checks below, one of which can
      // end the test early.
      QORDXSetOptions(nullptr);

      EXPECT_EQ(Count("QORPartImportedShell.Warning.CloudOfPointDeviationSharp"), row.warnings);
      QORUnicodeString label;
      double value = -1;
      if (row.measured) {
        ASSERT_EQ(QORDXGvp::GetLastMaxError(3, label, value), S_OK);
        EXPECT_NEAR(value, row.distance, 1e-9);
        EXPECT_EQ(std::string(label.ConvertToChar()), "#0");
        EXPECT_EQ(QORDXGvp::GetLastPropertiesStatus(), row.warnings ? 0 : 1);
      } else {
        EXPECT_EQ(QORDXGvp::GetLastMaxError(3, label, value), S_FALSE) << "no distance to give";
        EXPECT_EQ(QORDXGvp::GetLastPropertiesStatus(), 0);
      }
    }
  }
  // The scoped variable is gone by now, so a reload keeps the second pass's setting from reaching
  // later tests.
  QORPartSettings::ReloadForTest();

  // No sharp point: nothing measured.
  auto plain = QORExchangeModelBuilder::MakeRectangularFace(
      _model, QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 1, 1);
  QORIExchangeFaceCOPS_var none(static_cast<QORBaseUnknown*>(plain.Ptr()));
  EXPECT_EQ(Access::Sharp(*_shell, none, 41, bottom, container, _document->engine), E_FAIL);
}

// The vertex body stands on the point it hands back, and follows it.
TEST_F(QORShellValidationTest, VertexInBody_FollowsItsPoint) {
  QORGeoFactory_var container(Container());
  QORCartesianPoint* point = nullptr;
  QORBody* body = Access::VertexBody(*_shell, container, point);
  ASSERT_NE(body, nullptr);
  ASSERT_NE(point, nullptr);
  EXPECT_STREQ(body->GetName(), "Unknown");
  ASSERT_EQ(body->GetNumberOfDomains(), 1);
  auto* vertex = dynamic_cast<QORVertex*>(body->GetDomain(1)->GetCell(1));
  ASSERT_NE(vertex, nullptr);
  QORMathPoint at;
  ASSERT_TRUE(vertex->GetPoint(at));
  // The new point starts at the origin.
  EXPECT_LT(at.DistanceTo(QORMathPoint(0, 0, 0)), 1e-12);
  ASSERT_TRUE(point->SetCoord(1, 2, 3));
  // Read again without rebuilding the body: a vertex that had copied its coordinates would still
  // answer (0, 0, 0).
  ASSERT_TRUE(vertex->GetPoint(at));
  EXPECT_LT(at.DistanceTo(QORMathPoint(1, 2, 3)), 1e-12);
}

} // namespace
