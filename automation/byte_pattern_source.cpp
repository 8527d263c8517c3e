#include "automation/byte_pattern_source.h"

#include <string_view>

namespace vesperin {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsQuantifier(char c) { return c == '*' || c == '+' || c == '?' || c == '{'; }
bool IsIn(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

// Letters that may stand for themselves in this pattern.
bool IsPlainLetter(char c, bool ignoreCase) { return !ignoreCase || !IsIn("kKsS", c); }

class SourceReader {
 public:
  SourceReader(TextView pattern, bool ignoreCase) : in_(pattern), ignoreCase_(ignoreCase) {}

  std::optional<BytePatternSource> Read() {
    int openGroups = 0;
    for (at_ = 0; at_ < in_.size();) {
      const char c = in_[at_];
      const bool firstInGroup = groupJustOpened_;
      groupJustOpened_ = false;
      if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
      if (firstInGroup && c != '.') lazyRunsOnly_ = false;  // a group that is no dot run
      if (c == '\\') {
        if (!ReadEscape()) return std::nullopt;
      } else if (c == '.') {
        prefixOpen_ = false;
        if (!ReadDotRun(firstInGroup)) return std::nullopt;
        continue;  // the run took its quantifier
      } else if (c == '(') {
        if (Next() == '?') return std::nullopt;
        ++openGroups;
        prefixOpen_ = false;
        out_.groupNumbers.push_back(++out_.groupCount);
        out_.pattern += static_cast<char16_t>(c);
        ++at_;
        groupJustOpened_ = true;
        continue;  // what follows is checked as the group's first item
      } else if (c == ')') {
        if (openGroups-- == 0) return std::nullopt;
        if (!runGroupOpen_) lazyRunsOnly_ = false;
        runGroupOpen_ = false;
        prefixOpen_ = false;
        out_.pattern += static_cast<char16_t>(c);
        ++at_;
      } else if (IsIn("|[]{}*+?", c) || (IsAsciiLetter(c) && !IsPlainLetter(c, ignoreCase_))) {
        return std::nullopt;
      } else if (c == '^' || c == '$') {
        prefixOpen_ = false;
        lazyRunsOnly_ = false;
        out_.pattern += static_cast<char16_t>(c);
        ++at_;
      } else {
        AddLiteral(c);
        out_.pattern += static_cast<char16_t>(c);
        ++at_;
      }
      if (at_ < in_.size() && IsQuantifier(in_[at_])) return std::nullopt;
    }
    if (openGroups != 0) return std::nullopt;
    if (!lazyRunsOnly_ || out_.literalPrefix.empty() || out_.groupCount != out_.lazyRuns.size()) {
      out_.lazyRuns.clear();
    }
    return std::move(out_);
  }

 private:
  char Next() const { return at_ + 1 < in_.size() ? in_[at_ + 1] : '\0'; }

  // A character the pattern stands for; those before anything else make the literal prefix,
  // those after a dot run the run's literal.
  void AddLiteral(char c) {
    if (prefixOpen_) {
      out_.literalPrefix += c;
    } else if (out_.lazyRuns.empty() || c == '\n') {
      lazyRunsOnly_ = false;
    } else {
      out_.lazyRuns.back().literalAfter += c;
    }
  }

  // A backslash and what follows: only escapes that stand for one ASCII character.
  bool ReadEscape() {
    if (at_ + 1 >= in_.size()) return false;
    const char next = in_[at_ + 1];
    if (static_cast<unsigned char>(next) >= 0x80 || IsDigit(next)) return false;
    if (IsAsciiLetter(next)) {
      // \f \n \r \t \v are control characters; the other letters with a meaning are not
      // single characters (\d \b ...) or name one by number (\x \u \c); the rest stand for
      // the letter itself.
      constexpr std::string_view kControlLetters = "fnrtv";
      constexpr std::string_view kControls = "\f\n\r\t\v";
      const std::size_t control = kControlLetters.find(next);
      if (control == std::string_view::npos && (IsIn("dDwWsSbBcxuk", next) || !IsPlainLetter(next, ignoreCase_))) {
        return false;
      }
      AddLiteral(control == std::string_view::npos ? next : kControls[control]);
    } else {
      AddLiteral(next);
    }
    out_.pattern += u'\\';
    out_.pattern += static_cast<char16_t>(next);
    at_ += 2;
    return true;
  }

  // ".*", ".+", ".*?" or ".+?", in a group of its own unless it is a group's whole content.
  bool ReadDotRun(bool firstInGroup) {
    std::size_t end = at_ + 1;
    if (end >= in_.size() || (in_[end] != '*' && in_[end] != '+')) return false;
    ++end;
    if (end < in_.size() && in_[end] == '?') ++end;
    if (end < in_.size() && IsQuantifier(in_[end])) return false;
    const bool wholeGroup = firstInGroup && end < in_.size() && in_[end] == ')';
    if (in_[end - 1] != '?' || (firstInGroup && !wholeGroup)) lazyRunsOnly_ = false;
    out_.lazyRuns.push_back(BytePatternSource::LazyRun{in_[at_ + 1] == '+', {}});
    runGroupOpen_ = wholeGroup;
    if (!wholeGroup) {
      ++out_.groupCount;  // not one of the caller's groups
      out_.pattern += u'(';
    }
    for (std::size_t k = at_; k < end; ++k) out_.pattern += static_cast<char16_t>(in_[k]);
    if (!wholeGroup) out_.pattern += u')';
    at_ = end;
    return true;
  }

  TextView in_;
  bool ignoreCase_;
  std::size_t at_ = 0;
  bool groupJustOpened_ = false;
  bool prefixOpen_ = true;
  bool lazyRunsOnly_ = true;  // so far, the pattern is one for out_.lazyRuns
  bool runGroupOpen_ = false;  // the innermost open group is a dot run's whole content
  BytePatternSource out_;
};

}  // namespace

std::optional<BytePatternSource> SourceForBytes(TextView pattern, bool ignoreCase) {
  return SourceReader(pattern, ignoreCase).Read();
}

}  // namespace vesperin
