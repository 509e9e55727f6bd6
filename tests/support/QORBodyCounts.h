// Test helper: the topology counts of a body's kernel shape and the one-call check of them.
#pragma once

class QORBody;

/// Numbers of shells, faces, edges and vertices of a body (distinct sub-shapes of its kernel
/// shape, so a face shared by two shells counts once).
struct QORBodyCounts {
  int shells = 0;
  int faces = 0;
  int edges = 0;
  int vertices = 0;
};

/// The counts of body's kernel shape; all 0 for null.
QORBodyCounts QORCountBody(const QORBody* body);
/// Expects body's counts to be expected, each count with its own message naming the body; a null
/// body fails the test.
void ExpectBody(const QORBody* body, const QORBodyCounts& expected);
