// The diagnostic dump of imported faces: dump state, cause table, face records and their files.
#include "QORPartFaceSpy.h"

#include "QOREnvironment.h"
#include "QORFile.h"
#include "QORIExchangeOptions.h"
#include "QORMathPoint2D.h"
#include "QORPartShellSpy.h"
#include "QORPartTools.h"
#include "QORUnicodeString.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

using Spy = QORPartFaceSpy;

// Gathers what happened to a face during import in a record and writes it as a text file.
// QORDXHRXInfoInit reads the dump level and base path from the environment and the document name,
// and NewForFace or NewForSurface makes the record current. The static setters write into that
// current record and do nothing without one. AllocateLoops and SetNbEdges must come before the
// loop and edge data, because NextLoop and NextEdge only move a position through what those two
// made. Dump finally turns a record into text, and Free deletes it.
struct Cause {
  const char* text;
  // GetWeight takes the highest weight among a record's causes, and Dump picks the file ending
  // from it.
  int weight;
};

// The texts are written as they stand; some end with a blank.
const Cause kCauses[Spy::kCauseCount] = {
    {"<UN> Cause d'echec indeterminee", 2},                                              // 0
    {"<NRP> Pas de resultat du posage ou de la projection pour au moins une courbe", 2}, // 1
    {"<SU> Type de surface non traite", 2},                                              // 2
    {"<LO> Frontiere 2D ouverte (Tolerance Standard)", 0},                               // 3
    {"<NS> Pas de surface HRX creee par R2I7Duduvo", 2},                                 // 4
    {"<NPC> Pas de pcurves creees pour une frontiere", 2},                               // 5
    {"<AEX> Arret du traitement sur exception", 2},                                      // 6
    {"<CNS> Type de courbe non supporte", 2},                                            // 7
    {"<NCC> Pas de courbe 3D creee pour une arete", 2},                                  // 8
    {"<LO3D> Frontiere 3D ouverte (Tolerance Standard)", 0},                             // 9
    {"<M2Y7> Echec de la creation M2Y7", 2},                                             // 10
    {"<M2TRF> Echec du transfert M2Y7", 2},                                              // 11
    {"<CHK> Face invalide au check", 2},                                                 // 12
    {"<OLU> Outer loop undefined", 0},                                                   // 13
    {"<NUPCCS> No Use PCurve Because Canonical Surface", 2},                             // 14
    {"<INVPCV1> Invalid PCurve (pb couture)", 2},                                        // 15
    {"<EXP> Exception levee dans la projection", 2},                                     // 16
    {"<EPPC> Erreur dans la projection de point sur courbe", 2},                         // 17
    {"<CONIC> Hyperbole ou Parabole detectee pour une edge ", 2},                        // 18
    {"<LOF> Frontiere 2D ouverte (Tolerance Fichier)", 1},                               // 19
    {"<LO3DF> Frontiere 3D ouverte (Tolerance Fichier)", 1},                             // 20
    {"<PIC> Pb sur l'Ext des Crv 3D et 2D ou Crv 2D non Continues", 2},                  // 21
    {"<UNF> Face non supportee", 2},                                                     // 22
    {"<M2TRFI> Face transferee incomplete dans M2Y7", 2},                                // 23
    {"<FBOR> Face avec mauvaise orientation Face/Surface (ou loops)", 1},                // 24
    {"<THINF> Face fine", 1},                                                            // 25
    {"<INVOR> Face avec orientation incoherente", 1},                                    // 26
    {"<SHARPF> Face pointue", 1},                                                        // 27
    {"<LOE> Frontiere 2D ouverte (Tolerance de rejet)", 2},                              // 28
    {"<LO3DE> Frontiere 3D ouverte (Tolerance de rejet)", 2},                            // 29
    {"<CSMF> Closed Shell Mono Face", 1},                                                // 30
};

// The bounds that keep a dump's names and files small whatever the input.
constexpr std::size_t kMaxBasePath = 4096;
// Bounds the prefix and document part only; Dump still adds an underscore, the record's name and
// the ending, so the final file name is longer.
constexpr std::size_t kMaxNameComponent = 200;
const char* const kPartExtension = ".QORPart";

// The module-wide dump state. The module runs on the host's one calling thread.
int gLevel = 0;
// Make copies the path into the record, so a later Init or Clean does not move the dump of a
// record that already exists. gLevel is not copied and is read when the dump is written.
std::string gBasePath;
bool gHasBasePath = false;
QORPartFaceSpy* gCurrent = nullptr;
int gAutoCounter = 1;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The separator a folder uses: a backslash when it has one and no slash, else a slash.
char SeparatorOf(const std::string& folder) {
  // "C:\dumps" gets a backslash. "/tmp/x" gets a slash, as does a folder that mixes both or has
  // neither.
  return folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos ? '\\'
                                                                                         : '/';
}

// A name component no text can turn into a path: only 0-9, A-Z, a-z, '.', '_' and '-' are kept
// (others become '_'), and a component of dots only ("." and "..") becomes "_".
std::string SafeComponent(const std::string& text) {
  // Works byte by byte, so a character of two bytes in UTF-8 becomes two underscores. "a b/c"
  // gives "a_b_c".
  std::string safe = text;
  bool dotsOnly = true;
  for (char& c : safe) {
    const bool kept = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                      c == '.' || c == '_' || c == '-';
    if (!kept)
      c = '_';
    if (c != '.')
      dotsOnly = false;
  }
  // An empty text stays empty, which lets BuildBasePath tell a missing prefix from a real one.
  if (!safe.empty() && dotsOnly)
    return "_";
  return safe;
}

bool EndsWith(const std::string& text, const char* tail) {
  const std::string end(tail);
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The dgc prefix of the exchange options, empty when there is none.
std::string DgcPrefix() {
  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  if (!options)
    return std::string();
  QORUnicodeString prefix;
  if (FAILED(options->GetPrefixForDgc(prefix)) || prefix.IsNull())
    return std::string();
  // The characters are copied into the returned string before prefix is destroyed.
  return prefix.ConvertToChar();
}

// The dump base path of document name: the folder (QORReport's, else the name's own, both as
// configured), then the name's last component without ".QORPart", behind the dgc prefix and an
// underscore. False when the result is empty or too long.
bool BuildBasePath(const std::string& document, std::string& path) {
  // For "/data/wheel.QORPart" and the prefix "A1" the result is "/data/A1_wheel"; with QORReport
  // set to "/tmp" it is "/tmp/A1_wheel".
  std::string::size_type last = std::string::npos;
  for (std::string::size_type i = document.size(); i-- > 0;)
    if (IsSeparator(document[i])) {
      last = i;
      break;
    }
  // The folder keeps its last separator, because the component is joined to it directly at the
  // end. A name without a separator gives an empty folder and so a relative path.
  std::string folder = last == std::string::npos ? std::string() : document.substr(0, last + 1);
  std::string name = last == std::string::npos ? document : document.substr(last + 1);

  // An empty QORReport would put the dumps at the root of the file system: it counts as unset.
  const char* report = QORGetEnv("QORReport");
  if (report && *report) {
    folder = report;
    if (!IsSeparator(folder.back()))
      folder += SeparatorOf(folder);
  }
  // The extension is cut before the name is cleaned and shortened, and the comparison is
  // case-sensitive.
  if (EndsWith(name, kPartExtension))
    name.resize(name.size() - std::string(kPartExtension).size());
  name = SafeComponent(name);

  const std::string prefix = SafeComponent(DgcPrefix());
  std::string component = name;
  if (!prefix.empty())
    component = name.empty() ? prefix : prefix + "_" + name;
  // SafeComponent has left ASCII characters only, so the cut cannot split a multi-byte character.
  if (component.size() > kMaxNameComponent)
    component.resize(kMaxNameComponent);

  path = folder + component;
  return !path.empty() && path.size() <= kMaxBasePath;
}

// A private copy of a foreign type text, cut at its bound, control characters as blanks.
std::optional<std::string> TypeCopy(const char* text) {
  if (!text)
    return std::nullopt;
  // strnlen stops at the bound, so a long text is not read past it. The copy can throw bad_alloc,
  // which the setters that call this catch.
  std::string copy(text, strnlen(text, Spy::kMaxTypeText));
  // A line break inside a type name would otherwise split a line of the dump. The cast keeps bytes
  // of 0x80 and above from counting as negative and being blanked.
  for (char& c : copy)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      c = ' ';
  return copy;
}

// Appends value to a growable array, which stops at its bound; a failed growth drops the value.
template <class T>
void Grow(std::vector<T>& array, const T& value) {
  // Values past the bound are dropped without a sign to the caller, so the first ones are those
  // that are kept.
  if (array.size() >= static_cast<std::size_t>(Spy::kMaxGrowable))
    return;
  try {
    array.push_back(value);
  } catch (const std::bad_alloc&) {
  }
}

// text += the printf form of format (bounded by vsnprintf).
void Put(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Put(std::string& text, const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  const int size = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (size < 0)
    return;
  // vsnprintf returns the length the text needs without its terminator, so up to 511 characters
  // fit the buffer. A text of 600 takes the road below: 601 bytes are reserved, the text is
  // printed again and the terminator is cut off.
  if (static_cast<std::size_t>(size) < sizeof buffer) {
    text.append(buffer, static_cast<std::size_t>(size));
    return;
  }
  std::string large(static_cast<std::size_t>(size) + 1, '\0');
  // The first vsnprintf used up the argument list, so it has to be started again for the second
  // pass.
  va_start(args, format);
  std::vsnprintf(&large[0], large.size(), format, args);
  va_end(args);
  large.resize(static_cast<std::size_t>(size));
  text += large;
}

void PutEdge(std::string& text, const Spy::EdgeRecord& edge) {
  // A deleted edge ends here, so curve types and p-curves recorded for it before or after the
  // deletion are not shown.
  if (edge.deleted) {
    text += "  Arete supprimee\n\n";
    return;
  }
  if (edge.inputCurveType)
    Put(text, "  Type (d'entree) de la courbe: %s\n", edge.inputCurveType->c_str());
  else
    text += "  Type (d'entree) de la courbe: inconnu\n";
  if (edge.hrxCurveType)
    Put(text, "  Type des courbes HRX: %s\n", edge.hrxCurveType->c_str());
  else
    text += "  Type des courbes HRX: inconnu\n";
  Put(text, "  Nombre de courbes 3D creees: %d\n", edge.nb3DCurves);
  // Values other than 1 and -1 print no line, here and for the orientation in the loop.
  if (edge.orientationOnCurve == 1)
    text += "  Meme orientation que la courbe support\n";
  else if (edge.orientationOnCurve == -1)
    text += "  Orientation inverse par rapport a la courbe support\n";
  if (edge.orientationInLoop == 1)
    text += "  Arete prise FORWARD dans la frontiere\n";
  else if (edge.orientationInLoop == -1)
    text += "  Arete prise REVERSED dans la frontiere\n";

  for (const Spy::PCurveRecord& pcurve : edge.pcurves) {
    switch (pcurve.method) {
    case Spy::kMethodNone:
      text += "    Pas de PCurve calculee: ";
      // For a record without a p-curve, partial holds the 2 or 3 set by AddNoPCurveRecord instead
      // of telling partial from total.
      if (pcurve.partial == 2)
        Put(text, " courbe 3D ponctuelle de longueur: %lf", pcurve.length);
      else if (pcurve.partial == 3)
        Put(text, " courbe 3D de longueur: %lf", pcurve.length);
      break;
    case Spy::kMethodConfusion:
      text += "    Pcurve par confusion: ";
      break;
    case Spy::kMethodProjection:
      text += "    Pcurve par projection: ";
      break;
    case Spy::kMethodIntersection:
      text += "    Pcurve par intersection: ";
      break;
    case Spy::kMethodLayDown:
      text += "    Pcurve par posage: ";
      break;
    default:
      break;
    }
    if (pcurve.method != Spy::kMethodNone) {
      text += pcurve.partial ? "(partielle) " : "(totale) ";
      Put(text, "Start: (%lf ; %lf) End: (%lf ; %lf)", pcurve.startU, pcurve.startV, pcurve.endU,
          pcurve.endV);
    }
    if (pcurve.method != Spy::kMethodConfusion) {
      if (pcurve.hasInitialPoint)
        Put(text, "Point d'init: (%lf ; %lf)", pcurve.initU, pcurve.initV);
      else
        text += "Sans point d'init ";
    }
    text += "\n";
  }
}

void PutBoundary(std::string& text, const Spy::BoundaryRecord& boundary) {
  Put(text, "Nombre d'aretes: %d\n", boundary.edgeCount);
  // AddLoopCause lets in known codes only, so CauseText does not return null for the %s.
  for (int code : boundary.causes)
    Put(text, "%s\n", Spy::CauseText(code));
  if (boundary.largestHole3D != 0.0)
    Put(text, "Le plus grand trou 3D = %lf\n", boundary.largestHole3D);
  if (boundary.largestHole2D != 0.0)
    Put(text, "Le plus grand trou 2D = %lf\n", boundary.largestHole2D);
  // edges holds one record more than edgeCount, and this bound keeps the spare one out of the
  // listing.
  for (int k = 0; k < boundary.edgeCount && k < static_cast<int>(boundary.edges.size()); ++k) {
    Put(text, "\n  Arete No : %d\n", k);
    PutEdge(text, boundary.edges[static_cast<std::size_t>(k)]);
  }
}

// The failure origin after cause code: lay-down, input data or M2 engine.
int OriginAfter(int code, int origin) {
  // Input data, once set, stays: the other cases replace an unknown origin, and lay-down also
  // replaces M2. Codes 11, 1, 2 and 11 in turn lead from unknown to M2, lay-down, input data and
  // again input data.
  switch (code) {
  case 1:
  case 19:
  case 21:
    return origin == Spy::kOriginUnknown || origin == Spy::kOriginM2 ? Spy::kOriginLayDown : origin;
  case 2:
  case 4:
  case 6:
  case 7:
  case 17:
  case 20:
  case 22:
    return Spy::kOriginInputData;
  case 11:
  case 23:
    return origin == Spy::kOriginUnknown ? Spy::kOriginM2 : origin;
  default:
    return origin;
  }
}

bool IsCause(int code) { return code >= 0 && code < Spy::kCauseCount; }

// Dump levels: an OK face is written at 4 and 5; the details come at 1, 2 and 5.
bool WritesOkFaces(int level) { return level == 4 || level == 5; }
// Other non-zero levels, such as 3, still write failed faces, but without the part on boundaries
// and edges.
bool WritesDetails(int level) { return level == 1 || level == 2 || level == 5; }

} // namespace

// --- Dump state
// ------------------------------------------------------------------------------------

void QORDXHRXInfoInit(const char* fileName) {
  if (!fileName)
    return;
  // Without DXDUMPHRX the call changes nothing, so a level and path from an earlier call stay in
  // force.
  const char* value = QORGetEnv("DXDUMPHRX");
  if (!value)
    return;
  // "5" gives level 5 and "0" switches the dump off, while a value that does not start with a
  // digit, such as "yes", counts as 1.
  gLevel = QORPartTools::StartsWithDigit(value) ? QORPartTools::LeadingInteger(value) : 1;
  std::string path;
  gHasBasePath = BuildBasePath(fileName, path);
  gBasePath = gHasBasePath ? path : std::string();
}

// The level and the current record stay as they are. Records made after this have no base path, so
// they can still be filled but Dump skips them.
void QORDXHRXInfoClean() {
  gBasePath.clear();
  gHasBasePath = false;
}

int QORDXHRXGetDumpLevel() { return gLevel; }

// The pointer belongs to the module's string and must not be kept across the next Init or Clean.
const char* QORDXHRXGetBasePath() { return gHasBasePath ? gBasePath.c_str() : nullptr; }

void QORDXHRXInfoResetForTest() {
  gLevel = 0;
  gBasePath.clear();
  gHasBasePath = false;
  gCurrent = nullptr;
  gAutoCounter = 1;
  QORPartShellSpy::DeleteCurrent();
}

// --- Cause table
// -----------------------------------------------------------------------------------

const char* QORPartFaceSpy::CauseText(int code) {
  return IsCause(code) ? kCauses[code].text : nullptr;
}

// The -1 for an unknown code lies below the 0 that GetWeight starts from, so it cannot raise a
// face's weight.
int QORPartFaceSpy::CauseWeight(int code) { return IsCause(code) ? kCauses[code].weight : -1; }

// --- Records
// ---------------------------------------------------------------------------------------

void QORPartFaceSpy::SetCurrent(QORPartFaceSpy* record) { gCurrent = record; }

QORPartFaceSpy* QORPartFaceSpy::GetCurrent() { return gCurrent; }

bool QORPartFaceSpy::IsRecording() { return gLevel != 0 && gCurrent; }

QORPartFaceSpy* QORPartFaceSpy::Make(long identifier, bool forSurface) {
  // Failure to get memory gives a null record instead of an exception, so an import goes on
  // without its dump. The catch below deletes the half-filled record for the same reason.
  QORPartFaceSpy* record = new (std::nothrow) QORPartFaceSpy;
  if (!record)
    return nullptr;
  try {
    record->_hasBasePath = gHasBasePath;
    record->_basePath = gBasePath;
    std::string name;
    // Identifiers from 1 up become the name; others get "auto1", "auto2" and so on. Two records
    // with the same identifier and base path share a name and so can write to the same file.
    if (identifier >= 1)
      Put(name, "%ld", identifier);
    else
      Put(name, "auto%d", gAutoCounter++);
    record->_name = name;
    record->_causes.reserve(10);
  } catch (const std::bad_alloc&) {
    delete record;
    return nullptr;
  }
  record->_madeForSurface = forSurface;
  return record;
}

// The former current record is not deleted here; whoever made it must still pass it to Free. When
// no record can be made gCurrent becomes null, and the setters then do nothing.
QORPartFaceSpy* QORPartFaceSpy::NewForFace(long identifier) {
  gCurrent = Make(identifier, false);
  return gCurrent;
}

QORPartFaceSpy* QORPartFaceSpy::NewForSurface(long identifier) {
  // A surface record that is still current is deleted here, so a pointer from an earlier
  // NewForSurface must not be used after the next call. Face records are left to their makers.
  if (gCurrent && gCurrent->_madeForSurface)
    Free(gCurrent);
  gCurrent = Make(identifier, true);
  return gCurrent;
}

void QORPartFaceSpy::Free(QORPartFaceSpy* record) {
  if (!record)
    return;
  // Cleared before the delete, so that the setters cannot write into a freed record.
  if (record == gCurrent)
    gCurrent = nullptr;
  delete record;
}

void QORPartFaceSpy::SetSurfaceTypeName(const char* name) {
  if (!gCurrent)
    return;
  try {
    gCurrent->_surfaceType = TypeCopy(name);
  } catch (const std::bad_alloc&) {
    // The dump shows a type that could not be copied as "inconnu", as it does a null name.
    gCurrent->_surfaceType.reset();
  }
}

void QORPartFaceSpy::SetNbC2Surfaces(int count) {
  if (gCurrent)
    gCurrent->_nbC2Surfaces = count;
}

void QORPartFaceSpy::SetTolerance(double tolerance) {
  if (gCurrent)
    gCurrent->_tolerance = tolerance;
}

void QORPartFaceSpy::SetReversed() {
  if (gCurrent)
    gCurrent->_reversed = 1;
}

void QORPartFaceSpy::SetParamArea(double area) {
  if (gCurrent)
    gCurrent->_paramArea = area;
}

void QORPartFaceSpy::SetGap(double value, int edgePosition, int kind) {
  if (!gCurrent)
    return;
  // The kind chooses the sentence that Text prints for the gap; a second call replaces the first
  // gap.
  gCurrent->_gapValue = value;
  gCurrent->_gapEdge = edgePosition;
  gCurrent->_gapKind = kind;
}

void QORPartFaceSpy::Append(int code) {
  if (!IsCause(code))
    return;
  Grow(_causes, code);
  // The origin follows the code even when Grow dropped it at its bound. Repeated codes are kept
  // and print one line each.
  _failureOrigin = OriginAfter(code, _failureOrigin);
}

void QORPartFaceSpy::AddCause(int code) {
  if (gCurrent)
    gCurrent->Append(code);
}

void QORPartFaceSpy::AllocateLoops(int count) {
  if (!gCurrent)
    return;
  QORPartFaceSpy& record = *gCurrent;
  // Drops the boundaries of an earlier call with their edges, so this must come before any loop
  // data. A count that is negative or too large leaves the face without boundaries, and loop and
  // edge setters then do nothing.
  record._boundaries.clear();
  record._boundaries.shrink_to_fit();
  record._currentBoundary = 0;
  if (count < 0 || count > kMaxRecords)
    return;
  try {
    record._boundaries.resize(static_cast<std::size_t>(count));
    for (BoundaryRecord& boundary : record._boundaries)
      boundary.causes.reserve(10);
  } catch (const std::bad_alloc&) {
    record._boundaries.clear();
    record._boundaries.shrink_to_fit();
  }
}

QORPartFaceSpy::BoundaryRecord* QORPartFaceSpy::CurrentBoundary() {
  // The position may stand one past the last boundary, after the last NextLoop, and gives null
  // there.
  if (_currentBoundary < 0 || _currentBoundary >= static_cast<int>(_boundaries.size()))
    return nullptr;
  return &_boundaries[static_cast<std::size_t>(_currentBoundary)];
}

QORPartFaceSpy::EdgeRecord* QORPartFaceSpy::CurrentEdge() {
  BoundaryRecord* boundary = CurrentBoundary();
  if (!boundary || boundary->currentEdge < 0 ||
      boundary->currentEdge >= static_cast<int>(boundary->edges.size()))
    return nullptr;
  return &boundary->edges[static_cast<std::size_t>(boundary->currentEdge)];
}

const QORPartFaceSpy::BoundaryRecord* QORPartFaceSpy::GetBoundary(int index) const {
  if (index < 0 || index >= static_cast<int>(_boundaries.size()))
    return nullptr;
  return &_boundaries[static_cast<std::size_t>(index)];
}

void QORPartFaceSpy::NextLoop() {
  // Stops one past the end and stays there, so data for more loops than were announced is dropped
  // instead of overwriting the last boundary.
  if (gCurrent && gCurrent->_currentBoundary < static_cast<int>(gCurrent->_boundaries.size()))
    ++gCurrent->_currentBoundary;
}

void QORPartFaceSpy::AddLoopCause(int code) {
  if (!gCurrent || !IsCause(code))
    return;
  if (BoundaryRecord* boundary = gCurrent->CurrentBoundary())
    Grow(boundary->causes, code);
}

void QORPartFaceSpy::SetLargestHole(double value, int is2D) {
  if (!gCurrent)
    return;
  BoundaryRecord* boundary = gCurrent->CurrentBoundary();
  if (!boundary)
    return;
  if (is2D)
    boundary->largestHole2D = value;
  else
    boundary->largestHole3D = value;
}

void QORPartFaceSpy::SetNbEdges(int count) {
  if (!gCurrent)
    return;
  BoundaryRecord* boundary = gCurrent->CurrentBoundary();
  if (!boundary)
    return;
  // Starts the current boundary afresh, whatever edges it had. edgeCount stays 0 until the records
  // exist, so a failed allocation leaves a boundary of no edges.
  boundary->edges.clear();
  boundary->edges.shrink_to_fit();
  boundary->edgeCount = 0;
  boundary->currentEdge = 0;
  if (count < 0 || count > kMaxRecords)
    return;
  try {
    // One record more than the edges: a boundary of no edge still has one to write into.
    boundary->edges.resize(static_cast<std::size_t>(count) + 1);
    for (EdgeRecord& edge : boundary->edges)
      edge.pcurves.reserve(100);
    boundary->edgeCount = count;
  } catch (const std::bad_alloc&) {
    boundary->edges.clear();
    boundary->edges.shrink_to_fit();
  }
}

void QORPartFaceSpy::NextEdge() {
  if (!gCurrent)
    return;
  BoundaryRecord* boundary = gCurrent->CurrentBoundary();
  if (!boundary || boundary->edges.empty())
    return;
  ++boundary->currentEdge;
  // Wraps round: with three edges the position goes 0, 1, 2, 0, so a second pass over the loop can
  // add to the same records. With no edges it stays at 0, the spare record.
  if (boundary->currentEdge >= boundary->edgeCount)
    boundary->currentEdge = 0;
}

void QORPartFaceSpy::SetNb3DCurves(int count) {
  if (EdgeRecord* edge = gCurrent ? gCurrent->CurrentEdge() : nullptr)
    edge->nb3DCurves = count;
}

void QORPartFaceSpy::SetInputCurveType(const char* name) {
  EdgeRecord* edge = gCurrent ? gCurrent->CurrentEdge() : nullptr;
  if (!edge)
    return;
  try {
    edge->inputCurveType = TypeCopy(name);
  } catch (const std::bad_alloc&) {
    edge->inputCurveType.reset();
  }
}

void QORPartFaceSpy::SetHRXCurveType(const char* name) {
  EdgeRecord* edge = gCurrent ? gCurrent->CurrentEdge() : nullptr;
  if (!edge)
    return;
  try {
    edge->hrxCurveType = TypeCopy(name);
  } catch (const std::bad_alloc&) {
    edge->hrxCurveType.reset();
  }
}

// 1 and -1 are the values the dump puts into words, as forward and reversed.
void QORPartFaceSpy::SetEdgeOrientationInLoop(short orientation) {
  if (EdgeRecord* edge = gCurrent ? gCurrent->CurrentEdge() : nullptr)
    edge->orientationInLoop = orientation;
}

void QORPartFaceSpy::SetEdgeOrientationOnCurve(short orientation) {
  if (EdgeRecord* edge = gCurrent ? gCurrent->CurrentEdge() : nullptr)
    edge->orientationOnCurve = orientation;
}

void QORPartFaceSpy::SetEdgeDeleted() {
  if (EdgeRecord* edge = gCurrent ? gCurrent->CurrentEdge() : nullptr)
    edge->deleted = 1;
}

void QORPartFaceSpy::AddPCurveRecord(int hasInitialPoint, const QORMathPoint2D& initialPoint,
                                     const QORMathPoint2D& startPoint,
                                     const QORMathPoint2D& endPoint, int method, int partial) {
  EdgeRecord* edge = gCurrent ? gCurrent->CurrentEdge() : nullptr;
  if (!edge)
    return;
  PCurveRecord record;
  // The coordinates are copied, so the caller's points need not outlive the call.
  record.hasInitialPoint = hasInitialPoint;
  record.initU = initialPoint.GetU();
  record.initV = initialPoint.GetV();
  record.startU = startPoint.GetU();
  record.startV = startPoint.GetV();
  record.endU = endPoint.GetU();
  record.endV = endPoint.GetV();
  record.method = method;
  record.partial = partial;
  Grow(edge->pcurves, record);
}

void QORPartFaceSpy::AddNoPCurveRecord(int pointLike, double length) {
  EdgeRecord* edge = gCurrent ? gCurrent->CurrentEdge() : nullptr;
  if (!edge)
    return;
  PCurveRecord record;
  record.method = kMethodNone;
  // Together with kMethodNone, 2 marks a point-like curve and 3 any other, and PutEdge chooses its
  // wording by them. The start and end points stay unset, as they are not printed for such a
  // record.
  record.partial = pointLike ? 2 : 3;
  record.length = length;
  Grow(edge->pcurves, record);
}

// The heaviest cause decides, whatever the order: causes 3, 19 and 2 weigh 0, 1 and 2 and give 2.
// A record without causes gives 0.
int QORPartFaceSpy::GetWeight() const {
  int weight = 0;
  for (int code : _causes)
    if (CauseWeight(code) > weight)
      weight = CauseWeight(code);
  return weight;
}

// --- Writing
// ---------------------------------------------------------------------------------------

std::string QORPartFaceSpy::Text(int ok) const {
  std::string text;
  if (_surfaceType)
    Put(text, "Type de la surface d'entree:      %s\n", _surfaceType->c_str());
  else
    text += "Type de la surface d'entree:      inconnu\n";
  Put(text, "Nombre de surfaces HRX C2 creees: %d\n", _nbC2Surfaces);
  // Summed in a wider type, as the counts of many edges can pass the range of int; the total is
  // cut to INT_MAX for printing. The spare record of a boundary counts too, so curves set on a
  // boundary without edges are included.
  long long curves = 0;
  for (const BoundaryRecord& boundary : _boundaries)
    for (const EdgeRecord& edge : boundary.edges)
      curves += edge.nb3DCurves;
  Put(text, "Nombre de courbes HRX C2 creees:  %d\n",
      curves > INT_MAX ? INT_MAX : static_cast<int>(curves));
  Put(text, "Nombre de frontieres:             %d\n", static_cast<int>(_boundaries.size()));
  text += _reversed ? "Face REVERSED\n" : "Face FORWARD\n";
  Put(text, "Tolerance: %lf\n", _tolerance);
  // -100000.0 means "not set"; the band keeps a value that went through a conversion as unset.
  if (_paramArea < -100000.1 || _paramArea > -99999.9)
    Put(text, "Aire parametrique: %lf\n", _paramArea);
  if (_gapKind == kGapEnds2D3D)
    Put(text, "La comparaison des extremites(2D avec 3D) de l'edge %d a une Diff de : %lf\n",
        _gapEdge, _gapValue);
  else if (_gapKind == kGapHole)
    Put(text, "Le Resultat du Posage ou de la Projection de l'edge %d comporte un trou de : %lf\n",
        _gapEdge, _gapValue);
  text += "\n*** Diagnostic ***\n";
  // The causes follow even for an OK face, so a file can show "Face OK" and warnings together.
  if (ok)
    text += "Face OK\n";
  for (int code : _causes)
    Put(text, "%s\n", CauseText(code));
  text += "\n";
  switch (_failureOrigin) {
  case kOriginInputData:
    text += ">>> Origine supposee de l'echec: DEI\n";
    break;
  case kOriginLayDown:
    text += ">>> Origine supposee de l'echec: posage\n";
    break;
  case kOriginM2:
    text += ">>> Origine supposee de l'echec: M2Y7\n";
    break;
  default:
    text += ">>> Origine supposee de l'echec: inconnue\n";
    break;
  }
  // Uses the level at the time of writing, not the one in force when the record was made.
  if (WritesDetails(gLevel)) {
    text += "\n\n*** Details ***\n\n";
    for (std::size_t i = 0; i < _boundaries.size(); ++i) {
      Put(text, "\nFrontiere No: %d\n", static_cast<int>(i));
      PutBoundary(text, _boundaries[i]);
      text += "\n";
    }
  }
  return text;
}

// Writes the record but does not free it; the caller still has to. Nothing is returned, so a dump
// that was skipped or failed cannot be told from a written one.
void QORPartFaceSpy::Dump(QORPartFaceSpy* record, int ok) {
  if (!record || gLevel == 0 || !record->_hasBasePath)
    return;
  if (ok && !WritesOkFaces(gLevel))
    return;
  try {
    // The name follows the causes gathered so far; a cause added below does not change it.
    const char* ending = record->GetWeight() == kWeightWarning ? "dgs" : "dgc";
    std::string fileName;
    // With the base path "/tmp/A1_wheel" and identifier 12 the file is "/tmp/A1_wheel_12.dgc", or
    // ".dgs" for a warning.
    Put(fileName, "%s_%s.%s", record->_basePath.c_str(), record->_name.c_str(), ending);
    // A failed face must show some cause. With surfaces created it gets 0, the undetermined one,
    // which leaves the origin as it is; without them it gets 4, which sets the origin to input
    // data.
    if (!ok && record->_causes.empty())
      record->Append(record->_nbC2Surfaces > 0 ? 0 : 4);
    // The text is finished before the file is opened, so running out of memory while building it
    // leaves no open file and no emptied one.
    const std::string text = record->Text(ok);

    // Mode "w" replaces an earlier dump of the same name, so dumping a record twice keeps the
    // later text if the ending is unchanged.
    std::FILE* file = QORFOpen(fileName.c_str(), "w");
    if (!file)
      return;
    QORFPuts(text.c_str(), file);
    QORFClose(file);
  } catch (const std::bad_alloc&) {
    // No dump operation fails loudly: a record that cannot be written is not written.
  }
}
