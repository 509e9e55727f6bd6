// The host's import of a foreign CAD file: translator, the module's VRAX output document, ledger.
#pragma once

#include "QORHostShapeMeasure.h"

#include <iosfwd>
#include <memory>
#include <string>

class QORHostTranslation;
class QORHostTranslator;

/// Exit statuses of `paxdrel import`.
enum QORHostImportExit {
  QORHostImportComplete = 0,  ///< the file was written and every element was created
  QORHostImportNoFile = 1,    ///< nothing could be written: unreadable input, no module, no access
  QORHostImportIncomplete = 2 ///< the input was imported but some elements failed (or all did)
};

/// How the module imports: the exchange options the host installs for the run.
struct QORHostImportOptions {
  /// `--full-topology`: the faces of each shell are imported one by one and sewn into volumes
  /// (the options' FullTopoMode 1).
  bool fullTopology = false;
  /// `--groups`: groups make selection sets where the document keeps them (AllowGroups 1).
  bool groups = false;
};

/// What one import did.
struct QORHostImportReport {
  std::string inputPath;
  std::string outputPath;
  std::string format;
  /// The translator's record of every entity, settled by the import. Null when no translator
  /// fits the file's name.
  std::unique_ptr<QORHostTranslation> translation;
  /// Whether the import wrote (or replaced) the output file.
  bool written = false;
  /// What the written file holds, measured by the kernel (zero when nothing was written).
  QORHostMeasures measures;
  double importSeconds = 0.0;
  double writeSeconds = 0.0;
  /// Faces the module's recovery rebuilt, and shells it joined, during the import.
  long long rescuedFaces = 0;
  long long recoveredShells = 0;
  int exitStatus = QORHostImportNoFile;
  /// The one line for standard error when the import did not complete (empty otherwise).
  std::string error;

  QORHostImportReport();
  ~QORHostImportReport();
  QORHostImportReport(QORHostImportReport&&) noexcept;
  QORHostImportReport& operator=(QORHostImportReport&&) noexcept;
};

/// The translator for path by its ending (".igs", ".iges", ".stp", ".step", any case); null for
/// another ending.
std::unique_ptr<QORHostTranslator> QORHostTranslatorFor(const std::string& path);

/// The default output of inputPath: the same folder and name with ".VRAX" for the ending.
std::string QORHostDefaultImportOutput(const std::string& inputPath);

/// Imports inputPath into outputPath (ending in ".VRAX") through the VRAX output document the
/// loaded module registered: translates the file, hands the input document to Import, closes the
/// document (which writes the file atomically), settles every handed element's outcome from the
/// statuses the importers recorded, and measures the written file with the kernel. progress
/// (null for none) receives progress lines. Never throws; the report says what happened.
QORHostImportReport QORHostImportFile(const std::string& inputPath, const std::string& outputPath,
                                      std::ostream* progress = nullptr,
                                      const QORHostImportOptions& options = {});

/// Writes the ledger, what the written file holds and the time of each phase.
void QORHostPrintImportReport(const QORHostImportReport& report, std::ostream& out);

/// `paxdrel import FILE [-o OUT.VRAX] [--module PATH] [--full-topology] [--groups]`: args are the
/// words after "import",
/// defaultModule the module used without --module. Prints the report on out, progress on err
/// when err is a terminal, and the one-line reason on err when the import did not complete.
/// Returns the exit status (QORHostImportExit), 1 also for bad arguments (with the usage line).
int QORHostRunImport(int argc, const char* const* args, const std::string& defaultModule,
                     std::ostream& out, std::ostream& err);
