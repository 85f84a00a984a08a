#pragma once
// A new folder in the Windows temp folder for one test, removed with everything in it; the
// user's temporary folder pointed elsewhere for a while.

#include <filesystem>
#include <string>

namespace palvetta::e2e {

class TTempFolder {
 public:
  TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  ~TTempFolder();

  const std::filesystem::path& Path() const { return FPath; }
  // The subfolder of the name, made if missing.
  std::filesystem::path Folder(const std::wstring& name) const;

 private:
  std::filesystem::path FPath;
};

// GetTempPath answers folder while this lives (it reads TMP first).
class TTemporaryFolderSwap {
 public:
  explicit TTemporaryFolderSwap(const std::filesystem::path& folder);
  TTemporaryFolderSwap(const TTemporaryFolderSwap&) = delete;
  TTemporaryFolderSwap& operator=(const TTemporaryFolderSwap&) = delete;
  ~TTemporaryFolderSwap();

 private:
  bool FHadOld = false;
  std::wstring FOld;
};

}  // namespace palvetta::e2e
