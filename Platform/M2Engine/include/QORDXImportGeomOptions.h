// Process-wide import-geometry options of the M2 conversion engine: how the importers convert
// geometry and what the import loop does with the bodies.
#pragma once

#include "QORSystemTypes.h"
#include "QORUnicodeString.h"

#include <optional>
#include <utility>

/// One instance per process: GetInstance is null until CreateInstance, and again after
/// DeleteInstance. Every value starts unset. A query of a value that was never set leaves its
/// output as the caller preset it (and the status queries answer E_FAIL, the flag queries false or
/// 0), so each caller's preset is the default: the callers preset -1 for the modes, 999 for the
/// VRAX version, and take the split-surface mode as 1 without an instance. A setter stores its
/// value as given; Unset forgets every value.
class QORDXImportGeomOptions {
public:
  /// The instance, made when there is none.
  static QORDXImportGeomOptions* CreateInstance();
  /// The instance, or null.
  static QORDXImportGeomOptions* GetInstance();
  /// Deletes the instance; nothing without one.
  static void DeleteInstance();

  /// Forgets every value set.
  void Unset();

  // Loop building.
  /// P-curve import mode: 1 loops from p-curves only, 2 mixed loops (each edge use chooses).
  void GetModeImportPCurves(short& mode) const;
  void SetModeImportPCurves(short mode) { _modeImportPCurves = mode; }
  /// Above 0: the importers may change which loop of a face is the outer one.
  void GetCanModifyLoopsOrder(int& mode) const;
  void SetCanModifyLoopsOrder(int mode) { _canModifyLoopsOrder = mode; }

  // Surface conversion.
  /// Non-zero: full canonical surfaces and full turns are split into several patches.
  void GetSplitSurfaceMode(unsigned char& mode) const;
  void SetSplitSurfaceMode(unsigned char mode) { _splitSurfaceMode = mode; }
  /// The input-type mode string handed to QORMMMEngine::SetMode (output untouched when unset).
  void GetInputTypeMode(QORUnicodeString& mode) const;
  void SetInputTypeMode(const char* mode);

  // Finished bodies.
  /// Hidden seam cells: positive switches them on.
  void GetHiddenSeamEdge(int& mode) const;
  void SetHiddenSeamEdge(int mode) { _hiddenSeamEdge = mode; }
  /// Healing: 0 or less none, 1 when the first check finds errors, 2 or more always.
  void GetXHealingMode(short& mode) const;
  void SetXHealingMode(short mode) { _xHealingMode = mode; }
  /// Offset healing mode handed to the healing component.
  void GetOffsetXHealingMode(unsigned char& mode) const;
  void SetOffsetXHealingMode(unsigned char mode) { _offsetXHealingMode = mode; }
  /// Maximal deformation of the healing (used when positive).
  void GetXHealingTolerance(double& tolerance) const;
  void SetXHealingTolerance(double tolerance) { _xHealingTolerance = tolerance; }
  /// Simplification: 2 simplify, 1 simplify with the healing; above 0 also asks for per-face
  /// cell lists.
  void GetSimplifyMode(short& mode) const;
  void SetSimplifyMode(short mode) { _simplifyMode = mode; }
  /// Positive: run the topology-and-geometry simplification after healing.
  void GetTopGeoSimplifyMode(short& mode) const;
  void SetTopGeoSimplifyMode(short mode) { _topGeoSimplifyMode = mode; }
  /// Edge-tracker mode handed to the healing simplification.
  void GetEdgesTrackerMode(short& mode) const;
  void SetEdgesTrackerMode(short mode) { _edgesTrackerMode = mode; }
  /// Positive: merge the lumps (shells) of multi-lump (multi-shell) bodies.
  void GetProcessBodyMultiLump(int& mode) const;
  void SetProcessBodyMultiLump(int mode) { _processBodyMultiLump = mode; }
  void GetProcessBodyMultiShell(int& mode) const;
  void SetProcessBodyMultiShell(int mode) { _processBodyMultiShell = mode; }
  /// Version of the VRAX file written.
  void GetVRAXVersion(int& version) const;
  void SetVRAXVersion(int version) { _vraxVersion = version; }
  /// Non-zero chooses the non-manifold join of bodies; 0 when unset.
  unsigned char GetJoinNewMode() const { return _joinNewMode.value_or(0); }
  void SetJoinNewMode(unsigned char mode) { _joinNewMode = mode; }
  /// The two conversion-option texts of the output document (copied); E_INVALIDARG (nothing kept)
  /// when either is null, else S_OK.
  HRESULT SetPLYXConversionOptions(const char* first, const char* second);
  /// The texts last given (S_OK), or E_FAIL with the outputs untouched.
  HRESULT GetPLYXConversionOptions(QORUnicodeString& first, QORUnicodeString& second) const;

  // Curve and surface conversion.
  /// S_OK asks to optimise edge curves (which = 0) or edge p-curves (which = 1) to C2, with the
  /// tolerance and mode set for that which; E_FAIL (outputs untouched) when unset or which is
  /// another value. The rational flag is accepted for compatibility.
  HRESULT GetOptimizeC2ModeForEdgeCurves(int rational, double& tolerance, int& mode,
                                         int which) const;
  void SetOptimizeC2ModeForEdgeCurves(int which, double tolerance, int mode);
  /// S_OK asks to optimise independent curves, with the tolerance and mode set.
  HRESULT GetOptimizeC2ModeForIndependentCurves(int rational, double& tolerance, int& mode) const;
  void SetOptimizeC2ModeForIndependentCurves(double tolerance, int mode);
  /// S_OK asks to optimise surfaces, with the tolerance, the new-optimiser flag and the C2-only
  /// mode set.
  HRESULT GetOptimizeC2ModeForSurfaces(int rational, double& tolerance, int& newOptimiser,
                                       int& c2Only) const;
  void SetOptimizeC2ModeForSurfaces(double tolerance, int newOptimiser, int c2Only);
  /// S_OK asks to clean curves, with the maximal deviation and the factor set.
  HRESULT GetCleanCurveMode(double& maxDeviation, double& factor) const;
  void SetCleanCurveMode(double maxDeviation, double factor);
  /// S_OK with the file tolerance set.
  HRESULT GetInputFileTolerance(double& tolerance) const;
  void SetInputFileTolerance(double tolerance) { _inputFileTolerance = tolerance; }
  /// Whether a two-pole B-spline p-curve is processed as a p-line (false when unset).
  bool GetPLineDetection() const { return _pLineDetection.value_or(false); }
  void SetPLineDetection(bool detect) { _pLineDetection = detect; }
  /// Non-zero runs the topology reduction (0 when unset).
  int GetTopoReductionMode() const { return _topoReductionMode.value_or(0); }
  void SetTopoReductionMode(int mode) { _topoReductionMode = mode; }
  /// 0 (S_OK) with the fitting mode (2: fit before optimising) and tolerance set; E_FAIL unset.
  HRESULT UseFittingApprox(int& mode, double& tolerance) const;
  void SetFittingApprox(int mode, double tolerance);

private:
  QORDXImportGeomOptions() = default;
  ~QORDXImportGeomOptions() = default;
  // Private: only Unset copies (a fresh set of values over the instance).
  QORDXImportGeomOptions(const QORDXImportGeomOptions&) = default;
  QORDXImportGeomOptions& operator=(const QORDXImportGeomOptions&) = default;

  struct Optimisation {
    double tolerance = 0.0;
    int mode = 0;
    int extra = 0;
  };

  std::optional<short> _modeImportPCurves;
  std::optional<int> _canModifyLoopsOrder;
  std::optional<unsigned char> _splitSurfaceMode;
  std::optional<QORUnicodeString> _inputTypeMode;
  std::optional<int> _hiddenSeamEdge;
  std::optional<short> _xHealingMode;
  std::optional<unsigned char> _offsetXHealingMode;
  std::optional<double> _xHealingTolerance;
  std::optional<short> _simplifyMode;
  std::optional<short> _topGeoSimplifyMode;
  std::optional<short> _edgesTrackerMode;
  std::optional<int> _processBodyMultiLump;
  std::optional<int> _processBodyMultiShell;
  std::optional<int> _vraxVersion;
  std::optional<unsigned char> _joinNewMode;
  std::optional<QORUnicodeString> _conversionFirst;
  std::optional<QORUnicodeString> _conversionSecond;
  std::optional<Optimisation> _edgeCurves[2];
  std::optional<Optimisation> _independentCurves;
  std::optional<Optimisation> _surfaces;
  std::optional<std::pair<double, double>> _cleanCurve;
  std::optional<double> _inputFileTolerance;
  std::optional<bool> _pLineDetection;
  std::optional<int> _topoReductionMode;
  std::optional<Optimisation> _fitting;
};
