#include "app/settings.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "text/code_page.h"

namespace vesperin {
namespace {

// A file:// address of an absolute path, every byte outside the unreserved set and '/'
// percent-encoded.
std::string FileUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : path) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0x0F];
    }
  }
  return uri;
}

// The help page installed with the program, else the copy in the source tree (a program
// run from its build folder).
std::string HelpPageUri() {
  std::error_code error;
  for (const char* path : {VESPERIN_INSTALLED_HELP_PAGE, VESPERIN_SOURCE_HELP_PAGE}) {
    if (std::filesystem::is_regular_file(path, error)) return FileUri(path);
  }
  return FileUri(VESPERIN_INSTALLED_HELP_PAGE);
}

Settings MakeSettings() {
  std::string help = VESPERIN_HELP_ADDRESS;
  if (help.empty()) help = HelpPageUri();
  return {FromUtf8(VESPERIN_START_ADDRESS), FromUtf8(help), FromUtf8(VESPERIN_SITE_ROOT)};
}

}  // namespace

const Settings& BuiltInSettings() {
  static const Settings settings = MakeSettings();
  return settings;
}

}  // namespace vesperin
