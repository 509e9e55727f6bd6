// What a VRAX file holds, read through the module's VRAX input document and printed for people.
#include "QORHostVRAXInfo.h"

#include "QORBody.h"
#include "QORDictionary.h"
#include "QORDomain.h"
#include "QORError.h"
#include "QORExchangeInterfaceIds.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORGeoFactory.h"
#include "QORHostHandler.h"
#include "QORIExchangeBody.h"
#include "QORIExchangeBoundaryRepresentation.h"
#include "QORIExchangeInputDocument.h"
#include "QORIExchangeInterface.h"
#include "QORIExchangeOutputDocument.h"
#include "QORIExchangeRepresentation.h"

#include <memory>
#include <new>
#include <ostream>

namespace {
constexpr const char* kVRAXLateType = "VRAX";
constexpr const char* kBoundaryRepresentation = "BoundaryRepresentation";

// The components start at -1, so an object that leaves them untouched reads as "colour none". Only
// r is tested: 0 0 0 is still printed as a colour.
void PrintColour(const QORIHRXObject* object, std::ostream& out) {
  int r = -1, g = -1, b = -1;
  object->GetDebugColor(r, g, b);
  if (r < 0)
    out << "colour none";
  else
    out << "colour " << r << ' ' << g << ' ' << b;
}

void PrintBody(const QORBody& body, bool answersExchangeBody, std::ostream& out) {
  out << "  body tag " << body.GetPersistentTag() << " \"" << body.GetName() << "\" dimension "
      << body.GetDimension() << ", ";
  PrintColour(&body, out);
  out << ", " << (body.IsNoShow() ? "hidden" : "shown") << ", exchange body "
      << (answersExchangeBody ? "answered" : "not answered") << '\n';

  // Indexed by cell dimension, 0 for vertices up to 3 for volumes, so the order must not change.
  static const char* const kCellNames[] = {"vertices", "edges", "faces", "volumes"};
  QORListPtrQORCell cells;
  out << "    cells:";
  // Runs from volumes down to vertices. The figure printed is what GetCells returns; the list is
  // only there because the call needs one.
  for (int dimension = 3; dimension >= 0; --dimension)
    out << ' ' << body.GetCells(dimension, cells) << ' ' << kCellNames[dimension];
  out << '\n';
  for (int i = 1; i <= body.GetNumberOfDomains(); ++i) {
    const QORDomain* domain = body.GetDomain(i);
    // A missing domain is skipped without renumbering: if domain 2 is null, the rows read 1, 3.
    if (!domain)
      continue;
    out << "    domain " << i << " tag " << domain->GetPersistentTag() << " dimension "
        << domain->GetDimension() << ": " << domain->GetNumberOfCells() << " cells"
        << (domain->IsClosed() ? ", closed" : "") << '\n';
  }
}
} // namespace

// Returns 0 when the listing is complete and 1 otherwise. Failures found before the heading leave
// out untouched, while an exception during the listing can leave part of it printed.
int QORHostPrintVRAXFile(const char* fileName, std::ostream& out, std::ostream& err) {
  void* made = nullptr;
  if (FAILED(QORCreateLateTypeObject(kVRAXLateType, IID_QORIExchangeInputDocument, &made)) ||
      !made) {
    err << "paxdrel: the module offers no VRAX document\n";
    return 1;
  }
  QORIExchangeInputDocument_var input =
      QORIExchangeInputDocument_var::Adopt(static_cast<QORIExchangeInputDocument*>(made));
  const char* name = fileName ? fileName : "";
  // A null name was turned into an empty one above, so both end here and the later messages can
  // print name.
  if (!*name) {
    err << "paxdrel: no VRAX file named (the file name is empty)\n";
    return 1;
  }
  // The document says why a load failed through its external handler, which it takes through
  // its output interface (the same object answers both).
  QOR_var<QORHostHandler> handler = QOR_var<QORHostHandler>::Adopt(new QORHostHandler);
  // asOutput lives only for this statement, but the handler is also held by the outer pointer,
  // which is read if the load fails.
  if (QORIExchangeOutputDocument_var asOutput{input})
    asOutput->SetExternalHandler(handler.Ptr());
  try {
    const HRESULT loaded = input->LoadInputFile(name);
    // Anything but S_OK counts as a failure, even another success code. The reason is picked in
    // order: lack of memory, then the handler's first error, then a general text when the handler
    // heard nothing.
    if (loaded != S_OK) {
      err << "paxdrel: cannot read " << name << ": "
          << (loaded == E_OUTOFMEMORY         ? std::string("not enough memory to load it")
              : handler->FirstError().empty() ? std::string("not a readable VRAX file")
                                              : handler->FirstError())
          << '\n';
      return 1;
    }
    QORIExchangeInterface_var document(input);
    QORListValQORBaseUnknown_var* elements = document ? document->GetListOfElements() : nullptr;
    if (!elements) {
      err << "paxdrel: the VRAX document of " << name << " lists no elements\n";
      return 1;
    }

    // The bodies as the exchange sees them, to tell whether each one answers QORIExchangeBody.
    std::unique_ptr<QORListValQORIExchangeBody_var> exchangeBodies;
    QORIExchangeRepresentation_var representation;
    // This step is optional. If the representation or its boundary interface is not available,
    // exchangeBodies stays empty and the bodies are listed as "not answered". The unique_ptr
    // deletes the list that GetBodies returns.
    if (input->GetRepresentation(kBoundaryRepresentation, representation) == S_OK) {
      QORIExchangeBoundaryRepresentation_var boundary(representation);
      if (boundary)
        exchangeBodies.reset(boundary->GetBodies(0));
    }

    out << "VRAX file " << name << '\n';
    double resolution = 0.0;
    int bodyCount = 0;
    // A first pass, because the resolution and the body count are printed ahead of the bodies.
    // When several elements have a container, the last one's resolution is kept.
    for (int i = 1; i <= elements->Size(); ++i) {
      QORIHRXObject_var object((*elements)[i]);
      if (object && object->GetContainer())
        resolution = object->GetContainer()->GetResolution();
      // The temporary pointer is a type test: it is empty when the element is not a body.
      if (QORBody_var((*elements)[i]))
        ++bodyCount;
    }
    // No line is printed while the resolution is still 0, as when no element has a container.
    if (resolution > 0.0)
      out << "Resolution: " << resolution << '\n';
    int progressCount = 0;
    if (document->GetNbOfAllElements(progressCount) == S_OK)
      out << "Elements: " << elements->Size() << " (progress count " << progressCount << ")\n";

    out << "Bodies: " << bodyCount << '\n';
    for (int i = 1; i <= elements->Size(); ++i) {
      QORBody_var body((*elements)[i]);
      if (!body)
        continue;
      // Entry i of the exchange list is read for element i. The size test comes before the access,
      // so an element past the end of a shorter list counts as not answered.
      const bool answered =
          exchangeBodies && i <= exchangeBodies->Size() && !(*exchangeBodies)[i].IsNull();
      PrintBody(*body, answered, out);
    }

    // With 7 elements of which 5 are bodies, this prints 2.
    out << "Free geometry: " << elements->Size() - bodyCount << '\n';
    for (int i = 1; i <= elements->Size(); ++i) {
      QORIHRXObject_var object((*elements)[i]);
      // Bodies were listed above, so they are passed over here, as are elements that do not answer
      // QORIHRXObject.
      if (!object || QORBody_var((*elements)[i]))
        continue;
      out << "  " << object->IsA() << " tag " << object->GetPersistentTag() << ", ";
      PrintColour(object, out);
      out << '\n';
    }
    input->Close();
  } catch (const std::bad_alloc&) {
    err << "paxdrel: cannot read " << name << ": not enough memory\n";
    return 1;
  } catch (...) {
    // Reads the exception in flight, so it belongs inside this block; name was set before the try
    // and can still be printed.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    err << "paxdrel: cannot read " << name << ": " << QORHostReason(error->GetNLSDiagnostic().Std())
        << '\n';
    return 1;
  }
  return 0;
}
