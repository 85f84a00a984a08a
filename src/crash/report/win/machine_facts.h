#pragma once
// Facts of the machine and the process for the bug report's header, each as the text of
// its line (empty when the system does not tell).

#include <windows.h>

#include <cstdint>
#include <string>

namespace palvetta {

// The client's name of a remote desktop session; empty in a local session.
std::u16string RemoteClientName();
// The user's name, followed by "  <admin>" for a member of the local administrators.
std::u16string UserNameText();
// The registered owner, and " / " and the organisation when there is one.
std::u16string RegisteredOwnerText();
// The system default locale's language by its English name ("German", not "Deutsch").
std::u16string SystemLanguageText();
int ProcessorCount();
std::u16string ProcessorName();
// "free/total MB (free/total)"
std::u16string PhysicalMemoryLine();
// "(C:) 12.34 GB" for the Windows folder's drive, and the executable's when it differs.
std::u16string FreeDiskSpaceText();
// "1280x1024, 32 bit"
std::u16string DisplayModeText();
// Committed memory outside module images, and the largest free region.
void AddressSpaceSizes(uint64_t& allocated, uint64_t& largestFree);
// The whole command line when the program got at least one parameter.
std::u16string CommandLineText();
// The file's last write in local time, "2026-12-11 22:51".
std::u16string ModuleDateTimeText(const std::u16string& fileName);
// The file's version, unless reading it would first have to load the version library
// while the loader is held (by the crashed thread, perhaps).
std::u16string FileVersionUnlessLoaderBusy(const std::u16string& fileName);
// The compiler that built the reporter, "GCC 12.2.0".
std::u16string CompilerText();

}  // namespace palvetta
