#pragma once
// The transports that hand a report to the user's own mail program, as a send reaches
// them: Simple MAPI and a mailto: link (mapi_mail.h) unless tests put recorders in their
// place.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace palvetta {

struct TMailProgram {
  // TSendResult: the mail with the files, each under the send-as name of its index.
  std::function<int(const std::u16string& recipients, const std::u16string& subject, const std::u16string& body,
                    bool hidden, HWND parent, const std::vector<std::u16string>& sendAsNames,
                    const std::vector<std::u16string>& files)>
      Mapi;
  // Whether the program for mailto: links was started.
  std::function<bool(const std::u16string& recipients, const std::u16string& subject, const std::u16string& body)>
      Mailto;
};

TMailProgram GetMailProgram();
// Replaces the transports for the sends that start afterwards; empty functions leave the
// send without that transport.
void SetMailProgram(const TMailProgram& program);

}  // namespace palvetta
