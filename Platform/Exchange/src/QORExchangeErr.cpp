// Message sink of the exchange framework: records, level gates and rendering.
#include "QORExchangeErr.h"

#include "QORExchangeCatalog.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Collects the messages of an exchange as records and turns them into text through the catalogues.
// The senders check their arguments, build a record and pass it to Keep, which stores it, writes
// it to the echo file if one is set and then calls OnMessage. Levels filter free text only:
// PutUnicodeMessage and TestMsgErr compare with the current level, whereas keyed messages are kept
// at any level. _mutex guards the records and settings, and rendering runs outside it. The
// installed sink is a separate atomic pointer, exchanged but not deleted here.
std::atomic<QORExchangeErr*>& InstalledSink() {
  static std::atomic<QORExchangeErr*> sink{nullptr};
  return sink;
}

// Keys must not be empty, whereas the senders test catalog only for null.
bool IsValidKey(const char* key) { return key && *key; }

// The record a keyed sender starts from (the sender checked key and catalog).
QORExchangeMessage KeyedMessage(QORExchangeMessageKind kind, const char* key, const char* catalog,
                                int level = 0) {
  QORExchangeMessage message;
  message.kind = kind;
  message.key = key;
  message.catalog = catalog;
  message.level = level;
  return message;
}

// PutMsgPard's record, before its parameter: a keyed message about property and secondProperty.
QORExchangeMessage PropertyMessage(QORBaseUnknown* property, const char* key, const char* catalog,
                                   int level, QORBaseUnknown* secondProperty) {
  QORExchangeMessage message =
      KeyedMessage(QORExchangeMessageKind::KeyedWithProperty, key, catalog, level);
  message.property = property;
  message.secondProperty = secondProperty;
  return message;
}

} // namespace

QORExchangeMessageParameter QORExchangeMessageParameter::FromInteger(long long value) {
  QORExchangeMessageParameter parameter;
  parameter.type = Type::Integer;
  parameter.integerValue = value;
  return parameter;
}

QORExchangeMessageParameter QORExchangeMessageParameter::FromDouble(double value) {
  QORExchangeMessageParameter parameter;
  parameter.type = Type::Double;
  parameter.doubleValue = value;
  return parameter;
}

QORExchangeMessageParameter QORExchangeMessageParameter::FromText(const QORUnicodeString& value) {
  QORExchangeMessageParameter parameter;
  parameter.type = Type::Text;
  parameter.textValue = value;
  return parameter;
}

QORUnicodeString QORExchangeMessageParameter::ToText() const {
  switch (type) {
  case Type::Integer:
    return QORUnicodeString(std::to_string(integerValue));
  case Type::Double: {
    QORUnicodeString text;
    // As a printf format, "%g" gives six significant digits: 0.123456789 reads 0.123457 and
    // 1234567 reads 1.23457e+06.
    text.BuildFromNum(doubleValue, "%g");
    return text;
  }
  // Leaves the switch for the common return, which also covers a type value outside the cases.
  case Type::Text:
    break;
  }
  return textValue;
}

QORExchangeErr::QORExchangeErr() = default;
QORExchangeErr::~QORExchangeErr() = default;

int QORExchangeErr::GetCurLevel() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _level;
}

HRESULT QORExchangeErr::SetCurLevel(int level) {
  // Both bounds are allowed; a refused level leaves the current one unchanged.
  if (level < kMinLevel || level > kMaxLevel)
    return E_INVALIDARG;
  std::lock_guard<std::mutex> lock(_mutex);
  _level = level;
  return S_OK;
}

HRESULT QORExchangeErr::PutMsgPard(QORBaseUnknown* property, const char* key, const char* catalog,
                                   int level, QORBaseUnknown* secondProperty) {
  if (!IsValidKey(key) || !catalog)
    return E_INVALIDARG;
  return Keep(PropertyMessage(property, key, catalog, level, secondProperty));
}

HRESULT QORExchangeErr::PutMsgPard(QORBaseUnknown* property, const char* key, const char* catalog,
                                   int level, double parameter, QORBaseUnknown* secondProperty) {
  return PutMsgPardParameter(property, key, catalog, level,
                             QORExchangeMessageParameter::FromDouble(parameter), secondProperty);
}

HRESULT QORExchangeErr::PutMsgPard(QORBaseUnknown* property, const char* key, const char* catalog,
                                   int level, const QORUnicodeString& parameter,
                                   QORBaseUnknown* secondProperty) {
  return PutMsgPardParameter(property, key, catalog, level,
                             QORExchangeMessageParameter::FromText(parameter), secondProperty);
}

HRESULT QORExchangeErr::PutMsgPardParameter(QORBaseUnknown* property, const char* key,
                                            const char* catalog, int level,
                                            const QORExchangeMessageParameter& parameter,
                                            QORBaseUnknown* secondProperty) {
  if (!IsValidKey(key) || !catalog)
    return E_INVALIDARG;
  QORExchangeMessage message = PropertyMessage(property, key, catalog, level, secondProperty);
  // As the only parameter, it replaces "/p1" in the sentence.
  message.parameters.push_back(parameter);
  return Keep(std::move(message));
}

HRESULT QORExchangeErr::PutMsgPars(const QORListValQORUnicodeString& parameters, const char* key,
                                   const char* catalog) {
  if (!IsValidKey(key) || !catalog)
    return E_INVALIDARG;
  // No level is passed, so the record gets the default level 0.
  QORExchangeMessage message =
      KeyedMessage(QORExchangeMessageKind::KeyedWithParameters, key, catalog);
  // The order is kept because the position decides the marker: the first entry replaces "/p1", the
  // second "/p2".
  for (int i = 1; i <= parameters.Size(); ++i)
    message.parameters.push_back(QORExchangeMessageParameter::FromText(parameters[i]));
  return Keep(std::move(message));
}

HRESULT QORExchangeErr::PutMsgPars(int count, const QORUnicodeString* parameters, const char* key,
                                   const char* catalog) {
  // A null array is accepted with a count of 0 and gives a message without parameters.
  if (count < 0 || (count > 0 && !parameters))
    return E_INVALIDARG;
  QORListValQORUnicodeString list(count);
  for (int i = 0; i < count; ++i)
    list.Append(parameters[i]);
  // The key and the catalog are checked there, after the copy.
  return PutMsgPars(list, key, catalog);
}

HRESULT QORExchangeErr::PutMsg(const char* key, const char* catalog) {
  if (!IsValidKey(key) || !catalog)
    return E_INVALIDARG;
  return Keep(KeyedMessage(QORExchangeMessageKind::Keyed, key, catalog));
}

HRESULT QORExchangeErr::PutMsgErr(QORBaseUnknown* property, const char* key, const char* catalog,
                                  int level, QORBaseUnknown* extra1, QORBaseUnknown* extra2) {
  if (!IsValidKey(key) || !catalog)
    return E_INVALIDARG;
  QORExchangeMessage message =
      KeyedMessage(QORExchangeMessageKind::KeyedError, key, catalog, level);
  message.property = property;
  // extra1 goes into the field that PutMsgPard uses for its second property; only extra2 needs a
  // field of its own.
  message.secondProperty = extra1;
  message.extra = extra2;
  return Keep(std::move(message));
}

HRESULT QORExchangeErr::PutUnicodeMessage(const QORUnicodeString& text, int level, int kind) {
  // A text at exactly the current level is kept, a higher one is dropped. S_FALSE passes a
  // SUCCEEDED test, so a caller who must know whether the text was kept has to compare with S_OK.
  // GetCurLevel frees _mutex before Keep takes it; holding it across both would deadlock.
  if (level > GetCurLevel())
    return S_FALSE;
  QORExchangeMessage message;
  message.kind = QORExchangeMessageKind::Text;
  message.level = level;
  message.textKind = kind;
  message.text = text;
  return Keep(std::move(message));
}

HRESULT QORExchangeErr::TestMsgErr(const QORUnicodeString& text) {
  // The test level is fixed, so these texts are kept only once the current level has reached
  // kTestMessageLevel.
  if (GetCurLevel() < kTestMessageLevel)
    return S_FALSE;
  QORExchangeMessage message;
  message.kind = QORExchangeMessageKind::TestText;
  message.level = kTestMessageLevel;
  message.text = text;
  return Keep(std::move(message));
}

HRESULT QORExchangeErr::SetMaxDeviation(double deviation) {
  // Only NaN is refused; negative and infinite values pass. The value replaces the earlier one
  // without being compared with it.
  if (std::isnan(deviation))
    return E_INVALIDARG;
  std::lock_guard<std::mutex> lock(_mutex);
  _hasDeviation = true;
  _maxDeviation = deviation;
  return S_OK;
}

bool QORExchangeErr::GetMaxDeviation(double& deviation) const {
  std::lock_guard<std::mutex> lock(_mutex);
  // deviation is written in both cases; only the return value tells a stored 0.0 from none at all.
  deviation = _hasDeviation ? _maxDeviation : 0.0;
  return _hasDeviation;
}

std::vector<QORExchangeMessage> QORExchangeErr::GetMessages() const {
  std::lock_guard<std::mutex> lock(_mutex);
  // A copy, which later messages or Clear do not change.
  return _messages;
}

int QORExchangeErr::GetMessageCount() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return static_cast<int>(_messages.size());
}

int QORExchangeErr::CountKey(const char* key) const {
  if (!key)
    return 0;
  std::lock_guard<std::mutex> lock(_mutex);
  int count = 0;
  for (const QORExchangeMessage& message : _messages)
    if (message.key == key)
      ++count;
  return count;
}

void QORExchangeErr::Clear() {
  std::vector<QORExchangeMessage> old;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // Only the records go: the level, the deviation and the echo file stay as they are.
    old.swap(_messages);
  }
  // The handles are released outside the lock: a release may run any object's destructor.
}

QORUnicodeString QORExchangeErr::Render(const QORExchangeMessage& message) {
  // Free text bypasses the catalogue, so a "/p1" in it is shown as it stands.
  if (message.kind == QORExchangeMessageKind::Text ||
      message.kind == QORExchangeMessageKind::TestText)
    return message.text;
  std::vector<QORUnicodeString> parameters;
  parameters.reserve(message.parameters.size());
  for (const QORExchangeMessageParameter& parameter : message.parameters)
    parameters.push_back(parameter.ToText());
  return QORExchangeCatalog::Render(message.catalog.ConvertToChar(), message.key.ConvertToChar(),
                                    parameters);
}

void QORExchangeErr::Print(std::FILE* file) const {
  if (!file)
    return;
  // The loop runs over the copy from GetMessages, so other threads can add messages during the
  // output; those are not printed.
  for (const QORExchangeMessage& message : GetMessages())
    std::fprintf(file, "%s\n", Render(message).ConvertToChar());
}

void QORExchangeErr::SetEcho(std::FILE* file) {
  std::lock_guard<std::mutex> lock(_mutex);
  _echo = file;
}

// Does nothing here; Keep calls it after the record has been stored.
void QORExchangeErr::OnMessage(const QORExchangeMessage&) {}

HRESULT QORExchangeErr::Keep(QORExchangeMessage&& message) {
  std::FILE* echo = nullptr;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // Copied rather than moved, because the echo and OnMessage still need the message after the
    // lock is released. A reference into _messages would not do: a push_back from another thread
    // could move the records.
    _messages.push_back(message);
    // Read under the lock but used after it, so a file replaced through SetEcho must stay open
    // until running Keep calls have finished.
    echo = _echo;
  }
  if (echo)
    std::fprintf(echo, "%s\n", Render(message).ConvertToChar());
  // Called without the lock, so an implementation can use GetMessages or send another message
  // without deadlock. With several senders, the calls may come in another order than the stored
  // records.
  OnMessage(message);
  return S_OK;
}

QORExchangeErr* GetExchangeErr() { return InstalledSink().load(); }

// Returns the previous sink, so a caller can put it back; null uninstalls the current one.
QORExchangeErr* SetExchangeErr(QORExchangeErr* sink) { return InstalledSink().exchange(sink); }
