#pragma once
// The run times' own ends, which raise no exception: abort() (std::abort, a failed
// assert), a C run-time function's invalid parameter, a pure virtual call. Each is
// reported as a run-time error (a StackwardException with the run time's text) of the
// thread that called it, with the stack from the program's call on, and cannot go on.
//
// abort is redirected in the import tables of every module to C run times loaded at
// start-up (msvcrt.dll, ucrtbase.dll), so it is reported before the run time writes its
// own message; the run times' SIGABRT handler catches the aborts they call themselves.
// The invalid-parameter handler is the run time's own where it offers one (ucrtbase.dll
// does; Wine's msvcrt.dll does not, and ignores a bad parameter). Pure virtual calls reach
// __cxa_pure_virtual, which the capture library wraps (--wrap=__cxa_pure_virtual).

namespace palvetta {

void InstallRunTimeErrorHooks();
void RemoveRunTimeErrorHooks() noexcept;

// Claims the report of the calling thread's end for one hook: false when another hook of
// the same thread is reporting it already (std::terminate calling abort, a pure virtual
// call calling std::terminate).
bool ClaimEndReport() noexcept;

}  // namespace palvetta
