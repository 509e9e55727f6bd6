// The module's settings: the table of load-time environment variables and the reading rules.
#include "QORPartSettings.h"

#include "QOREnvironment.h"
#include "QORPartTools.h"

#include <cassert>
#include <cstdlib>

namespace {

using S = QORPartSettings;

/// How a row turns its environment variable into a value. "Defined" rules only ask whether the
/// variable exists; "found" rules take a copy of the value. Every rule gives the row's default when
/// the variable is not defined.
enum class Rule {
  Presence,               // defined: 1
  InvertedPresence,       // defined, whatever the value: 0 (the behaviour is turned off)
  PresenceThenInteger,    // defined: the integer of the value
  ValueFound,             // found: 1
  ValueInteger,           // found: the integer of the value
  ValueIntegerOnlyOne,    // found: 1 when the integer is 1, else 0
  ValueIntegerOneOrTwo,   // found: the integer when it is 1 or 2, else 0
  ValueIntegerAtLeastOne, // found: the integer when it is 1 or more, else 0
  ValueIntegerPositive,   // found: 1 when the integer is more than 0, else 0
  FoundThenLeadingDigit,  // found: 1, or the leading integer when the value starts with a digit
  LeadingIntegerFrom0To2, // found and starting with 0, 1 or 2: the leading integer
  M2Tolerance,            // kMPPToleranceName defined: kMPPTolerance, else the real of the value
};

/// Defining this variable, whatever its value, fixes the M2 tolerance to kMPPTolerance ahead of
/// the tolerance variable itself.
const char* const kMPPToleranceName = "QORDXSetMPPTol";
constexpr double kMPPTolerance = 0.05;
/// The M2 engine takes a negative tolerance as "none given".
constexpr double kNoM2Tolerance = -1.0;
/// The face importer imports every face unless a face identifier is selected.
constexpr int kAllFaces = -1;

using IntField = int* (*)(S&);
using RealField = double* (*)(S&);

/// The member Member of the group Group of a settings object: a typed address, so a row cannot
/// fill an int from a double rule or the reverse.
template <auto Group, auto Member>
int* Int(S& settings) {
  return &((settings.*Group).*Member);
}
template <auto Group, auto Member>
double* Real(S& settings) {
  return &((settings.*Group).*Member);
}

/// One copy of one setting. Exactly one of intField and realField is set. When the variable is
/// defined, foundAlsoSets (if any) is then set to foundAlsoValue: a coupling that depends on this
/// row running after the row that normally fills that member.
struct Row {
  const char* name;
  const char* reader;
  Rule rule;
  double byDefault; // whole numbers for integer settings
  IntField intField;
  RealField realField = nullptr;
  IntField foundAlsoSets = nullptr;
  int foundAlsoValue = 0;
};

// Grouped by reading class in alphabetical order, each class's rows in their reading order.
const Row kRows[] = {
    {"QORDXSimplifyPNurbsWithFitting", "CurveTools", Rule::Presence, 0,
     Int<&S::_CurveTools, &S::CurveTools::QORDXSimplifyPNurbsWithFitting>},

    {"QORDXNonManifold", "ExportedBody", Rule::InvertedPresence, 1,
     Int<&S::_ExportedBody, &S::ExportedBody::QORDXNonManifold>},

    {"QORDXPLYX", "ExportedCurve", Rule::PresenceThenInteger, 0,
     Int<&S::_ExportedCurve, &S::ExportedCurve::QORDXPLYX>},

    {"QORDXAdvancedChecksOnInvalidNullFaces", "ExportedFace", Rule::Presence, 0,
     Int<&S::_ExportedFace, &S::ExportedFace::QORDXAdvancedChecksOnInvalidNullFaces>},
    {"QORDXDesextrapolRational", "ExportedFace", Rule::ValueFound, 0,
     Int<&S::_ExportedFace, &S::ExportedFace::QORDXDesextrapolRational>},
    {"QORDXExportCOPSInSurfaceNURBS", "ExportedFace", Rule::ValueFound, 0,
     Int<&S::_ExportedFace, &S::ExportedFace::QORDXExportCOPSInSurfaceNURBS>},
    {"QORDXSTEPAssyPMI", "ExportedFace", Rule::Presence, 0,
     Int<&S::_ExportedFace, &S::ExportedFace::QORDXSTEPAssyPMI>},

    {"QORDXPLYX", "ExportedPCurve", Rule::PresenceThenInteger, 0,
     Int<&S::_ExportedPCurve, &S::ExportedPCurve::QORDXPLYX>},

    {"QORDXPLYX", "ExportedSurface", Rule::PresenceThenInteger, 0,
     Int<&S::_ExportedSurface, &S::ExportedSurface::QORDXPLYX>},

    {"QORDXPLYX", "ExportedTabulatedCylinder", Rule::PresenceThenInteger, 0,
     Int<&S::_ExportedTabulatedCylinder, &S::ExportedTabulatedCylinder::QORDXPLYX>},

    {"QORDXNurbsQuality", "ImportedBSplineCurve", Rule::ValueInteger, 1,
     Int<&S::_ImportedBSplineCurve, &S::ImportedBSplineCurve::QORDXNurbsQuality>},
    {"QORDXCnCutter", "ImportedBSplineCurve", Rule::LeadingIntegerFrom0To2, 2,
     Int<&S::_ImportedBSplineCurve, &S::ImportedBSplineCurve::QORDXCnCutter>},
    {"isNearlyC2", "ImportedBSplineCurve", Rule::PresenceThenInteger, 0,
     Int<&S::_ImportedBSplineCurve, &S::ImportedBSplineCurve::isNearlyC2>},
    {"keepSegmentation", "ImportedBSplineCurve", Rule::PresenceThenInteger, 0,
     Int<&S::_ImportedBSplineCurve, &S::ImportedBSplineCurve::keepSegmentation>},
    {"minimumDegree", "ImportedBSplineCurve", Rule::PresenceThenInteger, 1,
     Int<&S::_ImportedBSplineCurve, &S::ImportedBSplineCurve::minimumDegree>},

    {"QORDXCnCutter", "ImportedBSplinePCurve", Rule::LeadingIntegerFrom0To2, 2,
     Int<&S::_ImportedBSplinePCurve, &S::ImportedBSplinePCurve::QORDXCnCutter>},
    {"isNearlyC2", "ImportedBSplinePCurve", Rule::PresenceThenInteger, 0,
     Int<&S::_ImportedBSplinePCurve, &S::ImportedBSplinePCurve::isNearlyC2>},
    {"keepSegmentation", "ImportedBSplinePCurve", Rule::PresenceThenInteger, 0,
     Int<&S::_ImportedBSplinePCurve, &S::ImportedBSplinePCurve::keepSegmentation>},
    {"minimumDegree", "ImportedBSplinePCurve", Rule::PresenceThenInteger, 1,
     Int<&S::_ImportedBSplinePCurve, &S::ImportedBSplinePCurve::minimumDegree>},

    {"QORDXNurbsQuality", "ImportedBSplineSurface", Rule::ValueInteger, 1,
     Int<&S::_ImportedBSplineSurface, &S::ImportedBSplineSurface::QORDXNurbsQuality>},
    {"QORDXCnCutter", "ImportedBSplineSurface", Rule::LeadingIntegerFrom0To2, 2,
     Int<&S::_ImportedBSplineSurface, &S::ImportedBSplineSurface::QORDXCnCutter>},
    {"isNearlyC2", "ImportedBSplineSurface", Rule::PresenceThenInteger, 0,
     Int<&S::_ImportedBSplineSurface, &S::ImportedBSplineSurface::isNearlyC2>},
    {"keepSegmentation", "ImportedBSplineSurface", Rule::PresenceThenInteger, 0,
     Int<&S::_ImportedBSplineSurface, &S::ImportedBSplineSurface::keepSegmentation>},
    {"minimumDegreSurf", "ImportedBSplineSurface", Rule::PresenceThenInteger, 1,
     Int<&S::_ImportedBSplineSurface, &S::ImportedBSplineSurface::minimumDegreSurf>},

    {"QORDXPLYX", "ImportedCone", Rule::PresenceThenInteger, 0,
     Int<&S::_ImportedCone, &S::ImportedCone::QORDXPLYX>},

    {"QORDXPLYX", "ImportedCylinder", Rule::PresenceThenInteger, 0,
     Int<&S::_ImportedCylinder, &S::ImportedCylinder::QORDXPLYX>},

    {"QORDXFaceKO", "ImportedEdgeUse", Rule::ValueIntegerOnlyOne, 0,
     Int<&S::_ImportedEdgeUse, &S::ImportedEdgeUse::QORDXFaceKO>},

    {"QORDXFaceKO", "ImportedElement", Rule::ValueInteger, 0,
     Int<&S::_ImportedElement, &S::ImportedElement::QORDXFaceKO>},
    {"QORDXInvalidM2Y7", "ImportedElement", Rule::ValueInteger, 0,
     Int<&S::_ImportedElement, &S::ImportedElement::QORDXInvalidM2Y7>},

    // The no-recovery flag is read before the only-face selection, whose row then forces the flag
    // to 1 whenever a face is selected: importing a single face never tries to recover it.
    {"QORDXNoRattrapFace", "ImportedFace", Rule::FoundThenLeadingDigit, 0,
     Int<&S::_ImportedFace, &S::ImportedFace::QORDXNoRattrapFace>},
    {"QORDXImportOnlyFace", "ImportedFace", Rule::ValueInteger, kAllFaces,
     Int<&S::_ImportedFace, &S::ImportedFace::QORDXImportOnlyFace>, nullptr,
     Int<&S::_ImportedFace, &S::ImportedFace::QORDXNoRattrapFace>, 1},
    {"QORDXForceKO", "ImportedFace", Rule::ValueFound, 0,
     Int<&S::_ImportedFace, &S::ImportedFace::QORDXForceKO>},
    {"QORDX_OptimDK", "ImportedFace", Rule::ValueFound, 0,
     Int<&S::_ImportedFace, &S::ImportedFace::QORDX_OptimDK>},
    {"QORDXModeStrict", "ImportedFace", Rule::FoundThenLeadingDigit, 0,
     Int<&S::_ImportedFace, &S::ImportedFace::QORDXModeStrict>},
    {"QORDXOldRattrap", "ImportedFace", Rule::ValueFound, 0,
     Int<&S::_ImportedFace, &S::ImportedFace::QORDXOldRattrap>},

    {"IGES_DIRECT_WPX", "ImportedGroup", Rule::ValueFound, 0,
     Int<&S::_ImportedGroup, &S::ImportedGroup::IGES_DIRECT_WPX>},

    {"IGES_DIRECT_WPX", "ImportedInstance", Rule::ValueFound, 0,
     Int<&S::_ImportedInstance, &S::ImportedInstance::IGES_DIRECT_WPX>},

    {"QORDXFaceKO", "ImportedJoinedShell", Rule::ValueIntegerOneOrTwo, 0,
     Int<&S::_ImportedJoinedShell, &S::ImportedJoinedShell::QORDXFaceKO>},

    {"QORDXSuite358927_1", "ImportedLine", Rule::InvertedPresence, 1,
     Int<&S::_ImportedLine, &S::ImportedLine::QORDXSuite358927_1>},
    {"QORDXSuite358927_2", "ImportedLine", Rule::InvertedPresence, 1,
     Int<&S::_ImportedLine, &S::ImportedLine::QORDXSuite358927_2>},

    {"QORDXPLYX", "ImportedLoop", Rule::PresenceThenInteger, 0,
     Int<&S::_ImportedLoop, &S::ImportedLoop::QORDXPLYX>},
    {"QORDXFaceKO", "ImportedLoop", Rule::ValueIntegerOnlyOne, 0,
     Int<&S::_ImportedLoop, &S::ImportedLoop::QORDXFaceKO>},
    {"QORDXOnly2DLoop", "ImportedLoop", Rule::ValueIntegerAtLeastOne, 0,
     Int<&S::_ImportedLoop, &S::ImportedLoop::QORDXOnly2DLoop>},

    {"QORDXOldCreatePLineCreation", "ImportedPLine", Rule::InvertedPresence, 1,
     Int<&S::_ImportedPLine, &S::ImportedPLine::QORDXOldCreatePLineCreation>},

    {"QORDXUse2DEvenSplit118", "ImportedRuledSurface", Rule::ValueIntegerOnlyOne, 0,
     Int<&S::_ImportedRuledSurface, &S::ImportedRuledSurface::QORDXUse2DEvenSplit118>},

    {"QORDXImportOnlyFace", "ImportedShell", Rule::Presence, 0,
     Int<&S::_ImportedShell, &S::ImportedShell::QORDXImportOnlyFace>},
    {"QORDXNoRattrap", "ImportedShell", Rule::ValueFound, 0,
     Int<&S::_ImportedShell, &S::ImportedShell::QORDXNoRattrap>},
    {"QORDXNoM2Y7Merge", "ImportedShell", Rule::ValueFound, 0,
     Int<&S::_ImportedShell, &S::ImportedShell::QORDXNoM2Y7Merge>},
    {"DeactivateDistancePointBody", "ImportedShell", Rule::InvertedPresence, 1,
     Int<&S::_ImportedShell, &S::ImportedShell::DeactivateDistancePointBody>},
    {"QORDXUseJoinForIGESVolume", "ImportedShell", Rule::InvertedPresence, 1,
     Int<&S::_ImportedShell, &S::ImportedShell::QORDXUseJoinForIGESVolume>},

    {"QORDXPLYX", "ImportedSurface", Rule::PresenceThenInteger, 0,
     Int<&S::_ImportedSurface, &S::ImportedSurface::QORDXPLYX>},

    {"QORDXSuite358927_1", "ImportedSurfaceOfRevolution", Rule::InvertedPresence, 1,
     Int<&S::_ImportedSurfaceOfRevolution, &S::ImportedSurfaceOfRevolution::QORDXSuite358927_1>},
    {"QORDXConvergence358927Back", "ImportedSurfaceOfRevolution", Rule::InvertedPresence, 1,
     Int<&S::_ImportedSurfaceOfRevolution,
         &S::ImportedSurfaceOfRevolution::QORDXConvergence358927Back>},
    {"QORDXDontUseXGMOnRevol", "ImportedSurfaceOfRevolution", Rule::Presence, 0,
     Int<&S::_ImportedSurfaceOfRevolution,
         &S::ImportedSurfaceOfRevolution::QORDXDontUseXGMOnRevol>},
    {"QORDXSplitHalfCircle", "ImportedSurfaceOfRevolution", Rule::Presence, 0,
     Int<&S::_ImportedSurfaceOfRevolution, &S::ImportedSurfaceOfRevolution::QORDXSplitHalfCircle>},
    {"QORDXUse2DOnSurf120_Sphere", "ImportedSurfaceOfRevolution", Rule::Presence, 0,
     Int<&S::_ImportedSurfaceOfRevolution,
         &S::ImportedSurfaceOfRevolution::QORDXUse2DOnSurf120_Sphere>},

    {"QORDXDontUseXGMOnTabul", "ImportedTabulatedCylinder", Rule::Presence, 0,
     Int<&S::_ImportedTabulatedCylinder, &S::ImportedTabulatedCylinder::QORDXDontUseXGMOnTabul>},
    {"QORDXUse2DOnSurf122", "ImportedTabulatedCylinder", Rule::ValueIntegerOnlyOne, 0,
     Int<&S::_ImportedTabulatedCylinder, &S::ImportedTabulatedCylinder::QORDXUse2DOnSurf122>},

    {"isClipping", "ImportedTrimmedSurface", Rule::PresenceThenInteger, 0,
     Int<&S::_ImportedTrimmedSurface, &S::ImportedTrimmedSurface::isClipping>},

    {"QORDXUseJoinForIGESVolume", "ImportedVolume", Rule::InvertedPresence, 1,
     Int<&S::_ImportedVolume, &S::ImportedVolume::QORDXUseJoinForIGESVolume>},
    {"QORDXNoCreateDatumFeature", "ImportedVolume", Rule::Presence, 0,
     Int<&S::_ImportedVolume, &S::ImportedVolume::QORDXNoCreateDatumFeature>},
    {"QORDXNoUseClosedShell", "ImportedVolume", Rule::Presence, 0,
     Int<&S::_ImportedVolume, &S::ImportedVolume::QORDXNoUseClosedShell>},

    {"QORDXSetTolM2Y7", "Interface", Rule::M2Tolerance, kNoM2Tolerance, nullptr,
     Real<&S::_Interface, &S::Interface::QORDXSetTolM2Y7>},
    {"PLYX_WKZ_TEST", "Interface", Rule::ValueIntegerPositive, 0,
     Int<&S::_Interface, &S::Interface::PLYX_WKZ_TEST>},

    {"QORDXDisablePLYXPropertiesOnVRAX", "VRAXInterface", Rule::InvertedPresence, 1,
     Int<&S::_VRAXInterface, &S::VRAXInterface::QORDXDisablePLYXPropertiesOnVRAX>},
};

constexpr int kRowCount = static_cast<int>(sizeof(kRows) / sizeof(kRows[0]));

const char* const kRunTimeSettingNames[] = {
    "QORDXForceKO",
    "QORDXFaceKO",
    "QORDXRemoveCheckerIfXHealing",
    "DXDUMPHRX",
    "QORReport",
    "QORDXCheckMode",
    "WKZ_TRIAL15",
    "WKZ_TRIAL16",
    "QORDXExportInfiniteLineMode",
    "QORDXDisableProjectionAfterLayDown",
    "XVN_ZEQ_FULL_TOPO_MODE_ON",
    "QORDXComputeGVPTol",
    "QORDXSTEPNewReport",
    "QORDXNewNewOptimizeContinuity",
    "QORDXNewNewOptimizeContinuity3DCrv",
    "QORDXNoNewNewOptimizeContinuity",
    "QORDXDontSetPCurveParamExtents",
    "QORDXAuthorizeBSplineSurfParametersSliding",
    "QORDXSetSurfaceParamExtents",
    "QORDXRetrieveGeomKO",
    "QORDXOldID_EdgeUse",
    "QORDXDontSplitMonoCurveLoops",
    "XVN_ACTIVATE_PROJECTION_TESTING",
    "QORDXModeMixteNormal",
    "QORDXForceSplit",
    "QORDXUseInputTolerance",
    "QORDXFaceKO_WithoutM2Y7",
    "QORXGMManagementForIC_RATTRAP",
    "QORXGMManagementForIC_NEW",
    "QORDXDisableToleranceOnIntCurveVertices",
    "QORXGMInitializeOldParam",
    "QORXGMParametersOnIC",
    "QORDXForceEvaluation3D",
    "QORDXSetMPPTol",
    "QORDXNoToleranceForDegeneratedTorusTest",
    "QORDXPLYX",
    nullptr,
};

/// The copy of a variable's value made by QORGetEnvValue, freed when this goes out of scope.
class ValueCopy {
public:
  explicit ValueCopy(const char* name) {
    // A copy that could not be made counts as not found: the setting keeps its default.
    if (FAILED(QORGetEnvValue(name, &_text))) {
      std::free(_text);
      _text = nullptr;
    }
  }
  ~ValueCopy() { std::free(_text); }
  ValueCopy(const ValueCopy&) = delete;
  ValueCopy& operator=(const ValueCopy&) = delete;

  bool Found() const { return _text != nullptr; }
  const char* Text() const { return _text; }

private:
  char* _text = nullptr;
};

using QORPartTools::LeadingInteger;
using QORPartTools::StartsWithDigit;

bool StartsWith0To2(const char* text) { return text[0] >= '0' && text[0] <= '2'; }

/// The value of a "found" rule for the value text of a defined variable.
int FromValue(Rule rule, const char* text, int byDefault) {
  const int number = LeadingInteger(text);
  switch (rule) {
  case Rule::ValueFound:
    return 1;
  case Rule::ValueInteger:
    return number;
  case Rule::ValueIntegerOnlyOne:
    return number == 1 ? 1 : 0;
  case Rule::ValueIntegerOneOrTwo:
    return number == 1 || number == 2 ? number : 0;
  case Rule::ValueIntegerAtLeastOne:
    return number >= 1 ? number : 0;
  case Rule::ValueIntegerPositive:
    return number > 0 ? 1 : 0;
  case Rule::FoundThenLeadingDigit:
    return StartsWithDigit(text) ? number : 1;
  case Rule::LeadingIntegerFrom0To2:
    return StartsWith0To2(text) ? number : byDefault;
  case Rule::Presence:
  case Rule::InvertedPresence:
  case Rule::PresenceThenInteger:
  case Rule::M2Tolerance:
    break;
  }
  assert(!"QORPartSettings: not a rule on the value of an integer setting");
  return byDefault;
}

/// The value of an integer row; found tells whether the variable is defined.
int ReadInteger(const Row& row, bool& found) {
  const int byDefault = static_cast<int>(row.byDefault);
  if (row.rule == Rule::Presence || row.rule == Rule::InvertedPresence ||
      row.rule == Rule::PresenceThenInteger) {
    const char* text = QORGetEnv(row.name);
    found = text != nullptr;
    if (!found)
      return byDefault;
    if (row.rule == Rule::PresenceThenInteger)
      return LeadingInteger(text);
    return row.rule == Rule::Presence ? 1 : 0;
  }
  ValueCopy value(row.name);
  found = value.Found();
  if (!found)
    return byDefault;
  return FromValue(row.rule, value.Text(), byDefault);
}

/// The value of a real row; found tells whether any of its variables is defined.
double ReadReal(const Row& row, bool& found) {
  assert(row.rule == Rule::M2Tolerance && "QORPartSettings: real row with an integer rule");
  found = true;
  if (QORGetEnv(kMPPToleranceName))
    return kMPPTolerance;
  if (const char* text = QORGetEnv(row.name))
    return std::strtod(text, nullptr);
  found = false;
  return row.byDefault;
}

const Row* RowAt(int i) {
  if (i < 0 || i >= kRowCount)
    return nullptr;
  return &kRows[i];
}

} // namespace

void QORPartSettings::Load() {
  // Rows run strictly in table order: a row's found-action may overwrite a member an earlier row
  // filled, and that order is the contract.
  for (const Row& row : kRows) {
    bool found = false;
    if (row.realField)
      *row.realField(*this) = ReadReal(row, found);
    else
      *row.intField(*this) = ReadInteger(row, found);
    if (found && row.foundAlsoSets)
      *row.foundAlsoSets(*this) = row.foundAlsoValue;
  }
}

QORPartSettings& QORPartSettings::Mutable() {
  // A function-local static: the first use reads the environment, whichever static initialiser of
  // the host or the module gets here first.
  static QORPartSettings settings;
  return settings;
}

const QORPartSettings& QORPartSettings::Loaded() { return Mutable(); }

void QORPartSettings::LoadAtModuleLoad() { Mutable(); }

void QORPartSettings::ReloadForTest() {
  QORPartSettings& settings = Mutable();
  settings = QORPartSettings();
}

int QORPartSettings::RowCount() { return kRowCount; }

const char* QORPartSettings::RowName(int i) {
  const Row* row = RowAt(i);
  return row ? row->name : nullptr;
}

const char* QORPartSettings::RowReader(int i) {
  const Row* row = RowAt(i);
  return row ? row->reader : nullptr;
}

QORUnicodeString QORPartSettings::DescribeRow(int i) {
  const Row* row = RowAt(i);
  if (!row)
    return QORUnicodeString();
  // The fields are only read here; Mutable() is the one way to address a member through a row.
  QORPartSettings& settings = Mutable();
  QORUnicodeString value;
  if (row->realField)
    value.BuildFromNum(*row->realField(settings), "%g");
  else
    value.BuildFromNum(*row->intField(settings), "%d");
  return QORUnicodeString(row->name) + " (" + row->reader + ") = " + value;
}

const char* const* QORPartSettings::RunTimeSettingNames() { return kRunTimeSettingNames; }
