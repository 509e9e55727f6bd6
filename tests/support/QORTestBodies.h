// Test helpers: boxes and open shells built on the modeler's kernel, as kernel shapes and as
// bodies of a container.
#pragma once

#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

class QORBody;
class QORGeoFactory;

/// The solid box [x, x + dx] x [y, y + dy] x [z, z + dz] whose lowest corner is (x, y, z).
TopoDS_Shape QORBoxShape(double dx, double dy, double dz,
                         const gp_Pnt& corner = gp_Pnt(0.0, 0.0, 0.0));
/// A box body [x, x + dx] x [0, dy] x [0, dz] in container (1 volume, 6 faces), held by it.
QORBody* QORMakeBoxBody(QORGeoFactory* container, double x = 0.0, double dx = 1.0, double dy = 2.0,
                        double dz = 3.0);
/// An open shell body of the first faceCount faces (1 to 6) of a unit box shifted by x along X.
QORBody* QORMakeShellBody(QORGeoFactory* container, int faceCount, double x = 0.0);
