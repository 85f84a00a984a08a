#include "crash/stack/prepared_stack.h"

#include <algorithm>

namespace palvetta {
namespace {

// Whether slot holds a return address of the rbp chain from framePointer: each frame keeps
// the caller's frame pointer at frame and the return address at frame + 8; the chain is
// followed while the saved value is readable and above the frame. It only grows, so the
// walk ends once it reaches slot (a frame at top - 8 or above has no slot in the range).
bool IsFrameSlot(const IMemoryReader& reader, uint64_t framePointer, uint64_t slot) noexcept {
  for (uint64_t frame = framePointer; frame != 0 && frame < slot;) {
    if (slot - frame == 8) return true;
    uint64_t saved = 0;
    if (!reader.Read(frame, &saved, sizeof saved) || saved <= frame) return false;
    frame = saved;
  }
  return false;
}

}  // namespace

size_t PrepareStack(const IMemoryReader& reader, const ICodeRanges& code, uint64_t framePointer, uint64_t bottom,
                    uint64_t top, uint64_t stopValue, bool stopAtValue, std::span<TPreparedEntry> out) noexcept {
  if (out.empty()) return 0;
  // The walk meets the outermost entries first, but the innermost are the ones a report
  // needs: out is a ring that keeps the latest, turned outermost first at the end.
  size_t found = 0;
  ForEachStackSlot(reader, bottom, top, [&](uint64_t slot, uint64_t value) {
    if (stopAtValue && value == stopValue) return -1;
    TCallSite site;
    if (!IsReturnAddress(reader, code, value, site)) return 0;
    const bool frameSlot = IsFrameSlot(reader, framePointer, slot);
    out[found++ % out.size()] = {value, frameSlot};
    return frameSlot ? 1 : 0;  // the saved frame pointer below it
  });
  if (found <= out.size()) return found;
  std::rotate(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(found % out.size()), out.end());
  return out.size();
}

}  // namespace palvetta
