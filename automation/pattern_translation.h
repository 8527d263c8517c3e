// ECMAScript pattern syntax where PCRE2 reads the same characters differently.
#pragma once

#include <string>
#include <string_view>

namespace vesperin {

// Rewrites an ECMAScript pattern into PCRE2 syntax of the same meaning, for compiling with
// UTF, ALT_BSUX, ALLOW_EMPTY_CLASS, MATCH_UNSET_BACKREF and LF as the only newline:
// - "\v" is the vertical tab alone (PCRE2: every vertical space);
// - an escaped letter without meaning in ECMAScript is the letter itself ("\q" is "q"),
//   where PCRE2 gives many letters a meaning (\h \R \K \Q \A \z ...) or rejects them;
// - "[" inside a class is a plain bracket (PCRE2 would open "[:alpha:]");
// - with multiline, "^" and "$" also hold next to a CR, as they do next to a LF.
std::u16string TranslatePattern(std::u16string_view pattern, bool multiline);

}  // namespace vesperin
