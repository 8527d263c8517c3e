// The run clock in 标签2 and the browser's status text in the third part of the status bar.
#include "app/spider.h"
#include "text/code_page.h"
#include "text/text_helpers.h"

namespace vesperin {

// Counts ticks, not clock time: ticks dropped while the thread was busy are not made up.
void Spider::OnClockTimer() {
  using namespace literals;
  state_.elapsedSeconds += 1;
  state_.elapsedHours = static_cast<int32_t>(state_.elapsedSeconds / 3600.0);
  state_.elapsedMinutes = static_cast<int32_t>((state_.elapsedSeconds - state_.elapsedHours * 3600) / 60.0);
  const int32_t seconds = state_.elapsedSeconds - state_.elapsedHours * 3600 - state_.elapsedMinutes * 60;
  host_.WriteControlText(Control::标签2, Property::Caption,
                         ConcatText({"已运行："_cp, IntegerToText(state_.elapsedHours), "小时"_cp,
                                     IntegerToText(state_.elapsedMinutes), "分钟"_cp, RealToText(seconds), "秒"_cp}));
}

void Spider::OnStatusText(TextView text) { host_.SetStatusPartText(2, text); }

}  // namespace vesperin
