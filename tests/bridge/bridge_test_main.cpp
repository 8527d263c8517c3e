// The bridge's tests drive a real browser view, so GTK starts before them; listing the
// tests (at build time, without a display) needs no GTK.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  gtk_init(&argc, &argv);
  return RUN_ALL_TESTS();
}
