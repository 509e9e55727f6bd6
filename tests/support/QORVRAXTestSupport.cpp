// Test helpers of the VRAX document.
#include "QORVRAXTestSupport.h"

#include "QORDictionary.h"
#include "QORExchangeInterfaceIds.h"
#include "QORPartRegistry.h"
#include "QORTopologyKernel.h"

#include <atomic>
#include <ostream>
#include <system_error>
#include <unistd.h>

// Process id and counter keep folders apart between test processes running at once and between
// several folders of one test, as in paxdrel-vrax-4711-0-Name.
QORTempFolder::QORTempFolder() {
  static std::atomic<int> counter{0};
  // Null when no test is running, in which case the name ends in "setup".
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("paxdrel-vrax-") + std::to_string(getpid()) + "-" +
                     std::to_string(counter++) + "-" + (test ? test->name() : "setup");
  // Parameterised tests have a slash in their name. "Reads/0" becomes "Reads_0", which keeps the
  // folder a single level that the destructor removes whole.
  for (char& c : name)
    if (c == '/')
      c = '_';
  _path = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(_path);
}

QORTempFolder::~QORTempFolder() {
  std::error_code ignored;
  // The overload with an error code does not throw on a failed removal, which would end the
  // program from inside a destructor.
  std::filesystem::remove_all(_path, ignored);
}

HRESULT QORRecordingHandler::PutMessage(const QORUnicodeString& text, int level, int kind) {
  texts.push_back({text.Std(), level, kind});
  return S_OK;
}

void* QORRecordingHandler::QueryOwnInterface(const IID& iid) {
  // The cast comes before the conversion to void*, so the address is that of the interface the
  // caller will cast back to.
  if (iid == IID_QORIDXExternalHandler)
    return static_cast<QORIDXExternalHandler*>(this);
  return QORIDXExternalHandler::QueryOwnInterface(iid);
}

std::vector<std::string> QORRecordingHandler::Texts() const {
  std::vector<std::string> all;
  for (const QORHandlerText& text : texts)
    all.push_back(text.text);
  return all;
}

// _sink is declared before _previous and is therefore already constructed when its address is
// installed here. Reordering the members would break this.
QORInstalledSink::QORInstalledSink(int level) : _previous(SetExchangeErr(&_sink)) {
  _sink.SetCurLevel(level);
}

// Nested sinks must go in reverse order of their making, or a sink already destroyed would be
// installed again.
QORInstalledSink::~QORInstalledSink() { SetExchangeErr(_previous); }

std::vector<std::string> QORInstalledSink::DetailTexts() const {
  std::vector<std::string> texts;
  for (const QORExchangeMessage& message : _sink.GetMessages())
    if (message.kind == QORExchangeMessageKind::Text)
      texts.push_back(message.text.Std());
  return texts;
}

QORVRAXHandle QORMakeVRAXDocument() {
  // Also keeps the module linked into executables that reach it only through the dictionary.
  EXPECT_TRUE(QORPartRegistry::HasRun());
  void* made = nullptr;
  // EXPECT is used because ASSERT cannot return from a function with a result. After a failure the
  // handle is still returned, and the test goes on.
  EXPECT_EQ(QORCreateLateTypeObject("VRAX", IID_QORIExchangeInterface, &made), S_OK);
  QORVRAXHandle handle;
  handle.document = QORIExchangeInterface_var::Adopt(static_cast<QORIExchangeInterface*>(made));
  EXPECT_NE(handle.Impl(), nullptr);
  return handle;
}

// Face tags are compared in order, so the same faces listed in another sequence count as a
// difference.
bool QORObservedObject::operator==(const QORObservedObject& other) const {
  return className == other.className && tag == other.tag && colour[0] == other.colour[0] &&
         colour[1] == other.colour[1] && colour[2] == other.colour[2] && noShow == other.noShow &&
         faces == other.faces && faceTags == other.faceTags;
}

std::vector<QORObservedObject> QORObserveRoots(const QORGeoFactory* container) {
  std::vector<QORObservedObject> roots;
  if (!container)
    return roots;
  // Next(nullptr) starts the walk and a null result ends it. The roots keep the container's order.
  for (QORIHRXObject* object = container->Next(nullptr); object; object = container->Next(object)) {
    QORObservedObject seen;
    seen.className = object->IsA();
    seen.tag = object->GetPersistentTag();
    object->GetDebugColor(seen.colour[0], seen.colour[1], seen.colour[2]);
    seen.noShow = object->IsNoShow();
    // A root that is not a body keeps faces at -1, which sets it apart from a body with 0 faces.
    if (QORBody_var body = QORBody_var(static_cast<QORBaseUnknown*>(object))) {
      QORListPtrQORCell faces;
      seen.faces = body->GetCells(2, faces);
      for (int i = 1; i <= faces.Size(); ++i)
        seen.faceTags.push_back(faces[i]->GetPersistentTag());
    }
    roots.push_back(seen);
  }
  return roots;
}

// GoogleTest finds this by overload when a comparison fails. Face tags are not printed, so two
// objects differing only in them look alike in the message.
void PrintTo(const QORObservedObject& object, std::ostream* out) {
  *out << object.className << " tag " << object.tag << " colour " << object.colour[0] << ' '
       << object.colour[1] << ' ' << object.colour[2] << (object.noShow ? " hidden" : "")
       << " faces " << object.faces;
}

// Runs before the fixture's members are destroyed, so the sink is emptied by hand before live
// objects are counted. A derived fixture that overrides this must release its own handles first
// and then call it.
void QORVRAXTest::TearDown() {
  _sink.Sink().Clear();
  _live.ExpectBalanced();
}
