// Base of every geometric object of the modeler (points, curves, p-curves, surfaces, clouds).
#pragma once

#include "QORIHRXObject.h"
#include "QORListPtr.h"

class QORGeometry : public QORIHRXObject {
  QOR_DECLARE_CLASS(QORGeometry)
public:
  QORGeometry();
  ~QORGeometry() override;
};

using QORGeometry_var = QOR_var<QORGeometry>;
/// A non-owning list of geometric objects, numbered from 1.
using QORListPtrQORGeometry = QORListPtr<QORGeometry>;
