// How long one search of a text may run: a fixed allowance and a little more per code unit,
// so that the time stays in proportion to the text whatever the pattern does. The engine
// asks at the start of every attempt and every iteration of a repeated group (callouts); a
// single attempt is bounded by the match limit besides (pcre2_owners.h).
//
// The time counted is the searching thread's processor time, not the time passed: a machine
// busy with other work must not turn a legitimate search of a long text into a failure.
#pragma once

#include <time.h>

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace vesperin {

class SearchBudget {
 public:
  static constexpr std::chrono::milliseconds kAllowance{1000};
  static constexpr std::chrono::nanoseconds kPerUnit{1000};

  explicit SearchBudget(std::size_t textLength)
      : deadline_(ThreadTime() + kAllowance + kPerUnit * static_cast<int64_t>(textLength)) {}

  // True once the time is up. The clock is read on every 4th question only: asked at every
  // attempt, it would cost about as much as a fast attempt.
  bool Spent() {
    if (spent_) return true;
    if (++questions_ % 4 != 0) return false;
    spent_ = ThreadTime() > deadline_;
    return spent_;
  }

  // Processor time of the calling thread so far.
  static std::chrono::nanoseconds ThreadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
  }

 private:
  std::chrono::nanoseconds deadline_;
  uint32_t questions_ = 0;
  bool spent_ = false;
};

}  // namespace vesperin
