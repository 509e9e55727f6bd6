// Private helpers of the joined-shell importer's sources: the element bodies of one join and the
// services of the importers it keeps.
#pragma once

#include "QORBody.h"
#include "QORCell.h"
#include "QORIExchangeProperty.h"
#include "QORPartImportedFace.h"
#include "QORPartImportedTrimmedSurface.h"
#include "QORPartImportedJoinedShell.h"
#include "QORVar.h"

#include <vector>

/// The element bodies of one CreateJoinedShell, in the order they were made (entry k-1 of each
/// vector is body k): the body, the element it came from, its first face's identifier and the
/// element's position in the joined shell.
struct QORPartImportedJoinedShell::ElementBodies {
  std::vector<QORBody_var> bodies;
  std::vector<QORBaseUnknown_var> elements;
  std::vector<int> firstFaceIds;
  std::vector<int> elementPositions;
};

namespace QORPartImportedJoinedShellSupport {

// The colour and the faces of a kept importer: the trimmed-surface importer (only importers of
// elements that answer QORIExchangeTrimmedSurface are kept) and the face importer offer the same
// two services.
inline void KeptColour(QORPartImportedElement* importer, double channels[4],
                       QORIExchangeProperty_var& property) {
  if (auto* trimmed = dynamic_cast<QORPartImportedTrimmedSurface*>(importer))
    trimmed->ColorOfOverRiding(channels[0], channels[1], channels[2], channels[3], property);
  else if (auto* face = dynamic_cast<QORPartImportedFace*>(importer))
    face->ColorOfOverRiding(channels[0], channels[1], channels[2], channels[3], property);
}

inline void KeptSetFaces(QORPartImportedElement* importer, const QORListPtrQORCell& faces) {
  if (auto* trimmed = dynamic_cast<QORPartImportedTrimmedSurface*>(importer))
    trimmed->SetListFaceHRX(faces);
  else if (auto* face = dynamic_cast<QORPartImportedFace*>(importer))
    face->SetListFaceHRX(faces);
}

} // namespace QORPartImportedJoinedShellSupport
