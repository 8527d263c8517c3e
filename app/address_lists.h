// Address lists: a box's text cut into lines at CR LF and joined back.
#pragma once

#include <cstdint>

#include "text/text.h"
#include "text/text_list.h"

namespace vesperin {

// Cuts at CR LF recognised only where a character begins; a lone CR or LF stays text.
// An empty text gives an empty list; a trailing line break gives no empty last member.
TextList SplitLines(TextView text);
// Members with CR LF between neighbours, none after the last.
Text JoinLines(const TextList& list);
// JoinLines(SplitLines(text)) without line `position` (nothing removed when out of range).
Text RemoveLine(TextView text, int32_t position);
// The first line with the CR LF that ends it: the whole text when no line break follows.
TextView FirstLineWithBreak(TextView text);

}  // namespace vesperin
