// The M2 conversion engine of an import.
#include "QORDXM2Engine.h"

QORDXM2Engine::QORDXM2Engine(QORGeoFactory* container, double geometricTolerance,
                             double confusionTolerance)
    : QORMMMEngine(container, geometricTolerance, confusionTolerance) {}

QORDXM2Engine::~QORDXM2Engine() = default;
