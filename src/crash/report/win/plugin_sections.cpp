// The plug-ins' sections of the report. Their texts are made on a thread of their own
// while the completion captures the other threads' stacks: each capture waits for the
// system to stop a thread, and a plug-in (the hardware list loading its library, say)
// need not wait for that. The texts are set as sections afterwards, in the plug-ins'
// order, from the completion's thread, as if the plug-ins had run there.

#include <windows.h>

#include <memory>

#include "crash/process/win/loader_lock.h"
#include "crash/report/report_plugins.h"
#include "crash/report/win/sw_exception.h"

namespace palvetta {

namespace {

// How often the wait for the plug-ins looks at the abort flag.
constexpr DWORD kAbortCheckMs = 50;

}  // namespace

struct TISWException::TPluginWork {
  std::shared_ptr<TISWException> Owner;  // alive while the plug-ins' thread works
  std::vector<TBugReportPlugin> Plugins;
  std::vector<std::u16string> Texts;
  size_t Made = 0;  // the plug-ins whose text is there, from the first
  HANDLE Thread = nullptr;
};

void TISWException::MakePluginTexts(TPluginWork& work) {
  for (; work.Made < work.Plugins.size() && !FAbortCompleteThread; ++work.Made) {
    std::u16string& text = work.Texts[work.Made];
    TStepFault fault;
    if (!RunGuarded([&] { text = PluginText(work.Plugins[work.Made], *this); }, &fault)) {
      text = InternalError("plugin", fault);
    }
  }
}

DWORD WINAPI TISWException::PluginThreadProc(void* param) {
  const std::unique_ptr<std::shared_ptr<TPluginWork>> work(static_cast<std::shared_ptr<TPluginWork>*>(param));
  TPluginWork& state = **work;
  RunGuarded([&] { state.Owner->MakePluginTexts(state); });
  return 0;
}

std::shared_ptr<TISWException::TPluginWork> TISWException::StartPluginTexts() {
  auto work = std::make_shared<TPluginWork>();
  work->Plugins = PluginsOfSetting(GetPropStr(sw_keys::kPlugins), true);
  work->Texts.resize(work->Plugins.size());
  // A thread starting while the loader is held would wait for it: the completion's own
  // thread makes the texts then.
  if (work->Plugins.empty() || LoaderLockBusy(0)) return work;
  work->Owner = weak_from_this().lock();
  if (!work->Owner) return work;
  auto* param = new std::shared_ptr<TPluginWork>(work);
  work->Thread = CreateThread(nullptr, 0, &PluginThreadProc, param, CREATE_SUSPENDED, nullptr);
  if (!work->Thread) {
    delete param;
    work->Owner.reset();
    return work;
  }
  SetThreadPriority(work->Thread, GetThreadPriority(GetCurrentThread()));
  ResumeThread(work->Thread);
  return work;
}

void TISWException::SetPluginSections(TPluginWork& work) {
  if (work.Thread) {
    bool done = true;
    while (WaitForSingleObject(work.Thread, kAbortCheckMs) == WAIT_TIMEOUT) {
      // An aborted report takes no more sections; the thread ends on its own.
      if (FAbortCompleteThread) {
        done = false;
        break;
      }
    }
    CloseHandle(work.Thread);
    work.Thread = nullptr;
    if (!done) return;
  } else {
    MakePluginTexts(work);
  }
  for (size_t index = 0; index < work.Made; ++index) UpdateSection(work.Plugins[index].Name, work.Texts[index]);
}

}  // namespace palvetta
