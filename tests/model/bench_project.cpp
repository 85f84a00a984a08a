#include "bench_project.h"

#include <string>

#include "items/control_of_flow/control_of_flow_items.h"
#include "items/item_families.h"
#include "items/misc/misc_items.h"
#include "model/system_items.h"
#include "support/sample_items.h"
#include "support/test_items.h"

namespace palvetta::testing {
namespace {

TTestCommandItem& AddCommand(TProject& project, std::string text, std::string redirectTo = {},
                             bool overwrite = false, const TClass* requestedBlock = nullptr) {
  auto& item = project.Add<TTestCommandItem>();
  item.Text = std::move(text);
  item.RequestedBlock = requestedBlock;
  item.RedirectTo = std::move(redirectTo);
  item.Overwrite = overwrite;
  return item;
}

void AddParams(TProject& project) {
  struct Param {
    const char* Name;
    const char* Descr;
    TParamCheck Check;
  };
  // Five parameters: all are read by number, none is past the ninth.
  const Param params[] = {
      {"Source", "Folder to copy from", TParamCheck::pcPathMustExist},
      {"Target", "Folder to copy to\r\nCreated when missing", TParamCheck::pcRequired},
      {"LogDir", "Folder for the logs", TParamCheck::pcNoCheck},
      {"Mode", "debug or release", TParamCheck::pcRequired},
      {"Stamp", "Archive that must not exist yet", TParamCheck::pcPathMustNOTExist},
  };
  for (const Param& p : params) {
    auto& item = project.Add<TParamItem>();
    item.Name = p.Name;
    item.Descr = p.Descr;
    item.ParamCheck = p.Check;
  }
  project.Add<TCheckParamsItem>();
  auto& variable = project.Add<TVariableItem>();
  variable.Name = "Counter";
  variable.Descr = "Steps done so far";
}

// Appends the item at position `slot` of a repeating group of twenty; `n` numbers the
// group so that names, labels and texts differ across the project.
void AddPatternItem(TProject& project, int slot, int n) {
  const std::string i = std::to_string(n);
  switch (slot) {
    case 0: {
      auto& rem = project.Add<TREMItem>();
      rem.Text = "Step " + i + ": copy the sources\r\nand keep a log of what was copied\r\n"
                 "so that a failed run can be traced";
      break;
    }
    case 1: {
      auto& set = project.Add<TSetVarValItem>();
      set.Name = "Counter";
      set.Value = i;
      break;
    }
    case 2:
      project.Add<TGotoLabelItem>().Name = "Step_" + i;
      break;
    case 3:
      AddCommand(project, "COPY %Source%\\file_" + i + ".txt %Target%\\file_" + i + ".txt");
      break;
    case 4:
      AddCommand(project, "XCOPY %Source%\\sub_" + i + " %Target%\\sub_" + i + " /E /I /Y",
                 "C:\\Build Logs\\copy.log");
      break;
    case 5:
      AddCommand(project, "IF ERRORLEVEL 1 GOTO :Step_" + i);
      break;
    case 6: {
      auto& set = project.Add<TSetVarValItem>();
      set.Name = "Title_" + i;
      set.Value = "Build & test (" + i + ") > done | ok";
      break;
    }
    case 7:
      // References are matched ignoring case.
      AddCommand(project, "ECHO Mode is %mode%, stamp %STAMP%");
      break;
    case 8: {
      auto& variable = project.Add<TVariableItem>();
      variable.Name = "Result_" + i;
      variable.Descr = "Exit code of step " + i;
      break;
    }
    case 9:
      AddCommand(project, "CALL :Sub_" + i + " %Source% %Target%");
      break;
    case 10:
      AddCommand(project,
                 "IF EXIST %Target%\\stale_" + i + " (\r\n  DEL /Q %Target%\\stale_" + i +
                     "\r\n  ECHO removed stale_" + i + "\r\n)",
                 "build.log");
      break;
    case 11:
      // Commands that use the date ask for the date-order block, once per file.
      AddCommand(project, "ECHO Date order is %KWJ_DATEORDER%", {}, false, &TSysDateOrder::Class);
      break;
    case 12: {
      auto& sub = project.Add<TSubroutineItem>();
      sub.Name = "Sub_" + i;
      sub.Descr = "Copies one folder\r\nand checks its arguments";
      TRunParam& from = sub.RunParams.Add();
      from.Param = "From";
      from.Descr = "Folder to copy from";
      from.ParamCheck = TParamCheck::pcPathMustExist;
      TRunParam& to = sub.RunParams.Add();
      to.Param = "To";
      to.Descr = "Folder to copy to";
      to.ParamCheck = TParamCheck::pcRequired;
      break;
    }
    case 13:
      project.Add<TREMItem>().Text = "Copy with mirroring\r\nlogs go to the log folder";
      break;
    case 14:
      AddCommand(project, "ROBOCOPY %~1 %~2 /MIR", "logs\\robocopy_" + i + ".log", true);
      break;
    case 15:
      // A batch-file parameter read inside a subroutine goes through its copy.
      AddCommand(project, "ECHO Copied from %Source% in mode %Mode%");
      break;
    case 16: {
      auto& set = project.Add<TSetVarValItem>();
      set.Name = "Result_" + i;
      set.Value = "%ERRORLEVEL%";
      break;
    }
    case 17:
      project.Add<TSubroutineEndItem>();
      break;
    case 18:
      AddCommand(project, "ECHO Step " + i + " of the build is done");
      break;
    default:
      // A command switched off while editing.
      AddCommand(project, "PAUSE").Enabled = false;
      break;
  }
}

constexpr int kGroup = 20;

// A dispatcher of a round: its rows call the round's subroutine, jump to its bookmark and
// call the first round's subroutine, far away in a big project.
void FillDispatcher(TSubroutineDispatcherItem& dispatcher, const std::string& round) {
  dispatcher.VarName = "Mode";
  dispatcher.Dispatcher.Clear();
  const struct {
    const char* Value;
    std::string Target;
    const char* Parameters;
  } rows[] = {
      {"copy", "Sub_" + round, "C:\\Data \"D:\\Save 1\""},
      {"done", "Step_" + round, ""},
      {"first", "Sub_0", "%Source%"},
  };
  for (const auto& r : rows) {
    TDispatcherItem& row = dispatcher.Dispatcher.Add();
    row.Value = r.Value;
    row.SubOrLabel = r.Target;
    row.Parameters = r.Parameters;
  }
}

// Gives the item that declares or goes to a subroutine or bookmark the round's name.
void NameForRound(TCustomProjectItem& item, const std::string& round) {
  if (auto* sub = dynamic_cast<TSubroutineItem*>(&item)) sub->Name = "Sub_" + round;
  if (auto* label = dynamic_cast<TGotoLabelItem*>(&item)) label->Name = "Step_" + round;
  if (auto* jump = dynamic_cast<TGotoItem*>(&item)) jump->LabelName = "Step_" + round;
  if (auto* dispatcher = dynamic_cast<TSubroutineDispatcherItem*>(&item)) FillDispatcher(*dispatcher, round);
}

const TSampleItem* FindSample(const TClass& cls) {
  for (const TSampleItem& sample : SampleItems()) {
    if (sample.Class == &cls) return &sample;
  }
  return nullptr;
}

// Adds items of the classes in turn, from the first again after the last, until the
// project holds itemCount items; each round of the classes is numbered from 0.
void CycleClasses(TProject& project, const std::vector<const TClass*>& classes, int itemCount) {
  for (int k = 0; project.Count() < itemCount; ++k) {
    const TClass& cls = *classes[static_cast<size_t>(k) % classes.size()];
    TCustomProjectItem& item = project.AddItem(cls, -1);
    // A class without sample values still takes its turn, with its defaults.
    if (const TSampleItem* sample = FindSample(cls)) sample->Fill(item);
    item.Enabled = true;
    NameForRound(item, std::to_string(static_cast<size_t>(k) / classes.size()));
  }
}

}  // namespace

std::unique_ptr<TProject> MakeBenchProject(int itemCount) {
  auto project = std::make_unique<TProject>();
  AddParams(*project);
  for (int k = 0; project->Count() < itemCount; ++k) {
    AddPatternItem(*project, k % kGroup, k / kGroup);
  }
  return project;
}

std::unique_ptr<TProject> MakeEveryKindProject(int itemCount) {
  std::vector<const TClass*> classes;
  for (const TItemFamily* family : ItemFamilies()) {
    for (const TClass* cls : family->Classes) {
      if (cls->Create != nullptr) classes.push_back(cls);
    }
  }
  auto project = std::make_unique<TProject>();
  CycleClasses(*project, classes, itemCount);
  return project;
}

std::unique_ptr<TProject> MakeDispatcherProject(int itemCount) {
  auto project = std::make_unique<TProject>();
  CycleClasses(*project,
               {&TSubroutineItem::Class, &TSubroutineEndItem::Class, &TGotoLabelItem::Class,
                &TSubroutineDispatcherItem::Class},
               itemCount);
  return project;
}

}  // namespace palvetta::testing
