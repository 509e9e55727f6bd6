// Curve tools: the cleaning of the curve list an importer made for one element.
#include "QORPartCurveTools.h"

#include "QORDXStats.h"
#include "QORPCurve.h"
#include "QORPartCleanCurve.h"

#include <new>

namespace {

// Statistics: the list's size before and after.
constexpr int kCountInEvent = 16;
constexpr int kCountOutEvent = 17;
// The cleaner's status of a clean that gave a result.
constexpr int kCleaned = 0;
// Chains longer than this are flagged to the cleaner as many curves.
constexpr int kManyCurves = 30;

void AddStat(int id, double value) {
  if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
    stats->Add(id, value);
}

} // namespace

void QORPartCurveTools::CleanCurves(QORGeoFactory_var container, double maxDeformation,
                                    double modeFactor, const int* closureMode,
                                    QORListValQORBaseUnknown_var& elements, int& count,
                                    unsigned char pcurveFlag) {
  const int size = elements.Size();
  AddStat(kCountInEvent, size);
  if (size < 2 || !container) {
    AddStat(kCountOutEvent, elements.Size());
    return;
  }
  QORSurface* support = nullptr;
  if (pcurveFlag == 1)
    if (QORPCurve* first = dynamic_cast<QORPCurve*>(elements[1].Ptr()))
      support = first->GetSupport();
  QORListPtrQORCurve* curves = new QORListPtrQORCurve;
  for (int i = 1; i <= size; ++i)
    if (QORCurve* curve = dynamic_cast<QORCurve*>(elements[i].Ptr()))
      curves->Append(curve);
  {
    QORPartCleanCurve cleaner(container.Ptr(), curves, nullptr);
    if (pcurveFlag == 1)
      cleaner.SetSupportSurface(support);
    cleaner.SetPCurveMode(pcurveFlag);
    cleaner.SetMaxDeformation(maxDeformation);
    cleaner.SetModeFactor(modeFactor);
    cleaner.SetClosureMode(closureMode ? *closureMode : 2);
    cleaner.SetManyCurves(count > kManyCurves ? 1 : 0);
    const int status = cleaner.Run();
    QORListPtrQORCurve* result = nullptr;
    cleaner.GetResult(result);
    if (status == kCleaned && result && result->Size() > 0) {
      QORPartCleanCurve::RemoveDropped(container.Ptr(), *curves, *result);
      elements.RemoveAll();
      for (int i = 1; i <= result->Size(); ++i)
        elements.Append(QORBaseUnknown_var((*result)[i]));
      count = elements.Size();
    }
    delete result;
  }
  delete curves;
  AddStat(kCountOutEvent, elements.Size());
}
