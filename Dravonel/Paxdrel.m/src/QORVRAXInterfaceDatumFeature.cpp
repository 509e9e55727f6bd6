// The datum features of the VRAX document: the bodies importers hand over, with their PLYX
// properties, visibility, visualisation attribute and debug colours, and the KO bodies.
#include "QORVRAXInterface.h"

#include "PLYXPropertiesFromY7.h"
#include "QORAttrForFarlixVisu.h"
#include "QORBody.h"
#include "QORCrvLimits.h"
#include "QORCurve.h"
#include "QORDXImportGeomOptions.h"
#include "QORDXStats.h"
#include "QORDomain.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORGeoFactory.h"
#include "QORHRXDebug.h"
#include "QORHashTabPLYXPropertiesFromY7.h"
#include "QORIExchangeElement.h"
#include "QORIExchangePoint.h"
#include "QORIExchangeShell.h"
#include "QORIExchangeVertex.h"
#include "QORIExchangeVolume.h"
#include "QORPartNames.h"
#include "QORPartTools.h"
#include "QORPartTrace.h"
#include "QORPoint.h"
#include "QORSoftwareConfiguration.h"
#include "QORTopData.h"
#include "QORTopVertex.h"
#include "QORTopWire.h"

#include <cmath>
#include <memory>
#include <new>
#include <string>

namespace {
constexpr const char* kSourceFile = "QORVRAXInterface";
constexpr int kLineDatumFeature = 1447;
constexpr int kLineDatumFeatureKO = 1604;

using QORPartTools::DetailTextsOn;
using QORPartTools::ScaledChannel;
using QORPartTools::SendDetail;

/// Statistics: the datum features' timer and memory measure, the PLYX records' timer.
constexpr int kDatumFeatureTimer = 11;
constexpr int kDatumFeatureMemory = 13;
constexpr int kElementPropertiesTimer = 22;

/// Debug colours are given on a scale 0 to 15, record colours on 0 to 255.
constexpr double kDebugScale = 15.0;
constexpr double kRecordScale = QORPartTools::kChannelScale;
constexpr int kOpaque = 255;
/// Debug colours of a body whose input gives no colour: volumes and shells, everything else.
constexpr int kSolidDefaultColor[3] = {11, 11, 14};
constexpr int kOtherDefaultColor[3] = {14, 15, 10};

/// Bodies of this dimension or more are surfaces or solids.
constexpr int kSurfaceDimension = 2;
/// Mode of a visible body and its domain: the mode under which its attribute is kept.
constexpr int kVisibleMode = 8;
/// Value of the visualisation attribute of a visible body.
constexpr int kVisualisationValue = 110675;
/// Edges-tracker modes of the import options that keep lower cells in the PLYX table.
constexpr short kTrackerOneLower = 1;
constexpr short kTrackerAllCells = 2;

QORUnicodeString Text(unsigned long long number) {
  return QORUnicodeString(std::to_string(number));
}

QORUnicodeString SignedText(long long number) { return QORUnicodeString(std::to_string(number)); }

/// Whether GetColor wrote a colour: an explicit one, or one set but not explicitly.
bool ColorGiven(HRESULT result) { return result == S_OK || result == QORExchangeColorNotExplicit; }

/// Starts a timer and a memory measure of the current statistics, and stops them when it goes.
class QORStatsScope {
public:
  QORStatsScope(int timer, int memory) : _timer(timer), _memory(memory) { Start(); }
  ~QORStatsScope() { Stop(); }
  QORStatsScope(const QORStatsScope&) = delete;
  QORStatsScope& operator=(const QORStatsScope&) = delete;
  void Start() {
    if (_running)
      return;
    if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent()) {
      stats->StartTimer(_timer);
      if (_memory >= 0)
        stats->StartMemoryUsed(_memory);
    }
    _running = true;
  }
  void Stop() {
    if (!_running)
      return;
    if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent()) {
      stats->EndTimer(_timer);
      if (_memory >= 0)
        stats->EndMemoryUsed(_memory);
    }
    _running = false;
  }

private:
  int _timer;
  int _memory;
  bool _running = false;
};

/// A PLYX record taken out of the document's table, put back into it on every way out of the
/// scope (a property call that raises included), so that no record of the table is ever lost.
class QORTakenRecord {
public:
  QORTakenRecord(QORHashTabPLYXPropertiesFromY7* table, PLYXPropertiesFromY7* record)
      : _table(table), _record(record) {}
  ~QORTakenRecord() {
    if (!_record)
      return;
    // A record the table cannot take back (which only a failed allocation causes) goes.
    if (!_table || _table->Insert(_record) != 1)
      delete _record;
  }
  QORTakenRecord(const QORTakenRecord&) = delete;
  QORTakenRecord& operator=(const QORTakenRecord&) = delete;
  PLYXPropertiesFromY7* operator->() const { return _record; }

private:
  QORHashTabPLYXPropertiesFromY7* _table;
  PLYXPropertiesFromY7* _record;
};

/// A wire body of the one curve (its current limits, orientation 1) in container; null when the
/// object is not a curve or the wire cannot be made.
QORBody_var MakeOneCurveWireBody(QORGeoFactory* container, const QORBaseUnknown_var& object) {
  const QOR_var<QORCurve> curve(object);
  if (!curve || !container)
    return QORBody_var();
  auto* configuration = new (std::nothrow) QORSoftwareConfiguration;
  if (!configuration)
    return QORBody_var();
  auto* data = new (std::nothrow) QORTopData(configuration);
  QORCurve* curves[1] = {curve.Ptr()};
  const QORCrvLimits limits[1] = {curve->GetLimits()};
  const short orientations[1] = {1};
  QORTopWire* wire = QORCreateTopWire(container, data, 1, curves, limits, orientations);
  configuration->Release();
  QORBody_var made;
  if (wire) {
    if (wire->Run() == QORRunOk)
      made = wire->GetResult();
    wire->Remove();
  }
  if (data)
    data->Release();
  return made;
}

bool AnswersPointOrVertex(const QORBaseUnknown_var& input) {
  if (!input)
    return false;
  return QOR_var<QORIExchangePoint>(input) || QOR_var<QORIExchangeVertex>(input);
}

/// The face cells of body, domain by domain, as the numbered detail texts list them.
void SendFaceTags(QORBody* body, const char* prefix) {
  for (int d = 1; d <= body->GetNumberOfDomains(); ++d) {
    QORDomain* domain = body->GetDomain(d);
    if (!domain)
      continue;
    QORListPtrQORCell cells;
    domain->GetCells(cells);
    for (int c = 1; c <= cells.Size(); ++c)
      if (cells[c] && cells[c]->GetDimension() == kSurfaceDimension)
        SendDetail(QORUnicodeString(prefix) + Text(cells[c]->GetPersistentTag()));
  }
}
} // namespace

// --- Datum features ------------------------------------------------------------------------------

void QORVRAXInterface::CreateDatumFeature(QORBaseUnknown_var& body, QORBaseUnknown_var& input,
                                          QORListPtrQORCell* cells, QORRawCollint* red,
                                          QORRawCollint* green, QORRawCollint* blue,
                                          QORRawCollint* alpha, QORBaseUnknown* importer,
                                          int datumType, QORBaseUnknown_var extra, int count,
                                          QORListValQORBaseUnknown_var* elements) {
  CreateDatumFeatureM2Y7(body, input, cells, red, green, blue, alpha, importer, datumType,
                         std::move(extra), count, elements);
}

int QORVRAXInterface::CreateDatumFeatureM2Y7(QORBaseUnknown_var& body, QORBaseUnknown_var& input,
                                             QORListPtrQORCell* cells, QORRawCollint* red,
                                             QORRawCollint* green, QORRawCollint* blue,
                                             QORRawCollint* alpha, QORBaseUnknown* importer,
                                             int datumType, QORBaseUnknown_var extra, int count,
                                             QORListValQORBaseUnknown_var* elements) {
  QORStatsScope stats(kDatumFeatureTimer, kDatumFeatureMemory);
  int result = 1;
  try {
    QORIExchangeProperty_var property(input);
    if (!body) {
      if (QORExchangeErr* sink = GetExchangeErr())
        sink->PutMsgPard(property.Ptr(), "QORVRAXInterface.Msg.DatumFeature",
                         QORPartCatalog::kImport, QORPartMessageLevel::kAlways);
      return 0;
    }

    if (QORIExchangeElement_var element{input})
      element->SetCreationInfo(body);
    QORBody_var working(body);
    if (!working) {
      // A curve handed as the body becomes a wire of that one curve, as a point becomes a
      // vertex body: both then go through the datum feature as bodies.
      QORBaseUnknown_var made;
      if (QOR_var<QORCurve>(body))
        made = QORBaseUnknown_var(MakeOneCurveWireBody(_container.Ptr(), body).Ptr());
      else if (AnswersPointOrVertex(input))
        made = QORBaseUnknown_var(MakeVertexBody(body).Ptr());
      else
        return 0;
      stats.Stop();
      result = CreateDatumFeatureM2Y7(made, input, cells, red, green, blue, alpha, importer,
                                      datumType, extra, 0, nullptr);
      stats.Start();
      return result;
    }

    // Volumes, shells and surface bodies: what the healing and the closing look at.
    if (datumType >= QORPartDatumType::kVolume && datumType <= QORPartDatumType::kSurface) {
      const int dimension = working->GetDimension();
      if (DetailTextsOn()) {
        SendDetail(QORUnicodeString("[7995] - QORVRAXInterface::CreateDatumFeatureM2Y7 "
                                    "*********** objBody = ") +
                   Text(working->GetPersistentTag()));
        SendFaceTags(working.Ptr(), "[7985] - QORVRAXInterface::CreateDatumFeatureM2Y7 - Cell = ");
      }
      if (dimension >= kSurfaceDimension) {
        // The healed body takes the imported one's place; the imported one stays in the
        // container, not persistent, until its cleaning.
        QORBaseUnknown_var healed;
        if (RunXHealing(QORBaseUnknown_var(working.Ptr()), property, healed, count, elements) ==
                S_OK &&
            healed) {
          working = QORBody_var(healed);
          UpdateListsForOverridding(healed, cells, red, green, blue, alpha);
        }
        if (DetailTextsOn())
          SendDetail(QORUnicodeString("[7996] - QORVRAXInterface::CreateDatumFeatureM2Y7 "
                                      "*********** objBody = ") +
                     Text(working->GetPersistentTag()));
        if (datumType == QORPartDatumType::kVolume || datumType == QORPartDatumType::kClosedShell)
          CloseABody(working);
      }
      // The statistics of the input elements and of the body, outside the datum feature's own
      // time and memory.
      if (DetailTextsOn()) {
        stats.Stop();
        DumpHRXElements(input, QORBaseUnknown_var(working.Ptr()));
        stats.Start();
      }
      if (DetailTextsOn())
        SendDetail(QORUnicodeString("[7997] - QORVRAXInterface::CreateDatumFeatureM2Y7 "
                                    "*********** objBody = ") +
                   Text(working->GetPersistentTag()));
    }

    const QORBaseUnknown_var workingHandle(working.Ptr());
    AddBodyProperties(property, workingHandle);

    // Every body that reaches this point is kept, with or without a property of its input: an
    // input that answers no QORIExchangeProperty gives no visibility, name or colour, and the
    // body takes the default debug colour of its kind.
    QORHRXDebug* debug = QORHRXDebug::GetHRXImplement();
    int multiLump = -1;
    if (QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance())
      options->GetProcessBodyMultiLump(multiLump);
    // A multi-lump body of one domain shows, and is coloured, through that domain as well.
    QORDomain* domain =
        multiLump > 0 && working->GetNumberOfDomains() == 1 ? working->GetDomain(1) : nullptr;

    double channels[3] = {1.0, 1.0, 1.0};
    int colour[3] = {0, 0, 0};
    bool given = false;
    if (property) {
      if (property->IsShow() == 0) {
        if (debug) {
          debug->NoShow(working.Ptr());
          debug->NoShow(domain);
        }
      } else {
        working->SetMode(kVisibleMode);
        working->AddAttribute(new (std::nothrow) QORAttrForFarlixVisu(kVisualisationValue));
        if (domain) {
          domain->SetMode(kVisibleMode);
          domain->AddAttribute(new (std::nothrow) QORAttrForFarlixVisu(kVisualisationValue));
        }
        if (debug) {
          debug->Show(working.Ptr());
          debug->Show(domain);
        }
      }
      // The input's name names the body, so that it reaches the file with it (the PLYX record
      // keeps it for the document's own readers).
      QORUnicodeString name;
      if (SUCCEEDED(property->GetName(name)) && !name.IsNull())
        working->SetName(name.ConvertToChar());

      given = ColorGiven(property->GetColor(channels[0], channels[1], channels[2]));
      for (int c = 0; given && c < 3; ++c)
        given = ScaledChannel(channels[c], kDebugScale, colour[c]);
    }
    if (given) {
      const unsigned int tag = working->GetPersistentTag();
      PLYXPropertiesFromY7* taken = nullptr;
      if (tag != 0 && _plyxProperties && TakePLYXProperties(tag, taken) == S_OK && taken) {
        {
          QORTakenRecord record(_plyxProperties, taken);
          int recordColour[3] = {0, 0, 0};
          for (int c = 0; c < 3; ++c)
            ScaledChannel(channels[c], kRecordScale, recordColour[c]);
          record->SetGraphicAttributes(recordColour[0], recordColour[1], recordColour[2], kOpaque);
        }
        if (DetailTextsOn())
          SendDetail(QORUnicodeString("[7980] - VRAX Properties - Overloaded colors added for "
                                      "HRX Element ID = ") +
                     Text(tag));
      }
    } else {
      const bool solid = QOR_var<QORIExchangeVolume>(input) || QOR_var<QORIExchangeShell>(input);
      const int* fallback = solid ? kSolidDefaultColor : kOtherDefaultColor;
      for (int c = 0; c < 3; ++c)
        colour[c] = fallback[c];
    }
    if (debug) {
      debug->PutColor(working.Ptr(), colour[0], colour[1], colour[2]);
      debug->PutColor(domain, colour[0], colour[1], colour[2]);
    }

    // Cells with a colour of their own keep it where it shows differently from the body's.
    if (cells && red && green && blue) {
      int n = cells->Size();
      if (red->Size() < n)
        n = red->Size();
      if (green->Size() < n)
        n = green->Size();
      if (blue->Size() < n)
        n = blue->Size();
      for (int i = 1; i <= n; ++i) {
        QORCell* cell = (*cells)[i];
        if (!cell)
          continue;
        int cellColour[3] = {0, 0, 0};
        const int values[3] = {(*red)[i], (*green)[i], (*blue)[i]};
        for (int c = 0; c < 3; ++c)
          ScaledChannel(values[c] / kRecordScale, kDebugScale, cellColour[c]);
        if (cellColour[0] == colour[0] && cellColour[1] == colour[1] && cellColour[2] == colour[2])
          continue;
        if (debug)
          debug->PutColor(cell, cellColour[0], cellColour[1], cellColour[2]);
        AddOverloadedColors(cell->GetPersistentTag(), values[0], values[1], values[2]);
      }
    }

    AppendToElements(workingHandle);
    if (!_createdBodies)
      _createdBodies = new (std::nothrow) QORListValQORBaseUnknown_var;
    if (_createdBodies)
      _createdBodies->Append(workingHandle);
    body = workingHandle;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    error->Throw(kSourceFile, kLineDatumFeature);
  }
  return result;
}

bool QORVRAXInterface::KOColor(KOElemType koType, int& red, int& green, int& blue) {
  struct Colour {
    int red, green, blue;
  };
  Colour colour{15, 15, 15};
  switch (koType) {
  case 1:
    return false;
  case 2:
    colour = {15, 15, 0};
    break;
  case 3:
  case 13:
    colour = {15, 14, 14};
    break;
  case 4:
  case 14:
    colour = {2, 15, 15};
    break;
  case 5:
  case 12:
    colour = {15, 0, 0};
    break;
  case 6:
    colour = {0, 6, 0};
    break;
  case 7:
    colour = {0, 0, 15};
    break;
  case 8:
    colour = {12, 5, 5};
    break;
  case 9:
    colour = {14, 14, 13};
    break;
  case 10:
    colour = {0, 0, 3};
    break;
  case 11:
    colour = {0, 0, 8};
    break;
  case 15:
    colour = {0, 0, 4};
    break;
  case 16:
  case 17:
  case 18:
  case 19:
    colour = {0, 3, 0};
    break;
  default:
    break;
  }
  red = colour.red;
  green = colour.green;
  blue = colour.blue;
  return true;
}

QORBaseUnknown* QORVRAXInterface::CreateDatumFeatureGeomKo(QORBaseUnknown_var& body,
                                                           QORBaseUnknown_var& input, int, int, int,
                                                           int, KOElemType koType, QORBaseUnknown*,
                                                           QORUnicodeString*, unsigned char,
                                                           unsigned char) {
  if (!QORVRAXInterface::CanCreateConstrGeomInBodyKO())
    return nullptr;
  try {
    if (!body)
      return nullptr;
    QORBody_var koBody(body);
    if (!koBody) {
      if (AnswersPointOrVertex(input))
        if (QORBody_var vertexBody = MakeVertexBody(body))
          AppendToElements(QORBaseUnknown_var(vertexBody.Ptr()));
      return nullptr;
    }
    if (!QORIExchangeProperty_var(input))
      return nullptr;
    int red = 0, green = 0, blue = 0;
    if (KOColor(koType, red, green, blue))
      if (QORHRXDebug* debug = QORHRXDebug::GetHRXImplement())
        debug->PutColor(koBody.Ptr(), red, green, blue);
    AppendToElements(QORBaseUnknown_var(koBody.Ptr()));
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    error->Throw(kSourceFile, kLineDatumFeatureKO);
  }
  return nullptr;
}

// --- PLYX properties -----------------------------------------------------------------------------

void QORVRAXInterface::AddBodyProperties(QORIExchangeProperty_var& property,
                                         const QORBaseUnknown_var& object) {
  const QORBody_var body(object);
  if (!body)
    return;
  int lowest = body->GetDimension() - 1;
  if (QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance()) {
    short trackerMode = -1;
    options->GetEdgesTrackerMode(trackerMode);
    if (trackerMode == kTrackerOneLower)
      --lowest;
    else if (trackerMode == kTrackerAllCells)
      lowest = 0;
  }
  QORListPtrQORCell cells;
  body->GetAllCells(cells);
  for (int i = 1; i <= cells.Size(); ++i) {
    QORCell* cell = cells[i];
    if (!cell || cell->GetDimension() < lowest)
      continue;
    // A fresh handle for each cell: the lookup leaves it as it was when nothing is stored, and a
    // cell without a property of its own must not take the previous cell's.
    QORIExchangeProperty_var cellProperty;
    const unsigned int tag = cell->GetPersistentTag();
    GetPropertyFromHRXID(tag, cellProperty);
    AddElementProperties(cellProperty, tag);
  }
  for (int d = 1; d <= body->GetNumberOfDomains(); ++d)
    if (QORDomain* domain = body->GetDomain(d)) {
      const unsigned int tag = domain->GetPersistentTag();
      AddElementProperties(property, tag);
    }
  const unsigned int tag = body->GetPersistentTag();
  AddElementProperties(property, tag);
}

HRESULT QORVRAXInterface::AddElementProperties(QORIExchangeProperty_var& property,
                                               const unsigned int& identifier) {
  if (!property)
    return E_INVALIDARG;
  QORStatsScope timer(kElementPropertiesTimer, -1);
  if (!_plyxProperties || identifier == 0)
    return E_FAIL;
  PLYXPropertiesFromY7* taken = nullptr;
  if (TakePLYXProperties(identifier, taken) != S_OK || !taken)
    return E_FAIL;
  // Every property call may raise: the record goes back into the table whatever happens.
  QORTakenRecord record(_plyxProperties, taken);

  int inputId = -1;
  if (SUCCEEDED(property->GetId(&inputId)))
    record->_InputId = inputId;
  QORUnicodeString name;
  if (SUCCEEDED(property->GetName(name)))
    record->_Name = name;
  record->_Show = property->IsShow();
  record->_Layer = property->GetLayerValue();
  double channels[3] = {0.0, 0.0, 0.0};
  if (ColorGiven(property->GetColor(channels[0], channels[1], channels[2]))) {
    int colour[3] = {0, 0, 0};
    bool valid = true;
    for (int c = 0; c < 3; ++c)
      valid = ScaledChannel(channels[c], kRecordScale, colour[c]) && valid;
    if (valid)
      record->SetGraphicAttributes(colour[0], colour[1], colour[2], kOpaque);
  }
  double width = 0.0;
  if (SUCCEEDED(property->GetElemWidthValue(width))) {
    record->_Width = width;
    record->_SecondValue = 0.0;
  }
  const QORUnicodeString recordName = record->_Name;
  const int recordInputId = record->_InputId;
  if (DetailTextsOn())
    SendDetail(
        QORUnicodeString("[7980] - VRAX Properties - Properties added for HRX Element ID = ") +
        Text(identifier) + " ; InputId = " + SignedText(recordInputId) + " ; Name : " + recordName);
  return S_OK;
}

HRESULT QORVRAXInterface::TakePLYXProperties(const unsigned int& identifier,
                                             PLYXPropertiesFromY7*& record) {
  record = nullptr;
  if (!_plyxProperties)
    return E_FAIL;
  if (PLYXPropertiesFromY7* stored = _plyxProperties->Remove(identifier)) {
    record = stored;
    return S_OK;
  }
  record = new (std::nothrow) PLYXPropertiesFromY7(identifier);
  return record ? S_OK : E_OUTOFMEMORY;
}

void QORVRAXInterface::AddOverloadedColors(const unsigned int& identifier, int red, int green,
                                           int blue) {
  if (identifier == 0 || !_plyxProperties)
    return;
  PLYXPropertiesFromY7* taken = nullptr;
  if (TakePLYXProperties(identifier, taken) != S_OK || !taken)
    return;
  QORTakenRecord(_plyxProperties, taken)->SetGraphicAttributes(red, green, blue, kOpaque);
  if (DetailTextsOn())
    SendDetail(QORUnicodeString(
                   "[7980] - VRAX Properties - Overloaded colors added for HRX Element ID = ") +
               Text(identifier));
}

// --- Helpers -------------------------------------------------------------------------------------

QORBody_var QORVRAXInterface::MakeVertexBody(const QORBaseUnknown_var& object) {
  const QORPoint_var point(object);
  if (!point || !_container)
    return QORBody_var();
  auto* configuration = new (std::nothrow) QORSoftwareConfiguration;
  if (!configuration)
    return QORBody_var();
  auto* data = new (std::nothrow) QORTopData(configuration);
  QORTopVertex* vertex = QORCreateTopVertex(_container.Ptr(), configuration, data, point.Ptr());
  configuration->Release();
  QORBody_var made;
  if (vertex) {
    if (vertex->Run() == QORRunOk)
      made = vertex->GetResult();
    vertex->Remove();
  }
  if (data)
    data->Release();
  return made;
}

void QORVRAXInterface::AppendToElements(const QORBaseUnknown_var& object) {
  if (!_elements)
    _elements = new (std::nothrow) QORListValQORBaseUnknown_var;
  if (_elements)
    _elements->Append(object);
  // What the document keeps is what the file is written from: the container's cleaning of the
  // objects failed conversions leave behind must never take it.
  if (const QORIHRXObject_var kept{object})
    if (QORGeoFactory* container = kept->GetContainer())
      container->SetPersistent(kept.Ptr());
}
