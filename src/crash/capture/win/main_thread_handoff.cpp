#include "crash/capture/win/main_thread_handoff.h"

#include <atomic>

#include "crash/capture/handler_chain.h"
#include "crash/capture/win/handler_registry.h"
#include "crash/capture/win/thread_pause.h"
#include "crash/process/win/message_handlers.h"

namespace palvetta {
namespace {

std::atomic<HWND> gWindow{nullptr};
std::atomic<UINT> gMessage{0};

constexpr WPARAM kRun = 0;
constexpr WPARAM kProbe = 1;

void ReceiveFireHandlers(HWND, UINT, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  PauseMeEventually();
  if (wParam == kRun && lParam) InvokeHandlerArray(*reinterpret_cast<TFireHandlersParams*>(lParam));
  result = kHandOffAnswer;
}

}  // namespace

void InitFireHandlers() {
  if (gMessage) return;
  const UINT message = AddMessageHandler(&ReceiveFireHandlers, 0);
  if (!message) return;
  gWindow = ThreadHandlerWindow();
  gMessage = message;
}

void CloseFireHandlers() {
  const UINT message = gMessage.exchange(0);
  gWindow = nullptr;
  if (message) RemoveMessageHandler(&ReceiveFireHandlers, message);
}

bool MainThreadHandOffReady() noexcept { return gMessage != 0 && gWindow != nullptr; }

intptr_t SendFireHandlers(bool probe, DWORD timeoutMs, TFireHandlersParams* params) noexcept {
  const HWND window = gWindow;
  const UINT message = gMessage;
  if (!window || !message) return 0;
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(window, message, probe ? kProbe : kRun, reinterpret_cast<LPARAM>(params), SMTO_NORMAL,
                           timeoutMs, &answer)) {
    return 0;
  }
  return static_cast<intptr_t>(answer);
}

void WakeMainThread() noexcept {
  const HWND window = gWindow;
  const UINT message = gMessage;
  if (window && message) PostMessageW(window, message, kProbe, 0);
}

}  // namespace palvetta
