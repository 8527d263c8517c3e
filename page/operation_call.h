// What a caller needs to call an operation of the table by name: the kinds of its
// parameters and result, deduced from the member function itself, and one invoker per
// entry that takes the arguments as values. Included by the table only.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

#include "page/page_automation.h"

namespace vesperin::operation_call {

// One parameter: how it is passed, and what the caller hands in and gets back.
template <typename T>
struct Slot;

// std::get throws std::bad_variant_access when the argument holds another alternative, so
// arguments must be checked against the parameter kinds first.
template <>
struct Slot<int32_t> {
  static constexpr ParameterType kType = ParameterType::kInteger;
  explicit Slot(const PageValue& v) : value(std::get<int32_t>(v)) {}
  int32_t Pass() { return value; }
  // An input gives an empty value here, so outputs keep one entry per parameter.
  PageValue Output() const { return {}; }
  int32_t value;
};
template <>
struct Slot<WindowHandle> {
  static constexpr ParameterType kType = ParameterType::kWindow;
  explicit Slot(const PageValue& v) : value(std::get<WindowHandle>(v)) {}
  WindowHandle Pass() { return value; }
  PageValue Output() const { return {}; }
  WindowHandle value;
};
template <>
struct Slot<bool> {
  static constexpr ParameterType kType = ParameterType::kBoolean;
  explicit Slot(const PageValue& v) : value(std::get<bool>(v)) {}
  bool Pass() { return value; }
  PageValue Output() const { return {}; }
  bool value;
};
template <>
struct Slot<TextView> {
  static constexpr ParameterType kType = ParameterType::kText;
  // The slot owns a copy of the Text, so the view passed to the operation stays valid for the
  // whole call.
  explicit Slot(const PageValue& v) : value(std::get<Text>(v)) {}
  TextView Pass() { return value; }
  PageValue Output() const { return {}; }
  Text value;
};
template <>
struct Slot<std::optional<int32_t>> {
  static constexpr ParameterType kType = ParameterType::kOptionalInteger;
  // Any alternative other than int32_t, including monostate, leaves value empty.
  explicit Slot(const PageValue& v) {
    if (const auto* given = std::get_if<int32_t>(&v)) value = *given;
  }
  std::optional<int32_t> Pass() { return value; }
  PageValue Output() const { return {}; }
  std::optional<int32_t> value;
};
template <>
struct Slot<const AutomationObject&> {
  static constexpr ParameterType kType = ParameterType::kElement;
  explicit Slot(const PageValue& v) : value(std::get<AutomationObject>(v)) {}
  const AutomationObject& Pass() { return value; }
  PageValue Output() const { return {}; }
  AutomationObject value;
};
template <>
struct Slot<const AutomationObject*> {
  static constexpr ParameterType kType = ParameterType::kOptionalElement;
  explicit Slot(const PageValue& v) {
    if (const auto* given = std::get_if<AutomationObject>(&v)) value = *given;
  }
  // Points into the slot's own copy, which lives until Invoke returns, or is nullptr when no
  // element was given.
  const AutomationObject* Pass() { return value ? &*value : nullptr; }
  PageValue Output() const { return {}; }
  std::optional<AutomationObject> value;
};
// Outputs: the operation writes them, the caller reads them back.
template <typename T, ParameterType type>
struct OutputSlot {
  static constexpr ParameterType kType = type;
  explicit OutputSlot(const PageValue&) {}
  T* Pass() { return &value; }
  PageValue Output() const { return value; }
  T value{};
};
template <>
struct Slot<Text*> : OutputSlot<Text, ParameterType::kTextOutput> {
  using OutputSlot::OutputSlot;
};
template <>
struct Slot<TextList*> : OutputSlot<TextList, ParameterType::kTextListOutput> {
  using OutputSlot::OutputSlot;
};
template <>
struct Slot<PositionList*> : OutputSlot<PositionList, ParameterType::kPositionListOutput> {
  using OutputSlot::OutputSlot;
};
template <typename T, ParameterType type>
struct ReferenceSlot : OutputSlot<T, type> {
  using OutputSlot<T, type>::OutputSlot;
  T& Pass() { return this->value; }
};
template <>
struct Slot<TextList&> : ReferenceSlot<TextList, ParameterType::kTextListOutput> {
  using ReferenceSlot::ReferenceSlot;
};
template <>
struct Slot<WindowList&> : ReferenceSlot<WindowList, ParameterType::kWindowListOutput> {
  using ReferenceSlot::ReferenceSlot;
};
template <>
struct Slot<AutomationObject&> : ReferenceSlot<AutomationObject, ParameterType::kElementOutput> {
  using ReferenceSlot::ReferenceSlot;
};
// A text handed in and written back.
template <>
struct Slot<Text&> {
  static constexpr ParameterType kType = ParameterType::kTextInOut;
  // Starts from the caller's text, and Output returns whatever the operation left in it.
  explicit Slot(const PageValue& v) : value(std::get<Text>(v)) {}
  Text& Pass() { return value; }
  PageValue Output() const { return value; }
  Text value;
};

template <typename R>
struct ResultOf;
template <>
struct ResultOf<void> {
  static constexpr ResultType kType = ResultType::kNone;
};
template <>
struct ResultOf<bool> {
  static constexpr ResultType kType = ResultType::kBoolean;
  static PageValue Value(bool r) { return r; }
};
template <>
struct ResultOf<int32_t> {
  static constexpr ResultType kType = ResultType::kInteger;
  static PageValue Value(int32_t r) { return r; }
};
template <>
struct ResultOf<WindowHandle> {
  static constexpr ResultType kType = ResultType::kWindow;
  static PageValue Value(WindowHandle r) { return r; }
};
template <>
struct ResultOf<Text> {
  static constexpr ResultType kType = ResultType::kText;
  static PageValue Value(Text r) { return r; }
};
template <>
struct ResultOf<AutomationObject> {
  static constexpr ResultType kType = ResultType::kElement;
  static PageValue Value(AutomationObject r) { return r; }
};
// Copy: the caller learns whether a copy was made; the copy itself is not kept.
template <>
struct ResultOf<std::unique_ptr<PageAutomation>> {
  static constexpr ResultType kType = ResultType::kCopy;
  static PageValue Value(const std::unique_ptr<PageAutomation>& r) { return r != nullptr; }
};

// Member functions and the static ones alike.
template <typename F>
struct Signature;
template <typename R, typename... A>
struct Signature<R (PageAutomation::*)(A...)> {
  using Result = R;
  // Built from each parameter's Slot kType, so a parameter type without a Slot specialization does
  // not compile.
  static constexpr std::array<ParameterType, sizeof...(A)> kParameters{Slot<A>::kType...};
  template <auto F>
  static R Call(PageAutomation& page, Slot<A>&... slots) {
    // Each slot's Pass gives the argument in the form the parameter takes: a value, a pointer or a
    // reference.
    return (page.*F)(slots.Pass()...);
  }
  using Slots = std::tuple<Slot<A>...>;
};
template <typename R, typename... A>
struct Signature<R (PageAutomation::*)(A...) const> {
  using Result = R;
  static constexpr std::array<ParameterType, sizeof...(A)> kParameters{Slot<A>::kType...};
  template <auto F>
  static R Call(PageAutomation& page, Slot<A>&... slots) {
    return (page.*F)(slots.Pass()...);
  }
  using Slots = std::tuple<Slot<A>...>;
};
// Static operations ignore the page object.
template <typename R, typename... A>
struct Signature<R (*)(A...)> {
  using Result = R;
  static constexpr std::array<ParameterType, sizeof...(A)> kParameters{Slot<A>::kType...};
  template <auto F>
  static R Call(PageAutomation&, Slot<A>&... slots) {
    return F(slots.Pass()...);
  }
  using Slots = std::tuple<Slot<A>...>;
};

template <typename Slots, std::size_t... I>
Slots MakeSlots([[maybe_unused]] std::span<const PageValue> arguments, std::index_sequence<I...>) {
  return Slots{std::tuple_element_t<I, Slots>(arguments[I])...};
}

// Calls F with the arguments; they must be complete and of the parameters' kinds
// (CheckArguments says whether they are).
template <auto F>
OperationOutcome Invoke(PageAutomation& page, std::span<const PageValue> arguments) {
  using S = Signature<decltype(F)>;
  constexpr std::size_t count = S::kParameters.size();
  using Indices = std::make_index_sequence<count>;
  // The slots live until Invoke returns, so outputs written during the call can be read
  // afterwards.
  auto slots = MakeSlots<typename S::Slots>(arguments, Indices{});
  OperationOutcome outcome;
  std::apply(
      [&](auto&... each) {
        // A void result leaves outcome.result as default-constructed.
        if constexpr (std::is_void_v<typename S::Result>) {
          S::template Call<F>(page, each...);
        } else {
          outcome.result = ResultOf<typename S::Result>::Value(S::template Call<F>(page, each...));
        }
        // Read after the call returns. There is one entry per parameter in order, and inputs give
        // empty values.
        outcome.outputs = {each.Output()...};
      },
      slots);
  return outcome;
}

template <auto F>
constexpr PageOperation Entry(std::string_view name, std::string_view family, std::string_view parameters) {
  using S = Signature<decltype(F)>;
  return {name, family, parameters, S::kParameters, ResultOf<typename S::Result>::kType, &Invoke<F>};
}

}  // namespace vesperin::operation_call
