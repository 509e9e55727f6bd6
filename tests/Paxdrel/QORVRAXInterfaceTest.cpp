// The VRAX document: made through the dictionary for "VRAX", its five interfaces reaching its
// operations, its simple answers, its output and input initialisations and its element lists.
#include "QORVRAXTestSupport.h"

#include "QORCartesianPoint.h"
#include "QORDXExchangeOptions.h"
#include "QORDXImportGeomOptions.h"
#include "QORDocument.h"
#include "QOREnvironment.h"
#include "QORExchangeInterfaceIds.h"
#include "QORHRXDebug.h"
#include "QORHRXRootContainer.h"
#include "QORIExchangeBody.h"
#include "QORIExchangeElement.h"
#include "QORIExchangeOptions.h"
#include "QORObjectAllocator.h"
#include "QORPartNames.h"
#include "QORPartPLYXOptions.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// --- Every operation of the five interfaces reaches its document operation ----------------------

// An answer no operation of the document gives by itself, so that a call that reached the
// recording document is told apart from one that did not.
constexpr HRESULT kMarker = 0x2A;

// A VRAX document that records which of its operations a call reached. The TIEs of the five
// interfaces serve it like any VRAX document (it is of the class, so the dictionary's entries of
// QORVRAXInterface answer for it).
class QORRecordingVRAX : public QORVRAXInterface {
public:
  // Labels of the operations reached, in call order. The test empties it before each call, so what
  // it holds afterwards belongs to that call alone.
  std::vector<std::string> calls;
  // Its address serves as the marker for operations that return a list, since they cannot return
  // kMarker.
  QORListValQORBaseUnknown_var elements;

  // Notes the label and gives back kMarker, so an operation returning an HRESULT needs one line to
  // leave both proofs: the label shows where the call arrived, and the value shows that the answer
  // travelled back. Labels must match the "reached" texts of TieCalls letter for letter.
  HRESULT Record(const char* operation) {
    calls.push_back(operation);
    return kMarker;
  }

  // Overloads share a name, so their labels spell out the parameters. Without that, a TIE that
  // forwarded to the wrong overload would go unnoticed.
  HRESULT InitializeAsInput(QORDocument*) override { return Record("InitializeAsInput(document)"); }
  HRESULT InitializeAsInput(const QORUnicodeString&, const QORUnicodeString&) override {
    return Record("InitializeAsInput(name, extension)");
  }
  HRESULT InitializeAsInput(const QORUnicodeString&) override {
    return Record("InitializeAsInput(name)");
  }
  HRESULT InitializeAsOutput(QORDocument*) override {
    return Record("InitializeAsOutput(document)");
  }
  HRESULT InitializeAsOutput(const QORUnicodeString&) override {
    return Record("InitializeAsOutput(name)");
  }
  HRESULT InitializeMapping(QORExchangeMapping*) override { return Record("InitializeMapping"); }
  // One operation serves three interfaces: Close of the exchange, input and output interfaces all
  // arrive here, so three rows of TieCalls expect this label.
  HRESULT Close() override { return Record("Close"); }
  HRESULT Clean() override { return Record("Clean"); }
  QORListValQORBaseUnknown_var* GetListOfElements() override {
    Record("GetListOfElements");
    return &elements;
  }
  HRESULT GetNbOfAllElements(int&) override { return Record("GetNbOfAllElements"); }
  // Null is the only answer given here, and a call that never arrived could look the same. The
  // recorded label is what proves the call.
  char* GetInfo() override {
    Record("GetInfo");
    return nullptr;
  }
  QORUnicodeString GetDocName() override {
    Record("GetDocName");
    return "recorded";
  }
  QORDocument* GetDoc() override {
    Record("GetDoc");
    return nullptr;
  }
  QORIExchangeElement_var CreateOutputElement(const _GUID&) override {
    Record("CreateOutputElement(interface)");
    return nullptr;
  }
  // The interface passes this handle by value and the document takes it by const reference, which
  // is why the cast in TieCalls has a different parameter type from this override.
  QORIExchangeElement_var CreateOutputElement(const QORBaseUnknown_var&) override {
    Record("CreateOutputElement(element)");
    return nullptr;
  }
  // Serves GetProductName of QORIExchangeInterface only. The input interface has an operation of
  // the same name, which arrives at GetInputProductName instead.
  HRESULT GetProductName(QORUnicodeString&) override { return Record("GetProductName"); }
  HRESULT SetProductName(const QORUnicodeString&) override { return Record("SetProductName"); }
  HRESULT Initialize() override { return Record("Initialize"); }
  HRESULT Import(QORIExchangeInputDocument*) override { return Record("Import"); }

  // "own N" labels are plain tags for telling operations apart. N is not the position in an
  // interface: "own 10", for example, is operation 4 of the input document.
  HRESULT InterfaceReserved18(void*) override { return Record("own 1"); }
  HRESULT LoadInputFile(QORUnicodeString) override { return Record("LoadInputFile"); }
  HRESULT SetConversionOptions(const char*, const char*) override {
    return Record("SetConversionOptions");
  }
  HRESULT OutputDocumentReserved3() override { return Record("own 4"); }
  HRESULT SaveOutputFile(QORUnicodeString*) override { return Record("SaveOutputFile"); }
  HRESULT InputDocumentReserved6() override { return Record("own 6"); }
  HRESULT SetExternalHandler(QORBaseUnknown*) override { return Record("SetExternalHandler"); }
  HRESULT GetRepresentation(const QORUnicodeString&, QORIExchangeRepresentation_var&) override {
    return Record("GetRepresentation");
  }
  HRESULT GetFileName(QORUnicodeString&) override { return Record("GetFileName"); }
  HRESULT InputDocumentReserved4() override { return Record("own 10"); }
  HRESULT GetInputProductName(QORUnicodeString&) override { return Record("own 11"); }
  HRESULT InputDocumentReserved8() override { return Record("own 12"); }
  HRESULT GetRepresentationType(QORUnicodeString&) override {
    return Record("GetRepresentationType");
  }
  HRESULT GetInputDocument(QORIExchangeInputDocument_var&) override {
    return Record("GetInputDocument");
  }
  QORListValQORIExchangeBody_var* GetBodies(int) override {
    Record("GetBodies");
    return nullptr;
  }
  // Returns the same list as GetListOfElements, so the address alone does not tell the two apart.
  // The label does.
  QORListValQORBaseUnknown_var* GetGeometricalElements(int) override {
    Record("GetGeometricalElements");
    return &elements;
  }
};

// The five interfaces of one document.
struct QORDocumentTies {
  // Each handle queries the document for its own interface, so a handle is null when the
  // dictionary has no TIE for that interface. The handles hold references, so this object has to
  // go before the document can be destroyed.
  explicit QORDocumentTies(QORBaseUnknown* document)
      : exchange(document), input(document), output(document), representation(document),
        boundary(document) {}
  QORIExchangeInterface_var exchange;
  QORIExchangeInputDocument_var input;
  QORIExchangeOutputDocument_var output;
  QORIExchangeRepresentation_var representation;
  QORIExchangeBoundaryRepresentation_var boundary;
};

// The slot of a virtual operation, read from its member-function pointer (Itanium C++ ABI: a
// virtual member pointer holds 1 + the byte offset of its table entry); -1 for another pointer.
template <class F, class C>
std::ptrdiff_t SlotOf(F C::*member) {
  // The two words of a member-function pointer in this ABI: the function address or encoded table
  // offset, and the adjustment of the object pointer. Only the first is used.
  struct Representation {
    std::uintptr_t pointer;
    std::ptrdiff_t adjustment;
  };
  // Stops the build on a compiler whose member pointers have another size, where the copy below
  // would read the wrong bytes.
  static_assert(sizeof(member) == sizeof(Representation), "Itanium member-function pointer");
  Representation representation;
  // The bytes are copied because a member pointer cannot be cast to an integer.
  std::memcpy(&representation, &member, sizeof representation);
  // An odd value marks a virtual operation. A non-virtual one holds a plain function address,
  // which is even, and has no slot.
  if ((representation.pointer & 1u) == 0)
    return -1;
  // Takes off the marking 1 and divides the byte offset by the size of a table entry. With 8-byte
  // pointers, a value of 17 gives (17 - 1) / 8 = slot 2.
  return static_cast<std::ptrdiff_t>((representation.pointer - 1) / sizeof(void*));
}

// One row of the walk over the interfaces. It holds both what can be read without a call, the
// slot, and what only a call can show, the operation reached and the returned answer.
struct QORTieCall {
  const char* interfaceName;
  int operation;       // 1-based, in the interface's own order
  std::ptrdiff_t slot; // the table slot of the member called
  const char* reached; // the document operation it must reach
  // Makes the call; true when the answer the document gave came back through the TIE.
  std::function<bool(QORDocumentTies&, QORRecordingVRAX&)> call;
};

using D = QORIExchangeInterface;
using In = QORIExchangeInputDocument;
using Out = QORIExchangeOutputDocument;
using R = QORIExchangeRepresentation;
using B = QORIExchangeBoundaryRepresentation;

// Rows of one interface stand together and in the order of its operations, because the test checks
// that the numbers rise by one and restarts at a new interface name. A new operation needs its row
// at its own place, and the total checked by the test has to grow with it.
const std::vector<QORTieCall>& TieCalls() {
  // Static, so the lambdas can use it without a capture and it still exists when they run after
  // this function has returned.
  static const QORUnicodeString name = "part";
  static const std::vector<QORTieCall> calls = {
      {"QORIExchangeInterface", 1,
       SlotOf(static_cast<HRESULT (D::*)(QORDocument*)>(&D::InitializeAsInput)),
       "InitializeAsInput(document)",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         // The cast selects the overload that takes a QORDocument. The casts on the member
         // pointers do the same for SlotOf, which could not otherwise tell which overload is
         // meant.
         return t.exchange->InitializeAsInput(static_cast<QORDocument*>(nullptr)) == kMarker;
       }},
      {"QORIExchangeInterface", 2,
       SlotOf(static_cast<HRESULT (D::*)(const QORUnicodeString&, const QORUnicodeString&)>(
           &D::InitializeAsInput)),
       "InitializeAsInput(name, extension)",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         return t.exchange->InitializeAsInput(name, "VRAX") == kMarker;
       }},
      {"QORIExchangeInterface", 3,
       SlotOf(static_cast<HRESULT (D::*)(const QORUnicodeString&)>(&D::InitializeAsInput)),
       "InitializeAsInput(name)",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         return t.exchange->InitializeAsInput(name) == kMarker;
       }},
      {"QORIExchangeInterface", 4,
       SlotOf(static_cast<HRESULT (D::*)(QORDocument*)>(&D::InitializeAsOutput)),
       "InitializeAsOutput(document)",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         return t.exchange->InitializeAsOutput(static_cast<QORDocument*>(nullptr)) == kMarker;
       }},
      {"QORIExchangeInterface", 5,
       SlotOf(static_cast<HRESULT (D::*)(const QORUnicodeString&)>(&D::InitializeAsOutput)),
       "InitializeAsOutput(name)",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         return t.exchange->InitializeAsOutput(name) == kMarker;
       }},
      {"QORIExchangeInterface", 6, SlotOf(&D::InitializeMapping), "InitializeMapping",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         return t.exchange->InitializeMapping(nullptr) == kMarker;
       }},
      {"QORIExchangeInterface", 7, SlotOf(&D::Close), "Close",
       [](QORDocumentTies& t, QORRecordingVRAX&) { return t.exchange->Close() == kMarker; }},
      {"QORIExchangeInterface", 8, SlotOf(&D::Clean), "Clean",
       [](QORDocumentTies& t, QORRecordingVRAX&) { return t.exchange->Clean() == kMarker; }},
      {"QORIExchangeInterface", 9, SlotOf(&D::GetListOfElements), "GetListOfElements",
       [](QORDocumentTies& t, QORRecordingVRAX& doc) {
         // Compares addresses: the very list of the recording document must come back, not a copy
         // of it.
         return t.exchange->GetListOfElements() == &doc.elements;
       }},
      {"QORIExchangeInterface", 10, SlotOf(&D::GetNbOfAllElements), "GetNbOfAllElements",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         int count = 0;
         return t.exchange->GetNbOfAllElements(count) == kMarker;
       }},
      {"QORIExchangeInterface", 11, SlotOf(&D::GetInfo), "GetInfo",
       [](QORDocumentTies& t, QORRecordingVRAX&) { return t.exchange->GetInfo() == nullptr; }},
      {"QORIExchangeInterface", 12, SlotOf(&D::GetDocName), "GetDocName",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         return t.exchange->GetDocName() == "recorded";
       }},
      {"QORIExchangeInterface", 13, SlotOf(&D::GetDoc), "GetDoc",
       [](QORDocumentTies& t, QORRecordingVRAX&) { return t.exchange->GetDoc() == nullptr; }},
      {"QORIExchangeInterface", 14,
       SlotOf(static_cast<QORIExchangeElement_var (D::*)(const IID&)>(&D::CreateOutputElement)),
       "CreateOutputElement(interface)",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         // A null importer alone would not prove anything, so this row relies on the label that
         // the test compares afterwards.
         return t.exchange->CreateOutputElement(IID_QORIExchangeFace).IsNull();
       }},
      {"QORIExchangeInterface", 15,
       SlotOf(static_cast<QORIExchangeElement_var (D::*)(QORBaseUnknown_var)>(
           &D::CreateOutputElement)),
       "CreateOutputElement(element)",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         return t.exchange->CreateOutputElement(QORBaseUnknown_var()).IsNull();
       }},
      {"QORIExchangeInterface", 16, SlotOf(&D::GetProductName), "GetProductName",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         QORUnicodeString product;
         return t.exchange->GetProductName(product) == kMarker;
       }},
      {"QORIExchangeInterface", 17, SlotOf(&D::SetProductName), "SetProductName",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         return t.exchange->SetProductName("product") == kMarker;
       }},
      {"QORIExchangeInterface", 18, SlotOf(&D::InterfaceReserved18), "own 1",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         return t.exchange->InterfaceReserved18(nullptr) == kMarker;
       }},

      {"QORIExchangeInputDocument", 1, SlotOf(&In::LoadInputFile), "LoadInputFile",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         return t.input->LoadInputFile("part.VRAX") == kMarker;
       }},
      {"QORIExchangeInputDocument", 2, SlotOf(&In::GetRepresentation), "GetRepresentation",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         QORIExchangeRepresentation_var representation;
         return t.input->GetRepresentation("BoundaryRepresentation", representation) == kMarker;
       }},
      {"QORIExchangeInputDocument", 3, SlotOf(&In::GetFileName), "GetFileName",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         QORUnicodeString file;
         return t.input->GetFileName(file) == kMarker;
       }},
      {"QORIExchangeInputDocument", 4, SlotOf(&In::InputDocumentReserved4), "own 10",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         return t.input->InputDocumentReserved4() == kMarker;
       }},
      {"QORIExchangeInputDocument", 5, SlotOf(&In::GetProductName), "own 11",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         QORUnicodeString product;
         // The input document's product name and that of QORIExchangeInterface are separate
         // operations of the document. This row expects "own 11", while operation 16 of the
         // exchange interface expects "GetProductName".
         return t.input->GetProductName(product) == kMarker;
       }},
      {"QORIExchangeInputDocument", 6, SlotOf(&In::InputDocumentReserved6), "own 6",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         return t.input->InputDocumentReserved6() == kMarker;
       }},
      {"QORIExchangeInputDocument", 7, SlotOf(&In::Close), "Close",
       [](QORDocumentTies& t, QORRecordingVRAX&) { return t.input->Close() == kMarker; }},
      {"QORIExchangeInputDocument", 8, SlotOf(&In::InputDocumentReserved8), "own 12",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         return t.input->InputDocumentReserved8() == kMarker;
       }},

      {"QORIExchangeOutputDocument", 1, SlotOf(&Out::Initialize), "Initialize",
       [](QORDocumentTies& t, QORRecordingVRAX&) { return t.output->Initialize() == kMarker; }},
      {"QORIExchangeOutputDocument", 2, SlotOf(&Out::SetConversionOptions), "SetConversionOptions",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         return t.output->SetConversionOptions("a", "b") == kMarker;
       }},
      {"QORIExchangeOutputDocument", 3, SlotOf(&Out::OutputDocumentReserved3), "own 4",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         return t.output->OutputDocumentReserved3() == kMarker;
       }},
      {"QORIExchangeOutputDocument", 4, SlotOf(&Out::Import), "Import",
       [](QORDocumentTies& t, QORRecordingVRAX&) { return t.output->Import(nullptr) == kMarker; }},
      {"QORIExchangeOutputDocument", 5, SlotOf(&Out::SaveOutputFile), "SaveOutputFile",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         QORUnicodeString file = "part.VRAX";
         return t.output->SaveOutputFile(&file) == kMarker;
       }},
      {"QORIExchangeOutputDocument", 6, SlotOf(&Out::Close), "Close",
       [](QORDocumentTies& t, QORRecordingVRAX&) { return t.output->Close() == kMarker; }},
      {"QORIExchangeOutputDocument", 7, SlotOf(&Out::SetExternalHandler), "SetExternalHandler",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         return t.output->SetExternalHandler(nullptr) == kMarker;
       }},

      {"QORIExchangeRepresentation", 1, SlotOf(&R::GetRepresentationType), "GetRepresentationType",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         QORUnicodeString type;
         return t.representation->GetRepresentationType(type) == kMarker;
       }},
      {"QORIExchangeRepresentation", 2, SlotOf(&R::GetInputDocument), "GetInputDocument",
       [](QORDocumentTies& t, QORRecordingVRAX&) {
         QORIExchangeInputDocument_var document;
         return t.representation->GetInputDocument(document) == kMarker;
       }},

      {"QORIExchangeBoundaryRepresentation", 1, SlotOf(&B::GetBodies), "GetBodies",
       [](QORDocumentTies& t, QORRecordingVRAX&) { return t.boundary->GetBodies(0) == nullptr; }},
      {"QORIExchangeBoundaryRepresentation", 2, SlotOf(&B::GetGeometricalElements),
       "GetGeometricalElements",
       [](QORDocumentTies& t, QORRecordingVRAX& doc) {
         return t.boundary->GetGeometricalElements(0) == &doc.elements;
       }},
  };
  return calls;
}

class QORVRAXInterfaceTest : public QORVRAXTest {};

// A valid VRAX file holding a box and a point, written by the modeler itself (so that the input
// road does not depend on the document's own writing).
std::string WriteSampleFile(const std::string& path) {
  // Adopt takes over the reference that the creating function returns, so the handle does not add
  // a second one. The container has no document around it.
  QORGeoFactory_var container =
      QORGeoFactory_var::Adopt(HRXCreateRootContainer(nullptr, "QORGeoFactory", 0.001));
  // The box and the point are the two root objects of the file, and the input test expects exactly
  // these two after loading.
  QORBody* box = QORMakeBoxBody(container.Ptr());
  box->PutDebugColor(15, 8, 0);
  container->CreateCartesianPoint(1.0, 2.0, 3.0);
  QORHRXDebug::GetHRXImplement()->Save(container.Ptr(), path.c_str());
  // Empties the container once the file is written, so its objects do not outlive this function.
  container->RemoveAll();
  return path;
}

std::string ReadBytes(const std::string& path) {
  // Binary mode keeps the bytes unchanged, and the stream-buffer iterators do not skip white space
  // as formatted reading would. A file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // when the function returns. An existing file is replaced.
  std::ofstream(path, std::ios::binary) << bytes;
}

// An importer whose creation information the test chooses.
class QORTestElement : public QORIExchangeElement {
public:
  // The answer and the information are chosen independently, so a test can also have an importer
  // that fails and still hands out an object.
  QORTestElement(HRESULT answer, bool withInfo) : _answer(answer), _withInfo(withInfo) {}
  QORBaseUnknown_var Create(QORBaseUnknown_var&, QORIExchangeInterface_var&) override {
    return nullptr;
  }
  HRESULT GetCreationInfo(QORBaseUnknown_var& info) override {
    // Without information, the caller's handle is left as it was passed in and is not set to null
    // here.
    if (_withInfo)
      info = QORBaseUnknown_var::Adopt(new QORDocument("made"));
    return _answer;
  }
  HRESULT SetCreationInfo(QORBaseUnknown_var) override { return E_NOINTERFACE; }

private:
  HRESULT _answer;
  bool _withInfo;
};

} // namespace

TEST_F(QORVRAXInterfaceTest, EveryInterfaceOperation_ReachesItsDocumentOperationInSlotOrder) {
  // Held by the reference that new gives it. The inner block lets the handles go first, and the
  // Release at the end then drops the last reference.
  auto* document = new QORRecordingVRAX;
  {
    QORDocumentTies ties(document);
    ASSERT_FALSE(ties.exchange.IsNull());
    ASSERT_FALSE(ties.input.IsNull());
    ASSERT_FALSE(ties.output.IsNull());
    ASSERT_FALSE(ties.representation.IsNull());
    ASSERT_FALSE(ties.boundary.IsNull());

    // The operations of an interface follow those of QORBaseUnknown in the table, and GetRefCount
    // stands for the last of the base. If GetRefCount sits in slot n, operation 1 must be in n + 1
    // and operation 18 in n + 18.
    const std::ptrdiff_t firstSlot = SlotOf(&QORBaseUnknown::GetRefCount) + 1;
    std::vector<std::string> expected;
    std::string interfaceName;
    int previous = 0;
    for (const QORTieCall& call : TieCalls()) {
      SCOPED_TRACE(std::string(call.interfaceName) + " operation " +
                   std::to_string(call.operation));
      // A new interface name starts the numbering again at 1.
      if (interfaceName != call.interfaceName) {
        interfaceName = call.interfaceName;
        previous = 0;
      }
      // Checks the test's own table: a row left out or out of place would otherwise go unseen,
      // since each row is correct when taken alone.
      EXPECT_EQ(call.operation, previous + 1) << "the table walks each interface in order";
      previous = call.operation;
      EXPECT_EQ(call.slot, firstSlot + call.operation - 1);
      document->calls.clear();
      EXPECT_TRUE(call.call(ties, *document)) << "the document's answer came back";
      // The whole list is compared, so a TIE that reached the right operation but called another
      // one as well fails too.
      EXPECT_EQ(document->calls, std::vector<std::string>{call.reached});
    }
    EXPECT_EQ(TieCalls().size(), 37u) << "18 + 8 + 7 + 2 + 2 operations";
  }
  document->Release();
}

TEST_F(QORVRAXInterfaceTest, Document_IsMadeForTheLateTypeVRAXWithItsTies) {
  {
    QORVRAXHandle document = QORMakeVRAXDocument();
    ASSERT_NE(document.Impl(), nullptr);
    EXPECT_TRUE(document->IsAKindOf("QORVRAXInterface"));
    EXPECT_STREQ(document->IsA(), "QORVRAXInterface");
    EXPECT_STREQ(QORVRAXInterface::MetaObject()->GetLateType(), "VRAX");
    EXPECT_EQ(QORVRAXInterface::MetaObject()->GetClassType(), QORClassDataExtension);
    EXPECT_TRUE(_traces.Has(1, "***** CONSTRUCTOR QORVRAXInterface *****"));

    // QORIExchangeInterface: a new TIE for every query; the four others reused.
    QORVRAXInterface* impl = document.Impl();
    // Two queries of the same document give two different interface pointers, yet GetImpl leads
    // from them to the one document. Code that wants to know whether two handles mean the same
    // document has to compare GetImpl here, not Ptr.
    QORIExchangeInterface_var first(impl), second(impl);
    ASSERT_FALSE(first.IsNull());
    EXPECT_NE(first.Ptr(), second.Ptr());
    EXPECT_EQ(first.GetImpl(), impl);
    EXPECT_EQ(first->GetMetaObject()->GetClassType(), QORClassTieReused);

    // The second handle of each pair is queried from another interface and not from the document.
    // An equal pointer shows that the query went through that interface to the document and found
    // the TIE that was already there.
    QORIExchangeInputDocument_var input(impl), inputAgain(first);
    QORIExchangeOutputDocument_var output(impl), outputAgain(input);
    QORIExchangeRepresentation_var representation(impl), representationAgain(output);
    QORIExchangeBoundaryRepresentation_var boundary(impl), boundaryAgain(representation);
    ASSERT_FALSE(input.IsNull() || output.IsNull() || representation.IsNull() || boundary.IsNull());
    EXPECT_EQ(input.Ptr(), inputAgain.Ptr());
    EXPECT_EQ(output.Ptr(), outputAgain.Ptr());
    EXPECT_EQ(representation.Ptr(), representationAgain.Ptr());
    EXPECT_EQ(boundary.Ptr(), boundaryAgain.Ptr());
    for (QORBaseUnknown* tie :
         {static_cast<QORBaseUnknown*>(input.Ptr()), static_cast<QORBaseUnknown*>(output.Ptr()),
          static_cast<QORBaseUnknown*>(representation.Ptr()),
          static_cast<QORBaseUnknown*>(boundary.Ptr())}) {
      EXPECT_EQ(tie->GetImpl(), impl);
      EXPECT_EQ(tie->GetMetaObject()->GetClassType(), QORClassTieReused);
    }
  }
  // The handles above are local to the block, so the document was destroyed at its closing brace
  // and the trace must exist by now.
  EXPECT_TRUE(_traces.Has(1, "***** CLEAN QORVRAXInterface *****")) << "the destruction's trace";
}

TEST_F(QORVRAXInterfaceTest, OwnReservedOperations_AnswerNotImplemented) {
  QORVRAXHandle document = QORMakeVRAXDocument();
  QORDocumentTies ties(document.Impl());
  // A value that no operation sets, so the comparison after the reserved calls shows that a
  // refused call left its out-parameter alone.
  QORUnicodeString product = "unchanged";
  EXPECT_EQ(ties.exchange->InterfaceReserved18(nullptr), E_NOTIMPL);
  EXPECT_EQ(ties.input->InputDocumentReserved4(), E_NOTIMPL);
  EXPECT_EQ(ties.input->GetProductName(product), E_NOTIMPL) << "a VRAX file keeps no product";
  EXPECT_EQ(ties.input->InputDocumentReserved6(), E_NOTIMPL);
  EXPECT_EQ(ties.input->InputDocumentReserved8(), E_NOTIMPL);
  EXPECT_EQ(ties.output->OutputDocumentReserved3(), E_NOTIMPL);
  EXPECT_EQ(product, "unchanged");
  // The document engine's own product name operations, through QORIExchangeInterface.
  EXPECT_EQ(ties.exchange->GetProductName(product), S_FALSE);
  // S_FALSE is a success code, so a caller that tests with SUCCEEDED sees success here, whereas
  // the input document's product name fails with E_NOTIMPL.
  EXPECT_EQ(ties.exchange->SetProductName("product"), S_FALSE);
  EXPECT_EQ(ties.output->Import(nullptr), E_INVALIDARG) << "the import needs an input";
  EXPECT_EQ(ties.boundary->GetGeometricalElements(0), nullptr) << "no free geometry offered";
  EXPECT_EQ(ties.exchange->InitializeAsOutput(static_cast<QORDocument*>(nullptr)), E_NOINTERFACE);
  EXPECT_EQ(ties.exchange->InitializeAsInput(QORUnicodeString("part")), E_FAIL)
      << "a name alone is the document engine's";
}

TEST_F(QORVRAXInterfaceTest, GetRepresentation_AnswersOnlyTheBoundaryRepresentation) {
  QORVRAXHandle document = QORMakeVRAXDocument();
  // Only lends its representation to the out-handle, so that an untouched handle can be told from
  // one that was set to null or to the document under test.
  QORVRAXHandle other = QORMakeVRAXDocument();
  QORIExchangeInputDocument_var input(document.Impl());
  struct Case {
    const char* name;
    HRESULT expected;
  };
  for (const Case& c :
       {Case{"ProductStructureRepresentation", E_FAIL}, Case{"", E_FAIL},
        Case{"boundaryrepresentation", E_FAIL}, Case{"BoundaryRepresentation ", E_FAIL},
        Case{"BoundaryRepresentation", S_OK}}) {
    SCOPED_TRACE(c.name);
    // A representation already in the handle shows whether the call touched it.
    QORIExchangeRepresentation_var representation(other.Impl());
    QORIExchangeRepresentation* before = representation.Ptr();
    // The name has to match exactly: other letter case, a trailing space and an empty name are all
    // refused with E_FAIL.
    EXPECT_EQ(input->GetRepresentation(c.name, representation), c.expected);
    if (c.expected != S_OK) {
      EXPECT_EQ(representation.Ptr(), before) << "the out-handle is left as it was";
      continue;
    }
    ASSERT_FALSE(representation.IsNull());
    EXPECT_EQ(representation.GetImpl(), document.Impl()) << "the document is its representation";
    QORUnicodeString type;
    EXPECT_EQ(representation->GetRepresentationType(type), S_OK);
    EXPECT_EQ(type, "BoundaryRepresentation");
    // Goes back from the representation to its input document and must arrive at the same object,
    // because one document plays both parts.
    QORIExchangeInputDocument_var back;
    EXPECT_EQ(representation->GetInputDocument(back), S_OK);
    EXPECT_EQ(back.GetImpl(), document.Impl());
    EXPECT_FALSE(QORIExchangeBoundaryRepresentation_var(representation).IsNull());
  }
}

TEST_F(QORVRAXInterfaceTest, Initialize_InstallsDefaultOptionsOnlyWhenTheFrameworkHasNone) {
  // The options belong to the process and not to a document, so the test is valid only if nothing
  // was installed before it.
  ASSERT_EQ(QORDXGetOptions(), nullptr);
  {
    QORVRAXHandle first = QORMakeVRAXDocument();
    QORVRAXHandle second = QORMakeVRAXDocument();
    EXPECT_EQ(QORIExchangeOutputDocument_var(first.Impl())->Initialize(), S_OK);
    // QORDXGetOptions hands out a reference, which Adopt takes over. A plain handle would add
    // another one, and the options would then never be freed.
    QORIExchangeOptions_var installed = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
    ASSERT_FALSE(installed.IsNull());
    EXPECT_TRUE(installed->IsAKindOf("QORPartPLYXOptions"));
    EXPECT_EQ(QORIExchangeOutputDocument_var(second.Impl())->Initialize(), S_OK);
    QORIExchangeOptions_var still = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
    EXPECT_EQ(still.Ptr(), installed.Ptr()) << "options already installed are kept";
    EXPECT_EQ(QORIExchangeOutputDocument_var(first.Impl())->Initialize(), S_OK) << "again";
  }
  // The handles on the options and both documents ended with the block, so this sees what remains
  // once no document is alive.
  EXPECT_EQ(QORDXGetOptions(), nullptr) << "the last document removes the options";

  // Options a host installed are the ones in use.
  auto* host = new QORDXExchangeOptions;
  QORDXSetOptions(host);
  {
    QORVRAXHandle document = QORMakeVRAXDocument();
    EXPECT_EQ(document->Initialize(), S_OK);
    QORIExchangeOptions_var installed = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
    EXPECT_EQ(installed.Ptr(), host);
  }
  // The options leave the framework before the test gives up its own reference, so the framework
  // is not left pointing to a freed object. This also gives the next test a clean start.
  QORDXSetOptions(nullptr);
  host->Release();
}

TEST_F(QORVRAXInterfaceTest, InitializeAsOutput_NamesTheFileAndMakesAnEmptyRootContainer) {
  QORVRAXHandle document = QORMakeVRAXDocument();
  // A name without extension: InitializeAsOutput adds ".VRAX" itself, so "part" becomes
  // "part.VRAX".
  const std::string base = _folder.File("part");
  EXPECT_EQ(document.document->InitializeAsOutput(QORUnicodeString(base)), S_OK);
  EXPECT_EQ(document.document->GetDocName(), base + ".VRAX");
  QORUnicodeString file;
  // The input interface reports the same name as GetDocName, since both ask the one document.
  EXPECT_EQ(QORIExchangeInputDocument_var(document.Impl())->GetFileName(file), S_OK);
  EXPECT_EQ(file, base + ".VRAX");
  QORGeoFactory_var container = document->GetGeometricContainer();
  ASSERT_FALSE(container.IsNull());
  EXPECT_DOUBLE_EQ(container->GetResolution(), 0.001);
  EXPECT_EQ(container->GetRootCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(base + ".VRAX")) << "nothing is written before Close";

  // A second initialisation replaces the name and the container, and closes the one it
  // replaces: a handle kept on it sees it emptied.
  container->CreateCartesianPoint(0, 0, 0);
  // Makes sure that the container holds something, as an empty one would pass the later check for
  // zero without having been closed.
  ASSERT_EQ(container->GetRootCount(), 1);
  EXPECT_EQ(document.document->InitializeAsOutput(QORUnicodeString(base + "2")), S_OK);
  EXPECT_EQ(document.document->GetDocName(), base + "2.VRAX");
  QORGeoFactory_var replaced = document->GetGeometricContainer();
  ASSERT_FALSE(replaced.IsNull());
  // The old container is still held by its handle, so the two addresses can be compared and the
  // old container can still be asked for its roots.
  EXPECT_NE(replaced.Ptr(), container.Ptr());
  EXPECT_EQ(container->GetRootCount(), 0) << "the replaced container was closed";
}

TEST_F(QORVRAXInterfaceTest, InitializeAsOutput_WithoutARootContainerFailsWithItsMessage) {
  QORVRAXHandle document = QORMakeVRAXDocument();
  // The root container is the first object the initialisation allocates.
  QORObjectAllocator::FailAfter(0);
  // The result is kept and checked later, because the allocator is still set to fail on this line.
  const HRESULT result = document.document->InitializeAsOutput(QORUnicodeString(_folder.File("p")));
  // Turns the failure off before the first check, so the checks and the following tests can
  // allocate again.
  QORObjectAllocator::FailAfter(-1);
  EXPECT_EQ(result, E_FAIL);
  EXPECT_TRUE(document->GetGeometricContainer().IsNull());
  EXPECT_EQ(_sink.Sink().CountKey("QORBrastinInterface.Msg.RootContainer"), 1)
      << "sent at message level 0 too";
  const std::vector<QORExchangeMessage> messages = _sink.Sink().GetMessages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().catalog, QORPartCatalog::kImport);
  // Render gives back the bare key when the catalogue has no sentence for it, so any other text
  // shows that the sentence was found.
  EXPECT_NE(QORExchangeErr::Render(messages.back()), "QORBrastinInterface.Msg.RootContainer")
      << "the catalogue has the sentence";
}

TEST_F(QORVRAXInterfaceTest, InputRoad_LoadsAValidFileAndOffersOneHandlePerObject) {
  const std::string path = WriteSampleFile(_folder.File("sample.VRAX"));
  QORVRAXHandle document = QORMakeVRAXDocument();
  QORDocumentTies ties(document.Impl());
  // Without a container the answer is a null list and not an empty one, so a caller has to test
  // the pointer before using it.
  EXPECT_EQ(ties.boundary->GetBodies(0), nullptr) << "no container yet";

  EXPECT_EQ(ties.input->LoadInputFile(path.c_str()), S_OK);
  EXPECT_EQ(document.document->GetDocName(), path);
  QORGeoFactory_var container = document->GetGeometricContainer();
  ASSERT_FALSE(container.IsNull());
  ASSERT_EQ(container->GetRootCount(), 2);

  // The caller owns the list that GetBodies returns, hence the unique_ptr. The list of
  // GetListOfElements is different: the document keeps that one.
  std::unique_ptr<QORListValQORIExchangeBody_var> bodies(ties.boundary->GetBodies(0));
  ASSERT_NE(bodies, nullptr);
  EXPECT_EQ(bodies->Size(), 2) << "one handle per object of the container";
  // The module's exported body class (which answers QORIExchangeBody for modeler bodies) does not
  // exist yet: until it does, every handle, the box's included, is null.
  for (int i = 1; i <= bodies->Size(); ++i)
    EXPECT_TRUE((*bodies)[i].IsNull()) << i;
  EXPECT_EQ(ties.boundary->GetGeometricalElements(0), nullptr);

  // The other two input initialisations load the same file.
  QORVRAXHandle byExtension = QORMakeVRAXDocument();
  const std::string stem = _folder.File("sample");
  // The name is given without its extension, and the document joins them with a dot: "sample" and
  // "VRAX" give sample.VRAX.
  EXPECT_EQ(byExtension.document->InitializeAsInput(QORUnicodeString(stem), "VRAX"), S_OK);
  EXPECT_EQ(byExtension.document->GetDocName(), path);
  EXPECT_FALSE(byExtension->GetGeometricContainer().IsNull());

  QORVRAXHandle byDocument = QORMakeVRAXDocument();
  auto* host = new QORDocument(path.c_str());
  EXPECT_EQ(byDocument.document->InitializeAsInput(host), S_OK);
  // The document hands back the host's own object and not a copy, so GetDoc can be compared by
  // address.
  EXPECT_EQ(byDocument.document->GetDoc(), host);
  EXPECT_EQ(byDocument.document->GetDocName(), path);
  EXPECT_FALSE(byDocument->GetGeometricContainer().IsNull());
  EXPECT_EQ(byDocument.document->InitializeAsInput(static_cast<QORDocument*>(nullptr)), E_FAIL);
  host->Release();
}

TEST_F(QORVRAXInterfaceTest, InputRoad_BadFilesFailWithoutAContainer) {
  const std::string valid = ReadBytes(WriteSampleFile(_folder.File("valid.VRAX")));
  // More than 64 bytes put the middle of the file at byte 32 or later, past the 32-byte header.
  // The halved file therefore has a whole header and a short payload, and the byte changed below
  // lies in the payload.
  ASSERT_GT(valid.size(), 64u);
  std::string flipped = valid;
  // Exclusive-or with a value other than zero changes the byte whatever it was, so the checksum is
  // sure to meet different data.
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5A);
  struct Case {
    const char* name;
    std::string bytes;  // written to the file; "missing" writes nothing
    std::string reason; // what the external handler is told
  };
  const std::vector<Case> cases = {
      {"missing", "", std::strerror(ENOENT)},
      {"empty", std::string(), "truncated header (0 of 32 bytes)"},
      {"truncated", valid.substr(0, valid.size() / 2), "truncated payload ("},
      {"header only", valid.substr(0, 16), "truncated header (16 of 32 bytes)"},
      {"corrupt", flipped, "corrupt (checksum mismatch)"},
      {"trailing bytes", valid + "x", "bytes after the payload"},
      {"not a VRAX file", "solid cube\nendsolid\n", "truncated header (20 of 32 bytes)"},
  };
  // Why the load failed reaches the handler (the caller's one line) as one error text.
  auto expectReason = [](QORRecordingHandler& handler, const std::string& reason) {
    // One text and no more: a failed load reports its reason once, even when several steps notice
    // it.
    ASSERT_EQ(handler.texts.size(), 1u);
    const std::string& text = handler.texts.front().text;
    EXPECT_EQ(text.rfind(" QORVRAXInterface::LoadRootContainer >> ERROR : ", 0), 0u) << text;
    EXPECT_NE(text.find(reason), std::string::npos) << text;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The index of the case numbers its file, from bad-0 to bad-6, so no case reads what an
    // earlier one wrote. The subtraction works only because c is a reference into the vector and
    // not a copy.
    const std::string stem = _folder.File(std::string("bad-") + std::to_string(&c - &cases[0]));
    const std::string path = stem + ".VRAX";
    // "missing" and "empty" both have no bytes, and the name alone tells them apart: one leaves no
    // file and the other a file of zero length.
    if (std::string(c.name) != "missing")
      WriteBytes(path, c.bytes);

    QORVRAXHandle load = QORMakeVRAXDocument();
    QORRecordingHandler* handler = new QORRecordingHandler;
    // The handler has to be set before the load, because the reason is sent while the load is
    // failing. The test keeps its own reference until the texts have been read.
    load->SetExternalHandler(handler);
    EXPECT_EQ(QORIExchangeInputDocument_var(load.Impl())->LoadInputFile(path.c_str()), E_FAIL);
    expectReason(*handler, c.reason);
    handler->Release();
    EXPECT_TRUE(load->GetGeometricContainer().IsNull());
    EXPECT_EQ(load->GetBodies(0), nullptr);

    // The other two input roads must refuse the same file, each with a new document so that no
    // state of the failed load helps or hinders it.
    QORVRAXHandle byExtension = QORMakeVRAXDocument();
    EXPECT_EQ(byExtension.document->InitializeAsInput(QORUnicodeString(stem), "VRAX"), E_FAIL);
    EXPECT_TRUE(byExtension->GetGeometricContainer().IsNull());

    QORVRAXHandle byDocument = QORMakeVRAXDocument();
    auto* host = new QORDocument(path.c_str());
    EXPECT_EQ(byDocument.document->InitializeAsInput(host), E_FAIL);
    host->Release();

    // Closing an input document that failed writes nothing, not even an empty file.
    EXPECT_EQ(load.document->Close(), S_OK);
    // Only the missing file can show that Close creates nothing. In the other cases the file was
    // there before.
    EXPECT_EQ(std::filesystem::exists(path), std::string(c.name) != "missing");
  }
  // A folder in place of the file.
  QORVRAXHandle folder = QORMakeVRAXDocument();
  QORRecordingHandler* handler = new QORRecordingHandler;
  folder->SetExternalHandler(handler);
  // The path exists but cannot be read as a file, so the reason is the system's EISDIR text and
  // not a complaint about the header.
  EXPECT_EQ(folder->LoadInputFile(_folder.Path().string().c_str()), E_FAIL);
  expectReason(*handler, std::strerror(EISDIR));
  handler->Release();
}

TEST_F(QORVRAXInterfaceTest, GetNbOfAllElements_CountsTwelvePerFaceOfEveryListedBody) {
  QORVRAXHandle document = QORMakeVRAXDocument();
  // Starts at a value that no count gives here, so the check after the failed call shows that
  // count was not written.
  int count = 5;
  EXPECT_EQ(document.document->GetNbOfAllElements(count), E_FAIL) << "no element list yet";
  EXPECT_EQ(count, 5);

  ASSERT_EQ(document.document->InitializeAsOutput(QORUnicodeString(_folder.File("part"))), S_OK);
  QORGeoFactory_var container = document->GetGeometricContainer();
  ASSERT_NE(QORMakeShellBody(container.Ptr(), 3), nullptr);
  ASSERT_NE(QORMakeShellBody(container.Ptr(), 4, 5.0), nullptr);
  ASSERT_NE(container->CreateCartesianPoint(9, 9, 9), nullptr);
  // Having a container with objects is not enough: the list is made by GetListOfElements, and the
  // count only reads it.
  EXPECT_EQ(document.document->GetNbOfAllElements(count), E_FAIL) << "the count makes no list";

  QORListValQORBaseUnknown_var* elements = document.document->GetListOfElements();
  ASSERT_NE(elements, nullptr);
  ASSERT_EQ(elements->Size(), 3);
  EXPECT_EQ(document.document->GetListOfElements(), elements) << "the list is kept";
  EXPECT_EQ(document.document->GetNbOfAllElements(count), S_OK);
  // Every listed object counts 1, and each face of a body adds 12. Two shells of 3 and 4 faces and
  // one point give 3 + 36 + 48 = 87.
  EXPECT_EQ(count, 3 + 12 * 3 + 12 * 4);

  // Clean frees the list; cleaning again is harmless.
  EXPECT_EQ(document.document->Clean(), S_OK);
  EXPECT_TRUE(_traces.Has(1, "***** CLEAN QORVRAXInterface *****"));
  EXPECT_EQ(document.document->Clean(), S_OK);
  // After Clean the document is back to having no list, so the count fails as it did at the start,
  // and the old elements pointer must not be used any more.
  EXPECT_EQ(document.document->GetNbOfAllElements(count), E_FAIL);
}

TEST_F(QORVRAXInterfaceTest, GetListOfElements_IsEmptyWithoutAContainer) {
  QORVRAXHandle document = QORMakeVRAXDocument();
  QORListValQORBaseUnknown_var* elements = document.document->GetListOfElements();
  // The list exists but is empty, so the count succeeds with 0. An empty list and no list are
  // different answers: the second makes GetNbOfAllElements fail.
  ASSERT_NE(elements, nullptr);
  EXPECT_EQ(elements->Size(), 0);
  int count = -1;
  EXPECT_EQ(document.document->GetNbOfAllElements(count), S_OK);
  EXPECT_EQ(count, 0);
}

TEST_F(QORVRAXInterfaceTest, IsCreatedInBrastin_ReadsTheElementsCreationInfo) {
  QORVRAXHandle document = QORMakeVRAXDocument();
  struct Case {
    const char* name;
    HRESULT answer;
    bool withInfo;
    HRESULT expected;
  };
  // A success is decided by the information: present gives S_OK, absent gives S_FALSE. A failure
  // passes through even when an object was handed out, except E_NOINTERFACE, which says that the
  // importer keeps no information and counts as S_FALSE.
  for (const Case& c :
       {Case{"made something", S_OK, true, S_OK}, Case{"made nothing", S_OK, false, S_FALSE},
        Case{"failed", E_FAIL, true, E_FAIL},
        Case{"keeps no info", E_NOINTERFACE, false, S_FALSE}}) {
    SCOPED_TRACE(c.name);
    auto* element = new QORTestElement(c.answer, c.withInfo);
    EXPECT_EQ(document->IsCreatedInBrastin(element), c.expected);
    element->Release();
  }
  // No element is an error, unlike an element that made nothing.
  EXPECT_EQ(document->IsCreatedInBrastin(nullptr), E_FAIL);
}

TEST_F(QORVRAXInterfaceTest, SetConversionOptions_NeedsTheImportGeometryOptions) {
  QORVRAXHandle document = QORMakeVRAXDocument();
  QORIExchangeOutputDocument_var output(document.Impl());
  // The document does not create these options itself, so the first call must fail until the test
  // has made the instance.
  ASSERT_EQ(QORDXImportGeomOptions::GetInstance(), nullptr);
  EXPECT_EQ(output->SetConversionOptions("first", "second"), E_FAIL);

  QORDXImportGeomOptions* options = QORDXImportGeomOptions::CreateInstance();
  EXPECT_EQ(output->SetConversionOptions("first", "second"), S_OK);
  QORUnicodeString first, second;
  // The texts are read back from the options and not from the document, which shows where
  // SetConversionOptions put them.
  EXPECT_EQ(options->GetPLYXConversionOptions(first, second), S_OK);
  EXPECT_EQ(first, "first");
  EXPECT_EQ(second, "second");
  EXPECT_EQ(output->SetConversionOptions(nullptr, "second"), E_INVALIDARG) << "the options' answer";
  // The instance is shared by the process, so it is removed again for the tests that expect to
  // start without one.
  QORDXImportGeomOptions::DeleteInstance();
}

TEST_F(QORVRAXInterfaceTest, CanCreateConstrGeomInBodyKO_IsOffWithoutTheKOSettings) {
  // The settings come from the environment of the run, which could switch the answer. The test is
  // then skipped, because its expectation holds only without them.
  if (QORGetEnv("QORDXForceKO") || QORGetEnv("QORDXFaceKO"))
    GTEST_SKIP() << "a KO setting is defined in this run";
  QORVRAXHandle document = QORMakeVRAXDocument();
  EXPECT_EQ(document->CanCreateConstrGeomInBodyKO(), 0);
}

TEST_F(QORVRAXInterfaceTest, DestroyingOneDocument_LeavesTheSharedStateToTheOtherOne) {
  QORDXImportGeomOptions::CreateInstance();
  QORVRAXHandle kept = QORMakeVRAXDocument();
  // Initialize installs the default options, so there are two shared objects to watch: these and
  // the import geometry options made above.
  EXPECT_EQ(kept->Initialize(), S_OK);
  {
    QORVRAXHandle gone = QORMakeVRAXDocument();
    // The second document is brought into full use before it is destroyed, so its destructor has a
    // container of its own to close.
    EXPECT_EQ(gone.document->InitializeAsOutput(QORUnicodeString(_folder.File("gone"))), S_OK);
  }
  EXPECT_NE(QORDXImportGeomOptions::GetInstance(), nullptr) << "another document is alive";
  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  EXPECT_FALSE(options.IsNull());
  // Gives up the test's reference before the last document goes, so the test itself does not keep
  // the options alive.
  options = nullptr;
  // The document left keeps working.
  EXPECT_EQ(kept.document->InitializeAsOutput(QORUnicodeString(_folder.File("kept"))), S_OK);
  // Succeeds only while the import geometry options exist, so it also shows that the other
  // document's destruction left them in place.
  EXPECT_EQ(QORIExchangeOutputDocument_var(kept.Impl())->SetConversionOptions("a", "b"), S_OK);
  // Clearing the handle drops the last reference and destroys the document at once, so the two
  // checks below see the state without any document.
  kept.document = nullptr;
  EXPECT_EQ(QORDXImportGeomOptions::GetInstance(), nullptr) << "the last document resets it";
  EXPECT_EQ(QORDXGetOptions(), nullptr);
}
