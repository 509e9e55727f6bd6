// Builders of the exchange model's standalone loops and wires, instances and groups.
#include "QORExchangeModelBuilder.h"

namespace {

/// The line edges through points in order (closed: back to the first), sharing their vertices;
/// empty when a point repeats its neighbour or an element cannot be made.
std::vector<QOR_var<QORExchangeModelEdgeUse>>
LineUses(QORExchangeModel& model, const std::vector<QORMathPoint>& points, bool closed) {
  // One vertex is made per point, so neighbouring edges refer to the same vertex object. Points
  // that coincide without being neighbours still get separate vertices.
  std::vector<QOR_var<QORExchangeModelVertex>> vertices;
  for (const QORMathPoint& point : points) {
    vertices.push_back(QORExchangeModelBuilder::MakeVertex(model, point));
    if (!vertices.back())
      return {};
  }
  std::vector<QOR_var<QORExchangeModelEdgeUse>> uses;
  const std::size_t n = points.size();
  // The subtraction is unsigned, so an empty list would wrap to a huge count; both callers check
  // their minimum number of points first. Four points give four edges when closed and three when
  // open.
  const std::size_t edges = closed ? n : n - 1;
  for (std::size_t i = 0; i < edges; ++i) {
    // The modulo matters only for the closing edge: with four points, i = 3 joins vertex 3 to
    // vertex 0. In an open chain i + 1 stays below n.
    auto edge = QORExchangeModelBuilder::MakeLineEdge(model, vertices[i], vertices[(i + 1) % n]);
    auto use = model.Make<QORExchangeModelEdgeUse>();
    if (!edge || !use)
      return {};
    use->SetEdge(edge);
    // An edge that reports no limits is still used, just without parameter extents.
    double low = 0.0, high = 0.0;
    if (edge->Limits(low, high))
      use->SetParamExtents(low, high);
    uses.push_back(use);
  }
  return uses;
}

} // namespace

QOR_var<QORExchangeModelLoop>
QORExchangeModelBuilder::MakeLineLoop(QORExchangeModel& model,
                                      const std::vector<QORMathPoint>& points) {
  // A closed chain of straight edges needs three points to bound an area; two would only run out
  // and back.
  if (points.size() < 3)
    return nullptr;
  const std::vector<QOR_var<QORExchangeModelEdgeUse>> uses = LineUses(model, points, true);
  auto loop = model.Make<QORExchangeModelLoop>();
  if (uses.empty() || !loop)
    return nullptr;
  for (const auto& use : uses)
    if (!loop->AddEdgeUse(use))
      return nullptr;
  loop->SetOuter(true);
  return loop;
}

QOR_var<QORExchangeModelWire>
QORExchangeModelBuilder::MakeLineWire(QORExchangeModel& model,
                                      const std::vector<QORMathPoint>& points, bool closed) {
  // The minimum depends on closure: an open wire may be a single edge between two points, a closed
  // one needs three.
  if (points.size() < (closed ? 3u : 2u))
    return nullptr;
  const std::vector<QOR_var<QORExchangeModelEdgeUse>> uses = LineUses(model, points, closed);
  auto wire = model.Make<QORExchangeModelWire>();
  if (uses.empty() || !wire)
    return nullptr;
  for (const auto& use : uses)
    if (!wire->AddEdgeUse(use))
      return nullptr;
  return wire;
}

QOR_var<QORExchangeModelDitto>
QORExchangeModelBuilder::MakeInstance(QORExchangeModel& model,
                                      const std::vector<QORBaseUnknown*>& members,
                                      const double rotation[9], const double translation[3]) {
  if (!rotation || !translation)
    return nullptr;
  auto ditto = model.Make<QORExchangeModelDitto>();
  if (!ditto)
    return nullptr;
  // The placement is set before any member is added, and a refused transformation or member gives
  // up the whole instance. An empty member list passes and yields an instance with no members.
  if (!ditto->SetTransformation(rotation, translation))
    return nullptr;
  for (QORBaseUnknown* member : members)
    if (!ditto->AddMember(member))
      return nullptr;
  return ditto;
}

QOR_var<QORExchangeModelGroup>
QORExchangeModelBuilder::MakeGroup(QORExchangeModel& model,
                                   const std::vector<QORBaseUnknown*>& members) {
  auto group = model.Make<QORExchangeModelGroup>();
  if (!group)
    return nullptr;
  // One refused member fails the whole group, so a caller never receives a partly filled one. An
  // empty list gives an empty group.
  for (QORBaseUnknown* member : members)
    if (!group->AddMember(member))
      return nullptr;
  return group;
}
