// An M2 p-curve: one p-curve of an edge, as the pieces it was cut into on the C2 patches of a
// face's surface.
#pragma once

#include "QORListPtr.h"
#include "QORMMMObject.h"
#include "QORPCurve.h"

#include <vector>

/// The pieces run one after the other, each on its current limits on its support patch; a piece
/// whose end points run against the one before it is taken reversed. The p-curve's start is the
/// first piece's start.
class QORDXM2PCurve : public QORMMMObject {
public:
  /// A p-curve of the pieces in pcurves (copied: the object holds a handle on each non-null piece;
  /// a null list gives no piece) on engine (which owns it) with the M2 identifier id (0: never
  /// found). The last argument is accepted for compatibility and not used.
  QORDXM2PCurve(const QORListPtrQORPCurve* pcurves, QORMMMEngine* engine, unsigned int id,
                int reserved = 0);
  ~QORDXM2PCurve() override;

  /// Number of pieces.
  int GetNumberOfPieces() const { return static_cast<int>(_pieces.size()); }
  /// Piece i (1-based; held by the object), or null out of range.
  QORPCurve* GetPiece(int i) const;

private:
  std::vector<QORPCurve_var> _pieces;
};
