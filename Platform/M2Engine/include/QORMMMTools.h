// Services of the MMM transfer engine on plain modeler geometry: chaining curves into a wire.
#pragma once

#include "QORCrvLimits.h"
#include "QORCurve.h"
#include "QORListPtr.h"

/// Answers of QORMMMTools::GetValidCurvesWithOri.
enum QORMMMChainStatus : int {
  QORMMMChainAllDegenerate = -1, ///< every curve is degenerate (count 0)
  QORMMMChainNoWire = 0,         ///< no wire can be made (bad arguments)
  QORMMMChainOneWire = 1,        ///< the count curves chain end to end into one wire
  QORMMMChainSeveralWires = 2,   ///< they chain into several runs: make the wire allowing gaps
};

class QORMMMTools {
public:
  /// Chains the n curves of curves (n must be its size) into wire order. A curve that is null,
  /// has no geometry or limits, or is not longer than tolerance (not a positive finite number:
  /// 0.001) is degenerate and left out. The others are walked from the first one kept: the run
  /// grows at its end, then at its start, with the curve whose free end is nearest and within
  /// tolerance; a curve that fits nowhere starts a new run. Writes the count kept, and in
  /// outCurves, outLimits (each curve's current limits) and outOrientations (1 along those limits,
  /// -1 against) the kept curves in run order (arrays of at least n entries).
  /// Returns QORMMMChainAllDegenerate with count 0 when nothing is kept, QORMMMChainOneWire for one
  /// run, QORMMMChainSeveralWires for more, and QORMMMChainNoWire (count 0, arrays untouched) for
  /// n < 1, n other than the list's size, or a null array.
  static int GetValidCurvesWithOri(const QORListPtr<QORCurve>& curves, int n, double tolerance,
                                   QORCurve** outCurves, int& count, QORCrvLimits* outLimits,
                                   short* outOrientations);
};
