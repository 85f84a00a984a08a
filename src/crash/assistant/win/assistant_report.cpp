/*
 * Copies what the user entered on an assistant's accepted pages into the exception's bug report.
 * Each edit or check box with an output name goes either to the report's header or to a section of
 * its own.
 */
#include "crash/assistant/win/assistant_report.h"

#include "crash/report/win/sw_exception.h"

namespace palvetta {

void AssistantIntoReport(IWzAssistant& assistant, TISWException& exception) {
  const auto header = exception.GetBugReportHeader();
  const auto sections = exception.GetBugReportSections();
  for (int page = 0; page < assistant.ReadFormCount(); ++page) {
    TWzForm& form = *assistant.ReadForm(page);
    // A page closed other than with OK adds nothing, whatever its items hold.
    if (form.ReadModalResult() != nvmOk) continue;
    for (int index = 0; index < form.ReadItemCount(); ++index) {
      TWzItem& item = *form.ReadItem(index);
      if (item.FOutputName.empty()) continue;
      if (item.Kind() == ikEdit) {
        const std::u16string text = form.ReadText(static_cast<TWzEdit&>(item));
        if (text.empty()) continue;
        // A single-line text stays in the header even when its item asks for its own section. When
        // the exception has no sections object, a multi-line text goes to the header too.
        const bool ownSection = item.FOutputType == otOwnSection && text.find(u'\n') != std::u16string::npos;
        if (ownSection && sections) {
          sections->Add(item.FOutputName, text);
        } else if (header) {
          header->Add(item.FOutputName, text);
        }
      } else if (item.Kind() == ikCheckBox && header) {
        header->Add(item.FOutputName, static_cast<TWzCheckBox&>(item).FChecked ? u"yes" : u"no");
      }
    }
  }
}

}  // namespace palvetta
