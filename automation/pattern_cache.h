// Compiled patterns kept per thread: compiling the same pattern with the same flags again
// (a new RegExp object for every page, as the harvester makes them) reuses the compiled
// code instead of translating, compiling and JIT-compiling it anew.
#pragma once

#include <memory>

#include "automation/byte_pattern.h"
#include "automation/compiled_pattern.h"
#include "text/text.h"

namespace vesperin {

// A pattern compiled for both searches.
struct CompiledRegex {
  std::unique_ptr<const CompiledPattern> utf16;
  std::unique_ptr<const BytePattern> bytes;  // nullptr: this pattern searches UTF-16 only
};

// nullptr when the pattern does not compile. The most recently used patterns of this thread
// are kept (16); the code stays alive as long as anyone holds it.
std::shared_ptr<const CompiledRegex> CompileCached(TextView pattern, PatternFlags flags);

}  // namespace vesperin
