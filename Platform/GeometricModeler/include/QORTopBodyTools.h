// Queries on whole bodies that the exporters ask before walking them.
#pragma once

class QORBody;

class QORTopBodyTools {
public:
  /// 0 when the body is bounded, 1 when some of its geometry is unbounded (a face on a whole
  /// plane, an edge on a whole line). 0 for a null or empty body; 1 when the kernel fails to
  /// bound it.
  static int GetInfinite(const QORBody* body);
};
