// A walk over the kernel's binary geometry and shape records that proves every count, type code
// and table index before the kernel's own readers, which trust them, see the bytes.
#pragma once

#include <string>

/// Whether bytes hold exactly one curve as the kernel writes it. Reads only; never allocates per
/// announced count. False for truncated bytes, trailing bytes, unknown type codes, degrees the
/// kernel does not support, counts the remaining bytes cannot hold and nesting deeper than any
/// curve we write.
bool QORVerifyBinaryCurve(const std::string& bytes);
/// Same for one 2D curve.
bool QORVerifyBinaryCurve2d(const std::string& bytes);
/// Same for one surface (basis curves of swept surfaces included).
bool QORVerifyBinarySurface(const std::string& bytes);
/// Same for one shape in the kernel's topology format version 4 without triangulations: the
/// location table, the geometry tables, empty polygon and triangulation tables, the shapes with
/// their sub-shape lists and the root. Every index must name an entry already read.
bool QORVerifyBinaryShape(const std::string& bytes);
