// A loop of a face of the exchange model.
#pragma once

#include "QORExchangeModelEdgeUse.h"
#include "QORVar.h"

#include <vector>

/// A loop of edge uses, in loop order (each use's end is the next one's start). An outer loop
/// runs counter-clockwise in (u, v) seen from the face's surface normal, inner loops clockwise.
/// The preferred representation (0, 1 or 2) and the loop flag are the file's (0 and 1 unless
/// set). Answers QORIExchangeLoop.
class QORExchangeModelLoop : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelLoop)
public:
  QORExchangeModelLoop();
  ~QORExchangeModelLoop() override;

  /// Appends an edge use; false for a null use.
  bool AddEdgeUse(QORExchangeModelEdgeUse* use);
  void SetOuter(bool outer) { _outer = outer; }
  /// false, unchanged, outside 0..2.
  bool SetPreferredRepresentation(int representation);
  void SetLoopFlag(unsigned char flag) { _flag = flag; }
  /// The loop flag is not given, as in a file without it: GetLoopFlag answers E_FAIL.
  void WithholdLoopFlag() { _flagGiven = false; }

  int Count() const { return static_cast<int>(_uses.size()); }
  /// The i-th edge use (1-based), null outside 1..Count().
  QORExchangeModelEdgeUse* Use(int i) const;
  bool IsOuter() const { return _outer; }
  /// The (u, v) box of the uses' p-curves over their extents; false when a use has no p-curve or
  /// the loop is empty.
  bool ParamBox(double low[2], double high[2]) const;

  // --- QORIExchangeLoop ---

  /// Writes 1 for the outer loop, else 0: S_OK; E_FAIL for a null outer.
  HRESULT IsOuterLoop(short* outer);
  /// A new list of the edge uses in loop order (the caller owns and deletes it); null when it
  /// cannot be made.
  QORListValQORIExchangeEdgeUse_var* EnumEdgesUses();
  /// A new list of the uses' edges in loop order (the caller owns and deletes it); null when it
  /// cannot be made.
  QORListValQORIExchangeEdge_var* EnumEdges();
  /// Writes the preferred representation: S_OK; E_FAIL for a null output.
  HRESULT GetPreferredLoopRepresentation(int* representation);
  /// Writes the loop flag: S_OK; E_FAIL for a null output or a withheld flag.
  HRESULT GetLoopFlag(unsigned char* flag);

private:
  std::vector<QOR_var<QORExchangeModelEdgeUse>> _uses;
  bool _outer = false;
  int _representation = 0;
  unsigned char _flag = 1;
  bool _flagGiven = true;
};
