/*
 * Builds the replaced text in one pass: text between matches is copied as it stands, and for each
 * match AppendSubstitution expands the template, with ReadGroupReference deciding which digits
 * after a "$" name a group. Spans are UTF-16 offsets into text, and matches must come in
 * increasing, non-overlapping order.
 */
#include "automation/replacement.h"

namespace vesperin {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The group that the digits after a "$" at `dollar` name, and how many digits that takes.
struct GroupReference {
  uint32_t group = 0;
  std::size_t digits = 0;
};

// Two digits win when they name a group, else one does: with 12 groups "$12" is group 12, while
// "$00" names none and stays as written.
GroupReference ReadGroupReference(std::u16string_view replacement, std::size_t dollar, uint32_t groupCount) {
  const std::size_t at = dollar + 1;
  if (at >= replacement.size() || !IsDigit(replacement[at])) return {};
  const uint32_t one = replacement[at] - u'0';
  if (at + 1 < replacement.size() && IsDigit(replacement[at + 1])) {
    const uint32_t two = one * 10 + (replacement[at + 1] - u'0');
    if (two >= 1 && two <= groupCount) return {two, 2};
  }
  if (one >= 1 && one <= groupCount) return {one, 1};
  return {};
}

void AppendSubstitution(std::u16string& out, std::u16string_view text, const MatchList& matches,
                        std::size_t match, std::u16string_view replacement) {
  const MatchList::Span whole = *matches.Group(match, 0);
  const auto appendGroup = [&](uint32_t group) {
    // A group that took no part has no span and adds nothing.
    if (const auto span = matches.Group(match, group)) out.append(text.substr(span->start, span->end - span->start));
  };
  for (std::size_t i = 0; i < replacement.size(); ++i) {
    const char16_t c = replacement[i];
    if (c != u'$' || i + 1 >= replacement.size()) {
      out += c;
      continue;
    }
    const char16_t next = replacement[i + 1];
    if (next == u'$') {
      out += u'$';
      ++i;
    } else if (next == u'&') {
      appendGroup(0);
      ++i;
    } else if (next == u'`') {
      // From the start of text, not from the end of the previous match.
      out.append(text.substr(0, whole.start));
      ++i;
    } else if (next == u'\'') {
      out.append(text.substr(whole.end));
      ++i;
    } else if (const GroupReference ref = ReadGroupReference(replacement, i, matches.GroupCount()); ref.digits) {
      appendGroup(ref.group);
      i += ref.digits;
    } else {
      // Only the "$" is written; the unit after it is read again as an ordinary one, so "$x$&"
      // gives "$x" and then the match.
      out += c;
    }
  }
}

}  // namespace

std::u16string ReplaceMatches(std::u16string_view text, const MatchList& matches, std::u16string_view replacement) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t m = 0; m < matches.Count(); ++m) {
    const MatchList::Span whole = *matches.Group(m, 0);
    out.append(text.substr(copied, whole.start - copied));
    AppendSubstitution(out, text, matches, m, replacement);
    copied = whole.end;
  }
  // The tail after the last match; with no matches, all of text.
  out.append(text.substr(copied));
  return out;
}

}  // namespace vesperin
