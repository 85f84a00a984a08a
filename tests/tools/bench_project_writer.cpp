// bench_project_writer ITEMS OUT.kwj [--dispatchers]
// Writes a benchmark project of that many items as a project file that every build of
// the program loads, for timing large projects (scripts/bench_load.sh, batchgen): items
// of every class in turn, or with --dispatchers only subroutines, bookmarks and the
// dispatchers that go to them.

#include <charconv>
#include <cstdio>
#include <exception>
#include <string_view>

#include "bench_project.h"
#include "items/item_families.h"
#include "model/project_reader_writer.h"

int main(int argc, char** argv) {
  using namespace palvetta;
  int items = 0;
  const std::string_view count = argc == 3 || argc == 4 ? argv[1] : "";
  const bool dispatchers = argc == 4 && std::string_view(argv[3]) == "--dispatchers";
  if (std::from_chars(count.data(), count.data() + count.size(), items).ec != std::errc() || items < 1 ||
      (argc == 4 && !dispatchers)) {
    std::fputs("usage: bench_project_writer ITEMS OUT.kwj [--dispatchers]\n", stderr);
    return 1;
  }
  try {
    TClassRegistry classes;
    RegisterItemFamilies(classes);
    const auto project =
        dispatchers ? testing::MakeDispatcherProject(items) : testing::MakeEveryKindProject(items);
    TProjectReaderWriter writer(classes);
    writer.Project = project.get();
    writer.FileName = argv[2];
    writer.SaveToFile();
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
