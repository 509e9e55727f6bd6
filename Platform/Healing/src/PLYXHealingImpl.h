// The healing component "PLYXHealingImpl": check, repair and simplification of modeler bodies on
// the kernel's shape analysis and fixing tools.
//
// One component object per QORInstantiateComponent call, so per healing run. Its maximal
// deformation is 10 x the container's resolution until SetMaxDeformation gives a finite positive
// value; its modes (repair, simplify, large tolerance, offset) are all 0 until SetModes.
//
// Check examines each body of the list, changes nothing, and appends one anomaly per finding.
// Errors are reported to the installed checker behaviour with their rule and cell; one the
// behaviour cancels counts in the errors and in the filtered errors and is still listed. The
// kernel checker's errors on a cell that another anomaly already names (or on a cell holding or
// held by one) are not counted twice.
//
//   kind                        finding                                        class  rule
//   Vertex.GapXYZ               consecutive edges of a wire ending on two      error  3
//                               vertices at most the maximal deformation apart
//                               values: gap, larger vertex tolerance, midpoint x, y, z
//                               ids: the two vertices
//   Edge.GapXYZ                 a free edge whose nearest free edge lies       error  5
//                               within the maximal deformation (one per pair)
//                               values: largest distance, length of the first; ids: both edges
//   Vertex.ConfusionOnGeometry  a vertex farther from an end of one of its     error  6
//                               edges than its tolerance
//                               values: that distance, vertex tolerance, number of its edges
//   Edge.ConfusionOnGeometry    3D curve and p-curve further apart than the    error  7
//                               edge's tolerance; values: deviation, tolerance; ids: edge, face
//   Edge.Small                  shorter than the resolution (error) or the     error/ 9
//                               maximal deformation (warning); value: length   warning
//   Face.Orientation            a face used against its neighbours in a shell  error  4
//                               (edges used twice in one sense); value: their number
//   Wire.SelfIntersection       a wire of a face crossing itself or another    error  50
//                               wire of the face; value: 1 (the checker stops at the first)
//   Shape.Invalid               any other error of the kernel's checker        error  its rule
//
// Repair needs exactly one input body and works on a copy of its shape: offset surfaces to
// B-splines (offset mode), the fixes (ShapeFix_Shape, ShapeFix_Wireframe) at the resolution (the
// maximal deformation with the large-tolerance flag) with the maximal deformation as largest
// tolerance, the free edges sewn at the maximal deformation and the shell and solid fixes once
// more, then with
// the simplify flag the merging of faces on one surface and edges on one curve; with the repair
// flag clear only that last step runs. The output is one new body of the container, and
// oldIds[i] -> newIds[i] pairs every face, edge and vertex of the input that has an image in it
// with that image's tag, from the composed kernel histories (one pair per image of a split cell,
// one per source of a merged one, none for a removed one). S_FALSE, no output, when nothing was
// found and nothing changed.
//
// Simplify turns B-spline faces that are planar within the maximal deformation into planes, then
// merges faces on one surface and edges on one curve: one new body and its pairs (S_OK), or
// S_FALSE and no output when nothing could be simplified.
//
// A null container, or a body that is null or of another container, answers E_INVALIDARG from
// each operation, as does a repair or simplification of anything but one body.
#pragma once

#include "QORBaseUnknown.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORIExchangeHealing.h"
#include "QORListVal.h"

#include <BRepTools_History.hxx>
#include <TopoDS_Shape.hxx>

#include <string>
#include <vector>

class QORBody;
class QORGeoFactory;

class PLYXHealingImpl : public QORBaseUnknown {
  QOR_DECLARE_CLASS(PLYXHealingImpl)
public:
  static constexpr const char* kComponentName = "PLYXHealingImpl";

  /// The component's factory: a new object with one creation reference, its interface entered
  /// in the dictionary on the first call.
  static QORBaseUnknown* Make();

  HRESULT Check(QORGeoFactory* container, QORListPtrQORBody& bodies, int& checkedCount,
                int& errorCount, int& warningCount, int& filteredErrorCount,
                QORListValQORBaseUnknown_var& reports);
  HRESULT Simplify(QORGeoFactory* container, QORListPtrQORBody& inputBodies,
                   QORListPtrQORBody& outputBodies, QORListValQORULONG32& oldIds,
                   QORListValQORULONG32& newIds, int edgesTrackerMode);
  HRESULT Repair(QORGeoFactory* container, QORListPtrQORBody& inputBodies,
                 QORListPtrQORBody& outputBodies, QORListValQORULONG32& oldIds,
                 QORListValQORULONG32& newIds, int edgesTrackerMode, int elementCount,
                 QORListValQORBaseUnknown_var* elements);
  HRESULT SetModes(unsigned char repair, unsigned char simplify, unsigned char largeTolerance,
                   unsigned char offsetMode);
  HRESULT SetMaxDeformation(double& maxDeformation);

  /// One finding of the check, on kernel sub-shapes of the body's shape.
  struct Finding {
    std::string kind;
    bool error = true;
    int rule = 0;
    std::vector<double> values;
    std::vector<TopoDS_Shape> shapes;
    std::string message;
  };
  /// The findings on shape (the body's) at resolution and maximal deformation, the kernel
  /// checker's included; nothing is reported to any behaviour.
  static void FindAnomalies(QORBody* body, const TopoDS_Shape& shape, double resolution,
                            double maxDeformation, std::vector<Finding>& findings);

private:
  /// The maximal deformation for container: the value set, else 10 x its resolution.
  double MaxDeformation(const QORGeoFactory* container) const;
  /// Whether every body of bodies is a body of container (and there is a container).
  static bool BodiesOf(const QORGeoFactory* container, const QORListPtrQORBody& bodies);
  /// The new body on shape and the identifier pairs of input's cells through history.
  static QORBody* Output(QORGeoFactory* container, QORBody* input, const TopoDS_Shape& original,
                         const TopoDS_Shape& result, const BRepTools_History& history,
                         QORListValQORULONG32& oldIds, QORListValQORULONG32& newIds);

  double _maxDeformation = -1.0;
  unsigned char _repair = 0;
  unsigned char _simplify = 0;
  unsigned char _largeTolerance = 0;
  unsigned char _offset = 0;
};
