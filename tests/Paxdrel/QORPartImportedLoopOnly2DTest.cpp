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
  // A support that keeps no working surface fails the 2D road; no 3D attempt follows.
  QORIExchangeElement_var element = CreateImportedPlaneInstance();
  QOR_var<QORPartImportedSurface> bare(dynamic_cast<QORPartImportedSurface*>(element.GetImpl()));
  bare->DoNotCreateWorkingSurfaces();
  QORBaseUnknown_var surface(face->Surface());
  bare->CreateM2Y7(surface, _doc.Ptr());
  QOR_var<QORPartImportedLoop> failing = Loop(bare.Ptr());
  EXPECT_EQ(Create(*failing, face->Loop(1)), nullptr);
  EXPECT_EQ(Counter(7), 1);
  EXPECT_EQ(Counter(8), 0);
}

} // namespace
