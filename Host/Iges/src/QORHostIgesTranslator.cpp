// The IGES translator.
#include "QORHostIgesTranslator.h"

#include "QORExchangeModelBody.h"
#include "QORExchangeModelCloudPolygon.h"
#include "QORExchangeModelDitto.h"
#include "QORExchangeModelGroup.h"
#include "QORExchangeModelPoint.h"
#include "QORExchangeModelProduct.h"
#include "QORHostIgesMapper.h"
#include "QORHostTranslation.h"

#include <IGESBasic_Group.hxx>
#include <IGESBasic_SingularSubfigure.hxx>
#include <IGESBasic_SubfigureDef.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_GlobalSection.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESGeom_CopiousData.hxx>
#include <IGESGeom_Point.hxx>
#include <Interface_EntityIterator.hxx>
#include <Interface_Graph.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <TCollection_HAsciiString.hxx>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>
#include <set>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// What the file's start must look like before the kernel's parser is let at it: fixed 80-column
// records whose column 73 names the section, the first one a start ("S") or flag ("F") record.
// Bytes that are no IGES file are refused here with a clear reason.
constexpr std::size_t kSectionColumn = 72;
bool LooksLikeIges(const std::string& path, std::string& reason) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    reason = "cannot be opened";
    return false;
  }
  std::string line;
  if (!std::getline(file, line)) {
    reason = "is empty";
    return false;
  }
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  if (line.size() <= kSectionColumn ||
      (line[kSectionColumn] != 'S' && line[kSectionColumn] != 'F' && line[kSectionColumn] != 'G')) {
    reason = "is not an IGES file (no start section in column 73)";
    return false;
  }
  // The terminate record closes a whole file ("T      1" last, whatever the line ends are);
  // without it the file was cut short.
  file.clear();
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  const std::streamoff tail = std::min<std::streamoff>(size, 160);
  file.seekg(size - tail);
  std::string end(static_cast<std::size_t>(tail), '\0');
  file.read(&end[0], tail);
  std::size_t last = end.find_last_not_of(" \t\r\n\x1a");
  std::size_t digits = last;
  while (digits != std::string::npos && digits > 0 &&
         std::isdigit(static_cast<unsigned char>(end[digits])))
    --digits;
  while (digits != std::string::npos && digits > 0 && end[digits] == ' ')
    --digits;
  if (last == std::string::npos || digits == last || end[digits] != 'T') {
    reason = "is truncated (no terminate section)";
    return false;
  }
  return true;
}

// The kinds that have no place in the exchange model (annotation, drawings, views, fonts,
// attribute tables, properties other than names): counted as skipped.
bool IsSkippedKind(int type, int form) {
  if (type >= 202 && type <= 230)
    return true; // dimensions, notes, leaders, labels
  if (type == 106 && form >= 20)
    return true; // centre lines, section lines, witness lines
  switch (type) {
  case 0:   // null entity
  case 304: // line font
  case 310: // text font
  case 312: // text display template
  case 316: // pen definition
  case 320: // network subfigure definition
  case 322: // attribute table definition
  case 404: // drawing
  case 410: // view
  case 420: // network subfigure instance
  case 422: // attribute table instance
    return true;
  default:
    return false;
  }
}

// A 402 that groups its members (forms 1, 7, 14 and 15), as opposed to the other associativities.
bool IsGroup(const Handle(IGESData_IGESEntity) & entity) {
  return !Handle(IGESBasic_Group)::DownCast(entity).IsNull();
}

// What a root entity becomes in the document.
enum class Role { Volume, Shell, Face, Curve, Point, Cloud, Instance, Group, Skipped, Other };
Role RoleOf(int type, int form) {
  if (IsSkippedKind(type, form))
    return Role::Skipped;
  switch (type) {
  case 186:
    return Role::Volume;
  case 514:
    return Role::Shell;
  case 108:
  case 118:
  case 120:
  case 122:
  case 128:
  case 140:
  case 143:
  case 144:
  case 190:
  case 192:
  case 194:
  case 196:
  case 198:
  case 510:
    return Role::Face;
  case 100:
  case 102:
  case 104:
  case 110:
  case 112:
  case 126:
  case 130:
  case 142:
    return Role::Curve;
  case 106:
    // Forms 1 to 3 are point sets (on a common z, in space, with vectors); 11 to 13 polylines.
    if (form >= 1 && form <= 3)
      return Role::Cloud;
    return form >= 11 && form <= 13 ? Role::Curve : Role::Other;
  case 116:
    return Role::Point;
  case 408:
    return Role::Instance;
  case 402:
    return Role::Group;
  default:
    return Role::Other;
  }
}

// What a document or a subfigure definition holds: its bodies (solids, shells, and one body
// for its faces), its free elements (curves, points) and the instances it places.
struct Content {
  std::vector<QOR_var<QORExchangeModelBody>> bodies;
  QOR_var<QORExchangeModelBody> faces;
  std::vector<QORBaseUnknown_var> free;
  std::vector<QOR_var<QORExchangeModelDitto>> instances;
};

// One file's mapping: roots into bodies and free elements, subfigure definitions into the
// products their instances place, every entity into the record.
class IgesDocument {
public:
  IgesDocument(const Handle(IGESData_IGESModel) & model, QORHostTranslation& translation)
      : _model(model), _translation(translation), _mapper(model, translation) {}

  void Run();

private:
  /// Maps a root (of the file, or a member of a definition) into content; the element made, or
  /// null for an entity that makes none (skipped, a group).
  QORExchangeModelElement* MapRoot(const Handle(IGESData_IGESEntity) & entity,
                                   const QORHostIgesPlacement& placement, bool keepOwnPlacement,
                                   Content& into);
  /// The exchange group of a 402 group: its members mapped as roots are, into the group alone.
  QOR_var<QORExchangeModelGroup> Group(const Handle(IGESData_IGESEntity) & entity,
                                       const QORHostIgesPlacement& outer, bool keepOwnPlacement);
  /// The instance of a 408: a ditto of its definition's content, placed as the 408 places it.
  QOR_var<QORExchangeModelDitto> Instance(const Handle(IGESData_IGESEntity) & entity);
  /// A definition's content, mapped once in the definition's own space and shared by every
  /// instance of it.
  struct Definition {
    Handle(IGESBasic_SubfigureDef) entity;
    Content content;
  };
  const Definition& DefinitionOf(const Handle(IGESBasic_SubfigureDef) & definition);
  void OfferProducts(const Content& top);
  /// The name of a definition as the file gives it (its own name field, else its name property).
  std::string DefinitionName(const Handle(IGESBasic_SubfigureDef) & definition) const {
    if (!definition->Name().IsNull() && definition->Name()->Length() > 0)
      return definition->Name()->ToCString();
    return _mapper.EntityOf(definition).name;
  }
  void Hand(const Handle(IGESData_IGESEntity) & entity, QORExchangeModelElement* element);
  void Fail(const Handle(IGESData_IGESEntity) & entity, const std::string& reason);
  QORExchangeModelBody& FacesBody(Content& content);

  Handle(IGESData_IGESModel) _model;
  QORHostTranslation& _translation;
  QORHostIgesMapper _mapper;
  QORHostIgesPlacement _base;
  std::map<int, Definition> _definitions;
  std::vector<int> _definitionOrder;
  std::set<int> _visiting;
};

QORExchangeModelBody& IgesDocument::FacesBody(Content& content) {
  if (!content.faces) {
    QORHostEntity identity;
    identity.type = "faces";
    content.faces = _translation.Make<QORExchangeModelBody>(identity);
    content.bodies.push_back(content.faces);
  }
  return *content.faces;
}

void IgesDocument::Hand(const Handle(IGESData_IGESEntity) & entity,
                        QORExchangeModelElement* element) {
  const QORHostEntity identity = _mapper.EntityOf(entity);
  _translation.AddHanded(element);
  if (!_translation.IsRecorded(identity.number))
    _translation.Record(identity, QORHostOutcome::Handed, element);
}

void IgesDocument::Fail(const Handle(IGESData_IGESEntity) & entity, const std::string& reason) {
  const QORHostEntity identity = _mapper.EntityOf(entity);
  const std::string unsupported = "unsupported: ";
  if (reason.compare(0, unsupported.size(), unsupported) == 0)
    _translation.Record(identity, QORHostOutcome::Unsupported, nullptr,
                        reason.substr(unsupported.size()));
  else
    _translation.Record(identity, QORHostOutcome::Invalid, nullptr, reason);
}

QORExchangeModelElement* IgesDocument::MapRoot(const Handle(IGESData_IGESEntity) & entity,
                                               const QORHostIgesPlacement& outer,
                                               bool keepOwnPlacement, Content& into) {
  const int type = entity->TypeNumber(), form = entity->FormNumber();
  const Role role = RoleOf(type, form);
  const QORHostEntity identity = _mapper.EntityOf(entity);
  if (role == Role::Skipped) {
    _translation.Record(identity, QORHostOutcome::Skipped);
    return nullptr;
  }
  if (type == 406) {
    // A property no entity points to (a level, a drawing size): nothing to attach it to.
    _translation.Record(identity, QORHostOutcome::Skipped);
    return nullptr;
  }
  if (type == 308) {
    // A definition no instance places: offered as a product of its own, imported nowhere.
    Handle(IGESBasic_SubfigureDef) definition = Handle(IGESBasic_SubfigureDef)::DownCast(entity);
    if (definition.IsNull())
      throw QORHostIgesInvalid{"a subfigure definition of the wrong type"};
    if (_visiting.count(_mapper.Number(definition)))
      throw QORHostIgesInvalid{"a subfigure definition that holds itself"};
    DefinitionOf(definition);
    _translation.Record(identity, QORHostOutcome::Skipped, nullptr,
                        "a subfigure definition that no instance places");
    return nullptr;
  }
  if (role == Role::Other) {
    Fail(entity, "unsupported: a kind the exchange model has no element for");
    return nullptr;
  }
  if (role == Role::Group) {
    if (!IsGroup(entity))
      return nullptr; // another associativity: nothing of its own to import
    QOR_var<QORExchangeModelGroup> group = Group(entity, outer, keepOwnPlacement);
    into.free.push_back(group.Ptr());
    return group.Ptr();
  }
  if (role == Role::Instance) {
    QOR_var<QORExchangeModelDitto> ditto = Instance(entity);
    into.instances.push_back(ditto);
    return ditto.Ptr();
  }
  // A top-level entity keeps its own matrix as its element's transformation: its coordinates are
  // mapped in its own space (the placement undoes the matrix the mapping applies).
  QORHostIgesPlacement placement = outer;
  bool placed = false;
  double matrix[9], translation[3];
  if (keepOwnPlacement && entity->HasTransf()) {
    const gp_GTrsf own = entity->CompoundLocation();
    placement.transform = outer.transform.Multiplied(own.Inverted());
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c)
        matrix[3 * r + c] = own.Value(r + 1, c + 1);
      translation[r] = own.Value(r + 1, 4) * outer.scale;
    }
    placed = true;
  }
  QORExchangeModelElement* made = nullptr;
  switch (role) {
  case Role::Volume: {
    QOR_var<QORExchangeModelVolume> volume = _mapper.Volume(entity, placement);
    QOR_var<QORExchangeModelBody> body = _translation.Make<QORExchangeModelBody>(
        QORHostEntity{0, identity.type, identity.reference, identity.name});
    body->AddVolume(volume.Ptr());
    into.bodies.push_back(body);
    made = volume.Ptr();
    break;
  }
  case Role::Shell: {
    QOR_var<QORExchangeModelShell> shell = _mapper.Shell(entity, placement);
    QOR_var<QORExchangeModelBody> body = _translation.Make<QORExchangeModelBody>(
        QORHostEntity{0, identity.type, identity.reference, identity.name});
    body->AddShell(shell.Ptr());
    into.bodies.push_back(body);
    made = shell.Ptr();
    break;
  }
  case Role::Face: {
    // Trimmed and bounded surfaces reach the module as exchange trimmed surfaces of their own.
    if (entity->TypeNumber() == 144 || entity->TypeNumber() == 143) {
      QOR_var<QORExchangeModelTrimmedSurface> trimmed = _mapper.TrimmedSurface(entity, placement);
      into.free.push_back(trimmed.Ptr());
      made = trimmed.Ptr();
      break;
    }
    QOR_var<QORExchangeModelFace> face = _mapper.Face(entity, placement);
    FacesBody(into).AddFace(face.Ptr());
    made = face.Ptr();
    break;
  }
  case Role::Curve: {
    QOR_var<QORExchangeModelCurve> curve = _mapper.Curve(entity, placement);
    into.free.push_back(curve.Ptr());
    made = curve.Ptr();
    break;
  }
  case Role::Point: {
    Handle(IGESGeom_Point) point = Handle(IGESGeom_Point)::DownCast(entity);
    if (point.IsNull())
      throw QORHostIgesInvalid{"a point of the wrong type"};
    const gp_XYZ at = placement.Then(entity).Point(point->Value().XYZ());
    QOR_var<QORExchangeModelPoint> element = _translation.Make<QORExchangeModelPoint>(identity);
    if (!element->SetPoint(QORMathPoint(at.X(), at.Y(), at.Z())))
      throw QORHostIgesInvalid{"a point that is not finite"};
    _mapper.ApplyColour(entity, *element);
    into.free.push_back(element.Ptr());
    made = element.Ptr();
    break;
  }
  case Role::Cloud: {
    // One cloud polygon per point set, its points in the file's order.
    Handle(IGESGeom_CopiousData) data = Handle(IGESGeom_CopiousData)::DownCast(entity);
    if (data.IsNull())
      throw QORHostIgesInvalid{"a point set of the wrong type"};
    const QORHostIgesPlacement own = placement.Then(entity);
    std::vector<QORMathPoint> points;
    points.reserve(static_cast<std::size_t>(std::max(0, data->NbPoints())));
    for (int i = 1; i <= data->NbPoints(); ++i) {
      const gp_XYZ at = own.Point(data->Point(i).XYZ());
      points.emplace_back(at.X(), at.Y(), at.Z());
    }
    QOR_var<QORExchangeModelCloudPolygon> element =
        _translation.Make<QORExchangeModelCloudPolygon>(identity);
    if (!element->SetPoints(points))
      throw QORHostIgesInvalid{"a point set with a point that is not finite"};
    _mapper.ApplyColour(entity, *element);
    into.free.push_back(element.Ptr());
    made = element.Ptr();
    break;
  }
  default:
    return nullptr;
  }
  if (made && placed)
    made->SetTransformation(matrix, translation);
  return made;
}

QOR_var<QORExchangeModelGroup> IgesDocument::Group(const Handle(IGESData_IGESEntity) & entity,
                                                   const QORHostIgesPlacement& outer,
                                                   bool keepOwnPlacement) {
  Handle(IGESBasic_Group) group = Handle(IGESBasic_Group)::DownCast(entity);
  if (group.IsNull())
    throw QORHostIgesInvalid{"a group of the wrong type"};
  const int number = _mapper.Number(group);
  if (_visiting.count(number))
    throw QORHostIgesInvalid{"a group that holds itself"};
  QOR_var<QORExchangeModelGroup> made =
      _translation.Make<QORExchangeModelGroup>(_mapper.EntityOf(entity));
  if (!made)
    throw QORHostIgesInvalid{"no memory for its group"};
  _visiting.insert(number);
  // Each member is mapped as a root would be, into the group's own content.
  Content members;
  for (int k = 1; k <= group->NbEntities(); ++k) {
    Handle(IGESData_IGESEntity) member = group->Entity(k);
    if (member.IsNull())
      continue;
    try {
      if (QORExchangeModelElement* element = MapRoot(member, outer, keepOwnPlacement, members))
        Hand(member, element);
    } catch (const QORHostIgesInvalid& invalid) {
      Fail(member, invalid.reason);
    } catch (const Standard_Failure& failure) {
      Fail(member, std::string("the kernel refused its data: ") + failure.GetMessageString());
    }
  }
  _visiting.erase(number);
  for (const QOR_var<QORExchangeModelBody>& body : members.bodies)
    made->AddMember(body.Ptr());
  for (const QORBaseUnknown_var& element : members.free)
    made->AddMember(element.Ptr());
  for (const QOR_var<QORExchangeModelDitto>& instance : members.instances)
    made->AddMember(instance.Ptr());
  _mapper.ApplyColour(entity, *made);
  return made;
}

const IgesDocument::Definition& IgesDocument::DefinitionOf(const Handle(IGESBasic_SubfigureDef) &
                                                           entity) {
  const int number = _mapper.Number(entity);
  auto known = _definitions.find(number);
  if (known != _definitions.end())
    return known->second;
  Definition definition;
  definition.entity = entity;
  _visiting.insert(number);
  // The members are mapped in the definition's own space (the file's unit only): each instance
  // places them. Each member's own matrix is baked in, as it is one level below the definition.
  for (int i = 1; i <= entity->NbEntities(); ++i) {
    Handle(IGESData_IGESEntity) member = entity->AssociatedEntity(i);
    if (member.IsNull())
      continue;
    try {
      _mapper.NewInstance();
      if (MapRoot(member, _base, false, definition.content) ||
          !_translation.IsRecorded(_mapper.Number(member)))
        _translation.Record(_mapper.EntityOf(member), QORHostOutcome::PartOf);
    } catch (const QORHostIgesInvalid& invalid) {
      Fail(member, invalid.reason);
    } catch (const Standard_Failure& failure) {
      Fail(member, std::string("the kernel refused its data: ") + failure.GetMessageString());
    }
  }
  // Whatever is mapped after the definition keeps apart from its elements.
  _mapper.NewInstance();
  _visiting.erase(number);
  _definitionOrder.push_back(number);
  _translation.Record(_mapper.EntityOf(entity), QORHostOutcome::PartOf);
  return _definitions.emplace(number, std::move(definition)).first->second;
}

QOR_var<QORExchangeModelDitto> IgesDocument::Instance(const Handle(IGESData_IGESEntity) & entity) {
  Handle(IGESBasic_SingularSubfigure) instance =
      Handle(IGESBasic_SingularSubfigure)::DownCast(entity);
  if (instance.IsNull())
    throw QORHostIgesInvalid{"a subfigure instance of the wrong type"};
  Handle(IGESBasic_SubfigureDef) definition = instance->Subfigure();
  if (definition.IsNull())
    throw QORHostIgesInvalid{"a subfigure instance without its definition"};
  const int number = _mapper.Number(definition);
  if (_visiting.count(number))
    throw QORHostIgesInvalid{"a subfigure that instances itself (D" + std::to_string(number) + ")"};
  const double scale = instance->HasScaleFactor() ? instance->ScaleFactor() : 1.0;
  if (!std::isfinite(scale) || !(scale > 0.0))
    throw QORHostIgesInvalid{"a subfigure instance whose scale is not positive"};
  // The instance places its definition: scaled, moved by its translation, then by its own
  // matrix: p -> M (s p + t) + m. Lengths in millimetres: the translations take the unit.
  gp_GTrsf own;
  if (entity->HasTransf())
    own = entity->CompoundLocation();
  const gp_XYZ t = instance->Translation();
  double matrix[9], translation[3];
  for (int r = 0; r < 3; ++r) {
    double moved = own.Value(r + 1, 4);
    for (int c = 0; c < 3; ++c) {
      matrix[3 * r + c] = own.Value(r + 1, c + 1) * scale;
      moved += own.Value(r + 1, c + 1) * t.Coord(c + 1);
    }
    translation[r] = moved * _base.scale;
  }
  const double det = matrix[0] * (matrix[4] * matrix[8] - matrix[5] * matrix[7]) -
                     matrix[1] * (matrix[3] * matrix[8] - matrix[5] * matrix[6]) +
                     matrix[2] * (matrix[3] * matrix[7] - matrix[4] * matrix[6]);
  if (!std::isfinite(det))
    throw QORHostIgesInvalid{"a subfigure instance whose placement is not finite"};
  if (!(std::fabs(det) > 1e-12 * scale * scale * scale))
    throw QORHostIgesInvalid{"a subfigure instance whose placement is singular"};

  QORHostEntity identity = _mapper.EntityOf(entity);
  const std::string definitionName = DefinitionName(definition);
  if (identity.name.empty())
    identity.name = definitionName; // an instance without a name of its own shows its part's
  QOR_var<QORExchangeModelDitto> ditto = _translation.Make<QORExchangeModelDitto>(identity);
  if (!ditto)
    throw QORHostIgesInvalid{"no memory for its instance"};
  if (!ditto->SetTransformation(matrix, translation))
    throw QORHostIgesInvalid{"a subfigure instance whose placement is not finite"};
  _mapper.ApplyColour(entity, *ditto);
  const Content& content = DefinitionOf(definition).content;
  for (const QOR_var<QORExchangeModelBody>& body : content.bodies)
    ditto->AddMember(body.Ptr());
  for (const QORBaseUnknown_var& element : content.free)
    ditto->AddMember(element.Ptr());
  for (const QOR_var<QORExchangeModelDitto>& inner : content.instances)
    ditto->AddMember(inner.Ptr());
  return ditto;
}

// With subfigures the document offers its product structure: first the product the module
// imports (what stands at the top of the file and the instances placed there), then a product
// per subfigure definition, named after it, holding its content.
void IgesDocument::OfferProducts(const Content& top) {
  if (_definitions.empty())
    return;
  QORUnicodeString fileName;
  _translation.Document()->GetFileName(fileName);
  auto offer = [&](const Content& content, const std::string& name) {
    QOR_var<QORExchangeModelInputDocument> document = QOR_var<QORExchangeModelInputDocument>::Adopt(
        new (std::nothrow) QORExchangeModelInputDocument);
    QOR_var<QORExchangeModelProduct> product =
        QOR_var<QORExchangeModelProduct>::Adopt(new (std::nothrow) QORExchangeModelProduct);
    if (!document || !product)
      return false;
    document->SetFileName(fileName);
    if (!name.empty())
      document->SetProductName(QORUnicodeString(name.c_str()));
    for (const QOR_var<QORExchangeModelBody>& body : content.bodies)
      document->AddBody(body.Ptr());
    for (const QORBaseUnknown_var& element : content.free)
      document->AddGeometricalElement(element.Ptr());
    for (const QOR_var<QORExchangeModelDitto>& instance : content.instances)
      document->AddGeometricalElement(instance.Ptr());
    product->SetObject(document.Ptr());
    _translation.Document()->AddProduct(product.Ptr());
    return true;
  };
  if (!offer(top, std::string()))
    return;
  for (int number : _definitionOrder) {
    const Definition& definition = _definitions.at(number);
    offer(definition.content, DefinitionName(definition.entity));
  }
}

void IgesDocument::Run() {
  _base.scale = _translation.Units().ToMillimetre();
  const int count = _model->NbEntities();
  _translation.ReserveEntityNumbers(2 * count - 1);
  _translation.SetEntityCount(count);

  // Roots: entities no other entity refers to, groups aside (a group lists its members, which
  // stay roots of their own).
  Interface_Graph graph(_model);
  std::vector<Handle(IGESData_IGESEntity)> roots;
  for (int i = 1; i <= count; ++i) {
    Handle(IGESData_IGESEntity) entity = _model->Entity(i);
    if (entity.IsNull())
      continue;
    bool referenced = false;
    for (Interface_EntityIterator sharing = graph.Sharings(entity); sharing.More() && !referenced;
         sharing.Next()) {
      Handle(IGESData_IGESEntity) user = Handle(IGESData_IGESEntity)::DownCast(sharing.Value());
      // A group's members are reached through the group only.
      referenced = user.IsNull() || user->TypeNumber() != 402 || IsGroup(user);
    }
    if (!referenced)
      roots.push_back(entity);
  }

  // Group names go onto their members before the members are mapped.
  std::map<int, std::vector<std::string>> groupNames;
  for (int i = 1; i <= count; ++i) {
    Handle(IGESBasic_Group) group = Handle(IGESBasic_Group)::DownCast(_model->Entity(i));
    if (group.IsNull())
      continue;
    const QORHostEntity identity = _mapper.EntityOf(group);
    const std::string name = identity.name.empty() ? identity.reference : identity.name;
    for (int k = 1; k <= group->NbEntities(); ++k)
      groupNames[_mapper.Number(group->Entity(k))].push_back(name);
  }

  Content top;
  for (const Handle(IGESData_IGESEntity) & root : roots) {
    try {
      if (QORExchangeModelElement* made = MapRoot(root, _base, true, top))
        Hand(root, made);
    } catch (const QORHostIgesInvalid& invalid) {
      Fail(root, invalid.reason);
    } catch (const Standard_Failure& failure) {
      Fail(root, std::string("the kernel refused its data: ") + failure.GetMessageString());
    } catch (const std::exception& error) {
      Fail(root, error.what());
    }
  }

  // The input document holds every body and free element made, those of the definitions too;
  // the instances are offered through the product structure.
  for (const QOR_var<QORExchangeModelBody>& body : top.bodies)
    _translation.Document()->AddBody(body.Ptr());
  for (const QORBaseUnknown_var& element : top.free)
    _translation.Document()->AddGeometricalElement(element.Ptr());
  for (int number : _definitionOrder) {
    const Content& content = _definitions.at(number).content;
    for (const QOR_var<QORExchangeModelBody>& body : content.bodies)
      _translation.Document()->AddBody(body.Ptr());
    for (const QORBaseUnknown_var& element : content.free)
      _translation.Document()->AddGeometricalElement(element.Ptr());
  }
  OfferProducts(top);

  // Every other entity: a part of what used it (geometry, lists, matrices, colours, names).
  for (int i = 1; i <= count; ++i) {
    Handle(IGESData_IGESEntity) entity = _model->Entity(i);
    const QORHostEntity identity = _mapper.EntityOf(entity);
    if (entity.IsNull() || _translation.IsRecorded(identity.number))
      continue;
    const int type = entity->TypeNumber(), form = entity->FormNumber();
    if (IsSkippedKind(type, form) || (type == 406 && form != 15))
      _translation.Record(identity, QORHostOutcome::Skipped);
    else
      _translation.Record(identity, QORHostOutcome::PartOf);
  }
  for (QORHostRecord& record : _translation.Records()) {
    auto names = groupNames.find(record.entity.number);
    auto* element = dynamic_cast<QORExchangeModelElement*>(record.element.Ptr());
    if (names == groupNames.end() || !element)
      continue;
    for (const std::string& name : names->second)
      element->AddGroupName(QORUnicodeString(name.c_str()));
  }
}

// The factor to millimetres from the global section's unit flag and unit name (the parser's
// unit value is in millimetres). The model-space scale is read but not applied: the kernel's own
// reading, against which every import is judged, does not apply it either, and files written
// with a scale other than 1 are read by both as written.
double MillimetresPerUnit(const IGESData_GlobalSection& global) { return global.UnitValue(); }
} // namespace

bool QORHostIgesTranslator::Translate(const std::string& path, QORHostTranslation& translation) {
  translation.Document()->SetFileName(QORUnicodeString(path.c_str()));
  std::string reason;
  if (!LooksLikeIges(path, reason)) {
    translation.SetError(path + " " + reason);
    return false;
  }
  const Clock::time_point start = Clock::now();
  try {
    // The kernel's parser reports on its messenger; the command's output is the ledger.
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
    // The reader's session owns the model's entities: it lives until the mapping is done.
    IGESControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
      translation.SetError(path + " cannot be parsed as an IGES file");
      return false;
    }
    translation.parseSeconds = SecondsSince(start);
    return TranslateModel(reader.IGESModel(), translation);
  } catch (const Standard_Failure& failure) {
    translation.SetError(path + " cannot be parsed as an IGES file: " + failure.GetMessageString());
    return false;
  }
}

bool QORHostIgesTranslator::TranslateModel(const Handle(IGESData_IGESModel) & model,
                                           QORHostTranslation& translation) {
  if (model.IsNull() || !translation.Document()) {
    translation.SetError("no IGES model");
    return false;
  }
  const Clock::time_point start = Clock::now();
  try {
    const IGESData_GlobalSection& global = model->GlobalSection();
    if (!translation.Units().SetToMillimetre(MillimetresPerUnit(global)))
      translation.Units().SetToMillimetre(1.0); // no usable unit: millimetres, as written
    translation.Units().SetFileTolerance(global.Resolution());
    IgesDocument document(model, translation);
    document.Run();
  } catch (const Standard_Failure& failure) {
    translation.SetError(std::string("the IGES model cannot be mapped: ") +
                         failure.GetMessageString());
    return false;
  }
  translation.mappingSeconds = SecondsSince(start);
  return true;
}
