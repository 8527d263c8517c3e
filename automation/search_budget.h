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
      : allowance_(kAllowance + kPerUnit * static_cast<int64_t>(textLength)),
        threadStart_(ThreadTime()),
        nextLook_(PassedTime() + allowance_) {}

  // True once the time is up. Reading the thread's processor time is a system call, too dear
  // for every attempt; but a thread's processor time grows no faster than the time passed,
  // which the clock reads without one. So the processor time is read only once as much time
  // has passed as is left of the allowance, and until then the budget cannot be spent. The
  // clock itself is read on every 4th question only: asked at every attempt, even it would
  // cost a fair part of a fast attempt.
  bool Spent() {
    if (spent_) return true;
    if (++questions_ % 4 != 0) return false;
    const std::chrono::nanoseconds now = PassedTime();
    if (now < nextLook_) return false;
    const std::chrono::nanoseconds used = ThreadTime() - threadStart_;
    spent_ = used > allowance_;
    nextLook_ = now + (allowance_ - used);
    return spent_;
  }

  // Processor time of the calling thread so far.
  static std::chrono::nanoseconds ThreadTime() { return ClockTime(CLOCK_THREAD_CPUTIME_ID); }

 private:
  // Time passed since some fixed moment; read without a system call.
  static std::chrono::nanoseconds PassedTime() { return ClockTime(CLOCK_MONOTONIC); }

  static std::chrono::nanoseconds ClockTime(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
  }

  std::chrono::nanoseconds allowance_;
  std::chrono::nanoseconds threadStart_;
  std::chrono::nanoseconds nextLook_;  // of the time passed: not spent before then
  uint32_t questions_ = 0;
  bool spent_ = false;
};

}  // namespace vesperin
