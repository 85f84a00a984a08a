#pragma once
// The benchmarks' projects. First, a realistic mix of items: parameters referenced by
// name from commands in the main part and in subroutines, multi-line comments, SET lines
// with batch specials, bookmarks, subroutines with argument checks, redirected
// commands, a parameter check and a command that asks for a system block.

#include <memory>

#include "model/project.h"

namespace palvetta::testing {

// Its commands are test items that write their text as it is.
std::unique_ptr<TProject> MakeBenchProject(int itemCount);

// A project that cycles through every item class of every family (a new class joins the
// cycle with its family), each item with its class's sample values and enabled. Each
// round names its subroutine and bookmark afresh, and its GOTO and dispatcher go to
// them, so every dispatcher finds real targets. A file of it loads in every build of
// the program.
std::unique_ptr<TProject> MakeEveryKindProject(int itemCount);

// A project of subroutines, bookmarks and the dispatchers that go to them, and nothing
// else: the most work of finding targets by name that a project can ask for.
std::unique_ptr<TProject> MakeDispatcherProject(int itemCount);

}  // namespace palvetta::testing
