// Private helpers shared by the sources of the surface-of-revolution importer.
#pragma once

#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORMathPoint.h"
#include "QORMathVector.h"
#include "QORPartImportedSurfaceSupport.h"
#include "QORPartTools.h"
#include "QORUnicodeString.h"

#include <cstdarg>
#include <cstdio>

namespace QORPartRevolutionSupport {

constexpr const char* kClassName = "QORPartImportedSurfaceOfRevolution";

/// Sends a numbered detail text composed from format (bounded), when the sink takes them.
inline void Detail(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void Detail(const char* format, ...) {
  if (!QORPartTools::DetailTextsOn())
    return;
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  QORPartTools::SendDetail(QORUnicodeString(buffer));
}

/// The axis frame of a surface of revolution: Z the unit axis, X the unit reference direction
/// when the input gives one (Y = Z x X), else the plane's own directions through O.
inline QORMathAxis RevolutionFrame(const double origin[3], const double axis[3],
                                   const double* reference) {
  using QORPartImportedSurfaceSupport::UnitDirection;
  const QORMathPoint o(origin[0], origin[1], origin[2]);
  const QORMathVector z = UnitDirection(QORMathVector(axis[0], axis[1], axis[2]));
  if (reference) {
    const QORMathVector x = UnitDirection(QORMathVector(reference[0], reference[1], reference[2]));
    const QORMathVector y = UnitDirection(z ^ x);
    return QORMathAxis(o, x, y, z);
  }
  const QORMathPlane plane(o, z);
  return QORMathAxis(o, plane.GetFirstDirection(), plane.GetSecondDirection(), z);
}

} // namespace QORPartRevolutionSupport
