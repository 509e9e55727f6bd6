// Constants and small helpers shared by the sources of the loop importer.
#pragma once

#include "QORExchangeErr.h"
#include "QORIExchangeProperty.h"
#include "QORPartNames.h"
#include "QORUnicodeString.h"
#include "QORVar.h"

#include <string>

/// Preferred representations of an exchange loop.
constexpr int kLoopRepresentation2D = 1;
constexpr int kLoopRepresentation3D = 2;
/// Exchange type of a support surface on which loops are never trimmed in 2D.
constexpr unsigned short kSurfaceTypeNo2D = 114;

/// Cause codes of the diagnostic dump recorded by the loop's roads.
constexpr int kCauseNotOnSurface = 1;
constexpr int kCauseHole2D = 3;
constexpr int kCauseException = 6;
constexpr int kCauseNoCurveImporter = 7;
constexpr int kCauseCurveNotCreated = 8;
constexpr int kCauseConic = 18;

/// The identifier of element's exchange property, 0 without property.
inline int LoopPropertyId(const QORBaseUnknown_var& element) {
  int id = 0;
  if (QORIExchangeProperty_var property = QORIExchangeProperty_var(element.Ptr()))
    property->GetId(&id);
  return id;
}

inline bool LoopLevelReached(const QORExchangeErr* sink, int level) {
  return sink && sink->GetCurLevel() >= level;
}

/// A numbered detail text of the loop's roads (level 4, detail kind).
inline void LoopSendText(QORExchangeErr* sink, const std::string& text) {
  if (sink)
    sink->PutUnicodeMessage(QORUnicodeString(text.c_str()), QORPartMessageLevel::kTexts,
                            QORExchangeErr::kDetailTextKind);
}
