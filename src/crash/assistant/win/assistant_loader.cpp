/*
 * Turns form resources into assistants. LoadAssistantRes picks the module that holds the pages and
 * fetches each page's bytes. BuildAssistant reads every page into a form with its action handler.
 * InstallAssistantLoader registers LoadForSettings, so the settings build their assistants this
 * way and then fill them from their form cache.
 */
#include "crash/assistant/win/assistant_loader.h"

#include "crash/assistant/win/form_cache_view.h"
#include "crash/assistant/win/page_handlers.h"
#include "crash/report/win/sw_exception.h"
#include "crash/settings/win/settings_alert.h"
#include "pe/win/loaded_image.h"

namespace palvetta {
namespace {

std::wstring ResourceName(const std::u16string& form) {
  std::wstring name = L"TSW";
  // Only ASCII a to z are raised, by subtracting 32: "contact" becomes L"TSWCONTACT", and all
  // other characters pass unchanged.
  for (char16_t c : form) name.push_back(static_cast<wchar_t>(c >= u'a' && c <= u'z' ? c - 32 : c));
  return name;
}

std::span<const uint8_t> FormBytes(HMODULE module, const std::u16string& form) {
  return ResourceBytes(module, RT_RCDATA, ResourceName(form).c_str());
}

std::shared_ptr<IWzAssistant> LoadForSettings(uintptr_t module, const TAssistantPages& pages, TISWSettings& asker) {
  std::shared_ptr<TISWException> exception;
  // Only a settings object that is also an exception passes itself on as the assistant's
  // exception. shared_from_this requires that the object already be owned by a shared_ptr.
  if (auto* asException = dynamic_cast<TISWException*>(&asker)) exception = asException->shared_from_this();
  const auto assistant = LoadAssistantRes(reinterpret_cast<HMODULE>(module), pages.Title, pages.Pages, exception);
  ReadFormCacheInto(asker, *assistant);
  return assistant;
}

}  // namespace

std::shared_ptr<TWzAssistant> LoadAssistantRes(HMODULE module, const std::u16string& title,
                                               const std::vector<std::u16string>& forms,
                                               std::shared_ptr<TISWException> exception) {
  // Only the first page decides the module. A later page missing from the chosen module gives
  // empty bytes to ReadPageResource.
  if (!forms.empty() && FormBytes(module, forms.front()).empty()) module = GetModuleHandleW(nullptr);
  std::vector<std::span<const uint8_t>> bytes;
  for (const std::u16string& name : forms) bytes.push_back(FormBytes(module, name));
  return BuildAssistant(title, bytes, std::move(exception));
}

std::shared_ptr<TWzAssistant> BuildAssistant(const std::u16string& title,
                                             const std::vector<std::span<const uint8_t>>& forms,
                                             std::shared_ptr<TISWException> exception) {
  auto assistant = std::make_shared<TWzAssistant>(title, std::move(exception));
  for (const auto& bytes : forms) {
    TPageReadResult read = ReadPageResource(bytes);
    // Told through the settings' alert, which a caller may replace: a damaged page is no
    // reason to stop the assistant, and the page keeps what was read.
    if (read.UnknownType) SettingsAlert(InvalidAssistantResourceMessage(read.TypeCode));
    // The handler is found by the page's OnAction name as read from its bytes, so a damaged page
    // may get no handler or a different one.
    const TWzActionHandler handler = FindPageHandler(read.Page.OnAction);
    TWzForm& form = assistant->AddForm(std::move(read.Page), handler, static_cast<int>(forms.size()));
    // Each page is told of its creation right after it is added, so its create handlers see the
    // pages before it but not those after.
    form.Notify(nvaFormCreate, nullptr);
  }
  return assistant;
}

void InstallAssistantLoader() { SetAssistantLoader(&LoadForSettings); }

}  // namespace palvetta
