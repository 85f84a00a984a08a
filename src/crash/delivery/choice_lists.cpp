/*
 * Fits a configured value to a tracker's choice list, or to a list of pairs matched index by
 * index. A match found while ignoring case is replaced by the listed spelling or the matching id.
 * CheckListValue falls back to the first entry, and CheckDoubleListValue leaves value1 alone when
 * no pair has value2.
 */
#include "crash/delivery/choice_lists.h"

#include "base/text_search.h"

namespace palvetta {

bool CheckListValue(std::u16string& value, const std::vector<std::u16string>& list,
                    const std::vector<std::u16string>* ids) {
  // When ids is shorter than the list, the entry itself is used past its end.
  const auto result = [&](size_t i) { return ids && i < ids->size() ? (*ids)[i] : list[i]; };
  for (size_t i = 0; i < list.size(); ++i) {
    if (SameTextW(value, list[i])) {
      value = result(i);
      return true;
    }
  }
  if (!list.empty()) value = result(0);
  return false;
}

bool CheckDoubleListValue(std::u16string& value1, const std::vector<std::u16string>& list1,
                          std::u16string_view value2, const std::vector<std::u16string>& list2,
                          const std::vector<std::u16string>* ids) {
  // Pairs exist only up to the shorter list, so entries beyond it never match.
  const size_t count = list1.size() < list2.size() ? list1.size() : list2.size();
  const auto result = [&](size_t i) { return ids && i < ids->size() ? (*ids)[i] : list1[i]; };
  for (size_t i = 0; i < count; ++i) {
    if (SameTextW(value1, list1[i]) && SameTextW(value2, list2[i])) {
      value1 = result(i);
      return true;
    }
  }
  // Example: value1 "Core" for project "Web", with pairs (UI, Web) and (Core, App), fails the
  // first pass, and this pass sets value1 to "UI".
  for (size_t i = 0; i < count; ++i) {
    if (SameTextW(value2, list2[i])) {
      value1 = result(i);
      return false;
    }
  }
  return false;
}

}  // namespace palvetta
