// The contact page's handler. The remembered data lives in the user's registry key;
// registry errors are ignored (nothing read, nothing written).
#include <windows.h>

#include "crash/assistant/email_address.h"
#include "crash/assistant/win/page_handlers.h"
#include "crash/report/win/sw_exception.h"

namespace palvetta {
namespace {

// Both remembered values live under this key of HKEY_CURRENT_USER.
constexpr wchar_t kContactKey[] = L"Software\\Quendrik\\ContactForm";


std::u16string ReadRemembered(const wchar_t* value) {
  wchar_t buffer[1024] = {};
  // The size is one character short of the buffer, so the zero-initialised last element always
  // remains as a terminator. A stored value that does not fit makes RegGetValueW fail, and it
  // reads as empty.
  DWORD size = sizeof buffer - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CURRENT_USER, kContactKey, value, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS) {
    return {};
  }
  return reinterpret_cast<const char16_t*>(buffer);
}

void Remember(const std::u16string& name, const std::u16string& email) {
  HKEY key = nullptr;
  // The key is created when missing, with write access only.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kContactKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  // Each byte count includes the terminating zero. A failed write of either value is ignored, and
  // the other is still tried.
  for (const auto& [value, text] : {std::pair{L"RememberName", &name}, std::pair{L"RememberEmail", &email}}) {
    RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text->c_str()),
                   static_cast<DWORD>((text->size() + 1) * sizeof(char16_t)));
  }
  RegCloseKey(key);
}

void Forget() {
  HKEY key = nullptr;
  // Opens without creating the key: when it is missing there is nothing to forget.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kContactKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
  RegDeleteValueW(key, L"RememberName");
  RegDeleteValueW(key, L"RememberEmail");
  RegCloseKey(key);
}

}  // namespace

void HandleContactForm(TWzForm& form, TWzAction action, TWzItem* item, const std::shared_ptr<TISWException>& exception) {
  TWzEdit* name = form.FindEdit(u"NameEdit");
  TWzEdit* email = form.FindEdit(u"EmailEdit");
  switch (action) {
    case nvaFormCreate: {
      const std::u16string rememberedName = ReadRemembered(L"RememberName");
      const std::u16string rememberedEmail = ReadRemembered(L"RememberEmail");
      // With nothing remembered, the page keeps its defaults. Otherwise the memory box is ticked
      // again, so the data stays remembered unless the user clears the box.
      if (rememberedName.empty() && rememberedEmail.empty()) break;
      if (name) form.WriteText(*name, rememberedName);
      if (email) form.WriteText(*email, rememberedEmail);
      if (TWzCheckBox* memory = form.FindCheckBox(u"MemCheck")) form.WriteChecked(*memory, true);
      // Focus moves to Continue only when it is enabled, for example when the page's validity
      // allows going on.
      if (form.ReadContinueBtn().WindowEnabled()) form.WriteActiveControl(form.ReadContinueBtn().FName);
      break;
    }
    case nvaItemEvent:
      // Validity is recomputed on every event of the e-mail edit, not only when the page closes.
      if (item && item == email) form.WriteValid(*email, CheckEmailAddress(form.ReadText(*email)));
      break;
    case nvaFormClose: {
      // A page left other than with OK neither changes the memory nor sets the sender.
      if (form.ReadModalResult() != nvmOk) break;
      const std::u16string nameText = name ? form.ReadText(*name) : std::u16string();
      const std::u16string emailText = email ? form.ReadText(*email) : std::u16string();
      const TWzCheckBox* memory = form.FindCheckBox(u"MemCheck");
      // An unticked or missing memory box deletes both stored values, rather than just leaving
      // them as they were.
      if (memory && memory->FChecked) {
        Remember(nameText, emailText);
      } else {
        Forget();
      }
      // The sender's name is quoted where it needs it, so it stays one address.
      if (exception && !emailText.empty()) exception->SetMailFrom(SenderAddress(nameText, emailText));
      break;
    }
    case nvaFormShow:
      break;
  }
}

}  // namespace palvetta
