/*
 * Rewrites an ECMAScript pattern for PCRE2 in three passes over one token list. Tokenizer first
 * counts the capture groups, so that "\N" can be told apart from an octal escape, and then splits
 * the pattern into tokens that view into it. AnalyzeGroups finds, for each token that opens a
 * group, whether the group may match the empty text, holds captures and is quantified. Writer then
 * writes the pattern twice with the same numbering. The first run numbers the engine's groups,
 * hidden ones included, and the second uses those numbers to write back-references.
 */
#include "automation/pattern_translation.h"

#include <optional>

namespace vesperin {
namespace {

// The upper bound of "*", "+" and "{n,}". A written bound is capped one below it, so
// "{0,4294967295}" still counts as bounded.
constexpr uint32_t kUnbounded = UINT32_MAX;

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHexDigit(char16_t c) { return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Letters that ECMAScript gives a meaning after a backslash, outside and inside a class.
// In a class \b is a backspace (PCRE2 agrees) and \B has no meaning.
bool IsEcmaEscapeLetter(char16_t c, bool inClass) {
  // Letters in neither list lose their backslash in AppendEscaped; "\B" and "\k" lose it only
  // inside a class.
  constexpr std::u16string_view kEverywhere = u"dDwWsSfnrtvcxub";
  constexpr std::u16string_view kOutsideOnly = u"Bk";
  return kEverywhere.find(c) != std::u16string_view::npos ||
         (!inClass && kOutsideOnly.find(c) != std::u16string_view::npos);
}

// kChar covers every other single code unit, including a "{" that opens no quantifier. kEscape
// covers class escapes such as "\d" as well as literal ones.
enum class Kind { kChar, kEscape, kBackReference, kAssertion, kClass, kOpen, kClose, kAlternative, kQuantifier,
                  kCaret, kDollar };
enum class Open { kCapture, kPlain, kLookahead, kLookbehind, kOther };

struct Token {
  Kind kind = Kind::kChar;
  std::u16string_view text;  // of the pattern
  Open open = Open::kPlain;
  uint32_t min = 0;          // quantifier
  uint32_t max = 0;
  uint32_t group = 0;        // back-reference: the caller's group
  std::u16string written;    // what to write in place of text, when not empty
};

// "{n}", "{n,}" or "{n,m}" at `at`: its length and bounds.
std::optional<std::size_t> ReadBraces(std::u16string_view p, std::size_t at, uint32_t& min, uint32_t& max) {
  // For "{2,}", min reads 2, the comma with no number after it makes max kUnbounded, and the "}"
  // gives length 4. "{,3}" and "{2" give nullopt, and the brace stays a plain character.
  std::size_t i = at + 1;
  const auto number = [&](uint32_t& value) {
    const std::size_t first = i;
    uint64_t n = 0;
    while (i < p.size() && IsDigit(p[i])) n = std::min<uint64_t>(n * 10 + (p[i++] - u'0'), kUnbounded - 1);
    value = static_cast<uint32_t>(n);
    return i > first;
  };
  if (!number(min)) return std::nullopt;
  max = min;
  if (i < p.size() && p[i] == u',') {
    ++i;
    if (!number(max)) max = kUnbounded;
  }
  if (i >= p.size() || p[i] != u'}') return std::nullopt;
  return i + 1 - at;
}

class Tokenizer {
 public:
  explicit Tokenizer(std::u16string_view p) : p_(p) {}

  std::vector<Token> Read(uint32_t& captureCount) {
    // Counted before any token is read, because a back-reference may come before its group: in
    // "\2(a)(b)" the "\2" is group 2, not an octal escape.
    captureCount = CountCaptures();
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < p_.size();) {
      Token t;
      const std::size_t length = ReadOne(i, captureCount, t);
      t.text = p_.substr(i, length);
      tokens.push_back(t);
      i += length;
    }
    return tokens;
  }

 private:
  // Skips whatever a backslash escapes and everything inside a class, so "\(" and "[(]" open no
  // group. Named groups are counted; lookarounds and "(?:" are not.
  uint32_t CountCaptures() const {
    uint32_t count = 0;
    bool inClass = false;
    for (std::size_t i = 0; i < p_.size(); ++i) {
      if (p_[i] == u'\\') {
        ++i;
      } else if (inClass) {
        // A "]" right after "[" closes the class, as in ECMAScript's "[]".
        inClass = p_[i] != u']';
      } else if (p_[i] == u'[') {
        inClass = true;
      } else if (p_[i] == u'(' && OpenKind(i) == Open::kCapture) {
        ++count;
      }
    }
    return count;
  }

  Open OpenKind(std::size_t at) const {
    const std::u16string_view rest = p_.substr(at);
    // The lookbehind prefixes are tested before "(?<", which would otherwise take "(?<=" for a
    // named group.
    if (rest.substr(0, 2) != u"(?") return Open::kCapture;
    if (rest.substr(0, 3) == u"(?:") return Open::kPlain;
    if (rest.substr(0, 3) == u"(?=" || rest.substr(0, 3) == u"(?!") return Open::kLookahead;
    if (rest.substr(0, 4) == u"(?<=" || rest.substr(0, 4) == u"(?<!") return Open::kLookbehind;
    if (rest.substr(0, 3) == u"(?<") return Open::kCapture;  // named
    return Open::kOther;
  }

  // Reads the token at i into t; returns its length.
  std::size_t ReadOne(std::size_t i, uint32_t captureCount, Token& t) {
    const char16_t c = p_[i];
    switch (c) {
      case u'\\':
        return ReadEscape(i, captureCount, t);
      case u'[': {
        t.kind = Kind::kClass;
        std::size_t j = i + 1;
        // "]" always closes a class in ECMAScript, even first ("[]", "[^]").
        while (j < p_.size() && p_[j] != u']') j += p_[j] == u'\\' ? 2 : 1;
        // An unclosed class runs to the end of the pattern. The min also covers an escape whose
        // skip passes the last unit.
        return std::min(j + 1, p_.size()) - i;
      }
      case u'(':
        t.kind = Kind::kOpen;
        t.open = OpenKind(i);
        // These lengths cover the whole opening: "(?:", "(?=" and "(?!" are 3 units and
        // lookbehinds are 4. An unknown "(?" takes only its two units, and what follows becomes
        // ordinary tokens.
        if (t.open == Open::kPlain || t.open == Open::kLookahead) return 3;
        if (t.open == Open::kLookbehind) return 4;
        if (t.open == Open::kOther) return 2;
        // A named group's opening runs through its ">", or to the end of the pattern when there is
        // none. A plain "(" is one unit.
        if (p_.substr(i, 3) == u"(?<") {
          const std::size_t close = p_.find(u'>', i);
          return close == std::u16string_view::npos ? p_.size() - i : close + 1 - i;
        }
        return 1;
      case u')':
        t.kind = Kind::kClose;
        return 1;
      case u'|':
        t.kind = Kind::kAlternative;
        return 1;
      case u'^':
        t.kind = Kind::kCaret;
        return 1;
      case u'$':
        t.kind = Kind::kDollar;
        return 1;
      case u'*':
      case u'+':
      case u'?':
      case u'{': {
        std::size_t length = 1;
        if (c == u'{') {
          const auto braces = ReadBraces(p_, i, t.min, t.max);
          if (!braces) return 1;  // a plain brace
          length = *braces;
        } else {
          t.min = c == u'+' ? 1 : 0;
          t.max = c == u'?' ? 1 : kUnbounded;
        }
        t.kind = Kind::kQuantifier;
        if (i + length < p_.size() && p_[i + length] == u'?') ++length;  // lazy
        return length;
      }
      default:
        return 1;
    }
  }

  std::size_t ReadEscape(std::size_t i, uint32_t captureCount, Token& t) {
    t.kind = Kind::kEscape;
    // A backslash at the end of the pattern is a one-unit escape.
    if (i + 1 >= p_.size()) return 1;
    const char16_t next = p_[i + 1];
    if (next == u'b' || next == u'B') {
      t.kind = Kind::kAssertion;
      return 2;
    }
    if (next == u'x' && i + 3 < p_.size() && IsHexDigit(p_[i + 2]) && IsHexDigit(p_[i + 3])) return 4;
    if (next == u'u' && i + 5 < p_.size() && IsHexDigit(p_[i + 2]) && IsHexDigit(p_[i + 3]) &&
        IsHexDigit(p_[i + 4]) && IsHexDigit(p_[i + 5])) {
      return 6;
    }
    if (next == u'c' && i + 2 < p_.size() && IsAsciiLetter(p_[i + 2])) return 3;
    // "\k<" reads through the next ">"; without one it takes the rest of the pattern.
    if (next == u'k' && i + 2 < p_.size() && p_[i + 2] == u'<') {
      t.kind = Kind::kBackReference;
      const std::size_t close = p_.find(u'>', i);
      return close == std::u16string_view::npos ? p_.size() - i : close + 1 - i;
    }
    // All the digits are read as one number, and it names a group only when there are that many
    // captures: with 12 captures "\12" is group 12.
    if (IsDigit(next) && next != u'0') {
      std::size_t j = i + 1;
      uint64_t n = 0;
      while (j < p_.size() && IsDigit(p_[j])) n = std::min<uint64_t>(n * 10 + (p_[j++] - u'0'), kUnbounded);
      if (n <= captureCount) {
        t.kind = Kind::kBackReference;
        t.group = static_cast<uint32_t>(n);
        return j - i;
      }
      // No such group: an octal escape of up to three digits (at most 0377), where PCRE2
      // would look for the group; "\8" and "\9" are the digits themselves.
      if (next >= u'8') {
        t.written = std::u16string(1, next);
        return 2;
      }
      // Worked case with no groups: "\400" reads 4, then 32. A third digit would give 256, past
      // 0377, so the escape is "\40", written "\x20", and the "0" stays a character.
      uint32_t value = 0;
      std::size_t k = i + 1;
      while (k < p_.size() && k < i + 4 && p_[k] >= u'0' && p_[k] <= u'7' && value * 8 + (p_[k] - u'0') <= 0377) {
        value = value * 8 + (p_[k++] - u'0');
      }
      constexpr char16_t kHex[] = u"0123456789abcdef";
      t.written = std::u16string(u"\\x") + kHex[value >> 4] + kHex[value & 15];
      return k - i;
    }
    return 2;
  }

  std::u16string_view p_;
};

// What the groups of a pattern are, found before anything is written.
struct GroupInfo {
  // These defaults describe an unquantified group. Entries whose token opens no group keep them.
  bool nullable = true;        // the content may match the empty text
  bool innerCaptures = false;  // capture groups inside
  bool quantified = false;
  uint32_t min = 1;
  uint32_t max = 1;

  // The repetition can go past its minimum and an iteration may be empty: "(a*)*" needs the check,
  // and "(a*){2}" does not.
  bool NeedsEmptyCheck() const { return quantified && nullable && max > min; }
  bool NeedsLoop(Open open) const {
    if (open != Open::kCapture && open != Open::kPlain) return false;
    // Inner captures alone need a loop only when the group may repeat: "(?:(a)|b)+" gets one, and
    // "(?:(a))?" does not. A group does not count itself, so "(a)+" gets none.
    return NeedsEmptyCheck() || (quantified && innerCaptures && max > 1);
  }
};

// Nullability and nesting of every group, indexed by the token that opens it.
std::vector<GroupInfo> AnalyzeGroups(const std::vector<Token>& tokens) {
  struct Frame {
    std::size_t open;  // token index, or SIZE_MAX for the whole pattern
    bool sequenceNullable = true;
    bool nullableBeforeLastTerm = true;  // so that a quantifier after a term can make it optional
    bool anyAlternativeNullable = false;
    bool innerCaptures = false;
  };
  std::vector<GroupInfo> groups(tokens.size());
  std::vector<Frame> stack{Frame{SIZE_MAX}};
  const auto addTerm = [&](bool nullable) {
    Frame& frame = stack.back();
    // In "ab?", "a" leaves the sequence not nullable. "b" records that, and "?" restores it, so
    // "ab?" stays not nullable. In "a?" the "?" restores true.
    frame.nullableBeforeLastTerm = frame.sequenceNullable;
    frame.sequenceNullable = frame.sequenceNullable && nullable;
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    switch (t.kind) {
      case Kind::kOpen:
        if (t.open == Open::kCapture) {
          // Marks every enclosing frame, the outer one included. This group's own frame is pushed
          // afterwards, so the group does not count itself.
          for (Frame& frame : stack) frame.innerCaptures = true;
        }
        stack.push_back(Frame{i});
        break;
      case Kind::kClose: {
        if (stack.size() == 1) break;  // unbalanced: the engine rejects it
        const Frame frame = stack.back();
        stack.pop_back();
        GroupInfo& info = groups[frame.open];
        // The last alternative has not been folded into anyAlternativeNullable, so it is or-ed in
        // here.
        info.nullable = frame.sequenceNullable || frame.anyAlternativeNullable;
        info.innerCaptures = frame.innerCaptures;
        const Open open = tokens[frame.open].open;
        // The group's quantifier is recorded here. The quantifier's own token, read next, then
        // makes the sequence nullable when its minimum is 0.
        if (i + 1 < tokens.size() && tokens[i + 1].kind == Kind::kQuantifier) {
          info.quantified = true;
          info.min = tokens[i + 1].min;
          info.max = tokens[i + 1].max;
        }
        // A lookaround takes no characters, and neither may what PCRE2 reads after "(?".
        addTerm(info.nullable || open == Open::kLookahead || open == Open::kLookbehind || open == Open::kOther);
        break;
      }
      case Kind::kAlternative: {
        Frame& frame = stack.back();
        frame.anyAlternativeNullable = frame.anyAlternativeNullable || frame.sequenceNullable;
        frame.sequenceNullable = true;
        frame.nullableBeforeLastTerm = true;
        break;
      }
      case Kind::kQuantifier:
        // A minimum of 0 makes the last term optional. A quantifier with a higher minimum leaves
        // the sequence as it was.
        if (t.min == 0) stack.back().sequenceNullable = stack.back().nullableBeforeLastTerm;
        break;
      case Kind::kAssertion:
      case Kind::kBackReference:
      case Kind::kCaret:
      case Kind::kDollar:
        // These may take no characters: a back-reference, for one, can match the empty text.
        addTerm(true);
        break;
      case Kind::kChar:
      case Kind::kEscape:
      case Kind::kClass:
        addTerm(false);
        break;
    }
  }
  return groups;
}

// The text of an escape or a class as PCRE2 reads it in ECMAScript's meaning.
void AppendEscaped(std::u16string& out, std::u16string_view text, bool inClass) {
  // "\v" becomes "\x0b" and "\q" becomes "q"; inside a class "\B" becomes "B". Escapes that
  // ECMAScript knows, and escaped digits and punctuation, are copied as they are.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\\' && i + 1 < text.size()) {
      const char16_t next = text[++i];
      if (next == u'v') {
        out += u"\\x0b";  // exactly two digits under ALT_BSUX
      } else if (IsAsciiLetter(next) && !IsEcmaEscapeLetter(next, inClass)) {
        out += next;
      } else {
        out += c;
        out += next;
      }
    } else if (inClass && c == u'[' && i > 0) {
      out += u"\\[";
    } else {
      out += c;
    }
  }
}

class Writer {
 public:
  Writer(const std::vector<Token>& tokens, const std::vector<GroupInfo>& groups, TranslationOptions options)
      : tokens_(tokens), groups_(groups), options_(options) {}

  // First numbers the engine's groups, then writes with those numbers known.
  TranslatedPattern Write() {
    // Both runs number the groups alike. Only the second knows every group's iteration start and
    // every caller group, forward references included, so only it writes references through
    // callouts.
    Run(false);
    firstRunStarts_ = result_.iterationStartOf;
    Run(true);
    return std::move(result_);
  }

 private:
  struct Frame {
    bool loop = false;
    bool emptyCheck = false;
    bool lookbehind = false;
    uint32_t iterationStart = 0;
    uint32_t repetitionStart = 0;
  };

  // Each new engine group records the iteration-start group of the innermost repeated group around
  // it. It records 0 inside a lookbehind or outside every repeated group.
  uint32_t NewGroup() {
    const uint32_t number = ++engineGroups_;
    result_.iterationStartOf.resize(number + 1);
    result_.iterationStartOf[number] = lookbehinds_ > 0 || loops_.empty() ? 0 : loops_.back();
    return number;
  }

  // A back-reference to engine group `group`. Inside a repeated group, the group may hold a
  // value from an earlier iteration, which ECMAScript has reset: then the reference matches
  // the empty text. Two callouts let exactly one branch through: "f" while the value is of
  // the current iterations of every repeated group around it, "s" otherwise.
  void WriteBackReference(std::u16string& out, uint32_t group) const {
    std::u16string chain = Number(group);
    // Following iterationStartOf from group to group walks outward. For group 3 inside a loop
    // started by group 2, which sits inside one started by group 1, the chain is "3,2,1".
    for (uint32_t start = firstRunStarts_[group]; start != 0; start = firstRunStarts_[start]) {
      chain += u"," + Number(start);
    }
    if (firstRunStarts_[group] == 0) {
      // The braces keep a following digit out of the group number.
      out += u"\\g{" + Number(group) + u"}";
      return;
    }
    out += u"(?:(?C\"f," + chain + u"\")\\g{" + Number(group) + u"}|(?C\"s," + chain + u"\"))";
  }

  void Run(bool write) {
    write_ = write;
    engineGroups_ = 0;
    lookbehinds_ = 0;
    loops_.clear();
    std::vector<Frame> frames;
    std::u16string& out = result_.source;
    out.clear();
    // Index 0 is the unused entry. groupNumbers and namedGroups_ are filled only in the first run
    // and read in the second.
    result_.iterationStartOf.assign(1, 0);
    if (!write) {
      result_.groupNumbers.clear();
      namedGroups_.clear();
    }
    // With kStartCallout at 1 this writes "(?C1)(?:". The wrapper keeps the top-level alternatives
    // after the start callout.
    out += u"(?C" + std::u16string(1, static_cast<char16_t>(u'0' + kStartCallout)) + u")(?:";
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      const Token& t = tokens_[i];
      switch (t.kind) {
        case Kind::kOpen: {
          Frame frame;
          const GroupInfo& info = groups_[i];
          // Worked case "(a*)+": the repetition-start "()" is group 1, written before the loop so
          // that it is set once per repetition. The iteration start in "(?:()" is group 2, and the
          // capture is group 3, the caller's group 1. The output is
          // "(?C1)(?:()(?:()(a*)(?C"2,1"))+)".
          if (info.NeedsLoop(t.open)) {
            frame.loop = true;
            frame.emptyCheck = info.NeedsEmptyCheck();
            if (frame.emptyCheck && info.min > 0) {
              frame.repetitionStart = NewGroup();
              out += u"()";
            }
            frame.iterationStart = NewGroup();
            out += u"(?:()";
            // Pushed after NewGroup, so the iteration start's own entry names the loop around this
            // one.
            loops_.push_back(frame.iterationStart);
          }
          if (t.open == Open::kCapture) {
            const uint32_t number = NewGroup();
            if (!write) {
              result_.groupNumbers.push_back(number);
              // The name sits between "(?<" and ">": "(?<ab>" gives "ab".
              if (t.text.size() > 4) namedGroups_.emplace_back(t.text.substr(3, t.text.size() - 4), number);
            }
          }
          if (t.open == Open::kLookbehind) {
            frame.lookbehind = true;
            ++lookbehinds_;
          }
          frames.push_back(frame);
          out += t.text;
          break;
        }
        case Kind::kClose: {
          out += u')';
          // An unbalanced ")" is written as it stands, for the engine to reject.
          if (frames.empty()) break;
          const Frame frame = frames.back();
          frames.pop_back();
          if (frame.lookbehind) --lookbehinds_;
          if (frame.loop) {
            if (frame.emptyCheck) {
              out += u"(?C\"" + Number(frame.iterationStart);
              if (frame.repetitionStart != 0) out += u"," + Number(frame.repetitionStart);
              out += u"\")";
            }
            // Closes the wrapper opened with "(?:()", so the quantifier token that follows repeats
            // the whole iteration.
            out += u')';
            loops_.pop_back();
          }
          break;
        }
        case Kind::kBackReference: {
          uint32_t group = 0;
          if (t.group != 0 && t.group <= result_.groupNumbers.size()) {
            group = result_.groupNumbers[t.group - 1];
          } else if (t.text.size() > 4) {  // \k<name>
            const std::u16string_view name = t.text.substr(3, t.text.size() - 4);
            for (const auto& [groupName, number] : namedGroups_) {
              // When a name is given twice, the last group with that name wins.
              if (groupName == name) group = number;
            }
          }
          // In the first run, and for a reference with no group of that number or name, the
          // reference is copied as written.
          if (write && group != 0) {
            WriteBackReference(out, group);
          } else {
            out += t.text;
          }
          break;
        }
        case Kind::kEscape:
          if (!t.written.empty()) {
            out += t.written;
          } else {
            AppendEscaped(out, t.text, false);
          }
          break;
        case Kind::kClass:
          AppendEscaped(out, t.text, true);
          break;
        case Kind::kCaret:
          out += options_.multiline ? LineStart() : u"^";
          break;
        case Kind::kDollar:
          out += options_.multiline ? LineEnd() : u"$";
          break;
        case Kind::kChar:
          // Only a "{" that opened no quantifier is a kChar; once escaped, PCRE2 cannot read it as
          // one.
          out += t.text == u"{" ? std::u16string_view(u"\\{") : t.text;
          break;
        case Kind::kAssertion:
        case Kind::kAlternative:
        case Kind::kQuantifier:
          out += t.text;
          break;
      }
    }
    out += u')';
    result_.engineGroupCount = engineGroups_;
    if (write) result_.iterationStartOf.resize(engineGroups_ + 1);
  }

  // Line terminators besides LF, which the engine knows itself.
  std::u16string OtherLineTerminators() const {
    // On bytes, U+2028 and U+2029 take several bytes each, so they are written as alternatives
    // instead of class members.
    return options_.bytes ? u"\\r|\\x81\\x36\\xa6\\x35|\\x81\\x36\\xa6\\x36" : u"[\\r\\u2028\\u2029]";
  }
  std::u16string LineStart() const { return u"(?:^|(?<=" + OtherLineTerminators() + u"))"; }
  std::u16string LineEnd() const { return u"(?:$|(?=" + OtherLineTerminators() + u"))"; }

  static std::u16string Number(uint32_t n) {
    std::u16string digits;
    do {
      digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
      n /= 10;
    } while (n != 0);
    return digits;
  }

  const std::vector<Token>& tokens_;
  const std::vector<GroupInfo>& groups_;
  TranslationOptions options_;
  TranslatedPattern result_;
  bool write_ = false;
  uint32_t engineGroups_ = 0;
  int lookbehinds_ = 0;
  std::vector<uint32_t> loops_;  // iteration-start groups of the repeated groups around
  std::vector<uint32_t> firstRunStarts_;  // iterationStartOf, complete after the first run
  std::vector<std::pair<std::u16string_view, uint32_t>> namedGroups_;
};

}  // namespace

TranslatedPattern TranslatePattern(std::u16string_view pattern, TranslationOptions options) {
  uint32_t captureCount = 0;
  const std::vector<Token> tokens = Tokenizer(pattern).Read(captureCount);
  const std::vector<GroupInfo> groups = AnalyzeGroups(tokens);
  TranslatedPattern translated = Writer(tokens, groups, options).Write();
  for (const Token& t : tokens) {
    // The translation is still complete; only valid tells the caller that the pattern holds "(?"
    // syntax that ECMAScript lacks.
    if (t.kind == Kind::kOpen && t.open == Open::kOther) translated.valid = false;
  }
  return translated;
}

}  // namespace vesperin
