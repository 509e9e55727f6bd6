// The p-curve of an edge on a face's surface, made from the edge's 3D curve.
#include "QORHostPCurveMaker.h"

#include "QORHostTranslation.h"

QOR_var<QORExchangeModelPCurve> QORHostPCurveMaker::Make(QORHostTranslation&,
                                                         const QORHostEntity&,
                                                         const QORExchangeModelCurve&, double,
                                                         double, const QORExchangeModelSurface&,
                                                         double) {
  return QOR_var<QORExchangeModelPCurve>();
}
