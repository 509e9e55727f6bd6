// The product structure of a STEP model: assemblies into instances of their components.
#include "QORHostStepProducts.h"

#include "QORHostStepMapper.h"
#include "QORHostTranslation.h"

#include <StepBasic_Product.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionFormation.hxx>
#include <StepGeom_Axis2Placement3d.hxx>
#include <StepRepr_ItemDefinedTransformation.hxx>
#include <StepRepr_NextAssemblyUsageOccurrence.hxx>
#include <StepRepr_ProductDefinitionShape.hxx>
#include <StepRepr_PropertyDefinition.hxx>
#include <StepRepr_Representation.hxx>
#include <StepRepr_RepresentationItem.hxx>
#include <StepRepr_RepresentationRelationshipWithTransformation.hxx>
#include <StepRepr_ShapeRepresentationRelationship.hxx>
#include <StepShape_ContextDependentShapeRepresentation.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>
#include <TCollection_HAsciiString.hxx>

#include <algorithm>
#include <cmath>

namespace {
// An orthonormal frame from a placement's axis and reference: columns X, Y, Z.
bool Orthonormal(const QORMathVector& axis, const QORMathVector& reference, double frame[3][3]) {
  QORMathVector z = axis;
  if (!z.Normalize())
    return false;
  QORMathVector x = reference - z * (reference * z);
  if (!x.Normalize())
    return false;
  const QORMathVector y = z ^ x;
  const QORMathVector columns[3] = {x, y, z};
  for (int k = 0; k < 3; ++k) {
    frame[0][k] = columns[k].GetX();
    frame[1][k] = columns[k].GetY();
    frame[2][k] = columns[k].GetZ();
  }
  return true;
}

std::string Text(const Handle(TCollection_HAsciiString) & text) {
  return text.IsNull() ? std::string() : std::string(text->ToCString());
}
} // namespace

QORHostStepProducts::QORHostStepProducts(const Handle(StepData_StepModel) & model,
                                         QORHostStepMapper& mapper, QORHostTranslation& translation)
    : _model(model), _mapper(mapper), _translation(translation) {}

void QORHostStepProducts::AddItem(const Standard_Transient* item, QORBaseUnknown* element) {
  if (item && element)
    _items[item].emplace_back(element);
}

bool QORHostStepProducts::Build() {
  std::vector<Handle(StepRepr_NextAssemblyUsageOccurrence)> usages;
  std::set<Definition> components;
  for (int i = 1; i <= _model->NbEntities(); ++i) {
    Handle(Standard_Transient) instance = _model->Value(i);
    if (Handle(StepShape_ShapeDefinitionRepresentation) shape =
            Handle(StepShape_ShapeDefinitionRepresentation)::DownCast(instance)) {
      Handle(StepRepr_PropertyDefinition) property = shape->Definition().PropertyDefinition();
      if (property.IsNull() || shape->UsedRepresentation().IsNull())
        continue;
      Handle(StepBasic_ProductDefinition) definition = property->Definition().ProductDefinition();
      if (!definition.IsNull())
        _shapes.emplace(definition.get(), shape->UsedRepresentation().get());
    } else if (Handle(StepShape_ContextDependentShapeRepresentation) placed =
                   Handle(StepShape_ContextDependentShapeRepresentation)::DownCast(instance)) {
      Handle(StepRepr_ProductDefinitionShape) shape = placed->RepresentedProductRelation();
      if (shape.IsNull() || placed->RepresentationRelation().IsNull())
        continue;
      Handle(Standard_Transient) usage = shape->Definition().ProductDefinitionRelationship();
      if (!usage.IsNull())
        _placements[usage.get()] = placed->RepresentationRelation();
    } else if (Handle(StepRepr_RepresentationRelationship) same =
                   Handle(StepRepr_RepresentationRelationship)::DownCast(instance)) {
      // Without transformation two representations are the same shape, in either direction.
      if (same->IsKind(STANDARD_TYPE(StepRepr_RepresentationRelationshipWithTransformation)) ||
          same->Rep1().IsNull() || same->Rep2().IsNull())
        continue;
      _same.emplace(same->Rep1().get(), same->Rep2().get());
      _same.emplace(same->Rep2().get(), same->Rep1().get());
    } else if (Handle(StepRepr_NextAssemblyUsageOccurrence) usage =
                   Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(instance)) {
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
  if (usages.empty())
    return false;

  // The top assemblies: those no usage makes a component. Their own shapes stay free bodies.
  std::set<Definition> tops;
  for (const Handle(StepRepr_NextAssemblyUsageOccurrence) & usage : usages) {
    Definition assembly = usage->RelatingProductDefinition().get();
    if (components.count(assembly) || !tops.insert(assembly).second)
      continue;
    if (_topName.empty()) {
      Handle(StepBasic_ProductDefinition) definition = usage->RelatingProductDefinition();
      if (!definition->Formation().IsNull() && !definition->Formation()->OfProduct().IsNull())
        _topName = Text(definition->Formation()->OfProduct()->Name());
    }
    for (const QORBaseUnknown_var& member : MembersOf(assembly))
      if (auto* ditto = dynamic_cast<QORExchangeModelDitto*>(member.Ptr()))
        _top.emplace_back(ditto);
  }
  // Every usage has its line: the top ones are handed, the nested ones a part of their
  // assembly's instances; a usage no top assembly reaches (a cycle) was recorded invalid.
  std::set<const QORBaseUnknown*> top;
  for (const QOR_var<QORExchangeModelDitto>& ditto : _top)
    top.insert(ditto.Ptr());
  for (const Handle(StepRepr_NextAssemblyUsageOccurrence) & usage : usages) {
    const QORHostEntity identity = UsageOf(usage);
    if (_translation.IsRecorded(identity.number))
      continue;
    auto made = _instances.find(usage.get());
    QORExchangeModelDitto* ditto = made == _instances.end() ? nullptr : made->second;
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
  return !_top.empty();
}

QORHostEntity QORHostStepProducts::UsageOf(const Handle(StepRepr_NextAssemblyUsageOccurrence) &
                                           usage) const {
  QORHostEntity identity = _mapper.EntityOf(usage);
  identity.name = Text(usage->Name());
  if (identity.name.empty())
    identity.name = Text(usage->Id());
  return identity;
}

const QORHostStepProducts::Members& QORHostStepProducts::MembersOf(Definition definition) {
  auto found = _members.find(definition);
  if (found != _members.end())
    return found->second;
  Members members;
  _visiting.insert(definition);
  for (const StepRepr_Representation* representation : RepresentationsOf(definition))
    ShapeOf(representation, members);
  auto range = _usages.equal_range(definition);
  for (auto usage = range.first; usage != range.second; ++usage) {
    if (_visiting.count(usage->second->RelatedProductDefinition().get())) {
      _translation.Record(_mapper.EntityOf(usage->second), QORHostOutcome::Invalid, nullptr,
                          "an assembly that contains itself");
      continue;
    }
    try {
      QOR_var<QORExchangeModelDitto> ditto = Instance(usage->second);
      if (ditto)
        members.emplace_back(ditto.Ptr());
    } catch (const QORHostStepInvalid& invalid) {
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

QOR_var<QORExchangeModelDitto>
QORHostStepProducts::Instance(const Handle(StepRepr_NextAssemblyUsageOccurrence) & usage) {
  Definition component = usage->RelatedProductDefinition().get();
  const QORHostEntity identity = UsageOf(usage);
  QOR_var<QORExchangeModelDitto> ditto = _translation.Make<QORExchangeModelDitto>(identity);
  if (!ditto)
    throw QORHostStepInvalid{"no memory for its instance"};
  auto placement = _placements.find(usage.get());
  if (placement != _placements.end())
    Place(placement->second, component, *ditto);
  _instances[usage.get()] = ditto.Ptr();
  const Members& members = MembersOf(component);
  for (const QORBaseUnknown_var& member : members) {
    ditto->AddMember(member.Ptr());
    if (!dynamic_cast<QORExchangeModelDitto*>(member.Ptr()))
      _placed.insert(member.Ptr());
  }
  return ditto;
}

void QORHostStepProducts::ShapeOf(const StepRepr_Representation* representation,
                                  Members& members) const {
  std::set<const StepRepr_Representation*> seen{representation};
  std::vector<const StepRepr_Representation*> next{representation};
  while (!next.empty()) {
    const StepRepr_Representation* current = next.back();
    next.pop_back();
    for (int i = 1; i <= current->NbItems(); ++i) {
      auto items = _items.find(current->ItemsValue(i).get());
      if (items == _items.end())
        continue;
      for (const QORBaseUnknown_var& element : items->second)
        if (std::none_of(members.begin(), members.end(),
                         [&](const QORBaseUnknown_var& m) { return m.Ptr() == element.Ptr(); }))
          members.push_back(element);
    }
    auto range = _same.equal_range(current);
    for (auto linked = range.first; linked != range.second; ++linked)
      if (seen.insert(linked->second).second)
        next.push_back(linked->second);
  }
}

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
  Handle(StepRepr_ItemDefinedTransformation) transformation =
      moved->TransformationOperator().ItemDefinedTransformation();
  if (transformation.IsNull())
    throw QORHostStepInvalid{"unsupported: a placement by a transformation operator"};
  Handle(StepGeom_Axis2Placement3d) from =
      Handle(StepGeom_Axis2Placement3d)::DownCast(transformation->TransformItem1());
  Handle(StepGeom_Axis2Placement3d) to =
      Handle(StepGeom_Axis2Placement3d)::DownCast(transformation->TransformItem2());
  if (from.IsNull() || to.IsNull())
    throw QORHostStepInvalid{"a placement whose items are not axis placements"};
  // The first item belongs to the first representation; that is the component's as a rule, but
  // files also write the relationship the other way round.
  const std::set<const StepRepr_Representation*> own = RepresentationsOf(component);
  if (own.count(relation->Rep2().get()) && !own.count(relation->Rep1().get()))
    std::swap(from, to);
  QORMathPoint origins[2];
  double frames[2][3][3];
  const Handle(StepGeom_Axis2Placement3d) placements[2] = {from, to};
  for (int p = 0; p < 2; ++p) {
    QORMathVector axis, reference;
    _mapper.Frame(placements[p], origins[p], axis, reference);
    if (!Orthonormal(axis, reference, frames[p]))
      throw QORHostStepInvalid{"a placement whose axes are parallel or null"};
  }
  // The component's frame onto the assembly's: R = To * From^T, t = o_to - R o_from.
  double rotation[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 3; ++k)
        sum += frames[1][i][k] * frames[0][j][k];
      rotation[3 * i + j] = sum;
    }
  const double o[3] = {origins[0].GetX(), origins[0].GetY(), origins[0].GetZ()};
  const double target[3] = {origins[1].GetX(), origins[1].GetY(), origins[1].GetZ()};
  double translation[3];
  for (int i = 0; i < 3; ++i)
    translation[i] = target[i] - (rotation[3 * i] * o[0] + rotation[3 * i + 1] * o[1] +
                                  rotation[3 * i + 2] * o[2]);
  if (!ditto.SetTransformation(rotation, translation))
    throw QORHostStepInvalid{"a placement that is not finite"};
}
