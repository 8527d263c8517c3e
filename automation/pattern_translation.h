// ECMAScript pattern syntax and semantics where PCRE2 reads the same characters differently.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesperin {

struct TranslationOptions {
  bool multiline = false;
  // For the engine without UTF on code-page bytes: the output is ASCII, and the line
  // terminators U+2028 and U+2029 are written as their code-page bytes.
  bool bytes = false;
};

// A pattern rewritten for PCRE2, and how its groups relate to the caller's.
struct TranslatedPattern {
  std::u16string source;
  // The caller's group k (from 1) is the engine's group groupNumbers[k - 1].
  std::vector<uint32_t> groupNumbers;
  // For each engine group (index 0 unused): the engine group that holds where the last
  // iteration of the innermost repeated group around it started, 0 when none. A group whose
  // value lies before that start was set in an earlier iteration: ECMAScript resets it.
  std::vector<uint32_t> iterationStartOf;
  uint32_t engineGroupCount = 0;
  // False for syntax that ECMAScript does not have and PCRE2 would read as something of its
  // own: "(?" other than "(?:", "(?=", "(?!", "(?<=", "(?<!" and "(?<name>" (inline options,
  // callouts, comments).
  bool valid = true;
};

// The callout that ends each iteration of a repeated group that may match the empty text:
// "I" or "I,L", the engine groups holding where the iteration and, for a group repeated at
// least once, the whole repetition started. An empty iteration fails, as in ECMAScript,
// unless it is the first of a repetition that needs one.
// The callout at the start of every pattern has number kStartCallout: the search budget.
inline constexpr uint32_t kStartCallout = 1;

// Rewrites an ECMAScript pattern into PCRE2 syntax of the same meaning, for compiling with
// UTF, ALT_BSUX, ALT_CIRCUMFLEX, ALLOW_EMPTY_CLASS, MATCH_UNSET_BACKREF and LF as the only
// newline:
// - the whole pattern is preceded by the start callout;
// - "\v" is the vertical tab alone (PCRE2: every vertical space);
// - an escaped letter without meaning in ECMAScript is the letter itself ("\q" is "q"),
//   where PCRE2 gives many letters a meaning (\h \R \K \Q \A \z ...) or rejects them;
// - "[" inside a class is a plain bracket (PCRE2 would open "[:alpha:]"); a "{" that does
//   not open a quantifier is a plain brace;
// - with multiline, "^" and "$" also hold next to CR, U+2028 and U+2029, as next to LF;
// - a repeated group gets hidden groups and a callout where ECMAScript's rules need them:
//   the groups inside it are reset on every iteration, and an iteration beyond the minimum
//   that matches the empty text fails instead of ending the repetition;
// - numbered back-references name the engine's group.
TranslatedPattern TranslatePattern(std::u16string_view pattern, TranslationOptions options);

}  // namespace vesperin
