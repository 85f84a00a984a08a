/*
 * Presents an assistant's pages and items through the form-cache interfaces, so the settings can
 * read or fill their form cache without wizard types. TAssistantView builds one TPageView per form
 * at construction, and each page builds one TItemView per item. Every view holds references into
 * the assistant, so it must not outlive it; here each lives only for the single ReadFormCache or
 * FillFormCache call it is made for.
 */
#include "crash/assistant/win/form_cache_view.h"

#include <vector>

namespace palvetta {
namespace {

class TItemView final : public IFormCacheItem {
 public:
  TItemView(TWzForm& form, TWzItem& item) : FForm(form), FItem(item) {}
  TFormCacheItemKind Kind() override {
    switch (FItem.Kind()) {
      case ikEdit: return fkEdit;
      case ikCheckBox: return fkCheckBox;
      default: return fkOther;
    }
  }
  std::u16string Name() override { return FItem.FName; }
  // The casts are unchecked: Text and SetText may be used only on items whose Kind is fkEdit, and
  // Checked and SetChecked only on fkCheckBox.
  std::u16string Text() override { return FForm.ReadText(static_cast<TWzEdit&>(FItem)); }
  void SetText(const std::u16string& text) override { FForm.WriteText(static_cast<TWzEdit&>(FItem), text); }
  bool Checked() override { return static_cast<TWzCheckBox&>(FItem).FChecked; }
  void SetChecked(bool checked) override { FForm.WriteChecked(static_cast<TWzCheckBox&>(FItem), checked); }

 private:
  TWzForm& FForm;
  TWzItem& FItem;
};

class TPageView final : public IFormCachePage {
 public:
  explicit TPageView(TWzForm& form) : FForm(form) {
    // The item list is captured once here, so later changes to the form's items are not seen.
    for (int i = 0; i < form.ReadItemCount(); ++i) FItems.emplace_back(form, *form.ReadItem(i));
  }
  bool Accepted() override { return FForm.ReadModalResult() == nvmOk; }
  int ItemCount() override { return static_cast<int>(FItems.size()); }
  // There is no bounds check: index must lie from 0 to ItemCount() - 1, and the same holds for
  // Page.
  IFormCacheItem& Item(int index) override { return FItems[static_cast<size_t>(index)]; }
  bool ContinueEnabled() override { return FForm.ReadContinueBtn().WindowEnabled(); }
  void ActivateContinue() override { FForm.WriteActiveControl(FForm.ReadContinueBtn().FName); }

 private:
  TWzForm& FForm;
  std::vector<TItemView> FItems;
};

class TAssistantView final : public IFormCacheAssistant {
 public:
  explicit TAssistantView(IWzAssistant& assistant) {
    for (int i = 0; i < assistant.ReadFormCount(); ++i) FPages.emplace_back(*assistant.ReadForm(i));
  }
  int PageCount() override { return static_cast<int>(FPages.size()); }
  IFormCachePage& Page(int index) override { return FPages[static_cast<size_t>(index)]; }

 private:
  std::vector<TPageView> FPages;
};

}  // namespace

void ReadFormCacheInto(ISWSettingsEx& settings, TWzAssistant& assistant) {
  // The view is rebuilt for each call, so it always reflects the assistant's current pages.
  TAssistantView view(assistant);
  settings.ReadFormCache(view);
}

void FillFormCacheFrom(ISWSettingsEx& settings, IWzAssistant& assistant) {
  TAssistantView view(assistant);
  settings.FillFormCache(view);
}

}  // namespace palvetta
