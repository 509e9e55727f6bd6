// The refinements of the surface-of-revolution importer: recognising a cylinder (or a sphere)
// among its patches, and balancing the patches' angular parameters.
#include "QORPartImportedSurfaceOfRevolution.h"

#include "QORCurve.h"
#include "QORGeoFactory.h"
#include "QORLine.h"
#include "QORMathLine.h"
#include "QORPartImportedSurfaceOfRevolutionSupport.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"
#include "QORRevolutionSurface.h"
#include "QORSoftwareConfiguration.h"
#include "QORSurLimits.h"
#include "QORSurfaceToCanonic.h"

#include <algorithm>
#include <cmath>

using QORPartRevolutionSupport::Detail;

namespace {

constexpr const char* kKeyCylinder = "QORPartImportedSurfaceOfRevolution.Info.CylindreIdentif";
constexpr int kKeySeverity = 0;
/// Multiples of the length tolerance around the generatrix limits and under the bound.
constexpr double kNearAxisFactor = 100.0;

void SendMap(const char* head, const QORMathTransformation2D& map) {
  double c[6] = {};
  map.GetCoef(c);
  Detail("%s %g %g %g %g %g %g", head, c[0], c[1], c[2], c[3], c[4], c[5]);
}

} // namespace

bool QORPartImportedSurfaceOfRevolution::RecognizeCanonic(QORGeoFactory* container,
                                                          QORSurface*& patch,
                                                          const QORSurLimits& limits,
                                                          QORMathTransformation2D& map,
                                                          bool first) {
  if (!container || !patch)
    return false;
  QORSoftwareConfiguration* configuration = new QORSoftwareConfiguration;
  QORSurfaceToCanonic* recognition =
      QORCreateSurfaceToCanonic(container, configuration, patch, 0.0, 0);
  configuration->Release();
  if (!recognition)
    return false;
  recognition->SetLimits(limits);
  recognition->SearchIsoCylinder();
  if (QORPartSettings::Loaded()._ImportedSurfaceOfRevolution.QORDXUse2DOnSurf120_Sphere == 1)
    recognition->SearchIsoSphere();
  recognition->Run();
  QORSurLimits newLimits;
  QORSurface* recognised = recognition->GetSurface(newLimits);
  bool found = false;
  if (recognised) {
    recognised->SetLimits(newLimits);
    if (first) {
      Detail("[7507] -- Surface of Revolution -- It is a CYLINDER  ");
      PartTracePut(4, "Cylindre reconnu \n");
    }
    QORMathTransformation2D obtained;
    const bool mapped = SUCCEEDED(recognition->GetBilinearMappingToCanonic(obtained));
    if (mapped)
      map = obtained;
    if (first) {
      SendMap("[7508] -- Surface of Revolution -- Mapping UV : ", map);
    } else {
      SendMap("[7588] -- Surface of Revolution -- Mapping UV : ", obtained);
      Detail("[7589] -- Surface of Revolution -- UVLimitsNew of surface  U = %g --> %g ; V = %g "
             "--> %g",
             newLimits.GetLowU(), newLimits.GetHighU(), newLimits.GetLowV(), newLimits.GetHighV());
      if (mapped)
        PartTracePut(4, "Cylindre reconnu \n");
    }
    // Without its map the recognised surface cannot carry the p-curves: the revolution patch
    // stays, and the grid keeps the revolution layout.
    if (mapped) {
      patch = recognised;
      found = true;
      // A profile running along the axis turns the other way round than the recognised
      // surface's outward normal: the face is then reversed onto it.
      if (map.GetMatrix().GetDeterminant() < 0.0)
        _NeedToReverseForZEQ = 1;
      SendAboutInput(kKeyCylinder, kKeySeverity);
    }
  }
  recognition->Remove();
  return found;
}

void QORPartImportedSurfaceOfRevolution::BalancePatches(QORListPtrQORSurface& surfaces,
                                                        const QORMathPoint& origin,
                                                        const QORMathVector& axis,
                                                        QORGeoFactory* container) const {
  const int count = surfaces.Size();
  if (count == 0 || !container)
    return;
  std::vector<double> extents(static_cast<std::size_t>(count), 0.0);
  double bound = 0.0;
  for (int i = 1; i <= count; ++i) {
    if (QORSurface* patch = surfaces[i]) {
      const QORSurLimits limits = patch->GetLimits();
      extents[static_cast<std::size_t>(i - 1)] = limits.GetHighV() - limits.GetLowV();
    }
    bound += extents[static_cast<std::size_t>(i - 1)];
  }
  bound /= count;
  const double modelSize = container->GetModelSize();
  if (!(modelSize > bound))
    bound = modelSize;
  for (int i = 1; i <= count; ++i) {
    auto* patch = dynamic_cast<QORRevolutionSurface*>(surfaces[i]);
    if (!patch)
      continue;
    BoundRadiusForLineGeneratrix(patch->GetProfile(), origin, axis, bound);
    const double extent = extents[static_cast<std::size_t>(i - 1)];
    // A patch of no extent gets the factor 0, which the modeler refuses (its factor stays 1).
    patch->SetVParamFactor(extent == 0.0 ? 0.0 : bound / extent);
  }
}

void QORPartImportedSurfaceOfRevolution::BoundRadiusForLineGeneratrix(
    QORCurve* profile, const QORMathPoint& axisOrigin, const QORMathVector& axisDirection,
    double& bound) const {
  auto* line = dynamic_cast<QORLine*>(profile);
  if (!line)
    return;
  const QORMathPoint p = line->GetOrigin();
  QORMathVector v = line->GetDirection();
  if (!(v.SquareNorm() > 0.0))
    v = QORMathVector(1.0, 0.0, 0.0);
  const QORCrvLimits limits = line->GetLimits();
  const double lo = limits.GetLowParam();
  const double hi = limits.GetHighParam();
  // All three tolerances are the length tolerance of the line's container.
  QORGeoFactory* container = line->GetContainer();
  const double e = container ? container->GetResolution() : 0.0;
  // The parameter on the generatrix of the point nearest the axis, to compare with its limits.
  const QORMathLine generatrix(p, v);
  const QORMathLine axisLine(axisOrigin, axisDirection);
  double distance = 0.0;
  double t = 0.0;
  int diagnostic = QORMathLine::DiagParallel;
  generatrix.DistanceTo(axisLine, distance, t, diagnostic);
  if (diagnostic == QORMathLine::DiagGeneral && lo - kNearAxisFactor * e <= t &&
      t <= hi + kNearAxisFactor * e && bound >= e)
    bound = std::min(bound, std::max(distance, kNearAxisFactor * e));
}
