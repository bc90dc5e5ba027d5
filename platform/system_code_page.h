#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/code_page.h"

namespace zentalo::platform {

// The system's ANSI code page (CP_ACP, read once) seen from UTF-8, through
// MultiByteToWideChar and WideCharToMultiByte by way of UTF-16. No best
// fit: a character the code page lacks never becomes a look-alike. As a
// decoder it reads every code page the system has installed.
class SystemCodePage final : public zentalo::CodePage, public zentalo::CodePageDecoder {
 public:
  SystemCodePage();

  bool AppendUtf8(unsigned codePage, std::string_view text, std::string& utf8,
                  std::size_t& replaced) const override;
  using zentalo::CodePage::AppendUtf8;

 protected:
  std::size_t DecodeToUtf8(std::string_view text, std::string& utf8) const override;
  bool EncodeExact(std::string_view utf8, std::string& text) const override;
  void EncodeLossy(std::string_view utf8, std::string& text) const override;

 private:
  unsigned codePage_;
};

// One instance for the whole program.
const SystemCodePage& TheSystemCodePage();

}  // namespace zentalo::platform
