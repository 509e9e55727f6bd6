// Record of an ambiguity found by a trimming loop's 3D road: a hole or a loop-to-surface distance.
#include "QORPartImportedInvalidElement.h"

#include "QORCurve.h"
#include "QORExchangeCatalog.h"
#include "QORPartNames.h"

#include <cstdio>
#include <vector>

// Holds one ambiguity at a time: SetAmbiguity replaces the geometries, kind and value, SetBody
// adds the body, and GetAmbiguity and GetMessage read them back. The container given here is the
// one the curves are later removed from, and the unit is the text GetMessage puts after a hole's
// value.
QORPartImportedInvalidElement::QORPartImportedInvalidElement(QORGeoFactory_var container)
    : _Container(container), _Unit("mm") {}

QORPartImportedInvalidElement::~QORPartImportedInvalidElement() {
  ForgetGeometries();
  _Container = nullptr;
  _Body = nullptr;
}

void QORPartImportedInvalidElement::ForgetGeometries() {
  // The curves are copies made for the record; the surface patch belongs to the support.
  if (_Container)
    for (int i = 1; i <= _Geometries.Size(); ++i)
      if (auto* curve = dynamic_cast<QORCurve*>(_Geometries[i]))
        _Container->Remove(curve, 0);
  _Geometries.RemoveAll();
}

int QORPartImportedInvalidElement::SetAmbiguity(int kind, QORGeometry* first, QORGeometry* second,
                                                double value) {
  // Runs before the new geometries are appended, so neither of them may be a curve this record
  // still holds.
  ForgetGeometries();
  if (first)
    _Geometries.Append(first);
  // A null geometry leaves no gap: with only second given, it lands at position 1 and GetAmbiguity
  // returns it as first.
  if (second)
    _Geometries.Append(second);
  _Value = value;
  _Kind = kind;
  return 0;
}

int QORPartImportedInvalidElement::GetAmbiguity(QORGeometry_var& first, QORGeometry_var& second,
                                                QORBaseUnknown_var& body) {
  if (_Geometries.Size() >= 1)
    first = _Geometries[1];
  if (_Geometries.Size() >= 2)
    second = _Geometries[2];
  body = _Body;
  return _Kind;
}

int QORPartImportedInvalidElement::SetBody(QORBaseUnknown_var body) {
  if (!body)
    return 1;
  _Body = body;
  return 0;
}

void QORPartImportedInvalidElement::GetMessage(QORUnicodeString& message) {
  message = QORUnicodeString();
  const std::vector<QORUnicodeString> none;
  if (_Kind == kHole) {
    message = QORExchangeCatalog::Render(
        QORPartCatalog::kImport, "QORPartImportedInvalidElement.Msg.HoleAmbiguousness", none);
    char value[64];
    // One decimal is kept: 12.34 with the unit "mm" adds " 12.3mm" to the message.
    std::snprintf(value, sizeof value, " %.1f", _Value);
    message += QORUnicodeString(value);
    message += _Unit;
    return;
  }
  if (_Kind == kDistance)
    message = QORExchangeCatalog::Render(
        QORPartCatalog::kImport, "QORPartImportedInvalidElement.Msg.DistanceAmbiguousness", none);
}
