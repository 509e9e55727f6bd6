// General options of an exchange: the queries importers and exporters make, the framework's
// current options object, and the interface's TIE.
#pragma once

#include "QORExchangeInterfaceIds.h"
#include "QORTie.h"
#include "QORUnicodeString.h"
#include "QORVar.h"

/// Options of the running exchange. Callers preset every output and read it only after S_OK: an
/// implementation writes an output only when it answers S_OK, and answers a failure code for a
/// value it does not have.
///
/// The operations follow the order below in every implementation and TIE (no other order is
/// relied upon). The import-geometry query UseFittingApprox is not here: it belongs to the M2
/// engine's import-geometry options.
class QORIExchangeOptions : public QORBaseUnknown {
  QOR_DECLARE_INTERFACE(QORIExchangeOptions)
public:
  /// The full-topology switch as the raw integer the options hold; the answer is not
  /// interpreted here, each road tests it its own way:
  ///  - the importers (topology, curves, p-curves, surfaces, the creation roads of the import
  ///    framework) take 1 as full topology and anything else as not;
  ///  - the document engine and the export of topology read 0 as the mode being on (the
  ///    document engine caches "on" when the answer is 0; the face export computes the face box
  ///    whenever the answer is not 0, the p-curve conversions of the face walk run when it is 1).
  /// An implementation without a value answers a failure code (negative), which no road reads as
  /// 0 or 1.
  virtual int FullTopoMode() = 0;
  /// The base of the M2 confusion tolerance.
  virtual HRESULT GetMergingTolerance(double& tolerance) = 0;
  /// S_OK when curves are to be cleaned, with the maximal deformation and the mode factor.
  virtual HRESULT GetCleanCurveMode(double& maxDeformation, double& modeFactor) = 0;
  /// Prefix of the names of diagnostic dump files.
  virtual HRESULT GetPrefixForDgc(QORUnicodeString& prefix) = 0;
  /// Tolerance of the input file.
  virtual HRESULT GetInputFileTolerance(double& tolerance) = 0;
  /// S_OK (0) means: import colours and layers.
  virtual HRESULT IsImportColorsLayers() = 0;
  /// S_OK (0) means: run the topological reduction, with its tolerance and angle.
  virtual HRESULT GetTopoReductionMode(double& tolerance, double& angle) = 0;
  /// S_OK when validation properties are requested, with their mode / level.
  virtual HRESULT GeometricPropertiesRequested(int& mode) = 0;
  /// S_OK with the four tolerances of validation properties (the third is the tessellation sag,
  /// the fourth the comparison tolerance).
  virtual HRESULT GetToleranceForGVP(double& first, double& second, double& sag,
                                     double& tolerance) = 0;
  /// S_OK (0) means: prefer the 3D loop road.
  virtual HRESULT GetLoopRepresentation() = 0;
  /// S_OK with the threshold above which geometry is taken as invalid.
  virtual HRESULT GeometricInvalidityDetection(double& threshold) = 0;
  /// S_OK with the groups switch (1 allows groups).
  virtual HRESULT AllowGroups(int& allow) = 0;
  /// A non-negative answer allows the B-spline conversions of the export.
  virtual HRESULT IsBSplineExport() = 0;
  /// S_OK (0) selects the single-plane case of the export of planes and axis systems.
  virtual HRESULT IsExportPlanAndAxisSystem() = 0;
};

using QORIExchangeOptions_var = QOR_var<QORIExchangeOptions>;

/// The framework's current options with a new reference (the caller releases it), or null when
/// none is installed.
QORIExchangeOptions* QORDXGetOptions();
/// Installs options (null removes them); the framework keeps its own reference and releases the
/// options it held before.
void QORDXSetOptions(QORIExchangeOptions* options);

/// TIE of QORIExchangeOptions for implementation class Impl: each operation forwarded as is.
template <class Impl>
class TIE_QORIExchangeOptions : public QORTieBase<QORIExchangeOptions, Impl> {
  using Base = QORTieBase<QORIExchangeOptions, Impl>;

public:
  explicit TIE_QORIExchangeOptions(int tieKind) : Base(tieKind) {}

  int FullTopoMode() override {
    return this->Forward([&](Impl& impl) { return impl.FullTopoMode(); });
  }
  HRESULT GetMergingTolerance(double& tolerance) override {
    return this->Forward([&](Impl& impl) { return impl.GetMergingTolerance(tolerance); });
  }
  HRESULT GetCleanCurveMode(double& maxDeformation, double& modeFactor) override {
    return this->Forward(
        [&](Impl& impl) { return impl.GetCleanCurveMode(maxDeformation, modeFactor); });
  }
  HRESULT GetPrefixForDgc(QORUnicodeString& prefix) override {
    return this->Forward([&](Impl& impl) { return impl.GetPrefixForDgc(prefix); });
  }
  HRESULT GetInputFileTolerance(double& tolerance) override {
    return this->Forward([&](Impl& impl) { return impl.GetInputFileTolerance(tolerance); });
  }
  HRESULT IsImportColorsLayers() override {
    return this->Forward([&](Impl& impl) { return impl.IsImportColorsLayers(); });
  }
  HRESULT GetTopoReductionMode(double& tolerance, double& angle) override {
    return this->Forward([&](Impl& impl) { return impl.GetTopoReductionMode(tolerance, angle); });
  }
  HRESULT GeometricPropertiesRequested(int& mode) override {
    return this->Forward([&](Impl& impl) { return impl.GeometricPropertiesRequested(mode); });
  }
  HRESULT GetToleranceForGVP(double& first, double& second, double& sag,
                             double& tolerance) override {
    return this->Forward(
        [&](Impl& impl) { return impl.GetToleranceForGVP(first, second, sag, tolerance); });
  }
  HRESULT GetLoopRepresentation() override {
    return this->Forward([&](Impl& impl) { return impl.GetLoopRepresentation(); });
  }
  HRESULT GeometricInvalidityDetection(double& threshold) override {
    return this->Forward([&](Impl& impl) { return impl.GeometricInvalidityDetection(threshold); });
  }
  HRESULT AllowGroups(int& allow) override {
    return this->Forward([&](Impl& impl) { return impl.AllowGroups(allow); });
  }
  HRESULT IsBSplineExport() override {
    return this->Forward([&](Impl& impl) { return impl.IsBSplineExport(); });
  }
  HRESULT IsExportPlanAndAxisSystem() override {
    return this->Forward([&](Impl& impl) { return impl.IsExportPlanAndAxisSystem(); });
  }
};
