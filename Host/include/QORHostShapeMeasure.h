// What a kernel shape holds, measured by the kernel: the figures the import's report and the
// comparison with the kernel's own readers print side by side.
#pragma once

#include <string>

class TopoDS_Shape;

/// Counts and measures of the bodies of a file (or of one kernel shape).
struct QORHostMeasures {
  int bodies = 0;
  int closedShells = 0;
  int openShells = 0;
  int faces = 0;
  /// Faces the kernel's checker finds valid.
  int validFaces = 0;
  /// Total face area (mm^2).
  double area = 0.0;
  /// Volume enclosed by the closed shells (mm^3).
  double volume = 0.0;
  bool hasBox = false;
  double low[3] = {0.0, 0.0, 0.0};
  double high[3] = {0.0, 0.0, 0.0};

  /// Adds other's counts and measures (the box grows to hold both).
  void Add(const QORHostMeasures& other);
};

/// Measures shape: shells (closed or open by the kernel's test), faces, faces valid for the
/// kernel's checker, face area, the volume of the closed shells, bounding box. bodies is 0; the
/// caller counts them. A null shape gives zeros.
QORHostMeasures QORHostMeasureShape(const TopoDS_Shape& shape);

/// Measures every body of a VRAX file read through the loaded module's VRAX input document. false,
/// with error set, when the file cannot be read.
bool QORHostMeasureVRAXFile(const std::string& path, QORHostMeasures& measures, std::string& error);
