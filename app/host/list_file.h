// Lists of addresses in files, one address a line: written as UTF-8 with CR LF line breaks,
// atomically (a temporary file renamed over the old one, so a crash leaves the old list or the
// new one); read as UTF-8 (a byte-order mark dropped) or, where that is not valid, as GB18030.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesperin {

// Every line break (CR LF, lone CR, lone LF) as CR LF.
std::string WithCrLfLines(std::string_view text);

// Returns false and a reason in `error` when the file could not be written.
bool SaveListFile(const std::string& path, std::string_view utf8Text, std::string& error);
// The list as UTF-8 with CR LF line breaks and no zero bytes; nothing and a reason in `error`
// when the file could not be read or is neither UTF-8 nor GB18030.
std::optional<std::string> LoadListFile(const std::string& path, std::string& error);

}  // namespace vesperin
