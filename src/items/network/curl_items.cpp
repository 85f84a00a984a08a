/*
 * Defines two project items that write curl.exe commands: an FTP upload and a file download. Each
 * field table pairs a member with a field name and an editor control name, and
 * PALVETTA_DEFINE_CLASS registers the item class with its table. GetHumanReadableText underlines
 * blank fields, and GetBatchText builds the command from the cleaned host and directory.
 */
#include "items/network/curl_items.h"

#include "items/network/url_file_name.h"
#include "model/field_table.h"
#include "model/quoting.h"

namespace palvetta {

namespace {

using namespace fields;

constexpr TField kFTPUploadFields[] = {
    Text<&TFTPUploadItem::Host>("Host", "edtHost"),
    Text<&TFTPUploadItem::User>("User", "edtUsername"),
    Text<&TFTPUploadItem::Password>("Password", "edtPassword"),
    Text<&TFTPUploadItem::Dir>("Dir", "edtDir"),
    Text<&TFTPUploadItem::FileName>("FileName", "edtFilename"),
};

constexpr TField kDownloadFields[] = {
    Text<&TDownloadFileItem::URL>("URL", "edtURL"),
    Text<&TDownloadFileItem::SaveToPath>("SaveToPath", "edtSaveToPath"),
};

// The host without an "ftp://" the user typed and without trailing slashes; any other
// scheme the user typed stays part of the host.
std::string FTPHost(const std::string& host) {
  std::string text = URLValue(host);
  if (StartsWithAscii(text, "ftp://")) text.erase(0, 6);
  while (!text.empty() && text.back() == '/') text.pop_back();
  return text;
}

// Backslashes become slashes, and the slashes at both ends are removed, so "\pub\in\" gives
// "pub/in"; an empty text or one made only of slashes gives an empty directory.
std::string FTPDirectory(const std::string& dir) {
  std::string text = ReplaceAll(URLValue(dir), "\\", "/");
  const size_t first = text.find_first_not_of('/');
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of('/');
  return text.substr(first, last - first + 1);
}

}  // namespace

PALVETTA_DEFINE_CLASS(TFTPUploadItem, TCustomProjectItem, kFTPUploadFields);
PALVETTA_DEFINE_CLASS(TDownloadFileItem, TCustomProjectItem, kDownloadFields);

// FTP upload

std::string TFTPUploadItem::GetHumanReadableText() const {
  return "Upload via FTP " +
         (IsBlank(FileName) ? std::string("<u>unknown file</u> ") : FileName + " ") + "to " +
         (IsBlank(Host) ? std::string("<u>unknown host </u>") : Host);
}

std::string TFTPUploadItem::GetBatchText() const {
  std::string url = "ftp://" + FTPHost(Host) + "/";
  if (const std::string dir = FTPDirectory(Dir); !dir.empty()) url += ReplaceAll(dir, " ", "%20") + "/";
  std::string text = "curl.exe -T " + QuotePath(FileName) + " \"" +
                     EscapePercents(url) + "\"";
  // The user and password go as one "user:password" argument, and only when a user is given.
  if (!IsBlank(User)) text += " --user " + ShieldedArgument(EscapePercents(OneLine(User + ":" + Password)));
  return text;
}

// Download

std::string TDownloadFileItem::GetHumanReadableText() const {
  return "Download file from " + (IsBlank(URL) ? std::string("<u>unknown URL</u> ") : URL + " ") +
         " and save to " + (IsBlank(SaveToPath) ? std::string("<u>current folder</u>") : SaveToPath);
}

std::string TDownloadFileItem::GetBatchText() const {
  if (IsBlank(URL)) return "REM Download a file: no URL given";
  std::string folder = EscapeArgumentPercents(PathValue(SaveToPath));
  // An empty folder leaves the bare file name, so curl writes to the current folder; any other
  // folder gets a separator before the name.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  const std::string url = URLValue(URL);
  // -L follows redirects, -f makes HTTP errors fail, and --create-dirs makes the target's missing
  // folders.
  return "curl.exe -L -f --create-dirs -o \"" + folder + BatchFileNameFromURL(url) + "\" \"" +
         EscapePercents(url) + "\"";
}

}  // namespace palvetta
