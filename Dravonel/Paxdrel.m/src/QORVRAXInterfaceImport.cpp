// The import side of the VRAX document: the import loop over an input document's groups of
// elements, the dispatch of an element to its importer and the merging of the bodies of a group.
#include "QORVRAXInterface.h"

#include "QORBody.h"
#include "QORDXGvp.h"
#include "QORDXImportGeomOptions.h"
#include "QORDXStats.h"
#include "QORDXSubElementErr.h"
#include "QORDomain.h"
#include "QORError.h"
#include "QORExchangeInterfaceIds.h"
#include "QORExchangeMapping.h"
#include "QORExchangeResultTable.h"
#include "QORGeoFactory.h"
#include "QORHRXDebug.h"
#include "QORIExchangeBody.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeElement.h"
#include "QORIExchangeFace.h"
#include "QORIExchangeProduct.h"
#include "QORIExchangeProductRepresentation.h"
#include "QORIExchangeShell.h"
#include "QORIExchangeSurface.h"
#include "QORIExchangeVertex.h"
#include "QORIExchangeVolume.h"
#include "QORIExchangeWire.h"
#include "QORMotorError.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedCurveFromPCurve.h"
#include "QORPartImportedIntersectionCurve.h"
#include "QORPartImportedWire.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"

#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {
constexpr const char* kSourceFile = "QORVRAXInterface";
constexpr int kLineMappingFailed = 3083;
constexpr int kLineTranscribe = 3256;

constexpr const char* kProductStructure = "ProductStructureRepresentation";
constexpr const char* kBoundaryRepresentation = "BoundaryRepresentation";

/// Progress is traced each time it has grown by more than this share of the group.
constexpr double kProgressStep = 0.01;
/// The point handed with the geometric totals of a group: none was measured.
constexpr double kNoPoint = -100000.0;

/// The interfaces the document dispatches on beyond the rows of the import mapping, in dispatch
/// order. A row whose importer class is not offered yet has no factory.
const QORPartImportFactoryRow kOwnOutputElements[] = {
    {&IID_QORIExchangeIntersectionCurve, "QORIExchangeIntersectionCurve",
     "QORPartImportedIntersectionCurve", &CreateImportedIntersectionCurveInstance},
    {&IID_QORIExchangeCurveFromPCurve, "QORIExchangeCurveFromPCurve",
     "QORPartImportedCurveFromPCurve", &CreateImportedCurveFromPCurveInstance},
    {&IID_QORIExchangeBlendSurface, "QORIExchangeBlendSurface", "QORPartImportedBlendSurface",
     &CreateImportedBlendSurfaceInstance},
    {&IID_QORIExchangeWire, "QORIExchangeWire", "QORPartImportedWire", &CreateImportedWireInstance},
    {&IID_QORIExchangeVertex, "QORIExchangeVertex", "QORPartImportedPoint",
     &CreateImportedPointInstance},
};
static_assert(QORPartImportFactoryTable::kRowCount + std::size(kOwnOutputElements) ==
                  QORVRAXInterface::kOutputElementRows,
              "the dispatch table is the import mapping's rows followed by the document's own");

/// The document's importers by exchange interface, in dispatch order: the import mapping's rows,
/// in their order, then the document's own.
const std::vector<QORPartImportFactoryRow>& OutputElements() {
  static const std::vector<QORPartImportFactoryRow> rows = [] {
    const QORPartImportFactoryRow* mapping = QORPartImportFactoryTable::Rows();
    std::vector<QORPartImportFactoryRow> all(mapping,
                                             mapping + QORPartImportFactoryTable::kRowCount);
    all.insert(all.end(), std::begin(kOwnOutputElements), std::end(kOwnOutputElements));
    return all;
  }();
  return rows;
}

/// Appends the non-null entries of a new list handed out by an input body, deletes the list and
/// tells whether it held any entry.
template <class Handle>
bool AppendAndDelete(QORListVal<Handle>* list, QORListValQORBaseUnknown_var& group) {
  if (!list)
    return false;
  const std::unique_ptr<QORListVal<Handle>> owner(list);
  for (int i = 1; i <= list->Size(); ++i)
    if ((*list)[i])
      group.Append(QORBaseUnknown_var((*list)[i]));
  return list->Size() > 0;
}

} // namespace

// --- Import --------------------------------------------------------------------------------------

QORUnicodeString QORVRAXInterface::BaseName(const QORUnicodeString& fileName) {
  const std::string name = fileName.Std();
  const std::size_t separator = name.find_last_of("/\\");
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
    return fileName;
  return QORUnicodeString(name.substr(0, dot));
}

int QORVRAXInterface::GroupBodyElements(QORIExchangeBody* body,
                                        QORListValQORBaseUnknown_var& group) {
  if (!body)
    return kGroupNone;
  // The order of the fill is the order the importers see the elements in; the last non-empty
  // kind names the group.
  int type = kGroupNone;
  if (AppendAndDelete(body->EnumVertices(), group))
    type = kGroupVertices;
  if (AppendAndDelete(body->EnumEdges(), group))
    type = kGroupEdges;
  if (AppendAndDelete(body->EnumWires(), group))
    type = kGroupWires;
  if (AppendAndDelete(body->EnumFaces(), group))
    type = kGroupFaces;
  if (AppendAndDelete(body->EnumShells(), group))
    type = kGroupShells;
  if (AppendAndDelete(body->EnumVolumes(), group))
    type = kGroupVolumes;
  return type;
}

HRESULT QORVRAXInterface::Import(QORIExchangeInputDocument* input) {
  if (!input)
    return E_INVALIDARG;
  QORUnicodeString fileName;
  HRESULT result = input->GetFileName(fileName);
  // An output the host initialised under its own name keeps it.
  if (!_container)
    InitializeAsOutput(BaseName(fileName));

  // A product structure hands over its first product's object as the document to read.
  QORBaseUnknown_var productObject;
  QORIExchangeRepresentation_var structure;
  if (SUCCEEDED(input->GetRepresentation(kProductStructure, structure)) && structure) {
    QOR_var<QORIExchangeProductRepresentation> products(structure);
    QORListValQORIExchangeProduct_var list;
    if (products && SUCCEEDED(products->GetProducts(list)) && list.Size() > 0 && list[1])
      list[1]->GetProductObject(productObject);
  }
  if (QORIExchangeInterface_var source{productObject ? productObject : QORBaseUnknown_var(input)})
    std::free(source->GetInfo());

  QORIExchangeInputDocument_var document(input);
  if (productObject) {
    QORIExchangeInputDocument_var productDocument(productObject);
    if (productDocument)
      document = productDocument;
  }
  QORIExchangeRepresentation_var representation;
  if (FAILED(document->GetRepresentation(kBoundaryRepresentation, representation)) ||
      !representation) {
    PartTracePut(2, "<E> ERROR : There isn't BoundaryRepresentation in input Document... \n");
    return E_FAIL;
  }
  QORIExchangeBoundaryRepresentation_var brep(representation);
  if (!brep)
    return result;

  const std::unique_ptr<QORListValQORBaseUnknown_var> freeElements(brep->GetGeometricalElements(0));
  std::unique_ptr<QORListValQORIExchangeBody_var> bodies(brep->GetBodies(0));
  int total = 0;
  if (freeElements)
    total = 1;
  if (bodies)
    total += bodies->Size();

  bool freeTranscribed = false;
  if (freeElements && freeElements->Size() > 0) {
    result = TranscribeElements(input, freeElements.get(), kGroupFreeElements, total, 1);
    freeTranscribed = true;
    DeleteCreatedBodies();
  }

  if (!bodies) {
    // Free elements that failed as geometry are tried again as bodies.
    if (!freeTranscribed || !FAILED(result))
      return result;
    bodies.reset(new (std::nothrow) QORListValQORIExchangeBody_var);
    if (!bodies)
      return result;
    for (int i = 1; i <= freeElements->Size(); ++i)
      if (QORIExchangeBody_var body{(*freeElements)[i]})
        bodies->Append(body);
    if (bodies->Size() == 0)
      return result;
  }

  for (int i = 1; i <= bodies->Size(); ++i) {
    QORIExchangeBody* body = (*bodies)[i].Ptr();
    if (!body)
      continue;
    QORListValQORBaseUnknown_var group;
    const int type = GroupBodyElements(body, group);
    const int index = freeElements ? i + 1 : i;
    if (TranscribeElements(input, &group, type, total, index) == S_OK)
      result = S_OK;
    group.RemoveAll();
    DeleteCreatedBodies();
  }
  return result;
}

HRESULT QORVRAXInterface::TranscribeElements(QORIExchangeInputDocument* input,
                                             QORListValQORBaseUnknown_var* elements, int groupType,
                                             int total, int index) {
  if (!input)
    return S_OK;
  // total and index would place the group on a host's progress bar; the progress of the group
  // itself is traced below.
  (void)total;
  (void)index;
  HRESULT result = S_OK;
  try {
    auto* mapping = new (std::nothrow) QORExchangeMapping;
    if (!mapping || FAILED(InitializeMapping(mapping))) {
      delete mapping;
      (new QORMotorError(0, QORPartCatalog::kImport, "the import mapping cannot be filled"))
          ->Throw(kSourceFile, kLineMappingFailed);
    }
    SetStaticMapping(mapping);

    if (elements) {
      const int n = elements->Size();
      PartTracePrint(2, "\nNb of Elements found : %d\n", n);
      if (n >= 1) {
        SetNbElem(n);
        int created = 0;
        QORListValQORBaseUnknown_var made;
        QORIExchangeInterface_var self(static_cast<QORBaseUnknown*>(this));
        double lastProgress = 0.0;
        for (int i = 1; i <= n; ++i) {
          QORBaseUnknown_var element = (*elements)[i];
          if (element)
            PartTracePrint(2, "Element to transcribe is a : %s\n", element->IsA());
          QORIExchangeElement_var importer = CreateOutputElement(element);
          if (!importer && element)
            if (QORExchangeMapping* current = StaticMapping())
              importer = QORIExchangeElement_var(current->Construct(element.Ptr()));
          if (!importer) {
            PartTracePut(2, "<E> ERROR : End Element creation (not done) ... \n");
          } else {
            try {
              QORBaseUnknown_var object = importer->Create(element, self);
              PartTracePut(2, "OK : End Element creation (done) ... \n");
              ++created;
              if (object)
                made.Append(object);
            } catch (...) {
              // A platform error fails this element only; any other error leaves the loop.
              ThrowSmartPtr<QORError> error = QORCatchPlatformError();
              PartTracePut(2, "<E> ERROR : End Element creation (not done) ... \n");
            }
          }
          // Computed in double as a share of the group, so that 1000 elements give 91 lines.
          const double progress = static_cast<double>(i) / n;
          if (progress > lastProgress + kProgressStep) {
            PartTracePrint(2, "\nTaux d'avancement : %lf\n", progress);
            lastProgress = progress;
          }
        }

        double volume = 0.0, area = 0.0, length = 0.0;
        double centroid[3] = {0.0, 0.0, 0.0};
        const double point[3] = {kNoPoint, kNoPoint, kNoPoint};
        QORDXGvp::GetLastGeometricProperties(volume, area, length, centroid);
        if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
          stats->UpdateGeometricProperties(volume, area, length, centroid, point);

        if (created == 0) {
          result = E_FAIL;
        } else if (groupType != kGroupFreeElements) {
          int multiLump = -1;
          int multiShell = -1;
          if (QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance()) {
            options->GetProcessBodyMultiLump(multiLump);
            options->GetProcessBodyMultiShell(multiShell);
          }
          if (multiShell > 0 && _createdBodies) {
            const QORListValQORBaseUnknown_var createdCopy(*_createdBodies);
            MergeBodies(createdCopy, groupType);
          }
          if (multiLump > 0)
            MergeBodies(made, groupType);
        }
        made.RemoveAll();
      }
    }

    QORUnicodeString productName;
    input->GetProductName(productName);
    SetProductName(productName);
    QORDXSubElementErr::DeleteStaticObject();
    RemoveResults();
    DeleteInstanceMapping();
  } catch (...) {
    // The framework's per-group state goes with every error that leaves the group.
    RemoveResults();
    DeleteInstanceMapping();
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    error->Throw(kSourceFile, kLineTranscribe);
  }
  return result;
}

HRESULT QORVRAXInterface::MergeBodies(const QORListValQORBaseUnknown_var& bodies, int) {
  if (bodies.Size() < 2)
    return E_FAIL;
  if (!_container)
    return E_HANDLE;
  const QORBody_var merged(_container->CreateBody(1, "Unknown", nullptr, 0));
  if (!merged)
    return E_OUTOFMEMORY;
  QORHRXDebug* debug = QORHRXDebug::GetHRXImplement();

  int moved = 0;
  for (int i = 1; i <= bodies.Size(); ++i) {
    const QORBody_var body(bodies[i]);
    if (!body)
      continue;
    if (i == 1 && debug) {
      int red = -1, green = -1, blue = -1;
      debug->GetColor(body.Ptr(), red, green, blue);
      debug->PutColor(merged.Ptr(), red, green, blue);
      if (debug->IsNoShow(body.Ptr()))
        debug->NoShow(merged.Ptr());
      else
        debug->Show(merged.Ptr());
    }
    // Each domain moves as the same object, with its cells: their tags, attributes, debug
    // colours and the PLYX records keyed by those tags stay theirs in the merged body.
    bool allMoved = true;
    for (int d = body->GetNumberOfDomains(); d >= 1; --d) {
      QORDomain* domain = body->GetDomain(d);
      if (!domain || !merged->MoveDomain(domain, QORDomainLocationFree)) {
        allMoved = false;
        continue;
      }
      ++moved;
    }
    // A body keeps what could not be moved; an emptied one goes.
    if (!allMoved)
      continue;
    if (_elements) {
      const int position = _elements->Locate(QORBaseUnknown_var(body.Ptr()));
      if (position > 0)
        _elements->RemovePosition(position);
    }
    _container->Remove(body.Ptr());
  }

  if (moved == 0) {
    _container->Remove(merged.Ptr());
    return E_FAIL;
  }
  // Without an element list the file lists the container, merged body included.
  if (_elements)
    AppendToElements(QORBaseUnknown_var(merged.Ptr()));
  return moved < bodies.Size() ? S_FALSE : S_OK;
}

// --- Dispatch ------------------------------------------------------------------------------------

const QORVRAXInterface::OutputElementRow* QORVRAXInterface::OutputElementTable() {
  return OutputElements().data();
}

IID QORVRAXInterface::OutputElementType(const QORBaseUnknown_var& element) {
  IID type{};
  if (!element)
    return type;
  const QORMetaClass* meta = element->GetMetaObject();
  if (!meta)
    return type;
  type = meta->GetClassId();
  if (type == IID_QORIExchangeCurve) {
    IID refined{};
    QORIExchangeCurve_var curve(element);
    if (curve && SUCCEEDED(curve->GetCurveType(&refined)))
      type = refined;
  } else if (type == IID_QORIExchangeSurface) {
    IID refined{};
    QORIExchangeSurface_var surface(element);
    if (surface && SUCCEEDED(surface->GetSurfaceType(&refined)))
      type = refined;
  }
  return type;
}

QORIExchangeElement_var QORVRAXInterface::CreateOutputElement(const _GUID& interfaceId) {
  for (const OutputElementRow& row : OutputElements()) {
    if (!(*row.interfaceId == interfaceId))
      continue;
    return row.factory ? row.factory() : QORIExchangeElement_var();
  }
  return QORIExchangeElement_var();
}

QORIExchangeElement_var QORVRAXInterface::CreateOutputElement(const QORBaseUnknown_var& element) {
  if (!element)
    return QORIExchangeElement_var();
  return CreateOutputElement(OutputElementType(element));
}

// --- Helpers -------------------------------------------------------------------------------------

void QORVRAXInterface::DeleteCreatedBodies() {
  if (!_createdBodies)
    return;
  _createdBodies->RemoveAll();
  delete _createdBodies;
  _createdBodies = nullptr;
}
