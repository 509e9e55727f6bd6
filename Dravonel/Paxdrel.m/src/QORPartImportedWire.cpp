// Importer of an exchange loop or a standalone exchange wire.
#include "QORPartImportedWire.h"

#include "QORCrvLimits.h"
#include "QORCurve.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeMapping.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeElement.h"
#include "QORIExchangeLoop.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeWire.h"
#include "QORMMMTools.h"
#include "QORPartError.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORSoftwareConfiguration.h"
#include "QORTopBodyTools.h"
#include "QORTopData.h"
#include "QORTopWire.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// Turns an exchange loop or wire into modeler geometry. CreateInBrastin takes the input's edges
// from EdgesOf, finds an importer for each edge's curve and gathers what the importers make in one
// list. For a loop it then picks the usable curves and has SewCurves join them into a wire body;
// when that gives a finite body, the body alone is answered, otherwise the separate curves are. A
// standalone wire is answered as separate curves. The caller owns the list returned.
QOR_IMPLEMENT_CLASS(QORPartImportedWire, QORClassPlain, QORPartImportedElement, QORNullLateType,
                    "Dravonel")

namespace {
constexpr const char* kSourceFile = "QORPartImportedWire";
constexpr int kLineNoContainer = 160;
constexpr int kLineCaught = 243;
constexpr const char* kKeyNoContainer = "QORPartImported.Error.GeomFact";

/// The edges of a loop, else of a wire, as plain handles; empty for other inputs.
std::vector<QORBaseUnknown_var> EdgesOf(QORBaseUnknown_var& input, bool& isLoop) {
  std::vector<QORBaseUnknown_var> edges;
  QORListValQORIExchangeEdge_var* list = nullptr;
  QORIExchangeLoop_var loop(input);
  // Written for each kind of input, so the caller can rely on it: it later decides whether the
  // curves are sewn.
  isLoop = static_cast<bool>(loop);
  if (loop) {
    list = loop->EnumEdges();
  } else if (QORIExchangeWire_var wire{input}) {
    list = wire->GetListOfEdge();
  }
  // Takes over the list the input handed out. It is null when the input is neither loop nor wire,
  // and edges then stays empty.
  const std::unique_ptr<QORListValQORIExchangeEdge_var> owner(list);
  for (int i = 1; list && i <= list->Size(); ++i)
    edges.emplace_back(QORBaseUnknown_var((*list)[i]));
  return edges;
}

/// The modeler wire of the count curves, or null; the operator is removed before returning.
QORBody_var SewCurves(QORGeoFactory* container, int count, QORCurve* const* curves,
                      const QORCrvLimits* limits, const short* orientations) {
  QORSoftwareConfiguration_var configuration =
      QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
  QORTopData_var data = QORTopData_var::Adopt(new QORTopData(configuration.Ptr()));
  QORTopWire* wire =
      QORPGMCreateTopWire(container, data.Ptr(), count, curves, limits, orientations);
  if (!wire)
    return QORBody_var();
  QORBody_var body;
  // A failed run leaves body null, which the caller treats like a missing wire. The result has to
  // be fetched before Remove takes the operator away.
  if (wire->Run() == QORRunOk)
    body = wire->GetResult();
  wire->Remove();
  return body;
}
} // namespace

QORPartImportedWire::QORPartImportedWire() {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedWire");
}

QORPartImportedWire::~QORPartImportedWire() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedWire");
}

QORListValQORBaseUnknown_var*
QORPartImportedWire::CreateInBrastin(QORBaseUnknown_var& input, QORPartInterface* documentEngine) {
  if (!documentEngine)
    return nullptr;
  // These four are declared outside the try block so that the catch can still drop whatever was
  // made. curves gathers the results of all edges, made holds those of the current edge.
  QORListValQORBaseUnknown_var* curves = nullptr;
  QORListValQORBaseUnknown_var* made = nullptr;
  QORGeoFactory_var container;
  QORBody_var body;
  // What the road made and hands to nobody goes from the container with the lists.
  auto dropAll = [&]() {
    // Each pointer is cleared once dropped, because dropAll can run twice: the missing-container
    // branch calls it and then throws into the catch below, which calls it again.
    RemoveList(made);
    made = nullptr;
    RemoveList(curves);
    curves = nullptr;
    if (body && container)
      container->Remove(body.Ptr());
    body = nullptr;
  };
  try {
    QORIExchangeProperty_var property(input);
    PartTracePut(2, "Create Wire in Part : \n");
    if (property) {
      // The info text is handed over to this method, which frees it with free; the name is read
      // when there is no such text.
      if (char* info = property->GetInfo()) {
        PartTracePrint(4, "Wire to create in Part : %s \n", info);
        std::free(info);
      } else {
        QORUnicodeString name;
        property->GetName(name);
        PartTracePrint(4, "Wire to create in Part : %s \n", name.ConvertToChar());
      }
    }

    bool isLoop = false;
    const std::vector<QORBaseUnknown_var> edges = EdgesOf(input, isLoop);
    for (std::size_t k = 0; k < edges.size(); ++k) {
      const int i = static_cast<int>(k) + 1;
      PartTracePrint(6, "Number of Curve from Composite Curve to create in Part : %d \n", i);
      QORIExchangeEdge_var edge(edges[k]);
      if (!edge)
        continue;
      QORIExchangeCurve_var curve = edge->GetCurve();
      QORIExchangeElement_var importer;
      // The document engine is asked first, by curve type; the static mapping is tried when it
      // gives nothing, as with the base engine, whose CreateOutputElement returns an empty handle.
      if (curve) {
        IID type{};
        if (SUCCEEDED(curve->GetCurveType(&type)))
          importer = documentEngine->CreateOutputElement(type);
        if (!importer)
          if (const QORExchangeMapping* mapping = StaticMapping())
            importer = QORIExchangeElement_var(mapping->Construct(curve.Ptr()).Ptr());
      }
      // An edge without a curve ends here too. One curve without an importer gives up the whole
      // input, including the curves already made from earlier edges.
      if (!importer) {
        PartTracePut(6, "Type of considered Curve is not known \n");
        PutResult(input.Ptr(), nullptr, QORPartStatus::kNotSupportedOther);
        dropAll();
        return nullptr;
      }
      auto* curveImporter = dynamic_cast<QORPartImportedElement*>(importer.GetImpl());
      if (!curveImporter) {
        PartTracePut(6, "Type of considered Curve is not supported \n");
        PutResult(input.Ptr(), nullptr, QORPartStatus::kNotSupportedOther);
        dropAll();
        return nullptr;
      }
      // The curve importers read the curve itself: an edge is handed over only when it answers
      // as its own curve.
      QORBaseUnknown_var curveInput(curve);
      if (isLoop && QORIExchangeCurve_var(edges[k]))
        curveInput = edges[k];
      made = curveImporter->CreateInBrastin(curveInput, documentEngine);
      // One exchange curve may yield several modeler curves; they are appended in edge order, and
      // a null entry is skipped without stopping the import.
      for (int j = 1; made && j <= made->Size(); ++j) {
        QORBaseUnknown_var object = (*made)[j];
        if (!object) {
          PartTracePut(6, "Considered Curve from Composite Curve not created in Part \n");
          continue;
        }
        if (!curves)
          curves = new QORListValQORBaseUnknown_var;
        curves->Append(object);
      }
      if (made) {
        // The list itself goes here, while its objects live on through curves, which took them one
        // by one.
        made->RemoveAll();
        delete made;
        made = nullptr;
      }
    }

    if (isLoop && curves) {
      container = documentEngine->GetGeometricContainer();
      if (!container) {
        if (_ExchangeErr)
          _ExchangeErr->PutMsg(kKeyNoContainer, QORPartCatalog::kImport);
        dropAll();
        (new QORPartError)->Throw(kSourceFile, kLineNoContainer);
      }
      const int n = curves->Size();
      if (n > 0) {
        // Sized for the case where all n curves are usable; count tells how many entries were
        // filled. With 4 curves of which 3 are usable, SewCurves is given count 3 and reads no
        // further.
        std::vector<QORCurve*> valid(static_cast<std::size_t>(n), nullptr);
        std::vector<QORCrvLimits> limits(static_cast<std::size_t>(n));
        std::vector<short> orientations(static_cast<std::size_t>(n), 1);
        int count = 0;
        const double tolerance = container->GetResolution();
        const int status = GetValidCurvesWithOriFromList(curves, n, tolerance, valid.data(), count,
                                                         limits.data(), orientations.data());
        // With no usable curve, or no chain among them, body stays null and the loop is answered
        // as separate curves.
        if (count > 0 && status != QORMMMChainNoWire)
          body =
              SewCurves(container.Ptr(), count, valid.data(), limits.data(), orientations.data());
      }
      // An infinite body is not accepted as the loop's wire: it is removed from the container
      // below and the separate curves are answered.
      if (body && QORTopBodyTools::GetInfinite(body.Ptr()) == 0) {
        RemoveList(curves);
        curves = nullptr;
        PartTracePut(1, "On a associe un Wire a l'ensemble des courbes ... ");
        PutResult(input.Ptr(), body.Ptr(), QORPartStatus::kCreated);
        auto* list = new QORListValQORBaseUnknown_var;
        list->Append(QORBaseUnknown_var(body.Ptr()));
        return list;
      }
      if (body) {
        container->Remove(body.Ptr());
        body = nullptr;
      }
    }
    // Reached by standalone wires, by loops that gave no usable body, and by inputs that gave no
    // curve at all, for which the answer is null.
    PutResult(input.Ptr(), nullptr, -1);
    QORListValQORBaseUnknown_var* answer = curves;
    curves = nullptr;
    return answer;
  } catch (...) {
    // The error is taken first and thrown on after the cleanup, so the caller receives it with
    // nothing left behind by this import.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    if (!container)
      container = documentEngine->GetGeometricContainer();
    dropAll();
    error->Throw(kSourceFile, kLineCaught);
  }
}

QORIExchangeElement_var CreateImportedWireInstance() {
  QORPartImportedWire* importer = new (std::nothrow) QORPartImportedWire;
  if (!importer)
    return QORIExchangeElement_var();
  // The handle takes its own reference, so the one from construction is released and the handle is
  // left as the sole owner.
  QORIExchangeElement_var handle(importer);
  importer->Release();
  return handle;
}
