#include "automation/pattern_translation.h"

namespace vesperin {
namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Letters that ECMAScript gives a meaning after a backslash, outside and inside a class.
// In a class \b is a backspace (PCRE2 agrees) and \B has no meaning.
bool IsEcmaEscapeLetter(char16_t c, bool inClass) {
  constexpr std::u16string_view kEverywhere = u"dDwWsSfnrtvcxub";
  constexpr std::u16string_view kOutsideOnly = u"Bk";
  return kEverywhere.find(c) != std::u16string_view::npos ||
         (!inClass && kOutsideOnly.find(c) != std::u16string_view::npos);
}

}  // namespace

std::u16string TranslatePattern(std::u16string_view pattern, bool multiline) {
  std::u16string out;
  out.reserve(pattern.size() + 16);
  bool inClass = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char16_t c = pattern[i];
    if (c == u'\\' && i + 1 < pattern.size()) {
      const char16_t next = pattern[++i];
      if (next == u'v') {
        out += u"\\x0b";  // exactly two digits under ALT_BSUX
      } else if (IsAsciiLetter(next) && !IsEcmaEscapeLetter(next, inClass)) {
        out += next;
      } else {
        out += c;
        out += next;
      }
      continue;
    }
    if (inClass) {
      // "]" always closes a class in ECMAScript, even first ("[]", "[^]").
      if (c == u']') inClass = false;
      out += c == u'[' ? std::u16string_view(u"\\[") : std::u16string_view(&c, 1);
      continue;
    }
    if (c == u'[') {
      inClass = true;
      out += c;
    } else if (multiline && c == u'^') {
      out += u"(?:^|(?<=\\r))";
    } else if (multiline && c == u'$') {
      out += u"(?:$|(?=\\r))";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace vesperin
