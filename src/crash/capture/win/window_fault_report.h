#pragma once
// The report of faults inside the reporter's own window procedures (window_faults.h):
// installed by the reporter's start-up, removed by its shut-down.

namespace palvetta {

void InstallWindowFaultReport() noexcept;
void RemoveWindowFaultReport() noexcept;

}  // namespace palvetta
