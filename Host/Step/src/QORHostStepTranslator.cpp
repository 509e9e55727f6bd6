// The STEP translator.
#include "QORHostStepTranslator.h"

#include "QORExchangeModelBody.h"
#include "QORExchangeModelEdge.h"
#include "QORExchangeModelEdgeUse.h"
#include "QORExchangeModelPoint.h"
#include "QORExchangeModelProduct.h"
#include "QORExchangeModelWire.h"
#include "QORHostStepMapper.h"
#include "QORHostStepProducts.h"
#include "QORHostTranslation.h"

#include <Interface_EntityIterator.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Quantity_Color.hxx>
#include <STEPConstruct_Styles.hxx>
#include <STEPConstruct_UnitContext.hxx>
#include <STEPControl_Reader.hxx>
#include <StepData_StepModel.hxx>
#include <StepGeom_CartesianPoint.hxx>
#include <StepGeom_CompositeCurveSegment.hxx>
#include <StepGeom_Curve.hxx>
#include <StepGeom_CurveBoundedSurface.hxx>
#include <StepGeom_Direction.hxx>
#include <StepGeom_GeomRepContextAndGlobUnitAssCtxAndGlobUncertaintyAssCtx.hxx>
#include <StepGeom_Pcurve.hxx>
#include <StepGeom_Placement.hxx>
#include <StepGeom_Point.hxx>
#include <StepGeom_Surface.hxx>
#include <StepGeom_Vector.hxx>
#include <StepRepr_GlobalUncertaintyAssignedContext.hxx>
#include <StepRepr_GlobalUnitAssignedContext.hxx>
#include <StepShape_ClosedShell.hxx>
#include <StepShape_GeometricCurveSet.hxx>
#include <StepShape_GeometricSet.hxx>
#include <StepShape_ManifoldSolidBrep.hxx>
#include <StepShape_OpenShell.hxx>
#include <StepShape_ShellBasedSurfaceModel.hxx>
#include <StepShape_TopologicalRepresentationItem.hxx>
#include <StepVisual_Colour.hxx>
#include <StepVisual_StyledItem.hxx>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>

namespace {
using Clock = std::chrono::steady_clock;
// Measures on the steady clock, so a change of the system time during a translation cannot make
// the result negative.
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A STEP exchange file opens with its keyword; bytes that do not are refused before the kernel's
// parser sees them, and a file without its closing keyword was cut short.
bool LooksLikeStep(const std::string& path, std::string& reason) {
  // Opened in binary so that sizes and offsets are plain byte counts; the tail check below seeks
  // by them.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    reason = "cannot be opened";
    return false;
  }
  std::string head(64, '\0');
  file.read(&head[0], static_cast<std::streamsize>(head.size()));
  // A file shorter than 64 bytes fills only part of the buffer. Cutting it to the bytes really
  // read keeps the padding zeros out of the tests and lets an empty file show up as an empty
  // string.
  head.resize(static_cast<std::size_t>(file.gcount()));
  if (head.empty()) {
    reason = "is empty";
    return false;
  }
  // Leading blanks and line ends are tolerated, but the whole 13-character keyword must still lie
  // within the first 64 bytes. With 2 blank bytes the comparison covers bytes 2 to 14; with 60
  // only 4 characters remain and the file is refused.
  const std::size_t start = head.find_first_not_of(" \t\r\n");
  if (start == std::string::npos || head.compare(start, 13, "ISO-10303-21;") != 0) {
    reason = "is not a STEP file (no ISO-10303-21 header)";
    return false;
  }
  // Reading a file shorter than 64 bytes sets the end and fail flags, and a stream with its fail
  // flag set refuses to seek. Clearing them first lets the tail check work on tiny files too.
  file.clear();
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  // Only the last 256 bytes are searched, so a large file is not read twice. A file of 10000 bytes
  // is read from offset 9744, one of 100 bytes from offset 0. The closing keyword must lie wholly
  // in that window: more than 256 bytes after it make the file count as truncated.
  const std::streamoff tail = std::min<std::streamoff>(size, 256);
  file.seekg(size - tail);
  std::string end(static_cast<std::size_t>(tail), '\0');
  file.read(&end[0], tail);
  if (end.find("END-ISO-10303-21") == std::string::npos) {
    reason = "is truncated (no END-ISO-10303-21)";
    return false;
  }
  return true;
}

// Kinds with no place in the exchange model: counted as skipped, never mapped.
bool IsSkipped(const std::string& type) {
  // Matched as prefixes, so DIMENSION also covers DIMENSIONAL_SIZE, and a new entry takes in each
  // type name that begins with it. A word inside a name does not match, which is why PLACED_DATUM
  // and COMPLEX_TRIANGULATED stand beside DATUM and TRIANGULATED.
  static const char* const kPrefixes[] = {"TESSELLATED",
                                          "ANNOTATION",
                                          "DRAUGHTING",
                                          "DIMENSION",
                                          "GEOMETRIC_TOLERANCE",
                                          "DATUM",
                                          "PRESENTATION",
                                          "TEXT",
                                          "PLACED_DATUM",
                                          "TOLERANCE",
                                          "CAMERA",
                                          "VIEW",
                                          "PLANAR_BOX",
                                          "COMPLEX_TRIANGULATED",
                                          "TRIANGULATED"};
  for (const char* prefix : kPrefixes)
    if (type.compare(0, std::strlen(prefix), prefix) == 0)
      return true;
  return false;
}

// Geometric and topological instances: each gets a line in the record. Points, directions,
// vectors and placements are parameters of the others.
bool IsRecorded(const Handle(Standard_Transient) & instance) {
  // An instance refused here gets no line from the last pass of Run, but it may still have one
  // from elsewhere: a cartesian point that is an element of a geometric set is recorded when it is
  // handed.
  if (instance->IsKind(STANDARD_TYPE(StepGeom_Point)) ||
      instance->IsKind(STANDARD_TYPE(StepGeom_Direction)) ||
      instance->IsKind(STANDARD_TYPE(StepGeom_Vector)) ||
      instance->IsKind(STANDARD_TYPE(StepGeom_Placement)))
    return false;
  // IsKind accepts derived classes, so faces, edges, loops and shells all pass as topological
  // items. Solids, shell models, geometric sets and composite curve segments are tested by
  // themselves because their classes derive from none of the first three.
  return instance->IsKind(STANDARD_TYPE(StepGeom_Curve)) ||
         instance->IsKind(STANDARD_TYPE(StepGeom_Surface)) ||
         instance->IsKind(STANDARD_TYPE(StepShape_TopologicalRepresentationItem)) ||
         instance->IsKind(STANDARD_TYPE(StepShape_ManifoldSolidBrep)) ||
         instance->IsKind(STANDARD_TYPE(StepShape_ShellBasedSurfaceModel)) ||
         instance->IsKind(STANDARD_TYPE(StepShape_GeometricSet)) ||
         instance->IsKind(STANDARD_TYPE(StepGeom_CompositeCurveSegment)) ||
         instance->IsKind(STANDARD_TYPE(StepVisual_StyledItem));
}

// One file's mapping: solids, shell models and geometric sets into bodies and free elements.
class StepDocument {
public:
  // The products object is given the mapper member by reference, and members are built in the
  // order of their declaration, so _mapper must stay declared before _products.
  StepDocument(const Handle(StepData_StepModel) & model, QORHostTranslation& translation,
               double length, double angle)
      : _model(model), _translation(translation), _mapper(model, translation, length, angle),
        _products(model, _mapper, translation) {}
  // Meant for one call per object: the bodies and free elements gathered are not cleared
  // afterwards, so a second call would add them to the document again.
  void Run();

private:
  void ReadColours();
  void MapRoot(const Handle(Standard_Transient) & root);
  // A solid's or shell model's element is handed once the product structure tells whether it
  // stands alone or only instances place it.
  struct Pending {
    // The body is a plain pointer that _bodies keeps alive. It is the key for the question whether
    // instances place it, while the element (a volume or a shell) is what gets handed.
    Handle(Standard_Transient) instance;
    QOR_var<QORExchangeModelElement> element;
    QORBaseUnknown* body;
  };
  // Queues an element during mapping; BuildProducts empties the queue once all roots are mapped,
  // since only then is it known which bodies the instances place.
  void HandLater(const Handle(Standard_Transient) & instance, QORExchangeModelElement* element,
                 QORBaseUnknown* body) {
    _pending.push_back(Pending{instance, QOR_var<QORExchangeModelElement>(element), body});
  }
  void BuildProducts();
  /// Appends an edge (and its use) carrying curve to wire.
  void AddCurveToWire(QORExchangeModelWire& wire, QORExchangeModelCurve* curve);
  // Adds the element to the handed ones in any case, but writes a record only when the instance's
  // number has none yet, so an earlier outcome is not replaced.
  void Hand(const Handle(Standard_Transient) & instance, QORExchangeModelElement* element) {
    const QORHostEntity identity = _mapper.EntityOf(instance);
    _translation.AddHanded(element);
    if (!_translation.IsRecorded(identity.number))
      _translation.Record(identity, QORHostOutcome::Handed, element);
  }
  // The wording of the reason chooses the outcome. "unsupported: a surface without a boundary" is
  // recorded as Unsupported with the text "a surface without a boundary"; a reason without that
  // exact prefix, blank included, is recorded as Invalid and kept whole. Code that throws a reason
  // must keep to this form.
  void Fail(const Handle(Standard_Transient) & instance, const std::string& reason) {
    const std::string unsupported = "unsupported: ";
    const QORHostEntity identity = _mapper.EntityOf(instance);
    if (reason.compare(0, unsupported.size(), unsupported) == 0)
      _translation.Record(identity, QORHostOutcome::Unsupported, nullptr,
                          reason.substr(unsupported.size()));
    else
      _translation.Record(identity, QORHostOutcome::Invalid, nullptr, reason);
  }
  // A body has no instance of its own in the file, so it takes the root's identity with the number
  // set to 0. The root's own number is recorded apart: for the volume of a solid, or as a part for
  // a shell model.
  QOR_var<QORExchangeModelBody> NewBody(const Handle(Standard_Transient) & root) {
    QORHostEntity identity = _mapper.EntityOf(root);
    identity.number = 0;
    QOR_var<QORExchangeModelBody> body = _translation.Make<QORExchangeModelBody>(identity);
    _bodies.push_back(body);
    return body;
  }

  Handle(StepData_StepModel) _model;
  QORHostTranslation& _translation;
  // Holds the colours, keyed by instance, and the numbers of the instances used by the mapping,
  // which the last pass of Run reads.
  QORHostStepMapper _mapper;
  QORHostStepProducts _products;
  std::vector<Pending> _pending;
  // Every body made, placed by instances or not. Pending entries point into it, so it must not be
  // emptied before BuildProducts has run.
  std::vector<QOR_var<QORExchangeModelBody>> _bodies;
  // Trimmed surfaces, curves, points and wires that belong to no body. They go to the input
  // document and, with an assembly, to the product's document as well.
  std::vector<QORBaseUnknown_var> _free;
};

// Fills the mapper's colour table and therefore runs before any root is mapped. The keys are plain
// instance pointers, which stay valid because the model holds the instances.
void StepDocument::ReadColours() {
  STEPConstruct_Styles styles;
  for (int i = 1; i <= _model->NbEntities(); ++i) {
    Handle(StepVisual_StyledItem) styled =
        Handle(StepVisual_StyledItem)::DownCast(_model->Value(i));
    if (styled.IsNull() || styled->Item().IsNull())
      continue;
    // The try lies inside the loop so that one style the kernel refuses does not cost the styles
    // after it their colours.
    try {
      Handle(StepVisual_Colour) surface, boundary, curve, render;
      double transparency = 0.0;
      bool component = false;
      if (!styles.GetColors(styled, surface, boundary, curve, render, transparency, component))
        continue;
      // A surface colour goes before a curve colour; boundary and rendering colours are fetched
      // because the call returns them, but are not used. An item with only those stays without an
      // entry.
      Handle(StepVisual_Colour) colour = !surface.IsNull() ? surface : curve;
      Quantity_Color decoded;
      if (colour.IsNull() || !STEPConstruct_Styles::DecodeColor(colour, decoded))
        continue;
      // An over-riding style comes later in the file than the style it overrides, as a rule:
      // the last colour wins.
      _mapper.Colours()[styled->Item().get()] = {decoded.Red(), decoded.Green(), decoded.Blue()};
    } catch (const Standard_Failure&) {
      // A broken style leaves its item without colour.
    }
  }
}

// Maps one root by its kind. Failures of a solid or shell model leave by exception and are
// recorded by Run against the root; failures of a set's elements are caught here one by one.
void StepDocument::MapRoot(const Handle(Standard_Transient) & root) {
  if (root->IsKind(STANDARD_TYPE(StepShape_ManifoldSolidBrep))) {
    // The volume is mapped before the body is made: if the mapper throws, no empty body has been
    // added to _bodies, from where it would reach the document.
    QOR_var<QORExchangeModelVolume> volume = _mapper.Volume(root);
    QOR_var<QORExchangeModelBody> body = NewBody(root);
    body->AddVolume(volume.Ptr());
    _products.AddItem(root.get(), body.Ptr());
    HandLater(root, volume.Ptr(), body.Ptr());
    return;
  }
  if (Handle(StepShape_ShellBasedSurfaceModel) model =
          Handle(StepShape_ShellBasedSurfaceModel)::DownCast(root)) {
    QOR_var<QORExchangeModelBody> body = NewBody(root);
    // The body is noted under the model, not under its shells, because the model is the item that
    // a shape representation lists. Build looks for elements by these items.
    _products.AddItem(root.get(), body.Ptr());
    for (int i = 1; i <= model->NbSbsmBoundary(); ++i) {
      const StepShape_Shell select = model->SbsmBoundaryValue(i);
      Handle(Standard_Transient) shell = select.Value();
      if (shell.IsNull())
        throw QORHostStepInvalid{"a reference to a missing shell"};
      QOR_var<QORExchangeModelShell> made = _mapper.Shell(shell);
      body->AddShell(made.Ptr());
      // Each shell is queued by itself but with the shared body, so the placing of that one body
      // decides for all shells of the model.
      HandLater(shell, made.Ptr(), body.Ptr());
    }
    // The model is recorded as a part because its shells are what is handed. This line is reached
    // only when each of them was mapped.
    _translation.Record(_mapper.EntityOf(root), QORHostOutcome::PartOf);
    return;
  }
  if (Handle(StepShape_GeometricSet) set = Handle(StepShape_GeometricSet)::DownCast(root)) {
    // A curve set is one wire whose edges carry its curves in order; a plain set hands its
    // curves on their own.
    QOR_var<QORExchangeModelWire> wire;
    // For a plain set the wire stays null, and the tests of wire below use that to tell the two
    // kinds of set apart.
    if (set->IsKind(STANDARD_TYPE(StepShape_GeometricCurveSet)))
      wire = _translation.Make<QORExchangeModelWire>(_mapper.EntityOf(root));
    for (int i = 1; i <= set->NbElements(); ++i) {
      Handle(Standard_Transient) element = set->ElementsValue(i).Value();
      if (element.IsNull())
        continue;
      // Caught per element, so one bad curve is recorded under its own number and the rest of the
      // set is still mapped.
      try {
        // Must be tested before the general surface case further down: a curve bounded surface is
        // a surface too and would otherwise be recorded as unsupported.
        if (element->IsKind(STANDARD_TYPE(StepGeom_CurveBoundedSurface))) {
          // A bounded surface reaches the module as an exchange trimmed surface of its own.
          QOR_var<QORExchangeModelTrimmedSurface> trimmed = _mapper.BoundedTrimmedSurface(element);
          _free.push_back(trimmed.Ptr());
          Hand(element, trimmed.Ptr());
        } else if (Handle(StepGeom_Curve) curve = Handle(StepGeom_Curve)::DownCast(element)) {
          QOR_var<QORExchangeModelCurve> made = _mapper.Curve(curve);
          if (wire) {
            AddCurveToWire(*wire, made.Ptr());
            // The curve is recorded as a part because the wire is handed in its place, under the
            // number of the set.
            _translation.Record(_mapper.EntityOf(element), QORHostOutcome::PartOf);
          } else {
            _free.push_back(made.Ptr());
            Hand(element, made.Ptr());
          }
        } else if (Handle(StepGeom_CartesianPoint) point =
                       Handle(StepGeom_CartesianPoint)::DownCast(element)) {
          QOR_var<QORExchangeModelPoint> made =
              _translation.Make<QORExchangeModelPoint>(_mapper.EntityOf(element));
          QORMathPoint at;
          const int n = point->NbCoordinates();
          // A point with two coordinates lies in the plane z = 0. Any other count than two or
          // three leaves the point unset here and is refused below, before SetPoint is called.
          if (n >= 2 && n <= 3) {
            // Points of a set are placed like any other (the mapper scales them).
            at = QORMathPoint(point->CoordinatesValue(1), point->CoordinatesValue(2),
                              n == 3 ? point->CoordinatesValue(3) : 0.0);
          }
          // Scales from file units to millimetres: in a file in inches the factor is 25.4, so the
          // point (1, 2) becomes (25.4, 50.8, 0).
          const double f = _translation.Units().ToMillimetre();
          if (n < 2 || n > 3 ||
              !made->SetPoint(QORMathPoint(at.GetX() * f, at.GetY() * f, at.GetZ() * f)))
            throw QORHostStepInvalid{"a point that is not finite"};
          _free.push_back(made.Ptr());
          Hand(element, made.Ptr());
        } else if (element->IsKind(STANDARD_TYPE(StepGeom_Surface))) {
          Fail(element, "unsupported: a surface without a boundary");
        }
      } catch (const QORHostStepInvalid& invalid) {
        Fail(element, invalid.reason);
      } catch (const Standard_Failure& failure) {
        Fail(element, std::string("the kernel refused its data: ") + failure.GetMessageString());
      }
    }
    // A wire without edges, as when every curve of the set failed, is not handed; the set then
    // counts as a part, just like a plain set whose elements were handed one by one.
    if (wire && wire->Count() > 0) {
      _free.push_back(wire.Ptr());
      Hand(root, wire.Ptr());
    } else {
      _translation.Record(_mapper.EntityOf(root), QORHostOutcome::PartOf);
    }
  }
}

// Wraps the curve in an edge and the edge in an edge use, which is what a wire holds. Both get the
// number 0 because no instance in the file stands for them. The wire is changed last, so a throw
// leaves it as it was, and the caller records the failure against this curve alone.
void StepDocument::AddCurveToWire(QORExchangeModelWire& wire, QORExchangeModelCurve* curve) {
  QOR_var<QORExchangeModelEdge> edge =
      _translation.Make<QORExchangeModelEdge>(QORHostEntity{0, "EDGE", "", ""});
  QOR_var<QORExchangeModelEdgeUse> use =
      _translation.Make<QORExchangeModelEdgeUse>(QORHostEntity{0, "EDGE_USE", "", ""});
  if (!edge || !use || !curve)
    throw QORHostStepInvalid{"no memory for the edge of a curve set"};
  edge->SetCurve(curve);
  double low = 0.0, high = 0.0;
  // The edge takes its limits from the curve's own range; when the curve reports none, no limits
  // are set on the edge.
  if (curve->GetRange(low, high))
    edge->SetLimits(low, high);
  use->SetEdge(edge.Ptr());
  wire.AddEdgeUse(use.Ptr());
}

// With an assembly the document offers its product structure: one product whose document holds
// what the module imports, the top instances and every body no instance places. The input
// document itself keeps every body made, as the definitions of the instances.
void StepDocument::BuildProducts() {
  // Stays true only if Build made instances and both product objects could be allocated. In each
  // other case the pending elements are handed one by one and no product is added, so a broken
  // assembly structure does not lose the geometry.
  bool assembly = false;
  try {
    assembly = _products.Build();
  } catch (const Standard_Failure&) {
    assembly = false;
  }
  QOR_var<QORExchangeModelInputDocument> top;
  QOR_var<QORExchangeModelProduct> product;
  if (assembly) {
    top = QOR_var<QORExchangeModelInputDocument>::Adopt(new (std::nothrow)
                                                            QORExchangeModelInputDocument);
    product = QOR_var<QORExchangeModelProduct>::Adopt(new (std::nothrow) QORExchangeModelProduct);
    assembly = top && product;
  }
  for (const Pending& pending : _pending) {
    // With an assembly, the solid of a bolt that only instances place is recorded as a part, since
    // its instances stand for it; a loose solid beside the assembly is handed. The test of
    // assembly comes first because without a product structure nothing may be held back.
    if (assembly && _products.IsPlaced(pending.body)) {
      const QORHostEntity identity = _mapper.EntityOf(pending.instance);
      if (!_translation.IsRecorded(identity.number))
        _translation.Record(identity, QORHostOutcome::PartOf);
    } else {
      Hand(pending.instance, pending.element.Ptr());
    }
  }
  _pending.clear();
  if (!assembly)
    return;
  QORUnicodeString fileName;
  // The product's document repeats the file name of the input document, which Translate sets
  // before the mapping starts.
  _translation.Document()->GetFileName(fileName);
  top->SetFileName(fileName);
  if (!_products.TopName().empty()) {
    top->SetProductName(QORUnicodeString(_products.TopName().c_str()));
    _translation.Document()->SetProductName(QORUnicodeString(_products.TopName().c_str()));
  }
  // Placed bodies are left out here, as they would otherwise appear once at their own origin and
  // again through their instances.
  for (const QOR_var<QORExchangeModelBody>& body : _bodies)
    if (!_products.IsPlaced(body.Ptr()))
      top->AddBody(body.Ptr());
  for (const QORBaseUnknown_var& element : _free)
    top->AddGeometricalElement(element.Ptr());
  for (const QOR_var<QORExchangeModelDitto>& instance : _products.TopInstances())
    top->AddGeometricalElement(instance.Ptr());
  product->SetObject(top.Ptr());
  // Added last, when the product's document is already filled.
  _translation.Document()->AddProduct(product.Ptr());
}

// The order of the steps matters: colours before mapping, all roots before the product structure,
// and the outcomes of both before the last pass, which fills in only what has no record yet.
void StepDocument::Run() {
  const int count = _model->NbEntities();
  int highest = 0;
  // Entity numbers in a file may have gaps, so the highest label is searched for instead of taking
  // the count: instances #10, #20 and #500 give a count of 3 but a highest number of 500.
  for (int i = 1; i <= count; ++i)
    highest = std::max(highest, _model->IdentLabel(_model->Value(i)));
  _translation.ReserveEntityNumbers(highest);
  ReadColours();

  for (int i = 1; i <= count; ++i) {
    Handle(Standard_Transient) instance = _model->Value(i);
    if (instance.IsNull())
      continue;
    // Only these kinds start a mapping; faces, edges and curves are reached through them. IsKind
    // lets derived kinds in, such as solids with voids and geometric curve sets.
    const bool root = instance->IsKind(STANDARD_TYPE(StepShape_ManifoldSolidBrep)) ||
                      instance->IsKind(STANDARD_TYPE(StepShape_ShellBasedSurfaceModel)) ||
                      instance->IsKind(STANDARD_TYPE(StepShape_GeometricSet));
    if (!root)
      continue;
    // A root that fails is recorded with its reason and the loop goes on, so one bad solid does
    // not stop the others.
    try {
      MapRoot(instance);
    } catch (const QORHostStepInvalid& invalid) {
      Fail(instance, invalid.reason);
    } catch (const Standard_Failure& failure) {
      Fail(instance, std::string("the kernel refused its data: ") + failure.GetMessageString());
    } catch (const std::exception& error) {
      Fail(instance, error.what());
    }
  }
  // Bodies are added after the loop and in the order they were made, including those that
  // instances place, because the instances refer to them as their definitions.
  for (const QOR_var<QORExchangeModelBody>& body : _bodies)
    _translation.Document()->AddBody(body.Ptr());
  for (const QORBaseUnknown_var& element : _free)
    _translation.Document()->AddGeometricalElement(element.Ptr());
  BuildProducts();

  // The rest: annotation and presentation skipped; geometry and topology a part of what used
  // it (or skipped where nothing mapped used it); everything else a parameter.
  int recorded = 0;
  for (int i = 1; i <= count; ++i) {
    Handle(Standard_Transient) instance = _model->Value(i);
    if (instance.IsNull())
      continue;
    const QORHostEntity identity = _mapper.EntityOf(instance);
    // Keeps the outcomes written while mapping; without this test a handed solid would get a
    // second record as a part or as skipped.
    if (_translation.IsRecorded(identity.number)) {
      ++recorded;
      continue;
    }
    // Tested before the kinds of geometry, because an annotation occurrence is a styled item as
    // well and would otherwise count as a part.
    if (IsSkipped(identity.type)) {
      _translation.Record(identity, QORHostOutcome::Skipped);
      ++recorded;
      continue;
    }
    if (!IsRecorded(instance))
      continue;
    // Styled items and parameter-space curves count as parts even when the mapper did not note
    // them as used. Other kinds need their number in the used set: a plane that no mapped face
    // refers to ends as skipped.
    const bool used = _mapper.Used().count(identity.number) != 0 ||
                      instance->IsKind(STANDARD_TYPE(StepVisual_StyledItem)) ||
                      instance->IsKind(STANDARD_TYPE(StepGeom_Pcurve));
    _translation.Record(identity, used ? QORHostOutcome::PartOf : QORHostOutcome::Skipped);
    ++recorded;
  }
  _translation.SetEntityCount(count);
  (void)recorded;
}

// The length factor (to millimetres), the angle factor (to radians) and the uncertainty of the
// file's first geometric context that names its units.
void ReadUnits(const Handle(StepData_StepModel) & model, double& length, double& angle,
               double& uncertainty) {
  // The values for a file without usable units: lengths taken as millimetres, angles as radians,
  // and a negative uncertainty for none found.
  length = 1.0;
  angle = 1.0;
  uncertainty = -1.0;
  for (int i = 1; i <= model->NbEntities(); ++i) {
    Handle(Standard_Transient) instance = model->Value(i);
    Handle(StepRepr_GlobalUnitAssignedContext) units;
    Handle(StepRepr_GlobalUncertaintyAssignedContext) tolerances;
    // The combined context is not itself a unit context but holds one as a member, so a plain cast
    // would give null. It is also the only form from which the uncertainty is read here.
    if (Handle(StepGeom_GeomRepContextAndGlobUnitAssCtxAndGlobUncertaintyAssCtx) complex = Handle(
            StepGeom_GeomRepContextAndGlobUnitAssCtxAndGlobUncertaintyAssCtx)::DownCast(instance)) {
      units = complex->GlobalUnitAssignedContext();
      tolerances = complex->GlobalUncertaintyAssignedContext();
    } else {
      units = Handle(StepRepr_GlobalUnitAssignedContext)::DownCast(instance);
    }
    if (units.IsNull())
      continue;
    // A context whose units the kernel cannot work out is passed over. The first that succeeds
    // ends the search, and its factors then apply to the whole model, also where later contexts
    // name other units.
    STEPConstruct_UnitContext context;
    if (context.ComputeFactors(units) != 0)
      continue;
    length = context.LengthFactor();
    angle = context.PlaneAngleFactor();
    // Units without a readable uncertainty are still accepted; the uncertainty then keeps its
    // negative value.
    if (!tolerances.IsNull() && context.ComputeTolerance(tolerances) == 0)
      uncertainty = context.Uncertainty();
    return;
  }
}
} // namespace

// Checks the file, parses it and maps the model; false comes with an error text that names the
// path or the failed step. The translation must already have its document, as the file name is set
// on it first.
bool QORHostStepTranslator::Translate(const std::string& path, QORHostTranslation& translation) {
  translation.Document()->SetFileName(QORUnicodeString(path.c_str()));
  std::string reason;
  if (!LooksLikeStep(path, reason)) {
    translation.SetError(path + " " + reason);
    return false;
  }
  const Clock::time_point start = Clock::now();
  try {
    // The default messenger is shared by the whole process, so the kernel's console messages stay
    // off after this call as well.
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
    // The reader's session owns the model's instances: it lives until the mapping is done.
    STEPControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
      translation.SetError(path + " cannot be parsed as a STEP file");
      return false;
    }
    // The time covers the kernel's reading only; the check of the header and tail comes before the
    // clock starts.
    translation.parseSeconds = SecondsSince(start);
    return TranslateModel(reader.StepModel(), translation);
  } catch (const Standard_Failure& failure) {
    translation.SetError(path + " cannot be parsed as a STEP file: " + failure.GetMessageString());
    return false;
  }
}

// The entry for a model already in memory. Trouble with single instances is recorded and still
// returns true; false means there was no model or document, or the kernel failed outside the
// handling of single roots.
bool QORHostStepTranslator::TranslateModel(const Handle(StepData_StepModel) & model,
                                           QORHostTranslation& translation) {
  if (model.IsNull() || !translation.Document()) {
    translation.SetError("no STEP model");
    return false;
  }
  const Clock::time_point start = Clock::now();
  try {
    // The uncertainty found is in millimetres and is divided by the length factor to give file
    // units: 0.0254 mm in a file in inches becomes 0.001.
    double length = 1.0, angle = 1.0, uncertainty = -1.0;
    ReadUnits(model, length, angle, uncertainty);
    // A length factor that the units refuse is replaced by 1.0, so the mapping goes on as if the
    // file were in millimetres.
    if (!translation.Units().SetToMillimetre(length))
      translation.Units().SetToMillimetre(1.0);
    // The kernel gives the uncertainty in millimetres already.
    translation.Units().SetFileTolerance(uncertainty / translation.Units().ToMillimetre());
    // Covers infinity, not-a-number, zero and negative factors; angles are then taken as radians.
    if (!std::isfinite(angle) || !(angle > 0.0))
      angle = 1.0;
    // The length factor is read back from the units instead of using the local variable, so the
    // mapper works with the factor that was accepted, the fallback included.
    StepDocument document(model, translation, translation.Units().ToMillimetre(), angle);
    document.Run();
  } catch (const Standard_Failure& failure) {
    translation.SetError(std::string("the STEP model cannot be mapped: ") +
                         failure.GetMessageString());
    return false;
  }
  // Set only when the mapping came to its end; after a failure the earlier value stays.
  translation.mappingSeconds = SecondsSince(start);
  return true;
}
