// How long one search of a text may run: a fixed allowance and a little more per code unit,
// so that the time stays in proportion to the text whatever the pattern does. The engine
// asks at the start of every attempt and every iteration of a repeated group (callouts); a
// single attempt is bounded by the match limit besides (pcre2_owners.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace vesperin {

class SearchBudget {
 public:
  static constexpr std::chrono::milliseconds kAllowance{500};
  static constexpr std::chrono::nanoseconds kPerUnit{200};

  explicit SearchBudget(std::size_t textLength)
      : deadline_(std::chrono::steady_clock::now() + kAllowance + kPerUnit * static_cast<int64_t>(textLength)) {}

  // True once the time is up. The clock is read on every 4th question only: asked at every
  // attempt, it would cost about as much as a fast attempt.
  bool Spent() {
    if (spent_) return true;
    if (++questions_ % 4 != 0) return false;
    spent_ = std::chrono::steady_clock::now() > deadline_;
    return spent_;
  }

 private:
  std::chrono::steady_clock::time_point deadline_;
  uint32_t questions_ = 0;
  bool spent_ = false;
};

}  // namespace vesperin
