// Interface an application late type answers to tell which application its attributes belong to.
#include "QORIHRXDomainBinder.h"

// {6C2A44B1-5E3D-4F0B-9A51-2D7E0C8B1F43}
const IID IID_QORIHRXDomainBinder = {
    0x6C2A44B1, 0x5E3D, 0x4F0B, {0x9A, 0x51, 0x2D, 0x7E, 0x0C, 0x8B, 0x1F, 0x43}};

QOR_IMPLEMENT_INTERFACE(QORIHRXDomainBinder, IID_QORIHRXDomainBinder, "GeometricModeler")
