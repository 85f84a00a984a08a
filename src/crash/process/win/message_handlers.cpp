/*
 * Gives each thread one hidden window whose window procedure calls the registered handlers of a
 * message, either plain functions or method-and-object pairs. A global list, guarded by gListLock,
 * maps each thread to its window, the class atom and its registrations. Add makes the calling
 * thread's window on demand, picks a free WM_USER-based number when none is given, and lets the
 * message through the window message filter. Remove drops registrations and, once a window has
 * none left, removes its entry and destroys the window directly on its own thread or by posting
 * WM_CLOSE from another.
 */
#include "crash/process/win/message_handlers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/number_text.h"
#include "base/win/srw_lock.h"

namespace palvetta {
namespace {

struct TRegistration {
  UINT Message;
  TMsgHandler Handler;
  TMsgHandlerOO Method;
  void* Object;

  // The message is not compared, so Remove with message 0 matches a handler under every message it
  // is registered for.
  bool SameHandler(const TRegistration& other) const noexcept {
    return Handler == other.Handler && Method == other.Method && Object == other.Object;
  }
};

struct TThreadWindow {
  DWORD ThreadId;
  HWND Window;
  ATOM ClassAtom;
  std::vector<TRegistration> Handlers;
};

// The list and every registration in it; handlers run outside the lock on a copy, so a
// handler may add or remove registrations.
SRWLOCK gListLock = SRWLOCK_INIT;
std::vector<TThreadWindow>* gWindows = nullptr;

class TListLock : TExclusiveLock {
 public:
  TListLock() noexcept : TExclusiveLock(gListLock) {}
};

std::vector<TThreadWindow>& Windows() {
  // Created on first use and never freed; Remove checks for nullptr so it does not create the list
  // just to find nothing.
  if (!gWindows) gWindows = new std::vector<TThreadWindow>();  // lives as long as the process
  return *gWindows;
}

TThreadWindow* FindThread(DWORD threadId) {
  auto& windows = Windows();
  const auto found = std::find_if(windows.begin(), windows.end(),
                                  [threadId](const TThreadWindow& w) { return w.ThreadId == threadId; });
  return found == windows.end() ? nullptr : &*found;
}

TThreadWindow* FindWindowEntry(HWND window) {
  auto& windows = Windows();
  const auto found =
      std::find_if(windows.begin(), windows.end(), [window](const TThreadWindow& w) { return w.Window == window; });
  return found == windows.end() ? nullptr : &*found;
}

// The messages the window hands on, below the range that is handed on whole.
constexpr UINT kDispatchedSystemMessages[] = {
    0x11, 0x12, 0x15, 0x16, 0x17, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x2A, 0x41, 0x48, 0x4A, 0x50, 0x51, 0x54, 0x7E,
};
constexpr UINT kFirstDispatchedRange = 0x218;

// Messages at or above the range start, plus the listed lower ones, reach handlers; every other
// message gets only the default processing.
bool IsDispatched(UINT message) {
  return message >= kFirstDispatchedRange ||
         std::find(std::begin(kDispatchedSystemMessages), std::end(kDispatchedSystemMessages), message) !=
             std::end(kDispatchedSystemMessages);
}

LRESULT CALLBACK HandlerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Default processing runs first, and handlers get its result by reference, so they can change
  // what the window returns.
  LRESULT result = IsWindowUnicode(window) ? DefWindowProcW(window, message, wParam, lParam)
                                           : DefWindowProcA(window, message, wParam, lParam);
  if (!IsDispatched(message)) return result;
  std::vector<TRegistration> handlers;
  try {
    TListLock lock;
    // The lock is held only for the copy, so a handler that registers or removes handlers does not
    // deadlock or invalidate the loop.
    if (const TThreadWindow* entry = FindWindowEntry(window)) handlers = entry->Handlers;
  } catch (...) {
    return result;  // no memory for the copy: the message goes unhandled
  }
  for (const TRegistration& r : handlers) {
    if (r.Message != message) continue;
    // An exception must not cross the system's frames of the window procedure: a failing
    // handler leaves the result as it was and the next one runs.
    try {
      if (r.Handler) r.Handler(window, message, wParam, lParam, result);
      if (r.Method) r.Method(r.Object, window, message, wParam, lParam, result);
    } catch (...) {
    }
  }
  return result;
}

std::wstring HandlerClassName(DWORD threadId) {
  const std::string name = "swToolsMsgHandlerWindow" + CardToHexPadA(threadId) +
                           Int64ToHexPadA(static_cast<int64_t>(reinterpret_cast<uintptr_t>(&ThreadHandlerWindow)));
  return std::wstring(name.begin(), name.end());
}

HINSTANCE OwnInstance() {
  HMODULE module = nullptr;
  // Finds the module containing this code without raising its reference count; the class is
  // registered under that instance.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&HandlerWindowProc), &module);
  return module;
}

HWND CreateHandlerWindow(DWORD threadId) {
  const std::wstring className = HandlerClassName(threadId);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = HandlerWindowProc;
  windowClass.hInstance = OwnInstance();
  windowClass.lpszClassName = className.c_str();
  const ATOM atom = RegisterClassExW(&windowClass);
  // A registration failure, for example because the class name is already in use, returns no
  // window and adds no entry.
  if (!atom) return nullptr;
  const HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, className.c_str(), L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                      nullptr, windowClass.hInstance, nullptr);
  if (!window) {
    UnregisterClassW(className.c_str(), windowClass.hInstance);
    return nullptr;
  }
  // The entry is added only after the window exists, so the list never holds an entry without a
  // window.
  TListLock lock;
  Windows().push_back({threadId, window, atom, {}});
  return window;
}

UINT Add(const TRegistration& wanted, DWORD threadId) {
  const HWND window = ThreadHandlerWindow(threadId);
  // The window exists only once the target thread has asked for it, so registering for another
  // thread that has none fails with 0.
  if (!window) return 0;
  UINT message = wanted.Message;
  {
    TListLock lock;
    TThreadWindow* entry = FindWindowEntry(window);
    if (!entry) return 0;
    auto& handlers = entry->Handlers;
    if (message != 0) {
      for (const auto& r : handlers) {
        // The same handler registered twice for one message returns 0 and adds nothing.
        if (r.Message == message && r.SameHandler(wanted)) return 0;
      }
    } else {
      // With no message given, the lowest number from WM_USER up that no registration on this
      // window uses is taken; with WM_USER and WM_USER+1 in use, WM_USER+2 is returned.
      message = WM_USER;
      while (std::any_of(handlers.begin(), handlers.end(), [message](const TRegistration& r) {
        return r.Message == message;
      })) {
        ++message;
      }
    }
    TRegistration registration = wanted;
    registration.Message = message;
    handlers.push_back(registration);
  }
  // Lets the message through the message filter after the lock is left, so senders at a lower
  // integrity level can reach the window.
  AllowWindowMessage(window, message);
  return message;
}

void Remove(const TRegistration& wanted, DWORD threadId) {
  // Thread 0 means the calling thread, as it does in ThreadHandlerWindow.
  if (threadId == 0) threadId = GetCurrentThreadId();
  HWND windowToGo = nullptr;
  ATOM classToGo = 0;
  {
    TListLock lock;
    if (!gWindows) return;
    TThreadWindow* entry = FindThread(threadId);
    if (!entry) return;
    auto& handlers = entry->Handlers;
    for (size_t i = 0; i < handlers.size();) {
      const TRegistration& r = handlers[i];
      if (r.SameHandler(wanted) && (wanted.Message == 0 || r.Message == wanted.Message)) {
        // Swaps the last registration into the gap, so the order of the remaining handlers
        // changes.
        handlers[i] = handlers.back();
        handlers.pop_back();
      } else {
        ++i;
      }
    }
    // A window that no longer exists keeps its entry, even when it has no handlers left.
    if (!handlers.empty() || !IsWindow(entry->Window)) return;
    windowToGo = entry->Window;
    classToGo = entry->ClassAtom;
    *entry = std::move(Windows().back());
    Windows().pop_back();
  }
  if (threadId == GetCurrentThreadId()) {
    DestroyWindow(windowToGo);
    UnregisterClassW(reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(classToGo)), OwnInstance());
  } else {
    // A window can be destroyed only by its own thread; WM_CLOSE's default processing destroys it
    // there, and the class stays registered.
    PostMessageW(windowToGo, WM_CLOSE, 0, 0);
  }
}

}  // namespace

HWND ThreadHandlerWindow(DWORD threadId) {
  const DWORD self = GetCurrentThreadId();
  if (threadId == 0) threadId = self;
  {
    TListLock lock;
    if (const TThreadWindow* entry = FindThread(threadId)) return entry->Window;
  }
  // Only the calling thread may create its own window, so a lookup for another thread never
  // creates one.
  return threadId == self ? CreateHandlerWindow(threadId) : nullptr;
}

UINT AddMessageHandler(TMsgHandler handler, UINT message, DWORD threadId) {
  // A null handler is refused with 0, which is also the failure value of Add.
  return handler ? Add({message, handler, nullptr, nullptr}, threadId) : 0;
}

UINT AddMessageHandler(TMsgHandlerOO method, void* object, UINT message, DWORD threadId) {
  return method ? Add({message, nullptr, method, object}, threadId) : 0;
}

void RemoveMessageHandler(TMsgHandler handler, UINT message, DWORD threadId) {
  Remove({message, handler, nullptr, nullptr}, threadId);
}

void RemoveMessageHandler(TMsgHandlerOO method, void* object, UINT message, DWORD threadId) {
  Remove({message, nullptr, method, object}, threadId);
}

void AllowWindowMessage(HWND window, UINT message) {
  using TFilterEx = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
  using TFilter = BOOL(WINAPI*)(UINT, DWORD);
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (!user32) return;
  if (const auto filterEx = reinterpret_cast<TFilterEx>(
          reinterpret_cast<void*>(GetProcAddress(user32, "ChangeWindowMessageFilterEx")))) {
    // The per-window filter is preferred; without it the older filter admits the message for the
    // whole process. Both are looked up at run time, so a system with neither leaves the filter
    // unchanged.
    filterEx(window, message, MSGFLT_ALLOW, nullptr);
  } else if (const auto filter = reinterpret_cast<TFilter>(
                 reinterpret_cast<void*>(GetProcAddress(user32, "ChangeWindowMessageFilter")))) {
    filter(message, MSGFLT_ADD);
  }
}

}  // namespace palvetta
