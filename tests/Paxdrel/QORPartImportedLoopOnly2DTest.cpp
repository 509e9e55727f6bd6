// The loop importer with QORDXOnly2DLoop=1, read once per process: its own executable.
#include "QORPartImportedLoopTestSupport.h"

#include <string>

using namespace paxdrel_loop_test;

namespace {

TEST_F(LoopImportTest, OnlyTwoDimensionalLoops_NeverTry3D) {
  _geomOptions->SetModeImportPCurves(1);
  QOR_var<QORExchangeModelFace> face = Rectangle();
  face->Loop(1)->SetPreferredRepresentation(0);
  QOR_var<QORPartImportedLoop> importer = Loop(Support(face.Ptr()));
  QORIExchangeLoop_var handle(static_cast<QORBaseUnknown*>(face->Loop(1)));
  importer->ChooseLoopRepresentation(handle);
  unsigned char usable2D, usable3D, prefer3D, mixed;
  importer->GetRepresentationFlags(usable2D, usable3D, prefer3D, mixed);
  EXPECT_EQ(usable2D, 1);
  EXPECT_EQ(usable3D, 0);
  EXPECT_TRUE(importer->Is3DDone());
  // A loop whose only edge use has neither p-curve nor edge fails its 2D road; no 3D attempt
  // follows.
  QOR_var<QORExchangeModelLoop> bare = _model.Make<QORExchangeModelLoop>();
  bare->AddEdgeUse(_model.Make<QORExchangeModelEdgeUse>().Ptr());
  QOR_var<QORPartImportedLoop> failing = Loop(Support(face.Ptr()));
  EXPECT_EQ(Create(*failing, bare.Ptr()), nullptr);
  EXPECT_EQ(Counter(7), 1);
  EXPECT_EQ(Counter(8), 0);
}

} // namespace
