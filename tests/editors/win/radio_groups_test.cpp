// The radio buttons of every item dialog, clicked with the mouse as a user does: each
// group holds one choice, and the item gets the choice the dialog shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "editor_dialogs_fixture.h"
#include "items/compare_search/compare_search_items.h"
#include "model/batch_generator.h"
#include "model/project.h"
#include "support/batch_runner.h"
#include "support/temp_folder.h"
#include "support/ui_test_support.h"

namespace palvetta {
namespace {

namespace fs = std::filesystem;

// A radio button and the nodes from the layout's root down to it, the button last.
struct TRadioPlace {
  std::string Name;
  std::vector<const TLayoutNode*> Path;
};

// The radio buttons of each container: the groups of the dialog.
void CollectRadioGroups(const TLayoutNode& node, std::vector<const TLayoutNode*>& path,
                        std::vector<std::vector<TRadioPlace>>& groups) {
  path.push_back(&node);
  std::vector<TRadioPlace> group;
  for (const TLayoutNode& child : node.Children) {
    if (child.Kind == TLayoutKind::lkRadio) {
      std::vector<const TLayoutNode*> place = path;
      place.push_back(&child);
      group.push_back({child.Name, place});
    } else {
      CollectRadioGroups(child, path, groups);
    }
  }
  if (!group.empty()) groups.push_back(group);
  path.pop_back();
}

// Turns the pages and shows the button and what holds it, and enables the
// buttons of its group, as the user's choices elsewhere in the dialog would.
void Reveal(TDialog& dialog, const TRadioPlace& radio, const std::vector<TRadioPlace>& group) {
  for (const TRadioPlace& member : group) dialog.SetEnabled(member.Name, true);
  for (std::size_t i = 0; i < radio.Path.size(); ++i) {
    const TLayoutNode& node = *radio.Path[i];
    if (!node.Name.empty() && !dialog.IsVisible(node.Name)) dialog.SetVisible(node.Name, true);
    if (node.Kind == TLayoutKind::lkPages) {
      const TLayoutNode* page = radio.Path[i + 1];
      dialog.ShowPage(node.Name, static_cast<int>(page - node.Children.data()));
    }
  }
}

// Inside a part of the dialog hidden for good (the description hides it and gives it no
// name to show it by): no user sees the button.
bool KeptOutOfSight(const TRadioPlace& radio) {
  return std::any_of(radio.Path.begin(), radio.Path.end(),
                     [](const TLayoutNode* node) { return !node->Visible && node->Name.empty(); });
}

std::string CheckedOf(const TDialog& dialog, const std::vector<TRadioPlace>& group) {
  std::string names;
  for (const TRadioPlace& radio : group) {
    if (dialog.Checked(radio.Name)) names += (names.empty() ? "" : " ") + radio.Name;
  }
  return names;
}

class RadioGroupsTest : public EditorDialogsFixture {
 protected:
  TProject Project;
};

TEST_F(RadioGroupsTest, EveryGroupOfEveryDialogHoldsOneChoiceUnderMouseClicks) {
  for (const TItemEditorSpec& spec : AllEditorSpecs([](std::string_view) { return false; })) {
    std::vector<std::vector<TRadioPlace>> groups;
    std::vector<const TLayoutNode*> path;
    CollectRadioGroups(spec.Spec.Layout, path, groups);
    if (groups.empty()) continue;
    SCOPED_TRACE(spec.ItemClass->Name);
    TCustomProjectItem& item = Project.AddItem(*spec.ItemClass, -1);
    Edit(item, [&](TDialog& d) {
      for (const auto& group : groups) {
        if (KeptOutOfSight(group.front())) continue;
        // Each click on a button not checked yet, the one checked first last: a click on
        // a checked button shows no sign of being handled, and its input could still
        // come after the next one's.
        const auto first = std::find_if(group.begin(), group.end(), [&](const TRadioPlace& r) {
          return d.Checked(r.Name);
        });
        const std::size_t start = first == group.end() ? 0 : first - group.begin() + 1;
        for (std::size_t i = 0; i < group.size(); ++i) {
          const TRadioPlace& radio = group[(start + i) % group.size()];
          SCOPED_TRACE(radio.Name);
          Reveal(d, radio, group);
          ClickUntil(CentreOf(d.Control(radio.Name)), [&] { return d.Checked(radio.Name); });
          EXPECT_EQ(CheckedOf(d, group), radio.Name);
        }
      }
      d.Cancel();
    });
  }
}

// The text mode chosen with the mouse is what the batch file does.
TEST_F(RadioGroupsTest, WriteToFileSetToTextModeInItsDialogWritesTheText) {
  const e2e::TTempFolder folder;
  const fs::path written = folder.Path() / "written.txt";
  auto& item = Project.Add<TWriteToFileItem>();
  EXPECT_TRUE(Edit(item, [&](TDialog& d) {
    d.SetText("edtPath", PathToUtf8(written));
    ClickUntil(CentreOf(d.Control("rbWriteText")), [&] { return d.Checked("rbWriteText"); });
    d.SetText("edtText", "Chosen by a click");
    d.PressOK();
  }));
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{});

  TBatchGenerator generator;
  generator.Project = &Project;
  const fs::path batch = folder.Path() / "write.bat";
  generator.MakeBatchFile(PathToUtf8(batch));
  const e2e::TBatchResult run = e2e::TBatchRunner().Run(batch);
  EXPECT_EQ(run.ExitCode, 0u) << run.Output;
  ASSERT_TRUE(fs::exists(written)) << run.Output;
  // Wine's cmd.exe writes the bracket of the item's "ECHO(" too; that of Windows does not.
  std::string text = ReadFileBytes(written);
  if (text.starts_with("(")) text.erase(0, 1);
  EXPECT_EQ(text, "Chosen by a click\r\n");
}

}  // namespace
}  // namespace palvetta
