// Helpers of the document-engine tests: a recording message sink, scoped environment variables,
// a small exchange property answering through TIEs, a document opening the engine's protected
// services, and bodies on kernel primitives.
#pragma once

#include "QORBody.h"
#include "QORDXHRXCheckBehavior.h"
#include "QORExchangeErr.h"
#include "QORGeoFactory.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeProperty.h"
#include "QORPartInterface.h"
#include "QORTestBodies.h"
#include "QORVar.h"

#include <TopoDS_Shape.hxx>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace paxdrel_test {

/// Installs a message sink at a level for its lifetime; the sink it replaced comes back after.
class RecordingSink {
public:
  explicit RecordingSink(int level = 0);
  ~RecordingSink();
  RecordingSink(const RecordingSink&) = delete;
  RecordingSink& operator=(const RecordingSink&) = delete;

  QORExchangeErr& Sink() { return _sink; }
  void SetLevel(int level) { _sink.SetCurLevel(level); }
  /// The texts sent (PutUnicodeMessage), in order.
  std::vector<std::string> Texts() const;
  /// The keys of keyed messages, in order.
  std::vector<std::string> Keys() const;
  /// The first integer parameter of the last message of key; nullopt when none was sent.
  std::optional<long long> LastInteger(const char* key) const;
  int Count(const char* key) const { return _sink.CountKey(key); }
  void Clear() { _sink.Clear(); }

private:
  QORExchangeErr _sink;
  QORExchangeErr* _previous;
};

/// Sets (or, with a null value, unsets) environment variables for its lifetime; each one is
/// given back its former state after.
class ScopedEnvironment {
public:
  ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> variables);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
  struct Saved {
    std::string name;
    std::optional<std::string> value;
  };
  std::vector<Saved> _saved;
};

/// An exchange element's property: answers QORIExchangeProperty (TIE) with a chosen identifier
/// and colour; see QORTestGraphicProperty for the transparency.
class QORTestProperty : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORTestProperty)
public:
  QORTestProperty() = default;

  HRESULT GetName(QORUnicodeString& name);
  HRESULT GetColor(double& red, double& green, double& blue);
  short IsShow();
  HRESULT GetType(QORUnicodeString* type);
  HRESULT GetType(short* type);
  char* GetInfo();
  HRESULT GetId(int* id);
  int GetLayerValue();
  HRESULT GetElemTypeValue(int& type);
  HRESULT GetElemWidthValue(double& width);

  /// The identifier GetId answers; nullopt: GetId fails.
  std::optional<int> id;
  /// GetId raises a platform error instead of answering.
  bool raiseOnGetId = false;
  /// GetName raises a platform error instead of answering.
  bool raiseOnGetName = false;
  /// The type text GetType writes (empty unless set).
  QORUnicodeString typeName;
  /// The answer of GetColor and the channels it writes.
  HRESULT colorResult = S_OK;
  double red = 0.0, green = 0.0, blue = 0.0;
};

/// The same, also answering QORIExchangeExtendedGraphicProperty with its opacity.
class QORTestGraphicProperty : public QORTestProperty {
  QOR_DECLARE_CLASS(QORTestGraphicProperty)
public:
  HRESULT GetTransparency(double& opacity);
  HRESULT GetBehaviorAttributes(int& first, int& second, int& third);
  HRESULT GetEdgeColor(double* red, double* green, double* blue);
  HRESULT GetId64(QORINT64* id);

  double opacity = 1.0;
};

/// Enters the test properties' TIE creators in the dictionary (once per process).
void RegisterTestProperties();

/// A property handle on a new QORTestProperty (the handle holds the only reference).
QORIExchangeProperty_var MakeProperty(std::optional<int> id, double red = 0.0, double green = 0.0,
                                      double blue = 0.0, HRESULT colorResult = S_OK);
/// The same on a QORTestGraphicProperty with its opacity.
QORIExchangeProperty_var MakeGraphicProperty(std::optional<int> id, double red, double green,
                                             double blue, double opacity,
                                             HRESULT colorResult = S_OK);

/// The document engine with its protected services and fields opened for the tests.
class QORTestDocument : public QORPartInterface {
public:
  using QORPartInterface::AddBodyToModelBox;
  using QORPartInterface::CheckIfBodyIsClosed;
  using QORPartInterface::CloseABody;
  using QORPartInterface::ConfigureChecker;
  using QORPartInterface::DumpHRXElements;
  using QORPartInterface::ExportInfiniteBody;
  using QORPartInterface::GetColorsFromCell;
  using QORPartInterface::GetFullTopoMode;
  using QORPartInterface::InitXGM;
  using QORPartInterface::IsInfiniteLineBody;
  using QORPartInterface::ReportProperties;
  using QORPartInterface::ResetChecker;
  using QORPartInterface::RunXHealing;

  void SetContainer(QORGeoFactory* container) { _container = container; }
  void SetName(const char* name) { _name = name; }
  void SetElements(QORListValQORBaseUnknown_var* elements) { _elements = elements; }
  QORListValQORBaseUnknown_var* Elements() const { return _elements; }
  /// Hands the document an options object as a derived document installs one (it takes over
  /// the caller's reference).
  void SetOptions(QORIExchangeOptions* options) { _options = options; }
  QORDXHRXCheckBehavior* Checker() const { return _checker; }
  int InfiniteLineMode() const { return _infiniteLineMode; }
  int ModelBoxFilled() const { return _modelBoxFilled; }
  int CleanCounter() const { return _cleanCounter; }
};

using QORTestDocument_var = QOR_var<QORTestDocument>;

/// A new test document (the handle holds the only reference).
inline QORTestDocument_var MakeDocument() {
  return QORTestDocument_var::Adopt(new QORTestDocument);
}

/// A body on shape in container (held by the container).
QORBody* BodyOf(QORGeoFactory* container, const TopoDS_Shape& shape);
/// The box [0, dx] x [0, dy] x [0, dz].
inline TopoDS_Shape BoxShape(double dx = 10.0, double dy = 20.0, double dz = 30.0) {
  return QORBoxShape(dx, dy, dz);
}
/// An edge on the whole line through the origin along X (unbounded).
TopoDS_Shape InfiniteLineShape();
/// An edge from (0, 0, 0) to (length, 0, 0).
TopoDS_Shape SegmentShape(double length = 5.0);
/// A face on the whole plane z = 0 (unbounded).
TopoDS_Shape InfinitePlaneShape();
/// A new container of resolution r (the handle holds the only reference).
QORGeoFactory_var MakeContainer(double resolution = 0.001);

} // namespace paxdrel_test
