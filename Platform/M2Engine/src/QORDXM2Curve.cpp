// M2 curves: the C2 curves a curve importer made, asked for through its call-back.
#include "QORDXM2Curve.h"

QORDXM2Curve::QORDXM2Curve(QORDXM2CurveImporter* importer, QORMMMEngine* engine, unsigned int id)
    : QORMMMObject(engine, id, QORMMMTypeCurve) {
  if (!importer)
    return;
  _importerObject = importer->GetImporterObject();
  QORListPtrQORCurve made;
  importer->CreateC2(made);
  for (int i = 1; i <= made.Size(); ++i)
    if (QORCurve* curve = made[i]) {
      _curves.Append(curve);
      _held.emplace_back(curve);
    }
}

QORDXM2Curve::~QORDXM2Curve() = default;
