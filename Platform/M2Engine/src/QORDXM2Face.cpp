// The M2 face of an exchange face.
#include "QORDXM2Face.h"

QORDXM2Face::QORDXM2Face(QORBaseUnknown* input, QORMMMEngine* engine, unsigned int id)
    : QORDXM2TrimmedSurface(input, engine, id) {}

QORDXM2Face::~QORDXM2Face() = default;
