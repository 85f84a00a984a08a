#pragma once
// The files a send carries, ready for the transports: the attachment list's files (zip
// groups packed into the report's temporary folder) with the send's progress window, and
// the files opened for reading.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/win/kernel_handles.h"
#include "crash/progress/win/progress_alert.h"

namespace palvetta {

class ISWAttachments;
class ISWSettings;

// Three parallel lists: the file to send (full path), the name it is sent under, and its
// field name in an upload; and the progress window of the send.
struct TPreparedAttachments {
  std::vector<std::u16string> Files;
  std::vector<std::u16string> SendAs;
  std::vector<std::u16string> Fields;
  std::shared_ptr<IProgressAlert> Progress;
};

// Makes the progress window (SendBoxTitle, the SWISEND32 picture of the settings'
// module) with an area for preparing the attachments and, when an upload or SMTP is
// switched on, one for each step of theirs; shows it unless hidden (hidden too with
// AutoSendBox), owned by parent, or by nothing and without the focus on the send's own
// thread. Then lists the attachments as attachment_plan.h plans them, their paths made
// absolute beside the program; each zip group is packed into the temporary folder under
// its zip name, and a group that cannot be packed (or without a temporary folder) is left
// out.
TPreparedAttachments PrepareAttachmentFiles(ISWSettings& settings, ISWAttachments& attachments, bool inThread,
                                            bool hidden, HWND parent);

// The attachments opened for reading (shared, so that a log still written can be read),
// in list order; a file that cannot be opened keeps an empty handle and is skipped by
// every transport.
struct TOpenedAttachments {
  std::vector<TScopedKernelHandle> Handles;
  std::vector<uint64_t> Sizes;
  int Opened = 0;
};

// Opens the files and sets the progress areas of a network send: PrepAttMsg (500),
// MxLookMsg (500, with mxLookup), then ConnMsg (500) and SendMailMsg (100) when mailing,
// else ConnMsg (5000); SendAttMsg for each file opened, weighing its size / 16; and
// SendFinalMsg (1000). The first area is done. False when files were given and none
// could be opened.
bool OpenAttachmentFiles(IProgressAlert* progress, ISWSettings& settings, const std::vector<std::u16string>& files,
                         bool mxLookup, bool mailing, TOpenedAttachments& opened);

}  // namespace palvetta
