// Reading the operation table: entries by name, parameters with their names and defaults,
// and which values fit which parameter.
#include <string_view>

#include "page/page_automation.h"

namespace vesperin {
namespace {

// Removes only spaces, not tabs or other whitespace.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

// An empty name never matches. Otherwise this is a linear scan that returns the first entry with
// that name.
const PageOperation* FindPageOperation(std::string_view name) {
  if (name.empty()) return nullptr;
  for (const PageOperation& entry : PageOperationTable()) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Splits the parameters text on commas into at most parameterTypes.size() entries. For "index,
// show = true" with two types, it yields "index" with no default and "show" with default "true".
// Items beyond the type count are ignored, and fewer items give fewer entries.
std::vector<OperationParameter> OperationParameters(const PageOperation& operation) {
  std::vector<OperationParameter> parameters;
  std::string_view rest = operation.parameters;
  for (std::size_t i = 0; i < operation.parameterTypes.size() && !rest.empty(); ++i) {
    const std::size_t comma = rest.find(',');
    std::string_view item = rest.substr(0, comma);
    // With no comma left, rest becomes empty, which ends the loop after this item.
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    // By default the whole trimmed item is the name and there is no default.
    OperationParameter parameter{Trim(item), operation.parameterTypes[i], std::nullopt};
    if (const std::size_t equals = item.find('='); equals != std::string_view::npos) {
      parameter.name = Trim(item.substr(0, equals));
      // Only the first '=' splits, so later '=' characters stay in the default.
      parameter.defaultValue = Trim(item.substr(equals + 1));
    }
    parameters.push_back(parameter);
  }
  return parameters;
}

bool IsOutput(ParameterType type) {
  switch (type) {
    case ParameterType::kTextOutput:
    case ParameterType::kTextInOut:
    case ParameterType::kTextListOutput:
    case ParameterType::kPositionListOutput:
    case ParameterType::kWindowListOutput:
    case ParameterType::kElementOutput:
      return true;
    default:
      return false;
  }
}

// Says whether Invoke's Slot construction can read the value: the optional kinds also accept an
// empty value, and an in-out text needs a Text.
bool ArgumentFits(ParameterType type, const PageValue& value) {
  const bool empty = std::holds_alternative<std::monostate>(value);
  switch (type) {
    case ParameterType::kInteger:
      return std::holds_alternative<int32_t>(value);
    case ParameterType::kOptionalInteger:
      return empty || std::holds_alternative<int32_t>(value);
    case ParameterType::kBoolean:
      return std::holds_alternative<bool>(value);
    case ParameterType::kText:
    case ParameterType::kTextInOut:
      return std::holds_alternative<Text>(value);
    case ParameterType::kWindow:
      return std::holds_alternative<WindowHandle>(value);
    case ParameterType::kElement:
      return std::holds_alternative<AutomationObject>(value);
    case ParameterType::kOptionalElement:
      return empty || std::holds_alternative<AutomationObject>(value);
    case ParameterType::kTextOutput:
    case ParameterType::kTextListOutput:
    case ParameterType::kPositionListOutput:
    case ParameterType::kWindowListOutput:
    case ParameterType::kElementOutput:
      return true;  // whatever is handed in is not read
  }
  // Reached only for a value outside the enumerators.
  return false;
}

std::string_view ParameterTypeName(ParameterType type) {
  switch (type) {
    case ParameterType::kInteger: return "integer";
    case ParameterType::kOptionalInteger: return "integer, may be left out";
    case ParameterType::kBoolean: return "boolean";
    case ParameterType::kText: return "text";
    case ParameterType::kWindow: return "window handle";
    case ParameterType::kElement: return "element";
    case ParameterType::kOptionalElement: return "element, may be left out";
    case ParameterType::kTextOutput: return "text (output)";
    case ParameterType::kTextInOut: return "text (input and output)";
    case ParameterType::kTextListOutput: return "text list (output)";
    case ParameterType::kPositionListOutput: return "position list (output)";
    case ParameterType::kWindowListOutput: return "window list (output)";
    case ParameterType::kElementOutput: return "element (output)";
  }
  return "";
}

std::string_view ResultTypeName(ResultType type) {
  switch (type) {
    case ResultType::kNone: return "none";
    case ResultType::kInteger: return "integer";
    case ResultType::kBoolean: return "boolean";
    case ResultType::kText: return "text";
    case ResultType::kWindow: return "window handle";
    case ResultType::kElement: return "element";
    case ResultType::kCopy: return "a copy of the page object (bound to the same document)";
  }
  return "";
}

}  // namespace vesperin
