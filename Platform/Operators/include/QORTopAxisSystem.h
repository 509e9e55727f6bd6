// An axis-system body: the origin and the three directions of an axis system as edges of a body.
#pragma once

#include "QORBody.h"
#include "QORMathAxis.h"
#include "QOROperator.h"

/// Makes the body that stands for an axis system in the modeler: three wire domains, one per
/// direction in the order first, second, third, each a single straight edge from the origin to
/// the origin moved by that direction (taken as given: its length is the edge's length, it is not
/// normalised or made orthogonal, so the frame is kept as it was read). The three edges start at
/// one shared vertex, the origin. The body is named "AxisSystem".
///
/// Run answers QORRunOk (GetResult: a new body in the container, held by it and by the
/// operator), QORRunInvalidInput (a NaN or infinite coordinate, a direction shorter than the
/// container's resolution, or three directions in one plane) or QORRunKernelFailure; after a
/// failure GetResult is null. Left-handed systems are accepted.
class QORTopAxisSystem : public QOROperator {
  QOR_DECLARE_CLASS(QORTopAxisSystem)
public:
  ~QORTopAxisSystem() override;

  /// The name given to every axis-system body.
  static constexpr const char* kBodyName = "AxisSystem";

  /// The axis-system body, or null.
  QORBody* GetResult() const { return _result.Ptr(); }
  /// The axis the operator was made on.
  const QORMathAxis& GetAxis() const { return _axis; }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORTopAxisSystem* QORCreateTopAxisSystem(QORGeoFactory*, QORSoftwareConfiguration*,
                                                  QORTopData*, const QORMathAxis&);
  QORTopAxisSystem(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                   QORTopData* data, const QORMathAxis& axis);

  QORMathAxis _axis;
  QORBody_var _result;
};

/// A new axis-system operator on a copy of axis (configuration and data may be null); the
/// caller removes it. Null for a null container.
QORTopAxisSystem* QORCreateTopAxisSystem(QORGeoFactory* container,
                                         QORSoftwareConfiguration* configuration, QORTopData* data,
                                         const QORMathAxis& axis);

/// Makes and runs an axis-system operator on axis in container and removes it: the body made
/// (held by the container; the caller removes it from the container when it no longer wants it),
/// or null for a null container or when the run fails (see QORTopAxisSystem). Never raises.
QORBody* QORCreateCoordSystemBody(QORGeoFactory* container, const QORMathAxis& axis);
