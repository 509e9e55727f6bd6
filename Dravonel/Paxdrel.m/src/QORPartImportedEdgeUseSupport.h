// Private helpers of the edge-use importer's sources: messages, identifiers and the M2 edge rule
// that the p-curve road and the 3D road share.
#pragma once

#include "QORExchangeErr.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeProperty.h"
#include "QORPartNames.h"
#include "QORUnicodeString.h"
#include "QORVar.h"

#include <string>

class QORDXM2Edge;
class QORMMMEngine;
class QORMMMObject;

namespace QORPartImportedEdgeUseSupport {

/// Keys of the import catalogue sent by the edge use.
constexpr const char* kKeyProcessingEdgeUse = "QORPartImportedEdgeUse.Info.ProcessingEdgeUse";
constexpr const char* kKeyProcessingEdge = "QORPartImportedEdgeUse.Info.ProcessingEdge";
constexpr const char* kKeyProcessingPCurve = "QORPartImportedEdgeUse.Info.ProcessingPCurve";
constexpr const char* kKeyProcessing3DCurve = "QORPartImportedEdgeUse.Info.Processing3DCurve";
constexpr const char* kKeyPCurveSplit = "QORPartImportedEdgeUse.Info.PCurveSplit";
constexpr const char* kKeyMergedExtrCrv = "QORPartImportedLoop.Warning.MergedExtrCrv";
constexpr const char* kKeyPunctual = "QORPartImportedLoop.Warning.PossiblePunctual3DCurve";
constexpr const char* kKeyClosed = "QORPartImportedLoop.Info.Closed3DCrv";
constexpr const char* kKeyClosedSplit = "QORPartImportedLoop.Info.Closed3DCrvCorrectlySplit";
constexpr const char* kKeyNoCurveInEdge = "QORPartImportedLoop.Warning.NoCurveInEdge";
constexpr const char* kKeyExcProjection = "QORPartImportedLoop.Error.ExcProjection";
constexpr const char* kKeyProjectionKO = "QORPartImportedLoop.Warning.ProjectionKO";

/// Cause code of the face record for an element whose type has no importer.
constexpr int kCauseNoImporter = 7;

/// Sense of a use in its loop when the use has no edge: its p-curves already run in loop order.
constexpr short kSenseAlongCurves = 2;

/// True when sink exists and its level is at least level.
inline bool LevelReached(const QORExchangeErr* sink, int level) {
  return sink && sink->GetCurLevel() >= level;
}

/// Sends key about property with level as its level argument, when the sink is at least at
/// gate.
inline void SendKey(QORExchangeErr* sink, int gate, QORBaseUnknown* property, const char* key,
                    int level) {
  if (LevelReached(sink, gate))
    sink->PutMsgPard(property, key, QORPartCatalog::kImport, level);
}

/// Sends text as a numbered detail text when the sink is at least at gate; the text is kept at
/// that level, which is the level the road decided to show it from.
inline void SendText(QORExchangeErr* sink, int gate, const std::string& text) {
  if (LevelReached(sink, gate))
    sink->PutUnicodeMessage(QORUnicodeString(text.c_str()), gate, QORExchangeErr::kDetailTextKind);
}

/// text followed by id printed as an unsigned decimal.
inline std::string WithId(const char* text, int id) {
  return std::string(text) + std::to_string(static_cast<unsigned int>(id));
}

/// The identifier of property (GetId), 0 without property or when the call fails.
int IdOf(const QORIExchangeProperty_var& property);

/// The M2 edge identifier of an edge whose property gives edgeId (0: none): edgeId itself; else
/// carrierId + 1 when carrierId (the element that carries the geometry) is not 0 and the options
/// answer FullTopoMode 1; else a generated identifier of the curve tools.
int ChooseEdgeId(int edgeId, int carrierId);

/// The M2 edge of identifier id: the one engine finds (foundText with the identifier from message
/// level 2) or a new one (createdText), given edge's vertex tolerances. Null only when the engine
/// finds an object that is no M2 edge.
QORDXM2Edge* FindOrMakeM2Edge(QORMMMEngine* engine, int id, QORIExchangeEdge_var& edge,
                              QORExchangeErr* sink, const char* foundText, const char* createdText);

/// A new M2 edge of identifier 0 (a second use of an edge inside one loop), without vertex
/// tolerances.
QORDXM2Edge* MakeUnsharedM2Edge(QORMMMEngine* engine);

/// The M2 p-curve identifier id, or a generated one when engine already knows id (foundText
/// then); chosenText with the identifier at message level 4.
int ChoosePCurveId(QORMMMEngine* engine, int id, QORExchangeErr* sink, const char* foundText,
                   const char* chosenText);

/// 1-based position k of pcurve among edge's p-curves (QORIExchangeEdgeWithPCurves) with its
/// sense; 0 when the edge gives no p-curves, the counts differ or pcurve is not found.
int FindPCurveSense(QORIExchangeEdge_var& edge, QORBaseUnknown* pcurve, int& sense);

} // namespace QORPartImportedEdgeUseSupport
