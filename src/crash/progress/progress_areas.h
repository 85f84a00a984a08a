#pragma once
// The work a progress window shows, divided into areas: each has its weight and its text,
// and the caller tells how far the current area has come (0 to 1000). The bar shows the
// whole work's progress on the same scale. Not locked: its window guards it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace palvetta {

inline constexpr int kProgressFull = 1000;

struct TProgressArea {
  int64_t Start = 0;  // the weight of all areas before it
  int64_t Weight = 0;
  std::u16string Text;
};

class TProgressAreas {
 public:
  // Appends an area after the others; an empty text repeats the previous area's. True
  // for the first area, whose text is shown at once.
  bool Add(int64_t weight, std::u16string_view text);
  void Clear();

  int Count() const noexcept { return static_cast<int>(FAreas.size()); }
  int Current() const noexcept { return FCurrent; }
  // Ignored (false) for the current index, a negative one or one beyond the count. The
  // count itself means all done: the last area, full. Any other area starts at 0.
  bool SetCurrent(int index);
  // Within the current area, kept to 0..kProgressFull.
  int Position() const noexcept { return FPosition; }
  void SetPosition(int position) noexcept;

  // Where the bar stands, 0..kProgressFull: the current area's start and its done part
  // over the total weight, each division truncating; the position itself without weight.
  int BarPosition() const noexcept;
  // The current area's text; empty without areas.
  std::u16string CurrentText() const;
  // The texts of the current area and all after it: the window is made large enough for
  // each of them.
  std::vector<std::u16string> TextsFromCurrent() const;

 private:
  std::vector<TProgressArea> FAreas;
  int64_t FSum = 0;
  int FCurrent = 0;
  int FPosition = 0;
};

}  // namespace palvetta
