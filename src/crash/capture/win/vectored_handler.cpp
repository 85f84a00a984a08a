/*
 * A first-in-line vectored handler serves two codes: a thread-naming request, whose name it reads
 * from the raiser's memory into the thread registry, and a stack overflow. The overflowed stack
 * cannot carry a report, so the thread copies its record and context into gOverflow, wakes the
 * relay thread, which passes them on as a caught exception, and waits for its answer before it is
 * ended; gOverflowBusy admits one overflow at a time. Install makes the events and the relay
 * thread before it adds the handler.
 */
#include "crash/capture/win/vectored_handler.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "crash/capture/thread_naming.h"
#include "crash/capture/win/caught_sink.h"
#include "crash/disasm/win/safe_memory.h"
#include "crash/process/os_exceptions.h"
#include "crash/process/thread_caption.h"
#include "crash/process/win/process_start.h"
#include "crash/process/win/thread_names.h"

namespace palvetta {
namespace {

void* gHandler = nullptr;

// The one overflow being handed on; a second overflowing thread waits for its turn.
struct TOverflow {
  EXCEPTION_RECORD Record;
  CONTEXT Context;
  DWORD ThreadId;
};
TOverflow gOverflow;
volatile LONG gOverflowBusy = 0;
HANDLE gOverflowArrived = nullptr;  // auto-reset
HANDLE gOverflowHandled = nullptr;  // auto-reset
HANDLE gRelayStop = nullptr;
HANDLE gRelayThread = nullptr;

__attribute__((noinline)) void NameThreadFromRecord(const EXCEPTION_RECORD& record) {
  const auto request = ReadThreadNaming(
      std::span<const uintptr_t>(record.ExceptionInformation, record.NumberParameters), GetCurrentThreadId());
  if (!request) return;
  char name[256] = {};
  size_t length = 0;
  // The name is read one byte at a time through SafeReadMemory, so an unreadable address just ends
  // it; at most 255 bytes, leaving room for the zero.
  while (length + 1 < sizeof name && SafeReadMemory(request->NameAddress + length, &name[length], 1, nullptr) &&
         name[length]) {
    ++length;
  }
  wchar_t wide[256] = {};
  const int wideLength = MultiByteToWideChar(CP_UTF8, 0, name, static_cast<int>(length), wide, 255);
  // An empty name gives zero here and sets nothing; 255 bytes never need more than 255 wide
  // characters.
  if (wideLength <= 0) return;
  SetThreadEntry(request->ThreadId, nullptr,
                 std::u16string_view(reinterpret_cast<const char16_t*>(wide), wideLength), 0, nullptr, u"");
}

// Runs on what is left of an overflowed stack: copies, signals and waits, nothing else.
__attribute__((noinline)) LONG HandOverOverflow(const EXCEPTION_POINTERS* pointers) noexcept {
  while (InterlockedCompareExchange(&gOverflowBusy, 1, 0) != 0) Sleep(10);
  std::memcpy(&gOverflow.Record, pointers->ExceptionRecord, sizeof(EXCEPTION_RECORD));
  std::memcpy(&gOverflow.Context, pointers->ContextRecord, sizeof(CONTEXT));
  gOverflow.ThreadId = GetCurrentThreadId();
  SetEvent(gOverflowArrived);
  WaitForSingleObject(gOverflowHandled, INFINITE);
  // Read before gOverflowBusy is cleared, since the next overflowing thread overwrites gOverflow.
  const bool mainThread = gOverflow.ThreadId == MainThreadId();
  InterlockedExchange(&gOverflowBusy, 0);
  // Nothing can resume on an overflowed stack: a worker ends with the exception's code;
  // the main thread, which the flow did not end, ends the process the same way.
  if (mainThread) TerminateProcess(GetCurrentProcess(), kStackOverflowCode);
  TerminateThread(GetCurrentThread(), kStackOverflowCode);
  return EXCEPTION_CONTINUE_SEARCH;
}

LONG CALLBACK VectoredHandler(EXCEPTION_POINTERS* pointers) {
  const DWORD code = pointers->ExceptionRecord->ExceptionCode;
  if (code == kThreadNamingCode) {
    NameThreadFromRecord(*pointers->ExceptionRecord);
    // The naming exception is resumed right after its raise, so the raiser goes on as if nothing
    // was thrown.
    return EXCEPTION_CONTINUE_EXECUTION;
  }
  // Without the relay thread the overflow is left to other handlers.
  if (code == kStackOverflowCode && gRelayThread) return HandOverOverflow(pointers);
  return EXCEPTION_CONTINUE_SEARCH;
}

DWORD WINAPI RelayOverflows(void*) {
  const HANDLE events[] = {gRelayStop, gOverflowArrived};
  // Runs until gRelayStop is set or a wait fails; each arrival is one overflow, answered with
  // gOverflowHandled.
  while (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
    TCaughtException caught;
    caught.ObjectType = &OsExceptionClass(kStackOverflowCode);
    caught.Address = gOverflow.Record.ExceptionAddress;
    caught.Record = &gOverflow.Record;
    caught.Context = &gOverflow.Context;
    caught.Source = esUnhandledFilter;
    caught.ThreadId = gOverflow.ThreadId;
    caught.CanContinue = gOverflow.ThreadId != MainThreadId();
    PassCaughtException(caught);
    SetEvent(gOverflowHandled);
  }
  return 0;
}

void CloseRelayObjects() noexcept {
  for (HANDLE* handle : {&gOverflowArrived, &gOverflowHandled, &gRelayStop, &gRelayThread}) {
    if (*handle) CloseHandle(*handle);
    *handle = nullptr;
  }
}

}  // namespace

bool InstallVectoredHandler() noexcept {
  if (gHandler) return true;
  gOverflowArrived = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  gOverflowHandled = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  gRelayStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (gOverflowArrived && gOverflowHandled && gRelayStop) {
    // The relay thread must exist before the handler is added, since an overflow is only handed
    // over while gRelayThread is set.
    gRelayThread = CreateThread(nullptr, 0, RelayOverflows, nullptr, 0, nullptr);
  }
  if (!gRelayThread) {
    CloseRelayObjects();
    return false;
  }
  SetThreadName(GetThreadId(gRelayThread), kStackOverflowRelayName);
  gHandler = AddVectoredExceptionHandler(1, VectoredHandler);
  return gHandler != nullptr;
}

void RemoveVectoredHandler() noexcept {
  if (gHandler) RemoveVectoredExceptionHandler(gHandler);
  gHandler = nullptr;
  if (gRelayThread) {
    SetEvent(gRelayStop);
    // A relay busy with an overflow gets at most a second to stop; its thread-name entry is
    // cleared either way.
    WaitForSingleObject(gRelayThread, 1000);
    SetThreadEntry(GetThreadId(gRelayThread), nullptr, u"", 0, nullptr, u"");
  }
  CloseRelayObjects();
}

}  // namespace palvetta
