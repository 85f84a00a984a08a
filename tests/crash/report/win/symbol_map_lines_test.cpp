// A module whose symbol map has minimal debug information only (no names, no lines)
// leaves a header line in the report that names the map, so that it can be matched with
// the full map kept elsewhere: the module's name + ".swd" and the map's identity.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "crash/report/win/sw_exception.h"
#include "crash/settings/win/module_settings.h"
#include "crash/stack/win/prepared_stack_capture.h"
#include "crash/stack/win/thread_stack.h"
#include "crash/symbols/map_file.h"
#include "crash/symbols/pe_resources.h"
#include "crash/symbols/win/map_cache.h"
#include "crash/symbols/win/module_map.h"
#include "pe/win/loaded_image.h"

namespace palvetta {
namespace {

std::string Ascii(const std::u16string& text) { return std::string(text.begin(), text.end()); }

class SymbolMapLines : public testing::Test {
 protected:
  void SetUp() override {
    FFolder = std::filesystem::temp_directory_path() / ("palvetta_symbol_map_lines_" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(FFolder);
    FModule = FFolder / "probe_module.dll";
    std::filesystem::copy_file(std::filesystem::path(PALVETTA_PROBE_MODULE), FModule,
                               std::filesystem::copy_options::overwrite_existing);
    FHandle = LoadLibraryW(FModule.c_str());
    ASSERT_NE(FHandle, nullptr);
    FFunction = reinterpret_cast<const void*>(GetProcAddress(FHandle, "SymbolProbeExport"));
    ASSERT_NE(FFunction, nullptr);
    // Each test's copy has the same name, time and usually load address as the last one.
    ClearMapCache();
    ClearStackTracerCaches();
  }
  void TearDown() override {
    if (FHandle) FreeLibrary(FHandle);
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
  }

  // A map of the module's one function beside the module; minimal: without its names and
  // lines, only which segments have lines.
  void WriteMap(bool minimal) {
    const std::optional<TPeImage> image = LoadedImage(FHandle);
    ASSERT_TRUE(image);
    TMapFile map;
    map.SetRanges(CodeRangesOf(*image, reinterpret_cast<uintptr_t>(FHandle)));
    const auto address = reinterpret_cast<uintptr_t>(FFunction);
    map.AddSegment(true, false, false, false, "probe_module.cpp", 0x20, address);
    map.SortSegments();
    map.AddPublic(true, "SymbolProbeExport", address);
    map.AddLine(4, address, false);
    map.SetValid(true);
    std::ofstream(FFolder / "probe_module.swd", std::ios::binary) << map.Export(true, minimal, false);
    RecheckModuleFiles();
  }

  // The complete report of an exception whose innermost frame lies in the module.
  std::string ReportOfAnExceptionInTheModule() {
    TPreparedEntry prepared[64];
    const size_t count =
        PrepareCurrentStack(reinterpret_cast<uint64_t>(__builtin_frame_address(0)), 0, false, std::span(prepared));
    TExceptionFacts facts;
    facts.ObjectType = &typeid(std::exception);
    facts.Address = static_cast<const char*>(FFunction) + 4;
    facts.CrashedThreadId = GetCurrentThreadId();
    facts.MainThreadId = GetCurrentThreadId();
    facts.PreparedStack.assign(prepared, prepared + count);
    const auto exception = CreateSWException(facts, MainModuleSettings(0));
    exception->SetListThreads(false);
    const std::string report = Ascii(exception->GetBugReport(true, TISWException::kInfinite));
    EXPECT_TRUE(exception->IsComplete());
    return report;
  }

  std::filesystem::path FFolder;
  std::filesystem::path FModule;
  HMODULE FHandle = nullptr;
  const void* FFunction = nullptr;
};

TEST_F(SymbolMapLines, AModuleWithMinimalDebugInformationNamesItsMapInTheHeader) {
  WriteMap(true);
  const std::shared_ptr<const TMapFile> map = MapFileForAddress(FFunction);
  ASSERT_TRUE(map && map->Valid());
  const std::string identity = map->MinDebugInfo();
  ASSERT_FALSE(identity.empty());

  const std::string report = ReportOfAnExceptionInTheModule();
  const size_t line = report.find("\r\nprobe_module.dll.swd ");
  ASSERT_NE(line, std::string::npos) << report;
  const size_t value = report.find(": ", line) + 2;
  EXPECT_EQ(report.substr(value, report.find("\r\n", value) - value), identity);
  EXPECT_LT(line, report.find("\r\ncallstack crc")) << "among the lines in front of the checksums";
}

TEST_F(SymbolMapLines, AModuleWithAFullMapAddsNoLine) {
  WriteMap(false);
  const std::string report = ReportOfAnExceptionInTheModule();
  EXPECT_NE(report.find("SymbolProbeExport"), std::string::npos) << report;
  EXPECT_EQ(report.find(".swd "), std::string::npos) << report;
}

}  // namespace
}  // namespace palvetta
