// Base of the modeler's domains: lumps, shells, wires and vertex domains of a body.
#pragma once

#include "QORCell.h"

/// A domain is a connected piece of a body made of cells of one dimension: a lump (volumes), a
/// shell (faces), a wire (edges) or a vertex domain (one vertex). The body's own domains are
/// listed by QORBody::GetDomain; the shells that bound a volume are domains of that volume.
///
/// Cells come in the domain's order (a wire's edges in connection order where they connect), each
/// with its orientation in the domain. The editing operations (AddCell, RemoveCell) apply to the
/// body's own domains only: they give the domain a new kernel shape, the domain object and its
/// tag stay.
class QORDomain : public QORTopObject {
  QOR_DECLARE_CLASS(QORDomain)
public:
  ~QORDomain() override;

  /// Location code of the domain in its body (QORDomainLocationFree unless set when it was added
  /// or created); 0 when detached.
  int GetLocation() const;
  /// Number of cells of the domain's dimension; 0 when detached.
  int GetNumberOfCells() const;
  /// Cell i (1-based; not referenced, held by the body) and its orientation in the domain (a
  /// QORTopOrientation) when orientation is not null. Null (orientation 0) for i out of range or
  /// when detached.
  QORCell* GetCell(int i, short* orientation = nullptr) const;
  /// Replaces the content of cells with the domain's cells in order; returns their number.
  int GetCells(QORListPtrQORCell& cells) const;
  /// Whether the domain is a shell (dimension 2).
  bool IsShell() const { return GetDimension() == 2; }
  /// Whether the domain is closed: a shell without free edges, a wire without free ends, a lump
  /// whose volumes are all bounded by closed shells. False for a vertex domain, an empty domain,
  /// when detached or when the kernel fails.
  bool IsClosed() const;
  /// Whether cell is one of the domain's cells (a cell of the same body). False for null.
  bool HoldsCell(const QORCell* cell) const;
  /// Adds the sub-shape of cell (a cell of any body: a face to a shell, an edge to a wire, a
  /// volume to a lump) with the given orientation (1 forward, -1 reversed). Returns this body's
  /// cell for it (cell itself when cell belongs to this body), the present cell when the domain
  /// already holds it, or null (nothing changed) for a null or detached cell, a cell of the wrong
  /// dimension, a domain that is not one of its body's own domains, a vertex domain, or a kernel
  /// failure.
  QORCell* AddCell(QORCell* cell, int orientation = 1);
  /// Takes cell out of the domain. The cells the body no longer holds anywhere are detached and
  /// released by the body. Returns false (nothing changed) when the domain does not hold cell, for
  /// a domain that is not one of its body's own domains, or a vertex domain.
  bool RemoveCell(QORCell* cell);

protected:
  QORDomain();
};

using QORDomain_var = QOR_var<QORDomain>;
using QORListPtrQORDomain = QORListPtr<QORDomain>;
