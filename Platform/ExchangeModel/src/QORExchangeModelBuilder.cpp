// Builders of typical exchange-model inputs: edges, planar and cylindrical faces, cube, cylinder
// and sphere shells, bodies and input documents, each in one call.
#include "QORExchangeModelBuilder.h"

#include "QORExchangeModelBSplineCurve.h"
#include "QORExchangeModelBSplinePCurve.h"
#include "QORExchangeModelBSplineSurface.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelCylinder.h"
#include "QORExchangeModelKernel.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelLoop.h"
#include "QORExchangeModelPCircle.h"
#include "QORExchangeModelPLine.h"
#include "QORExchangeModelSphere.h"
#include "QORExchangeModelTrimmedSurface.h"
#include "QORExchangeModelVolume.h"

#include <cmath>
#include <map>

namespace {

// Points of an iso curve fitted on a surface that is not a B-spline, and the fit's tolerance
// relative to the size of the iso curve's box.
constexpr int kIsoSamples = 64;
// IsoCurve multiplies this by the diagonal of the sampled box, or by 1 if that is larger: a
// diagonal of 200 allows 2.0e-5.
constexpr double kIsoFit = 1.0e-7;

// A line lies in a plane when its direction and origin are off the plane by at most this,
// relative to the line's extent.
constexpr double kInPlane = 1.0e-9;
// Angular span (radians) within which a cylinder face counts as a full turn.
constexpr double kFullTurn = 1.0e-12;

// NaN fails the comparison and infinity fails isfinite, so callers need no further test of a
// length.
bool IsPositive(double value) { return value > 0.0 && std::isfinite(value); }

QORMathPoint Add(const QORMathPoint& p, const QORMathVector& v) { return p + v; }

// A p-line on support from uv with direction duv, parametrised over [low, high].
QOR_var<QORExchangeModelPLine> MakePLine(QORExchangeModel& model, QORExchangeModelSurface* support,
                                         const QORMathPoint2D& uv, const QORMathVector2D& duv,
                                         double low, double high) {
  // uv is the point at parameter 0, not at low: from (1, 0) along (1, 0) over [2, 5] the p-line
  // covers (3, 0) to (6, 0). The callers rely on this to give the p-line the same parameter as the
  // edge's curve.
  auto pline = model.Make<QORExchangeModelPLine>();
  if (!pline || !pline->SetLine(uv, duv) || !pline->SetRange(low, high))
    return nullptr;
  pline->SetSupport(support);
  return pline;
}

QOR_var<QORExchangeModelEdgeUse> MakeUse(QORExchangeModel& model, QORExchangeModelEdge* edge,
                                         bool reversed, QORExchangeModelPCurve* pcurve) {
  // reversed tells that the loop runs through the edge from its end vertex to its start. Edge and
  // p-curve keep their own direction, so one edge can serve two loops in opposite senses.
  auto use = model.Make<QORExchangeModelEdgeUse>();
  if (!use)
    return nullptr;
  use->SetEdge(edge);
  use->SetReversed(reversed);
  use->SetPCurve(pcurve);
  return use;
}

// An edge on curve between two vertices over [low, high].
QOR_var<QORExchangeModelEdge> MakeEdge(QORExchangeModel& model, QORExchangeModelCurve* curve,
                                       QORExchangeModelVertex* start, QORExchangeModelVertex* end,
                                       double low, double high) {
  // curve may be null, as for the poles of a sphere, and start and end may be one vertex, as for a
  // closed circle. The callers check the vertices.
  auto edge = model.Make<QORExchangeModelEdge>();
  if (!edge || !edge->SetLimits(low, high))
    return nullptr;
  edge->SetCurve(curve);
  edge->SetVertices(start, end);
  return edge;
}

} // namespace

QOR_var<QORExchangeModelVertex> QORExchangeModelBuilder::MakeVertex(QORExchangeModel& model,
                                                                    const QORMathPoint& point) {
  auto vertex = model.Make<QORExchangeModelVertex>();
  if (!vertex || !vertex->SetPoint(point))
    return nullptr;
  return vertex;
}

QOR_var<QORExchangeModelEdge> QORExchangeModelBuilder::MakeLineEdge(QORExchangeModel& model,
                                                                    const QORMathPoint& a,
                                                                    const QORMathPoint& b) {
  // The two vertices are new at each call, so edges made this way share no ends even at equal
  // points. Connected edges need the overload that takes vertices.
  auto start = MakeVertex(model, a);
  auto end = MakeVertex(model, b);
  if (!start || !end)
    return nullptr;
  return MakeLineEdge(model, start, end);
}

QOR_var<QORExchangeModelEdge> QORExchangeModelBuilder::MakeLineEdge(QORExchangeModel& model,
                                                                    QORExchangeModelVertex* start,
                                                                    QORExchangeModelVertex* end) {
  // The vertices are checked for a point before Point() is read from them.
  if (!start || !end || !start->HasPoint() || !end->HasPoint())
    return nullptr;
  auto line = model.Make<QORExchangeModelLine>();
  if (!line || !line->SetFromPoints(start->Point(), end->Point()))
    return nullptr;
  // The edge's limits come from the line itself, so edge and curve agree on the parameter at both
  // vertices.
  double low = 0.0, high = 0.0;
  line->GetRange(low, high);
  return MakeEdge(model, line, start, end, low, high);
}

QOR_var<QORExchangeModelEdgeUse>
QORExchangeModelBuilder::MakePlanarEdgeUse(QORExchangeModel& model, QORExchangeModelEdge* edge,
                                           bool reversed, QORExchangeModelPlane* plane) {
  // Projects the edge's curve into the plane's (u, v) and wraps it in a use. Circles become
  // p-circles and lines p-lines with the same parameter; an edge with another kind of curve, or
  // with none, gives null.
  if (!edge || !plane || !plane->IsValid())
    return nullptr;
  const QORExchangeModelFrame& frame = plane->Frame();
  double low = 0.0, high = 0.0;
  if (auto* circle = dynamic_cast<QORExchangeModelCircle*>(edge->Curve())) {
    if (!circle->IsValid() || !edge->Limits(low, high))
      return nullptr;
    const QORExchangeModelFrame& own = circle->Frame();
    const QORMathVector offset = own.origin - frame.origin;
    // The distance allowed off the plane grows with the size of the geometry, and the 1.0 keeps it
    // above zero near the origin. An offset of 9 and a radius of 10 give an extent of 20, hence
    // 2.0e-8.
    const double extent = offset.Norm() + circle->Radius() + 1.0;
    // The x axes have to agree as well as the normals. A p-circle takes only a centre and a
    // radius, so a circle turned within the plane, or facing the other way, would start its angle
    // elsewhere and lose the common parameter.
    if ((own.z - frame.z).Norm() > kInPlane || (own.x - frame.x).Norm() > kInPlane ||
        std::fabs(offset * frame.z) > kInPlane * extent)
      return nullptr;
    auto pcircle = model.Make<QORExchangeModelPCircle>();
    if (!pcircle ||
        !pcircle->SetCircle(QORMathPoint2D(offset * frame.x, offset * frame.y), circle->Radius()) ||
        !pcircle->SetRange(low, high))
      return nullptr;
    pcircle->SetSupport(plane);
    return MakeUse(model, edge, reversed, pcircle);
  }
  // The cast gives null for a missing curve too, so an edge without one is refused here.
  auto* line = dynamic_cast<QORExchangeModelLine*>(edge->Curve());
  if (!line || !line->IsValid() || !edge->Limits(low, high))
    return nullptr;
  const QORMathVector offset = line->Origin() - frame.origin;
  const QORMathVector& d = line->Direction();
  // The limits count as well, since the line may reach far beyond its origin.
  const double extent = std::fabs(low) + std::fabs(high) + offset.Norm() + 1.0;
  // The direction has unit length and is held to the bare tolerance, while the origin's distance
  // is scaled by the extent.
  if (std::fabs(d * frame.z) > kInPlane || std::fabs(offset * frame.z) > kInPlane * extent)
    return nullptr;
  // The plane is isometric, so the projected direction is a unit vector and the p-line keeps the
  // line's parameter.
  auto pline = MakePLine(model, plane, QORMathPoint2D(offset * frame.x, offset * frame.y),
                         QORMathVector2D(d * frame.x, d * frame.y), low, high);
  if (!pline)
    return nullptr;
  return MakeUse(model, edge, reversed, pline);
}

QOR_var<QORExchangeModelFace> QORExchangeModelBuilder::MakePlanarFace(
    QORExchangeModel& model, QORExchangeModelPlane* plane,
    const std::vector<std::pair<QORExchangeModelEdge*, bool>>& loop) {
  // The entries pair an edge with its reversed flag and go into the loop in the order given, so
  // the caller must list them head to tail. One edge that does not lie in the plane makes the
  // whole face fail.
  if (!plane || loop.empty())
    return nullptr;
  auto modelLoop = model.Make<QORExchangeModelLoop>();
  auto face = model.Make<QORExchangeModelFace>();
  if (!modelLoop || !face)
    return nullptr;
  // This marks the outer loop; MakePlanarFaceWithHoles builds on this face and adds its further
  // loops without the mark.
  modelLoop->SetOuter(true);
  for (const auto& entry : loop) {
    auto use = MakePlanarEdgeUse(model, entry.first, entry.second, plane);
    if (!use)
      return nullptr;
    modelLoop->AddEdgeUse(use);
  }
  face->SetSurface(plane);
  face->AddLoop(modelLoop);
  return face;
}

QOR_var<QORExchangeModelEdge>
QORExchangeModelBuilder::MakeCircleEdge(QORExchangeModel& model, const QORMathPoint& centre,
                                        const QORMathVector& normal, const QORMathVector& reference,
                                        double radius, double startAngle, double endAngle) {
  // Angles are in radians. An infinite or NaN endAngle needs no test of its own: it makes the span
  // too large or fails the comparison with zero.
  const double span = endAngle - startAngle;
  if (!IsPositive(radius) || !std::isfinite(startAngle) || !(span > 0.0) ||
      span > QOR2PI + kFullTurn)
    return nullptr;
  auto circle = model.Make<QORExchangeModelCircle>();
  if (!circle || !circle->SetCircle(centre, normal, reference, radius))
    return nullptr;
  // The circle's own axes are used instead of normal and reference, so the vertices lie where the
  // circle has its angles.
  const QORExchangeModelFrame& f = circle->Frame();
  auto at = [&](double angle) {
    return Add(centre, f.x * (radius * std::cos(angle)) + f.y * (radius * std::sin(angle)));
  };
  // A full turn is rebased to [0, 2 pi] whatever startAngle was: from 1.0 to 1.0 + 2 pi the vertex
  // still lies at angle 0.
  if (span >= QOR2PI - kFullTurn) {
    if (!circle->SetRange(0.0, QOR2PI))
      return nullptr;
    // As translators report a closed circle: its two end points, the same point.
    if (!circle->SetReportedEndPoints(at(0.0), at(0.0)))
      return nullptr;
    auto vertex = MakeVertex(model, at(0.0));
    // One vertex serves as both start and end, which is how the edge shows that it is closed.
    return vertex ? MakeEdge(model, circle, vertex, vertex, 0.0, QOR2PI) : nullptr;
  }
  auto start = MakeVertex(model, at(startAngle));
  auto end = MakeVertex(model, at(endAngle));
  if (!start || !end)
    return nullptr;
  // For an arc the limits go on the edge only; the circle's range is not set.
  return MakeEdge(model, circle, start, end, startAngle, endAngle);
}

QOR_var<QORExchangeModelFace> QORExchangeModelBuilder::MakePlanarFaceWithHoles(
    QORExchangeModel& model, QORExchangeModelPlane* plane,
    const std::vector<std::pair<QORExchangeModelEdge*, bool>>& outer,
    const std::vector<std::vector<std::pair<QORExchangeModelEdge*, bool>>>& holes) {
  // The outer loop and its checks are those of MakePlanarFace; only the holes are added here.
  auto face = MakePlanarFace(model, plane, outer);
  if (!face)
    return nullptr;
  for (const auto& hole : holes) {
    auto loop = model.Make<QORExchangeModelLoop>();
    // An empty hole makes the whole call fail instead of being skipped.
    if (!loop || hole.empty())
      return nullptr;
    // The uses follow the caller's order and flags unchanged, so the sense in which a hole runs is
    // up to the caller.
    for (const auto& entry : hole) {
      auto use = MakePlanarEdgeUse(model, entry.first, entry.second, plane);
      if (!use)
        return nullptr;
      loop->AddEdgeUse(use);
    }
    face->AddLoop(loop);
  }
  return face;
}

QOR_var<QORExchangeModelFace> QORExchangeModelBuilder::MakeRectangularFace(
    QORExchangeModel& model, const QORMathPoint& origin, const QORMathVector& normal,
    const QORMathVector& xDirection, double width, double height) {
  if (!IsPositive(width) || !IsPositive(height))
    return nullptr;
  auto plane = model.Make<QORExchangeModelPlane>();
  // SetRange takes both low values before the high ones: low u, low v, high u, high v.
  if (!plane || !plane->SetPlane(origin, normal, xDirection) ||
      !plane->SetRange(0.0, 0.0, width, height))
    return nullptr;
  // Corners are laid out with the plane's axes, so xDirection affects only the direction and not
  // the size of the rectangle.
  const QORExchangeModelFrame& f = plane->Frame();
  const QORMathPoint corners[4] = {origin, Add(origin, f.x * width),
                                   Add(origin, f.x * width + f.y * height),
                                   Add(origin, f.y * height)};
  QOR_var<QORExchangeModelVertex> vertices[4];
  // Each corner is made once and shared by two edges, which is what joins the sides.
  for (int i = 0; i < 4; ++i)
    if (!(vertices[i] = MakeVertex(model, corners[i])))
      return nullptr;
  // The edges are held by the handles until the face's uses hold them.
  QOR_var<QORExchangeModelEdge> edges[4];
  std::vector<std::pair<QORExchangeModelEdge*, bool>> loop;
  // Edge i goes from corner i to the next, and the modulo takes the last one from corner 3 back to
  // corner 0. They all follow the loop, so none is reversed.
  for (int i = 0; i < 4; ++i) {
    if (!(edges[i] = MakeLineEdge(model, vertices[i], vertices[(i + 1) % 4])))
      return nullptr;
    loop.emplace_back(edges[i].Ptr(), false);
  }
  return MakePlanarFace(model, plane, loop);
}

QOR_var<QORExchangeModelTrimmedSurface> QORExchangeModelBuilder::MakePlanarTrimmedSurface(
    QORExchangeModel& model, const std::array<double, 4>& patch, const std::array<double, 4>& outer,
    const std::vector<std::array<double, 4>>& holes) {
  // A rectangle is {low u, low v, high u, high v}. The negated comparisons refuse NaN as well as
  // an empty or inverted side.
  auto flat = [](const std::array<double, 4>& r) { return !(r[2] > r[0]) || !(r[3] > r[1]); };
  if (flat(patch) || flat(outer))
    return nullptr;
  // The plane is z = 0 with its axes along X and Y, so the rectangles' (u, v) values can be used
  // directly as x and y.
  auto plane = model.Make<QORExchangeModelPlane>();
  if (!plane ||
      !plane->SetPlane(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0)) ||
      !plane->SetRange(patch[0], patch[1], patch[2], patch[3]))
    return nullptr;
  auto trimmed = model.Make<QORExchangeModelTrimmedSurface>();
  if (!trimmed)
    return nullptr;
  trimmed->SetSurface(plane.Ptr());
  // A rectangle's loop: counter-clockwise corners, walked backwards for a hole.
  auto addLoop = [&](const std::array<double, 4>& r, bool hole) {
    if (flat(r))
      return false;
    QORMathPoint corners[4] = {QORMathPoint(r[0], r[1], 0), QORMathPoint(r[2], r[1], 0),
                               QORMathPoint(r[2], r[3], 0), QORMathPoint(r[0], r[3], 0)};
    // Exchanging corners 1 and 3 turns the ring round and keeps its start: (0,0) (2,0) (2,1) (0,1)
    // becomes (0,0) (0,1) (2,1) (2,0).
    if (hole)
      std::swap(corners[1], corners[3]);
    QOR_var<QORExchangeModelVertex> vertices[4];
    for (int i = 0; i < 4; ++i)
      if (!(vertices[i] = MakeVertex(model, corners[i])))
        return false;
    auto loop = model.Make<QORExchangeModelLoop>();
    if (!loop)
      return false;
    loop->SetOuter(!hole);
    for (int i = 0; i < 4; ++i) {
      // The corners are already in walking order, so each edge runs with the loop and a hole needs
      // no reversed flags.
      auto edge = MakeLineEdge(model, vertices[i], vertices[(i + 1) % 4]);
      auto use = edge ? MakePlanarEdgeUse(model, edge.Ptr(), false, plane.Ptr()) : nullptr;
      if (!use)
        return false;
      loop->AddEdgeUse(use);
    }
    return trimmed->AddLoop(loop.Ptr());
  };
  // The outer loop goes in first and the holes after it; a flat hole or a refused loop fails the
  // whole surface.
  if (!addLoop(outer, false))
    return nullptr;
  for (const auto& hole : holes)
    if (!addLoop(hole, true))
      return nullptr;
  return trimmed;
}

QOR_var<QORExchangeModelShell> QORExchangeModelBuilder::MakeCubeShell(QORExchangeModel& model,
                                                                      const QORMathPoint& corner,
                                                                      double size) {
  // Builds eight vertices and twelve edges once and lets six planar faces share them. Each edge
  // ends up in two faces, run through in opposite directions, which ties the shell together.
  if (!IsPositive(size))
    return nullptr;
  const QORMathVector axes[3] = {QORMathVector(1, 0, 0), QORMathVector(0, 1, 0),
                                 QORMathVector(0, 0, 1)};
  // Vertex i sits at corner + size (bit0, bit1, bit2) of i.
  QOR_var<QORExchangeModelVertex> vertices[8];
  for (int i = 0; i < 8; ++i) {
    // Vertex 5 has bits 0 and 2 set and so lies at corner + (size, 0, size).
    QORMathVector offset = axes[0] * ((i & 1) * size) + axes[1] * (((i >> 1) & 1) * size) +
                           axes[2] * (((i >> 2) & 1) * size);
    if (!(vertices[i] = MakeVertex(model, Add(corner, offset))))
      return nullptr;
  }
  // One edge per pair of vertices one bit apart, from the lower index to the higher.
  std::map<std::pair<int, int>, QOR_var<QORExchangeModelEdge>> edges;
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 3; ++k) {
      // Setting a bit that is already set gives j = i, which is skipped. That leaves half of the
      // 24 combinations, so each of the 12 edges is made once: vertex 0 starts three and vertex 7
      // none.
      const int j = i | (1 << k);
      if (j == i)
        continue;
      auto edge = MakeLineEdge(model, vertices[i], vertices[j]);
      if (!edge)
        return nullptr;
      edges[{i, j}] = edge;
    }
  auto shell = model.Make<QORExchangeModelShell>();
  if (!shell)
    return nullptr;
  for (int k = 0; k < 3; ++k)
    for (int side = 0; side < 2; ++side) {
      // In-plane axes a, b with a x b = e_k; the loop runs counter-clockwise about the outward
      // normal: (0,0) (1,0) (1,1) (0,1) in (a, b) on the far side, the reverse on the near side.
      const int ka = (k + 1) % 3, kb = (k + 2) % 3;
      const int square[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      int ring[4];
      for (int c = 0; c < 4; ++c) {
        // The index (4 - c) % 4 runs 0, 3, 2, 1, which walks the square backwards from the same
        // corner.
        const int* ab = square[side == 1 ? c : (4 - c) % 4];
        // Turns (a, b) back into a vertex index. For k = 2 the far side gives 4, 5, 7, 6 and the
        // near side 0, 2, 3, 1.
        ring[c] = (side << k) | (ab[0] << ka) | (ab[1] << kb);
      }
      const QORMathVector normal = axes[k] * (side == 1 ? 1.0 : -1.0);
      auto plane = model.Make<QORExchangeModelPlane>();
      if (!plane || !plane->SetPlane(vertices[ring[0]]->Point(), normal, axes[ka]))
        return nullptr;
      std::vector<std::pair<QORExchangeModelEdge*, bool>> loop;
      for (int c = 0; c < 4; ++c) {
        const int from = ring[c], to = ring[(c + 1) % 4];
        // The map holds each edge under its lower index first. A step from 7 to 6 looks up {6, 7}
        // and marks the use reversed. Neighbours in the ring differ by one bit, so the key exists
        // and the lookup adds no null entry.
        const bool reversed = from > to;
        loop.emplace_back(edges[{reversed ? to : from, reversed ? from : to}].Ptr(), reversed);
      }
      auto face = MakePlanarFace(model, plane, loop);
      if (!face)
        return nullptr;
      // The plane's (u, v) box is the face's square.
      double low[2], high[2];
      // Flipping the normal while keeping the x axis turns v round on the near side, so the range
      // is measured from the finished face instead of being taken as 0 to size. It can be set only
      // now, as it needs the loop.
      if (face->ParamBox(low, high))
        plane->SetRange(low[0], low[1], high[0], high[1]);
      // Orientation 1 fits both sides, because the normals were already chosen to point outwards.
      shell->AddFace(face, 1);
    }
  return shell;
}

QOR_var<QORExchangeModelJoinedShell>
QORExchangeModelBuilder::MakeJoinedShell(QORExchangeModel& model, QORExchangeModelShell* shell,
                                         float tolerance, bool asTrimmedSurfaces) {
  // A tolerance of 0 is accepted; the negated comparison refuses NaN along with negative values.
  if (!shell || !(tolerance >= 0.0f) || !std::isfinite(tolerance))
    return nullptr;
  auto joined = model.Make<QORExchangeModelJoinedShell>();
  if (!joined || !joined->SetTolerance(tolerance))
    return nullptr;
  // Faces and loops are numbered from 1.
  for (int i = 1; i <= shell->FaceCount(); ++i) {
    QORExchangeModelFace* face = shell->Face(i);
    if (!asTrimmedSurfaces) {
      // The face itself is passed on, not a rebuilt one, so the joined shell refers to the same
      // topology as the input.
      if (!joined->AddFace(face))
        return nullptr;
      continue;
    }
    auto trimmed = model.Make<QORExchangeModelTrimmedSurface>();
    if (!trimmed || !face->Surface())
      return nullptr;
    // The trimmed surface gets the face's own surface and loops, so no geometry is built again.
    // Changing either later would show in the source shell too.
    trimmed->SetSurface(face->Surface());
    for (int l = 1; l <= face->LoopCount(); ++l)
      if (!trimmed->AddLoop(face->Loop(l)))
        return nullptr;
    if (!joined->AddTrimmedSurface(trimmed.Ptr()))
      return nullptr;
  }
  return joined;
}

QOR_var<QORExchangeModelShell> QORExchangeModelBuilder::MakeGridShell(QORExchangeModel& model,
                                                                      int n, int m,
                                                                      const QORMathPoint& origin) {
  // Lays out n by m unit squares parallel to XY, starting from origin. Neighbouring squares share
  // vertices and edges, which makes the result one connected open sheet.
  if (n < 1 || m < 1 || !std::isfinite(origin.GetX()) || !std::isfinite(origin.GetY()) ||
      !std::isfinite(origin.GetZ()))
    return nullptr;
  // Widening before adding 1 keeps a very large n or m from overflowing int.
  const auto columns = static_cast<std::size_t>(n) + 1;
  const auto rows = static_cast<std::size_t>(m) + 1;
  // Vertex (i, j) at index j (n + 1) + i.
  std::vector<QOR_var<QORExchangeModelVertex>> vertices(columns * rows);
  for (std::size_t j = 0; j < rows; ++j)
    for (std::size_t i = 0; i < columns; ++i)
      if (!(vertices[j * columns + i] =
                MakeVertex(model, Add(origin, QORMathVector(double(i), double(j), 0.0)))))
        return nullptr;
  // Edge (i, j) -> (i + 1, j) at index j n + i; edge (i, j) -> (i, j + 1) at j (n + 1) + i.
  std::vector<QOR_var<QORExchangeModelEdge>> alongX(static_cast<std::size_t>(n) * rows);
  // For n = 3 and m = 2 there are 12 vertices, 9 edges along X, 8 along Y and 6 faces.
  std::vector<QOR_var<QORExchangeModelEdge>> alongY(columns * static_cast<std::size_t>(m));
  // Edges along X exist on each of the m + 1 rows, and columns - 1 is n, the number of them in a
  // row.
  for (std::size_t j = 0; j < rows; ++j)
    for (std::size_t i = 0; i + 1 < columns; ++i)
      if (!(alongX[j * (columns - 1) + i] =
                MakeLineEdge(model, vertices[j * columns + i], vertices[j * columns + i + 1])))
        return nullptr;
  // Edges along Y join a row to the one above, so the last row starts none.
  for (std::size_t j = 0; j + 1 < rows; ++j)
    for (std::size_t i = 0; i < columns; ++i)
      if (!(alongY[j * columns + i] =
                MakeLineEdge(model, vertices[j * columns + i], vertices[(j + 1) * columns + i])))
        return nullptr;
  auto shell = model.Make<QORExchangeModelShell>();
  if (!shell)
    return nullptr;
  const QORMathVector normal(0, 0, 1), xDirection(1, 0, 0);
  for (std::size_t j = 0; j + 1 < rows; ++j)
    for (std::size_t i = 0; i + 1 < columns; ++i) {
      auto plane = model.Make<QORExchangeModelPlane>();
      // Each square has its own plane with its origin at the lower left vertex, so its (u, v)
      // range is the unit square wherever it lies in the grid.
      if (!plane || !plane->SetPlane(vertices[j * columns + i]->Point(), normal, xDirection) ||
          !plane->SetRange(0.0, 0.0, 1.0, 1.0))
        return nullptr;
      // Bottom and right along their edges, top and left against them.
      const std::vector<std::pair<QORExchangeModelEdge*, bool>> loop = {
          {alongX[j * (columns - 1) + i].Ptr(), false},
          {alongY[j * columns + i + 1].Ptr(), false},
          {alongX[(j + 1) * (columns - 1) + i].Ptr(), true},
          {alongY[j * columns + i].Ptr(), true}};
      // The right edge of one square is the left edge of the next: alongY[1] runs forward in
      // square (0, 0) and reversed in square (1, 0). This gives neighbours the same sense.
      auto face = MakePlanarFace(model, plane, loop);
      if (!face || !shell->AddFace(face, 1))
        return nullptr;
    }
  return shell;
}

QOR_var<QORExchangeModelFace>
QORExchangeModelBuilder::MakeCylinderFace(QORExchangeModel& model, const QORMathPoint& origin,
                                          const QORMathVector& axis, const QORMathVector& reference,
                                          double radius, double height, double startAngle,
                                          double endAngle) {
  // IsPositive also refuses an infinite or NaN span, which covers endAngle.
  const double span = endAngle - startAngle;
  if (!IsPositive(radius) || !IsPositive(height) || !std::isfinite(startAngle) ||
      !IsPositive(span) || span > QOR2PI + kFullTurn)
    return nullptr;
  // Within the tolerance of 2 pi the face closes on itself, and its start and end columns become
  // one.
  const bool full = span >= QOR2PI - kFullTurn;
  auto cylinder = model.Make<QORExchangeModelCylinder>();
  if (!cylinder || !cylinder->SetCylinder(origin, axis, reference, radius) ||
      !cylinder->SetRange(startAngle, 0.0, endAngle, height))
    return nullptr;
  const QORExchangeModelFrame& f = cylinder->Frame();
  QORMathPoint corner[2][2]; // [angle: start, end][height: 0, h]
  // Corners are evaluated on the cylinder itself, so the vertices lie on the surface at the angles
  // used for the p-lines.
  for (int a = 0; a < 2; ++a)
    for (int h = 0; h < 2; ++h)
      if (!cylinder->PointAt(a == 0 ? startAngle : endAngle, h == 0 ? 0.0 : height, corner[a][h]))
        return nullptr;
  // Vertices: a full turn shares the start and end columns.
  QOR_var<QORExchangeModelVertex> vertex[2][2];
  for (int a = 0; a < 2; ++a)
    for (int h = 0; h < 2; ++h) {
      if (full && a == 1) {
        // Sharing the vertices closes both rims: start and end of each are then the same vertex,
        // not two at nearly equal points.
        vertex[1][h] = vertex[0][h];
        continue;
      }
      if (!(vertex[a][h] = MakeVertex(model, corner[a][h])))
        return nullptr;
    }
  // Bottom and top: circle arcs parametrised like the cylinder's u.
  QOR_var<QORExchangeModelEdge> rim[2];
  for (int h = 0; h < 2; ++h) {
    auto circle = model.Make<QORExchangeModelCircle>();
    const QORMathPoint centre = Add(f.origin, f.z * (h == 0 ? 0.0 : height));
    // The circle takes the cylinder's axis and x direction, so its angle is the cylinder's u. The
    // rim's p-line can then run over the same [startAngle, endAngle].
    if (!circle || !circle->SetCircle(centre, f.z, f.x, radius) ||
        !circle->SetRange(startAngle, endAngle))
      return nullptr;
    if (!(rim[h] = MakeEdge(model, circle, vertex[0][h], vertex[1][h], startAngle, endAngle)))
      return nullptr;
  }
  // Sides: lines along the axis, parametrised like the cylinder's v; one seam for a full turn.
  QOR_var<QORExchangeModelEdge> side[2];
  // For a full turn only the second column is built; side[0] then takes the same handle, so the
  // loop meets one seam edge twice.
  for (int a = 0; a < 2; ++a) {
    if (full && a == 0)
      continue;
    if (!(side[a] = MakeLineEdge(model, vertex[a][0], vertex[a][1])))
      return nullptr;
  }
  if (full)
    side[0] = side[1];
  auto loop = model.Make<QORExchangeModelLoop>();
  auto face = model.Make<QORExchangeModelFace>();
  if (!loop || !face)
    return nullptr;
  loop->SetOuter(true);
  struct Step {
    QORExchangeModelEdge* edge;
    bool reversed;
    QORMathPoint2D uv;
    QORMathVector2D duv;
    double low, high;
  };
  // The loop runs counter-clockwise in (u, v): along the bottom, up at endAngle, back along the
  // top, down at startAngle. On a full turn the seam has two uses with different p-lines, one at
  // each end of the u range. MakeCylinderShell picks the rims by position, first and third, so
  // this order must stay.
  const Step steps[4] = {
      {rim[0], false, {0.0, 0.0}, {1.0, 0.0}, startAngle, endAngle},
      {side[1], false, {endAngle, 0.0}, {0.0, 1.0}, 0.0, height},
      {rim[1], true, {0.0, height}, {1.0, 0.0}, startAngle, endAngle},
      {side[0], true, {startAngle, 0.0}, {0.0, 1.0}, 0.0, height},
  };
  // The steps hold plain pointers; the rim and side handles above keep the edges alive until the
  // uses have been made.
  for (const Step& step : steps) {
    auto pline = MakePLine(model, cylinder, step.uv, step.duv, step.low, step.high);
    auto use = pline ? MakeUse(model, step.edge, step.reversed, pline) : nullptr;
    if (!use)
      return nullptr;
    loop->AddEdgeUse(use);
  }
  face->SetSurface(cylinder);
  face->AddLoop(loop);
  return face;
}

QOR_var<QORExchangeModelShell> QORExchangeModelBuilder::MakeCylinderShell(
    QORExchangeModel& model, const QORMathPoint& origin, const QORMathVector& axis,
    const QORMathVector& reference, double radius, double height) {
  // The discs added below cover [0, 2 pi], so the angles left to their defaults here have to give
  // a full turn starting at 0.
  auto side = MakeCylinderFace(model, origin, axis, reference, radius, height);
  if (!side)
    return nullptr;
  // The cast needs no check, since MakeCylinderFace sets a cylinder as the face's surface.
  const auto* cylinder = static_cast<const QORExchangeModelCylinder*>(side->Surface());
  const QORExchangeModelFrame& f = cylinder->Frame();
  auto shell = model.Make<QORExchangeModelShell>();
  if (!shell || !shell->AddFace(side, 1))
    return nullptr;
  // The side's loop runs bottom rim, seam, top rim, seam: each rim closes a disc whose plane's
  // (u, v) frame is the rim circle's, so the p-circle keeps the circle's parameter.
  const QORExchangeModelLoop* sideLoop = side->Loop(1);
  for (int h = 0; h < 2; ++h) {
    // Uses are numbered from 1: the first is the bottom rim, the third the top.
    QORExchangeModelEdge* rim = sideLoop->Use(h == 0 ? 1 : 3)->Edge();
    auto plane = model.Make<QORExchangeModelPlane>();
    auto pcircle = model.Make<QORExchangeModelPCircle>();
    auto loop = model.Make<QORExchangeModelLoop>();
    auto disc = model.Make<QORExchangeModelFace>();
    if (!plane || !pcircle || !loop || !disc ||
        !plane->SetPlane(Add(f.origin, f.z * (h == 0 ? 0.0 : height)), f.z, f.x) ||
        !pcircle->SetCircle(QORMathPoint2D(0.0, 0.0), radius) || !pcircle->SetRange(0.0, QOR2PI))
      return nullptr;
    pcircle->SetSupport(plane);
    // The disc uses the side's own rim edge, not a copy, which is what connects the two faces.
    auto use = MakeUse(model, rim, false, pcircle);
    if (!use)
      return nullptr;
    loop->SetOuter(true);
    loop->AddEdgeUse(use);
    disc->SetSurface(plane);
    disc->AddLoop(loop);
    // The planes face along the axis: out of the top, into the bottom.
    if (!shell->AddFace(disc, h == 0 ? -1 : 1))
      return nullptr;
  }
  return shell;
}

QOR_var<QORExchangeModelShell>
QORExchangeModelBuilder::MakeSphereShell(QORExchangeModel& model, const QORMathPoint& centre,
                                         const QORMathVector& axis, const QORMathVector& reference,
                                         double radius) {
  if (!IsPositive(radius))
    return nullptr;
  auto sphere = model.Make<QORExchangeModelSphere>();
  if (!sphere || !sphere->SetSphere(centre, axis, reference, radius))
    return nullptr;
  const QORExchangeModelFrame& f = sphere->Frame();
  const double pole = QORPIBY2;
  auto south = MakeVertex(model, Add(f.origin, f.z * -radius));
  auto north = MakeVertex(model, Add(f.origin, f.z * radius));
  // The seam: the meridian of longitude 0, C + r (cos v X + sin v Z), so its parameter is v.
  auto meridian = model.Make<QORExchangeModelCircle>();
  // The circle's second axis is its normal crossed with its first: (X x Z) x X = Z. The angle
  // therefore rises from the south pole at -pi / 2 to the north pole at pi / 2, just like the
  // latitude v.
  if (!south || !north || !meridian || !meridian->SetCircle(f.origin, f.x ^ f.z, f.x, radius) ||
      !meridian->SetRange(-pole, pole))
    return nullptr;
  auto seam = MakeEdge(model, meridian, south, north, -pole, pole);
  // The poles: no curve, one vertex, parametrised like the longitude they span.
  QOR_var<QORExchangeModelEdge> poles[2] = {MakeEdge(model, nullptr, south, south, 0.0, QOR2PI),
                                            MakeEdge(model, nullptr, north, north, 0.0, QOR2PI)};
  auto loop = model.Make<QORExchangeModelLoop>();
  auto face = model.Make<QORExchangeModelFace>();
  auto shell = model.Make<QORExchangeModelShell>();
  // The parts made above are checked together here, before the loop uses them.
  if (!seam || !poles[0] || !poles[1] || !loop || !face || !shell)
    return nullptr;
  loop->SetOuter(true);
  struct Step {
    QORExchangeModelEdge* edge;
    bool reversed;
    QORMathPoint2D uv;
    QORMathVector2D duv;
    double low, high;
  };
  // Round the rectangle of longitude and latitude: the south pole forward, the seam up at 2 pi,
  // the north pole back, the seam down at 0. The seam is one edge with two p-lines, and each pole
  // is a single point in space but a whole side in (u, v).
  const Step steps[4] = {
      {poles[0], false, {0.0, -pole}, {1.0, 0.0}, 0.0, QOR2PI},
      {seam, false, {QOR2PI, 0.0}, {0.0, 1.0}, -pole, pole},
      {poles[1], true, {0.0, pole}, {1.0, 0.0}, 0.0, QOR2PI},
      {seam, true, {0.0, 0.0}, {0.0, 1.0}, -pole, pole},
  };
  for (const Step& step : steps) {
    auto pline = MakePLine(model, sphere, step.uv, step.duv, step.low, step.high);
    auto use = pline ? MakeUse(model, step.edge, step.reversed, pline) : nullptr;
    if (!use)
      return nullptr;
    loop->AddEdgeUse(use);
  }
  face->SetSurface(sphere);
  face->AddLoop(loop);
  if (!shell->AddFace(face, 1))
    return nullptr;
  // The single face closes on itself along the seam and at the poles, so there is no free edge.
  shell->SetClosed(true);
  return shell;
}

QOR_var<QORExchangeModelBody> QORExchangeModelBuilder::MakeBody(QORExchangeModel& model,
                                                                QORExchangeModelShell* shell,
                                                                bool asVolume) {
  if (!shell)
    return nullptr;
  auto body = model.Make<QORExchangeModelBody>();
  if (!body)
    return nullptr;
  // The shell becomes either a free shell of the body or the only shell of a new volume.
  // GetGeometricProperties gives a volume and its centre only in the second case.
  if (!asVolume) {
    body->AddShell(shell);
    return body;
  }
  auto volume = model.Make<QORExchangeModelVolume>();
  if (!volume)
    return nullptr;
  volume->AddShell(shell);
  body->AddVolume(volume);
  return body;
}

QOR_var<QORExchangeModelVolume> QORExchangeModelBuilder::MakeVolumeWithCavities(
    QORExchangeModel& model, const QORMathPoint& corner, double size,
    const std::vector<std::pair<QORMathPoint, double>>& cavities) {
  QOR_var<QORExchangeModelShell> outer = MakeCubeShell(model, corner, size);
  auto volume = model.Make<QORExchangeModelVolume>();
  if (!outer || !volume)
    return nullptr;
  // The outer shell is added first and the cavities follow; with an empty list the result is a
  // plain cube.
  volume->AddShell(outer);
  for (const auto& [cavityCorner, cavitySize] : cavities) {
    QOR_var<QORExchangeModelShell> cavity = MakeCubeShell(model, cavityCorner, cavitySize);
    if (!cavity)
      return nullptr;
    // MakeCubeShell orients its faces out of the cube. For a cavity that points into the material,
    // so the shell as a whole is turned round.
    cavity->SetReversed(true);
    volume->AddShell(cavity);
  }
  return volume;
}

QOR_var<QORExchangeModelInputDocument>
QORExchangeModelBuilder::MakeInputDocument(const std::vector<QORExchangeModelBody*>& bodies,
                                           const QORUnicodeString& fileName) {
  // The bodies are checked before the document is created, so one null entry yields no document at
  // all. An empty list is accepted and gives a document without bodies.
  for (QORExchangeModelBody* body : bodies)
    if (!body)
      return nullptr;
  auto* document = new (std::nothrow) QORExchangeModelInputDocument;
  if (!document)
    return nullptr;
  // The handle takes charge of the new document at once, and the plain pointer is used only while
  // the handle lives.
  auto handle = QOR_var<QORExchangeModelInputDocument>::Adopt(document);
  document->SetFileName(fileName);
  for (QORExchangeModelBody* body : bodies)
    document->AddBody(body);
  return handle;
}

QOR_var<QORExchangeModelFace> QORExchangeModelBuilder::MakeDiscFace(QORExchangeModel& model,
                                                                    const QORMathPoint& centre,
                                                                    const QORMathVector& normal,
                                                                    const QORMathVector& reference,
                                                                    double radius) {
  // Like a full MakeCircleEdge in its plane, except that the curve in (u, v) is a rational
  // B-spline over [0, 4] and not a p-circle with the edge's own parameter.
  if (!IsPositive(radius))
    return nullptr;
  auto plane = model.Make<QORExchangeModelPlane>();
  if (!plane || !plane->SetPlane(centre, normal, reference))
    return nullptr;
  const QORExchangeModelFrame& f = plane->Frame();
  auto circle = model.Make<QORExchangeModelCircle>();
  if (!circle || !circle->SetCircle(centre, f.z, f.x, radius) || !circle->SetRange(0.0, QOR2PI))
    return nullptr;
  // The vertex lies at angle 0, where the circle and the p-curve both start and end.
  auto vertex = MakeVertex(model, Add(centre, f.x * radius));
  auto edge = vertex ? MakeEdge(model, circle, vertex, vertex, 0.0, QOR2PI) : nullptr;
  if (!edge)
    return nullptr;
  // The circle in (u, v) as four rational quadratic quarters.
  const double h = std::sqrt(0.5);
  const double corners[9][2] = {{1, 0},   {1, 1},  {0, 1},  {-1, 1}, {-1, 0},
                                {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  std::vector<QORMathPoint2D> poles;
  std::vector<double> weights;
  // Even entries lie on the circle with weight 1; odd ones are corners of the surrounding square
  // with weight cos 45 degrees, which makes each quarter an exact arc. For radius 2 the middle of
  // the first quarter is (0.5 + 0.7071) / (0.5 + 0.3536) = 1.414 in both u and v, at distance 2
  // from the centre.
  for (int i = 0; i < 9; ++i) {
    poles.emplace_back(radius * corners[i][0], radius * corners[i][1]);
    weights.push_back(i % 2 == 0 ? 1.0 : h);
  }
  auto pcurve = model.Make<QORExchangeModelBSplinePCurve>();
  // Nine poles of degree 2 need 9 + 2 + 1 = 12 knots. The doubled inner knots make the curve pass
  // through the poles where the quarters meet, and each quarter spans one unit.
  if (!pcurve || !pcurve->SetBSpline(2, poles, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4}, weights))
    return nullptr;
  pcurve->SetSupport(plane);
  auto use = MakeUse(model, edge, false, pcurve);
  auto loop = model.Make<QORExchangeModelLoop>();
  auto face = model.Make<QORExchangeModelFace>();
  // The p-curve runs over [0, 4] but the edge over [0, 2 pi], so the use has to state its own
  // extents. Parameter 1 matches the angle pi / 2, yet the two are not proportional within a
  // quarter.
  if (!use || !use->SetParamExtents(0.0, 4.0) || !loop || !face)
    return nullptr;
  loop->SetOuter(true);
  loop->AddEdgeUse(use);
  face->SetSurface(plane);
  face->AddLoop(loop);
  return face;
}

namespace {

// The iso curve of surface at u = value (uIso) or v = value over [low, high] of the other
// parameter, as an exchange B-spline curve parametrised by that parameter.
QOR_var<QORExchangeModelBSplineCurve> IsoCurve(QORExchangeModel& model,
                                               QORExchangeModelSurface& surface, bool uIso,
                                               double value, double low, double high) {
  int degree = 0;
  std::vector<QORMathPoint> poles;
  std::vector<double> knots, weights;
  // A B-spline surface gives its iso curve directly through its kernel; any other surface is
  // sampled at 65 points and fitted, so that curve is only as close as the tolerance.
  if (auto* bspline = dynamic_cast<QORExchangeModelBSplineSurface*>(&surface)) {
    if (!bspline->IsoCurve(uIso, value, degree, poles, knots, weights))
      return nullptr;
  } else {
    std::vector<double> points, parameters;
    QORMathPoint lowest, highest;
    for (int i = 0; i <= kIsoSamples; ++i) {
      // The last sample takes high itself, so rounding cannot move the end of the curve away from
      // the corner.
      const double t = i == kIsoSamples ? high : low + (high - low) * i / kIsoSamples;
      QORMathPoint p;
      if (!(uIso ? surface.PointAt(value, t, p) : surface.PointAt(t, value, p)))
        return nullptr;
      points.insert(points.end(), {p.GetX(), p.GetY(), p.GetZ()});
      parameters.push_back(t);
      // The box starts from the first sample; starting from a default point could stretch it and
      // loosen the tolerance.
      lowest = i == 0 ? p
                      : QORMathPoint(std::min(lowest.GetX(), p.GetX()),
                                     std::min(lowest.GetY(), p.GetY()),
                                     std::min(lowest.GetZ(), p.GetZ()));
      highest = i == 0 ? p
                       : QORMathPoint(std::max(highest.GetX(), p.GetX()),
                                      std::max(highest.GetY(), p.GetY()),
                                      std::max(highest.GetZ(), p.GetZ()));
    }
    // The floor of 1.0 keeps the tolerance from shrinking to nothing when the iso curve is tiny or
    // collapses to a point.
    const double size = std::max(lowest.DistanceTo(highest), 1.0);
    QORExchangeModelWrittenCurve fit;
    if (!QORExchangeModelBSplineKernel::FitCurve(points, parameters, kIsoFit * size, fit))
      return nullptr;
    degree = fit.degree;
    for (std::size_t i = 0; i + 2 < fit.poles.size(); i += 3)
      poles.emplace_back(fit.poles[i], fit.poles[i + 1], fit.poles[i + 2]);
    knots = fit.knots;
    weights = fit.weights;
  }
  auto curve = model.Make<QORExchangeModelBSplineCurve>();
  if (!curve || !curve->SetBSpline(degree, poles, knots, weights))
    return nullptr;
  // The kernel's iso curve runs over the whole surface: the curve is limited to the side.
  double start = 0.0, end = 0.0;
  // The comparison is exact, and SetRange is called only if the curve does not already cover just
  // [low, high].
  if (!curve->GetRange(start, end) ||
      ((low != start || high != end) && !curve->SetRange(low, high)))
    return nullptr;
  return curve;
}

} // namespace

QOR_var<QORExchangeModelFace>
QORExchangeModelBuilder::MakeIsoRectangleFace(QORExchangeModel& model,
                                              QORExchangeModelSurface* surface, double u0,
                                              double u1, double v0, double v1) {
  if (!surface || !std::isfinite(u0) || !std::isfinite(u1) || !std::isfinite(v0) ||
      !std::isfinite(v1) || !(u0 < u1) || !(v0 < v1))
    return nullptr;
  double low[2], high[2];
  surface->GetRange(low, high);
  // The rectangle has to lie inside the surface's range as it stands; values beyond a seam are not
  // wrapped back.
  if (u0 < low[0] || u1 > high[0] || v0 < low[1] || v1 > high[1])
    return nullptr;
  QOR_var<QORExchangeModelVertex> corner[2][2]; // [u: u0, u1][v: v0, v1]
  // The four corners are made once and shared by adjoining sides. On a surface that closes, u0 and
  // u1 may meet in space, but they still get separate vertices and edges, unlike the seam of
  // MakeCylinderFace.
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b) {
      QORMathPoint p;
      if (!surface->PointAt(a == 0 ? u0 : u1, b == 0 ? v0 : v1, p) ||
          !(corner[a][b] = MakeVertex(model, p)))
        return nullptr;
    }
  struct Side {
    bool uIso;
    double value, low, high;
    QORExchangeModelVertex *start, *end;
    bool reversed;
    QORMathPoint2D uv;
    QORMathVector2D duv;
  };
  // Each side is described from its lower parameter to its higher, and top and left are flagged
  // reversed to close the loop counter-clockwise. The uv entries are points at parameter 0, so the
  // bottom p-line at t is (t, v0), matching the iso curve at the same t.
  const Side sides[4] = {
      {false, v0, u0, u1, corner[0][0], corner[1][0], false, {0.0, v0}, {1.0, 0.0}},
      {true, u1, v0, v1, corner[1][0], corner[1][1], false, {u1, 0.0}, {0.0, 1.0}},
      {false, v1, u0, u1, corner[0][1], corner[1][1], true, {0.0, v1}, {1.0, 0.0}},
      {true, u0, v0, v1, corner[0][0], corner[0][1], true, {u0, 0.0}, {0.0, 1.0}},
  };
  auto loop = model.Make<QORExchangeModelLoop>();
  auto face = model.Make<QORExchangeModelFace>();
  if (!loop || !face)
    return nullptr;
  loop->SetOuter(true);
  for (const Side& side : sides) {
    // Curve, edge, p-line and use depend on each other in that order. A null passes down the
    // chain, so the single test of use covers them all.
    auto curve = IsoCurve(model, *surface, side.uIso, side.value, side.low, side.high);
    auto edge = curve ? MakeEdge(model, curve, side.start, side.end, side.low, side.high) : nullptr;
    auto pline = edge ? MakePLine(model, surface, side.uv, side.duv, side.low, side.high) : nullptr;
    auto use = pline ? MakeUse(model, edge, side.reversed, pline) : nullptr;
    if (!use)
      return nullptr;
    loop->AddEdgeUse(use);
  }
  face->SetSurface(surface);
  face->AddLoop(loop);
  return face;
}
