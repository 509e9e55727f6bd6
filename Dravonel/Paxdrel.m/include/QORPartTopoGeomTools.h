// Topology and geometry measures the document engine traces and counts: distinct support
// surfaces of a body, and the breaking knots of a B-spline knot vector.
#pragma once

#include "PaxdrelExport.h"
#include "QORBaseUnknown.h"
#include "QORSystemTypes.h"
#include "QORVar.h"

class QORMetaClass;

/// A process-wide singleton, made on first use (GetInstance, with the object modeler's
/// allocator) and destroyed by DeleteInstance (the last live document). It holds nothing.
class PAXDREL_EXPORT QORPartTopoGeomTools : public QORBaseUnknown {
public:
  /// Class record: "QORPartTopoGeomTools", kind 1, base that of QORBaseUnknown, late type
  /// "QORNull", framework "Dravonel"; made on the first call.
  static QORMetaClass* MetaObject();
  static const char* ClassName();
  QORMetaClass* GetMetaObject() const override;
  const char* IsA() const override;
  int IsAKindOf(const char* name) const override;

  /// The instance, made on the first call; null when it cannot be allocated.
  static QORPartTopoGeomTools* GetInstance();
  /// Releases the instance (nothing without one); the next GetInstance makes a fresh one.
  static void DeleteInstance();

  /// The number of distinct modeler surfaces (by persistent tag) supporting the faces of body;
  /// -1 when body is not a body or has no face.
  int GetNbSupportSurfaces(const QORBaseUnknown_var& body) const;

private:
  QORPartTopoGeomTools();
  ~QORPartTopoGeomTools() override;
};

/// The interior knots (1 to nbKnots - 2, numbered from 0) of a knot vector where the continuity,
/// degree minus multiplicity, is below continuity. With indexMode 0, table holds the
/// multiplicity of each of the nbKnots distinct knots and values their values; otherwise table
/// holds the index of each knot's last copy in the full knot vector, whose values are given in
/// values (the multiplicity of knot i is then table[i] - table[i - 1]). For each breaking knot
/// its number and value are written to numbers and knotValues (arrays of nbKnots entries the
/// caller provides) and count is their number. count is 0, nothing written, for fewer than
/// three knots, null arrays, or a table that is not well formed (a multiplicity below 1; indices
/// that are negative or not strictly increasing).
PAXDREL_EXPORT void FindBreakingKnots(int indexMode, int continuity, int degree, int nbKnots,
                                      const QORLONG32* table, const double* values, int& count,
                                      int* numbers, double* knotValues);
