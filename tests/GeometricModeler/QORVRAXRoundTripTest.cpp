// A container of bodies, curves, surfaces, points and clouds goes through a memory stream and a
// ".VRAX" file and comes back the same: objects, tags, topology, geometry, colours, attributes.
#include "QORBody.h"
#include "QORCurve.h"
#include "QORDomain.h"
#include "QORGeoFactory.h"
#include "QORHRXRootContainer.h"
#include "QORHRXStream.h"
#include "QORHRXStreamAttribute.h"
#include "QORIHRXObjectsLoad.h"
#include "QORIHRXObjectsSave.h"
#include "QORLiveObjectCheck.h"
#include "QORPoint.h"
#include "QORSurface.h"
#include "QORTestBodies.h"
#include "QORTopologyTestSupport.h"
#include "QORVRAXFile.h"
#include "QORVRAXSeeds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {
// Everything a user can observe of an object, in one comparable record.
struct Observed {
  std::string className;
  bool noShow = false;
  // Name, visibility, mode, colour and attributes are recorded for objects of every class; the
  // fields below them are filled only for the classes that have them.
  int mode = 0;
  // -1 stands for no colour, the value GetDebugColor gives for an uncoloured object.
  int rgb[3] = {-1, -1, -1};
  std::vector<std::string> attributes;
  std::vector<QORMathPoint> points;
  // The counts stay zero for anything but a body, and the first test relies on that to recognise
  // bodies by faces > 0.
  QORTopologyCounts counts{0, 0, 0, 0};
  std::vector<QORULONG32> cellTags;
};

// The class-specific part comes from a chain of QOR_var conversions, and the first one that
// succeeds decides what is sampled. An object that fits none of them keeps just the common fields.
Observed Observe(QORIHRXObject* object) {
  Observed seen;
  seen.className = object->IsA();
  seen.noShow = object->IsNoShow();
  seen.mode = object->GetMode();
  object->GetDebugColor(seen.rgb[0], seen.rgb[1], seen.rgb[2]);
  for (QORHRXStreamAttribute* attribute : object->GetAttributes()) {
    QORHRXStream bytes;
    attribute->Stream(bytes);
    // An attribute is recorded as its name and the number of bytes it streams, such as "name:12".
    // The order of the attributes counts too, since the lists are compared as vectors.
    seen.attributes.push_back(std::string(attribute->GetAttributeDef().name) + ":" +
                              std::to_string(bytes.GetLength()));
  }
  if (QOR_var<QORCurve> curve = QOR_var<QORCurve>(static_cast<QORBaseUnknown*>(object))) {
    QORCrvLimits limits = curve->GetLimits();
    // Both ends and one point off the middle are taken: limits 2 to 12 give the parameters 2, 5.7
    // and 12. A reversed curve would swap the ends and so be noticed.
    for (double f : {0.0, 0.37, 1.0})
      seen.points.push_back(
          curve->EvalPoint(limits.GetStart() + f * (limits.GetEnd() - limits.GetStart())));
  } else if (QOR_var<QORSurface> surface =
                 QOR_var<QORSurface>(static_cast<QORBaseUnknown*>(object))) {
    // V runs against U, so exchanged parameters show up. On a box of 0 to 10 by 0 to 4 the samples
    // are (1, 3.6), (5, 2) and (9, 0.4), all inside the limits.
    QORSurLimits box = surface->GetLimits();
    for (double f : {0.1, 0.5, 0.9})
      seen.points.push_back(surface->EvalPoint(
          QORSurParam(box.GetLowU() + f * (box.GetHighU() - box.GetLowU()),
                      box.GetLowV() + (1 - f) * (box.GetHighV() - box.GetLowV()))));
  } else if (QOR_var<QORPoint> point = QOR_var<QORPoint>(static_cast<QORBaseUnknown*>(object))) {
    seen.points.push_back(point->GetPoint());
  } else if (QOR_var<QORBody> body = QOR_var<QORBody>(static_cast<QORBaseUnknown*>(object))) {
    QORListPtrQORCell cells;
    seen.counts = {QORCountShells(body), body->GetCells(2, cells), body->GetCells(1, cells),
                   body->GetCells(0, cells)};
    // The last count asked for vertices, so the list is filled with the faces again before their
    // tags are read.
    body->GetCells(2, cells);
    for (int i = 1; i <= cells.Size(); ++i)
      seen.cellTags.push_back(cells[i]->GetPersistentTag());
  }
  return seen;
}

// Keying by persistent tag lets two containers be compared whatever order they hand out their
// objects in.
std::map<QORULONG32, Observed> ObserveAll(const QORGeoFactory& container) {
  std::map<QORULONG32, Observed> all;
  for (QORIHRXObject* object = container.Next(nullptr); object; object = container.Next(object))
    all[object->GetPersistentTag()] = Observe(object);
  return all;
}

// Equal sizes together with every old tag being found mean that nothing was lost and nothing was
// added. Geometry is compared within the resolution, everything else exactly.
void ExpectSame(const std::map<QORULONG32, Observed>& before,
                const std::map<QORULONG32, Observed>& after, double resolution) {
  ASSERT_EQ(before.size(), after.size());
  for (const auto& [tag, was] : before) {
    SCOPED_TRACE(was.className + " tag " + std::to_string(tag));
    auto found = after.find(tag);
    ASSERT_NE(found, after.end()) << "tag lost";
    const Observed& is = found->second;
    EXPECT_EQ(is.className, was.className);
    EXPECT_EQ(is.noShow, was.noShow);
    EXPECT_EQ(is.mode, was.mode);
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(is.rgb[c], was.rgb[c]);
    EXPECT_EQ(is.attributes, was.attributes);
    // The sizes must agree before the loop, which indexes both vectors with the same i.
    ASSERT_EQ(is.points.size(), was.points.size());
    for (std::size_t i = 0; i < was.points.size(); ++i)
      EXPECT_LE(is.points[i].DistanceTo(was.points[i]), resolution);
    EXPECT_EQ(is.counts.shells, was.counts.shells);
    EXPECT_EQ(is.counts.faces, was.counts.faces);
    EXPECT_EQ(is.counts.edges, was.counts.edges);
    EXPECT_EQ(is.counts.vertices, was.counts.vertices);
    EXPECT_EQ(is.cellTags, was.cellTags) << "cells keep their tags";
  }
}
} // namespace

// Each test starts from a freshly made sample container and a record of it taken before any
// saving.
class QORVRAXRoundTripTest : public ::testing::Test {
protected:
  // Observing makes every cell, so that they all have tags before anything is saved.
  void SetUp() override {
    _original = QORGeoFactory_var::Adopt(QORMakeSampleContainer());
    _seen = ObserveAll(*_original);
  }
  void TearDown() override {
    // The container is released before the balance check, as its objects would otherwise still be
    // alive. The records in _seen are plain values and may stay.
    _original = nullptr;
    _live.ExpectBalanced();
  }
  // Declared first, so that it exists before the sample container is made.
  QORLiveObjectCheck _live;
  QORGeoFactory_var _original;
  std::map<QORULONG32, Observed> _seen;
};

// Guards the other tests against an impoverished sample: if it lost its bodies or curves, a round
// trip would still compare equal while proving less.
TEST_F(QORVRAXRoundTripTest, SampleHoldsWhatTheFileMustKeep) {
  const std::map<QORULONG32, Observed>& seen = _seen;
  int bodies = 0, curves = 0, surfaces = 0, points = 0;
  for (const auto& [tag, object] : seen) {
    (void)tag;
    bodies += object.counts.faces > 0;
    // The p-line and the revolution surface that the subset test picks match none of these names,
    // so they are not in these totals.
    curves += object.className.find("Curve") != std::string::npos ||
              object.className == "QORLineHRX" || object.className == "QORCircleHRX";
    surfaces += object.className == "QORPlaneHRX" || object.className == "QORCylinderHRX";
    points += object.className == "QORCartesianPointHRX";
  }
  EXPECT_EQ(bodies, 2);
  EXPECT_GE(curves, 5);
  EXPECT_EQ(surfaces, 2);
  EXPECT_EQ(points, 1);
}

TEST_F(QORVRAXRoundTripTest, MemoryStream_KeepsEverything) {
  QORListPtrQORIHRXObject roots;
  for (QORIHRXObject* object = _original->Next(nullptr); object; object = _original->Next(object))
    roots.Append(object);
  QORHRXStream stream;
  QORIHRXObjectsSave saver;
  ASSERT_EQ(saver.Save(stream, &roots), QORIHRXObjectsSave::kOk) << saver.GetLastError();
  // Reading goes through a second stream made from the saved buffer, not through the one that was
  // written.
  QORHRXStream again(stream.GetBuffer());
  QORIHRXObjectsLoad loader;
  ASSERT_EQ(loader.Load(again), QORIHRXObjectsLoad::kOk) << loader.GetLastError();
  EXPECT_EQ(loader.GetObjects().Size(), _original->GetRootCount());
  for (int i = 1; i <= loader.GetObjects().Size(); ++i)
    EXPECT_TRUE(loader.GetObjects()[i]->IsPersistent());
  ExpectSame(_seen, ObserveAll(*loader.GetContainer()), 0.001);
}

TEST_F(QORVRAXRoundTripTest, VRAXFile_KeepsEverythingAndLoadsTwiceTheSame) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs going on at the same time from using one file.
  fs::path file =
      fs::temp_directory_path() / ("paxdrel-roundtrip-" + std::to_string(::getpid()) + ".VRAX");
  QORVRAXFile::Write(*_original, file.string());
  std::ifstream in(file, std::ios::binary);
  // This load names the container class and reads from an open stream, while the second generation
  // below goes through Encode and Decode in memory.
  QORGeoFactory_var loaded = QORGeoFactory_var::Adopt(HRXLoadRootContainer(in, "QORGeoFactory"));
  ExpectSame(_seen, ObserveAll(*loaded), 0.001);
  // A second generation (saved from the loaded container) still holds the same.
  QORGeoFactory_var again =
      QORGeoFactory_var::Adopt(QORVRAXFile::Decode(QORVRAXFile::Encode(*loaded, 999)));
  ExpectSame(_seen, ObserveAll(*again), 0.001);
  // Still reached after a mismatch, because an ASSERT inside ExpectSame leaves only that helper.
  fs::remove(file);
}

TEST_F(QORVRAXRoundTripTest, SubsetSave_BringsWhatTheObjectsUse) {
  // A p-curve alone brings its support plane; a revolution surface its profile.
  QORListPtrQORIHRXObject chosen;
  for (QORIHRXObject* object = _original->Next(nullptr); object; object = _original->Next(object))
    if (std::string(object->IsA()) == "QORPLineHRX" ||
        std::string(object->IsA()) == "QORRevolutionSurfaceHRX")
      chosen.Append(object);
  ASSERT_EQ(chosen.Size(), 2);
  QORGeoFactory_var loaded =
      QORGeoFactory_var::Adopt(QORVRAXFile::Decode(QORVRAXFile::Encode(chosen, 999)));
  // Two chosen objects plus the plane and the profile they refer to make four roots.
  EXPECT_EQ(loaded->GetRootCount(), 4);
}

TEST_F(QORVRAXRoundTripTest, EveryTruncationOfARealImage_FailsCleanly) {
  const std::string image = QORVRAXFile::Encode(*_original, 999);
  // The step grows with the position: 0, 1, 2, 3, 4, 6, 8, 11, 14, 18 and so on. The start of the
  // image is tried byte by byte and the rest in strides of about a quarter, and the whole image is
  // never reached.
  for (std::size_t cut = 0; cut < image.size(); cut += 1 + cut / 4) {
    std::string text;
    try {
      // If a cut image did load, its container is closed here and text stays empty, so the
      // expectation below fails.
      QORCloseHRXContainer(QORVRAXFile::Decode(image.substr(0, cut)));
    } catch (...) {
      // The call takes no argument, so it stands inside the handler, where the exception is still
      // the current one.
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      text = error->GetNLSDiagnostic().Std();
    }
    EXPECT_NE(text.find("VRAX file"), std::string::npos) << "cut at " << cut;
  }
}

// The objects a body made for its sub-shapes keep their own appearance through the file: a
// face's colour, a domain's visibility and mode.
TEST_F(QORVRAXRoundTripTest, PartsOfABody_KeepTheirOwnAppearance) {
  QORGeoFactory_var container = QORGeoFactory_var::Adopt(new QORGeoFactory(0.001));
  QORBody* plain = QORMakeBoxBody(container.Ptr());
  QORBody* coloured = QORMakeBoxBody(container.Ptr(), 5.0);
  QORListPtrQORCell faces;
  ASSERT_EQ(coloured->GetCells(2, faces), 6);
  // Only faces 2 and 5 get a colour; the other four show that a colour does not spread to its
  // neighbours.
  faces[2]->PutDebugColor(15, 0, 0);
  faces[5]->PutDebugColor(0, 7, 15);
  QORDomain* lump = coloured->GetDomain(1);
  lump->SetNoShow(true);
  lump->SetMode(8);
  QORListPtrQORCell plainFaces;
  ASSERT_EQ(plain->GetCells(2, plainFaces), 6);

  QORGeoFactory_var loaded =
      QORGeoFactory_var::Adopt(QORVRAXFile::Decode(QORVRAXFile::Encode(*container, 999)));
  // The body is looked up by its old tag, so this also needs the tag to have survived; the
  // variable is empty if nothing fitting is found.
  QORBody_var back(
      static_cast<QORBaseUnknown*>(loaded->FindObjectFromTag(coloured->GetPersistentTag())));
  ASSERT_TRUE(back);
  QORListPtrQORCell backFaces;
  ASSERT_EQ(back->GetCells(2, backFaces), 6);
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE("face " + std::to_string(i));
    // Comparing tags at the same index checks that the faces come back in the same order as well.
    EXPECT_EQ(backFaces[i]->GetPersistentTag(), faces[i]->GetPersistentTag());
    int was[3], is[3];
    faces[i]->GetDebugColor(was[0], was[1], was[2]);
    backFaces[i]->GetDebugColor(is[0], is[1], is[2]);
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(is[c], was[c]);
  }
  QORDomain* backLump = back->GetDomain(1);
  ASSERT_NE(backLump, nullptr);
  EXPECT_TRUE(backLump->IsNoShow());
  EXPECT_EQ(backLump->GetMode(), 8);

  // The faces of a body without part appearance come back without a colour.
  QORBody_var plainBack(
      static_cast<QORBaseUnknown*>(loaded->FindObjectFromTag(plain->GetPersistentTag())));
  ASSERT_TRUE(plainBack);
  QORListPtrQORCell plainBackFaces;
  ASSERT_EQ(plainBack->GetCells(2, plainBackFaces), 6);
  int none[3];
  plainBackFaces[1]->GetDebugColor(none[0], none[1], none[2]);
  EXPECT_EQ(none[0], -1);
  // The lists let go of the cells before the container drops its objects.
  faces.RemoveAll();
  plainFaces.RemoveAll();
  container->RemoveAll();
}
