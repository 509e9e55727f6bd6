// Importer of an exchange 2D polyline as one p-line per segment on the support's patches.
#include "QORPartImportedPPolyLine.h"

#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangePPolyline.h"
#include "QORIExchangeProperty.h"
#include "QORPartError.h"
#include "QORPartImportedSurface.h"
#include "QORPartImportedWorkingSurface.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

// Turns a 2D exchange polyline into p-lines on the support surface. All points are read first;
// then each segment is mapped into the support's parameters by GetNewParams, dropped if shorter
// than the container's resolution, and otherwise handed to CreateNewPLine, whose results gather in
// one list. _SupportSurface must be set beforehand, since without a working surface no segment is
// made and the result is null. After an error, the elements gathered so far are removed from the
// container before the error is raised again.
QOR_IMPLEMENT_CLASS(QORPartImportedPPolyLine, QORClassPlain, QORPartImportedPLine, QORNullLateType,
                    "Dravonel")

namespace {

constexpr const char* kSourceFile = "QORPartImportedPPolyLine";
// Fixed lines of the errors this importer raises.
constexpr int kLineNoContainer = 1474;
constexpr int kLineCaught = 1470;

} // namespace

QORPartImportedPPolyLine::QORPartImportedPPolyLine() {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedPPolyLine");
}

QORPartImportedPPolyLine::~QORPartImportedPPolyLine() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedPPolyLine");
}

QORListValQORBaseUnknown_var*
QORPartImportedPPolyLine::CreateInBrastin(QORBaseUnknown_var& input,
                                          QORPartInterface* documentEngine) {
  if (!documentEngine)
    return nullptr;
  QORListValQORBaseUnknown_var* list = nullptr;
  QORGeoFactory_var container;
  try {
    QORIExchangePPolyline_var polyline(input);
    QORIExchangeProperty_var property(input);
    if (!polyline)
      return nullptr;
    int count = 0;
    polyline->GetPolyLineInfo(&count, nullptr, nullptr, nullptr);
    // A translator's count is foreign data: one that is negative or whose coordinates would not
    // fit an int reads nothing.
    if (count < 0 || count > std::numeric_limits<int>::max() / 2) {
      PutResult(input.Ptr(), nullptr, QORPartStatus::kInvalid);
      return nullptr;
    }
    // Points lie as u, v pairs, point i at 2 * i. The product is formed in int before the cast,
    // which the check above allows: with a 32-bit int the largest count is 1073741823, giving
    // 2147483646.
    std::vector<double> points(static_cast<std::size_t>(2 * count), 0.0);
    if (count > 0 && polyline->GetPolyLineData(count, points.data()) != S_OK)
      return nullptr;
    PartTracePut(2, "Create PPolyline in Part : \n");

    container = documentEngine->GetGeometricContainer();
    if (!container) {
      // The throw is caught by this method's own catch block, which raises the error again with
      // kLineCaught.
      if (QORExchangeErr* sink = GetExchangeErr())
        sink->PutMsg("QORPartImported.Error.GeomFact", QORPartCatalog::kImport);
      (new QORPartError)->Throw(kSourceFile, kLineNoContainer);
    }
    const double resolution = container->GetResolution();
    PartTracePut(1, "PPolyLine IGES --> Ensemble de QORLines.");
    PartTracePrint(6, "Nb of Line from PPolyLine to create in Part : %d \n", count - 1);

    // Index of the last point kept, which is not always i - 1. If segment 0-1 is too short,
    // previous stays 0 and the next segment tried runs from point 0 to point 2.
    int previous = 0;
    for (int i = 1; i < count; ++i) {
      PartTracePrint(6, "Pointdeb: %lf,%lf \n", points[2 * (i - 1)], points[2 * (i - 1) + 1]);
      PartTracePrint(6, "PointEnd: %lf,%lf \n", points[2 * i], points[2 * i + 1]);
      QORPartImportedWorkingSurface* working =
          _SupportSurface ? _SupportSurface->GetOneOfWorkingSurface(0) : nullptr;
      if (!working || !working->GetSurface())
        continue;
      // Both ends are copied afresh from the raw points because GetNewParams writes its result
      // over its input. Mapping in points itself would convert a start point again each time it is
      // reused after a skip.
      double mapped[4] = {points[2 * previous], points[2 * previous + 1], points[2 * i],
                          points[2 * i + 1]};
      _SupportSurface->GetNewParams(2, mapped, mapped);
      // Measured after the mapping, so it is the length in the support's parameters that is held
      // against the resolution. A segment exactly as long as the resolution is kept.
      const double distance = std::hypot(mapped[2] - mapped[0], mapped[3] - mapped[1]);
      if (distance < resolution) {
        // Skipped, and the next segment starts from the last point kept: no gap in the chain.
        PartTracePut(4, "Line is too small to be created ... Degenerate \n");
        if (_ExchangeErr && _ExchangeErr->GetCurLevel() >= QORPartMessageLevel::kTexts) {
          char buffer[384];
          std::snprintf(buffer, sizeof buffer,
                        "[7320] -- PPolyLine --  Too short 2D distance : %g between last point: U "
                        "= %g V = %g and this point (which is skipped) :  U = %g V = %g",
                        distance, mapped[0], mapped[1], mapped[2], mapped[3]);
          _ExchangeErr->PutUnicodeMessage(QORUnicodeString(buffer), QORPartMessageLevel::kTexts,
                                          QORExchangeErr::kDetailTextKind);
        }
        continue;
      }
      QORBaseUnknown_var unused;
      QORListValQORBaseUnknown_var* segment = CreateNewPLine(mapped, unused, documentEngine);
      if (segment) {
        for (int k = 1; k <= segment->Size(); ++k) {
          if (!(*segment)[k])
            continue;
          // The list is made only for the first non-null element, so the caller gets null and
          // never an empty list.
          if (!list)
            list = new QORListValQORBaseUnknown_var;
          list->Append((*segment)[k]);
        }
        RemoveList(segment);
      }
      previous = i;
    }
    return list;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    // Elements are read from the list, indexed from 1, so they must leave the container before the
    // list itself is given up.
    if (list && container)
      for (int i = 1; i <= list->Size(); ++i)
        container->Remove(dynamic_cast<QORIHRXObject*>((*list)[i].Ptr()));
    RemoveList(list);
    error->Throw(kSourceFile, kLineCaught);
  }
}
