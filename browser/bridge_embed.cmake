# Writes the bridge's JavaScript into a C++ header as raw string literals.
# Called at build time: cmake -DSCRIPT=... -DREQUEST=... -DOUTPUT=... -P bridge_embed.cmake
file(READ "${SCRIPT}" script)
file(READ "${REQUEST}" request)
string(FIND "${script}" ")vbjs\"" clashInScript)
string(FIND "${request}" ")vbjs\"" clashInRequest)
if(NOT clashInScript EQUAL -1 OR NOT clashInRequest EQUAL -1)
  message(FATAL_ERROR "a bridge script contains the raw string delimiter")
endif()
file(WRITE "${OUTPUT}.tmp" "// Generated from bridge_script.js and bridge_request.js; edit those.
#pragma once
#include <string_view>
namespace vesperin::bridge_scripts {
inline constexpr std::string_view kInstall = R\"vbjs(${script})vbjs\";
inline constexpr std::string_view kRequest = R\"vbjs(${request})vbjs\";
}  // namespace vesperin::bridge_scripts
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
