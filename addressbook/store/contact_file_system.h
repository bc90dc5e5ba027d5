#pragma once

#include <string>

namespace zentalo::addressbook {

// The file operations the document needs, so that both the Win32 files and
// an in-memory stand-in can carry it. `error` receives the system's text.
class ContactFileSystem {
 public:
  virtual ~ContactFileSystem() = default;

  virtual bool ReadWhole(const std::string& path, std::string& bytes, std::string& error) = 0;

  // Writes `bytes` to a new file beside `path` (UnfinishedSavePath),
  // flushes it, then puts it in the place of `path` in one step. On failure
  // `path` is left as it was. A save cut short leaves at most that one file,
  // which the next save writes over.
  virtual bool ReplaceWhole(const std::string& path, const std::string& bytes,
                            std::string& error) = 0;

  // Removes what a save of `path` cut short left behind, if anything.
  virtual void DiscardUnfinishedSave(const std::string& /*path*/) {}

  enum class CopyResult { kCopied, kTargetExists, kFailed };
  // Copies `from` to `to` unless `to` already exists.
  virtual CopyResult CopyIfAbsent(const std::string& from, const std::string& to,
                                  std::string& error) = 0;

  // Creates an empty file at `path` unless a file is there already.
  virtual bool CreateEmptyIfMissing(const std::string& path, std::string& error) = 0;
};

// Where a save of `path` writes before it puts the file in place.
inline std::string UnfinishedSavePath(const std::string& path) { return path + ".saving"; }

}  // namespace zentalo::addressbook
