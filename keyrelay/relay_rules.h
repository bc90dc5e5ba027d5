#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The decisions of the hook procedures, kept free of the window system.
namespace zentalo::keyrelay {

// The softphone path kept in the shared hook state: 255 characters and a NUL.
inline constexpr std::size_t kSoftphonePathBufferSize = 256;

// FILEPATH is built in a 256-byte buffer, so a path longer than 246
// characters is cut there. The command only reports the attachment; the
// relaunch uses the stored path, which is kept whole (see StoredSoftphonePath).
std::string FilePathCommand(std::string_view path);

// The path to keep for the relaunch: the path itself when it fits the
// 256-byte buffer, otherwise empty, because opening a cut path would start
// some other program (or none).
std::string StoredSoftphonePath(std::string_view path);

// WM_HANDSET_KEY carries the key code in the low byte of wParam.
bool IsHangUpKey(std::uint64_t wParam);

}  // namespace zentalo::keyrelay
