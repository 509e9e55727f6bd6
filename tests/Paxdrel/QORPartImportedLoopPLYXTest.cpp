// The loop importer with QORDXPLYX=1, read once per process: its own executable.
#include "QORPartImportedLoopTestSupport.h"

#include "QORExchangeErr.h"

#include <string>

using namespace paxdrel_loop_test;

namespace {

TEST_F(LoopImportTest, NoLoopFromTheEdges_Makes3DCurvesOfNothing) {
  QOR_var<QORExchangeModelFace> face = Rectangle();
  QOR_var<QORPartImportedLoop> importer = Loop(Support(face.Ptr()));
  QORIExchangeLoop_var loop(static_cast<QORBaseUnknown*>(face->Loop(1)));
  EXPECT_EQ(importer->Create3DCurves(loop, _doc.Ptr()), 0);
  // With position 0, rfind matches only at the start of the text, so a message that mentions the
  // number further on is not counted. Exactly one is expected: a repeated report fails the test as
  // well.
  int found = 0;
  for (const QORExchangeMessage& message : _sink->Sink().GetMessages())
    if (message.kind == QORExchangeMessageKind::TestText &&
        message.text.Std().rfind("[7771]", 0) == 0)
      ++found;
  EXPECT_EQ(found, 1);
}

} // namespace
