/*
 * Keeps the list of weighted areas with their running total weight, and maps the current area's
 * own position to a whole-work bar position on the 0..kProgressFull scale.
 */
#include "crash/progress/progress_areas.h"

#include <algorithm>

namespace palvetta {

bool TProgressAreas::Add(int64_t weight, std::u16string_view text) {
  TProgressArea area;
  area.Start = FSum;
  area.Weight = weight;
  // An empty text copies the previous area's text, so the label stays the same across several
  // areas; the first area keeps its empty text.
  area.Text = text.empty() && !FAreas.empty() ? FAreas.back().Text : std::u16string(text);
  FAreas.push_back(std::move(area));
  FSum += weight;
  return FAreas.size() == 1;
}

void TProgressAreas::Clear() {
  FAreas.clear();
  FSum = 0;
  FCurrent = 0;
}

bool TProgressAreas::SetCurrent(int index) {
  // When index equals Count(), the last area is marked full; with no areas at all, this makes
  // FCurrent -1.
  if (index == FCurrent || index < 0 || index > Count()) return false;
  if (index == Count()) {
    FCurrent = Count() - 1;
    FPosition = kProgressFull;
  } else {
    FCurrent = index;
    FPosition = 0;
  }
  return true;
}

void TProgressAreas::SetPosition(int position) noexcept { FPosition = std::clamp(position, 0, kProgressFull); }

// Weights 300 and 700, current area 1 at 500: (300 + 700*500/1000) * 1000 / 1000 = 650. Weights 1
// and 2, area 0 at 500: 1*500/1000 truncates to 0.
int TProgressAreas::BarPosition() const noexcept {
  if (FSum == 0 || FCurrent < 0 || FCurrent >= Count()) return FPosition;
  const TProgressArea& area = FAreas[static_cast<size_t>(FCurrent)];
  return static_cast<int>((area.Start + area.Weight * FPosition / kProgressFull) * kProgressFull / FSum);
}

std::u16string TProgressAreas::CurrentText() const {
  return FCurrent >= 0 && FCurrent < Count() ? FAreas[static_cast<size_t>(FCurrent)].Text : std::u16string();
}

std::vector<std::u16string> TProgressAreas::TextsFromCurrent() const {
  std::vector<std::u16string> texts;
  for (int index = std::max(FCurrent, 0); index < Count(); ++index) texts.push_back(FAreas[static_cast<size_t>(index)].Text);
  return texts;
}

}  // namespace palvetta
