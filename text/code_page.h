// Conversions between the code page (GB18030) and the encodings spoken at the edges.
#pragma once

#include <string>
#include <string_view>

#include "text/text.h"

namespace vesperin {

// UTF-8 -> code page. Invalid UTF-8 sequences become '?' per bad byte; nothing is dropped silently.
Text FromUtf8(std::string_view utf8);
// Code page -> UTF-8. Bytes that open no valid GB18030 character become U+FFFD.
std::string ToUtf8(TextView text);
// Code page <-> UTF-16 (what the regex engine and the page's DOM strings use).
std::u16string ToUtf16(TextView text);
Text FromUtf16(std::u16string_view utf16);

namespace literals {
// The program's own texts are written in UTF-8 in the source and held in the code
// page at run time: "已经采集了"_cp is that text in the code page.
Text operator""_cp(const char* utf8, std::size_t length);
}  // namespace literals

}  // namespace vesperin
