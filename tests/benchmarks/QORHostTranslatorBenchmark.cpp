// The translators next to the kernel's own readers on the four largest shared files, measured in
// the same run: our parse and mapping against the kernel's ReadFile, and our whole import
// (translator, module import, VRAX file) against the kernel's ReadFile plus TransferRoots. The
// counters give the ratios; the mapping alone should cost well under the parse (at most half of
// the kernel's ReadFile).
#include "QORHostImport.h"
#include "QORHostModule.h"
#include "QORHostTranslation.h"
#include "QORHostTranslator.h"

#include <IGESControl_Reader.hxx>
#include <STEPControl_Reader.hxx>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {
using Clock = std::chrono::steady_clock;
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::unique_ptr<XSControl_Reader> KernelReader(const std::string& path) {
  const std::string ending = std::filesystem::path(path).extension().string();
  if (ending == ".igs" || ending == ".iges")
    return std::make_unique<IGESControl_Reader>();
  return std::make_unique<STEPControl_Reader>();
}

void BM_TranslatorAgainstKernel(benchmark::State& state, const std::string& name) {
  static QORHostModule module(PAXDREL_MODULE_PATH);
  if (!module.IsLoaded()) {
    state.SkipWithError(module.Error().c_str());
    return;
  }
  const std::string path = std::string(PAXDREL_CAD_DIR) + "/" + name;
  const std::string output =
      (std::filesystem::temp_directory_path() / ("paxdrel-bench-" + name + ".VRAX")).string();
  double kernelRead = 0.0, kernelTransfer = 0.0, ourParse = 0.0, ourMapping = 0.0, ourImport = 0.0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    std::unique_ptr<XSControl_Reader> reader = KernelReader(path);
    if (reader->ReadFile(path.c_str()) != IFSelect_RetDone) {
      state.SkipWithError("the kernel cannot read the file");
      return;
    }
    kernelRead += SecondsSince(start);
    reader->TransferRoots();
    kernelTransfer += SecondsSince(start);

    QORHostTranslation translation;
    if (!QORHostTranslatorFor(path)->Translate(path, translation)) {
      state.SkipWithError(translation.Error().c_str());
      return;
    }
    ourParse += translation.parseSeconds;
    ourMapping += translation.mappingSeconds;

    start = Clock::now();
    const QORHostImportReport report = QORHostImportFile(path, output);
    ourImport += SecondsSince(start);
    benchmark::DoNotOptimize(report.exitStatus);
  }
  std::remove(output.c_str());
  state.counters["mapping/ReadFile"] = ourMapping / kernelRead;
  state.counters["(parse+mapping)/ReadFile"] = (ourParse + ourMapping) / kernelRead;
  state.counters["import/(ReadFile+Transfer)"] = ourImport / kernelTransfer;
}
} // namespace

BENCHMARK_CAPTURE(BM_TranslatorAgainstKernel, impeller, std::string("impeller.igs"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_TranslatorAgainstKernel, halter_stp, std::string("halter.stp"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_TranslatorAgainstKernel, halter_igs, std::string("halter.igs"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_TranslatorAgainstKernel, TSM_103_01_L_DV_A,
                  std::string("TSM_103_01_L_DV_A.stp"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK_MAIN();
