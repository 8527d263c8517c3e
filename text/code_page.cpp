#include "text/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace vesperin {
namespace {

// One conversion descriptor per direction and thread, opened on first use.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `input`; an invalid or cut-off sequence costs `badUnit` bytes of input and
  // yields `replacement` in the output, so nothing valid is ever lost around it.
  std::string Convert(std::string_view input, std::size_t badUnit, std::string_view replacement) {
    std::string out;
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t used = 0;
    while (inLeft > 0) {
      char* outPtr = out.data() + used;
      std::size_t outLeft = out.size() - used;
      std::size_t r = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
      used = out.size() - outLeft;
      if (r != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
      } else {  // EILSEQ or EINVAL: skip one unit and mark it
        std::size_t skip = inLeft < badUnit ? inLeft : badUnit;
        in += skip;
        inLeft -= skip;
        if (out.size() - used < replacement.size()) out.resize(out.size() * 2 + replacement.size());
        std::memcpy(out.data() + used, replacement.data(), replacement.size());
        used += replacement.size();
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    out.resize(used);
    return out;
  }

 private:
  iconv_t cd_;
};

constexpr char kCodePage[] = "GB18030";
constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";         // U+FFFD
constexpr std::string_view kUtf16Replacement{"\xFD\xFF", 2};          // U+FFFD, little endian
constexpr std::string_view kCodePageReplacement = "?";

std::string_view Bytes(std::u16string_view s) {
  return {reinterpret_cast<const char*>(s.data()), s.size() * sizeof(char16_t)};
}

}  // namespace

Text FromUtf8(std::string_view utf8) {
  thread_local Converter converter(kCodePage, "UTF-8");
  return converter.Convert(utf8, 1, kCodePageReplacement);
}

std::string ToUtf8(TextView text) {
  thread_local Converter converter("UTF-8", kCodePage);
  return converter.Convert(text, 1, kUtf8Replacement);
}

std::u16string ToUtf16(TextView text) {
  thread_local Converter converter("UTF-16LE", kCodePage);
  std::string bytes = converter.Convert(text, 1, kUtf16Replacement);
  std::u16string out(bytes.size() / 2, u'\0');
  std::memcpy(out.data(), bytes.data(), out.size() * sizeof(char16_t));
  return out;
}

Text FromUtf16(std::u16string_view utf16) {
  thread_local Converter converter(kCodePage, "UTF-16LE");
  return converter.Convert(Bytes(utf16), 2, kCodePageReplacement);
}

namespace literals {
Text operator""_cp(const char* utf8, std::size_t length) { return FromUtf8({utf8, length}); }
}  // namespace literals

}  // namespace vesperin
