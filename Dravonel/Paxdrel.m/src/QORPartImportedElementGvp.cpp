// The importer base's validation properties: the area of a body made on the M2 road, and the
// length, centroid and bounding box of a wire made on the container road.
#include "QORPartImportedElement.h"

#include "QORBody.h"
#include "QORComponent.h"
#include "QORCrvLimits.h"
#include "QORCurve.h"
#include "QORDXGvp.h"
#include "QORDynMassProperties3D.h"
#include "QOREdge.h"
#include "QORError.h"
#include "QORIExchangeFacetedServices.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangePropertyOnGeometricalElement.h"
#include "QORMathPoint.h"
#include "QORPartImportedElementSupport.h"
#include "QORReport.h"
#include "QORSoftwareConfiguration.h"
#include "QORTopData.h"
#include "QORTopWire.h"
#include "QORWire.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

using namespace QORPartImportedElementSupport;

namespace {

// Chord height of the curve tessellation that the wire's box is taken from.
constexpr double kBoxSag = 0.1;
const char* const kTessellationComponent = "TessServices";

// 1 unless the input says that no validation property is to be computed on its geometry.
bool MustComputeOn(QORBaseUnknown_var& input) {
  // Starting at 1 means that an input without the interface is computed.
  unsigned char mustCompute = 1;
  QORIExchangePropertyOnGeometricalElement_var geometric(input);
  if (geometric)
    geometric->MustComputeVPOnThisGeometry(mustCompute);
  return mustCompute != 0;
}

// Whether the options ask for validation properties (the options answer S_OK).
bool PropertiesRequested() {
  // Only S_OK counts as a request; another success code is taken as no. The mode is filled because
  // the call needs it, and is not used.
  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  int mode = 0;
  return options && options->GeometricPropertiesRequested(mode) == S_OK;
}

// Extends box by the points; the first point of all initialises it.
void ExtendBox(const double* points, int count, bool& empty, double box[6]) {
  for (int p = 0; p < count; ++p) {
    // Points are packed as x, y, z triples, so point p starts at index 3 * p.
    const double* point = points + 3 * p;
    // A NaN accepted as the first point would stay in the box for good, because every later
    // comparison with it is false. The whole point is skipped if one coordinate is not finite.
    if (!std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2]))
      continue;
    // Indexes 0 to 2 hold the minima and 3 to 5 the maxima. The points (1, 5, 2) and (3, 4, 2)
    // give the box 1, 4, 2, 3, 5, 2.
    for (int axis = 0; axis < 3; ++axis) {
      if (empty || point[axis] < box[axis])
        box[axis] = point[axis];
      if (empty || point[axis] > box[axis + 3])
        box[axis + 3] = point[axis];
    }
    // Cleared only after all three axes; clearing it inside the loop would compare the first
    // point's y and z with the starting zeros.
    empty = false;
  }
}

} // namespace

// Measures the body's area into _Area. When no operator can be made, or the area is not finite,
// _Area keeps its former value.
void QORPartImportedElement::FillGeometricProperties(QORBody* body) {
  ScopedMeasure timer(ScopedMeasure::Kind::Timer, kTimerArea);
  QORSoftwareConfiguration_var configuration =
      QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
  QORTopData_var data = QORTopData_var::Adopt(new QORTopData(configuration.Ptr()));
  // Declared after the data it works on, so it is released first.
  ScopedOperator<QORDynMassProperties3D> properties(QORDynCreateMassProperties3D(data.Ptr(), body));
  if (!properties)
    return;
  try {
    const double area = properties->GetArea();
    if (std::isfinite(area))
      _Area = area;
  } catch (...) {
    // A measure that fails leaves the former area.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
  }
}

// Measures the area, sends it to the report and the messages, and adds it to the validation
// properties. A failing area measure is absorbed in FillGeometricProperties, so the handler below
// deals with errors from the other steps.
void QORPartImportedElement::PrintGeometricProperties(QORBody* body, QORBaseUnknown_var& input) {
  QORIExchangeProperty_var property(input);
  try {
    FillGeometricProperties(body);
    if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors)) {
      // The first argument is 1 with an area here and 0 with a length in MeasureWire.
      if (QORReport* report = StaticReport())
        report->PutMsgGeometricProperties(1, _Area);
      Send(_ExchangeErr, property, "QORPartImportedElement.Info.GVPEntity",
           QORPartMessageLevel::kErrors, _Area);
    }
    // The input's wish affects only this last step; the area is measured and shown regardless.
    if (MustComputeOn(input))
      QORDXGvp::ComposeLastGeometricProperties(_Area, 1, nullptr);
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors))
      Send(_ExchangeErr, property, "QORPartImportedElement.Warning.GVPError",
           QORPartMessageLevel::kErrors);
    if (QORReport* report = StaticReport())
      report->PutMsgGeometricPropertiesKO();
  }
}

// Needs an operator that has run and still exists, because its data and result are read here.
// Nothing is measured unless the input allows it and the options ask for it.
void QORPartImportedElement::MeasureWire(QORTopWire* wireOperator, QORBaseUnknown_var& input) {
  if (!wireOperator || !MustComputeOn(input) || !PropertiesRequested())
    return;
  double centroid[3] = {0.0, 0.0, 0.0};
  double length = 0.0;
  if (ScopedOperator<QORDynMassProperties3D> properties{
          QORDynCreateMassProperties3D(wireOperator->GetTopData(), wireOperator->GetResult())}) {
    const QORMathPoint centre = properties->GetCenterOfGravity();
    const double measured = properties->GetLength();
    // A wire without measurable edges keeps the zero start.
    if (std::isfinite(centre.GetX()) && std::isfinite(centre.GetY()) &&
        std::isfinite(centre.GetZ())) {
      // The centroid is taken whole or not at all, so it never mixes measured coordinates with
      // zeros. The length is judged separately and can be kept without it.
      centroid[0] = centre.GetX();
      centroid[1] = centre.GetY();
      centroid[2] = centre.GetZ();
    }
    if (std::isfinite(measured))
      length = measured;
  }
  if (LevelReached(_ExchangeErr, QORPartMessageLevel::kErrors)) {
    if (QORReport* report = StaticReport())
      report->PutMsgGeometricProperties(0, length);
    QORIExchangeProperty_var property(input);
    Send(_ExchangeErr, property, "QORPartImportedElement.Info.GVPEntity",
         QORPartMessageLevel::kErrors, length);
  }
  // Stays all zero when ComputeBoundingBox finds no point; the properties are composed with it all
  // the same.
  double box[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  ComputeBoundingBox(wireOperator, box);
  QORDXGvp::ComposeLastGeometricPropertiesWire(length, centroid, box);
}

// Tessellates each edge of the wire and encloses the points. Edges that cannot be read or
// tessellated are skipped, so the box covers the remaining ones. The answer is true once at least
// one finite point was found; otherwise the caller's box is not written.
bool QORPartImportedElement::ComputeBoundingBox(QORTopWire* wireOperator, double box[6]) {
  if (!wireOperator || !box)
    return false;
  QORWire* wire = wireOperator->GetWire();
  if (!wire)
    return false;
  QORListPtrQORCell edges;
  if (wire->GetCells(edges) < 1)
    return false;

  // The box starts empty: only points of the wire's edges count, the origin does not.
  bool empty = true;
  double extent[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  for (int i = 1; i <= edges.Size(); ++i) {
    auto* edge = dynamic_cast<QOREdge*>(edges[i]);
    if (!edge)
      continue;
    short orientation = 0;
    QORCurve* curve = edge->GetCurve(&orientation);
    double start = 0.0;
    double end = 0.0;
    if (!curve || !edge->GetParameters(start, end))
      continue;
    // The limits follow the edge's direction on its curve: parameters 2 and 5 with orientation -1
    // become 5 and 2.
    if (orientation <= 0)
      std::swap(start, end);
    const QORCrvLimits limits(start, end);

    QORIExchangeFacetedServices* made = nullptr;
    if (FAILED(QORInstantiateComponent(kTessellationComponent,
                                       QORIExchangeFacetedServices::ClassId(),
                                       reinterpret_cast<void**>(&made))) ||
        !made)
      continue;
    // The component and its points go whatever the tessellation raises.
    const QOR_var<QORIExchangeFacetedServices> services =
        QOR_var<QORIExchangeFacetedServices>::Adopt(made);
    int count = 0;
    double* points = nullptr;
    // Watches the address of the pointer, not its value, because GetPoints fills it later. Freeing
    // a pointer that is still null does nothing. The points go before the component, which was
    // declared earlier.
    const std::unique_ptr<double*, void (*)(double**)> freePoints(
        &points, [](double** owned) { std::free(*owned); });
    if (SUCCEEDED(services->TessellateCurve(curve, limits, kBoxSag)) &&
        SUCCEEDED(services->GetPoints(count, points)) && points && count > 0)
      ExtendBox(points, count, empty, extent);
    // Copied after each edge, so the caller's box holds what has been gathered so far.
    if (!empty)
      for (int k = 0; k < 6; ++k)
        box[k] = extent[k];
  }
  return !empty;
}
