// The host's import of a foreign CAD file: translator, the module's VRAX output document, ledger.
#include "QORHostImport.h"

#include "QORDXExchangeOptions.h"
#include "QORDXStats.h"
#include "QORDictionary.h"
#include "QORError.h"
#include "QORExchangeConversionType.h"
#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelBody.h"
#include "QORExchangeModelCloudPolygon.h"
#include "QORExchangeModelCoordinateSystem.h"
#include "QORExchangeModelCurve.h"
#include "QORExchangeModelDitto.h"
#include "QORExchangeModelGroup.h"
#include "QORExchangeModelPCurve.h"
#include "QORExchangeModelPoint.h"
#include "QORExchangeModelSurface.h"
#include "QORExchangeModelTrimmedSurface.h"
#include "QORExchangeModelWire.h"
#include "QORExchangeResultTable.h"
#include "QORHostIgesTranslator.h"
#include "QORHostLedger.h"
#include "QORHostModule.h"
#include "QORHostStepTranslator.h"
#include "QORHostTranslation.h"
#include "QORIExchangeElement.h"
#include "QORIExchangeInputDocument.h"
#include "QORIExchangeInterface.h"
#include "QORIExchangeOutputDocument.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <iomanip>
#include <map>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Turns one IGES or STEP file into a VRAX file and accounts for what became of the elements handed
// over. QORHostRunImport parses the command's words and loads the module; QORHostImportFile then
// checks the paths, has a translator fill a QORHostTranslation and passes it to RunModule. That
// step installs the run's settings, collects importer statuses through an observer, runs Import
// and then Close, and settles the outcomes in the translation's records. A change in the output
// file's stamp, not a return code, decides whether something was written. The exit status follows
// from that, the ledger and the error text.
constexpr const char* kVRAXLateType = "VRAX";
/// The module's statistics of recovery: faces rebuilt, shells joined.
constexpr int kStatisticRescuedFaces = 20;
constexpr int kStatisticRecoveredShells = 21;
constexpr const char* kVRAXEnding = ".VRAX";

using Clock = std::chrono::steady_clock;
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string Lower(std::string text) {
  // The characters pass through unsigned char because std::tolower is undefined for most negative
  // values, which a non-ASCII byte of a path is where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Gives the ending with its dot, in lower case, or an empty string. A dot before the last slash
// belongs to a folder: "a.b/part" has its dot at 1 and its slash at 3, so it has no ending. The
// result is as long as the ending in the path, which QORHostDefaultImportOutput relies on to cut
// it off.
std::string Ending(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return std::string();
  return Lower(path.substr(dot));
}

// The identity of a file's state: a write renames a new file over it, so the inode changes.
struct FileStamp {
  bool exists = false;
  ino_t inode = 0;
  struct timespec modified = {0, 0};
  bool operator==(const FileStamp& other) const {
    // The time is compared to the nanosecond as well, so a file rewritten in place, which keeps
    // its inode, still counts as changed when its time moved.
    return exists == other.exists && inode == other.inode &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};
FileStamp StampOf(const std::string& path) {
  FileStamp stamp;
  struct stat status;
  // When stat fails the stamp keeps its defaults, so two stamps of an absent file compare equal.
  if (stat(path.c_str(), &status) != 0)
    return stamp;
  stamp.exists = true;
  stamp.inode = status.st_ino;
  stamp.modified = status.st_mtim;
  return stamp;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  // For "/part.VRAX" the slash is at 0 and the part before it would be empty, so the root is named
  // explicitly; "out/part.VRAX" gives "out".
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Statuses the importers record during the import, by the element they were recorded for.
struct StatusWatch {
  // The keys are addresses used for lookup, so Settle finds a status only if the importer recorded
  // it for the same object that the translation's record holds.
  std::map<const QORBaseUnknown*, int> statuses;
  static void Observe(void* context, const QORBaseUnknown* element, int status) {
    // A later status for the same element replaces the earlier one, so Settle judges by the last.
    // The context must be the StatusWatch that was given to SetObserver.
    static_cast<StatusWatch*>(context)->statuses[element] = status;
  }
};

// The VRAX output document of the loaded module, null when there is none.
QORIExchangeInterface_var MakeVRAXDocument() {
  void* made = nullptr;
  // A success code with a null pointer is treated like a failure. The identifier asked for here
  // and the class in the cast below must name the same interface, since the pointer travels as
  // void*.
  if (FAILED(QORCreateLateTypeObject(kVRAXLateType, IID_QORIExchangeInterface, &made)) || !made)
    return QORIExchangeInterface_var();
  return QORIExchangeInterface_var::Adopt(static_cast<QORIExchangeInterface*>(made));
}

// The interface the import loop dispatches a handed element on: the element's kind (a curve's or
// surface's typed interface). Null for an element of another kind.
const IID* HandedInterface(QORBaseUnknown* element) {
  // Curves, surfaces and pcurves are tried first because they name their own typed interface,
  // while a class in the table below maps to one fixed identifier.
  if (auto* curve = dynamic_cast<QORExchangeModelCurve*>(element))
    return &curve->TypedInterface();
  if (auto* surface = dynamic_cast<QORExchangeModelSurface*>(element))
    return &surface->TypedInterface();
  if (auto* pcurve = dynamic_cast<QORExchangeModelPCurve*>(element))
    return &pcurve->TypedInterface();
  struct Kind {
    bool (*is)(QORBaseUnknown*);
    const IID* iid;
  };
  static const Kind kKinds[] = {
      {[](QORBaseUnknown* e) { return dynamic_cast<QORExchangeModelFace*>(e) != nullptr; },
       &IID_QORIExchangeFace},
      {[](QORBaseUnknown* e) { return dynamic_cast<QORExchangeModelShell*>(e) != nullptr; },
       &IID_QORIExchangeShell},
      {[](QORBaseUnknown* e) { return dynamic_cast<QORExchangeModelVolume*>(e) != nullptr; },
       &IID_QORIExchangeVolume},
      {[](QORBaseUnknown* e) { return dynamic_cast<QORExchangeModelEdge*>(e) != nullptr; },
       &IID_QORIExchangeEdge},
      {[](QORBaseUnknown* e) { return dynamic_cast<QORExchangeModelVertex*>(e) != nullptr; },
       &IID_QORIExchangeVertex},
      {[](QORBaseUnknown* e) { return dynamic_cast<QORExchangeModelWire*>(e) != nullptr; },
       &IID_QORIExchangeWire},
      {[](QORBaseUnknown* e) { return dynamic_cast<QORExchangeModelGroup*>(e) != nullptr; },
       &IID_QORIExchangeGroup},
      {[](QORBaseUnknown* e) { return dynamic_cast<QORExchangeModelDitto*>(e) != nullptr; },
       &IID_QORIExchangeDitto},
      {[](QORBaseUnknown* e) { return dynamic_cast<QORExchangeModelPoint*>(e) != nullptr; },
       &IID_QORIExchangePoint},
      {[](QORBaseUnknown* e) {
         return dynamic_cast<QORExchangeModelCoordinateSystem*>(e) != nullptr;
       },
       &IID_QORIExchangeCoordinateSystem},
      {[](QORBaseUnknown* e) {
         return dynamic_cast<QORExchangeModelTrimmedSurface*>(e) != nullptr;
       },
       &IID_QORIExchangeTrimmedSurface},
      {[](QORBaseUnknown* e) { return dynamic_cast<QORExchangeModelCloudPolygon*>(e) != nullptr; },
       &IID_QORIExchangeCloudPolygon},
  };
  // The first match wins, so a class derived from another one in the table would have to stand
  // before it.
  for (const Kind& kind : kKinds)
    if (kind.is(element))
      return kind.iid;
  return nullptr;
}

// Which handed elements have an importer in the module: asked once per element kind, as the
// import loop dispatches on the element's kind.
void MarkElementsWithoutImporter(QORIExchangeInterface* document, QORHostTranslation& translation,
                                 std::map<const QORBaseUnknown*, bool>& hasImporter) {
  // Keyed by the identifier's address, not its value. Null, for an element of no known kind, is a
  // key too and is answered with false.
  std::map<const IID*, bool> byKind;
  for (QORHostRecord& record : translation.Records()) {
    // Skipped records get no entry in hasImporter. Settle takes a missing entry as no evidence
    // against an importer.
    if (record.outcome != QORHostOutcome::Handed || !record.element)
      continue;
    const IID* kind = HandedInterface(record.element.Ptr());
    auto found = byKind.find(kind);
    if (found == byKind.end()) {
      bool answered = false;
      try {
        // The question is put by creating an output element and dropping it at once. If the
        // creation throws, answered stays false and the kind counts as having no importer.
        answered = kind && !document->CreateOutputElement(*kind).IsNull();
      } catch (...) {
        ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      }
      found = byKind.emplace(kind, answered).first;
    }
    hasImporter[record.element.Ptr()] = found->second;
  }
}

// Groups and instances: imported through their members, with no status of their own.
bool IsThroughMembers(QORBaseUnknown* element) {
  return dynamic_cast<QORExchangeModelGroup*>(element) != nullptr ||
         dynamic_cast<QORExchangeModelDitto*>(element) != nullptr;
}

// The exchange options, the conversion kind and the statistics an import runs with, installed
// for its time and removed after it.
class RunSettings {
public:
  explicit RunSettings(const QORHostImportOptions& options) {
    // Without either switch no options object is installed, and whatever options are in force stay
    // as they are.
    if (options.fullTopology || options.groups) {
      auto* exchange = new QORDXExchangeOptions;
      if (options.fullTopology)
        exchange->SetFullTopoMode(1);
      if (options.groups)
        exchange->SetAllowGroups(1);
      QORDXSetOptions(exchange);
      exchange->Release();
      _options = true;
    }
    // An instance that exists already is used and left alone: _conversion stays false, so the
    // destructor does not delete what this object did not create.
    if (options.groups && !QORExchangeConversionType::GetInstance()) {
      QORExchangeConversionType::CreateInstance();
      _conversion = true;
    }
    // The collector is installed by address, so _stats must stay in place until the destructor
    // puts the previous collector back.
    _previousStats = QORDXStats::SetCurrent(&_stats);
  }
  ~RunSettings() {
    // The settings are undone in the reverse of the order they were installed. The previous
    // collector must be back before _stats is destroyed, or the current pointer would dangle.
    QORDXStats::SetCurrent(_previousStats);
    if (_conversion)
      QORExchangeConversionType::DeleteInstance();
    if (_options)
      QORDXSetOptions(nullptr);
  }
  // A copy would remove the settings a second time when destroyed, and the current collector would
  // still be the first object's _stats.
  RunSettings(const RunSettings&) = delete;
  RunSettings& operator=(const RunSettings&) = delete;

  long long Counter(int id) const {
    // A counter that cannot be fetched reads as 0. The cast drops any fraction of the sum.
    QORDXStatsCounter counter;
    if (_stats.GetCounter(id, counter) != S_OK)
      return 0;
    return static_cast<long long>(counter.sum);
  }

private:
  QORDXStats _stats;
  QORDXStats* _previousStats = nullptr;
  bool _options = false;
  bool _conversion = false;
};

// Every handed element's outcome, from the statuses recorded and whether an importer exists.
void Settle(QORHostTranslation& translation, const StatusWatch& watch,
            const std::map<const QORBaseUnknown*, bool>& hasImporter, bool importRan) {
  // The order of the tests is the rule: a recorded failure comes first, then groups and instances,
  // then a missing importer. What is left is Created if Import returned, so an element with an
  // importer and no recorded status counts as created. If Import threw, the same element is
  // NotDone, even with a created status.
  for (QORHostRecord& record : translation.Records()) {
    if (record.outcome != QORHostOutcome::Handed)
      continue;
    const QORBaseUnknown* key = record.element.Ptr();
    auto status = watch.statuses.find(key);
    auto importer = hasImporter.find(key);
    // An exchange wire hands its curves back to be kept one by one: that is its creation.
    const bool curvesKept = status != watch.statuses.end() && status->second == -1 &&
                            dynamic_cast<const QORExchangeModelWire*>(key) != nullptr;
    // For example, a wire with status -1 passes this test and ends as Created when its importer
    // exists and the import ran, while a face with status -1 becomes Failed and keeps -1 for the
    // ledger.
    if (status != watch.statuses.end() && status->second != QORExchangeStatusCreated &&
        !curvesKept) {
      record.outcome = QORHostOutcome::Failed;
      record.status = status->second;
    } else if (importRan && IsThroughMembers(record.element.Ptr())) {
      // A group or an instance makes nothing itself: its members have lines of their own.
      record.outcome = QORHostOutcome::ThroughMembers;
    } else if (importer != hasImporter.end() && !importer->second) {
      record.outcome = QORHostOutcome::NoImporter;
    } else {
      record.outcome = importRan ? QORHostOutcome::Created : QORHostOutcome::NotDone;
    }
  }
}

// A null stream makes this do nothing. The flush shows the line before the long step it announces
// begins.
void Progress(std::ostream* progress, const std::string& text) {
  if (progress)
    *progress << "paxdrel: " << text << '\n' << std::flush;
}

// The import proper, once the file is translated: Import and Close on a new VRAX document.
void RunModule(QORHostImportReport& report, std::ostream* progress,
               const QORHostImportOptions& options) {
  // Declared first so that it is destroyed last: the document pointers below are released while
  // the options and the conversion kind are still installed.
  RunSettings settings(options);
  QORIExchangeInterface_var document = MakeVRAXDocument();
  // One document is driven through two interfaces: InitializeAsOutput goes through document, while
  // Initialize, Import and Close go through output. Both pointers are therefore checked before
  // use.
  QORIExchangeOutputDocument_var output(document);
  QORHostTranslation& translation = *report.translation;
  QORIExchangeInputDocument_var input(translation.Document());
  if (!document || !output || !input) {
    report.error = "the module offers no VRAX document";
    return;
  }
  std::map<const QORBaseUnknown*, bool> hasImporter;
  MarkElementsWithoutImporter(document.Ptr(), translation, hasImporter);

  // Taken before the document is initialised, so that a write during the import or the closing
  // shows as a difference afterwards.
  const FileStamp before = StampOf(report.outputPath);
  StatusWatch watch;
  bool importRan = false;
  const Clock::time_point importStart = Clock::now();
  // The result table now holds the address of a local variable. The observer has to be removed
  // before watch goes out of scope, which is why the catch below does not return.
  QORExchangeResultTable::Get().SetObserver(&StatusWatch::Observe, &watch);
  try {
    output->Initialize();
    // Requires a path that ends in ".VRAX", which QORHostImportFile has checked. "out/part.VRAX"
    // is passed on as "out/part".
    const std::string base =
        report.outputPath.substr(0, report.outputPath.size() - std::strlen(kVRAXEnding));
    document->InitializeAsOutput(QORUnicodeString(base.c_str()));
    Progress(progress, "importing into " + report.outputPath);
    output->Import(input.Ptr());
    // Reached only when Import returned; after an exception it stays false and Settle reports
    // nothing as Created.
    importRan = true;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    report.error = "the import stopped: " + std::string(error->GetNLSDiagnostic().ConvertToChar());
  }
  QORExchangeResultTable::Get().SetObserver(nullptr, nullptr);
  report.importSeconds = SecondsSince(importStart);
  // Outcomes are settled before Close, so they describe the conversion alone. A failure to write
  // shows in error and written instead.
  Settle(translation, watch, hasImporter, importRan);

  const Clock::time_point writeStart = Clock::now();
  try {
    Progress(progress, "writing " + report.outputPath);
    // Close is called after a stopped import too. Its own error is kept only when there is none
    // yet, so the first cause is the one reported.
    output->Close();
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    if (report.error.empty())
      report.error = "writing failed: " + std::string(error->GetNLSDiagnostic().ConvertToChar());
  }
  report.writeSeconds = SecondsSince(writeStart);
  // The counters are read after Close, so what Close adds to them is included, and while settings
  // still holds the collector.
  report.rescuedFaces = settings.Counter(kStatisticRescuedFaces);
  report.recoveredShells = settings.Counter(kStatisticRecoveredShells);
  const FileStamp after = StampOf(report.outputPath);
  // Existence alone proves nothing: an older part.VRAX left untouched by a failed write has the
  // same stamp before and after, and written stays false.
  report.written = after.exists && !(after == before);
}
} // namespace

// These are defined here rather than in the header because the report owns a QORHostTranslation
// through unique_ptr, and destroying it needs the complete type, which the header only declares.
QORHostImportReport::QORHostImportReport() = default;
QORHostImportReport::~QORHostImportReport() = default;
QORHostImportReport::QORHostImportReport(QORHostImportReport&&) noexcept = default;
QORHostImportReport& QORHostImportReport::operator=(QORHostImportReport&&) noexcept = default;

std::unique_ptr<QORHostTranslator> QORHostTranslatorFor(const std::string& path) {
  const std::string ending = Ending(path);
  if (ending == ".igs" || ending == ".iges")
    return std::make_unique<QORHostIgesTranslator>();
  if (ending == ".stp" || ending == ".step")
    return std::make_unique<QORHostStepTranslator>();
  return nullptr;
}

std::string QORHostDefaultImportOutput(const std::string& inputPath) {
  const std::string ending = Ending(inputPath);
  // "dir/part.STEP" has an ending of 5 characters, so "dir/part" is kept and becomes
  // "dir/part.VRAX". A path without an ending is kept whole and extended.
  return inputPath.substr(0, inputPath.size() - ending.size()) + kVRAXEnding;
}

QORHostImportReport QORHostImportFile(const std::string& inputPath, const std::string& outputPath,
                                      std::ostream* progress, const QORHostImportOptions& options) {
  QORHostImportReport report;
  report.inputPath = inputPath;
  report.outputPath = outputPath;
  report.exitStatus = QORHostImportNoFile;
  std::unique_ptr<QORHostTranslator> translator = QORHostTranslatorFor(inputPath);
  if (!translator) {
    report.error = "not an IGES (.igs, .iges) or STEP (.stp, .step) file";
    return report;
  }
  report.format = translator->Format();
  const std::size_t ending = std::strlen(kVRAXEnding);
  // The length is tested first so that the subtraction cannot wrap around; it also refuses a bare
  // ".VRAX". The comparison respects case, so "part.vrax" is refused.
  if (outputPath.size() <= ending ||
      outputPath.compare(outputPath.size() - ending, ending, kVRAXEnding) != 0) {
    report.error = "the output " + outputPath + " does not end in " + kVRAXEnding;
    return report;
  }
  // The folder must be writable because the new file is renamed into it. An existing output is
  // tested as well, since a rename depends on the folder's permission and would replace even a
  // read-only file.
  if (access(FolderOf(outputPath).c_str(), W_OK) != 0 ||
      (access(outputPath.c_str(), F_OK) == 0 && access(outputPath.c_str(), W_OK) != 0)) {
    report.error = "no permission to write " + outputPath;
    return report;
  }

  // Created before the translation starts, so that after a failed read the report still holds the
  // translator's record and can be printed.
  report.translation = std::make_unique<QORHostTranslation>();
  Progress(progress, "reading " + inputPath);
  if (!translator->Translate(inputPath, *report.translation)) {
    report.error = report.translation->Error();
    return report;
  }
  RunModule(report, progress, options);

  if (report.written) {
    std::string error;
    // A file that was written but cannot be read back sets the error, which turns the exit status
    // below into QORHostImportIncomplete.
    if (!QORHostMeasureVRAXFile(outputPath, report.measures, error) && report.error.empty())
      report.error = "the written file cannot be read back: " + error;
  }
  const QORHostLedger ledger(*report.translation);
  const int created = ledger.Count(QORHostOutcome::Created);
  // With a file written, the status is 0 for a complete ledger and no error, else 2. Without one
  // it is 2 if nothing was created and no error was raised, else it stays 1. So one failed face
  // beside a written file gives 2, and an exception from Close that leaves no file gives 1.
  if (report.written) {
    report.exitStatus =
        ledger.Complete() && report.error.empty() ? QORHostImportComplete : QORHostImportIncomplete;
    if (report.exitStatus != QORHostImportComplete && report.error.empty())
      report.error = "some elements were not converted (see the ledger)";
    return report;
  }
  if (report.error.empty() && created == 0) {
    // The import answers success even when no element converted; the module then writes no
    // file. That is the elements' failure, which the ledger names, not an unreadable input.
    report.exitStatus = QORHostImportIncomplete;
    report.error = "no element could be converted, so nothing was written to " + outputPath;
    return report;
  }
  // With no error so far, at least one element counts as Created here, yet the output file did not
  // change.
  if (report.error.empty())
    report.error = "the module wrote no file " + outputPath;
  return report;
}

void QORHostPrintImportReport(const QORHostImportReport& report, std::ostream& out) {
  // An import refused before reading has no translation and prints nothing here; its reason is in
  // error, which QORHostRunImport writes to err.
  if (!report.translation)
    return;
  const QORHostTranslation& translation = *report.translation;
  const QORHostLedger ledger(translation);
  out << "Import of " << report.inputPath << " (" << report.format << ", "
      << translation.EntityCount() << " entities; unit " << translation.Units().ToMillimetre()
      << " mm, tolerance " << translation.Units().Tolerance() << " mm)\n";
  out << "Ledger:\n";
  ledger.Print(out);
  out << "Recovery: " << report.rescuedFaces << " faces rescued, " << report.recoveredShells
      << " shells recovered\n";
  if (!report.written) {
    out << "Written: nothing\n";
  } else {
    const QORHostMeasures& m = report.measures;
    out << "Written: " << report.outputPath << '\n'
        << "  bodies " << m.bodies << ", shells " << m.closedShells + m.openShells << " ("
        << m.closedShells << " closed, " << m.openShells << " open), faces " << m.faces << " ("
        << m.validFaces << " valid)\n"
        << "  area " << m.area << " mm2, volume of the closed shells " << m.volume << " mm3\n";
    if (m.hasBox)
      out << "  box (" << m.low[0] << ", " << m.low[1] << ", " << m.low[2] << ") to (" << m.high[0]
          << ", " << m.high[1] << ", " << m.high[2] << ")\n";
  }
  // Times are printed with three decimals, so 0.0126 s reads as 0.013.
  out << std::fixed << std::setprecision(3) << "Times: parse " << translation.parseSeconds
      << " s, mapping " << translation.mappingSeconds << " s, import " << report.importSeconds
      << " s, write " << report.writeSeconds << " s\n"
      << std::defaultfloat;
}

int QORHostRunImport(int argc, const char* const* args, const std::string& defaultModule,
                     std::ostream& out, std::ostream& err) {
  std::string input, output, modulePath = defaultModule;
  QORHostImportOptions options;
  const char* const usage = "usage: paxdrel import [--module PATH] [--full-topology] [--groups] "
                            "FILE.igs|FILE.stp [-o OUT.VRAX]\n";
  for (int i = 0; i < argc; ++i) {
    // A null word becomes empty, matches no branch and ends in the usage line. So does a second
    // file name, because input is already filled, and a final "-o" or "--module" with no value
    // after it.
    const std::string word = args[i] ? args[i] : "";
    if (word == "--full-topology") {
      options.fullTopology = true;
    } else if (word == "--groups") {
      options.groups = true;
    } else if ((word == "-o" || word == "--module") && i + 1 < argc && args[i + 1]) {
      (word == "-o" ? output : modulePath) = args[++i];
    } else if (input.empty() && !word.empty() && word[0] != '-') {
      input = word;
    } else {
      err << usage;
      return QORHostImportNoFile;
    }
  }
  if (input.empty()) {
    err << usage;
    return QORHostImportNoFile;
  }
  if (output.empty())
    output = QORHostDefaultImportOutput(input);
  // The module has to be loaded before the import, because loading registers the classes from
  // which MakeVRAXDocument obtains its document.
  QORHostModule module(modulePath);
  if (!module.IsLoaded()) {
    err << "paxdrel: " << module.Error() << '\n';
    return QORHostImportNoFile;
  }
  // When standard error is redirected, progress is null and the import runs without progress
  // lines; the final reason is still written to err.
  std::ostream* progress = isatty(STDERR_FILENO) ? &err : nullptr;
  QORHostImportReport report = QORHostImportFile(input, output, progress, options);
  // The report is printed for a failed import as well, so the ledger can be read beside the
  // one-line reason.
  QORHostPrintImportReport(report, out);
  if (!report.error.empty())
    err << "paxdrel: " << input << ": " << report.error << '\n';
  return report.exitStatus;
}
