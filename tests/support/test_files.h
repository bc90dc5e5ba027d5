#pragma once

#include <string>
#include <vector>

namespace zentalo::testing {

// The folder of the running test program, with its trailing backslash. The
// deliverables and the test tools are built into the same folder.
std::string BinaryFolder();

// A fresh folder under the system's temporary folder, removed with all its
// files when the object goes away.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();
  // With its trailing backslash.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

bool FileExists(const std::string& path);
std::string ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
// Lines without their line ends (LF or CR LF).
std::vector<std::string> ReadLines(const std::string& path);
bool CopyFileTo(const std::string& from, const std::string& to);

}  // namespace zentalo::testing
