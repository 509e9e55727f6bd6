// Message sink of the exchange framework: every message of an import or export is kept as a
// record that the host (and a test) reads, and can be rendered as text from the catalogues.
#pragma once

#include "QORListVal.h"
#include "QORSystemTypes.h"
#include "QORUnicodeString.h"
#include "QORVar.h"

#include <cstdio>
#include <mutex>
#include <type_traits>
#include <vector>

/// How a message reached the sink.
enum class QORExchangeMessageKind {
  KeyedWithProperty,   ///< PutMsgPard: keyed message about a property
  KeyedWithParameters, ///< PutMsgPars: keyed message with text parameters
  Keyed,               ///< PutMsg: keyed message, no property
  KeyedError,          ///< PutMsgErr: keyed message with two extra handles
  Text,                ///< PutUnicodeMessage: numbered detail text
  TestText             ///< TestMsgErr: developer check text
};

/// One parameter of a keyed message, kept in the type it was given in.
struct QORExchangeMessageParameter {
  enum class Type { Integer, Double, Text };
  Type type = Type::Text;
  long long integerValue = 0;
  double doubleValue = 0.0;
  QORUnicodeString textValue;

  static QORExchangeMessageParameter FromInteger(long long value);
  static QORExchangeMessageParameter FromDouble(double value);
  static QORExchangeMessageParameter FromText(const QORUnicodeString& value);
  /// The parameter as it appears in a rendered sentence: integers in decimal, doubles with "%g",
  /// texts as they are.
  QORUnicodeString ToText() const;
};

/// Everything one message carried. Handles hold one reference each for as long as the record
/// lives (null when the sender gave none).
struct QORExchangeMessage {
  QORExchangeMessageKind kind = QORExchangeMessageKind::Keyed;
  QORUnicodeString key;
  QORUnicodeString catalog;
  /// The integer sent with the message: for keyed messages the severity / level argument (0
  /// errors, 1 warnings, 2 information, 3 details); for texts the level they were sent at.
  int level = 0;
  /// For texts: the kind integer given with them (2 for numbered detail texts). 0 otherwise.
  int textKind = 0;
  std::vector<QORExchangeMessageParameter> parameters;
  QORBaseUnknown_var property;
  QORBaseUnknown_var secondProperty;
  /// PutMsgErr's second extra handle.
  QORBaseUnknown_var extra;
  /// The text of PutUnicodeMessage and TestMsgErr; empty for keyed messages.
  QORUnicodeString text;
};

/// The process-wide sink. The framework does not make one: the host (or a test) installs its own
/// with SetExchangeErr, and every sender does nothing while GetExchangeErr gives null.
///
/// Keyed messages (PutMsgPard, PutMsgPars, PutMsg, PutMsgErr) are always kept: their integer is a
/// severity, and each sender tests GetCurLevel itself before sending. Texts are gated here as
/// well: PutUnicodeMessage(text, level) is kept only when level <= GetCurLevel(), TestMsgErr only
/// from level 4. Every Put operation answers S_OK when the record was kept, S_FALSE when a text
/// was above the current level, E_INVALIDARG (nothing kept) for a null or empty key, a null
/// catalogue or inconsistent parameters.
///
/// Property arguments are QORBaseUnknown pointers so that any exchange handle (a
/// QORIExchangeProperty_var or pointer) converts to them; the record keeps a reference.
class QORExchangeErr {
public:
  /// Levels a sink can be set to.
  static constexpr int kMinLevel = 0;
  static constexpr int kMaxLevel = 4;
  /// Level from which TestMsgErr texts are kept.
  static constexpr int kTestMessageLevel = 4;
  /// Kind integer of numbered detail texts.
  static constexpr int kDetailTextKind = 2;

  /// A sink at level 0 with no record.
  QORExchangeErr();
  virtual ~QORExchangeErr();
  QORExchangeErr(const QORExchangeErr&) = delete;
  QORExchangeErr& operator=(const QORExchangeErr&) = delete;

  /// The current message level (0 to 4).
  int GetCurLevel() const;
  /// Sets the level; a level outside 0..4 gives E_INVALIDARG and leaves it unchanged.
  HRESULT SetCurLevel(int level);

  /// Keyed message about property (which may be null), with no parameter.
  HRESULT PutMsgPard(QORBaseUnknown* property, const char* key, const char* catalog, int level,
                     QORBaseUnknown* secondProperty = nullptr);
  /// The same with one integer parameter (any integral type: identifiers, counts).
  template <class Integer, std::enable_if_t<std::is_integral_v<Integer>, int> = 0>
  HRESULT PutMsgPard(QORBaseUnknown* property, const char* key, const char* catalog, int level,
                     Integer parameter, QORBaseUnknown* secondProperty = nullptr) {
    return PutMsgPardParameter(
        property, key, catalog, level,
        QORExchangeMessageParameter::FromInteger(static_cast<long long>(parameter)),
        secondProperty);
  }
  /// The same with one double parameter.
  HRESULT PutMsgPard(QORBaseUnknown* property, const char* key, const char* catalog, int level,
                     double parameter, QORBaseUnknown* secondProperty = nullptr);
  /// The same with one text parameter.
  HRESULT PutMsgPard(QORBaseUnknown* property, const char* key, const char* catalog, int level,
                     const QORUnicodeString& parameter, QORBaseUnknown* secondProperty = nullptr);

  /// Keyed message with text parameters, in order (/p1 is the first); an empty list is allowed.
  HRESULT PutMsgPars(const QORListValQORUnicodeString& parameters, const char* key,
                     const char* catalog);
  /// The same from a count and an array; a negative count, or a positive count with a null
  /// array, gives E_INVALIDARG. A count of 0 ignores the array.
  HRESULT PutMsgPars(int count, const QORUnicodeString* parameters, const char* key,
                     const char* catalog);
  /// Keyed message without property or parameter.
  HRESULT PutMsg(const char* key, const char* catalog);
  /// Keyed message about property with two extra handles (usually both null).
  HRESULT PutMsgErr(QORBaseUnknown* property, const char* key, const char* catalog, int level,
                    QORBaseUnknown* extra1 = nullptr, QORBaseUnknown* extra2 = nullptr);

  /// Detail text sent at level; kept when level <= GetCurLevel() (S_FALSE otherwise).
  HRESULT PutUnicodeMessage(const QORUnicodeString& text, int level = kMaxLevel,
                            int kind = kDetailTextKind);
  /// Developer check text; kept from level kTestMessageLevel up (S_FALSE below).
  HRESULT TestMsgErr(const QORUnicodeString& text);

  /// Largest deviation the sender met; NaN gives E_INVALIDARG. Read with GetMaxDeviation.
  HRESULT SetMaxDeviation(double deviation);
  /// The last deviation set; false (and 0) before any.
  bool GetMaxDeviation(double& deviation) const;

  /// Copies of the records kept, in the order they came.
  std::vector<QORExchangeMessage> GetMessages() const;
  int GetMessageCount() const;
  /// Number of records whose key is key (null: 0).
  int CountKey(const char* key) const;
  /// Forgets every record (the level and deviation stay).
  void Clear();

  /// The message as text for people: a keyed message is its catalogue sentence with the
  /// parameters put in (the key itself when the catalogue has no text for it, see
  /// QORExchangeCatalog); a text is the text.
  static QORUnicodeString Render(const QORExchangeMessage& message);
  /// Writes every record rendered, one per line, to file (null: nothing).
  void Print(std::FILE* file) const;
  /// When set, every record kept is also written rendered to file at once (null stops it). The
  /// file stays the caller's.
  void SetEcho(std::FILE* file);

protected:
  /// Called for every record kept, after it is stored, outside the sink's lock. A host overrides
  /// it to forward messages elsewhere; does nothing here.
  virtual void OnMessage(const QORExchangeMessage& message);

private:
  HRESULT PutMsgPardParameter(QORBaseUnknown* property, const char* key, const char* catalog,
                              int level, const QORExchangeMessageParameter& parameter,
                              QORBaseUnknown* secondProperty);
  HRESULT Keep(QORExchangeMessage&& message);

  mutable std::mutex _mutex;
  int _level = kMinLevel;
  bool _hasDeviation = false;
  double _maxDeviation = 0.0;
  std::FILE* _echo = nullptr;
  std::vector<QORExchangeMessage> _messages;
};

/// The process-wide sink, or null when none is installed (senders then send nothing).
QORExchangeErr* GetExchangeErr();
/// Installs sink (null removes it) and returns the one it replaces. The sink stays its owner's:
/// uninstall it before deleting it.
QORExchangeErr* SetExchangeErr(QORExchangeErr* sink);
