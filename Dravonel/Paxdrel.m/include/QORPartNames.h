// The module's shared names: its message catalogues, message levels, element statuses and
// datum-feature types, used by name wherever the module and its tests speak of them.
#pragma once

/// Catalogues of the messages the module sends through the exchange framework's sink.
namespace QORPartCatalog {
/// Messages of the import side (importers and document engines).
constexpr const char* kImport = "QORImportIntoBrastin";
/// Messages of the export side (exported objects, the checker behaviour).
constexpr const char* kExport = "QORExportFromBrastin";
/// Messages of a user interruption.
constexpr const char* kUserInterruption = "QORIgesImport";
} // namespace QORPartCatalog

/// Message levels. A road sends a keyed message only when the sink's current level is at least
/// the message's level, and sends that level with it (kAlways for a message sent at any level).
/// Numbered detail texts ("[7750] - ...") are sent at kTexts.
namespace QORPartMessageLevel {
constexpr int kAlways = 0;
/// Informations of a document and errors of the checker.
constexpr int kInfo = 1;
/// Errors and warnings of the importers, counts of the document's cleaning.
constexpr int kErrors = 2;
/// Detail messages of the importers.
constexpr int kDetails = 3;
/// Numbered detail texts, and texts to the external handler.
constexpr int kTexts = 4;
} // namespace QORPartMessageLevel

/// Element statuses an importer records for its input in the exchange framework's result table
/// (read back with GetSpecialStatus; 0 means nothing recorded). The platform's result table keeps
/// its own names for the same integers.
namespace QORPartStatus {
constexpr int kCreated = 1;
/// Degenerate, or failed.
constexpr int kDegenerate = 2;
constexpr int kNotSupported = 3;
/// Not supported, the second kind.
constexpr int kNotSupportedOther = 4;
/// Outside the model size.
constexpr int kOutsideModelSize = 5;
/// Invalid data.
constexpr int kInvalid = 6;
} // namespace QORPartStatus

/// Datum-feature types: the integer passed with a body to the document engine's datum-feature
/// operations.
namespace QORPartDatumType {
/// No type: no body, or a body without domains.
constexpr int kNone = 0;
constexpr int kVolume = 1;
/// A shell that must be closed into a volume.
constexpr int kClosedShell = 2;
/// An open shell, also a body of dimension 3 made from a single element.
constexpr int kOpenShell = 3;
constexpr int kSurface = 4;
constexpr int kWire = 5;
constexpr int kPoint = 6;
} // namespace QORPartDatumType
