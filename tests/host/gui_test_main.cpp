// Display tests: the GUI host is started once for the whole program.
#include <gtest/gtest.h>

#include "app/host/gui_host.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!vesperin::StartGuiHost(&argc, &argv)) {
    std::fprintf(stderr, "no display: run under xvfb-run\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
