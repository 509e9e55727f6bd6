// The topological data of one operator run.
#include "QORTopData.h"

#include <new>

// Keeps the configuration and journal it is given, creating a configuration if none came.
QOR_IMPLEMENT_CLASS(QORTopData, QORClassPlain, QORBaseUnknown, QORNullLateType, "GeometricModeler")

QORTopData::QORTopData(QORSoftwareConfiguration* configuration, QORHRXJournalList* journal)
    : _configuration(configuration), _journal(journal) {
  // With nothrow, a failed allocation yields null instead of an exception.
  if (!_configuration)
    _configuration =
        QORSoftwareConfiguration_var::Adopt(new (std::nothrow) QORSoftwareConfiguration);
}

QORTopData::~QORTopData() = default;
