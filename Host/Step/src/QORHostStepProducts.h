// Private: the product structure of one STEP model (assemblies and their placed components).
#pragma once

#include "QORExchangeModelDitto.h"
#include "QORExchangeModelInputDocument.h"
#include "QORHostEntity.h"
#include "QORVar.h"

#include <Standard_Transient.hxx>
#include <StepData_StepModel.hxx>

#include <map>
#include <set>
#include <string>
#include <vector>

class QORHostStepMapper;
class QORHostTranslation;
class StepBasic_ProductDefinition;
class StepRepr_MappedItem;
class StepRepr_NextAssemblyUsageOccurrence;
class StepRepr_Representation;
class StepRepr_RepresentationRelationship;

/// Reads the assemblies of a model: every next assembly usage occurrence becomes an instance
/// (a ditto) of its component's elements, placed by the transformation of its context-dependent
/// shape representation (an item-defined transformation of axis placements or transformation
/// operators, or a transformation operator itself); a component that is an assembly itself holds
/// the instances of its own components, shared by every instance of it. A mapped item of a shape
/// representation is an instance too: of its mapped representation's elements, placed by its
/// mapping origin onto its target. Elements made for shape items (solids, shell models) are noted
/// first (AddItem); Build then makes the instances.
class QORHostStepProducts {
public:
  QORHostStepProducts(const Handle(StepData_StepModel) & model, QORHostStepMapper& mapper,
                      QORHostTranslation& translation);

  /// Notes the element made for a shape item of a representation.
  void AddItem(const Standard_Transient* item, QORBaseUnknown* element);
  /// Makes the instances; false when the model has neither an assembly nor a mapped item in a
  /// product's shape (then nothing was made).
  bool Build();
  /// True for an element that only instances place (it is a part of them, not handed alone).
  bool IsPlaced(const QORBaseUnknown* element) const { return _placed.count(element) != 0; }
  /// The instances of the top assemblies, in file order.
  const std::vector<QOR_var<QORExchangeModelDitto>>& TopInstances() const { return _top; }
  /// The name of the first top assembly's product (empty when it has none).
  const std::string& TopName() const { return _topName; }

private:
  using Members = std::vector<QORBaseUnknown_var>;
  using Definition = const StepBasic_ProductDefinition*;
  /// The elements of a product definition's own shape, then its components' instances.
  const Members& MembersOf(Definition definition);
  /// A usage's identity, named by its name (else its identifier).
  QORHostEntity UsageOf(const Handle(StepRepr_NextAssemblyUsageOccurrence) & usage) const;
  QOR_var<QORExchangeModelDitto> Instance(const Handle(StepRepr_NextAssemblyUsageOccurrence) &
                                          usage);
  /// The elements of a representation's items (the instances of its mapped items among them),
  /// with those of the representations it is the same shape as (linked without transformation).
  void ShapeOf(const StepRepr_Representation* representation, Members& members);
  /// The instance a mapped item makes of its mapped representation, made once; throws
  /// QORHostStepInvalid.
  QOR_var<QORExchangeModelDitto> Mapped(const Handle(StepRepr_MappedItem) & item);
  /// Every representation of a definition's shape, with those linked without transformation.
  std::set<const StepRepr_Representation*> RepresentationsOf(Definition definition) const;
  /// Sets the placement of the relationship on ditto (component frame onto assembly frame).
  void Place(const Handle(StepRepr_RepresentationRelationship) & relation, Definition component,
             QORExchangeModelDitto& ditto) const;

  Handle(StepData_StepModel) _model;
  QORHostStepMapper& _mapper;
  QORHostTranslation& _translation;
  std::map<const Standard_Transient*, Members> _items;
  std::multimap<Definition, const StepRepr_Representation*> _shapes;
  std::multimap<const StepRepr_Representation*, const StepRepr_Representation*> _same;
  std::multimap<Definition, Handle(StepRepr_NextAssemblyUsageOccurrence)> _usages;
  std::map<const Standard_Transient*, Handle(StepRepr_RepresentationRelationship)> _placements;
  std::map<Definition, Members> _members;
  std::map<const Standard_Transient*, QORExchangeModelDitto*> _instances;
  std::set<Definition> _visiting;
  std::map<const Standard_Transient*, QOR_var<QORExchangeModelDitto>> _mapped;
  std::vector<Handle(StepRepr_MappedItem)> _mappedOrder;
  std::set<const StepRepr_Representation*> _mapping;
  std::set<const Standard_Transient*> _making;
  std::set<const Standard_Transient*> _cyclic;
  std::vector<Definition> _shaped; // definitions with a shape, in file order
  std::set<const QORBaseUnknown*> _placed;
  std::vector<QOR_var<QORExchangeModelDitto>> _top;
  std::string _topName;
};
