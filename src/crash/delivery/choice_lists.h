#pragma once
// Fitting a configured value to what a bug tracker offers: its list of choices, or a
// list of pairs (such as areas and the projects they belong to).

#include <string>
#include <string_view>
#include <vector>

namespace palvetta {

// When value equals an entry of list (ignoring case), value becomes that entry's id
// (with ids) or the entry's own spelling, and the answer is true. Otherwise value
// becomes the first id (or entry) when there is one, and the answer is false.
bool CheckListValue(std::u16string& value, const std::vector<std::u16string>& list,
                    const std::vector<std::u16string>* ids = nullptr);

// Pairs (list1[i], list2[i]): value1 becomes the id (or list1 entry) of the pair equal to
// (value1, value2), true; else of the first pair whose second item equals value2, false;
// else value1 stays, false.
bool CheckDoubleListValue(std::u16string& value1, const std::vector<std::u16string>& list1,
                          std::u16string_view value2, const std::vector<std::u16string>& list2,
                          const std::vector<std::u16string>* ids = nullptr);

}  // namespace palvetta
