// Windows' settings host: each module's TSTACKWARD resource, parsed once into the
// process's registry of settings blocks.
#include "crash/settings/settings_host.h"

#include <windows.h>

#include <atomic>

#include "crash/settings/settings_blocks.h"
#include "crash/settings/win/placeholder_facts.h"
#include "crash/settings/win/settings_alert.h"
#include "crash/settings/win/settings_registry.h"
#include "crash/settings/win/settings_resource.h"

namespace palvetta {
namespace {

// The default alert: a message box with no owner. The u16string's buffer is passed as wchar_t
// text, which relies on wchar_t being 16 bits wide on Windows.
void ShowMessageBox(const std::u16string& text) {
  MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.c_str()), L"Stackward", MB_OK);
}

// Atomic so that SetSettingsAlert can swap the alert while another thread is raising one. gAlert
// is never null, because SetSettingsAlert puts ShowMessageBox back in place of nullptr.
std::atomic<TSettingsAlert> gAlert{ShowMessageBox};

void Alert(const std::u16string& text) { gAlert.load()(text); }

class TWinSettingsHost final : public ISettingsHost {
 public:
  // Returns nullptr silently for a module without a settings resource. It also returns nullptr,
  // after an alert, when the buffer cannot be opened. The loader's result is captured in the
  // callback so that it can be reported once Acquire has returned.
  TSWSettingsModule* AcquireModuleSettings(uintptr_t module) override {
    if (FindSettingsResource(module).empty()) return nullptr;
    TSettingsBlockList* blocks = OpenSettingsBuffer();
    if (!blocks) {
      Alert(u"internal error (opening settings buffer)");
      return nullptr;
    }
    TFormStreamResult result;
    TSWSettingsModule* block = blocks->Acquire(module, [&](TSWSettingsModule& loading) { result = Load(loading); });
    AlertInvalid(result);
    return block;
  }

  // CloseSettingsBuffer is called even when there is no current buffer to release into.
  void ReleaseModuleSettings(TSWSettingsModule* block) override {
    if (TSettingsBlockList* blocks = CurrentSettingsBuffer()) blocks->Release(block);
    CloseSettingsBuffer();
  }

  // The module argument is not used: Load finds the resource through the block's own Module.
  void ReloadModuleSettings(uintptr_t, TSWSettingsModule* block) override {
    TSettingsBlockList* blocks = CurrentSettingsBuffer();
    if (!blocks) return;
    TFormStreamResult result;
    blocks->Reload(block, [&](TSWSettingsModule& loading) { result = Load(loading); });
    AlertInvalid(result);
  }

  // Reads a pointer stored at module + offset, then the NUL-terminated text it points to, one byte
  // at a time. Any failed read gives an empty string, and so does text that reaches 4096 bytes
  // without a terminator.
  std::string ReadVersionText(uintptr_t module, uint32_t offset) override {
    // Read through the process's memory calls, which fail instead of faulting.
    const HANDLE process = GetCurrentProcess();
    const char* text = nullptr;
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(module + offset), &text, sizeof text, nullptr)) {
      return {};
    }
    constexpr size_t kLongestText = 4096;
    std::string version;
    // The increment runs after the body has checked c, so a byte is appended only once it is known
    // to be nonzero. The initial 0 is never appended.
    for (char c = 0; version.size() < kLongestText; version.push_back(c)) {
      if (!ReadProcessMemory(process, text + version.size(), &c, 1, nullptr)) return {};
      if (c == 0) return version;
    }
    return {};
  }

  IPlaceholderFacts& PlaceholderFacts() override { return WindowsPlaceholderFacts(); }

 private:
  // The resource is looked up again for each load and reload.
  static TFormStreamResult Load(TSWSettingsModule& block) {
    return LoadModuleSettings(block, FindSettingsResource(block.Module));
  }
  // Told after the registry's lock is let go, so a waiting message box holds up no one.
  static void AlertInvalid(const TFormStreamResult& result) {
    if (result.Status == fsUnknownType) Alert(InvalidSettingsResourceMessage(result.UnknownType));
  }
};

}  // namespace

// Every alert goes through gAlert, so an alert installed by a test also receives these messages.
void SettingsAlert(const std::u16string& text) { Alert(text); }

TSettingsAlert SetSettingsAlert(TSettingsAlert alert) noexcept {
  // Returns the alert that was replaced, so a caller can reinstall it later.
  return gAlert.exchange(alert ? alert : ShowMessageBox);
}

ISettingsHost& DefaultSettingsHost() {
  // A function-local static is initialized once, even when several threads make the first call at
  // the same time.
  static TWinSettingsHost* host = new TWinSettingsHost;  // lives until the process ends
  return *host;
}

}  // namespace palvetta
