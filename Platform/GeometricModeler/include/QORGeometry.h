// Base of every geometric object of the modeler (points, curves, p-curves, surfaces, clouds).
#pragma once

#include "QORIHRXObject.h"

class QORGeometry : public QORIHRXObject {
  QOR_DECLARE_CLASS(QORGeometry)
public:
  QORGeometry();
  ~QORGeometry() override;
};

using QORGeometry_var = QOR_var<QORGeometry>;
