// Test-only driver of one exchange face through the importers' shared calls: the support's
// importer and M2 surface, one M2 face and loop per loop, and per edge use the p-curve road or the
// 3D curve road, then the transfer into a body.
#pragma once

#include "QORBody.h"
#include "QORIExchangeElement.h"
#include "QORIExchangeFace.h"

#include <string>
#include <vector>

class QORPartInterface;

namespace paxdrel_import_test {

/// Until the face importer exists, builds the M2 face of an exchange face exactly through the
/// calls the face side makes on the curve, p-curve and surface importers, and nothing else: the
/// support's importer (CreateOutputElement) and its CreateM2Y7; one M2 face on that surface (-1
/// when the face is reversed on it); per loop one M2 loop; per edge use, when the support can take
/// p-curves (CanUse2D) and the use has one, the p-curve's importer with SetSurfaceSupport,
/// SplitIfClosed for a one-edge loop and CreateListOfPCurves, the list becoming one M2 p-curve of
/// the M2 edge (sense 0: the exchange edge gives none), or, on a null list or the answer 0, the 3D
/// curve of ConvertExchPCurveToCurve; otherwise the 3D road: the curve's importer with
/// SetEdgeOfFace (2 for a one-edge loop, else 1), SplitIfClosed for a one-edge loop,
/// CreateInBrastin and one M2 edge per curve in loop order. M2 edges are found again by the
/// exchange edge's identifier (a seam). It keeps no logic of its own: a fault it shows is the
/// importers'.
class QORTestFaceDriver {
public:
  /// documentEngine must hold an M2 engine (NewDXM2Engine) and answer CreateOutputElement.
  explicit QORTestFaceDriver(QORPartInterface* documentEngine) : _engine(documentEngine) {}

  /// The body of face transferred by the M2 engine (held by the container), or null; unsuccessful
  /// receives the number of objects the transfer lists as failed, -1 when nothing was transferred.
  QORBody_var Run(QORIExchangeFace_var face, int& unsuccessful);

  /// What the roads took: edge uses on the p-curve road, p-curve lists the edge uses fell back
  /// from (null list or answer 0), edge uses on the 3D road, and the p-curves of the M2 p-curves.
  int PCurveUses() const { return _pcurveUses; }
  int FallBacks() const { return _fallBacks; }
  int CurveUses() const { return _curveUses; }
  int PCurvePieces() const { return _pieces; }
  /// The message identifiers of the transfer's failures, in order.
  const std::vector<std::string>& Errors() const { return _errors; }

private:
  QORPartInterface* _engine;
  /// The importers made, kept alive while the engine may call them back.
  std::vector<QORIExchangeElement_var> _importers;
  int _pcurveUses = 0;
  int _fallBacks = 0;
  int _curveUses = 0;
  int _pieces = 0;
  std::vector<std::string> _errors;
};

} // namespace paxdrel_import_test
