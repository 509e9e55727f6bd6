// Importer of an exchange volume (QORIExchangeVolume): its shells imported one by one, then one
// solid of the part when every shell came out closed.
#include "QORPartImportedVolume.h"

#include "QORPartImportedShell.h"
#include "QORPartTrace.h"

QOR_IMPLEMENT_CLASS(QORPartImportedVolume, QORClassPlain, QORPartImportedElement, QORNullLateType,
                    "Dravonel")

QORPartImportedVolume::QORPartImportedVolume() {
  PartTracePut(2, "TracePart : default CONSTRUCTOR QORPartImportedVolume");
}

QORPartImportedVolume::~QORPartImportedVolume() {
  PartTracePut(2, "TracePart : DESTRUCTOR QORPartImportedVolume");
  if (_Shells) {
    for (int i = 0; i < _NbShells; ++i)
      if (_Shells[i])
        _Shells[i]->Release();
    delete[] _Shells;
    _Shells = nullptr;
  }
}

int QORPartImportedVolume::EnumShells(QORPartImportedShell**& shells) {
  shells = _Shells;
  return _NbShells;
}

int QORPartImportedVolume::MergeStatus(int volumeStatus, int shellStatus) {
  if (volumeStatus == 1)
    return shellStatus;
  if (volumeStatus == 2 && shellStatus != 1 && shellStatus != 2)
    return shellStatus;
  return volumeStatus;
}

QORBaseUnknown_var QORPartImportedVolume::Create(QORBaseUnknown_var& /*input*/,
                                                QORIExchangeInterface_var& /*document*/) {
  return QORBaseUnknown_var();
}

bool QORPartImportedVolume::ApplyTransfo(QORBaseUnknown_var& /*input*/) { return true; }

void QORPartImportedVolume::CreateHRXVolume(QORPartInterface* /*engine*/,
                                            QORListPtrQORShell& /*shells*/, QORBody*& body,
                                            QORListPtrQORCell* /*solidFaces*/,
                                            QORListPtrQORCell* /*originFaces*/) {
  body = nullptr;
}

QORBaseUnknown_var QORPartImportedVolume::TraiteEchec(QORPartInterface* /*engine*/, int /*unused*/,
                                                     QORBaseUnknown_var& /*input*/) {
  return QORBaseUnknown_var();
}

void QORPartImportedVolume::UpdateReport(int /*status*/, QORBaseUnknown_var& /*input*/) {}

void QORPartImportedVolume::FillGeometricProperties(QORBody* /*body*/) {}

void QORPartImportedVolume::ReportValidationProperties(QORBaseUnknown_var& /*input*/) {}
