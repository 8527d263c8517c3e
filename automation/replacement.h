// Replacing matches with a template in ECMAScript's replacement syntax.
#pragma once

#include <string>
#include <string_view>

#include "automation/compiled_pattern.h"

namespace vesperin {

// text with every match in matches replaced by replacement, in which
//   $$ is "$", $& the match, $` the text before it, $' the text after it,
//   $n and $nn (01 to 99) group n, empty when the group took no part;
// a "$" that opens none of these, or names a group the pattern does not have, stays as it is
// ("$3" with two groups is "$3"; "$10" with one group is group 1 and then "0").
std::u16string ReplaceMatches(std::u16string_view text, const MatchList& matches, std::u16string_view replacement);

}  // namespace vesperin
