/*
 * Writes printf-style debug messages to the program's GLib domain, asking GLib first whether they
 * would be dropped.
 */
#include "text/debug_log.h"

#include <glib.h>

#include <cstdarg>

namespace vesperin {

bool DebugLogEnabled() { return !g_log_writer_default_would_drop(G_LOG_LEVEL_DEBUG, kLogDomain); }

void DebugLog(const char* format, ...) {
  if (!DebugLogEnabled()) return;
  va_list arguments;
  va_start(arguments, format);
  g_logv(kLogDomain, G_LOG_LEVEL_DEBUG, format, arguments);
  va_end(arguments);
}

}  // namespace vesperin
