// Private helper of the torus and cone importers: the vote of a face's boundary points between
// two candidate surfaces.
#pragma once

#include "QORCartesianPoint.h"
#include "QORDistanceMinPtSur.h"
#include "QORGeoFactory.h"
#include "QORListVal.h"
#include "QORMathPoint.h"
#include "QORSoftwareConfiguration.h"
#include "QORSurface.h"

#include <cmath>

namespace QORPartImportedCandidateVote {

/// Votes of the points: how many are nearer the first candidate, how many the second.
struct Votes {
  int first = 0;
  int second = 0;
};

/// Each point of points measures its smallest distance to both candidates (their current
/// limits); a point votes for the nearer one when the two distances differ by more than the
/// container's resolution and the nearer is below 100 resolutions. A point whose distances
/// cannot be measured does not vote. The measuring point and operators are removed from the
/// container before returning (a platform error is raised again after that).
inline Votes Count(QORGeoFactory* container, const QORListVal<QORMathPoint>& points,
                   QORSurface* first, QORSurface* second) {
  Votes votes;
  if (!container || !first || !second)
    return votes;
  // How far from a candidate a point may lie and still vote for it, in resolutions.
  constexpr double kNearFactor = 100.0;
  const double resolution = container->GetResolution();
  QORSoftwareConfiguration_var configuration =
      QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
  QORCartesianPoint* origin = container->CreateCartesianPoint(0.0, 0.0, 0.0);
  if (!origin)
    return votes;
  QORDistanceMinPtSur* toFirst = QORCreateDistanceMin(container, configuration.Ptr(), origin,
                                                      first, QORDistanceOnCurrentLimits);
  QORDistanceMinPtSur* toSecond = QORCreateDistanceMin(container, configuration.Ptr(), origin,
                                                       second, QORDistanceOnCurrentLimits);
  struct Cleanup {
    QORGeoFactory* container;
    QORCartesianPoint* origin;
    QORDistanceMinPtSur* operators[2];
    ~Cleanup() {
      for (QORDistanceMinPtSur* made : operators)
        if (made)
          made->Remove();
      container->Remove(origin);
    }
  } cleanup{container, origin, {toFirst, toSecond}};
  if (!toFirst || !toSecond)
    return votes;
  for (int i = 1; i <= points.Size(); ++i) {
    const QORMathPoint& p = points[i];
    if (!origin->SetCoord(p.GetX(), p.GetY(), p.GetZ()))
      continue;
    toFirst->SetPoint(origin);
    toSecond->SetPoint(origin);
    if (toFirst->Run() != QORRunOk || toSecond->Run() != QORRunOk)
      continue;
    const double d1 = std::fabs(toFirst->GetDistance());
    const double d2 = std::fabs(toSecond->GetDistance());
    if (!(std::fabs(d1 - d2) > resolution))
      continue;
    if (d1 < d2 && d1 < kNearFactor * resolution)
      ++votes.first;
    else if (d2 < d1 && d2 < kNearFactor * resolution)
      ++votes.second;
  }
  return votes;
}

} // namespace QORPartImportedCandidateVote
