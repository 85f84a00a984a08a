/*
 * Runs the Windows process helpers against the live test process. Thread and module lists are
 * checked against Toolhelp and the loader, and loader-lock detection and holding are driven by a
 * helper thread that takes the lock directly. Other tests patch and restore a real GetTickCount
 * import, and inspect the shared security descriptor by reopening a named mapping. The rest cover
 * the report temp folder's holds, deletion and start-up sweep, registry string round trips, and
 * probing pointers for live C++ objects. Tests that touch process-wide state, such as the
 * unloading flag or the temp folder, reset it before returning.
 */
#include <windows.h>

#include <aclapi.h>
#include <shlobj.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>

#include "base/case_folding.h"
#include "base/path_text.h"
#include "crash/process/stackward_exception.h"
#include "crash/process/temp_folder_names.h"
#include "crash/process/win/folders.h"
#include "crash/process/win/import_patch.h"
#include "crash/process/win/live_object.h"
#include "crash/process/win/loader_lock.h"
#include "crash/process/win/process_facts.h"
#include "crash/process/win/registry_text.h"
#include "crash/process/win/shared_security.h"
#include "support/ascii_text.h"
#include "system/win/system_info.h"

namespace palvetta {
namespace {

// Serves as an independent reference for EnumProcessThreads; a Toolhelp snapshot lists every
// process's threads, so entries are filtered to this process's id.
std::set<DWORD> ToolhelpThreads() {
  std::set<DWORD> ids;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ids.insert(entry.th32ThreadID);
  }
  CloseHandle(snapshot);
  return ids;
}

TEST(ProcessFactsWin, ThreadListEqualsToolhelps) {
  std::atomic<bool> stop{false};
  std::vector<std::thread> workers;
  // Three sleeping workers outlive both listings, so both see the same set of threads.
  for (int i = 0; i < 3; ++i) workers.emplace_back([&] { while (!stop) Sleep(5); });
  const TDACardinal ids = EnumProcessThreads();
  const std::set<DWORD> listed(ids.begin(), ids.end());
  EXPECT_EQ(listed, ToolhelpThreads());
  // Equal sizes show the enumeration gives no id twice.
  EXPECT_EQ(listed.size(), ids.size());
  EXPECT_TRUE(listed.count(GetCurrentThreadId()));
  stop = true;
  for (auto& worker : workers) worker.join();
}

TEST(ProcessFactsWin, OpensThreadsById) {
  const TScopedKernelHandle thread = OpenThreadById(GetCurrentThreadId(), THREAD_QUERY_INFORMATION);
  ASSERT_TRUE(thread);
  EXPECT_EQ(GetThreadId(thread.Get()), GetCurrentThreadId());
  DWORD flags = 0;
  GetHandleInformation(thread.Get(), &flags);
  // The handle comes back inheritable.
  EXPECT_TRUE(flags & HANDLE_FLAG_INHERIT);
  // An id that no thread has gives an empty handle.
  EXPECT_FALSE(OpenThreadById(0xFFFFFFF0, THREAD_QUERY_INFORMATION));
}

TEST(ProcessFactsWin, ModuleListHoldsKernel32AndTheProgram) {
  const TDAModule modules = ListLoadedModules();
  const auto has = [&](HMODULE handle, std::u16string_view name) {
    return std::any_of(modules.begin(), modules.end(), [&](const TModule& m) {
      // File names are compared through LowerCaseW, so the loader's spelling may differ in case
      // from the literal.
      return m.handle == handle && LowerCaseW(m.fileName) == LowerCaseW(name);
    });
  };
  EXPECT_TRUE(has(GetModuleHandleW(L"kernel32.dll"), u"kernel32.dll"));
  EXPECT_TRUE(has(GetModuleHandleW(L"ntdll.dll"), u"ntdll.dll"));
  // The program's entry is matched by the name part of ModuleFileName.
  EXPECT_TRUE(has(GetModuleHandleW(nullptr), PathFileName(ModuleFileName())));
  std::set<HMODULE> unique;
  // Each module handle appears once.
  for (const auto& m : modules) EXPECT_TRUE(unique.insert(m.handle).second) << Narrow(m.fileName);
  EXPECT_EQ(OwnModule(), GetModuleHandleW(nullptr));  // the reporter lives in the program here
}

TEST(LoaderLockWin, BusyWhileAnotherThreadHoldsTheLoaderLock) {
  // With the lock free and no wait allowed, it is not busy.
  EXPECT_FALSE(LoaderLockBusy(0));
  const auto* peb = reinterpret_cast<const uint8_t*>(NtCurrentTeb()->ProcessEnvironmentBlock);
  // Reads, from a fixed offset into the process environment block, the pointer that the test
  // treats as the loader lock.
  auto* loaderLock = *reinterpret_cast<CRITICAL_SECTION* const*>(peb + 0x110);
  std::atomic<int> stage{0};
  std::thread holder([&] {
    EnterCriticalSection(loaderLock);
    stage = 1;
    while (stage != 2) Sleep(1);
    LeaveCriticalSection(loaderLock);
  });
  while (stage != 1) Sleep(1);
  // While the helper holds the lock, a 30 ms wait ends with busy.
  EXPECT_TRUE(LoaderLockBusy(30));
  stage = 2;
  holder.join();
  EXPECT_FALSE(LoaderLockBusy(100));
  // The unloading flag alone counts as busy even with the lock free; it is cleared again so later
  // tests see the real state.
  SetOwnModuleUnloading(true);
  EXPECT_TRUE(LoaderLockBusy(0));
  SetOwnModuleUnloading(false);
}

TEST(LoaderLockWin, AHoldTakesTheLoaderLockFreedWithinItsTimeAndKeepsOthersOut) {
  const auto* peb = reinterpret_cast<const uint8_t*>(NtCurrentTeb()->ProcessEnvironmentBlock);
  auto* loaderLock = *reinterpret_cast<CRITICAL_SECTION* const*>(peb + 0x110);
  std::atomic<int> stage{0};
  // Starts true, so the check below passes only if the helper actually tried to enter and failed.
  std::atomic<bool> otherEntered{true};
  // No thread may start or end while this one holds the lock: the holder does all the
  // other side's work.
  std::thread holder([&] {
    EnterCriticalSection(loaderLock);
    stage = 1;
    while (stage != 2) Sleep(1);
    // The helper keeps the lock 30 ms past stage 2, so the hold's Take has to wait for it.
    Sleep(30);
    LeaveCriticalSection(loaderLock);
    while (stage != 3) Sleep(1);
    // Runs while the hold owns the lock, so entering must fail.
    otherEntered = TryEnterCriticalSection(loaderLock);
    if (otherEntered) LeaveCriticalSection(loaderLock);
    stage = 4;
  });
  while (stage != 1) Sleep(1);
  {
    // The helper still holds the lock, so a 20 ms Take gives up and leaves nothing held.
    TLoaderLockHold refused;
    EXPECT_FALSE(refused.Take(20));
    EXPECT_FALSE(refused.Held());
  }
  stage = 2;
  {
    TLoaderLockHold hold;
    // Take may wait up to ten seconds, far longer than the helper's 30 ms.
    EXPECT_TRUE(hold.Take(10000)) << "freed while the hold waited";
    EXPECT_TRUE(hold.Held());
    stage = 3;
    while (stage != 4) Sleep(1);
    EXPECT_FALSE(otherEntered);
  }
  holder.join();
  EXPECT_FALSE(LoaderLockBusy(0)) << "let go with the hold";
}

// Has GetTickCount's signature and a fixed result, so a call through a patched slot is
// recognizable.
DWORD WINAPI FakeTickCount() { return 12345; }

TEST(ImportPatchWin, RedirectsARealImportAndBack) {
  const void* original = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTickCount"));
  const void* fake = reinterpret_cast<void*>(&FakeTickCount);
  // A one-entry module list, so PatchAllImports touches only the program's own import slots.
  const TDAModule program = {{GetModuleHandleW(nullptr), u"program", u"C:\\program"}};
  EXPECT_GE(PatchAllImports(program, original, fake), 1);
  EXPECT_EQ(GetTickCount(), 12345u);  // through the program's import slot
  // Patching from the fake back to kernel32's address undoes the redirect.
  EXPECT_GE(PatchModuleImports(GetModuleHandleW(nullptr), fake, original), 1);
  EXPECT_NE(GetTickCount(), 12345u);
  // No slot holds the fake any more, so a second undo changes nothing and returns zero.
  EXPECT_EQ(PatchModuleImports(GetModuleHandleW(nullptr), fake, original), 0);
}

TEST(SharedSecurityWin, ThreeEntriesAndASecondOpenWorks) {
  TSharedSecurity security;
  InitSharedSecurityAttributes(security);
  ASSERT_TRUE(security.Acl);
  ACL_SIZE_INFORMATION info{};
  ASSERT_TRUE(GetAclInformation(security.Acl.Get(), &info, sizeof info, AclSizeInformation));
  // The ACL holds exactly three entries.
  EXPECT_EQ(info.AceCount, 3u);
  EXPECT_EQ(security.Attributes.nLength, sizeof(SECURITY_ATTRIBUTES));
  // Handles created under these attributes are not inheritable.
  EXPECT_FALSE(security.Attributes.bInheritHandle);
  const wchar_t* name = L"PalvettaSharedSecurityTest";
  const TScopedKernelHandle first(CreateFileMappingW(INVALID_HANDLE_VALUE, &security.Attributes, PAGE_READWRITE, 0, 64, name));
  ASSERT_TRUE(first);
  // Reopening the named mapping under the same attributes succeeds and reports that it already
  // existed.
  const TScopedKernelHandle second(CreateFileMappingW(INVALID_HANDLE_VALUE, &security.Attributes, PAGE_READWRITE, 0, 64, name));
  EXPECT_TRUE(second);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
}

TEST(FoldersWin, ExecutableFolderTempFolderAndNames) {
  const std::u16string exe = ModuleFileName();
  // The one-argument form expands against this process's own module path.
  EXPECT_EQ(ExpandToExeFolder(u"report.txt"), PathFolder(exe) + u"report.txt");

  const std::u16string temp = GetReportTempFolder();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), u'\\');
  // The folder's path holds a leaf built from this test program's stem and process id, closed by a
  // backslash.
  const std::u16string leaf = ReportTempFolderLeaf(u"crash_process_win_tests", GetCurrentProcessId()) + u"\\";
  EXPECT_NE(temp.find(leaf), std::u16string::npos) << Narrow(temp);
  const std::u16string file = temp + u"a.txt";
  // A file inside makes the delete below remove a folder that is not empty.
  CloseHandle(CreateFileW(WidePtr(file), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  EXPECT_NE(GetFileAttributesW(WidePtr(file)), INVALID_FILE_ATTRIBUTES);
  DeleteReportTempFolder();
  EXPECT_EQ(GetFileAttributesW(WidePtr(temp)), INVALID_FILE_ATTRIBUTES);

  const std::u16string appData = SpecialFolderPath(CSIDL_APPDATA, true);
  EXPECT_EQ(appData.back(), u'\\');
  // The flag only adds the trailing backslash.
  EXPECT_EQ(SpecialFolderPath(CSIDL_APPDATA, false) + u'\\', appData);
  EXPECT_FALSE(GetComputerNameStr().empty());
  EXPECT_GT(SecondsNow(), int64_t{13'000'000'000});  // after 2012
  EXPECT_FALSE(NeedsUnicode(u"plain text"));
  // A character outside ASCII needs Unicode, while plain ASCII text does not.
  EXPECT_TRUE(NeedsUnicode(u"snow \u2603 man"));
}

// The folder of a report that a send may still read stays, and goes with the last send
// that held it; a start-up removes the folders that ended processes left, never one of a
// running instance.
TEST(FoldersWin, TemporaryFoldersOutliveHoldsAndRunningOwners) {
  const std::u16string own = GetReportTempFolder();
  ASSERT_FALSE(own.empty());
  // Two holds need two releases; a delete asked for while held is put off until the last release.
  HoldReportTempFolder();
  HoldReportTempFolder();
  DeleteReportTempFolder();
  EXPECT_NE(GetFileAttributesW(WidePtr(own)), INVALID_FILE_ATTRIBUTES) << "deleted while held";
  ReleaseReportTempFolder();
  EXPECT_NE(GetFileAttributesW(WidePtr(own)), INVALID_FILE_ATTRIBUTES) << "deleted while another send holds it";
  ReleaseReportTempFolder();
  EXPECT_EQ(GetFileAttributesW(WidePtr(own)), INVALID_FILE_ATTRIBUTES) << "kept after the last send let it go";
  // Asking again gives the same path for the same process.
  ASSERT_EQ(GetReportTempFolder(), own);

  // A process that has ended; its id stays unused while the handle is open.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION ended{};
  // A process that exits at once, giving a real id that no running process has.
  wchar_t line[] = L"cmd.exe /c exit 0";
  ASSERT_TRUE(CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                             &ended));
  ASSERT_EQ(WaitForSingleObject(ended.hProcess, 30000), WAIT_OBJECT_0);
  const std::u16string base = own.substr(0, own.rfind(u'\\', own.size() - 2) + 1);
  const std::u16string stem = u"crash_process_win_tests";
  // This folder is named for the ended process, so the sweep must remove it.
  const std::u16string left = base + ReportTempFolderLeaf(stem, ended.dwProcessId);
  // This one has the same stem and marker but no hex id, so the owner parse rejects it and the
  // sweep must leave it.
  const std::u16string foreign = base + stem + u".Stackward$notanid";
  for (const std::u16string& folder : {left, foreign}) {
    CreateDirectoryW(WidePtr(folder), nullptr);
    // A file in each folder makes the sweep delete non-empty folders.
    CloseHandle(CreateFileW(WidePtr(folder + u"\\report.txt"), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  }

  SweepReportTempFolders();
  EXPECT_EQ(GetFileAttributesW(WidePtr(left)), INVALID_FILE_ATTRIBUTES) << Narrow(left);
  EXPECT_NE(GetFileAttributesW(WidePtr(own)), INVALID_FILE_ATTRIBUTES) << "the running owner's folder";
  EXPECT_NE(GetFileAttributesW(WidePtr(foreign)), INVALID_FILE_ATTRIBUTES) << "a name without a process id";

  // The sweep left this folder, so the test removes it itself.
  DeleteFileW(WidePtr(foreign + u"\\report.txt"));
  RemoveDirectoryW(WidePtr(foreign));
  CloseHandle(ended.hThread);
  CloseHandle(ended.hProcess);
  DeleteReportTempFolder();
  EXPECT_EQ(GetFileAttributesW(WidePtr(own)), INVALID_FILE_ATTRIBUTES);
}

TEST(RegistryTextWin, WriteReadDelete) {
  const std::u16string key = u"Software\\PalvettaTests\\CrashProcess";
  // Non-ASCII text checks that the value is stored and read back as UTF-16.
  EXPECT_TRUE(RegistryWriteStr(HKEY_CURRENT_USER, key, u"Name", u"J\u00fcrgen \u2603"));
  EXPECT_EQ(RegistryReadStr(HKEY_CURRENT_USER, key, u"Name"), u"J\u00fcrgen \u2603");
  EXPECT_TRUE(RegistryDeleteValue(HKEY_CURRENT_USER, key, u"Name"));
  // A missing value reads as empty, as does one under a missing key below.
  EXPECT_EQ(RegistryReadStr(HKEY_CURRENT_USER, key, u"Name"), u"");
  // Deleting a value that is already gone reports failure.
  EXPECT_FALSE(RegistryDeleteValue(HKEY_CURRENT_USER, key, u"Name"));
  EXPECT_EQ(RegistryReadStr(HKEY_CURRENT_USER, u"Software\\NoSuchKeyAnywhere", u"x"), u"");
  // Removes the whole test key tree, so later runs start from scratch.
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\PalvettaTests");
}

TEST(LiveObjectWin, ChecksObjectsWithoutFaulting) {
  const std::out_of_range outOfRange("x");
  // A live polymorphic object is recognized and its dynamic type read.
  EXPECT_TRUE(IsObject(&outOfRange));
  EXPECT_EQ(DynamicTypeOf(&outOfRange), &typeid(std::out_of_range));
  // A class-name match also accepts a base class, since out_of_range derives from logic_error and
  // not from runtime_error.
  EXPECT_TRUE(IsObjectOfClass(&outOfRange, "std::logic_error"));
  EXPECT_FALSE(IsObjectOfClass(&outOfRange, "std::runtime_error"));

  // Plain data, null, released memory and a pointer to code are all rejected without a fault.
  const uint64_t number = 0x12345678;
  EXPECT_FALSE(IsObject(&number));
  EXPECT_FALSE(IsObject(nullptr));
  // Memory is committed and then released, so the address is no longer mapped.
  void* freed = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  VirtualFree(freed, 0, MEM_RELEASE);
  EXPECT_FALSE(IsObject(freed));
  // An array whose first word points at a function rather than at type data.
  const void* pointsAtCode[] = {reinterpret_cast<void*>(&FakeTickCount)};
  EXPECT_FALSE(IsObject(pointsAtCode));
}

}  // namespace
}  // namespace palvetta

namespace palvetta {
namespace {

TEST(LiveObjectWin, CompletingTheInfoDropsWhatIsNoObjectAndTakesTheTypeOfALiveOne) {
  const std::runtime_error error("raised");
  TExceptInfo info;
  info.Object = &error;
  // A live object keeps its pointer and gains its dynamic type.
  CompleteExceptInfo(info);
  EXPECT_EQ(info.Object, &error);
  EXPECT_EQ(info.Type, &typeid(std::runtime_error));

  const uint64_t notAnObject = 7;
  TExceptInfo bad;
  bad.Object = &notAnObject;
  bad.Type = &typeid(std::runtime_error);
  // A pointer to something that isn't an object is cleared, and the preset type goes with it.
  CompleteExceptInfo(bad);
  EXPECT_EQ(bad.Object, nullptr);
  EXPECT_EQ(bad.Type, nullptr);
}

}  // namespace
}  // namespace palvetta
