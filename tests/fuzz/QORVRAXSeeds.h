// Small real containers and their VRAX images: the fuzz target's seeds and the round-trip
// fixtures.
#pragma once

#include "QORGeoFactory.h"

#include <TopoDS_Shape.hxx>

#include <string>
#include <vector>

/// A container holding a box solid and an open five-face shell (with some of their cells made),
/// free curves (line, circle arc, NURBS, spline, edge curve), a plane with a p-curve on it, a
/// revolution surface on a profile curve, a cylinder, points (cartesian, on a curve), a cloud
/// body with a cloud, debug colours, a no-show flag and an attribute. One reference for the
/// caller.
QORGeoFactory* QORMakeSampleContainer();

/// Five faces of a moved box (2 x 2 x 2 at (5, 0, 0)): the sample container's open shell.
TopoDS_Shape QORSampleOpenShell();

/// Images of an empty container, of a curves-only container and of the sample container.
std::vector<std::string> QORVRAXSeedImages();

/// Name of the attribute the sample attaches (registered by QORMakeSampleContainer).
extern const char* const QORSampleAttributeName;
