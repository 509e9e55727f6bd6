// The joined-shell road on a closed box of side m whose sides are each cut into m x m unit
// squares (m = 13 and 41: 1,014 and 10,086 planar faces, each a face of its own), imported in
// full-topology mode (every face alone in its own M2 engine, the bodies sewn by the join and the
// closed result closed into a volume), next to the kernel's BRepBuilderAPI_Sewing of the same
// squares made with BRepBuilderAPI_MakeFace from the same planes and polygons, followed by
// BRepBuilderAPI_MakeSolid, measured in the same run. Reported: faces, both times and their ratio
// (the import time over the kernel's). A result that is not one solid of every face with the
// box's volume stops the benchmark: a fast wrong result does not count.
#include "QORPartImportedElementTestSupport.h"

#include "QORBodyCounts.h"
#include "QORDXExchangeOptions.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelShell.h"
#include "QORIExchangeElement.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeShell.h"
#include "QORPartImportedShell.h"
#include "QORPartNames.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Pln.hxx>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace paxdrel_import_test;

namespace {

/// The joined shell's sewing tolerance (the file's).
constexpr float kTolerance = 0.01f;

/// One side of the box: its corner, outward normal and in-plane axes (x, normal x x).
struct Side {
  gp_Pnt corner;
  gp_Dir normal, x;
};

std::vector<Side> Sides(int m) {
  return {{gp_Pnt(0, 0, 0), gp_Dir(-1, 0, 0), gp_Dir(0, 0, 1)},
          {gp_Pnt(0, 0, 0), gp_Dir(0, -1, 0), gp_Dir(1, 0, 0)},
          {gp_Pnt(0, 0, 0), gp_Dir(0, 0, -1), gp_Dir(0, 1, 0)},
          {gp_Pnt(m, 0, 0), gp_Dir(1, 0, 0), gp_Dir(0, 1, 0)},
          {gp_Pnt(0, m, 0), gp_Dir(0, 1, 0), gp_Dir(0, 0, 1)},
          {gp_Pnt(0, 0, m), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)}};
}

/// The lower corner of square (i, j) of a side.
gp_Pnt SquareCorner(const Side& side, int i, int j) {
  const gp_Dir y = side.normal.Crossed(side.x);
  return side.corner.Translated(gp_Vec(side.x) * i + gp_Vec(y) * j);
}

/// The exchange shell of the box: every unit square a face of its own, set closed.
QOR_var<QORExchangeModelShell> ExchangeBox(QORExchangeModel& model, int m) {
  auto shell = model.Make<QORExchangeModelShell>();
  for (const Side& side : Sides(m))
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < m; ++j) {
        const gp_Pnt p = SquareCorner(side, i, j);
        auto face = QORExchangeModelBuilder::MakeRectangularFace(
            model, QORMathPoint(p.X(), p.Y(), p.Z()),
            QORMathVector(side.normal.X(), side.normal.Y(), side.normal.Z()),
            QORMathVector(side.x.X(), side.x.Y(), side.x.Z()), 1.0, 1.0);
        if (!face || !shell->AddFace(face.Ptr()))
          return nullptr;
      }
  shell->SetClosed(true);
  shell->SetTolerance(kTolerance);
  return shell;
}

/// The same squares as kernel faces on their planes.
std::vector<TopoDS_Face> KernelFaces(int m) {
  std::vector<TopoDS_Face> faces;
  for (const Side& side : Sides(m)) {
    const gp_Dir y = side.normal.Crossed(side.x);
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < m; ++j) {
        const gp_Pnt p = SquareCorner(side, i, j);
        const gp_Pln plane(gp_Ax3(p, side.normal, side.x));
        BRepBuilderAPI_MakePolygon square(p, p.Translated(gp_Vec(side.x)),
                                          p.Translated(gp_Vec(side.x) + gp_Vec(y)),
                                          p.Translated(gp_Vec(y)), Standard_True);
        faces.push_back(BRepBuilderAPI_MakeFace(plane, square.Wire(), Standard_True).Face());
      }
  }
  return faces;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double VolumeOf(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return props.Mass();
}

void BM_JoinedShellRoad(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const int count = 6 * m * m;
  QORExchangeModel model;
  auto box = ExchangeBox(model, m);
  if (!box) {
    state.SkipWithError("no box");
    return;
  }
  const std::vector<TopoDS_Face> faces = KernelFaces(m);
  double import = 0.0, kernel = 0.0;
  for (auto _ : state) {
    auto* options = new QORDXExchangeOptions;
    options->SetFullTopoMode(1);
    QORDXSetOptions(options);
    options->Release();
    TestDocument document;
    document.engine->answerFromFactoryTable = true;
    auto* shell = new QORPartImportedShell;
    QORIExchangeElement_var importer(static_cast<QORBaseUnknown*>(shell));
    shell->Release();
    QORBaseUnknown_var input(QORIExchangeShell_var(box.Ptr()).Ptr());
    auto start = std::chrono::steady_clock::now();
    importer->Create(input, document.handle);
    const double elapsed = Seconds(start);
    import += elapsed;
    state.SetIterationTime(elapsed);
    QORDXSetOptions(nullptr);

    QORBody* body = nullptr;
    for (const DatumCall& call : document.engine->calls)
      if (!call.m2Y7 && call.type == QORPartDatumType::kClosedShell)
        body = dynamic_cast<QORBody*>(call.body.Ptr());
    if (!body) {
      state.SkipWithError("the joined shell gave no final body");
      break;
    }
    const QORBodyCounts counts = QORCountBody(body);
    const double volume = VolumeOf(QORKernelOf(body)->shape);
    if (counts.faces != count || std::fabs(volume - double(m) * m * m) > 1e-6 * m * m * m) {
      char text[160];
      std::snprintf(text, sizeof text, "wrong body: %d faces, volume %g", counts.faces, volume);
      state.SkipWithError(text);
      break;
    }

    start = std::chrono::steady_clock::now();
    BRepBuilderAPI_Sewing sew(kTolerance);
    for (const TopoDS_Face& face : faces)
      sew.Add(face);
    sew.Perform();
    TopExp_Explorer shells(sew.SewedShape(), TopAbs_SHELL);
    if (!shells.More()) {
      state.SkipWithError("the kernel's sewing gave no shell");
      break;
    }
    BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(shells.Current()));
    benchmark::DoNotOptimize(solid.Solid());
    kernel += Seconds(start);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["faces"] = count;
  state.counters["import_s"] = iterations > 0 ? import / iterations : 0;
  state.counters["kernel_s"] = iterations > 0 ? kernel / iterations : 0;
  state.counters["import_over_kernel"] = kernel > 0 ? import / kernel : 0;
}
BENCHMARK(BM_JoinedShellRoad)
    ->ArgName("m")
    ->Arg(13)
    ->Arg(41)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
