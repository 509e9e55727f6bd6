// Kind of an ambiguity found in input data, given with the annotation that shows it.
#pragma once

/// What made an input element ambiguous.
enum QORDXInvalidType {
  QORDXInvalidNone = 0,    ///< no ambiguity
  QORDXInvalidHole = 1,    ///< a gap between two edges of a loop
  QORDXInvalidDistance = 2 ///< a loop curve too far from its support surface
};
