// TextList: an ordered sequence of texts numbered from 1, owning its members.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "text/text.h"

namespace vesperin {

class TextList {
 public:
  TextList() = default;

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // 1 <= i <= Count(); callers check the bound.
  const Text& Item(int32_t i) const { return items_[static_cast<std::size_t>(i - 1)]; }
  void Append(TextView text) { items_.emplace_back(text); }
  void Append(Text&& text) { items_.push_back(std::move(text)); }
  void Append(const char* text) { Append(TextView(text)); }
  // Removes member i and moves the later ones up; does nothing unless 1 <= i <= Count().
  void RemoveAt(int32_t i) {
    if (i >= 1 && i <= Count()) items_.erase(items_.begin() + (i - 1));
  }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  bool operator==(const TextList&) const = default;

 private:
  std::vector<Text> items_;
};

}  // namespace vesperin
