/*
 * Typed wrappers over the late-bound protocol: each getter and call runs one request through Ask
 * on the object's Dispatch, converts the result, and through Settle records in a thread-local flag
 * whether both worked. Any failure gives the type's empty value instead of throwing, so callers
 * read LastCallSucceeded before their next call on that thread overwrites it. RunMemberSteps hands
 * a step list whole to an object that is a StepRunner, and otherwise runs it step by step through
 * Dispatch.
 */
#include "automation/late_bound.h"

#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "automation/dispatch.h"
#include "automation/typing_step.h"
#include "automation/variant_conversion.h"
#include "text/debug_log.h"

namespace vesperin {
namespace {

// Per thread, so calls on other threads never change what LastCallSucceeded reports here; true
// until the first call.
thread_local bool lastCallSucceeded = true;

// The value, or the empty value of its type; records whether there was one.
template <typename T>
T Settle(std::optional<T> result) {
  lastCallSucceeded = result.has_value();
  return result ? std::move(*result) : T{};
}

// The arguments passed: trailing missing ones are not.
std::span<const Variant> AsSpan(Args args) {
  std::size_t count = args.size();
  while (count > 0 && args.begin()[count - 1].IsMissing()) --count;
  return {args.begin(), count};
}

// Runs one request on the object behind the handle; an empty handle or anything
// thrown by the object counts as a failed call.
template <typename Request>
std::optional<Variant> Ask(const AutomationObject& object, Request request) {
  if (object.IsEmpty()) return std::nullopt;
  // Only exceptions derived from std::exception are caught; the object's own nullopt for a missing
  // member passes through as is.
  try {
    return request(*object.get());
  } catch (const std::exception& e) {
    DebugLog("late-bound call failed: %s", e.what());
    return std::nullopt;
  }
}

std::optional<Variant> Read(const AutomationObject& object, std::string_view name, Args args) {
  return Ask(object, [&](Dispatch& d) { return d.Get(name, AsSpan(args)); });
}

std::optional<Variant> Invoke(const AutomationObject& object, std::string_view name, Args args) {
  return Ask(object, [&](Dispatch& d) { return d.Call(name, AsSpan(args)); });
}

std::optional<Text> AsText(const std::optional<Variant>& v) { return v ? ConvertToText(*v) : std::nullopt; }
std::optional<double> AsNumber(const std::optional<Variant>& v) { return v ? ConvertToNumber(*v) : std::nullopt; }
std::optional<bool> AsBool(const std::optional<Variant>& v) { return v ? ConvertToBool(*v) : std::nullopt; }
std::optional<AutomationObject> AsObject(const std::optional<Variant>& v) {
  const AutomationObject* object = v ? v->As<AutomationObject>() : nullptr;
  if (object == nullptr || object->IsEmpty()) return std::nullopt;
  return *object;
}
// The result is not needed after: its reference to the object is moved, not copied.
std::optional<AutomationObject> AsObject(std::optional<Variant>&& v) {
  AutomationObject* object = v ? std::get_if<AutomationObject>(&v->value) : nullptr;
  if (object == nullptr || object->IsEmpty()) return std::nullopt;
  return std::move(*object);
}

// One step on its own, after the steps whose results are given.
std::optional<Variant> RunStepAlone(const AutomationObject& object, const MemberStep& step,
                                    std::span<const std::optional<Variant>> earlier) {
  // A step may refer only to steps before it: an index below 0 or not yet run fails this step.
  const auto isEarlier = [&](int k) { return k >= 0 && static_cast<std::size_t>(k) < earlier.size(); };
  AutomationObject target = object;
  if (step.on != MemberStep::kNoStep) {
    if (!isEarlier(step.on)) return std::nullopt;
    // An earlier result that is no object, or that failed, leaves an empty target, so a read or
    // call then fails in Ask.
    target = AsObject(earlier[step.on]).value_or(AutomationObject());
  }
  std::vector<Variant> args(step.args.begin(), step.args.end());
  if (step.lastArgumentFrom != MemberStep::kNoStep) {
    if (!isEarlier(step.lastArgumentFrom)) return std::nullopt;
    // A failed earlier result is passed as an empty Variant rather than failing this step.
    args.push_back(earlier[step.lastArgumentFrom].value_or(Variant()));
  }
  switch (step.kind) {
    case MemberStep::Kind::kRead:
      return Ask(target, [&](Dispatch& d) { return d.Get(step.name, args); });
    case MemberStep::Kind::kCall:
      return Ask(target, [&](Dispatch& d) { return d.Call(step.name, args); });
    case MemberStep::Kind::kWrite:
      if (args.size() != 1 || !SetProperty(target, step.name, args[0])) return std::nullopt;
      // A write gives an empty Variant on success, so it counts as a result rather than a failure.
      return Variant();
    case MemberStep::Kind::kType:
      if (args.size() != 1) return std::nullopt;
      return TypeIntoField(target, step.name, args[0]);
  }
  return std::nullopt;
}

}  // namespace

Text GetTextProperty(const AutomationObject& object, std::string_view name, Args args) {
  return Settle(AsText(Read(object, name, args)));
}

Text TextOfResult(const std::optional<Variant>& result) { return Settle(AsText(result)); }

double GetNumberProperty(const AutomationObject& object, std::string_view name, Args args) {
  return Settle(AsNumber(Read(object, name, args)));
}

AutomationObject GetObjectProperty(const AutomationObject& object, std::string_view name, Args args) {
  // Read gives a temporary, so the rvalue AsObject is chosen and the handle is moved out of it.
  return Settle(AsObject(Read(object, name, args)));
}

Variant GetVariantProperty(const AutomationObject& object, std::string_view name, Args args) {
  return Settle(Read(object, name, args));
}

void CallMethod(const AutomationObject& object, std::string_view name, Args args) {
  Settle(Invoke(object, name, args));
}

Text CallTextMethod(const AutomationObject& object, std::string_view name, Args args) {
  return Settle(AsText(Invoke(object, name, args)));
}

bool CallBoolMethod(const AutomationObject& object, std::string_view name, Args args) {
  return Settle(AsBool(Invoke(object, name, args)));
}

AutomationObject CallObjectMethod(const AutomationObject& object, std::string_view name, Args args) {
  return Settle(AsObject(Invoke(object, name, args)));
}

bool SetProperty(const AutomationObject& object, std::string_view name, const Variant& value) {
  bool written = false;
  if (!object.IsEmpty()) {
    try {
      // Put reports success as a bool, so the flag is set here rather than through Settle.
      written = object.get()->Put(name, value);
    } catch (const std::exception& e) {
      DebugLog("late-bound write failed: %s", e.what());
      written = false;
    }
  }
  lastCallSucceeded = written;
  return written;
}

std::vector<std::optional<Variant>> RunMemberSteps(const AutomationObject& object,
                                                   std::span<const MemberStep> steps) {
  std::vector<std::optional<Variant>> results;
  // An object that runs step lists itself gets the whole list in one call; any other is driven
  // step by step.
  if (auto* runner = dynamic_cast<StepRunner*>(object.get())) {
    try {
      results = runner->RunSteps(steps);
    } catch (const std::exception& e) {
      DebugLog("late-bound steps failed: %s", e.what());
    }
    // One result per step whatever the runner gave: missing ones, or all of them after a throw,
    // become nullopt, and extra ones are dropped.
    results.resize(steps.size());
  } else {
    // The argument is taken before push_back, so step k sees the results of steps 0 to k-1.
    for (const MemberStep& step : steps) results.push_back(RunStepAlone(object, step, results));
  }
  // Only the last step decides the flag; with no steps it keeps its value.
  if (!results.empty()) lastCallSucceeded = results.back().has_value();
  return results;
}

double NumberOfResult(const std::optional<Variant>& result) { return Settle(AsNumber(result)); }

bool BoolOfResult(const std::optional<Variant>& result) { return Settle(AsBool(result)); }

AutomationObject ObjectOfResult(const std::optional<Variant>& result) { return Settle(AsObject(result)); }

Text VariantToText(const Variant& value) { return Settle(ConvertToText(value)); }

Text VariantToText(Variant&& value) {
  SharedText* text = std::get_if<SharedText>(&value.value);
  if (text == nullptr) return VariantToText(std::as_const(value));
  // A text needs no conversion, so it is taken out of the variant and the call always counts as a
  // success.
  lastCallSucceeded = true;
  return std::move(*text).Take();
}

double VariantToNumber(const Variant& value) { return Settle(ConvertToNumber(value)); }

bool LastCallSucceeded() { return lastCallSucceeded; }

void RecordCallSuccess(bool succeeded) { lastCallSucceeded = succeeded; }

int32_t TruncateToInteger(double number) {
  // NaN gives 0; values at or past the limits clamp, 3e9 to 2147483647; others truncate toward
  // zero, -2.7 to -2.
  if (std::isnan(number)) return 0;
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  if (number <= kMin) return std::numeric_limits<int32_t>::min();
  if (number >= kMax) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(number);
}

}  // namespace vesperin
