// The program's developer log: a GLib log domain of its own, silent unless G_MESSAGES_DEBUG
// names it ("Vesperin" or "all"). Faults the user is never shown (a page that does not
// answer, a reply that cannot be read, a server that fails) are written here, so that they
// are not silent for a developer either. Messages are UTF-8; convert program texts first.
#pragma once

namespace vesperin {

inline constexpr char kLogDomain[] = "Vesperin";

// One debug message in the program's domain, printf style. Nothing is formatted when the
// domain is off.
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Whether messages of the domain are written (G_MESSAGES_DEBUG is read at each call).
bool DebugLogEnabled();

}  // namespace vesperin
