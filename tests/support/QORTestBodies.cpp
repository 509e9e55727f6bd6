// Test helpers: boxes and open shells built on the modeler's kernel.
#include "QORTestBodies.h"

#include "QORTopologyKernel.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

TopoDS_Shape QORBoxShape(double dx, double dy, double dz, const gp_Pnt& corner) {
  return BRepPrimAPI_MakeBox(corner, dx, dy, dz).Shape();
}

QORBody* QORMakeBoxBody(QORGeoFactory* container, double x, double dx, double dy, double dz) {
  return QORMakeBodyFromShape(container, QORBoxShape(dx, dy, dz, gp_Pnt(x, 0.0, 0.0)));
}

// Takes the faces from one box, so neighbouring faces still share their edges and need no sewing.
// The explorer's order decides which faces are taken.
QORBody* QORMakeShellBody(QORGeoFactory* container, int faceCount, double x) {
  const TopoDS_Shape box = QORBoxShape(1.0, 1.0, 1.0, gp_Pnt(x, 0.0, 0.0));
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  int added = 0;
  // Two limits end the walk: a faceCount of 3 stops after three faces, one above 6 stops when the
  // box has no more, and 0 leaves the shell empty.
  for (TopExp_Explorer faces(box, TopAbs_FACE); faces.More() && added < faceCount; faces.Next()) {
    builder.Add(shell, TopoDS::Face(faces.Current()));
    ++added;
  }
  return QORMakeBodyFromShape(container, shell);
}
