#include "platform/message_box.h"

#include <atomic>

#include "platform/modal_scope.h"
#include "platform/text_edge.h"

namespace zentalo::platform {
namespace {

int RealMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  return MessageBoxW(owner, Widen(text).c_str(), Widen(caption).c_str(), type);
}

std::atomic<MessageBoxHandler> g_handler{&RealMessageBox};

}  // namespace

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  const ModalScope modal;
  return g_handler.load()(owner, text, caption, type);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  return g_handler.exchange(handler != nullptr ? handler : &RealMessageBox);
}

}  // namespace zentalo::platform
