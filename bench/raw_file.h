#pragma once

#include <cstdio>
#include <string>

// Whole files through stdio alone, beside our own file code: the raw
// baseline the benchmarks compare with, and how they read back what was
// written.
namespace zentalo::bench {

// The bytes of the file at `path`; empty when it cannot be opened.
inline std::string ReadRawFile(const std::string& path) {
  std::string data;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return data;
  std::fseek(file, 0, SEEK_END);
  data.resize(static_cast<std::size_t>(std::ftell(file)));
  std::fseek(file, 0, SEEK_SET);
  data.resize(std::fread(&data[0], 1, data.size(), file));
  std::fclose(file);
  return data;
}

// Writes `data` as the whole file at `path`; false when that failed.
inline bool WriteRawFile(const std::string& path, const std::string& data) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace zentalo::bench
