// The joined-shell importer: elements imported one by one into bodies of their own, sewn in up to
// two passes, closed into a volume, and what the join leaves out handed over face by face.
#include "QORPartImportedElementTestSupport.h"

#include "QORDXExchangeOptions.h"
#include "QORDomain.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelFace.h"
#include "QORExchangeModelJoinedShell.h"
#include "QORExchangeModelShell.h"
#include "QORExchangeModelVolume.h"
#include "QORIExchangeJoinedShell.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeShell.h"
#include "QORIExchangeVolume.h"
#include "QORMathTransformation.h"
#include "QORPartImportedJoinedShell.h"
#include "QORPartImportedShell.h"
#include "QORPartImportedVolume.h"
#include "QORPartNames.h"
#include "QORTopologyKernel.h"

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp_Explorer.hxx>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace paxdrel_import_test;

/// The tests' view of the volume importer's full-topology road.
class QORPartImportedVolumeTestAccess {
public:
  static QORBaseUnknown_var Create186(QORPartImportedVolume& volume, QORBaseUnknown_var& input,
                                      QORIExchangeInterface_var& document) {
    return volume.Create186(input, document);
  }
};

namespace {

double VolumeOf(const QORBody* body) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(QORKernelOf(body)->shape, props);
  return props.Mass();
}

int FacesOf(const QORBody* body) {
  int count = 0;
  for (TopExp_Explorer it(QORKernelOf(body)->shape, TopAbs_FACE); it.More(); it.Next())
    ++count;
  return count;
}

bool HasSolid(const QORBody* body) {
  return TopExp_Explorer(QORKernelOf(body)->shape, TopAbs_SOLID).More();
}

/// The kernel's box of body: (xmin, ymin, zmin, xmax, ymax, zmax).
std::array<double, 6> BoxOf(const QORBody* body) {
  Bnd_Box box;
  BRepBndLib::AddOptimal(QORKernelOf(body)->shape, box, Standard_False, Standard_False);
  std::array<double, 6> out{};
  box.Get(out[0], out[1], out[2], out[3], out[4], out[5]);
  return out;
}

/// Installs exchange options answering FullTopoMode with 1 for its lifetime.
class ScopedFullTopology {
public:
  ScopedFullTopology() {
    auto* options = new QORDXExchangeOptions;
    options->SetFullTopoMode(1);
    QORDXSetOptions(options);
    options->Release();
  }
  ~ScopedFullTopology() { QORDXSetOptions(nullptr); }
  ScopedFullTopology(const ScopedFullTopology&) = delete;
  ScopedFullTopology& operator=(const ScopedFullTopology&) = delete;
};

class QORPartImportedJoinedShellTest : public ImportTest {
protected:
  // The face importers find their surface importers as the VRAX document's dispatcher gives them.
  void SetUp() override { _document->engine->answerFromFactoryTable = true; }

  /// The six faces of the unit cube, outward, in the order x = 0, y = 0, z = 0, x = 1, y = 1,
  /// z = 1, each a face of its own (no shared edges); face k (1-based) is moved by offsets[k - 1]
  /// along its outward normal.
  std::vector<QOR_var<QORExchangeModelFace>> CubeFaces(const std::array<double, 6>& offsets = {}) {
    struct Side {
      QORMathPoint origin;
      QORMathVector normal, xDirection;
    };
    const Side sides[6] = {
        {QORMathPoint(0, 0, 0), QORMathVector(-1, 0, 0), QORMathVector(0, 0, 1)},
        {QORMathPoint(0, 0, 0), QORMathVector(0, -1, 0), QORMathVector(1, 0, 0)},
        {QORMathPoint(0, 0, 0), QORMathVector(0, 0, -1), QORMathVector(0, 1, 0)},
        {QORMathPoint(1, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)},
        {QORMathPoint(0, 1, 0), QORMathVector(0, 1, 0), QORMathVector(0, 0, 1)},
        {QORMathPoint(0, 0, 1), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0)},
    };
    std::vector<QOR_var<QORExchangeModelFace>> faces;
    for (int k = 0; k < 6; ++k) {
      const Side& side = sides[k];
      const QORMathVector shift = side.normal * offsets[static_cast<std::size_t>(k)];
      const QORMathPoint origin(side.origin.GetX() + shift.GetX(),
                                side.origin.GetY() + shift.GetY(),
                                side.origin.GetZ() + shift.GetZ());
      faces.push_back(QORExchangeModelBuilder::MakeRectangularFace(_model, origin, side.normal,
                                                                   side.xDirection, 1.0, 1.0));
      EXPECT_TRUE(faces.back());
    }
    return faces;
  }

  /// A joined shell of the faces (the first count of them) with tolerance.
  QOR_var<QORExchangeModelJoinedShell>
  JoinedShell(const std::vector<QOR_var<QORExchangeModelFace>>& faces, float tolerance,
              std::size_t count = 6) {
    auto joined = _model.Make<QORExchangeModelJoinedShell>();
    for (std::size_t i = 0; i < count && i < faces.size(); ++i)
      EXPECT_TRUE(joined->AddFace(faces[i].Ptr()));
    EXPECT_TRUE(joined->SetTolerance(tolerance));
    return joined;
  }

  /// The datum-feature requests of one kind (M2Y7 or not) and type.
  std::vector<DatumCall> Calls(bool m2Y7, int type) const {
    std::vector<DatumCall> out;
    for (const DatumCall& call : _document->engine->calls)
      if (call.m2Y7 == m2Y7 && call.type == type)
        out.push_back(call);
    return out;
  }

  /// Runs the importer's container road (the base Create) on input.
  void Import(QORPartImportedJoinedShell*& importer, QORIExchangeElement_var& handle,
              QORBaseUnknown_var input) {
    handle = ElementHandle(importer);
    EXPECT_FALSE(importer->Create(input, _document->handle));
  }
};

} // namespace

// Six faces within the joined shell's tolerance: every face joined by the first pass, the closed
// result closed into a volume, one datum feature of type 2 made by the importer itself, so that
// the base road makes no second one; faces are not kept for colours.
TEST_F(QORPartImportedJoinedShellTest, CubeFaces_FirstPassJoinsAllAndClosesIntoAVolume) {
  const auto faces = CubeFaces();
  auto joined = JoinedShell(faces, 0.01f);
  QORPartImportedJoinedShell* importer = nullptr;
  QORIExchangeElement_var handle;
  Import(importer, handle, QORBaseUnknown_var(joined.Ptr()));

  EXPECT_EQ(Count("QORPartJoinProcessing.Info.FirstFacesAllJoined"), 1);
  EXPECT_EQ(Count("QORPartJoinProcessing.Info.SecondFacesAllJoined"), 0) << "no second pass";
  EXPECT_EQ(Count("QORPartJoinProcessing.Info.ClosedShell"), 1);
  EXPECT_EQ(Count("QORPartJoinProcessing.Info.JoinOK"), 1);
  EXPECT_EQ(Count("QORPartJoinProcessing.Info.OpenShell"), 0);

  ASSERT_EQ(_document->engine->calls.size(), 1u) << "one datum feature, none from the base road";
  const DatumCall& call = _document->engine->calls[0];
  EXPECT_FALSE(call.m2Y7);
  EXPECT_EQ(call.type, QORPartDatumType::kClosedShell);
  EXPECT_EQ(call.input.GetImpl(), joined.Ptr());
  QORBody_var body(call.body);
  ASSERT_TRUE(body);
  EXPECT_TRUE(HasSolid(body.Ptr()));
  EXPECT_NEAR(VolumeOf(body.Ptr()), 1.0, 1e-6);
  EXPECT_EQ(FacesOf(body.Ptr()), 6);
  EXPECT_EQ(importer->IsFeaturable(), 0);
  EXPECT_EQ(importer->GetElementCount(), 6);
  EXPECT_EQ(importer->GetKeptCount(), 0) << "a face element is joined, not kept";

  // What the join consumed is gone: the only body left in the container is the volume.
  int bodies = 0;
  QORGeoFactory* container = _document->engine->Container();
  for (QORIHRXObject* root = container->Next(nullptr); root; root = container->Next(root))
    if (QORBody_var{static_cast<QORBaseUnknown*>(root)})
      ++bodies;
  EXPECT_EQ(bodies, 1);
}

// Faces beyond the first pass's tolerance: the second pass, at ten times the container's
// resolution, joins what it can; a face beyond both becomes its element's own datum feature
// (type 0), found through the join journals, and every face reaches the document once.
TEST_F(QORPartImportedJoinedShellTest, TwoPasses_SecondPassTolerance_AndFacesLeftOut) {
  struct Case {
    const char* name;
    std::array<double, 6> offsets;
    float tolerance;
    const char* firstKey;
    const char* secondKey;
    int notJoined; // element bodies handed over alone (type 0)
    bool volume;   // the final body is a closed volume
  };
  const Case cases[] = {
      {"face 3 moved 0.005, tolerance 0.001",
       {0, 0, 0.005, 0, 0, 0},
       0.001f,
       "QORPartJoinProcessing.Info.FirstNotAllJoined",
       "QORPartJoinProcessing.Info.SecondFacesAllJoined",
       0,
       true},
      {"face 3 moved 0.5",
       {0, 0, 0.5, 0, 0, 0},
       0.01f,
       "QORPartJoinProcessing.Info.FirstNotAllJoined",
       "QORPartJoinProcessing.Info.SecondNotAllJoined",
       1,
       false},
      {"faces 2 and 3 moved 0.5",
       {0, 0.5, 0.5, 0, 0, 0},
       0.01f,
       "QORPartJoinProcessing.Info.FirstNotAllJoined",
       "QORPartJoinProcessing.Info.SecondNotAllJoined",
       2,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _sink->Clear();
    _document->engine->calls.clear();
    const auto faces = CubeFaces(c.offsets);
    auto joined = JoinedShell(faces, c.tolerance);
    QORPartImportedJoinedShell* importer = nullptr;
    QORIExchangeElement_var handle;
    Import(importer, handle, QORBaseUnknown_var(joined.Ptr()));

    EXPECT_EQ(Count(c.firstKey), 1);
    EXPECT_EQ(Count(c.secondKey), 1);
    EXPECT_EQ(Count("QORPartJoinProcessing.Error.FaceNotJoined"), c.notJoined);
    EXPECT_EQ(Count("QORPartJoinProcessing.Error.PbWitFaceId"), 0);
    EXPECT_EQ(Count("QORPartJoinProcessing.Info.JoinOK"), 1);

    const std::vector<DatumCall> alone = Calls(true, QORPartDatumType::kNone);
    ASSERT_EQ(alone.size(), static_cast<std::size_t>(c.notJoined));
    int handedFaces = 0;
    for (const DatumCall& call : alone) {
      QORBody_var body(call.body);
      ASSERT_TRUE(body);
      handedFaces += FacesOf(body.Ptr());
      // The element's own face, handed with the element.
      bool isElement = false;
      for (int k = 1; k <= 3; ++k)
        isElement =
            isElement || (c.offsets[static_cast<std::size_t>(k - 1)] > 0.1 &&
                          call.input.GetImpl() == faces[static_cast<std::size_t>(k - 1)].Ptr());
      EXPECT_TRUE(isElement);
    }
    if (c.volume) {
      const std::vector<DatumCall> finals = Calls(false, QORPartDatumType::kClosedShell);
      ASSERT_EQ(finals.size(), 1u);
      QORBody_var body(finals[0].body);
      EXPECT_NEAR(VolumeOf(body.Ptr()), 1.0, 1e-2);
      handedFaces += FacesOf(body.Ptr());
      EXPECT_EQ(importer->IsFeaturable(), 0);
    } else {
      // Not all joined: the partial body is left in the result list for the base road.
      const std::vector<DatumCall> partial = Calls(false, QORPartDatumType::kNone);
      ASSERT_EQ(partial.size(), 1u);
      QORBody_var body(partial[0].body);
      ASSERT_TRUE(body);
      EXPECT_FALSE(HasSolid(body.Ptr()));
      handedFaces += FacesOf(body.Ptr());
      EXPECT_EQ(importer->IsFeaturable(), 1);
    }
    EXPECT_EQ(handedFaces, 6) << "every face once";
  }
}

// No element, or no body at all: the join reports its failure and nothing is handed over.
TEST_F(QORPartImportedJoinedShellTest, NoBody_JoinNOKAndNullResult) {
  auto empty = _model.Make<QORExchangeModelJoinedShell>();
  QORPartImportedJoinedShell* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORBaseUnknown_var input(empty.Ptr());
  QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(input, _document->engine);
  EXPECT_EQ(list, nullptr);
  QORPartImportedElement::RemoveList(list);
  EXPECT_EQ(Count("QORPartJoinProcessing.Error.JoinNOK"), 1);
  EXPECT_EQ(importer->IsFeaturable(), 0);
  EXPECT_TRUE(_document->engine->calls.empty());
  EXPECT_FALSE(importer->CreateForRattrap(input, _document->engine));

  // An input that is no joined shell, or no document: nothing at all.
  QORBaseUnknown_var notJoined = LineInput();
  EXPECT_EQ(importer->CreateInBrastin(notJoined, _document->engine), nullptr);
  EXPECT_EQ(importer->CreateInBrastin(input, nullptr), nullptr);
}

// An interruption stops the element loop: the bodies made so far are still joined.
TEST_F(QORPartImportedJoinedShellTest, Interruption_StopsTheLoopAndJoinsWhatWasMade) {
  class AfterTwo : public QORDisplayAdvController {
  public:
    explicit AfterTwo(const RecordingSink& sink) : _sink(sink) {}
    bool IsInterrupted() const override {
      return _sink.Count("QORPartImportedElement.Info.ProcessingElement") >= 2 &&
             _sink.Count("QORPartImportedElement.Info.R2I7Duduvo") >= 2;
    }

  private:
    const RecordingSink& _sink;
  };
  AfterTwo controller(*_sink);
  QORDisplayAdvController* previous = QORDisplayAdvController::SetCurrentController(&controller);

  const auto faces = CubeFaces();
  auto joined = JoinedShell(faces, 0.01f);
  QORPartImportedJoinedShell* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORBaseUnknown_var input(joined.Ptr());
  QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(input, _document->engine);
  QORDisplayAdvController::SetCurrentController(previous);

  EXPECT_EQ(Count("fileIGESelement.Msg.InterruptConversion"), 1);
  bool igesCatalogue = false;
  for (const QORExchangeMessage& message : _sink->Sink().GetMessages())
    if (message.key == "fileIGESelement.Msg.InterruptConversion")
      igesCatalogue = message.catalog == "QORIgesImport";
  EXPECT_TRUE(igesCatalogue);
  EXPECT_EQ(Count("QORPartImportedElement.Info.R2I7Duduvo"), 2) << "the loop stopped";
  EXPECT_EQ(Count("QORPartJoinProcessing.Info.FirstFacesAllJoined"), 1);
  EXPECT_EQ(Count("QORPartJoinProcessing.Info.OpenShell"), 1);
  const std::vector<DatumCall> finals = Calls(false, QORPartDatumType::kClosedShell);
  ASSERT_EQ(finals.size(), 1u);
  EXPECT_EQ(FacesOf(QORBody_var(finals[0].body).Ptr()), 2) << "the two bodies made, joined";
  QORPartImportedElement::RemoveList(list);
}

// A joined shell that is a closed exchange shell is closed by the close operator whatever the
// joined body is; five faces cannot close, so the open shell is the datum feature (type 2).
TEST_F(QORPartImportedJoinedShellTest, ShellSaidClosed_CloseTriedAndFails_OpenShell) {
  const auto faces = CubeFaces();
  auto shell = _model.Make<QORExchangeModelShell>();
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(shell->AddFace(faces[static_cast<std::size_t>(i)].Ptr()));
  shell->SetClosed(true);
  ASSERT_TRUE(shell->SetTolerance(0.01f));
  QORPartImportedJoinedShell* importer = nullptr;
  QORIExchangeElement_var handle;
  Import(importer, handle, QORBaseUnknown_var(QORIExchangeShell_var(shell.Ptr()).Ptr()));

  EXPECT_EQ(Count("QORPartJoinProcessing.Info.FirstFacesAllJoined"), 1);
  EXPECT_EQ(Count("QORPartJoinProcessing.Info.ClosedShell"), 1) << "the close operator is tried";
  EXPECT_EQ(Count("QORPartJoinProcessing.Info.OpenShell"), 1);
  const std::vector<DatumCall> finals = Calls(false, QORPartDatumType::kClosedShell);
  ASSERT_EQ(finals.size(), 1u);
  QORBody_var body(finals[0].body);
  EXPECT_FALSE(HasSolid(body.Ptr()));
  EXPECT_EQ(FacesOf(body.Ptr()), 5);
}

// The held placement moves the partial body (through the base road, once) and the left-over body
// alike.
TEST_F(QORPartImportedJoinedShellTest, Placement_MovesTheFinalAndTheLeftOverBodies) {
  const auto faces = CubeFaces({0, 0, 0.5, 0, 0, 0});
  auto joined = JoinedShell(faces, 0.01f);
  QORPartImportedJoinedShell* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  // A quarter turn about z: (x, y) -> (-y, x).
  QORMathTransformation quarter(0, -1, 0, 1, 0, 0, 0, 0, 1, QORMathVector(0, 0, 0));
  importer->SetTransfo(&quarter);
  QORBaseUnknown_var input(joined.Ptr());
  EXPECT_FALSE(importer->Create(input, _document->handle));

  const std::vector<DatumCall> alone = Calls(true, QORPartDatumType::kNone);
  ASSERT_EQ(alone.size(), 1u);
  const std::array<double, 6> leftOver = BoxOf(QORBody_var(alone[0].body).Ptr());
  // Face 3 (z = -0.5 after its move, x and y in [0, 1]) turned: x in [-1, 0], y in [0, 1].
  EXPECT_NEAR(leftOver[0], -1.0, 1e-6);
  EXPECT_NEAR(leftOver[3], 0.0, 1e-6);
  EXPECT_NEAR(leftOver[1], 0.0, 1e-6);
  EXPECT_NEAR(leftOver[4], 1.0, 1e-6);
  EXPECT_NEAR(leftOver[2], -0.5, 1e-6);
  const std::vector<DatumCall> partial = Calls(false, QORPartDatumType::kNone);
  ASSERT_EQ(partial.size(), 1u);
  const std::array<double, 6> rest = BoxOf(QORBody_var(partial[0].body).Ptr());
  EXPECT_NEAR(rest[0], -1.0, 1e-6);
  EXPECT_NEAR(rest[3], 0.0, 1e-6);
  EXPECT_NEAR(rest[1], 0.0, 1e-6);
  EXPECT_NEAR(rest[4], 1.0, 1e-6);
}

// The importer's services on their own: the one body of the join for a shell's recovery, and
// the colour lists of an importer that kept no element.
TEST_F(QORPartImportedJoinedShellTest, CreateForRattrapAndFacesProperties) {
  const auto faces = CubeFaces();
  auto joined = JoinedShell(faces, 0.01f);
  QORPartImportedJoinedShell* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORBaseUnknown_var input(joined.Ptr());
  QORBody_var body = importer->CreateForRattrap(input, _document->engine);
  ASSERT_TRUE(body);
  EXPECT_NEAR(VolumeOf(body.Ptr()), 1.0, 1e-6);

  QORListPtrQORCell* cells = nullptr;
  QORRawCollint *red = nullptr, *green = nullptr, *blue = nullptr, *opacity = nullptr;
  QORListValQORBaseUnknown_var* lists = nullptr;
  int count = 7;
  importer->GetFacesProperties(_document->engine, cells, red, green, blue, opacity, lists, count);
  ASSERT_TRUE(cells && red && green && blue && opacity);
  EXPECT_EQ(cells->Size(), 0);
  EXPECT_EQ(red->Size(), 0);
  EXPECT_EQ(lists, nullptr);
  EXPECT_EQ(count, 7) << "count unchanged without kept importers";
  importer->CleanProperties(cells, red, green, blue, opacity, lists);
}

// Full topology: a shell goes, as a joined shell of its faces, through the joined-shell road.
TEST_F(QORPartImportedJoinedShellTest, FullTopology_ShellImportedThroughTheJoinedShellRoad) {
  ScopedFullTopology fullTopology;
  auto cube = QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  ASSERT_TRUE(cube->SetTolerance(0.01f));
  QORPartImportedShell* shell = nullptr;
  QORIExchangeElement_var handle = ElementHandle(shell);
  QORBaseUnknown_var input(QORIExchangeShell_var(cube.Ptr()).Ptr());
  EXPECT_FALSE(shell->Create(input, _document->handle));

  EXPECT_EQ(Count("QORPartJoinProcessing.Info.FirstFacesAllJoined"), 1);
  EXPECT_EQ(Count("QORPartJoinProcessing.Info.JoinOK"), 1);
  const std::vector<DatumCall> finals = Calls(false, QORPartDatumType::kClosedShell);
  ASSERT_EQ(finals.size(), 1u);
  QORBody_var body(finals[0].body);
  EXPECT_TRUE(HasSolid(body.Ptr()));
  EXPECT_NEAR(VolumeOf(body.Ptr()), 1.0, 1e-6);
}

// Full topology: every shell of a volume goes, through one joined-shell importer, to the join;
// a closed cube comes out as one closed volume.
TEST_F(QORPartImportedJoinedShellTest, FullTopology_VolumeShellsGoThroughTheJoinedShellRoad) {
  ScopedFullTopology fullTopology;
  auto cube = QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  ASSERT_TRUE(cube->SetTolerance(0.01f));
  auto volume = _model.Make<QORExchangeModelVolume>();
  ASSERT_TRUE(volume->AddShell(cube.Ptr()));
  QORPartImportedVolume* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORBaseUnknown_var input(QORIExchangeVolume_var(volume.Ptr()).Ptr());
  EXPECT_FALSE(QORPartImportedVolumeTestAccess::Create186(*importer, input, _document->handle));

  EXPECT_EQ(Count("QORPartImportedVolume.Info.ProcessingElement"), 1);
  EXPECT_EQ(Count("QORPartJoinProcessing.Info.JoinOK"), 1);
  const std::vector<DatumCall> finals = Calls(false, QORPartDatumType::kClosedShell);
  ASSERT_EQ(finals.size(), 1u);
  QORBody_var body(finals[0].body);
  EXPECT_TRUE(HasSolid(body.Ptr()));
  EXPECT_NEAR(VolumeOf(body.Ptr()), 1.0, 1e-6);

  // Not a volume, or no document engine: nothing.
  _document->engine->calls.clear();
  QORBaseUnknown_var shellInput(QORIExchangeShell_var(cube.Ptr()).Ptr());
  EXPECT_FALSE(
      QORPartImportedVolumeTestAccess::Create186(*importer, shellInput, _document->handle));
  QORIExchangeInterface_var none;
  EXPECT_FALSE(QORPartImportedVolumeTestAccess::Create186(*importer, input, none));
  EXPECT_TRUE(_document->engine->calls.empty());
}

// Six cube faces as trimmed surfaces: joined and closed as with faces, and a trimmed surface that
// carries its own colour keeps it on the face of the final body its face became.
TEST_F(QORPartImportedJoinedShellTest, TrimmedSurfaces_JoinedClosedAndColoured) {
  auto cube = QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  auto joined = QORExchangeModelBuilder::MakeJoinedShell(_model, cube.Ptr(), 0.01f, true);
  ASSERT_TRUE(joined);
  std::unique_ptr<QORListValQORBaseUnknown_var> elements(
      QORIExchangeJoinedShell_var(joined.Ptr())->EnumElements());
  auto* coloured = dynamic_cast<QORExchangeModelElement*>((*elements)[2]->GetImpl());
  ASSERT_NE(coloured, nullptr);
  ASSERT_TRUE(coloured->SetColor(1.0, 0.5, 0.0));
  QORPartImportedJoinedShell* importer = nullptr;
  QORIExchangeElement_var handle;
  Import(importer, handle, QORBaseUnknown_var(joined.Ptr()));

  EXPECT_EQ(Count("QORPartJoinProcessing.Info.FirstFacesAllJoined"), 1);
  EXPECT_EQ(Count("QORPartJoinProcessing.Info.ClosedShell"), 1);
  EXPECT_EQ(Count("QORPartJoinProcessing.Info.JoinOK"), 1);
  ASSERT_EQ(_document->engine->calls.size(), 1u);
  const DatumCall& call = _document->engine->calls[0];
  EXPECT_EQ(call.type, QORPartDatumType::kClosedShell);
  QORBody_var body(call.body);
  ASSERT_TRUE(body);
  EXPECT_NEAR(VolumeOf(body.Ptr()), 1.0, 1e-6);
  EXPECT_EQ(importer->IsFeaturable(), 0);
  EXPECT_EQ(importer->GetKeptCount(), 6);
  EXPECT_GE(Count("QORPartJoinProcessing.Info.Color"), 1);

  QORListPtrQORCell* cells = nullptr;
  QORRawCollint *red = nullptr, *green = nullptr, *blue = nullptr, *opacity = nullptr;
  QORListValQORBaseUnknown_var* lists = nullptr;
  int count = 0;
  importer->GetFacesProperties(_document->engine, cells, red, green, blue, opacity, lists, count);
  EXPECT_EQ(count, 6);
  ASSERT_EQ(cells->Size(), 1) << "only the coloured trimmed surface overrides";
  EXPECT_EQ((*red)[1], 255);
  EXPECT_EQ((*green)[1], 128);
  EXPECT_EQ((*blue)[1], 0);
  EXPECT_EQ((*opacity)[1], 255);
  EXPECT_EQ((*cells)[1]->GetBody(), body.Ptr()) << "the face of the final volume";
  importer->CleanProperties(cells, red, green, blue, opacity, lists);
}

// Full topology: a volume's own placement is composed into the held one before its shells go,
// through one joined shell, to the join; the final body is the placed cube.
TEST_F(QORPartImportedJoinedShellTest, FullTopology_VolumeComposesItsOwnPlacement) {
  ScopedFullTopology fullTopology;
  auto cube = QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  ASSERT_TRUE(cube->SetTolerance(0.01f));
  auto volume = _model.Make<QORExchangeModelVolume>();
  ASSERT_TRUE(volume->AddShell(cube.Ptr()));
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, up[3] = {0, 0, 5};
  ASSERT_TRUE(volume->SetTransformation(identity, up));
  QORPartImportedVolume* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORBaseUnknown_var input(QORIExchangeVolume_var(volume.Ptr()).Ptr());
  EXPECT_FALSE(importer->Create(input, _document->handle));

  EXPECT_EQ(Count("QORPartJoinProcessing.Info.JoinOK"), 1);
  const std::vector<DatumCall> finals = Calls(false, QORPartDatumType::kClosedShell);
  ASSERT_EQ(finals.size(), 1u);
  QORBody_var body(finals[0].body);
  EXPECT_TRUE(HasSolid(body.Ptr()));
  const std::array<double, 6> box = BoxOf(body.Ptr());
  EXPECT_NEAR(box[2], 5.0, 1e-6);
  EXPECT_NEAR(box[5], 6.0, 1e-6);
  EXPECT_NEAR(box[0], 0.0, 1e-6);
}
