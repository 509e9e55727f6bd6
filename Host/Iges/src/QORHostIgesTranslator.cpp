// The IGES translator.
#include "QORHostIgesTranslator.h"

#include "QORExchangeModelBody.h"
#include "QORExchangeModelPoint.h"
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

#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>
#include <set>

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

// What a root entity becomes in the document.
enum class Role { Volume, Shell, Face, Curve, Point, Instance, Group, Skipped, Other };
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
  case 142:
    return Role::Curve;
  case 106:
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

// One file's mapping: roots into bodies and free elements, every entity into the record.
class IgesDocument {
public:
  IgesDocument(const Handle(IGESData_IGESModel) & model, QORHostTranslation& translation)
      : _model(model), _translation(translation), _mapper(model, translation) {}

  void Run();

private:
  void MapRoot(const Handle(IGESData_IGESEntity) & entity, const QORHostIgesPlacement& placement,
               bool keepOwnPlacement);
  void MapInstance(const Handle(IGESData_IGESEntity) & entity, const QORHostIgesPlacement& outer,
                   std::set<int>& definitions);
  void Hand(const Handle(IGESData_IGESEntity) & entity, QORExchangeModelElement* element);
  void Fail(const Handle(IGESData_IGESEntity) & entity, const std::string& reason);
  QORExchangeModelBody& FacesBody();

  Handle(IGESData_IGESModel) _model;
  QORHostTranslation& _translation;
  QORHostIgesMapper _mapper;
  QORHostIgesPlacement _base;
  QOR_var<QORExchangeModelBody> _facesBody;
  std::vector<QOR_var<QORExchangeModelBody>> _bodies;
  std::vector<QORBaseUnknown_var> _free;
};

QORExchangeModelBody& IgesDocument::FacesBody() {
  if (!_facesBody) {
    QORHostEntity identity;
    identity.type = "faces";
    _facesBody = _translation.Make<QORExchangeModelBody>(identity);
    _bodies.push_back(_facesBody);
  }
  return *_facesBody;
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

void IgesDocument::MapRoot(const Handle(IGESData_IGESEntity) & entity,
                           const QORHostIgesPlacement& outer, bool keepOwnPlacement) {
  const int type = entity->TypeNumber(), form = entity->FormNumber();
  const Role role = RoleOf(type, form);
  const QORHostEntity identity = _mapper.EntityOf(entity);
  if (role == Role::Skipped) {
    _translation.Record(identity, QORHostOutcome::Skipped);
    return;
  }
  if (type == 406) {
    // A property no entity points to (a level, a drawing size): nothing to attach it to.
    _translation.Record(identity, QORHostOutcome::Skipped);
    return;
  }
  if (role == Role::Other) {
    Fail(entity, "unsupported: a kind the exchange model has no element for");
    return;
  }
  if (role == Role::Group)
    return; // its members are roots of their own; the group names them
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
    _bodies.push_back(body);
    made = volume.Ptr();
    break;
  }
  case Role::Shell: {
    QOR_var<QORExchangeModelShell> shell = _mapper.Shell(entity, placement);
    QOR_var<QORExchangeModelBody> body = _translation.Make<QORExchangeModelBody>(
        QORHostEntity{0, identity.type, identity.reference, identity.name});
    body->AddShell(shell.Ptr());
    _bodies.push_back(body);
    made = shell.Ptr();
    break;
  }
  case Role::Face: {
    QOR_var<QORExchangeModelFace> face = _mapper.Face(entity, placement);
    FacesBody().AddFace(face.Ptr());
    made = face.Ptr();
    break;
  }
  case Role::Curve: {
    QOR_var<QORExchangeModelCurve> curve = _mapper.Curve(entity, placement);
    _free.push_back(curve.Ptr());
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
    _free.push_back(element.Ptr());
    made = element.Ptr();
    break;
  }
  default:
    return;
  }
  if (made && placed)
    made->SetTransformation(matrix, translation);
  Hand(entity, made);
}

void IgesDocument::MapInstance(const Handle(IGESData_IGESEntity) & entity,
                               const QORHostIgesPlacement& outer, std::set<int>& definitions) {
  Handle(IGESBasic_SingularSubfigure) instance =
      Handle(IGESBasic_SingularSubfigure)::DownCast(entity);
  if (instance.IsNull())
    throw QORHostIgesInvalid{"a subfigure instance of the wrong type"};
  Handle(IGESBasic_SubfigureDef) definition = instance->Subfigure();
  if (definition.IsNull())
    throw QORHostIgesInvalid{"a subfigure instance without its definition"};
  const int number = _mapper.Number(definition);
  if (!definitions.insert(number).second)
    throw QORHostIgesInvalid{"a subfigure that instances itself (D" + std::to_string(number) + ")"};
  // The instance places its definition: its own matrix after the scale and translation.
  QORHostIgesPlacement placement = outer.Then(entity);
  gp_GTrsf local;
  const double scale = instance->HasScaleFactor() ? instance->ScaleFactor() : 1.0;
  if (!std::isfinite(scale) || !(scale > 0.0))
    throw QORHostIgesInvalid{"a subfigure instance whose scale is not positive"};
  local.SetValue(1, 1, scale);
  local.SetValue(2, 2, scale);
  local.SetValue(3, 3, scale);
  local.SetTranslationPart(instance->Translation());
  placement.transform = placement.transform.Multiplied(local);
  for (int i = 1; i <= definition->NbEntities(); ++i) {
    Handle(IGESData_IGESEntity) member = definition->AssociatedEntity(i);
    if (member.IsNull())
      continue;
    try {
      if (member->TypeNumber() == 408) {
        MapInstance(member, placement, definitions);
        _translation.Record(_mapper.EntityOf(member), QORHostOutcome::PartOf);
        continue;
      }
      _mapper.NewInstance();
      MapRoot(member, placement, false);
    } catch (const QORHostIgesInvalid& invalid) {
      Fail(member, invalid.reason);
    } catch (const Standard_Failure& failure) {
      Fail(member, std::string("the kernel refused its data: ") + failure.GetMessageString());
    }
  }
  definitions.erase(number);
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
      referenced = user.IsNull() || user->TypeNumber() != 402;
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

  for (const Handle(IGESData_IGESEntity) & root : roots) {
    try {
      if (root->TypeNumber() == 408) {
        std::set<int> definitions;
        MapInstance(root, _base, definitions);
        _translation.Record(_mapper.EntityOf(root), QORHostOutcome::PartOf);
        continue;
      }
      MapRoot(root, _base, true);
    } catch (const QORHostIgesInvalid& invalid) {
      Fail(root, invalid.reason);
    } catch (const Standard_Failure& failure) {
      Fail(root, std::string("the kernel refused its data: ") + failure.GetMessageString());
    } catch (const std::exception& error) {
      Fail(root, error.what());
    }
  }

  for (const QOR_var<QORExchangeModelBody>& body : _bodies)
    _translation.Document()->AddBody(body.Ptr());
  for (const QORBaseUnknown_var& element : _free)
    _translation.Document()->AddGeometricalElement(element.Ptr());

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
