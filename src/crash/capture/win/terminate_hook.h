#pragma once
// std::terminate (a noexcept violation, an exception thrown while another unwinds, a
// joinable std::thread destroyed, an explicit call) is reported as "Abnormal program
// termination", not continuable; where the exception being handled was thrown, when
// there is one, is where the report points.

namespace palvetta {

// Makes the report's exception object (on the heap, so at start-up) and sets the handler.
void InstallTerminateHook();
// Puts the handler that was there before back and frees the object.
void RemoveTerminateHook() noexcept;

}  // namespace palvetta
