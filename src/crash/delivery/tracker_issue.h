#pragma once
// A report as a new issue of a bug tracker, and the tracker's lists that the configured
// values are fitted to before it is filed.

#include <string>
#include <vector>

namespace palvetta {

// What the send files: title and description (BugTrTitle, BugTrDescr), project, area and
// assignee (BugTrProject, BugTrArea, BugTrAssignTo), and the report's "version",
// "computer name", "operating system" and "callstack crc" values and the sender.
struct TTrackerIssue {
  std::u16string Title;
  std::u16string Description;
  std::u16string Project;
  std::u16string Area;
  std::u16string AssignTo;
  std::u16string Version;
  std::u16string Computer;
  std::u16string Os;
  std::u16string Crc;
  std::u16string Email;
};

// What the tracker offers the account, as parallel lists: an area, version or user
// belongs to the project at the same index of its ...Projects list; ...Ids hold the ids
// where the tracker wants those.
struct TTrackerChoices {
  std::vector<std::u16string> Projects, ProjectIds;
  std::vector<std::u16string> Areas, AreaProjects;
  std::vector<std::u16string> Categories;
  std::vector<std::u16string> Priorities, PriorityIds;
  std::vector<std::u16string> Severities, SeverityIds;
  std::vector<std::u16string> Oss, Platforms;
  std::vector<std::u16string> Versions, VersionProjects;
  std::vector<std::u16string> Users, UserIds, UserProjects;
};

}  // namespace palvetta
