// Texts of the program: byte strings in the code page (GB18030, a superset of GBK).
// A byte with the high bit set opens a two-byte unit; conversion to UTF-8 or UTF-16
// happens only at the edges (GTK, WebKit, the regex engine), see code_page.h.
#pragma once

#include <string>
#include <string_view>

namespace vesperin {

using Text = std::string;
using TextView = std::string_view;

}  // namespace vesperin
