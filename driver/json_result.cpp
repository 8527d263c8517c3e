/*
 * Turns a page operation's outcome into JSON. ValueToJson maps each alternative of PageValue to a
 * JSON value. OutcomeToJson builds the line from the operation's name, its result and an object of
 * its output parameters keyed by parameter name.
 */
#include "driver/json_result.h"

#include "automation/late_bound.h"
#include "text/code_page.h"

namespace vesperin::driver {
namespace {

nlohmann::json TextsToJson(const TextList& texts) {
  nlohmann::json list = nlohmann::json::array();
  for (const Text& text : texts) list.push_back(ToUtf8(text));
  return list;
}

}  // namespace

nlohmann::json ValueToJson(const PageValue& value) {
  struct Visitor {
    nlohmann::json operator()(std::monostate) const { return nullptr; }
    nlohmann::json operator()(int32_t number) const { return number; }
    nlohmann::json operator()(bool flag) const { return flag; }
    nlohmann::json operator()(const Text& text) const { return ToUtf8(text); }
    nlohmann::json operator()(WindowHandle window) const { return window; }
    nlohmann::json operator()(const AutomationObject& element) const {
      // An element is reduced to three of its text properties, so the line holds plain data rather
      // than the object.
      if (element.IsEmpty()) return nullptr;
      return {{"tagName", ToUtf8(GetTextProperty(element, "tagName"))},
              {"id", ToUtf8(GetTextProperty(element, "id"))},
              {"name", ToUtf8(GetTextProperty(element, "name"))}};
    }
    nlohmann::json operator()(const TextList& texts) const { return TextsToJson(texts); }
    nlohmann::json operator()(const PositionList& positions) const { return positions; }
    nlohmann::json operator()(const WindowList& windows) const { return windows; }
  };
  return std::visit(Visitor{}, value);
}

nlohmann::json OutcomeToJson(const PageOperation& operation, const OperationOutcome& outcome) {
  nlohmann::json line = {{"operation", operation.name}};
  // An operation without a result gets null, whatever outcome.result holds.
  line["result"] = operation.result == ResultType::kNone ? nlohmann::json(nullptr) : ValueToJson(outcome.result);
  const std::vector<OperationParameter> parameters = OperationParameters(operation);
  nlohmann::json outputs = nlohmann::json::object();
  // Both bounds are checked, so an outputs vector shorter than the parameter list leaves the later
  // outputs out instead of reading past its end.
  for (std::size_t i = 0; i < parameters.size() && i < outcome.outputs.size(); ++i) {
    // A text in-out parameter counts as an output here, so its written-back value appears under
    // outputs.
    if (IsOutput(parameters[i].type)) outputs[std::string(parameters[i].name)] = ValueToJson(outcome.outputs[i]);
  }
  // The outputs key is written only when at least one output was found.
  if (!outputs.empty()) line["outputs"] = std::move(outputs);
  return line;
}

}  // namespace vesperin::driver
