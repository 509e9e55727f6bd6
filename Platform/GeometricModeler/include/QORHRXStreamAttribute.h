// Attributes of modeler objects that write themselves into saved files, and their registry.
#pragma once

class QORHRXStream;
class QORHRXStreamAttribute;

/// What an attribute class is: its name and the application it belongs to.
struct QORHRXAttributeDef {
  const char* name;
  const char* applicationName;
};

/// Makes a default attribute of a class (the loader then calls UnStream on it).
using QORHRXAttributeCreator = QORHRXStreamAttribute* (*)();

/// Identifier of an attribute class. Registered once with SecureInit; the modeler re-creates
/// attributes of registered classes when it loads a file.
class QORHRXAttrId {
public:
  QORHRXAttrId() = default;
  /// Registers the class: name, application, the identifier of its base class (null for the
  /// base of all attributes), a flag, its creator and its definition. Returns the class's
  /// registration number (1 and up); a second call returns the first answer and registers
  /// nothing more; -1 for a null or empty name or a null creator.
  short SecureInit(const char* attributeName, const char* applicationName,
                   const QORHRXAttrId* baseId, int flag, QORHRXAttributeCreator creator,
                   const QORHRXAttributeDef* definition);
  bool IsRegistered() const { return _number > 0; }
  short GetNumber() const { return _number; }

  /// The creator registered under attributeName, or null.
  static QORHRXAttributeCreator FindCreator(const char* attributeName);

private:
  short _number = 0;
};

/// Base of streamable attributes. An object owns the attributes attached to it.
class QORHRXStreamAttribute {
public:
  QORHRXStreamAttribute() = default;
  QORHRXStreamAttribute(const QORHRXStreamAttribute&) = default;
  QORHRXStreamAttribute& operator=(const QORHRXStreamAttribute&) = default;
  virtual ~QORHRXStreamAttribute();

  /// The class's definition (name and application).
  virtual const QORHRXAttributeDef& GetAttributeDef() const;
  /// Writes the attribute's value.
  virtual void Stream(QORHRXStream& stream) const;
  /// Reads back what Stream wrote.
  virtual void UnStream(QORHRXStream& stream);

  /// The identifier of the base attribute class, registered on first use.
  static const QORHRXAttrId& BaseId();
};
