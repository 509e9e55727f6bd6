// Writing and reading a container of about 10,000 faces as a VRAX image, next to the kernel's own
// binary write and read of the same shapes, measured in the same run.
#include "QORBody.h"
#include "QORGeoFactory.h"
#include "QORTestBodies.h"
#include "QORTopologyKernel.h"
#include "QORVRAXFile.h"

#include <BRep_Builder.hxx>
#include <BinTools.hxx>
#include <TopoDS_Compound.hxx>

#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>

namespace {
constexpr int kBoxes = 1667; // six faces each: 10,002 faces

TopoDS_Compound ManyFaces() {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (int i = 0; i < kBoxes; ++i)
    builder.Add(compound, QORBoxShape(1, 1, 1, gp_Pnt(3.0 * (i % 41), 3.0 * (i / 41), 0)));
  return compound;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_VRAXWriteRead(benchmark::State& state) {
  TopoDS_Compound shape = ManyFaces();
  QORGeoFactory_var container = QORGeoFactory_var::Adopt(new QORGeoFactory);
  QORBody* body = QORMakeBodyFromShape(container, shape);
  QORListPtrQORCell faces;
  body->GetCells(2, faces); // the face cells exist, so their tags are written too
  double vraxWrite = 0, vraxRead = 0, kernelWrite = 0, kernelRead = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    std::string image = QORVRAXFile::Encode(*container, 999);
    const double written = Seconds(start);
    start = std::chrono::steady_clock::now();
    QORGeoFactory_var loaded = QORGeoFactory_var::Adopt(QORVRAXFile::Decode(image));
    const double read = Seconds(start);
    vraxWrite += written;
    vraxRead += read;
    state.SetIterationTime(written + read);

    start = std::chrono::steady_clock::now();
    std::ostringstream out(std::ios::binary);
    BinTools::Write(shape, out, Standard_False, Standard_False, BinTools_FormatVersion_VERSION_4);
    kernelWrite += Seconds(start);
    start = std::chrono::steady_clock::now();
    std::istringstream in(out.str(), std::ios::binary);
    TopoDS_Shape readShape;
    BinTools::Read(readShape, in);
    kernelRead += Seconds(start);
    benchmark::DoNotOptimize(readShape);
  }
  auto ratio = [](double ours, double kernel) { return kernel > 0 ? ours / kernel : 0; };
  state.counters["faces"] = faces.Size();
  // Write and read together against the kernel's own (the figure to keep near 1.2), then each.
  state.counters["ratio_to_kernel"] = ratio(vraxWrite + vraxRead, kernelWrite + kernelRead);
  state.counters["write_ratio"] = ratio(vraxWrite, kernelWrite);
  state.counters["read_ratio"] = ratio(vraxRead, kernelRead);
}
BENCHMARK(BM_VRAXWriteRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace

BENCHMARK_MAIN();
