// The product structure of a STEP model: assemblies into instances of their components.
#include "QORHostStepProducts.h"

#include "QORHostStepMapper.h"
#include "QORHostTranslation.h"

#include <StepBasic_Product.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionFormation.hxx>
#include <StepGeom_Axis2Placement3d.hxx>
#include <StepGeom_CartesianTransformationOperator3d.hxx>
#include <StepRepr_ItemDefinedTransformation.hxx>
#include <StepRepr_MappedItem.hxx>
#include <StepRepr_NextAssemblyUsageOccurrence.hxx>
#include <StepRepr_ProductDefinitionShape.hxx>
#include <StepRepr_PropertyDefinition.hxx>
#include <StepRepr_Representation.hxx>
#include <StepRepr_RepresentationItem.hxx>
#include <StepRepr_RepresentationMap.hxx>
#include <StepRepr_RepresentationRelationshipWithTransformation.hxx>
#include <StepRepr_ShapeRepresentationRelationship.hxx>
#include <StepShape_ContextDependentShapeRepresentation.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>
#include <StepShape_ShapeRepresentation.hxx>
#include <TCollection_HAsciiString.hxx>

#include <algorithm>
#include <cmath>

namespace {
// An affine placement: p -> m p + t, the matrix row by row.
struct Affine {
  // The default is the identity, so a placement left unset moves nothing. Row i, column j is m[3 *
  // i + j], and t is added after the matrix is applied.
  double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double t[3] = {0, 0, 0};

  // This placement after inner: p -> this(inner(p)).
  Affine After(const Affine& inner) const {
    // Inner acts first, so its translation passes through this matrix before t is added. If this
    // one scales by 2 and moves x by 1, and inner moves x by 3, the result moves x by 2 * 3 + 1 =
    // 7; the other order would give 1 + 3 = 4.
    Affine result;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j)
        result.m[3 * i + j] =
            m[3 * i] * inner.m[j] + m[3 * i + 1] * inner.m[3 + j] + m[3 * i + 2] * inner.m[6 + j];
      result.t[i] =
          m[3 * i] * inner.t[0] + m[3 * i + 1] * inner.t[1] + m[3 * i + 2] * inner.t[2] + t[i];
    }
    return result;
  }
  // The inverse placement; false for a matrix that is singular or not finite.
  bool Inverse(Affine& inverse) const {
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                       m[2] * (m[3] * m[7] - m[4] * m[6]);
    // The limit is far below any usual scale: a uniform scale of 0.001 has a determinant of 1e-9
    // and passes. The test for a finite value comes first because a comparison with NaN is false
    // and would let it through.
    if (!std::isfinite(det) || std::fabs(det) < 1e-300)
      return false;
    // The transposed cofactors, which divided by the determinant give the inverse. Merely
    // transposing the matrix would do for a pure rotation, but operators may bring a scale.
    const double a[9] = {
        m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
        m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
        m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
    for (int k = 0; k < 9; ++k)
      inverse.m[k] = a[k] / det;
    // Solves q = m p + t for p, so the translation is -(inverse matrix) t and needs inverse.m
    // complete. With a scale of 2 and t = 4 in x, the inverse has scale 0.5 and t = -2, which
    // takes 4 back to 0. The result must be a different object from this one, since t is read
    // while inverse.t is written.
    for (int i = 0; i < 3; ++i)
      inverse.t[i] =
          -(inverse.m[3 * i] * t[0] + inverse.m[3 * i + 1] * t[1] + inverse.m[3 * i + 2] * t[2]);
    return true;
  }
};

// An orthonormal frame from a placement's axis and reference: columns X, Y, Z.
bool Orthonormal(const QORMathVector& axis, const QORMathVector& reference, double frame[3][3]) {
  // The axis is kept in direction and the reference gives way. Axis (0, 0, 2) with reference (1,
  // 0, 1) gives Z = (0, 0, 1), X = (1, 0, 0) and Y = (0, 1, 0).
  QORMathVector z = axis;
  if (!z.Normalize())
    return false;
  // Takes away the reference's part along Z. A reference parallel to the axis leaves nothing to
  // normalize, and the frame is then not written.
  QORMathVector x = reference - z * (reference * z);
  if (!x.Normalize())
    return false;
  // Z cross X keeps the frame right-handed; the opposite order would mirror what is placed.
  const QORMathVector y = z ^ x;
  const QORMathVector columns[3] = {x, y, z};
  for (int k = 0; k < 3; ++k) {
    frame[0][k] = columns[k].GetX();
    frame[1][k] = columns[k].GetY();
    frame[2][k] = columns[k].GetZ();
  }
  return true;
}

// The frame an axis placement or a transformation operator sets up, as the placement of its
// own coordinates: p -> origin + axes (times the operator's scale) p.
Affine FrameOf(const Handle(Standard_Transient) & item, const QORHostStepMapper& mapper) {
  // Tries the two kinds of item in turn. Both branches end in the same form, with the axes as
  // matrix columns and the origin as translation, so that Onto and Place need not know which kind
  // was used.
  Affine frame;
  if (Handle(StepGeom_Axis2Placement3d) placement =
          Handle(StepGeom_Axis2Placement3d)::DownCast(item)) {
    QORMathPoint origin;
    QORMathVector axis, reference;
    // The axis and reference come as the file gives them, not yet at right angles, so they go
    // through Orthonormal below. The matrix is then a pure rotation without scale.
    mapper.Frame(placement, origin, axis, reference);
    double columns[3][3];
    if (!Orthonormal(axis, reference, columns))
      throw QORHostStepInvalid{"a placement whose axes are parallel or null"};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        frame.m[3 * i + j] = columns[i][j];
    frame.t[0] = origin.GetX();
    frame.t[1] = origin.GetY();
    frame.t[2] = origin.GetZ();
    return frame;
  }
  if (Handle(StepGeom_CartesianTransformationOperator3d) transformation =
          Handle(StepGeom_CartesianTransformationOperator3d)::DownCast(item)) {
    QORMathPoint origin;
    QORMathVector axes[3];
    double scale = 1.0;
    mapper.Operator(transformation, origin, axes, scale);
    for (int k = 0; k < 3; ++k) {
      // Axis k fills column k, and the scale multiplies the axes only. The origin is already a
      // position in the outer frame and must not be scaled.
      frame.m[k] = axes[k].GetX() * scale;
      frame.m[3 + k] = axes[k].GetY() * scale;
      frame.m[6 + k] = axes[k].GetZ() * scale;
    }
    frame.t[0] = origin.GetX();
    frame.t[1] = origin.GetY();
    frame.t[2] = origin.GetZ();
    return frame;
  }
  // DownCast of a null handle gives null, so a missing item falls through both branches and is
  // told apart here from one of the wrong type.
  if (item.IsNull())
    throw QORHostStepInvalid{"a placement that refers to a missing item"};
  throw QORHostStepInvalid{
      "a placement by an item that is neither an axis placement nor an operator"};
}

// The placement that takes frame from onto frame to.
Affine Onto(const Affine& from, const Affine& to) {
  // Goes back from the first frame to its own coordinates and out again through the second. With
  // unrotated frames at x = 1 and x = 5, the point 1 becomes 0 and then 5, a move by 4.
  Affine inverse;
  if (!from.Inverse(inverse))
    throw QORHostStepInvalid{"a placement that is singular"};
  return to.After(inverse);
}

// The one way a placement reaches an instance, from Place as well as from Mapped, so a refused
// transformation ends as an error in both cases.
void SetPlacement(QORExchangeModelDitto& ditto, const Affine& placement) {
  if (!ditto.SetTransformation(placement.m, placement.t))
    throw QORHostStepInvalid{"a placement that is not finite"};
}

// A missing string becomes an empty one, so callers can test for both with empty().
std::string Text(const Handle(TCollection_HAsciiString) & text) {
  return text.IsNull() ? std::string() : std::string(text->ToCString());
}
} // namespace

QORHostStepProducts::QORHostStepProducts(const Handle(StepData_StepModel) & model,
                                         QORHostStepMapper& mapper, QORHostTranslation& translation)
    : _model(model), _mapper(mapper), _translation(translation) {}

// Tells which elements were made from a representation item. It has to be called before Build,
// because ShapeOf looks items up here and MembersOf keeps its results. One item may have several
// elements; a null item or element is ignored.
void QORHostStepProducts::AddItem(const Standard_Transient* item, QORBaseUnknown* element) {
  if (item && element)
    _items[item].emplace_back(element);
}

// Works in three passes: it gathers the relations between products, representations and usages,
// then expands the top products through MembersOf, and last records an outcome for each usage and
// mapped item. The result is true when at least one top instance was made; usages may have been
// recorded even when it is false.
bool QORHostStepProducts::Build() {
  std::vector<Handle(StepRepr_NextAssemblyUsageOccurrence)> usages;
  std::set<Definition> components;
  // The whole model is read before anything is expanded, since an instance may refer to others
  // that come later in the file.
  for (int i = 1; i <= _model->NbEntities(); ++i) {
    Handle(Standard_Transient) instance = _model->Value(i);
    if (Handle(StepShape_ShapeDefinitionRepresentation) shape =
            Handle(StepShape_ShapeDefinitionRepresentation)::DownCast(instance)) {
      Handle(StepRepr_PropertyDefinition) property = shape->Definition().PropertyDefinition();
      if (property.IsNull() || shape->UsedRepresentation().IsNull())
        continue;
      Handle(StepBasic_ProductDefinition) definition = property->Definition().ProductDefinition();
      if (!definition.IsNull()) {
        // Tested before the insertion, so that a product with several representations is listed
        // once in _shaped but keeps all of them in _shapes.
        if (_shapes.find(definition.get()) == _shapes.end())
          _shaped.push_back(definition.get());
        _shapes.emplace(definition.get(), shape->UsedRepresentation().get());
      }
    } else if (Handle(StepShape_ContextDependentShapeRepresentation) placed =
                   Handle(StepShape_ContextDependentShapeRepresentation)::DownCast(instance)) {
      Handle(StepRepr_ProductDefinitionShape) shape = placed->RepresentedProductRelation();
      if (shape.IsNull() || placed->RepresentationRelation().IsNull())
        continue;
      Handle(Standard_Transient) usage = shape->Definition().ProductDefinitionRelationship();
      // Keyed by the usage, which is how Instance looks it up. A second placement for the same
      // usage replaces the first.
      if (!usage.IsNull())
        _placements[usage.get()] = placed->RepresentationRelation();
    } else if (Handle(StepRepr_RepresentationRelationship) same =
                   Handle(StepRepr_RepresentationRelationship)::DownCast(instance)) {
      // Without transformation two representations are the same shape, in either direction.
      if (same->IsKind(STANDARD_TYPE(StepRepr_RepresentationRelationshipWithTransformation)) ||
          same->Rep1().IsNull() || same->Rep2().IsNull())
        continue;
      // Entered both ways, so a search from either representation finds the other. The searches
      // therefore need to remember what they have seen, or they would go back and forth for ever.
      _same.emplace(same->Rep1().get(), same->Rep2().get());
      _same.emplace(same->Rep2().get(), same->Rep1().get());
    } else if (Handle(StepRepr_NextAssemblyUsageOccurrence) usage =
                   Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(instance)) {
      // A usage with an end missing is recorded at once and kept out of the lists, so the code
      // below can follow both ends without testing them.
      if (usage->RelatingProductDefinition().IsNull() ||
          usage->RelatedProductDefinition().IsNull()) {
        _translation.Record(_mapper.EntityOf(usage), QORHostOutcome::Invalid, nullptr,
                            "an assembly usage without its assembly or component");
        continue;
      }
      usages.push_back(usage);
      _usages.emplace(usage->RelatingProductDefinition().get(), usage);
      components.insert(usage->RelatedProductDefinition().get());
    }
  }
  // The top products: the assemblies no usage makes a component or, without assemblies, every
  // product with a shape (whose mapped items may place shapes). Their own shapes stay free
  // bodies; their instances are what the module is handed.
  std::vector<Definition> candidates;
  for (const Handle(StepRepr_NextAssemblyUsageOccurrence) & usage : usages)
    candidates.push_back(usage->RelatingProductDefinition().get());
  if (usages.empty())
    candidates = _shaped;
  // An assembly is a candidate once for each of its usages, and this set lets it through once.
  // With usages A of B, A of C and B of D the candidates are A, A and B; B is a component, so A
  // alone is expanded.
  std::set<Definition> tops;
  for (Definition assembly : candidates) {
    if (components.count(assembly) || !tops.insert(assembly).second)
      continue;
    // Without assemblies, a product counts as the top one for the name only if it added an
    // instance, which this count shows.
    const std::size_t before = _top.size();
    for (const QORBaseUnknown_var& member : MembersOf(assembly))
      if (auto* ditto = dynamic_cast<QORExchangeModelDitto*>(member.Ptr()))
        _top.emplace_back(ditto);
    // The first top product with a name gives it. An empty name leaves _topName empty, so the next
    // one is tried.
    if (_topName.empty() && (!usages.empty() || _top.size() > before) &&
        !assembly->Formation().IsNull() && !assembly->Formation()->OfProduct().IsNull())
      _topName = Text(assembly->Formation()->OfProduct()->Name());
  }
  if (usages.empty() && _top.empty())
    return false;
  // Every usage has its line: the top ones are handed, the nested ones a part of their
  // assembly's instances; a usage no top assembly reaches (a cycle) was recorded invalid.
  std::set<const QORBaseUnknown*> top;
  for (const QOR_var<QORExchangeModelDitto>& ditto : _top)
    top.insert(ditto.Ptr());
  for (const Handle(StepRepr_NextAssemblyUsageOccurrence) & usage : usages) {
    const QORHostEntity identity = UsageOf(usage);
    // Usages that failed in MembersOf already have their outcome and must not get a second one.
    if (_translation.IsRecorded(identity.number))
      continue;
    auto made = _instances.find(usage.get());
    QORExchangeModelDitto* ditto = made == _instances.end() ? nullptr : made->second;
    // No instance was made because no expansion came this way. If A uses B and B uses A, both are
    // components, neither is a top product and both usages end here.
    if (!ditto) {
      _translation.Record(identity, QORHostOutcome::Invalid, nullptr,
                          "an assembly usage that no top assembly reaches");
    } else if (top.count(ditto)) {
      _translation.AddHanded(ditto);
      _translation.Record(identity, QORHostOutcome::Handed, ditto);
    } else {
      _translation.Record(identity, QORHostOutcome::PartOf);
    }
  }
  // Every mapped item made: a top one handed, a nested one a part of its instance.
  for (const Handle(StepRepr_MappedItem) & item : _mappedOrder) {
    // The lookup cannot fail, since Mapped enters an item in _mapped and _mappedOrder together.
    QORExchangeModelDitto* ditto = _mapped.at(item.get()).Ptr();
    const QORHostEntity identity = _mapper.EntityOf(item);
    if (top.count(ditto)) {
      _translation.AddHanded(ditto);
      _translation.Record(identity, QORHostOutcome::Handed, ditto);
    } else {
      _translation.Record(identity, QORHostOutcome::PartOf);
    }
  }
  return !_top.empty();
}

// Occurrences often have an empty name, so the identifier stands in for it. The rest of the
// identity is the mapper's.
QORHostEntity QORHostStepProducts::UsageOf(const Handle(StepRepr_NextAssemblyUsageOccurrence) &
                                           usage) const {
  QORHostEntity identity = _mapper.EntityOf(usage);
  identity.name = Text(usage->Name());
  if (identity.name.empty())
    identity.name = Text(usage->Id());
  return identity;
}

// The shapes and nested instances of one product, built once and kept: a component used five times
// has one list whose elements are members of five instances. Works in mutual recursion with
// Instance, one level of the assembly at a time.
const QORHostStepProducts::Members& QORHostStepProducts::MembersOf(Definition definition) {
  auto found = _members.find(definition);
  if (found != _members.end())
    return found->second;
  Members members;
  // Holds the products on the current path only and is left again below. A product may therefore
  // be reached along two branches, and just a product inside itself is refused.
  _visiting.insert(definition);
  for (const StepRepr_Representation* representation : RepresentationsOf(definition))
    ShapeOf(representation, members);
  auto range = _usages.equal_range(definition);
  for (auto usage = range.first; usage != range.second; ++usage) {
    // When A uses B and B uses A, B's usage of A finds A still on the path. That usage is recorded
    // and skipped, which ends the recursion; the other members are kept.
    if (_visiting.count(usage->second->RelatedProductDefinition().get())) {
      _translation.Record(_mapper.EntityOf(usage->second), QORHostOutcome::Invalid, nullptr,
                          "an assembly that contains itself");
      continue;
    }
    // Caught for each usage, so one bad placement costs that instance and not the whole assembly.
    try {
      QOR_var<QORExchangeModelDitto> ditto = Instance(usage->second);
      if (ditto)
        members.emplace_back(ditto.Ptr());
    } catch (const QORHostStepInvalid& invalid) {
      // The prefix of the reason chooses the outcome and is cut from the recorded text.
      const std::string unsupported = "unsupported: ";
      const bool isUnsupported = invalid.reason.compare(0, unsupported.size(), unsupported) == 0;
      _translation.Record(
          _mapper.EntityOf(usage->second),
          isUnsupported ? QORHostOutcome::Unsupported : QORHostOutcome::Invalid, nullptr,
          isUnsupported ? invalid.reason.substr(unsupported.size()) : invalid.reason);
    }
  }
  _visiting.erase(definition);
  return _members.emplace(definition, std::move(members)).first->second;
}

// One occurrence of a component: its placement and the component's members. The members are not
// moved themselves; the instance carries the transformation, which is what lets several
// occurrences share them.
QOR_var<QORExchangeModelDitto>
QORHostStepProducts::Instance(const Handle(StepRepr_NextAssemblyUsageOccurrence) & usage) {
  Definition component = usage->RelatedProductDefinition().get();
  const QORHostEntity identity = UsageOf(usage);
  QOR_var<QORExchangeModelDitto> ditto = _translation.Make<QORExchangeModelDitto>(identity);
  if (!ditto)
    throw QORHostStepInvalid{"no memory for its instance"};
  // Placed before the instance is registered. If Place throws, the usage has no entry in
  // _instances and MembersOf records the reason. Without a placement the component stays in its
  // own frame.
  auto placement = _placements.find(usage.get());
  if (placement != _placements.end())
    Place(placement->second, component, *ditto);
  _instances[usage.get()] = ditto.Ptr();
  const Members& members = MembersOf(component);
  for (const QORBaseUnknown_var& member : members) {
    ditto->AddMember(member.Ptr());
    // Plain elements are noted as placed by an instance; nested instances are left out, since
    // their own elements were noted when they were filled.
    if (!dynamic_cast<QORExchangeModelDitto*>(member.Ptr()))
      _placed.insert(member.Ptr());
  }
  return ditto;
}

// Collects the elements of a representation and of all those linked to it as the same shape. Items
// known from AddItem give their elements, and mapped items give instances through Mapped, which
// calls back here for the mapped representation.
void QORHostStepProducts::ShapeOf(const StepRepr_Representation* representation, Members& members) {
  // Keeps each element once, by pointer. Repeats are normal: MembersOf calls this for every linked
  // representation, and each call follows the same links again.
  auto add = [&](QORBaseUnknown* element) {
    if (std::none_of(members.begin(), members.end(),
                     [&](const QORBaseUnknown_var& m) { return m.Ptr() == element; }))
      members.emplace_back(element);
  };
  // A representation is marked as seen when it is queued, not when it is read, so the two-way
  // links cannot queue it twice.
  std::set<const StepRepr_Representation*> seen{representation};
  std::vector<const StepRepr_Representation*> next{representation};
  while (!next.empty()) {
    const StepRepr_Representation* current = next.back();
    next.pop_back();
    // Mapped items place shapes only in shape representations; those of presentations
    // (draughting models) show the shape again and are no part of it.
    const bool shape = current->IsKind(STANDARD_TYPE(StepShape_ShapeRepresentation));
    for (int i = 1; i <= current->NbItems(); ++i) {
      const Handle(StepRepr_RepresentationItem) item = current->ItemsValue(i);
      // An item with registered elements is settled by them and is not looked at as a mapped item.
      auto items = _items.find(item.get());
      if (items != _items.end()) {
        for (const QORBaseUnknown_var& element : items->second)
          add(element.Ptr());
        continue;
      }
      Handle(StepRepr_MappedItem) mapped = Handle(StepRepr_MappedItem)::DownCast(item);
      if (mapped.IsNull() || !shape)
        continue;
      // A failing mapped item is recorded here and the walk goes on with the next item. Since
      // nothing is passed on, an outer mapped item learns of a cycle through _cyclic instead.
      try {
        QOR_var<QORExchangeModelDitto> ditto = Mapped(mapped);
        add(ditto.Ptr());
      } catch (const QORHostStepInvalid& invalid) {
        const std::string unsupported = "unsupported: ";
        const bool isUnsupported = invalid.reason.compare(0, unsupported.size(), unsupported) == 0;
        _translation.Record(
            _mapper.EntityOf(mapped),
            isUnsupported ? QORHostOutcome::Unsupported : QORHostOutcome::Invalid, nullptr,
            isUnsupported ? invalid.reason.substr(unsupported.size()) : invalid.reason);
      } catch (const Standard_Failure& failure) {
        _translation.Record(_mapper.EntityOf(mapped), QORHostOutcome::Invalid, nullptr,
                            std::string("the kernel refused its data: ") +
                                failure.GetMessageString());
      }
    }
    auto range = _same.equal_range(current);
    for (auto linked = range.first; linked != range.second; ++linked)
      if (seen.insert(linked->second).second)
        next.push_back(linked->second);
  }
}

// All representations of a product, direct or linked. If the product has R1, R1 is the same as R2
// and R2 the same as R3, the result is all three. Place needs the full set, since a placement may
// name any of them.
std::set<const StepRepr_Representation*>
QORHostStepProducts::RepresentationsOf(Definition definition) const {
  std::set<const StepRepr_Representation*> representations;
  std::vector<const StepRepr_Representation*> next;
  auto range = _shapes.equal_range(definition);
  for (auto shape = range.first; shape != range.second; ++shape)
    if (representations.insert(shape->second).second)
      next.push_back(shape->second);
  while (!next.empty()) {
    const StepRepr_Representation* current = next.back();
    next.pop_back();
    auto linked = _same.equal_range(current);
    for (auto other = linked.first; other != linked.second; ++other)
      if (representations.insert(other->second).second)
        next.push_back(other->second);
  }
  return representations;
}

void QORHostStepProducts::Place(const Handle(StepRepr_RepresentationRelationship) & relation,
                                Definition component, QORExchangeModelDitto& ditto) const {
  Handle(StepRepr_RepresentationRelationshipWithTransformation) moved =
      Handle(StepRepr_RepresentationRelationshipWithTransformation)::DownCast(relation);
  if (moved.IsNull())
    return; // the component sits where its own frame is
  // The transformation takes the first representation into the second: an operator itself, or
  // an item-defined transformation from the first item's frame onto the second's.
  const Handle(Standard_Transient) operation = moved->TransformationOperator().Value();
  // Stays the identity only until one of the branches below sets it; the last one and the null
  // case throw.
  Affine placement;
  if (operation.IsNull()) {
    throw QORHostStepInvalid{"a placement without its transformation"};
  } else if (operation->IsKind(STANDARD_TYPE(StepGeom_CartesianTransformationOperator3d))) {
    placement = FrameOf(operation, _mapper);
  } else if (Handle(StepRepr_ItemDefinedTransformation) transformation =
                 Handle(StepRepr_ItemDefinedTransformation)::DownCast(operation)) {
    placement = Onto(FrameOf(transformation->TransformItem1(), _mapper),
                     FrameOf(transformation->TransformItem2(), _mapper));
  } else {
    throw QORHostStepInvalid{"unsupported: a placement by a transformation of another kind"};
  }
  // The component's representation comes first as a rule, but files also write the relationship
  // the other way round: then the placement is the inverse.
  const std::set<const StepRepr_Representation*> own = RepresentationsOf(component);
  // Inverted only when the second representation alone belongs to the component. If both or
  // neither do, the order says nothing and the rule holds. A move by 10 in x becomes one by -10.
  if (own.count(relation->Rep2().get()) && !own.count(relation->Rep1().get())) {
    Affine inverse;
    if (!placement.Inverse(inverse))
      throw QORHostStepInvalid{"a placement that is singular"};
    placement = inverse;
  }
  SetPlacement(ditto, placement);
}

// Turns a mapped item into an instance holding the mapped representation's elements. Finished
// items are kept, so an item met again through linked representations or another product gives the
// same instance.
QOR_var<QORExchangeModelDitto> QORHostStepProducts::Mapped(const Handle(StepRepr_MappedItem) &
                                                           item) {
  auto known = _mapped.find(item.get());
  if (known != _mapped.end())
    return known->second;
  // The item is still being filled further up the call chain. The throw is caught by the ShapeOf
  // in between, so the item is also noted in _cyclic for the outer call to see.
  if (_making.count(item.get())) {
    _cyclic.insert(item.get());
    throw QORHostStepInvalid{"a mapped item that maps itself"};
  }
  Handle(StepRepr_RepresentationMap) source = item->MappingSource();
  if (source.IsNull())
    throw QORHostStepInvalid{"a mapped item without its representation map"};
  Handle(StepRepr_Representation) representation = source->MappedRepresentation();
  if (representation.IsNull())
    throw QORHostStepInvalid{"a mapped item whose map has no representation"};
  // Catches a cycle through a different item: if M1 maps R and R holds M2, which also maps R, M2
  // is refused here while M1 is kept with the rest of R.
  if (_mapping.count(representation.get()))
    throw QORHostStepInvalid{"a mapped item that maps a representation holding it"};
  // The mapped representation's items, seen from its origin, are placed at the target.
  const Affine placement =
      Onto(FrameOf(source->MappingOrigin(), _mapper), FrameOf(item->MappingTarget(), _mapper));
  QORHostEntity identity = _mapper.EntityOf(item);
  // A mapped item without a name takes that of the representation it shows.
  if (identity.name.empty() && !representation->Name().IsNull())
    identity.name = Text(representation->Name());
  QOR_var<QORExchangeModelDitto> ditto = _translation.Make<QORExchangeModelDitto>(identity);
  if (!ditto)
    throw QORHostStepInvalid{"no memory for its instance"};
  SetPlacement(*ditto, placement);

  Members members;
  // Both sets describe the chain of calls in progress, so they are filled just before ShapeOf and
  // emptied on both ways out. An entry left behind would make a later, harmless use look like a
  // cycle.
  _making.insert(item.get());
  _mapping.insert(representation.get());
  try {
    ShapeOf(representation.get(), members);
  } catch (...) {
    _making.erase(item.get());
    _mapping.erase(representation.get());
    throw;
  }
  _making.erase(item.get());
  _mapping.erase(representation.get());
  // Has to follow ShapeOf, which is where the inner call finds the cycle. The instance made above
  // is then given up and not entered in _mapped.
  if (_cyclic.count(item.get()))
    throw QORHostStepInvalid{"a mapped item that maps itself"};
  for (const QORBaseUnknown_var& member : members) {
    ditto->AddMember(member.Ptr());
    if (!dynamic_cast<QORExchangeModelDitto*>(member.Ptr()))
      _placed.insert(member.Ptr());
  }
  // Entered when complete. Nested items finish first, so they stand before their outer item in
  // _mappedOrder, the order in which Build records them.
  _mapped.emplace(item.get(), ditto);
  _mappedOrder.push_back(item);
  return ditto;
}
