// General options of an exchange whose every value the host (or a test) sets.
#pragma once

#include "QORIExchangeOptions.h"

#include <mutex>

/// QORIExchangeOptions with a setter per query. Until a value is set its query answers E_FAIL
/// and leaves its outputs as the caller preset them (FullTopoMode answers E_FAIL as an int).
/// Setters answer S_OK, or E_INVALIDARG (nothing changed) for a NaN value. ClearAll returns
/// every query to "no value". The queries that answer a code (IsImportColorsLayers,
/// GetLoopRepresentation, IsBSplineExport, IsExportPlanAndAxisSystem) answer the code set.
///
/// A new object holds its creation reference (Release deletes it); install it with
/// QORDXSetOptions.
class QORDXExchangeOptions : public QORIExchangeOptions {
  QOR_DECLARE_CLASS(QORDXExchangeOptions)
public:
  QORDXExchangeOptions();
  ~QORDXExchangeOptions() override;

  void* QueryOwnInterface(const IID& iid) override;

  int FullTopoMode() override;
  HRESULT GetMergingTolerance(double& tolerance) override;
  HRESULT GetCleanCurveMode(double& maxDeformation, double& modeFactor) override;
  HRESULT GetPrefixForDgc(QORUnicodeString& prefix) override;
  HRESULT GetInputFileTolerance(double& tolerance) override;
  HRESULT IsImportColorsLayers() override;
  HRESULT GetTopoReductionMode(double& tolerance, double& angle) override;
  HRESULT GeometricPropertiesRequested(int& mode) override;
  HRESULT GetToleranceForGVP(double& first, double& second, double& sag,
                             double& tolerance) override;
  HRESULT GetLoopRepresentation() override;
  HRESULT GeometricInvalidityDetection(double& threshold) override;
  HRESULT AllowGroups(int& allow) override;
  HRESULT IsBSplineExport() override;
  HRESULT IsExportPlanAndAxisSystem() override;

  /// The raw full-topology integer (see QORIExchangeOptions::FullTopoMode for how each road
  /// reads it).
  HRESULT SetFullTopoMode(int mode);
  HRESULT SetMergingTolerance(double tolerance);
  HRESULT SetCleanCurveMode(double maxDeformation, double modeFactor);
  HRESULT SetPrefixForDgc(const QORUnicodeString& prefix);
  HRESULT SetInputFileTolerance(double tolerance);
  /// The answer of IsImportColorsLayers (S_OK: import them).
  HRESULT SetImportColorsLayers(HRESULT answer);
  HRESULT SetTopoReductionMode(double tolerance, double angle);
  HRESULT SetGeometricPropertiesRequested(int mode);
  HRESULT SetToleranceForGVP(double first, double second, double sag, double tolerance);
  /// The answer of GetLoopRepresentation (S_OK: prefer the 3D loop road).
  HRESULT SetLoopRepresentation(HRESULT answer);
  HRESULT SetGeometricInvalidityDetection(double threshold);
  HRESULT SetAllowGroups(int allow);
  /// The answer of IsBSplineExport (non-negative: allowed).
  HRESULT SetBSplineExport(HRESULT answer);
  /// The answer of IsExportPlanAndAxisSystem (S_OK: single plane).
  HRESULT SetExportPlanAndAxisSystem(HRESULT answer);
  /// Every query back to "no value".
  void ClearAll();

private:
  template <class T>
  struct Value {
    bool set = false;
    T value{};
  };

  mutable std::mutex _mutex;
  Value<int> _fullTopoMode;
  Value<double> _mergingTolerance;
  Value<double> _cleanDeformation;
  double _cleanFactor = 0.0;
  Value<QORUnicodeString> _prefixForDgc;
  Value<double> _inputFileTolerance;
  Value<HRESULT> _importColorsLayers;
  Value<double> _topoReductionTolerance;
  double _topoReductionAngle = 0.0;
  Value<int> _geometricProperties;
  Value<double> _gvpFirst;
  double _gvpSecond = 0.0;
  double _gvpSag = 0.0;
  double _gvpTolerance = 0.0;
  Value<HRESULT> _loopRepresentation;
  Value<double> _invalidityThreshold;
  Value<int> _allowGroups;
  Value<HRESULT> _bsplineExport;
  Value<HRESULT> _exportPlanAndAxisSystem;
};
