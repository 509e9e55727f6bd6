// Tests of the face dump: the dump state (level, base path and its safe names), the face record's
// operations and bounds, its file names, origin and texts, and whole-file writes.
#include "QORPartFaceSpy.h"

#include "QORDXExchangeOptions.h"
#include "QORMathPoint2D.h"
#include "QORPartDocumentTestSupport.h"
#include "QORVRAXTestSupport.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using Spy = QORPartFaceSpy;
using paxdrel_test::ScopedEnvironment;

/// The printf form of format, as the dump writes its lines.
std::string F(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The result is cut to 1023 characters by vsnprintf, which always ends the buffer. The format
// attribute on the declaration lets the compiler check the arguments against the format.
std::string F(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// Read in binary so that line ends are compared byte for byte. A file that cannot be opened gives
// a marker, which keeps it apart from an empty file in a failed comparison.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return "<absent>";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A set, because the order of a directory walk is not defined. The tests compare the whole folder
// with it, so a leftover temporary file or a second dump would show up.
std::set<std::string> FilesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

/// Installs exchange options whose dgc prefix is prefix, for its lifetime.
class ScopedPrefix {
public:
  // A null prefix installs nothing, which lets a table of cases use this class for cases with and
  // without options alike.
  explicit ScopedPrefix(const char* prefix) {
    if (!prefix)
      return;
    auto* options = new QORDXExchangeOptions;
    options->SetPrefixForDgc(prefix);
    QORIExchangeOptions_var held = QORIExchangeOptions_var::Adopt(options);
    QORDXSetOptions(held);
  }
  // Sets no options rather than the earlier ones, so two of these must not be nested.
  ~ScopedPrefix() { QORDXSetOptions(nullptr); }
};

// The dump state and the current record are global to the process, so the fixture resets the state
// around each test and frees the records made through NewFace.
class QORPartFaceSpyTest : public ::testing::Test {
protected:
  void SetUp() override { QORDXHRXInfoResetForTest(); }
  void TearDown() override {
    for (Spy* record : _records)
      Spy::Free(record);
    QORDXHRXInfoResetForTest();
  }

  /// The dump at level, with the base path <folder>/part.
  void Start(const char* level) {
    // The variables are set only during the initialisation: level and folder are read there and
    // kept. With QORReport unset the dump goes to the document's own folder, and the .QORPart
    // ending is dropped from the base path.
    ScopedEnvironment environment({{"DXDUMPHRX", level}, {"QORReport", nullptr}});
    QORDXHRXInfoInit(_folder.File("part.QORPart").c_str());
  }
  // Creating a record also makes it the current one, and the static setters of Spy write to the
  // current record. The fixture owns what is made here, so a test must not free it.
  Spy* NewFace(long identifier) {
    Spy* record = Spy::NewForFace(identifier);
    _records.push_back(record);
    return record;
  }
  std::string Base() const { return _folder.File("part"); }

  QORTempFolder _folder;
  std::vector<Spy*> _records;
};

TEST_F(QORPartFaceSpyTest, BasePath_FolderNameAndPrefixGiveSafeNames) {
  struct Case {
    const char* report;
    const char* document;
    const char* prefix;
    const char* base;
  };
  // The base path is folder, prefix, "_" and the document's name without folder or ending.
  // Separators inside a prefix become "_", so "../x" turns into ".._x" and stays a single file
  // name; a bare ".." becomes "_", which gives "__part". The characters * and ? are replaced too.
  // With an empty document name ("run/") the joining "_" is left out, and a folder's closing slash
  // is not doubled.
  const Case cases[] = {
      {"D:\\rep", "E:\\in\\part.QORPart", "X", "D:\\rep\\X_part"},
      {nullptr, "/srv/run/part.QORPart", nullptr, "/srv/run/part"},
      {"/srv/rep", "/data/a b/part", "../x", "/srv/rep/.._x_part"},
      {"/srv/rep", "part", "..", "/srv/rep/__part"},
      {nullptr, "part", "X", "X_part"},
      {nullptr, "/in/pa*rt?.QORPart", nullptr, "/in/pa_rt_"},
      // The name's own folder stays as given; the name cannot climb out of it.
      {nullptr, "/in/..", nullptr, "/in/_"},
      {"/srv/rep", "C:\\x\\..\\..\\evil", nullptr, "/srv/rep/evil"},
      {"/srv/rep/", "run/", "P", "/srv/rep/P"},
      {"", "/in/part", nullptr, "/in/part"}, // an empty folder counts as none
  };
  for (const Case& c : cases) {
    // Variables and prefix belong to one pass and are undone at its end, so each initialisation
    // sees only its own case.
    ScopedEnvironment environment({{"DXDUMPHRX", "1"}, {"QORReport", c.report}});
    ScopedPrefix prefix(c.prefix);
    QORDXHRXInfoInit(c.document);
    ASSERT_NE(QORDXHRXGetBasePath(), nullptr) << c.document;
    EXPECT_STREQ(QORDXHRXGetBasePath(), c.base) << c.document;
  }
}

TEST_F(QORPartFaceSpyTest, BasePath_BoundsLeaveNoneOrCutTheName) {
  ScopedEnvironment environment({{"DXDUMPHRX", "1"}, {"QORReport", nullptr}});
  // Only the file name is cut, from 300 to 200 characters; the folder is left whole.
  QORDXHRXInfoInit(("/in/" + std::string(300, 'n')).c_str());
  ASSERT_NE(QORDXHRXGetBasePath(), nullptr);
  EXPECT_EQ(std::string(QORDXHRXGetBasePath()), "/in/" + std::string(200, 'n'));

  // A folder that is too long gives no base path instead of a shortened one, since a shortened
  // folder would be a different place. The level stays 1, so records can still be made and dumped
  // without a file.
  QORDXHRXInfoInit(("/" + std::string(5000, 'd') + "/part").c_str());
  EXPECT_EQ(QORDXHRXGetBasePath(), nullptr);
  Spy* record = NewFace(3);
  Spy::AddCause(2);
  Spy::Dump(record, 0); // no base path: nothing to write, nothing fails
  EXPECT_TRUE(record->GetBasePath().empty());

  QORDXHRXInfoInit(nullptr); // nothing changes
  EXPECT_EQ(QORDXHRXGetBasePath(), nullptr);
  EXPECT_EQ(QORDXHRXGetDumpLevel(), 1);
}

TEST_F(QORPartFaceSpyTest, DumpLevel_FromTheVariable) {
  struct Case {
    const char* value;
    int level;
  };
  // Text that is not a number and negative numbers both count as level 1, "0" switches the dump
  // off, and a number too large for an int is held at the largest int.
  for (const Case& c : {Case{"abc", 1}, Case{"5", 5}, Case{"0", 0}, Case{"-2", 1},
                        Case{"99999999999", 2147483647}}) {
    ScopedEnvironment environment({{"DXDUMPHRX", c.value}});
    QORDXHRXInfoInit("part");
    EXPECT_EQ(QORDXHRXGetDumpLevel(), c.level) << c.value;
  }
}

// An unset variable gives level 0, unlike a set but unreadable one, which gives 1. The calls of a
// face importer must then pass without effect, so callers need not test the level themselves.
TEST_F(QORPartFaceSpyTest, DumpLevel_UnsetLeavesTheDumpOff) {
  ScopedEnvironment environment({{"DXDUMPHRX", nullptr}});
  QORDXHRXInfoInit(_folder.File("part").c_str());
  EXPECT_EQ(QORDXHRXGetDumpLevel(), 0);
  EXPECT_EQ(QORDXHRXGetBasePath(), nullptr);
  Spy* record = NewFace(12);
  EXPECT_FALSE(Spy::IsRecording());
  Spy::AddCause(2);
  Spy::Dump(record, 0);
  EXPECT_TRUE(FilesIn(_folder.Path()).empty());
}

TEST_F(QORPartFaceSpyTest, Dump_GoldenTextsWithAndWithoutDetails) {
  const QORMathPoint2D none;
  // The same record is filled for both levels. Level 5 adds the details section behind the header
  // and leaves the header itself unchanged.
  for (const char* level : {"5", "3"}) {
    Start(level);
    Spy* record = NewFace(12);
    Spy::SetSurfaceTypeName("QORIExchangePlane");
    Spy::SetNbC2Surfaces(2);
    Spy::SetTolerance(0.001);
    Spy::SetParamArea(25.0);
    // The order matters from here on: the loops must exist before edges are given to the current
    // one, and the edges before a curve or orientation is written to the current edge.
    Spy::AllocateLoops(1);
    Spy::SetNbEdges(2);
    Spy::SetInputCurveType("QORIExchangeLine");
    Spy::SetHRXCurveType("QORLineHRX");
    Spy::SetNb3DCurves(1);
    Spy::SetEdgeOrientationOnCurve(1);
    Spy::SetEdgeOrientationInLoop(-1);
    // The first argument selects "totale" (0) or "partielle" (1), and the last one says whether
    // the initial point is valid. With 0 there, the point passed as second argument is not printed
    // and the text reads "Sans point d'init".
    Spy::AddPCurveRecord(0, none, QORMathPoint2D(0, 0), QORMathPoint2D(5, 0), Spy::kMethodLayDown,
                         0);
    Spy::AddPCurveRecord(1, QORMathPoint2D(2.5, 0.25), QORMathPoint2D(5, 0), QORMathPoint2D(5, 2),
                         Spy::kMethodProjection, 1);
    // Moves on to edge 1, which gets no curve type and no orientation. The dump then writes
    // "inconnu" for both types and leaves out the orientation lines.
    Spy::NextEdge();
    Spy::AddNoPCurveRecord(1, 0.0004);
    // Causes are printed in the order they were added. Cause 19 gives the origin "posage", and 5
    // does not change it.
    Spy::AddCause(19);
    Spy::AddCause(5);
    Spy::Dump(record, 0);

    std::string expected = F("Type de la surface d'entree:      %s\n", "QORIExchangePlane") +
                           F("Nombre de surfaces HRX C2 creees: %d\n", 2) +
                           F("Nombre de courbes HRX C2 creees:  %d\n", 1) +
                           F("Nombre de frontieres:             %d\n", 1) + "Face FORWARD\n" +
                           F("Tolerance: %lf\n", 0.001) + F("Aire parametrique: %lf\n", 25.0) +
                           "\n*** Diagnostic ***\n" + Spy::CauseText(19) + "\n" +
                           Spy::CauseText(5) + "\n" + "\n" +
                           ">>> Origine supposee de l'echec: posage\n";
    if (std::string(level) == "5") {
      expected +=
          std::string("\n\n*** Details ***\n\n") + F("\nFrontiere No: %d\n", 0) +
          F("Nombre d'aretes: %d\n", 2) + F("\n  Arete No : %d\n", 0) +
          F("  Type (d'entree) de la courbe: %s\n", "QORIExchangeLine") +
          F("  Type des courbes HRX: %s\n", "QORLineHRX") +
          F("  Nombre de courbes 3D creees: %d\n", 1) +
          "  Meme orientation que la courbe support\n" +
          "  Arete prise REVERSED dans la frontiere\n" + "    Pcurve par posage: " + "(totale) " +
          F("Start: (%lf ; %lf) End: (%lf ; %lf)", 0.0, 0.0, 5.0, 0.0) + "Sans point d'init " +
          "\n" + "    Pcurve par projection: " + "(partielle) " +
          F("Start: (%lf ; %lf) End: (%lf ; %lf)", 5.0, 0.0, 5.0, 2.0) +
          F("Point d'init: (%lf ; %lf)", 2.5, 0.25) + "\n" + F("\n  Arete No : %d\n", 1) +
          "  Type (d'entree) de la courbe: inconnu\n" + "  Type des courbes HRX: inconnu\n" +
          F("  Nombre de courbes 3D creees: %d\n", 0) +
          "    Pas de PCurve calculee: " + F(" courbe 3D ponctuelle de longueur: %lf", 0.0004) +
          "Sans point d'init " + "\n" + "\n";
    }
    EXPECT_EQ(ReadFile(Base() + "_12.dgc"), expected) << "level " << level;
    EXPECT_EQ(FilesIn(_folder.Path()), std::set<std::string>{"part_12.dgc"});
    // Both passes write the same file name, so the file is removed to keep the second pass from
    // reading the first one's text.
    std::filesystem::remove(Base() + "_12.dgc");
  }
}

TEST_F(QORPartFaceSpyTest, Dump_OptionalHeaderLines) {
  Start("3");
  struct Case {
    const char* name;
    void (*fill)();
    const char* expected; // the lines between the tolerance and the diagnostic
  };
  // An area near -100000 means that none was set. The band around it is wider than 0.05, as
  // -99999.95 prints nothing, and narrower than 0.2, as -99999.8 is printed. A gap carries its
  // size, its edge number and a kind that selects the sentence.
  const Case cases[] = {
      {"area unset", [] { Spy::SetParamArea(-100000.0); }, ""},
      {"area within the unset band", [] { Spy::SetParamArea(-99999.95); }, ""},
      {"area just outside", [] { Spy::SetParamArea(-99999.8); },
       "Aire parametrique: -99999.800000\n"},
      {"gap of the ends", [] { Spy::SetGap(0.5, 3, Spy::kGapEnds2D3D); },
       "La comparaison des extremites(2D avec 3D) de l'edge 3 a une Diff de : 0.500000\n"},
      {"hole", [] { Spy::SetGap(0.25, 1, Spy::kGapHole); },
       "Le Resultat du Posage ou de la Projection de l'edge 1 comporte un trou de : 0.250000\n"},
  };
  long id = 1;
  for (const Case& c : cases) {
    Spy* record = NewFace(id);
    Spy::SetReversed();
    c.fill();
    // A cause of weight 2 gives the file the .dgc ending, which is the name read back below.
    Spy::AddCause(2);
    Spy::Dump(record, 0);
    const std::string text = ReadFile(Base() + "_" + std::to_string(id) + ".dgc");
    const std::string head = "Face REVERSED\nTolerance: 0.000000\n";
    const std::string::size_type from = text.find(head);
    const std::string::size_type to = text.find("\n*** Diagnostic ***\n");
    ASSERT_NE(from, std::string::npos) << c.name;
    ASSERT_NE(to, std::string::npos) << c.name;
    // Compares all that stands between the tolerance line and the diagnostic heading, so a case
    // that expects nothing also proves that no other optional line was written.
    EXPECT_EQ(text.substr(from + head.size(), to - from - head.size()), c.expected) << c.name;
    ++id;
  }
}

TEST_F(QORPartFaceSpyTest, Dump_FileNamesAndOrigin) {
  struct Case {
    const char* name;
    const char* level;
    std::vector<int> causes;
    int nbC2;
    int ok;
    const char* file; // null: no file
    const char* origin;
  };
  // The ending follows the heaviest cause: only warnings give .dgs, while a rejection, no cause at
  // all or mere information gives .dgc. Without an origin from the causes, "DEI" is written when
  // no C2 surface was made and "inconnue" otherwise. A face that went well is written from level 4
  // on.
  const Case cases[] = {
      {"warning only", "3", {19}, 2, 0, "_1.dgs", "posage"},
      {"warning and rejection", "3", {19, 28}, 2, 0, "_2.dgc", "posage"},
      {"no cause, no C2 surface", "3", {}, 0, 0, "_3.dgc", "DEI"},
      {"no cause, C2 surfaces", "3", {}, 1, 0, "_4.dgc", "inconnue"},
      {"information only", "3", {3}, 1, 0, "_5.dgc", "inconnue"},
      {"ok at level 3", "3", {}, 1, 1, nullptr, nullptr},
      {"ok at level 4", "4", {}, 1, 1, "_7.dgc", "inconnue"},
      {"ok at level 5", "5", {}, 1, 1, "_8.dgc", "inconnue"},
  };
  long id = 1;
  for (const Case& c : cases) {
    // The level is read at initialisation, so each case starts the dump again. The folder stays
    // the same, and the growing identifier keeps the files apart.
    Start(c.level);
    Spy* record = NewFace(id);
    Spy::SetNbC2Surfaces(c.nbC2);
    Spy::AllocateLoops(1);
    for (int code : c.causes)
      Spy::AddCause(code);
    Spy::Dump(record, c.ok);
    const std::string file = Base() + "_" + std::to_string(id) + ".dgc";
    const std::string other = Base() + "_" + std::to_string(id) + ".dgs";
    if (!c.file) {
      EXPECT_FALSE(std::filesystem::exists(file) || std::filesystem::exists(other)) << c.name;
      // The identifier must advance here too, because the file names in the table contain it: the
      // next case expects _7.
      ++id;
      continue;
    }
    const std::string text = ReadFile(Base() + c.file);
    EXPECT_NE(text.find(std::string(">>> Origine supposee de l'echec: ") + c.origin + "\n"),
              std::string::npos)
        << c.name << ": " << text;
    EXPECT_EQ(text.find("Face OK\n") != std::string::npos, c.ok != 0) << c.name;
    EXPECT_EQ(text.find("*** Details ***") != std::string::npos, std::string(c.level) == "5")
        << c.name;
    ++id;
  }
  // The cause added to a record without cause is kept, after the name was chosen.
  EXPECT_NE(ReadFile(Base() + "_3.dgc").find(std::string(Spy::CauseText(4)) + "\n"),
            std::string::npos);
  // Cause 4 is added when no C2 surface was made, and the undetermined cause 0 when there was one.
  EXPECT_NE(ReadFile(Base() + "_4.dgc").find(std::string(Spy::CauseText(0)) + "\n"),
            std::string::npos);
}

// Identifiers of zero or less get a name from a counter. Positive ones are used as they are and
// leave the counter alone, so the third automatic name is auto3 although two numbered faces came
// in between.
TEST_F(QORPartFaceSpyTest, Names_AutomaticCounterAndIdentifiers) {
  Start("1");
  EXPECT_EQ(NewFace(0)->GetName(), "auto1");
  EXPECT_EQ(NewFace(-4)->GetName(), "auto2");
  EXPECT_EQ(NewFace(1)->GetName(), "1");
  EXPECT_EQ(NewFace(2147483647L)->GetName(), "2147483647");
  EXPECT_EQ(NewFace(0)->GetName(), "auto3");
  EXPECT_EQ(_records.back()->GetBasePath(), Base());
}

TEST_F(QORPartFaceSpyTest, AddCause_SetsTheFailureOrigin) {
  Start("1");
  struct Case {
    std::vector<int> causes;
    int origin;
  };
  // Cause 2 sets the input-data origin whether it comes last, as in {1, 2}, or first, as in {2,
  // 19}. A lay-down origin is kept when the M2 cause 23 follows it. Causes 5, 10 and 12 leave the
  // origin unknown.
  const Case cases[] = {
      {{11, 1}, Spy::kOriginLayDown},
      {{2, 11}, Spy::kOriginInputData},
      {{23}, Spy::kOriginM2},
      {{1, 2}, Spy::kOriginInputData},
      {{2, 19}, Spy::kOriginInputData},
      {{19, 23}, Spy::kOriginLayDown},
      {{5, 10, 12}, Spy::kOriginUnknown},
      {{31, -1}, Spy::kOriginUnknown},
  };
  // The case with codes outside the table has to stay last: the check after the loop looks at the
  // record that is current by then.
  for (const Case& c : cases) {
    NewFace(7);
    for (int code : c.causes)
      Spy::AddCause(code);
    EXPECT_EQ(Spy::GetCurrent()->GetFailureOrigin(), c.origin)
        << ::testing::PrintToString(c.causes);
  }
  // Codes outside the table are not kept.
  EXPECT_TRUE(Spy::GetCurrent()->GetCauses().empty());
}

// Moves past the last boundary and then calls the setters of loops, edges and curves. With no
// current boundary each of them must return without writing, either to a neighbouring record or
// beyond the arrays.
TEST_F(QORPartFaceSpyTest, Bounds_PastTheAllocatedRecordsNothingChanges) {
  Start("5");
  Spy* record = NewFace(9);
  Spy::AllocateLoops(2);
  Spy::SetNbEdges(1);
  Spy::NextLoop();
  Spy::NextLoop(); // past the two boundaries
  Spy::NextLoop();
  const QORMathPoint2D point(1, 1);
  Spy::AddLoopCause(5);
  Spy::SetLargestHole(1.0, 0);
  Spy::SetNbEdges(3);
  Spy::NextEdge();
  Spy::SetNb3DCurves(4);
  Spy::SetInputCurveType("x");
  Spy::SetHRXCurveType("y");
  Spy::SetEdgeOrientationInLoop(1);
  Spy::SetEdgeOrientationOnCurve(1);
  Spy::SetEdgeDeleted();
  Spy::AddPCurveRecord(1, point, point, point, Spy::kMethodProjection, 0);
  Spy::AddNoPCurveRecord(0, 2.0);
  // Three steps were made over two boundaries, but the index stops at 2, one past the last.
  EXPECT_EQ(record->GetCurrentBoundary(), 2);
  for (int i = 0; i < 2; ++i) {
    const Spy::BoundaryRecord* boundary = record->GetBoundary(i);
    ASSERT_NE(boundary, nullptr);
    EXPECT_TRUE(boundary->causes.empty());
    EXPECT_EQ(boundary->largestHole3D, 0.0);
    for (const Spy::EdgeRecord& edge : boundary->edges) {
      EXPECT_EQ(edge.nb3DCurves, 0);
      EXPECT_TRUE(edge.pcurves.empty());
      EXPECT_EQ(edge.deleted, 0);
    }
  }
  // SetNbEdges(1) makes two records, one more than the count. The second boundary was passed over
  // without a SetNbEdges and so has none.
  EXPECT_EQ(record->GetBoundary(0)->edges.size(), 2u);
  EXPECT_TRUE(record->GetBoundary(1)->edges.empty());
  EXPECT_EQ(record->GetBoundary(2), nullptr);
  // The dump must also work while the current boundary lies past the end, and it still reports the
  // two that were allocated.
  Spy::AddCause(2);
  Spy::Dump(record, 0);
  EXPECT_NE(ReadFile(Base() + "_9.dgc").find("Nombre de frontieres:             2\n"),
            std::string::npos);
}

TEST_F(QORPartFaceSpyTest, Bounds_CountsAndGrowableArrays) {
  Start("1");
  Spy* record = NewFace(4);
  Spy::AllocateLoops(1);
  // A count above the limit and a negative one are both refused: no records are made and the
  // stored count is 0, so the edge setters have nowhere to write.
  for (int count : {200000, -1}) {
    Spy::SetNbEdges(count);
    EXPECT_TRUE(record->GetBoundary(0)->edges.empty()) << count;
    EXPECT_EQ(record->GetBoundary(0)->edgeCount, 0) << count;
    Spy::AddNoPCurveRecord(1, 1.0); // no edge to write into
  }
  // A refused allocation also drops the boundary made before, which leaves the count at 0 and not
  // at 1.
  Spy::AllocateLoops(100001);
  EXPECT_EQ(record->GetBoundaryCount(), 0);
  Spy::AllocateLoops(-3);
  EXPECT_EQ(record->GetBoundaryCount(), 0);

  // NextEdge goes round the edges; a boundary of no edge keeps its one record.
  Spy::AllocateLoops(1);
  Spy::SetNbEdges(3);
  // The index starts at 0 and wraps at the edge count of 3, not at the number of records, which is
  // larger: 1, 2, 0, 1.
  for (int expected : {1, 2, 0, 1}) {
    Spy::NextEdge();
    EXPECT_EQ(record->GetBoundary(0)->currentEdge, expected);
  }
  // Zero is an accepted count, unlike -1: it leaves the single additional record, and NextEdge
  // stays on it.
  Spy::SetNbEdges(0);
  EXPECT_EQ(record->GetBoundary(0)->edges.size(), 1u);
  Spy::NextEdge();
  EXPECT_EQ(record->GetBoundary(0)->currentEdge, 0);

  // Growable arrays stop at their bound.
  for (int i = 0; i < Spy::kMaxGrowable + 10; ++i)
    Spy::AddCause(3);
  // The ten causes beyond the bound are dropped, and those already stored are kept.
  EXPECT_EQ(record->GetCauses().size(), static_cast<std::size_t>(Spy::kMaxGrowable));

  // Copied type texts are cut and lose their control characters.
  Spy::SetSurfaceTypeName((std::string("a\nb\tc") + std::string(400, 'z')).c_str());
  ASSERT_TRUE(record->GetSurfaceTypeName().has_value());
  // The input has 405 characters and is cut to the limit. The line break and the tab each become
  // one space, so the length of the beginning does not change.
  EXPECT_EQ(record->GetSurfaceTypeName()->size(), Spy::kMaxTypeText);
  EXPECT_EQ(record->GetSurfaceTypeName()->substr(0, 5), "a b c");
  // A null name clears the stored one instead of leaving the earlier text.
  Spy::SetSurfaceTypeName(nullptr);
  EXPECT_FALSE(record->GetSurfaceTypeName().has_value());
}

TEST_F(QORPartFaceSpyTest, CurrentRecord_FreeAndNewForSurfaceNeverLeaveItDangling) {
  Start("1");
  // Made directly and not through NewFace, as this test frees the records itself and the fixture
  // would free them a second time.
  Spy* face = Spy::NewForFace(1); // owned by this test
  EXPECT_EQ(Spy::GetCurrent(), face);
  EXPECT_TRUE(Spy::IsRecording());
  // A face importer's record survives the next trimmed surface: its owner frees it.
  Spy* surface = Spy::NewForSurface(2);
  EXPECT_EQ(Spy::GetCurrent(), surface);
  // A trimmed surface's record is freed by the next one (sanitizers see a leak otherwise).
  Spy* next = Spy::NewForSurface(3);
  EXPECT_EQ(Spy::GetCurrent(), next);
  // Freeing the current record also clears the current pointer, so later static calls find nothing
  // to write to.
  Spy::Free(next);
  EXPECT_EQ(Spy::GetCurrent(), nullptr);
  Spy::AddCause(2); // nothing current: nothing happens
  // The face's record is still valid after two surface records were made and freed, and it can be
  // made current again.
  Spy::SetCurrent(face);
  Spy::AddCause(2);
  EXPECT_EQ(face->GetCauses(), std::vector<int>{2});
  Spy::SetCurrent(nullptr);
  Spy::Free(face);
  Spy::Free(nullptr);
  (void)surface; // freed by NewForSurface
}

TEST_F(QORPartFaceSpyTest, Dump_RewriteReplacesTheWholeFile) {
  Start("5");
  Spy* first = NewFace(12);
  Spy::AllocateLoops(1);
  Spy::SetNbEdges(1);
  // Four causes, a loop and its details make the first text longer than the second. If the file
  // were overwritten in place, the end of the first text would remain behind the second.
  for (int code : {5, 6, 7, 8})
    Spy::AddCause(code);
  Spy::Dump(first, 0);
  const std::string longer = ReadFile(Base() + "_12.dgc");

  Spy* second = NewFace(12);
  Spy::AddCause(2);
  Spy::Dump(second, 0);
  const std::string text = ReadFile(Base() + "_12.dgc");
  EXPECT_LT(text.size(), longer.size());
  EXPECT_EQ(text.substr(text.size() - 1), "\n");
  // Cause 8 belongs to the first record only, so finding its text would mean that old content had
  // survived.
  EXPECT_EQ(text.find(Spy::CauseText(8)), std::string::npos);
  EXPECT_NE(text.find(Spy::CauseText(2)), std::string::npos);
  EXPECT_EQ(FilesIn(_folder.Path()), std::set<std::string>{"part_12.dgc"});
}

TEST_F(QORPartFaceSpyTest, Dump_AFolderInTheWayLeavesNothing) {
  Start("1");
  // A folder takes the name of the dump file, with a file inside it so that it is not empty. The
  // dump has to give up without replacing the folder, touching its content or leaving a temporary
  // file beside it.
  std::filesystem::create_directory(Base() + "_5.dgc");
  std::ofstream(Base() + "_5.dgc/kept") << "kept";
  Spy* record = NewFace(5);
  Spy::AddCause(2);
  Spy::Dump(record, 0);
  EXPECT_EQ(FilesIn(_folder.Path()), std::set<std::string>{"part_5.dgc"});
  EXPECT_TRUE(std::filesystem::is_directory(Base() + "_5.dgc"));
  EXPECT_EQ(ReadFile(Base() + "_5.dgc/kept"), "kept");
}

TEST_F(QORPartFaceSpyTest, CauseTable_TextsAndWeights) {
  // Codes run from 0 to 30. Just outside that range the weight is -1 and the text is null, which
  // is how AddCause's rejected codes can be told apart.
  EXPECT_EQ(Spy::CauseWeight(-1), -1);
  EXPECT_EQ(Spy::CauseWeight(31), -1);
  EXPECT_EQ(Spy::CauseText(31), nullptr);
  EXPECT_STREQ(Spy::CauseText(0), "<UN> Cause d'echec indeterminee");
  EXPECT_STREQ(Spy::CauseText(18), "<CONIC> Hyperbole ou Parabole detectee pour une edge ");
  EXPECT_STREQ(Spy::CauseText(30), "<CSMF> Closed Shell Mono Face");
  const std::set<int> information{3, 9, 13};
  const std::set<int> warnings{19, 20, 24, 25, 26, 27, 30};
  // Weight 0 is information, 1 a warning and 2 a rejection; the dump's file ending depends on
  // these values. A new code must be entered in one of the two sets unless it is a rejection.
  for (int code = 0; code < Spy::kCauseCount; ++code) {
    const int expected = information.count(code) ? 0 : warnings.count(code) ? 1 : 2;
    EXPECT_EQ(Spy::CauseWeight(code), expected) << code;
  }
}

} // namespace
