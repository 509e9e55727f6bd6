// Test helpers: kernel shapes with the defects healing is for (gaps, small edges, misoriented
// faces), and the few sound shapes the healing tests compare them with.
#pragma once

#include <TopoDS_Shape.hxx>

/// The six faces of the box [0, 10]^3, each with its own edges, the top face (z = 10) shifted by
/// shift along X, sewn at tolerance: the side faces join, the top face stays apart when the
/// shift is above the tolerance (8 free edges).
TopoDS_Shape QORShiftedTopBoxShape(double shift = 0.005, double tolerance = 0.001);
/// The square face [0, 10]^2 (z = 0) whose right side is two edges, the upper one of length
/// small, so (10, 0) - (10, 10 - small) - (10, 10).
TopoDS_Shape QORSquareWithSmallEdgeShape(double small = 0.0005);
/// The square face [0, 10]^2 (z = 0) whose wire has a gap at (10, 10): the right side ends at
/// (10, 10), the top side starts at (10 + gap, 10), on two distinct vertices.
TopoDS_Shape QORSquareWithGapShape(double gap = 0.003);
/// The solid box [0, 10]^3 whose shell uses its top face reversed.
TopoDS_Shape QORBoxWithReversedFaceShape();
/// Two coplanar faces [0, 10] x [0, 10] and [10, 20] x [0, 10] on two distinct plane objects,
/// sharing their common edge, in one shell.
TopoDS_Shape QORTwoCoplanarFacesShape();
/// The closed shell of the box [0, 10]^3 with a gap: the top face shifted by shift along X and
/// the other five faces sewn, all six in one shell (an open shell the close operator can close).
TopoDS_Shape QORShellWithGapShape(double shift = 0.005);
/// An open box: the shell of five faces of [0, 10]^3 (no top face).
TopoDS_Shape QOROpenBoxShape();
/// Two faces [0, 10] x [0, 10] and [10, 20] x [0, 10] on one plane object (the same kernel
/// surface), sharing their common edge, in one shell.
TopoDS_Shape QORTwoFacesOnOnePlaneShape();
