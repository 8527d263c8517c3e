// Member and class names of automation objects compare without regard to letter case.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace vesperin {

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// True when a and b are the same name, ASCII letters compared without case.
constexpr bool SameMemberName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// The name with ASCII letters in lower case: a key under which SameMemberName names meet.
inline std::string NameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = AsciiLower(c);
  return key;
}

}  // namespace vesperin
