// Private state of the volume importer's Create, shared by its sources.
#pragma once

#include "QORPartImportedVolume.h"

#include "QORIExchangeInterface.h"
#include "QORListPtr.h"
#include "QORListVal.h"
#include "QORRawCollint.h"

#include <vector>

/// One entry per exchange shell (0-based here, shell i + 1 of the Parts' numbering): its inputs,
/// bodies and face importers as the shell importer fills them, its thin and failed counts and its
/// report mode; then the volume-wide lists.
struct QORPartImportedVolume::Work {
  /// Report modes of the shells' faces.
  static constexpr int kReportNormal = 0;
  static constexpr int kReportDatumFailed = 1;
  static constexpr int kReportFaceByFace = 2;

  QORPartInterface* engine = nullptr;
  QORBaseUnknown_var* input = nullptr;
  QORIExchangeInterface_var* document = nullptr;

  std::vector<QORListValQORBaseUnknown_var> inputs;
  std::vector<QORListPtrQORBody> bodies;
  std::vector<QORListPtrQORBaseUnknown> faceImporters;
  std::vector<int> thin;
  std::vector<int> failed;
  std::vector<int> reportMode;
  /// The dimension-2 domains of the shell bodies, entry 1 the outer one on the solid road.
  QORListPtrQORShell shells;

  /// Volume-wide per-cell colour lists; the per-face cell lists of the solid road (faceCount
  /// entries, owned here).
  QORListPtrQORCell* cells = nullptr;
  QORRawCollint* red = nullptr;
  QORRawCollint* green = nullptr;
  QORRawCollint* blue = nullptr;
  QORRawCollint* alpha = nullptr;
  QORListValQORBaseUnknown_var* faceCells = nullptr;
  int faceCount = 0;

  int status = 1;
  int facesAdded = 0;
  /// The solid, once its datum feature was made.
  QORBody* solid = nullptr;
  QORBaseUnknown_var result;

  /// Whatever a caught error left behind.
  ~Work() {
    delete cells;
    delete red;
    delete green;
    delete blue;
    delete alpha;
    delete[] faceCells;
  }
  Work() = default;
  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;
};
