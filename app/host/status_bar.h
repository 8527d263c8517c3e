// The status bar: three parts side by side, ending at 150 and 300 pixels from the left, the
// third reaching the right edge; no size grip.
#pragma once

#include <gtk/gtk.h>

#include <array>
#include <string>

namespace vesperin {

class StatusBar {
 public:
  static constexpr int kHeight = 20;
  static constexpr std::array<int, 2> kPartEnds = {150, 300};
  static constexpr int kPartCount = 3;

  StatusBar();
  GtkWidget* widget() const { return area_; }

  // Parts outside the bar are ignored.
  void SetPartText(int part, const std::string& utf8);
  std::string PartText(int part) const;
  GtkWidget* PartWidget(int part) const;

 private:
  GtkWidget* area_;
  std::array<GtkWidget*, kPartCount> frames_{};
  std::array<GtkWidget*, kPartCount> labels_{};
};

}  // namespace vesperin
