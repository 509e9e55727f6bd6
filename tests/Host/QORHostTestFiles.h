// Test files for the translators: small parts written by the kernel's own writers, and text
// fixtures, in a folder of their own that is removed afterwards.
#pragma once

#include <string>

/// A fresh folder under the system's temporary folder, removed (with its files) on destruction.
class QORHostTestFolder {
public:
  QORHostTestFolder();
  ~QORHostTestFolder();
  QORHostTestFolder(const QORHostTestFolder&) = delete;
  QORHostTestFolder& operator=(const QORHostTestFolder&) = delete;
  /// path of name inside the folder.
  std::string File(const std::string& name) const { return _path + "/" + name; }

private:
  std::string _path;
};

/// Writes a 10 x 20 x 30 box solid (6 planar faces, area 2200 mm2, volume 6000 mm3) with the
/// kernel's IGES writer (B-rep mode) or STEP writer, its coordinates in inches when inches is set;
/// false when the writer fails.
bool QORHostWriteBoxIges(const std::string& path, bool inches = false);
bool QORHostWriteBoxStep(const std::string& path, bool inches = false);
/// Writes one free point at (1, 2, 3) (an IGES 116) with the kernel's IGES writer; false when the
/// writer fails.
bool QORHostWritePointIges(const std::string& path);
/// Writes one free line of length 0.0001 mm (an IGES 110), shorter than any container's
/// resolution, with the kernel's IGES writer; false when the writer fails.
bool QORHostWriteShortLineIges(const std::string& path);
/// The total face area of path as the kernel's own reader makes it (IGESControl_Reader or
/// STEPControl_Reader by the ending, TransferRoots): the reference the translators are judged by.
/// Negative when the kernel cannot read the file.
double QORHostKernelArea(const std::string& path);
/// The bytes of a file ("" when it cannot be read) and a file of bytes.
std::string QORHostReadBytes(const std::string& path);
bool QORHostWriteBytes(const std::string& path, const std::string& bytes);
