// The diagnostic dump of imported faces: the module-wide dump state and the face record that the
// importers below a face fill while it is converted, written as a French text file.
#pragma once

#include "PaxdrelExport.h"

#include <optional>
#include <string>
#include <vector>

class QORMathPoint2D;

/// Reads DXDUMPHRX and, when it is defined, sets the dump level (1, or the integer its value
/// starts with when it starts with a digit; "0" turns the dump off) and builds the dump base path
/// from fileName (the document's name before its ".VRAX"), the folder of QORReport and the
/// options' dgc prefix. Without DXDUMPHRX, or with a null fileName, nothing changes. The name
/// part taken from fileName and the prefix keep only 0-9, A-Z, a-z, '.', '_' and '-' (others
/// become '_', a part of dots only becomes "_"), so no input text can add a folder; a base path
/// above 4,096 bytes is dropped, and the dump then writes nothing.
PAXDREL_EXPORT void QORDXHRXInfoInit(const char* fileName);
/// Frees the dump base path, unless another document of the module is still alive (it keeps
/// dumping). The dump level stays as it is.
PAXDREL_EXPORT void QORDXHRXInfoClean();
/// The dump level: 0 off, 1 to 5 from DXDUMPHRX.
PAXDREL_EXPORT int QORDXHRXGetDumpLevel();
/// The dump base path, or null when there is none. Owned by the dump state.
PAXDREL_EXPORT const char* QORDXHRXGetBasePath();
/// Test hook: the dump state as the module had it at load (level 0, no base path, automatic
/// names from 1, no current records).
PAXDREL_EXPORT void QORDXHRXInfoResetForTest();

/// The record of the face (or trimmed surface) being imported. One record is current module-wide;
/// the importers below the face add causes, boundaries, edges and p-curve records to it without
/// knowing the face, through the static operations, which act on the current record and do
/// nothing when there is none. Every operation that reaches a boundary, an edge or a p-curve list
/// checks the index against what was allocated and does nothing otherwise. The face importer owns
/// its record and frees it; Dump writes it as "<base>_<name>.dgc" (or ".dgs" when its worst cause
/// is a warning), whole or not at all.
class PAXDREL_EXPORT QORPartFaceSpy {
public:
  /// Failure causes (cause table, codes 0 to 30).
  static constexpr int kCauseCount = 31;
  /// Weight of a cause: information, warning, error.
  static constexpr int kWeightInfo = 0;
  static constexpr int kWeightWarning = 1;
  static constexpr int kWeightError = 2;
  /// Failure origins.
  static constexpr int kOriginUnknown = -1;
  static constexpr int kOriginInputData = 0;
  static constexpr int kOriginLayDown = 1;
  static constexpr int kOriginM2 = 2;
  /// P-curve methods.
  static constexpr int kMethodNone = 0;
  static constexpr int kMethodConfusion = 1;
  static constexpr int kMethodProjection = 2;
  static constexpr int kMethodIntersection = 3;
  static constexpr int kMethodLayDown = 4;
  /// Gap kinds of SetGap.
  static constexpr int kGapEnds2D3D = 1;
  static constexpr int kGapHole = 2;
  /// Parametric area meaning "not set".
  static constexpr double kAreaNotSet = -100000.0;
  /// Largest count AllocateLoops and SetNbEdges accept; largest size of a growable array.
  static constexpr int kMaxRecords = 100000;
  static constexpr int kMaxGrowable = 65536;
  /// Longest copied type text, in bytes.
  static constexpr std::size_t kMaxTypeText = 255;

  /// The text of cause code (a line of the file, without its end), or null outside 0 to 30.
  static const char* CauseText(int code);
  /// The weight of cause code, or -1 outside 0 to 30.
  static int CauseWeight(int code);

  /// One p-curve record of an edge.
  struct PCurveRecord {
    double initU = 0.0, initV = 0.0;
    double startU = 0.0, startV = 0.0;
    double endU = 0.0, endV = 0.0;
    int method = kMethodNone;
    /// Partial flag; for method 0 the kind of 3D curve: 2 point-like, 3 of some length.
    int partial = 0;
    int hasInitialPoint = 0;
    /// Length of the 3D curve (method 0).
    double length = 0.0;
  };
  /// One edge of a boundary.
  struct EdgeRecord {
    int nb3DCurves = 0;
    std::optional<std::string> inputCurveType;
    std::optional<std::string> hrxCurveType;
    std::vector<PCurveRecord> pcurves;
    /// 0 unset, 1 forward, -1 reversed.
    short orientationInLoop = 0;
    /// 0 unset, 1 same as the support curve, -1 opposite.
    short orientationOnCurve = 0;
    int deleted = 0;
  };
  /// One boundary (loop) of the face.
  struct BoundaryRecord {
    int currentEdge = 0;
    int edgeCount = 0;
    /// edgeCount + 1 records once SetNbEdges allocated them, else none.
    std::vector<EdgeRecord> edges;
    std::vector<int> causes;
    double largestHole3D = 0.0;
    double largestHole2D = 0.0;
  };

  // --- The current record -----------------------------------------------------------------------
  /// The current face record becomes record (null clears it). The caller keeps ownership.
  static void SetCurrent(QORPartFaceSpy* record);
  /// The current face record, or null.
  static QORPartFaceSpy* GetCurrent();
  /// True when the dump is on and a record is current: the test importers make before recording.
  static bool IsRecording();

  /// A new record on the dump base path, named "%ld" with identifier when it is at least 1, else
  /// "auto%d" with the module's automatic counter (then increased; never reset). It becomes
  /// current; the previous current record is not freed (its owner frees it). Null (and no current
  /// record) when it cannot be allocated. The caller owns the record and frees it with Free.
  static QORPartFaceSpy* NewForFace(long identifier);
  /// The same for a trimmed surface: frees the current record first when it was made by
  /// NewForSurface (a face importer's record is freed by its owner alone).
  static QORPartFaceSpy* NewForSurface(long identifier);
  /// Frees record and everything it holds; when it is the current record the current record is
  /// cleared. Null does nothing.
  static void Free(QORPartFaceSpy* record);

  // --- Face fields (current record)
  // ---------------------------------------------------------------
  /// Copies the type name of the input support surface (cut at 255 bytes, control characters
  /// written as blanks); null clears it.
  static void SetSurfaceTypeName(const char* name);
  static void SetNbC2Surfaces(int count);
  static void SetTolerance(double tolerance);
  /// The face is reversed against its surface.
  static void SetReversed();
  /// Area of the outer boundary in the parameter plane.
  static void SetParamArea(double area);
  /// The one recorded end gap: its value, the position of its edge and its kind (kGapEnds2D3D,
  /// kGapHole).
  static void SetGap(double value, int edgePosition, int kind);
  /// Appends cause code (0 to 30; others are ignored) and updates the failure origin: 1, 19 and
  /// 21 set lay-down when it is unknown or M2; 2, 4, 6, 7, 17, 20 and 22 set input data; 11 and 23
  /// set M2 while it is unknown.
  static void AddCause(int code);

  // --- Boundaries
  // ---------------------------------------------------------------------------------
  /// Makes count boundary records (replacing any earlier ones); the current boundary becomes 0.
  /// A count below 0 or above kMaxRecords, or a failed allocation, leaves no boundary.
  static void AllocateLoops(int count);
  /// The next boundary becomes current (never past the boundary count).
  static void NextLoop();
  /// Appends cause code (0 to 30) to the current boundary.
  static void AddLoopCause(int code);
  /// The current boundary's largest 3D hole (is2D 0) or 2D hole (is2D not 0).
  static void SetLargestHole(double value, int is2D);

  // --- Edges of the current boundary
  // --------------------------------------------------------------
  /// Makes count + 1 edge records for the current boundary, sets its edge count, current edge 0.
  /// A count below 0 or above kMaxRecords, or a failed allocation, leaves no edge and count 0.
  static void SetNbEdges(int count);
  /// The next edge becomes current; reaching the edge count goes back to 0.
  static void NextEdge();
  static void SetNb3DCurves(int count);
  /// Copies the input curve type (as SetSurfaceTypeName).
  static void SetInputCurveType(const char* name);
  /// Copies the type of the HRX curves made (as SetSurfaceTypeName).
  static void SetHRXCurveType(const char* name);
  static void SetEdgeOrientationInLoop(short orientation);
  static void SetEdgeOrientationOnCurve(short orientation);
  static void SetEdgeDeleted();
  /// Appends a p-curve record (length 0) to the current edge: how it was obtained (a kMethod*),
  /// whether it covers the edge partly, and its initial point when hasInitialPoint is set.
  static void AddPCurveRecord(int hasInitialPoint, const QORMathPoint2D& initialPoint,
                              const QORMathPoint2D& startPoint, const QORMathPoint2D& endPoint,
                              int method, int partial);
  /// Appends a record of no p-curve (method 0) to the current edge: kind 2 when pointLike is set,
  /// else 3, with the length of the 3D curve and zero points.
  static void AddNoPCurveRecord(int pointLike, double length);

  // --- Writing
  // ------------------------------------------------------------------------------------
  /// Writes record as "<base>_<name>.dgs" when its weight (the largest weight of its causes) is
  /// exactly 1, else ".dgc", replacing the file whole. With ok set it is written only at dump
  /// levels 4 and 5, as "Face OK"; without, at every level but 0, and a record without cause first
  /// gets cause 0 (C2 surfaces were made) or 4 (none; origin input data), after the name was
  /// chosen. The details (boundaries, edges, p-curves) come at levels 1, 2 and 5. Nothing is
  /// written for a null record, a record without base path, or when the file cannot be written.
  static void Dump(QORPartFaceSpy* record, int ok);

  // --- Reading (tests, callers that decide by what was recorded) ---------------------------------
  const std::string& GetName() const { return _name; }
  /// The base path the record was made on (empty when there was none).
  const std::string& GetBasePath() const { return _basePath; }
  const std::vector<int>& GetCauses() const { return _causes; }
  int GetFailureOrigin() const { return _failureOrigin; }
  /// The largest weight of the causes (0 without cause).
  int GetWeight() const;
  int GetBoundaryCount() const { return static_cast<int>(_boundaries.size()); }
  int GetCurrentBoundary() const { return _currentBoundary; }
  /// Boundary index, or null outside what was allocated.
  const BoundaryRecord* GetBoundary(int index) const;
  int GetNbC2Surfaces() const { return _nbC2Surfaces; }
  const std::optional<std::string>& GetSurfaceTypeName() const { return _surfaceType; }

  QORPartFaceSpy(const QORPartFaceSpy&) = delete;
  QORPartFaceSpy& operator=(const QORPartFaceSpy&) = delete;

private:
  QORPartFaceSpy() = default;
  ~QORPartFaceSpy() = default;
  static QORPartFaceSpy* Make(long identifier, bool forSurface);
  void Append(int code);
  BoundaryRecord* CurrentBoundary();
  EdgeRecord* CurrentEdge();
  std::string Text(int ok) const;

  std::string _basePath;
  bool _hasBasePath = false;
  std::string _name;
  std::optional<std::string> _surfaceType;
  int _nbC2Surfaces = 0;
  int _reversed = 0;
  double _tolerance = 0.0;
  int _currentBoundary = -1;
  std::vector<BoundaryRecord> _boundaries;
  std::vector<int> _causes;
  double _gapValue = 0.0;
  int _gapKind = 0;
  int _gapEdge = 0;
  int _failureOrigin = kOriginUnknown;
  double _paramArea = kAreaNotSet;
  bool _madeForSurface = false;
};
