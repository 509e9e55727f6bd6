// The software configuration an operator runs under.
#include "QORSoftwareConfiguration.h"

// Keeps a software level: a request below 1, such as 0 or -3, becomes kCurrentLevel, others stay
// unchanged.
QOR_IMPLEMENT_CLASS(QORSoftwareConfiguration, QORClassPlain, QORBaseUnknown, QORNullLateType,
                    "GeometricModeler")

QORSoftwareConfiguration::QORSoftwareConfiguration(int level)
    : _level(level < 1 ? kCurrentLevel : level) {}

QORSoftwareConfiguration::~QORSoftwareConfiguration() = default;
