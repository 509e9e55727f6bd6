// The protected creation interface of a container.
#include "QORGeoFactoryProtected.h"

#include "QORCldBody.h"
#include "QORCldCloud.h"
#include "QORCldPolygon.h"
#include "QORGeoFactory.h"
#include "QORMathSetOfPoints.h"

#include <map>
#include <memory>

// Hands out one creation interface per container, made on first request and found again by the
// container's address. The creation methods forward to that container, and CreateCldBody builds on
// CreateCldCloud to fill a new body from a set of points.
QORGeoFactoryProtected*
QORGeoFactoryProtected::GetFactoryProtectedInterface(QORGeoFactory* container) {
  if (!container)
    return nullptr;
  // Allocated once and not deleted, so the interfaces stay usable while other static objects are
  // destroyed at exit.
  static auto* interfaces = new std::map<QORGeoFactory*, std::unique_ptr<QORGeoFactoryProtected>>;
  auto& slot = (*interfaces)[container];
  if (!slot)
    slot.reset(new QORGeoFactoryProtected(container));
  return slot.get();
}

int QORGeoFactoryProtected::Prepare(int) { return 0; }

QORCldBody* QORGeoFactoryProtected::CreateCldBody(const QORMathSetOfPoints* points) {
  QORCldBody* body = _container->CreateCldBody();
  // With no points the body is returned without a cloud cell, not with an empty one.
  if (!body || !points || points->GetNumberOfPoints() == 0)
    return body;
  QORCldCloud* cloud = CreateCldCloud(body);
  for (int i = 0; cloud && i < points->GetNumberOfPoints(); ++i) {
    QORMathPoint point;
    // A point that cannot be read is skipped, so the cloud may hold fewer points than the set.
    if (points->GetPoint(i, point))
      cloud->AddPoint(point);
  }
  return body;
}

QORCldCloud* QORGeoFactoryProtected::CreateCldCloud(QORCldBody* body) {
  QORCldCloud* cloud = _container->CreateCldCloud();
  if (cloud && body)
    body->AddCell(cloud);
  return cloud;
}

QORCldPolygon* QORGeoFactoryProtected::CreateCldPolygon(void*) {
  return _container->CreateCldPolygon();
}
