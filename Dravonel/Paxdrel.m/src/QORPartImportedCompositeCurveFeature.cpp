// The composite curve importer's groups: a group's curves joined into a wire body (or independent
// wires when they do not chain), measured, boxed and compared with the sender's properties.
#include "QORPartImportedCompositeCurve.h"

#include "QORBody.h"
#include "QORCrvLimits.h"
#include "QORCurve.h"
#include "QORCurveGContinuity.h"
#include "QORDXGvp.h"
#include "QORDynMassProperties3D.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORGeoFactory.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangePropertyOnGeometricalElement.h"
#include "QORIExchangeValidationProperties.h"
#include "QORMMMTools.h"
#include "QORMassProperties1D.h"
#include "QORMathPoint.h"
#include "QORPartCurveTools.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORReport.h"
#include "QORSoftwareConfiguration.h"
#include "QORTopBodyTools.h"
#include "QORTopData.h"
#include "QORTopWire.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

using namespace QORPartImportedElementSupport;

namespace {

/// A merging tolerance of the options widens the joints of a group ten times over.
constexpr double kMergingToleranceFactor = 10.0;
constexpr const char* kKeyPartial = "QORPartImportedElement.Warning.GVPPartial";

/// A software configuration and topological data (without journal) for the operators of a group.
struct GroupData {
  QORSoftwareConfiguration_var configuration =
      QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
  QORTopData_var data = QORTopData_var::Adopt(new QORTopData(configuration.Ptr()));
};

/// 1 unless the input says that no validation property is to be computed on its geometry.
bool MustComputeOn(QORBaseUnknown_var& input) {
  unsigned char mustCompute = 1;
  if (QORIExchangePropertyOnGeometricalElement_var geometric{input})
    geometric->MustComputeVPOnThisGeometry(mustCompute);
  return mustCompute != 0;
}

/// The tolerance within which the curves of a group count as joined: ten times the options'
/// merging tolerance when they give one, else the container's resolution.
double JoinTolerance(double resolution) {
  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  double merging = 0.0;
  if (options && options->GetMergingTolerance(merging) == S_OK)
    return kMergingToleranceFactor * merging;
  return resolution;
}

bool PropertiesRequested() {
  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  int requested = 0;
  return options && options->GeometricPropertiesRequested(requested) == S_OK;
}

/// The info text of the input's property, empty without one.
QORUnicodeString InfoOf(QORBaseUnknown_var& input) {
  QORIExchangeProperty_var property(input);
  if (!property)
    return QORUnicodeString();
  char* info = property->GetInfo();
  if (!info)
    return QORUnicodeString();
  QORUnicodeString text(info);
  std::free(info);
  return text;
}

/// The wire operator of count curves; null when it cannot be made. Curves that do not chain make
/// its run fail: they are then handed over one by one.
QORTopWire* MakeWire(QORGeoFactory* container, QORTopData* data, int count, QORCurve** curves,
                     const QORCrvLimits* limits, const short* orientations) {
  if (count < 1)
    return nullptr;
  return QORCreateTopWire(container, data, count, curves, limits, orientations);
}

} // namespace

long QORPartImportedCompositeCurve::CreateFeature(QORListValQORBaseUnknown_var* curves,
                                                  QORRawCollint* orientations,
                                                  QORPartInterface* documentEngine,
                                                  QORBaseUnknown_var& input) {
  if (!curves || !documentEngine)
    return kFeatureNone;
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  if (!container)
    return kFeatureNone;
  const double resolution = container->GetResolution();
  const int n = curves->Size();
  const std::size_t size = static_cast<std::size_t>(n > 0 ? n : 1);
  std::vector<QORCurve*> kept(size, nullptr);
  std::vector<QORCrvLimits> limits(size);
  std::vector<short> wireOrientations(size, 1);

  // A curve whose parameter span is not above the resolution would make an edge of nothing.
  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
  int count = 0;
  for (int k = 1; k <= n; ++k) {
    auto* curve = dynamic_cast<QORCurve*>((*curves)[k].Ptr());
    if (!curve || !(tools->GetParamSpan(curve) > resolution))
      continue;
    const std::size_t at = static_cast<std::size_t>(count);
    kept[at] = curve;
    wireOrientations[at] =
        static_cast<short>(orientations && k <= orientations->Size() ? (*orientations)[k] : 1);
    limits[at] = curve->GetLimits();
    ++count;
  }

  const double tolerance = JoinTolerance(resolution);
  double deviation = 0.0;
  long status = kFeatureMade;
  GroupData data;
  ScopedOperator<QORTopWire> wire;
  // The curves as they are do not chain: the transfer engine's chaining re-orders what it can.
  auto rechain = [&]() {
    status = kFeatureFallback;
    const int chaining = GetValidCurvesWithOriFromList(curves, n, resolution, kept.data(), count,
                                                       limits.data(), wireOrientations.data());
    if (chaining != QORMMMChainNoWire)
      wire.Reset(MakeWire(container.Ptr(), data.data.Ptr(), count, kept.data(), limits.data(),
                          wireOrientations.data()));
  };
  try {
    // Measuring moves no curve: the group is an open chain whose joints are only looked at.
    ScopedOperator<QORCurveGContinuity> continuity(
        count > 0 ? QORCreateCurveGContinuity(container.Ptr(), count, kept.data(),
                                              wireOrientations.data(), limits.data(),
                                              data.configuration.Ptr())
                  : nullptr);
    if (continuity) {
      continuity->SetOpenChain();
      continuity->SetTolerance(tolerance);
      deviation = continuity->Evaluate();
      if (tolerance > deviation) {
        continuity->SetMoveTolerance(tolerance);
        deviation = continuity->Evaluate();
        wire.Reset(MakeWire(container.Ptr(), data.data.Ptr(), count, kept.data(), limits.data(),
                            wireOrientations.data()));
      } else {
        rechain();
      }
    }
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    wire.Reset();
    rechain();
  }

  QORBody_var body;
  if (wire) {
    // Joints within the tolerance are joints of the wire too.
    if (tolerance > deviation)
      wire->SetTolerance(tolerance);
    if (wire->Run() == QORRunOk)
      body = wire->GetResult();
  }
  const bool mustCompute = MustComputeOn(input);
  const bool requested = PropertiesRequested();

  // An unbounded wire (on a whole line) cannot be kept: its curves go on their own.
  if (body && QORTopBodyTools::GetInfinite(body.Ptr()) != 0) {
    container->Remove(body.Ptr(), 0);
    body = nullptr;
  }
  if (requested && body) {
    FillGeometricProperties(body.Ptr());
    double box[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    if (ComputeBoundingBox(wire.Get(), box)) {
      for (int axis = 0; axis < 3; ++axis)
        _BoxExtents[axis] = box[axis + 3] - box[axis];
      _HasBox = 1;
    }
    if (mustCompute)
      QORDXGvp::ComposeLastGeometricPropertiesWire(_Length, _Centroid, _HasBox ? box : nullptr);
  }
  wire.Reset();

  if (body) {
    QORBaseUnknown_var feature(body.Ptr());
    if (documentEngine->CreateDatumFeatureM2Y7(feature, input, nullptr, nullptr, nullptr, nullptr,
                                               nullptr, this, QORPartDatumType::kWire,
                                               QORBaseUnknown_var(), 0, nullptr) != 0)
      return status;
    return kFeatureNone;
  }
  if (CreateIndependentCurves(count, kept.data(), limits.data(), wireOrientations.data(),
                              documentEngine, input) != 0)
    return kFeatureFallback;
  return kFeatureNone;
}

int QORPartImportedCompositeCurve::CreateIndependentCurves(int count, QORCurve** curves,
                                                           QORCrvLimits* limits,
                                                           short* orientations,
                                                           QORPartInterface* documentEngine,
                                                           QORBaseUnknown_var& input) {
  if (!documentEngine || !curves || !limits || !orientations)
    return 0;
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  if (!container)
    return 0;
  GroupData data;
  int made = 0;
  const bool mustCompute = MustComputeOn(input);
  for (int i = 0; i < count; ++i) {
    if (!curves[i])
      continue;
    QORCrvLimits own = limits[i];
    const short orientation = orientations[i];
    QORBody_var body;
    {
      ScopedOperator<QORTopWire> wire(
          QORCreateTopWire(container.Ptr(), data.data.Ptr(), 1, &curves[i], &own, &orientation));
      if (wire) {
        made = 1;
        if (wire->Run() == QORRunOk)
          body = wire->GetResult();
      }
      if (body) {
        FillGeometricProperties(body.Ptr());
        if (mustCompute) {
          double box[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
          const bool boxed = ComputeBoundingBox(wire.Get(), box);
          QORDXGvp::ComposeLastGeometricPropertiesWire(_Length, _Centroid, boxed ? box : nullptr);
        }
      }
    }
    QORBaseUnknown_var feature(body.Ptr());
    documentEngine->CreateDatumFeatureM2Y7(feature, input, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, QORPartDatumType::kNone,
                                           QORBaseUnknown_var(), 0, nullptr);
  }
  return made;
}

bool QORPartImportedCompositeCurve::ComputeBoundingBox(QORTopWire* wireOperator, double box[6]) {
  if (!QORPartImportedElement::ComputeBoundingBox(wireOperator, box))
    return false;
  _BoxDiagonal =
      std::sqrt((box[3] - box[0]) * (box[3] - box[0]) + (box[4] - box[1]) * (box[4] - box[1]) +
                (box[5] - box[2]) * (box[5] - box[2]));
  return true;
}

void QORPartImportedCompositeCurve::FillGeometricProperties(QORBody* body) {
  if (!body)
    return;
  GroupData data;
  QORDynMassProperties3D* properties = nullptr;
  {
    ScopedMeasure timer(ScopedMeasure::Kind::Timer, kTimerArea);
    properties = QORDynCreateMassProperties3D(data.data.Ptr(), body);
  }
  ScopedOperator<QORDynMassProperties3D> owner(properties);
  if (!properties)
    return;
  const QORMathPoint centre = properties->GetCenterOfGravity();
  const double length = properties->GetLength();
  // A measure that gives nothing finite leaves the former values.
  if (std::isfinite(centre.GetX()) && std::isfinite(centre.GetY()) &&
      std::isfinite(centre.GetZ())) {
    _Centroid[0] = centre.GetX();
    _Centroid[1] = centre.GetY();
    _Centroid[2] = centre.GetZ();
  }
  if (std::isfinite(length))
    _Length = length;
}

int QORPartImportedCompositeCurve::ComputeLength(int count, QORCurve** curves, double& length) {
  if (!curves)
    return 0;
  QORSoftwareConfiguration_var configuration =
      QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
  double sum = 0.0;
  for (int i = 0; i < count; ++i) {
    if (!curves[i])
      continue;
    const auto measure = QOR_var<QORMassProperties1D>::Adopt(
        QORCreateMassProperties1D(configuration.Ptr(), curves[i]));
    if (measure)
      sum += measure->GetLength();
  }
  length = sum;
  return 1;
}

void QORPartImportedCompositeCurve::ReportValidationProperties(QORBaseUnknown_var& input) {
  QORIExchangeProperty_var property(input);
  double inputLength = _Length;
  double inputCentroid[3] = {0.0, 0.0, 0.0};
  bool lengthGiven = false;
  bool centroidGiven = false;
  if (QORIExchangeValidationProperties_var given{input}) {
    double length = inputLength;
    double centroid[3] = {0.0, 0.0, 0.0};
    lengthGiven =
        given->GetVPFromNode(nullptr, QORIExchangeValidationProperties::NamePropertyLength,
                             length) == S_OK;
    centroidGiven =
        given->GetVPFromNode(nullptr, QORIExchangeValidationProperties::NamePropertyCentroid,
                             centroid) == S_OK;
    if (lengthGiven)
      inputLength = length;
    if (centroidGiven)
      for (int axis = 0; axis < 3; ++axis)
        inputCentroid[axis] = centroid[axis];
  }
  const bool anyGiven = lengthGiven || centroidGiven;

  QORReport* report = StaticReport();
  const double huge = std::numeric_limits<double>::max();
  const double hugeTriple[3] = {huge, huge, huge};
  if (report)
    report->PutMsgGeometricProperties(1, nullptr, 0.0, 0.0, 0.0, _Length, nullptr, _Centroid,
                                      _HasBox, 0.0, 0.0, huge, hugeTriple, _BoxExtents);
  if (report && anyGiven)
    report->PutMsgGeometricProperties(0, nullptr, 0.0, 0.0, inputLength, inputCentroid, 0, -1.0,
                                      -1.0, -1.0, nullptr, nullptr);
  if (lengthGiven != centroidGiven)
    if (QORExchangeErr* sink = GetExchangeErr())
      sink->PutMsgPard(property.Ptr(), kKeyPartial, QORPartCatalog::kImport, 0);

  // What the sender left out is taken from the result, so that only what it gave is compared.
  QORDXGvp sent;
  sent.SetCentroidWire(centroidGiven ? inputCentroid : _Centroid);
  sent.SetLength(lengthGiven ? inputLength : _Length);
  QORDXGvp result;
  result.SetCentroidWire(_Centroid);
  result.SetLength(_Length);
  QORDXGvp deviation;
  double d0 = 0.0, d1 = 0.0, d2 = 0.0, d3 = 0.0, d4 = 0.0, d5 = 0.0;
  const int status =
      result.Equivalent(QORDXGvp(sent), _BoxDiagonal, deviation, d0, d1, d2, d3, d4, d5);
  QORDXGvp::SetLastPropertiesStatus(status);
  if (!anyGiven)
    return;
  if (report)
    report->PutMsgCheckProperties(status, d0, d4, d1, deviation.GetArea(), deviation.GetShellArea(),
                                  deviation.GetVolume(), deviation.GetLength(), d2, d5, d3, -1.0,
                                  -1.0);
  const QORUnicodeString label = InfoOf(input);
  QORDXGvp::SetLastMaxError(QORDXGvpErrorCentroidDistance, label, d0);
  QORDXGvp::SetLastMaxError(QORDXGvpErrorRelativeCentroid, label, d4);
  QORDXGvp::SetLastMaxError(QORDXGvpErrorRelativeArea, label, d1);
  QORDXGvp::SetLastMaxError(QORDXGvpErrorVolume, label, deviation.GetVolume());
  QORDXGvp::SetLastMaxError(QORDXGvpErrorArea, label, deviation.GetArea());
  QORDXGvp::SetLastMaxError(QORDXGvpErrorLength, label, deviation.GetLength());
  QORDXGvp::SetLastMaxError(QORDXGvpErrorShellArea, label, deviation.GetShellArea());
}
