// M2 p-curves: the pieces of one p-curve of an edge on C2 patches.
#include "QORDXM2PCurve.h"

QORDXM2PCurve::QORDXM2PCurve(const QORListPtrQORPCurve* pcurves, QORMMMEngine* engine,
                             unsigned int id, int)
    : QORMMMObject(engine, id, QORMMMTypePCurve) {
  if (!pcurves)
    return;
  for (int i = 1; i <= pcurves->Size(); ++i)
    if (QORPCurve* piece = (*pcurves)[i])
      _pieces.emplace_back(piece);
}

QORDXM2PCurve::~QORDXM2PCurve() = default;

QORPCurve* QORDXM2PCurve::GetPiece(int i) const {
  return i >= 1 && i <= GetNumberOfPieces() ? _pieces[static_cast<std::size_t>(i - 1)].Ptr()
                                            : nullptr;
}
