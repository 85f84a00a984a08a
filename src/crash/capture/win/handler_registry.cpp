/*
 * Keeps the exception, action and hidden-exception handlers in a file-scope array of list pairs
 * (object methods and plain routines) under one SRW lock. Each Add call appends under that lock,
 * and RemoveHandlers erases every entry whose object or routine matches. A pass copies the event's
 * lists under the lock, methods first, and turns the copy into sync/phase slots for WalkHandlers.
 * WalkHandlers calls back by index into that copy, so a handler may change the lists while the
 * pass runs. Two atomics let callers ask, without the lock, whether hidden-exception handlers
 * exist and whether the main thread is running a pass.
 */
#include "crash/capture/win/handler_registry.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "base/win/srw_lock.h"
#include "crash/process/win/process_start.h"
#include "crash/report/win/step_guard.h"
#include "crash/report/win/sw_exception.h"

namespace palvetta {
namespace {

// Each Add function sets exactly one of the four routine pointers. Call tests all four, so an
// entry runs only the routine it was made with. Object is handed back as the first argument of the
// method forms, and action entries keep Phase at epNotHandledYet.
struct THandlerEntry {
  TSyncType Sync = stDontSync;
  TExceptPhase Phase = epNotHandledYet;
  TExceptEvent Except = nullptr;
  TExceptEventOO ExceptMethod = nullptr;
  TExceptActionEvent Action = nullptr;
  TExceptActionEventOO ActionMethod = nullptr;
  void* Object = nullptr;
};
using THandlerList = std::vector<THandlerEntry>;

// Per event: the methods' list and the plain routines' list.
struct THandlerLists {
  THandlerList Methods;
  THandlerList Plain;
};

SRWLOCK gHandlerLock = SRWLOCK_INIT;

class THandlerLock : TExclusiveLock {
 public:
  THandlerLock() noexcept : TExclusiveLock(gHandlerLock) {}
};

// Indexed by the event's integer value through ListsOf, one list pair per event.
THandlerLists gLists[3];
std::atomic<bool> gMainThreadRuns{false};
// Mirrors whether heHiddenException has any entry. NoteHiddenRegistered rewrites it after each
// change so that HiddenHandlersRegistered can read it without the lock.
std::atomic<bool> gHiddenRegistered{false};

THandlerLists& ListsOf(THandlerEvent event) { return gLists[static_cast<int>(event)]; }

THandlerEvent ExceptEventOf(bool hidden) { return hidden ? heHiddenException : heException; }

// Under the lock, after any change of the lists.
void NoteHiddenRegistered() {
  const THandlerLists& hidden = ListsOf(heHiddenException);
  gHiddenRegistered = !hidden.Methods.empty() || !hidden.Plain.empty();
}

// The event's handlers as one walk sees them: methods first.
THandlerList CopyOf(THandlerEvent event) {
  THandlerLock lock;
  const THandlerLists& lists = ListsOf(event);
  // The index WalkHandlers passes back refers to this combined order. For example, with 2 methods
  // and 3 plain routines, indices 0-1 are the methods and 2-4 the plain routines.
  THandlerList all = lists.Methods;
  all.insert(all.end(), lists.Plain.begin(), lists.Plain.end());
  return all;
}

std::vector<THandlerSlot> SlotsOf(const THandlerList& entries) {
  std::vector<THandlerSlot> slots;
  slots.reserve(entries.size());
  for (const THandlerEntry& entry : entries) slots.push_back({entry.Sync, entry.Phase});
  return slots;
}

TExceptPhase PhaseOf(const TFireHandlersParams& params) {
  return params.Exc ? params.Exc->GetPhase() : epNotHandledYet;
}

void Call(const THandlerEntry& entry, const TFireHandlersParams& params, bool& handled) {
  if (entry.Except) entry.Except(params.Exc, handled);
  if (entry.ExceptMethod) entry.ExceptMethod(entry.Object, params.Exc, handled);
  if (entry.Action) entry.Action(params.Action, params.Exc, handled);
  if (entry.ActionMethod) entry.ActionMethod(entry.Object, params.Action, params.Exc, handled);
}

class TMainThreadRunsMark {
 public:
  // Only a pass running on the main thread sets the flag; passes on other threads leave it as it
  // is.
  TMainThreadRunsMark() : FSet(GetCurrentThreadId() == MainThreadId()) {
    if (FSet) gMainThreadRuns = true;
  }
  ~TMainThreadRunsMark() {
    if (FSet) gMainThreadRuns = false;
  }
  TMainThreadRunsMark(const TMainThreadRunsMark&) = delete;
  TMainThreadRunsMark& operator=(const TMainThreadRunsMark&) = delete;

 private:
  bool FSet;
};

}  // namespace

void AddExceptHandler(TExceptEvent handler, TSyncType sync, TExceptPhase phase, bool hidden) {
  THandlerEntry entry;
  entry.Sync = sync;
  entry.Phase = phase;
  entry.Except = handler;
  THandlerLock lock;
  ListsOf(ExceptEventOf(hidden)).Plain.push_back(entry);
  NoteHiddenRegistered();
}

void AddExceptHandler(TExceptEventOO method, void* object, TSyncType sync, TExceptPhase phase, bool hidden) {
  THandlerEntry entry;
  entry.Sync = sync;
  entry.Phase = phase;
  entry.ExceptMethod = method;
  entry.Object = object;
  THandlerLock lock;
  ListsOf(ExceptEventOf(hidden)).Methods.push_back(entry);
  NoteHiddenRegistered();
}

void AddActionHandler(TExceptActionEvent handler, TSyncType sync) {
  THandlerEntry entry;
  entry.Sync = sync;
  entry.Action = handler;
  THandlerLock lock;
  // Action entries never go into the hidden lists, so the hidden flag needs no update here.
  ListsOf(heAction).Plain.push_back(entry);
}

void AddActionHandler(TExceptActionEventOO method, void* object, TSyncType sync) {
  THandlerEntry entry;
  entry.Sync = sync;
  entry.ActionMethod = method;
  entry.Object = object;
  THandlerLock lock;
  ListsOf(heAction).Methods.push_back(entry);
}

void RemoveHandlers(const void* routineOrObject) {
  const auto matches = [routineOrObject](const THandlerEntry& e) {
    // ExceptMethod and ActionMethod are not compared, so a method registration is removed only
    // through its object.
    return e.Object == routineOrObject || reinterpret_cast<const void*>(e.Except) == routineOrObject ||
           reinterpret_cast<const void*>(e.Action) == routineOrObject;
  };
  THandlerLock lock;
  for (THandlerLists& lists : gLists) {
    for (THandlerList* list : {&lists.Methods, &lists.Plain}) {
      list->erase(std::remove_if(list->begin(), list->end(), matches), list->end());
    }
  }
  NoteHiddenRegistered();
}

bool HasHandlers(THandlerEvent event) {
  THandlerLock lock;
  const THandlerLists& lists = ListsOf(event);
  return !lists.Methods.empty() || !lists.Plain.empty();
}

bool CompleteReportWanted(TISWException& exception) {
  if (exception.CriticalBugReportCallbackExists()) return true;
  // When the exception's filters turn handler calls off, registered handlers cannot ask for the
  // complete report. Only the heException lists are checked; the hidden lists are not.
  if (!exception.GetCallHandlers()) return false;
  THandlerLock lock;
  const THandlerLists& lists = ListsOf(heException);
  const auto forCompleteReport = [](const THandlerEntry& e) { return e.Phase == epCompleteReport; };
  return std::any_of(lists.Methods.begin(), lists.Methods.end(), forCompleteReport) ||
         std::any_of(lists.Plain.begin(), lists.Plain.end(), forCompleteReport);
}

bool InvokeHandlerArray(TFireHandlersParams& params) {
  // Copied, so that a handler may register or remove handlers.
  const THandlerList entries = CopyOf(params.EventType);
  // With no handlers the pass returns false without walking and without marking the main thread.
  if (entries.empty()) return false;
  const std::vector<THandlerSlot> slots = SlotsOf(entries);
  TMainThreadRunsMark mark;
  return WalkHandlers(slots, params.EventType, PhaseOf(params), {params.CallSync, params.SyncFailed}, params.Handled,
                      [&](size_t index, bool& handled) {
                        // A handler that faults changes nothing; the walk goes on.
                        bool result = handled;
                        // The call works on a copy of handled. If RunGuarded reports a fault, any
                        // change the handler made before faulting is dropped.
                        if (RunGuarded([&] { Call(entries[index], params, result); })) handled = result;
                      });
}

bool HasMainThreadHandler(const TFireHandlersParams& params) {
  // The copy is taken under the lock; the slots are then checked without it.
  const std::vector<THandlerSlot> slots = SlotsOf(CopyOf(params.EventType));
  return AnyMainThreadSlot(slots, params.EventType, PhaseOf(params));
}

bool HiddenHandlersRegistered() noexcept { return gHiddenRegistered.load(std::memory_order_relaxed); }

bool MainThreadRunsHandlers() noexcept { return gMainThreadRuns.load(); }

}  // namespace palvetta
