// Texts in the form the regex engine reads: UTF-16, converted from the code page.
#pragma once

#include <memory>
#include <string>

#include "text/text.h"

namespace vesperin {

using MatchingText = std::shared_ptr<const std::u16string>;

// The UTF-16 form of text, well-formed. The last conversion on this thread is remembered (for texts up
// to a few megabytes), so that several patterns run over one page convert it only once.
MatchingText ConvertForMatching(TextView text);

}  // namespace vesperin
