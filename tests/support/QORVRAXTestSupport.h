// Test helpers of the VRAX document: documents made through the dictionary, a recording external
// handler and message sink, a temporary folder per test (boxes and shells: QORTestBodies.h).
#pragma once

#include "QORBody.h"
#include "QORExchangeErr.h"
#include "QORGeoFactory.h"
#include "QORIDXExternalHandler.h"
#include "QORLiveObjectCheck.h"
#include "QORTestBodies.h"
#include "QORTraceCapture.h"
#include "QORVRAXInterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

/// A folder of its own for one test, removed with everything in it at the end.
class QORTempFolder {
public:
  QORTempFolder();
  ~QORTempFolder();
  QORTempFolder(const QORTempFolder&) = delete;
  QORTempFolder& operator=(const QORTempFolder&) = delete;
  const std::filesystem::path& Path() const { return _path; }
  /// The path of name inside the folder, as text.
  std::string File(const std::string& name) const { return (_path / name).string(); }

private:
  std::filesystem::path _path;
};

/// One text received by the external handler.
struct QORHandlerText {
  std::string text;
  int level;
  int kind;
};

/// An external handler that keeps every text it receives.
class QORRecordingHandler : public QORIDXExternalHandler {
public:
  HRESULT PutMessage(const QORUnicodeString& text, int level, int kind) override;
  void* QueryOwnInterface(const IID& iid) override;

  std::vector<QORHandlerText> texts;
  /// The texts only, in order.
  std::vector<std::string> Texts() const;
};

/// Installs a message sink at level for its lifetime and puts the one it replaced back.
class QORInstalledSink {
public:
  explicit QORInstalledSink(int level = 0);
  ~QORInstalledSink();
  QORExchangeErr& Sink() { return _sink; }
  /// The texts sent at level 4 (PutUnicodeMessage), in order.
  std::vector<std::string> DetailTexts() const;

private:
  QORExchangeErr _sink;
  QORExchangeErr* _previous;
};

/// A VRAX document made by the object modeler for the late type "VRAX", held through its
/// QORIExchangeInterface TIE (which keeps it alive).
struct QORVRAXHandle {
  QORIExchangeInterface_var document;
  QORVRAXInterface* Impl() const { return static_cast<QORVRAXInterface*>(document.GetImpl()); }
  QORVRAXInterface* operator->() const { return Impl(); }
};

/// A new document through the dictionary; fails the test when the module registers none.
QORVRAXHandle QORMakeVRAXDocument();

/// What a user observes of one root object of a container, to compare two containers.
struct QORObservedObject {
  std::string className;
  QORULONG32 tag = 0;
  int colour[3] = {-1, -1, -1};
  bool noShow = false;
  int faces = -1;
  std::vector<QORULONG32> faceTags;
  bool operator==(const QORObservedObject& other) const;
};
std::vector<QORObservedObject> QORObserveRoots(const QORGeoFactory* container);
void PrintTo(const QORObservedObject& object, std::ostream* out);

/// Base fixture: a temporary folder, a recording sink (level 0 unless raised), a trace capture
/// and a live-object check once every handle of the test went.
class QORVRAXTest : public ::testing::Test {
protected:
  void TearDown() override;

  QORTempFolder _folder;
  QORInstalledSink _sink;
  QORTraceCapture _traces;
  QORLiveObjectCheck _live;
};
