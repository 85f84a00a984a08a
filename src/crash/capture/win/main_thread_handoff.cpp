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
// The parameters of the run being sent: the message number is reachable from other
// processes, so the receiver runs only the block this process handed over.
std::atomic<TFireHandlersParams*> gPending{nullptr};

constexpr WPARAM kRun = 0;
constexpr WPARAM kProbe = 1;

void ReceiveFireHandlers(HWND, UINT, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  PauseMeEventually();
  // One read: the sender clears the block when it gives up waiting.
  TFireHandlersParams* const pending = gPending.load();
  if (wParam == kRun && pending && reinterpret_cast<TFireHandlersParams*>(lParam) == pending) {
    InvokeHandlerArray(*pending);
  }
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
  if (!probe) gPending = params;
  const bool sent = SendMessageTimeoutW(window, message, probe ? kProbe : kRun, reinterpret_cast<LPARAM>(params),
                                        SMTO_NORMAL, timeoutMs, &answer) != 0;
  if (!probe) gPending = nullptr;
  return sent ? static_cast<intptr_t>(answer) : 0;
}

void WakeMainThread() noexcept {
  const HWND window = gWindow;
  const UINT message = gMessage;
  if (window && message) PostMessageW(window, message, kProbe, 0);
}

}  // namespace palvetta
