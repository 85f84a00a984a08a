#include "crash/delivery/win/attachment_files.h"

#include "base/utf.h"
#include "codec/zip_writer.h"
#include "crash/delivery/attachment_plan.h"
#include "crash/lists/sw_attachments.h"
#include "crash/process/win/folders.h"
#include "crash/settings/sw_settings.h"
#include "system/win/system_info.h"

namespace palvetta {
namespace {

constexpr int64_t kAreaWeight = 100;

bool IsFile(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(WidePtr(path));
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<TAttachmentItem> AbsoluteItems(ISWAttachments& attachments) {
  std::vector<TAttachmentItem> items;
  attachments.Lock();
  for (int i = 0; i < attachments.GetItemCount(); ++i) {
    TAttachmentItem item;
    if (attachments.GetItem(i, item.File, item.SendAs, item.Zip, item.Field)) {
      item.File = ExpandToExeFolder(item.File);
      items.push_back(std::move(item));
    }
  }
  attachments.Unlock();
  return items;
}

std::vector<std::string> Utf8All(const std::vector<std::u16string>& texts) {
  std::vector<std::string> out;
  for (const std::u16string& text : texts) out.push_back(Utf16ToUtf8(text));
  return out;
}

std::shared_ptr<IProgressAlert> SendProgress(ISWSettings& settings, bool attachmentsListed) {
  auto progress = CreateProgressAlert(settings.GetSendBoxTitle(),
                                      reinterpret_cast<HMODULE>(settings.Module()), u"SWISEND32");
  // The user may cancel a send that waits for the network.
  progress->AllowCancel();
  progress->AddArea(kAreaWeight, settings.GetPrepareAttachMsg());
  const bool smtpServer = settings.GetMailAsSmtpServer();
  const bool smtp = smtpServer || settings.GetMailAsSmtpClient();
  const bool upload = settings.GetUploadToFogBugz() || settings.GetUploadToBugZilla() ||
                      settings.GetUploadToMantis() || settings.GetUploadToCustomScript();
  if (!smtp && !upload) return progress;
  if (smtpServer) progress->AddArea(kAreaWeight, settings.GetMxLookupMsg());
  progress->AddArea(kAreaWeight, settings.GetConnectMsg());
  if (smtp) progress->AddArea(kAreaWeight, settings.GetSendMailMsg());
  if (attachmentsListed) progress->AddArea(kAreaWeight, settings.GetSendAttachMsg());
  progress->AddArea(kAreaWeight, settings.GetSendFinalizeMsg());
  return progress;
}

}  // namespace

TPreparedAttachments PrepareAttachmentFiles(ISWSettings& settings, ISWAttachments& attachments, bool inThread,
                                            bool hidden, HWND parent) {
  TPreparedAttachments prepared;
  const std::vector<TAttachmentItem> items = AbsoluteItems(attachments);
  prepared.Progress = SendProgress(settings, !items.empty());
  if (!hidden || settings.GetAutoSendPrgrBox()) prepared.Progress->Show(inThread ? nullptr : parent, !inThread);

  const std::u16string tempFolder = GetReportTempFolder();
  for (TPlannedAttachment& entry : PlanAttachments(items, IsFile)) {
    if (entry.Zip.empty()) {
      prepared.Files.push_back(std::move(entry.File));
      prepared.SendAs.push_back(std::move(entry.SendAs));
      prepared.Fields.push_back(std::move(entry.Field));
      continue;
    }
    if (tempFolder.empty()) continue;
    const std::u16string zipPath = tempFolder + entry.Zip;
    if (!WriteZipArchive(Utf16ToUtf8(zipPath), Utf8All(entry.ZipFiles), Utf8All(entry.ZipSendAs)).Written) continue;
    prepared.Files.push_back(zipPath);
    prepared.SendAs.push_back(entry.Zip);
    prepared.Fields.push_back(entry.Zip);
  }
  return prepared;
}

bool OpenAttachmentFiles(IProgressAlert* progress, ISWSettings& settings, const std::vector<std::u16string>& files,
                         bool mxLookup, bool mailing, TOpenedAttachments& opened) {
  opened = {};
  if (progress) {
    progress->ClearAreas();
    progress->AddArea(500, settings.GetPrepareAttachMsg());
    if (mxLookup) progress->AddArea(500, settings.GetMxLookupMsg());
    if (mailing) {
      progress->AddArea(500, settings.GetConnectMsg());
      progress->AddArea(100, settings.GetSendMailMsg());
    } else {
      progress->AddArea(5000, settings.GetConnectMsg());
    }
  }
  for (const std::u16string& file : files) {
    TScopedKernelHandle handle(CreateFileW(WidePtr(file), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (handle && !GetFileSizeEx(handle.Get(), &size)) handle.Reset();
    if (handle) {
      ++opened.Opened;
      if (progress) progress->AddArea(size.QuadPart / 16, settings.GetSendAttachMsg());
    }
    opened.Sizes.push_back(handle ? static_cast<uint64_t>(size.QuadPart) : 0);
    opened.Handles.push_back(std::move(handle));
  }
  if (progress) {
    progress->AddArea(1000, settings.GetSendFinalizeMsg());
    progress->AreaDone();
  }
  return files.empty() || opened.Opened > 0;
}

}  // namespace palvetta
