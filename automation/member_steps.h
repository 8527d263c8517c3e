// Several member operations on one object, done in their order: reads, calls and writes. A
// step may act on what an earlier step gave instead of the object (a collection's item), and
// may take an earlier step's result as its last argument (a handler read, then passed on).
// An object that lives in another process may do them all in one request (StepRunner); any
// other has them done one by one. Either way each step gives what it would have given on its
// own.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "automation/variant.h"

namespace vesperin {

struct MemberStep {
  // kType: a write of a text into a form field as a user typing it would make it (see
  // typing_step.h).
  enum class Kind { kRead, kCall, kWrite, kType };
  static constexpr int kNoStep = -1;
  Kind kind;
  std::string_view name;
  std::span<const Variant> args;  // kWrite, kType: the value, alone
  // An earlier step whose result this step acts on; a result that is no object, a failed
  // step or a step that is not earlier makes this one fail.
  int on = kNoStep;
  // An earlier step whose result follows args; a failed one passes the empty value.
  int lastArgumentFrom = kNoStep;

  constexpr MemberStep On(int step) const {
    MemberStep acting = *this;
    acting.on = step;
    return acting;
  }
  constexpr MemberStep WithResultOf(int step) const {
    MemberStep taking = *this;
    taking.lastArgumentFrom = step;
    return taking;
  }
};
constexpr MemberStep ReadStep(std::string_view name) { return {MemberStep::Kind::kRead, name, {}}; }
constexpr MemberStep CallStep(std::string_view name, std::span<const Variant> args = {}) {
  return {MemberStep::Kind::kCall, name, args};
}
inline MemberStep WriteStep(std::string_view name, const Variant& value) {
  return {MemberStep::Kind::kWrite, name, std::span<const Variant>(&value, 1)};
}
inline MemberStep TypeStep(std::string_view name, const Variant& text) {
  return {MemberStep::Kind::kType, name, std::span<const Variant>(&text, 1)};
}

class StepRunner {
 public:
  // One result per step, in their order: the value read or returned, an empty value for a
  // write that was made (a typing step's: that typing left something written); nullopt for
  // a step that failed (all of them when the request did).
  virtual std::vector<std::optional<Variant>> RunSteps(std::span<const MemberStep> steps) = 0;

 protected:
  ~StepRunner() = default;
};

}  // namespace vesperin
