// The M2 face of an exchange trimmed surface.
#include "QORDXM2TrimmedSurface.h"

QORDXM2TrimmedSurface::QORDXM2TrimmedSurface(QORBaseUnknown* input, QORMMMEngine* engine,
                                             unsigned int id)
    : QORMMMFace(engine, id), _input(input) {}

QORDXM2TrimmedSurface::~QORDXM2TrimmedSurface() = default;
