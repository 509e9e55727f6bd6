// Private helpers of the hyperbola and parabola importers: the conic's frame, the element's name
// in the traces, and the clean-up of the plane and p-curve the 3D curve was made through.
#pragma once

#include "QORGeoFactory.h"
#include "QORIExchangeProperty.h"
#include "QORIHRXObject.h"
#include "QORMathPlane.h"
#include "QORMathPoint.h"
#include "QORMathVector.h"
#include "QORPartTrace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace QORPartImportedConicSupport {

/// The unit direction of v: v itself when its squared length is exactly 1, (1, 0, 0) for a zero
/// vector (so a zero direction gives an arbitrary frame rather than a failure), else v divided by
/// its length.
inline QORMathVector UnitDirection(const QORMathVector& v) {
  const double squared = v.SquareNorm();
  if (squared == 1.0)
    return v;
  if (squared == 0.0)
    return QORMathVector(1.0, 0.0, 0.0);
  return v / std::sqrt(squared);
}

inline QORMathPoint Point(const double xyz[3]) { return QORMathPoint(xyz[0], xyz[1], xyz[2]); }
inline QORMathVector Vector(const double xyz[3]) { return QORMathVector(xyz[0], xyz[1], xyz[2]); }

/// The conic's plane: through origin, first direction unit(axis), second unit(unit(normal) x
/// unit(axis)), so that the p-curve's u runs along the axis and v across it.
inline QORMathPlane ConicFrame(const double origin[3], const double normal[3],
                               const double axis[3]) {
  const QORMathVector first = UnitDirection(Vector(axis));
  const QORMathVector second = UnitDirection(UnitDirection(Vector(normal)) ^ first);
  return QORMathPlane(Point(origin), first, second);
}

/// Traces the element's name at level 4: its info text with infoFormat, else its name with
/// nameFormat (both take the text as their one "%s").
inline void TraceName(QORIExchangeProperty* property, const char* infoFormat,
                      const char* nameFormat) {
  if (!property)
    return;
  if (char* info = property->GetInfo()) {
    PartTracePrint(4, infoFormat, info);
    std::free(info);
    return;
  }
  QORUnicodeString name;
  if (SUCCEEDED(property->GetName(name)))
    PartTracePrint(4, nameFormat, name.Std().c_str());
}

/// Whether object is among the objects used by result, directly or through the objects those
/// use.
inline bool Uses(const QORIHRXObject* result, const QORIHRXObject* object) {
  if (!result || !object)
    return false;
  std::vector<const QORIHRXObject*> pending{result};
  std::vector<const QORIHRXObject*> seen;
  while (!pending.empty()) {
    const QORIHRXObject* current = pending.back();
    pending.pop_back();
    if (std::find(seen.begin(), seen.end(), current) != seen.end())
      continue;
    seen.push_back(current);
    std::vector<QORIHRXObject*> used;
    current->CollectUsedObjects(used);
    for (QORIHRXObject* next : used) {
      if (next == object)
        return true;
      pending.push_back(next);
    }
  }
  return false;
}

/// Removes from container each intermediate (the support plane, the p-curve) that kept is not and
/// does not use; the p-curve goes before the plane it lies on.
inline void RemoveIntermediates(QORGeoFactory* container, const QORIHRXObject* kept,
                                QORIHRXObject* pcurve, QORIHRXObject* plane) {
  if (!container)
    return;
  for (QORIHRXObject* intermediate : {pcurve, plane})
    if (intermediate && intermediate != kept && !Uses(kept, intermediate))
      container->Remove(intermediate);
}

} // namespace QORPartImportedConicSupport
