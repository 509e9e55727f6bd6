// Checks of an imported shell's faces against the points the sender computed on them: smooth
// points measured from the face's cells, sharp points from the boundary of the face's cells.
// The checks report; they never change the geometry, the statuses or the recovery of the import.
#include "QORPartImportedShell.h"

#include "QORCartesianPoint.h"
#include "QORDXGvp.h"
#include "QORDXImportGeomOptions.h"
#include "QORDXStats.h"
#include "QORDistanceMinBodyBody.h"
#include "QORDistanceMinPtSur.h"
#include "QORDistancePointBody.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORFace.h"
#include "QORHRXJournalList.h"
#include "QORHybAssemble.h"
#include "QORIExchangeFace.h"
#include "QORIExchangeFaceCOPS.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeOptions.h"
#include "QORMathPoint2D.h"
#include "QORMathTransformation2D.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartImportedFace.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"
#include "QORReport.h"
#include "QORSoftwareConfiguration.h"
#include "QORSurface.h"
#include "QORTopBoundary.h"
#include "QORTopData.h"
#include "QORTopSkin.h"
#include "QORUnicodeString.h"
#include "QORVertexDomain.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

using namespace QORPartImportedElementSupport;

namespace {

/// Validation mode of the options that asks for the faces to be checked against points.
constexpr int kFullValidation = 3;
/// Statistics counter of the points checked.
constexpr int kCounterPoints = 22;
/// Report property whose status the smooth points update.
const char* const kGvpProperty = "GVP";
/// Growth of a face's parameter box for its distance operator, about the box's middle.
constexpr double kLimitsRatio = 1.2;
/// Join tolerance of the cells of one face.
constexpr double kJoinTolerance = 0.001;

const char* const kDistanceException =
    "<E> QORPartImportedShell::CreateBodies : Exception levee dans le calcul de distance "
    "COPS-face\n";

/// The validation mode and the point tolerance of the options (the fourth value of
/// GetToleranceForGVP); both 0 without options.
void ValidationSettings(int& mode, double& tolerance) {
  mode = 0;
  tolerance = 0.0;
  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  if (!options)
    return;
  if (options->GeometricPropertiesRequested(mode) != S_OK)
    mode = 0;
  double first = 0.0, second = 0.0, sag = 0.0, value = 0.0;
  if (SUCCEEDED(options->GetToleranceForGVP(first, second, sag, value)) && std::isfinite(value))
    tolerance = value;
}

/// The label of a point in the validation errors: "#" and its number.
QORUnicodeString PointLabel(int number) {
  char text[24];
  std::snprintf(text, sizeof text, "#%d", number);
  return QORUnicodeString(text);
}

QORUnicodeString Text(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return QORUnicodeString(text);
}

QORUnicodeString Text(int value) {
  char text[24];
  std::snprintf(text, sizeof text, "%d", value);
  return QORUnicodeString(text);
}

/// A point that could not be measured: the last validation failed, and for a smooth point the
/// report's validation status too. No distance is recorded: there is none.
void PointNotMeasured(bool smooth) {
  QORDXGvp::SetLastPropertiesStatus(0);
  if (smooth)
    if (QORReport* report = QORReport::StaticReport())
      report->UpdatePropertiesStatus(kGvpProperty, 0);
}

/// Removes an object of the container when the scope ends.
class ScopedRoot {
public:
  ScopedRoot(QORGeoFactory* container, QORIHRXObject* object)
      : _container(container), _object(object) {}
  ~ScopedRoot() { Reset(); }
  ScopedRoot(const ScopedRoot&) = delete;
  ScopedRoot& operator=(const ScopedRoot&) = delete;
  void Reset(QORIHRXObject* object = nullptr) {
    if (_container && _object)
      _container->Remove(_object);
    _object = object;
  }

private:
  QORGeoFactory* _container;
  QORIHRXObject* _object;
};

} // namespace

void QORPartImportedShell::CheckSmoothPointsOfFace(QORPartImportedFace* face,
                                                   const QORIExchangeFace_var& inputFace,
                                                   QORSoftwareConfiguration* configuration,
                                                   QORGeoFactory_var& container,
                                                   QORPartInterface* engine,
                                                   int& allFacesTransferred) {
  int mode = 0;
  double tolerance = 0.0;
  ValidationSettings(mode, tolerance);
  if (mode != kFullValidation || !configuration || !face || !container)
    return;
  const QORListPtrQORCell cells = face->GetListOfCells();
  const int faceId = face->GetId();

  // One distance operator per cell that has a support surface, all measuring from one point
  // moved to each smooth point in turn. A cell without operator is left out of the check: a
  // check never sends a face to recovery.
  QORCartesianPoint* origin = container->CreateCartesianPoint(0.0, 0.0, 0.0);
  if (!origin)
    return;
  ScopedRoot originGuard(container.Ptr(), origin);
  std::vector<QORDistanceMinPtSur*> operators;
  struct Removal {
    std::vector<QORDistanceMinPtSur*>& operators;
    ~Removal() {
      for (QORDistanceMinPtSur* made : operators)
        made->Remove();
    }
  } removal{operators};
  for (int c = 1; c <= cells.Size(); ++c) {
    auto* cell = dynamic_cast<QORFace*>(cells[c]);
    QORSurface* surface = cell ? cell->GetSurface() : nullptr;
    if (!surface)
      continue;
    // The operator's settings 0 and 1 of the point-to-surface distance have no counterpart
    // here: the platform's operator is given the point and the box it searches.
    QORDistanceMinPtSur* distance = QORCreateDistanceMin(
        container.Ptr(), configuration, origin, surface, QORDistanceOnCurrentLimits, QORSkillFull);
    if (!distance)
      continue;
    if (const QORSurLimits* faceLimits = cell->GetSurLimits()) {
      if (!faceLimits->IsEmpty()) {
        QORSurLimits limits = *faceLimits;
        const QORSurParam middle = limits.GetMiddle();
        limits.ApplyTransformation2D(
            QORMathTransformation2D(kLimitsRatio, QORMathPoint2D(middle.GetParamU(), middle.GetParamV())));
        limits.SetToIntersection(surface->GetMaxLimits());
        distance->SetLimits(limits);
      }
    }
    operators.push_back(distance);
  }
  if (operators.empty() || !allFacesTransferred)
    return;
  QORIExchangeFaceCOPS_var cops(inputFace);
  if (!cops)
    return;

  int smooth = 0, sharp = 0;
  if (FAILED(cops->GetNbVertices(smooth, sharp)))
    return;
  if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
    stats->Add(kCounterPoints, double(smooth) + double(sharp));

  QORReport* report = QORReport::StaticReport();
  for (int i = 1; i <= smooth; ++i) {
    int number = 0;
    double xyz[3] = {0.0, 0.0, 0.0};
    if (FAILED(cops->GetSmoothPoints(i, number, xyz)) ||
        !origin->SetCoord(xyz[0], xyz[1], xyz[2])) {
      PointNotMeasured(true);
      continue;
    }
    bool measured = false;
    double d = 0.0;
    for (QORDistanceMinPtSur* distance : operators) {
      try {
        distance->SetPoint(origin);
        // A run without solution answers NaN: that cell gave no distance.
        const double e = distance->Run() == QORRunOk ? distance->GetDistance() : std::nan("");
        if (std::isfinite(e) && (!measured || e < d)) {
          d = e;
          measured = true;
        }
        if (measured && d <= tolerance) {
          if (report)
            report->UpdatePropertiesStatus(kGvpProperty, 1);
          break;
        }
      } catch (...) {
        ThrowSmartPtr<QORError> error = QORCatchPlatformError();
        PartTracePut(4, kDistanceException);
      }
    }
    if (!measured) {
      PointNotMeasured(true);
      continue;
    }
    QORDXGvp::SetLastMaxError(QORDXGvpErrorPointDistance, PointLabel(number), d);
    if (d > tolerance) {
      PartTracePrint(1, "<E> Face #%d : Point KO no %d #%d - distance = %f", faceId, i, number, d);
      if (_ExchangeErr) {
        const QORUnicodeString parameters[6] = {Text(faceId),       Text(number),
                                                Text("%g", xyz[0]), Text("%g", xyz[1]),
                                                Text("%g", xyz[2]), Text("%g", d)};
        _ExchangeErr->PutMsgPars(6, parameters,
                                 "QORPartImportedShell.Warning.CloudOfPointDeviation",
                                 QORPartCatalog::kImport);
      }
      QORDXGvp::SetLastPropertiesStatus(0);
      if (report)
        report->UpdatePropertiesStatus(kGvpProperty, 0);
    }
  }

  try {
    CheckSharpPointOfFace(cops, faceId, cells, container, engine);
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(4, "<E> Exception lors du CheckSharpPointOfFace\n");
  }
}

HRESULT QORPartImportedShell::CheckSharpPointOfFace(const QORIExchangeFaceCOPS_var& face,
                                                    int faceId, const QORListPtrQORCell& cells,
                                                    QORGeoFactory_var& container,
                                                    QORPartInterface* engine) {
  int mode = 0;
  double tolerance = 0.0;
  ValidationSettings(mode, tolerance);
  int smooth = 0, sharp = 0;
  if (!face || !container || FAILED(face->GetNbVertices(smooth, sharp)) || sharp < 1)
    return E_FAIL;

  QORSoftwareConfiguration_var configuration =
      QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
  QOR_var<QORHRXJournalList> journal =
      QOR_var<QORHRXJournalList>::Adopt(new QORHRXJournalList(configuration.Ptr(), nullptr));
  QORTopData_var data = QORTopData_var::Adopt(new QORTopData(configuration.Ptr(), journal.Ptr()));
  QORTopData* dataPtr = data.Ptr();

  HRESULT result = E_FAIL;
  QORBody* shell = nullptr;
  QORBody* boundary = nullptr;
  if (SUCCEEDED(CreateShellWithCellsOfFace(cells, dataPtr, container, shell)) && shell)
    ExtractBoundaries(shell, dataPtr, container, boundary, engine);
  ScopedRoot shellGuard(container.Ptr(), shell);
  ScopedRoot boundaryGuard(container.Ptr(), boundary);
  if (!boundary)
    return E_FAIL;

  // Body to vertex body when DeactivateDistancePointBody is defined, else point to body.
  const bool toVertex = QORPartSettings::Loaded()._ImportedShell.DeactivateDistancePointBody == 0;
  QORCartesianPoint* point = nullptr;
  QORBody* vertexBody = toVertex ? CreateVertexInBody(container, point) : nullptr;
  ScopedRoot vertexGuard(container.Ptr(), vertexBody);
  ScopedRoot pointGuard(container.Ptr(), point);
  QORDistanceMinBodyBody* bodyDistance = nullptr;
  QORDistancePointBody* pointDistance = nullptr;
  if (toVertex) {
    if (vertexBody && point)
      bodyDistance = new QORDistanceMinBodyBody(container.Ptr(), dataPtr, boundary, vertexBody);
  } else {
    pointDistance = QORHRXCreateDistancePointBody(boundary, dataPtr);
    if (pointDistance)
      pointDistance->SetVolumeMode(QORDistanceToMaterial);
  }
  ScopedOperator<QORDistanceMinBodyBody> bodyGuard(bodyDistance);
  ScopedOperator<QORDistancePointBody> pointGuardOperator(pointDistance);
  if (!bodyDistance && !pointDistance)
    return E_FAIL;

  for (int i = 1; i <= sharp; ++i) {
    int number = 0;
    double xyz[3] = {0.0, 0.0, 0.0};
    result = face->GetSharpPoints(i, number, xyz);
    const QORMathPoint at(xyz[0], xyz[1], xyz[2]);
    double d = std::numeric_limits<double>::quiet_NaN();
    if (SUCCEEDED(result) && std::isfinite(xyz[0]) && std::isfinite(xyz[1]) &&
        std::isfinite(xyz[2])) {
      try {
        if (bodyDistance) {
          point->SetPoint(at);
          bodyDistance->ReplaceBody(vertexBody);
          if (bodyDistance->Run() == QORRunOk)
            d = bodyDistance->GetDistance();
        } else {
          pointDistance->SetPoint(at);
          if (pointDistance->Run() == QORRunOk)
            d = pointDistance->GetDistance();
        }
      } catch (...) {
        ThrowSmartPtr<QORError> error = QORCatchPlatformError();
        PartTracePut(4, kDistanceException);
      }
    }
    // A distance that failed is a failed check of the point, never a distance of 0.
    if (!std::isfinite(d)) {
      PointNotMeasured(false);
      continue;
    }
    QORDXGvp::SetLastMaxError(QORDXGvpErrorPointDistance, PointLabel(number), d);
    if (d > tolerance) {
      PartTracePrint(1, "<E> Face #%d : Point KO no %d #%d - distance = %f", faceId, i, number, d);
      if (_ExchangeErr) {
        const QORUnicodeString parameters[3] = {Text(faceId), Text(number), Text("%g", d)};
        _ExchangeErr->PutMsgPars(3, parameters,
                                 "QORPartImportedShell.Warning.CloudOfPointDeviationSharp",
                                 QORPartCatalog::kImport);
      }
      QORDXGvp::SetLastPropertiesStatus(0);
    }
  }
  return result;
}

HRESULT QORPartImportedShell::CreateShellWithCellsOfFace(const QORListPtrQORCell& cells,
                                                         QORTopData*& data,
                                                         QORGeoFactory_var& container,
                                                         QORBody*& shell) {
  shell = nullptr;
  if (!container)
    return E_FAIL;
  std::vector<QORBody*> bodies;
  for (int c = 1; c <= cells.Size(); ++c)
    if (QORBody* single = CreateBodyMonoShellMonoFace(cells[c], container.Ptr(), nullptr, 0))
      bodies.push_back(single);
  if (bodies.empty())
    return E_FAIL;
  // A face of one cell is its own shell: the join would leave out a face joined to no other.
  if (bodies.size() == 1) {
    shell = bodies.front();
    return S_OK;
  }
  HRESULT result = E_FAIL;
  const QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance();
  const bool newJoin = options && options->GetJoinNewMode() != 0;
  QORHybAssemble* join =
      newJoin ? QORCreateNewTopAssemble(container.Ptr(), data, int(bodies.size()), bodies.data())
              : QORCreateTopAssemble(container.Ptr(), data, int(bodies.size()), bodies.data());
  if (join) {
    ScopedOperator<QORHybAssemble> joinGuard(join);
    PartTracePut(4, "Lancement du Join\n");
    join->SetFirstPassMode(0);
    join->SetBorderMode(1);
    join->SetTolerance(kJoinTolerance);
    join->SetSuppressMode(1);
    try {
      if (join->Run() == QORRunOk && join->GetResult()) {
        shell = join->GetResult();
        result = S_OK;
      }
      // The faces joined to no other are not part of the joined shell.
      if (QORBody* alone = join->GetSuppressBody())
        container->Remove(alone);
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      PartTracePut(4, "<E> Exception lors du Join\n");
    }
  }
  for (QORBody* single : bodies)
    container->Remove(single);
  return result;
}

int QORPartImportedShell::ExtractBoundaries(QORBody*& shell, QORTopData*& data,
                                            QORGeoFactory_var& container, QORBody*& boundary,
                                            QORPartInterface* /*engine*/) {
  boundary = nullptr;
  if (!data || !container || !shell)
    return 1;
  // Topological data of its own, on the same configuration, without journal.
  QORTopData_var own =
      QORTopData_var::Adopt(new QORTopData(data->GetSoftwareConfiguration(), nullptr));
  QORTopBoundary* made =
      QORCreateTopBoundary(container.Ptr(), own.Ptr(), shell, nullptr, nullptr, 0);
  if (!made)
    return 1;
  ScopedOperator<QORTopBoundary> guard(made);
  try {
    if (made->Run() == QORRunOk)
      boundary = made->GetResult();
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    return 0;
  }
  return 1;
}

QORBody* QORPartImportedShell::CreateVertexInBody(QORGeoFactory_var& container,
                                                  QORCartesianPoint*& point) {
  point = nullptr;
  if (!container)
    return nullptr;
  QORBody* body = container->CreateBody(1, "Unknown", 0);
  if (!body)
    return nullptr;
  point = container->CreateCartesianPoint(0.0, 0.0, 0.0);
  if (!point || !body->CreateVertexDomain(point)) {
    if (point)
      container->Remove(point);
    point = nullptr;
    container->Remove(body);
    return nullptr;
  }
  return body;
}
