// The module's settings: every environment variable read at load, one copy per reading class.
#pragma once

#include "PaxdrelExport.h"
#include "QORUnicodeString.h"

/// The values of the environment variables that the module reads once, at load. Each reading class
/// owns one group below, named after the class without its "QORPart" prefix; where several classes
/// read the same variable, each group has its own copy with its own reading rule and default, so a
/// reader that changes its copy later leaves the others alone. Members are named after the
/// variable they hold. Settings read while the module runs have no copy here (see
/// RunTimeSettingNames).
class PAXDREL_EXPORT QORPartSettings {
public:
  /// Curve tools.
  struct CurveTools {
    int QORDXSimplifyPNurbsWithFitting; ///< 1: dense laid-down p-curves are refitted
  };
  /// Exported body.
  struct ExportedBody {
    int QORDXNonManifold; ///< 0 (variable defined): the check never makes the body manifold
  };
  /// Exported curve.
  struct ExportedCurve {
    int QORDXPLYX; ///< non-zero: type queries answer the most specific interface
  };
  /// Exported face.
  struct ExportedFace {
    int QORDXAdvancedChecksOnInvalidNullFaces; ///< 1: box and area checks, null-area faces rejected
    int QORDXDesextrapolRational;              ///< 1: rational face surfaces refitted on the 2D box
    int QORDXExportCOPSInSurfaceNURBS;         ///< 1: COPS points offered on NURBS surfaces too
    int QORDXSTEPAssyPMI;                      ///< 1: the other way of taking the reported name
  };
  /// Exported p-curve.
  struct ExportedPCurve {
    int QORDXPLYX; ///< non-zero: type queries answer the most specific interface
  };
  /// Exported surface.
  struct ExportedSurface {
    int QORDXPLYX; ///< non-zero: type queries answer the most specific interface
  };
  /// Exported tabulated cylinder.
  struct ExportedTabulatedCylinder {
    int QORDXPLYX; ///< non-zero: type queries answer the most specific interface
  };
  /// B-spline curve importer.
  struct ImportedBSplineCurve {
    int QORDXNurbsQuality; ///< non-zero: converted B-splines go through the NURBS quality check
    int QORDXCnCutter;     ///< continuity order at which converted B-splines are cut
    int isNearlyC2;        ///< mode handed to the continuity cutting
    int keepSegmentation;  ///< non-zero: the C2 optimisation keeps the input segmentation
    int minimumDegree;     ///< lower degrees with a knot vector that is not C2 are raised to this
  };
  /// B-spline p-curve importer.
  struct ImportedBSplinePCurve {
    int QORDXCnCutter;    ///< continuity order at which converted B-splines are cut
    int isNearlyC2;       ///< mode handed to the continuity cutting
    int keepSegmentation; ///< read but not used by this importer
    int minimumDegree;    ///< lower degrees with a knot vector that is not C2 are raised to this
  };
  /// B-spline surface importer.
  struct ImportedBSplineSurface {
    int QORDXNurbsQuality; ///< non-zero: converted B-splines go through the NURBS quality check
    int QORDXCnCutter;     ///< continuity order at which converted B-splines are cut
    int isNearlyC2;        ///< mode handed to the continuity cutting
    int keepSegmentation;  ///< non-zero: the C2 optimisation keeps the input segmentation
    int minimumDegreSurf;  ///< lower degrees with a knot vector that is not C2 are raised to this
  };
  /// Cone importer.
  struct ImportedCone {
    int QORDXPLYX; ///< non-zero: switches one step of the import
  };
  /// Cylinder importer.
  struct ImportedCylinder {
    int QORDXPLYX; ///< non-zero: switches one step of the import
  };
  /// Edge-use importer.
  struct ImportedEdgeUse {
    int QORDXFaceKO; ///< 1: copies of the p-curves made join the owner's made geometry
  };
  /// Importer base.
  struct ImportedElement {
    int QORDXFaceKO;      ///< 1: the first bodies made on the M2 road are discarded
    int QORDXInvalidM2Y7; ///< >= 1: invalid-domain faces are invalid; >= 2: intersecting loops too
  };
  /// Face importer.
  struct ImportedFace {
    int QORDXNoRattrapFace;  ///< non-zero: no face recovery; 2: no projection after lay-down
    int QORDXImportOnlyFace; ///< >= 1: only the face of that identifier is imported; -1: all faces
    int QORDXForceKO;        ///< 1: every face with loops fails at its last loop
    int QORDX_OptimDK;       ///< 1: the tiny edges of a loop are treated instead of left out
    int QORDXModeStrict;     ///< non-zero: loops with gaps fail; 2: detailed loop checks
    int QORDXOldRattrap;     ///< 1: the former recovery road
  };
  /// Group importer.
  struct ImportedGroup {
    int IGES_DIRECT_WPX; ///< 1: wireframe members skipped, no name and no selection set
  };
  /// Instance importer.
  struct ImportedInstance {
    int IGES_DIRECT_WPX; ///< 1: wireframe members skipped
  };
  /// Joined-shell importer.
  struct ImportedJoinedShell {
    int QORDXFaceKO; ///< 1 or 2: the bodies of joined shells take the KO road
  };
  /// Line importer.
  struct ImportedLine {
    int QORDXSuite358927_1; ///< 0 (variable defined): the other step of the line creation
    int QORDXSuite358927_2; ///< 1: a tolerance of the exchange-geometry element is ten times larger
  };
  /// Loop importer.
  struct ImportedLoop {
    int QORDXPLYX;       ///< non-zero: no 3D loop is made from the exchange edges
    int QORDXFaceKO;     ///< 1: the edge uses receive the loop's made geometry
    int QORDXOnly2DLoop; ///< non-zero: the 3D representation is not chosen
  };
  /// P-line importer.
  struct ImportedPLine {
    int QORDXOldCreatePLineCreation; ///< 1: the new p-line creation; 0 (defined): the former one
  };
  /// Ruled-surface importer.
  struct ImportedRuledSurface {
    int QORDXUse2DEvenSplit118; ///< 1: even split in 2D during the C2 conversion
  };
  /// Shell importer.
  struct ImportedShell {
    int QORDXImportOnlyFace;         ///< 1: no shell recovery
    int QORDXNoRattrap;              ///< 1: the shell recovery stops before its join step
    int QORDXNoM2Y7Merge;            ///< 1: no shell transfer, every face goes through recovery
    int DeactivateDistancePointBody; ///< 0 (defined): sharp points measured body to vertex body
    int QORDXUseJoinForIGESVolume;   ///< read but not used
  };
  /// Surface importer base.
  struct ImportedSurface {
    int QORDXPLYX; ///< read but not used
  };
  /// Surface-of-revolution importer.
  struct ImportedSurfaceOfRevolution {
    int QORDXSuite358927_1;         ///< 1: a generatrix-limit tolerance is ten times larger
    int QORDXConvergence358927Back; ///< 0 (defined): the other convergence step
    int QORDXDontUseXGMOnRevol;     ///< 1: the exchange-geometry element answers E_NOTIMPL
    int QORDXSplitHalfCircle;       ///< 1: a generatrix touching the axis at both ends is split
    int QORDXUse2DOnSurf120_Sphere; ///< 1: the 2D road for spherical surfaces of revolution
  };
  /// Tabulated-cylinder importer.
  struct ImportedTabulatedCylinder {
    int QORDXDontUseXGMOnTabul; ///< 1: the exchange-geometry element answers E_NOTIMPL
    int QORDXUse2DOnSurf122;    ///< 1: the importer allows 2D p-curves
  };
  /// Trimmed-surface importer.
  struct ImportedTrimmedSurface {
    int isClipping; ///< non-zero: a support surface of type 128 is clipped
  };
  /// Volume importer.
  struct ImportedVolume {
    int QORDXUseJoinForIGESVolume; ///< read but not used
    int QORDXNoCreateDatumFeature; ///< 1: no datum feature, the faces are imported one by one
    int QORDXNoUseClosedShell;     ///< 1: a volume of one closed shell skips the close road
  };
  /// Document engine.
  struct Interface {
    double QORDXSetTolM2Y7; ///< tolerance handed to the M2 engine; -1.0: none given
    int PLYX_WKZ_TEST;      ///< 1: the check-up report is sent from message level 0
  };
  /// VRAX document.
  struct VRAXInterface {
    int QORDXDisablePLYXPropertiesOnVRAX; ///< 0 (variable defined): no PLYX properties table
  };

  CurveTools _CurveTools{};
  ExportedBody _ExportedBody{};
  ExportedCurve _ExportedCurve{};
  ExportedFace _ExportedFace{};
  ExportedPCurve _ExportedPCurve{};
  ExportedSurface _ExportedSurface{};
  ExportedTabulatedCylinder _ExportedTabulatedCylinder{};
  ImportedBSplineCurve _ImportedBSplineCurve{};
  ImportedBSplinePCurve _ImportedBSplinePCurve{};
  ImportedBSplineSurface _ImportedBSplineSurface{};
  ImportedCone _ImportedCone{};
  ImportedCylinder _ImportedCylinder{};
  ImportedEdgeUse _ImportedEdgeUse{};
  ImportedElement _ImportedElement{};
  ImportedFace _ImportedFace{};
  ImportedGroup _ImportedGroup{};
  ImportedInstance _ImportedInstance{};
  ImportedJoinedShell _ImportedJoinedShell{};
  ImportedLine _ImportedLine{};
  ImportedLoop _ImportedLoop{};
  ImportedPLine _ImportedPLine{};
  ImportedRuledSurface _ImportedRuledSurface{};
  ImportedShell _ImportedShell{};
  ImportedSurface _ImportedSurface{};
  ImportedSurfaceOfRevolution _ImportedSurfaceOfRevolution{};
  ImportedTabulatedCylinder _ImportedTabulatedCylinder{};
  ImportedTrimmedSurface _ImportedTrimmedSurface{};
  ImportedVolume _ImportedVolume{};
  Interface _Interface{};
  VRAXInterface _VRAXInterface{};

  /// The settings in force: the values read from the environment, plus whatever a reader has since
  /// changed in its own group through Mutable(). Reads the environment on the first call if that
  /// has not happened yet, so it is safe from any static initialiser. The object lives as long as
  /// the module; never null.
  static const QORPartSettings& Loaded();
  /// The same object as Loaded(), for a reader that changes its own group's copy later. Change only
  /// your own group: the other classes' copies are theirs.
  static QORPartSettings& Mutable();
  /// Called by the module's static initialiser: reads the environment unless an earlier use already
  /// did, so the values are fixed before any class runs. Calling it again changes nothing.
  static void LoadAtModuleLoad();
  /// Test hook only: reads the environment again into the object of Loaded(), discarding changes
  /// made through Mutable(). Not for production code, and not safe while other threads read.
  static void ReloadForTest();

  /// Number of load-time settings (rows of the table, one per copy).
  static int RowCount();
  /// Environment variable of row i (static text), or null when i is out of range.
  static const char* RowName(int i);
  /// Reading class of row i, named like its group ("ImportedFace"), or null when out of range.
  static const char* RowReader(int i);
  /// "name (reader) = value" for row i, with the value in force; empty when i is out of range.
  static QORUnicodeString DescribeRow(int i);
  /// Variables read while the module runs, not at load (their readers look them up themselves):
  /// static, null-terminated array of names, never null itself.
  static const char* const* RunTimeSettingNames();

private:
  QORPartSettings() { Load(); }
  /// Fills every group from the environment, row by row in the table's order.
  void Load();
};
