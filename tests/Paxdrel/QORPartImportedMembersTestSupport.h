// Helpers of the wire, instance and group importer tests: an input document imported through
// the VRAX output document, the statuses recorded on the way, and what the bodies made hold.
#pragma once

#include "QORBody.h"
#include "QORExchangeModelInputDocument.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeInputDocument.h"
#include "QORMathBox.h"
#include "QORVRAXTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace paxdrel_members_test {

/// Records every status the importers put in the result table while it lives.
class StatusRecorder {
public:
  StatusRecorder() { QORExchangeResultTable::Get().SetObserver(&Observe, this); }
  ~StatusRecorder() { QORExchangeResultTable::Get().SetObserver(nullptr, nullptr); }
  StatusRecorder(const StatusRecorder&) = delete;
  StatusRecorder& operator=(const StatusRecorder&) = delete;

  /// The last status recorded for element (its implementation object), or 0 when none was.
  int Status(QORBaseUnknown* element) const {
    auto found = statuses.find(element ? element->GetImpl() : nullptr);
    return found == statuses.end() ? 0 : found->second;
  }
  bool Recorded(QORBaseUnknown* element) const {
    return statuses.count(element ? element->GetImpl() : nullptr) > 0;
  }

  std::map<const QORBaseUnknown*, int> statuses;

private:
  static void Observe(void* context, const QORBaseUnknown* element, int status) {
    static_cast<StatusRecorder*>(context)->statuses[element] = status;
  }
};

/// The bodies a VRAX document keeps (its element list), in order.
inline std::vector<QORBody*> KeptBodies(QORVRAXInterface* document) {
  std::vector<QORBody*> bodies;
  QORListValQORBaseUnknown_var* list = document->GetListOfElements();
  for (int i = 1; list && i <= list->Size(); ++i)
    if (auto* body = dynamic_cast<QORBody*>((*list)[i].Ptr()))
      bodies.push_back(body);
  return bodies;
}

/// The free elements given, in an input document named after the test.
inline QOR_var<QORExchangeModelInputDocument>
InputOf(const std::vector<QORBaseUnknown*>& elements) {
  auto input = QOR_var<QORExchangeModelInputDocument>::Adopt(new QORExchangeModelInputDocument);
  input->SetFileName("members.igs");
  for (QORBaseUnknown* element : elements)
    EXPECT_TRUE(input->AddGeometricalElement(element));
  return input;
}

/// Imports input into document (S_OK expected).
inline void Import(QORVRAXHandle& document, QORExchangeModelInputDocument* input) {
  QORIExchangeInputDocument_var handle(static_cast<QORBaseUnknown*>(input));
  EXPECT_EQ(document->Import(handle.Ptr()), S_OK);
}

/// The bounding box of body as (xmin, xmax, ymin, ymax, zmin, zmax).
struct Box {
  double v[6] = {0, 0, 0, 0, 0, 0};
};
inline Box BoxOf(QORBody* body) {
  Box box;
  QORMathBox kernel;
  if (body && body->GetBoundingBox(kernel))
    kernel.GetLimits(box.v[0], box.v[1], box.v[2], box.v[3], box.v[4], box.v[5]);
  return box;
}
inline void ExpectBox(QORBody* body, const Box& expected, double tolerance = 1e-6) {
  const Box got = BoxOf(body);
  for (int k = 0; k < 6; ++k)
    EXPECT_NEAR(got.v[k], expected.v[k], tolerance) << "box coordinate " << k;
}

} // namespace paxdrel_members_test
