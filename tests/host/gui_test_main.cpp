// Display tests: the GUI host is started once for the whole program.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/host/gui_host.h"

// Last: the X headers define macros that other headers' names would meet.
#include <X11/Xlib.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!vesperin::StartGuiHost(&argc, &argv)) {
    // Why, as far as the display server tells: a second connection, on its own.
    const char* display = std::getenv("DISPLAY");
    errno = 0;
    Display* again = XOpenDisplay(nullptr);
    std::fprintf(stderr, "no display: run under xvfb-run (DISPLAY %s; a second connection %s, %s)\n",
                 display != nullptr ? display : "unset", again != nullptr ? "opened" : "failed", std::strerror(errno));
    if (again != nullptr) XCloseDisplay(again);
    return 1;
  }
  return RUN_ALL_TESTS();
}
