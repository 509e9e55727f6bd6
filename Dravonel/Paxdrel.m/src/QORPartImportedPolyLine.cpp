// Importer of an exchange polyline (QORIExchangePolyLine) as one modeler line per segment.
#include "QORPartImportedPolyLine.h"

#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangePolyLine.h"
#include "QORIExchangeProperty.h"
#include "QORLine.h"
#include "QORPartError.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"

#include <limits>
#include <memory>
#include <vector>

// Turns a 3D exchange polyline into separate modeler lines, one for each pair of neighbouring
// points that is not closer than the container's resolution. The points are read in one go into a
// flat array; the container then makes the lines, which are gathered in a list handed to the
// caller. An error on the way removes the lines already gathered, so a polyline is never delivered
// in part after a failure, and the error is raised again.
QOR_IMPLEMENT_CLASS(QORPartImportedPolyLine, QORClassPlain, QORPartImportedCurve, QORNullLateType,
                    "Dravonel")

namespace {
constexpr const char* kSourceFile = "QORPartImportedPolyLine";
constexpr int kLineNoContainer = 205;
constexpr int kLineNoLine = 233;
// Replaces the two lines above in what the caller sees, since both of those errors are thrown
// inside the try block and raised again from its catch.
constexpr int kLineCaught = 250;
constexpr const char* kKeyNoContainer = "QORPartImported.Error.GeomFact";
constexpr const char* kKeyPolyLine = "QORPartImportedPolyLine.Error.PolyLine";
} // namespace

QORPartImportedPolyLine::QORPartImportedPolyLine() {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedPolyLine");
}

QORPartImportedPolyLine::~QORPartImportedPolyLine() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedPolyLine");
}

QORListValQORBaseUnknown_var*
QORPartImportedPolyLine::CreateInBrastin(QORBaseUnknown_var& input,
                                         QORPartInterface* documentEngine) {
  if (!documentEngine)
    return nullptr;
  // List and container are declared outside the try block because the catch block needs both to
  // undo the lines made so far.
  std::unique_ptr<QORListValQORBaseUnknown_var> list;
  QORGeoFactory_var container;
  try {
    QORIExchangePolyLine_var polyLine(input);
    QORIExchangeProperty_var property(input);
    int count = 0;
    // An input that is no polyline leaves count at 0. The null handle is then not used for the
    // points either, and the method returns null.
    if (polyLine)
      polyLine->GetPolyLineInfo(&count, nullptr, nullptr, nullptr);
    // A translator's count is foreign data: one that is negative or whose coordinates would not
    // fit an int reads nothing.
    if (count < 0 || count > std::numeric_limits<int>::max() / 3) {
      PutResult(input.Ptr(), nullptr, QORPartStatus::kInvalid);
      return nullptr;
    }
    // The product is still an int. With 32 bits the largest count accepted is 715827882, giving
    // 2147483646, which fits.
    std::vector<double> points(static_cast<std::size_t>(3 * count), 0.0);
    if (count > 0)
      polyLine->GetPolyLineData(count, points.data());

    container = documentEngine->GetGeometricContainer();
    if (!container) {
      if (_ExchangeErr)
        _ExchangeErr->PutMsg(kKeyNoContainer, QORPartCatalog::kImport);
      (new QORPartError)->Throw(kSourceFile, kLineNoContainer);
    }
    const double resolution = container->GetResolution();
    for (int i = 1; i < count; ++i) {
      // Point i takes three places from 3 * i, so point 2 lies at 6, 7 and 8. A count of 4 gives
      // at most three lines.
      const double* a = &points[static_cast<std::size_t>(3 * (i - 1))];
      const double* b = &points[static_cast<std::size_t>(3 * i)];
      const QORMathPoint start(a[0], a[1], a[2]);
      const QORMathPoint end(b[0], b[1], b[2]);
      // The next segment starts at the same point, so skipping this one leaves no gap.
      if (resolution > start.DistanceTo(end)) {
        // Only strictly shorter segments get here; one exactly as long as the resolution becomes a
        // line.
        PartTracePut(6, "Line is too small to be created ... Degenerate \n");
        continue;
      }
      QORLine* line = container->CreateLine(start, end);
      // One line that cannot be made fails the whole polyline: the throw leads to the catch block,
      // which removes the earlier lines.
      if (!line) {
        if (_ExchangeErr)
          _ExchangeErr->PutMsgPard(property.Ptr(), kKeyPolyLine, QORPartCatalog::kImport,
                                   QORPartMessageLevel::kErrors);
        (new QORPartError)->Throw(kSourceFile, kLineNoLine);
      }
      // Made for the first line only, so a polyline whose segments are all too short returns null,
      // not an empty list.
      if (!list)
        list.reset(new QORListValQORBaseUnknown_var);
      list->Append(QORBaseUnknown_var(line));
    }
    // Ownership of the list passes to the caller here; until then an early exit frees it.
    return list.release();
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    // The lines already made would be referred to by nobody: they go with the list.
    if (list && container)
      for (int i = 1; i <= list->Size(); ++i)
        container->Remove(dynamic_cast<QORIHRXObject*>((*list)[i].Ptr()));
    list.reset();
    error->Throw(kSourceFile, kLineCaught);
  }
}
