// Small interfaces, implementations and a modeler-like object for the object-modeler tests.
#include "QORTestObjects.h"

#include "QORDictionary.h"

// Generates the records and TIE creators of the test classes and enters the creators in the
// dictionary. Each entry ties an implementation's record to an interface's record and to the
// function that builds the TIE between them. QORITestNative and QORITestNever get no entry:
// QORTestModelerObject answers the first itself, and the second is there for queries that must
// fail.
QOR_IMPLEMENT_INTERFACE(QORITestCounter, IID_QORITestCounter, "Tests")
QOR_IMPLEMENT_INTERFACE(QORITestName, IID_QORITestName, "Tests")
QOR_IMPLEMENT_INTERFACE(QORITestNative, IID_QORITestNative, "Tests")
QOR_IMPLEMENT_INTERFACE(QORITestNever, IID_QORITestNever, "Tests")

QOR_IMPLEMENT_CLASS(QORTestModelerObject, QORClassPlain, QORBaseUnknown, QORNullLateType, "Tests")
QOR_IMPLEMENT_CLASS(QORTestPlainCounter, QORClassPlain, QORBaseUnknown, QORNullLateType, "Tests")
QOR_IMPLEMENT_CLASS(QORTestCounterExtension, QORClassDataExtension, QORBaseUnknown,
                    "QORTestModelerObject", "Tests")
QOR_IMPLEMENT_CLASS(QORTestNameExtension, QORClassCodeExtension, QORBaseUnknown,
                    "QORTestModelerObject", "Tests")

QOR_TIE_CREATOR(QORITestCounter, QORTestPlainCounter, QORClassTiePlain)
QOR_TIE_CREATOR(QORITestCounter, QORTestCounterExtension, QORClassTiePlain)
QOR_TIE_CREATOR(QORITestName, QORTestNameExtension, QORClassTieReused)

void QORRegisterTestObjects() {
  // The initializer of a static local runs once, so fixtures can call this before every test
  // without entering the creators twice.
  static bool done = [] {
    QORFillDictionary(QORTestPlainCounter::MetaObject(), QORITestCounter::MetaObject(),
                      &CreateTIEQORITestCounterQORTestPlainCounter, nullptr, 1);
    QORFillDictionary(QORTestCounterExtension::MetaObject(), QORITestCounter::MetaObject(),
                      &CreateTIEQORITestCounterQORTestCounterExtension, nullptr, 1);
    QORFillDictionary(QORTestNameExtension::MetaObject(), QORITestName::MetaObject(),
                      &CreateTIEQORITestNameQORTestNameExtension, nullptr, 1);
    return true;
  }();
  (void)done;
}
