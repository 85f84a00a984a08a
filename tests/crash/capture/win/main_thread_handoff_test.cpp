#include "crash/capture/win/main_thread_handoff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "crash/capture/handler_chain.h"
#include "crash/process/win/message_handlers.h"

namespace palvetta {
namespace {

// The hand-off's message number can be sent by any process on the desktop. A run whose
// parameter block is not the one this process is handing over is answered without
// touching the block: here it points at unmapped memory.
TEST(MainThreadHandOff, ARunThisProcessDidNotHandOverIsAnsweredWithoutReadingItsBlock) {
  std::atomic<bool> done{false};
  DWORD_PTR probeAnswer = 0;
  DWORD_PTR foreignAnswer = 0;
  bool foreignSent = false;
  std::thread owner([&] {
    // A thread of its own has a handler window with no other message: the hand-off gets
    // the first private number.
    InitFireHandlers();
    const HWND window = ThreadHandlerWindow();
    std::thread sender([&] {
      probeAnswer = static_cast<DWORD_PTR>(SendFireHandlers(true, 10000, nullptr));
      constexpr WPARAM kRun = 0;
      foreignSent = SendMessageTimeoutW(window, WM_USER, kRun, static_cast<LPARAM>(0x10), SMTO_NORMAL, 10000,
                                        &foreignAnswer) != 0;
      done = true;
    });
    while (!done) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      Sleep(5);
    }
    sender.join();
    CloseFireHandlers();
  });
  owner.join();
  EXPECT_EQ(probeAnswer, static_cast<DWORD_PTR>(kHandOffAnswer)) << "the hand-off answers its own probe";
  ASSERT_TRUE(foreignSent);
  EXPECT_EQ(foreignAnswer, static_cast<DWORD_PTR>(kHandOffAnswer));
}

}  // namespace
}  // namespace palvetta
