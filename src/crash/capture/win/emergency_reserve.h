#pragma once
// Address space and memory held back for the report: a program that crashed because its
// memory ran out has none left for the report's work. The reserve is given back when an
// exception arrives and made anew when it has been dealt with.

#include <cstddef>

namespace palvetta {

// Four ranges of 4 MiB reserved and four of 512 KiB committed, all without access; does
// nothing while a reserve is held. Neither call waits: while another thread changes the
// reserve, it does nothing.
void MakeEmergencyReserve() noexcept;
// Gives all of it back; safe on a faulting thread (no heap, no exceptions, no wait).
void ReleaseEmergencyReserve() noexcept;
// The bytes held now, read without waiting (for tests).
size_t EmergencyReserveBytes() noexcept;

}  // namespace palvetta
