/*
 * Turns a written call line into a Call. The line is split into words as a shell would split it,
 * and the first word names an operation in the table. Each remaining word is read as that
 * operation's next input parameter, with defaults filling trailing gaps. Element and window
 * arguments that depend on the loaded page are only recorded while parsing. ResolveCall turns them
 * into values later, against a bound PageAutomation, so ParseCall can run before any page exists.
 */
#include "driver/call_line.h"

#include <glib.h>

#include <charconv>
#include <memory>

#include "text/code_page.h"

namespace vesperin::driver {
namespace {

struct StrvFree {
  void operator()(gchar** strings) const { g_strfreev(strings); }
};

// The words of a line as a POSIX shell splits them (quotes and backslashes).
std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string* error) {
  const std::string text(line);
  gint count = 0;
  gchar** words = nullptr;
  GError* fault = nullptr;
  // On a parse failure, such as an unclosed quote, the GError's message becomes the reason and the
  // error is freed.
  if (!g_shell_parse_argv(text.c_str(), &count, &words, &fault)) {
    if (fault != nullptr) {
      *error = fault->message;
      g_error_free(fault);
    }
    return std::nullopt;
  }
  // Owning the array frees it, and every word in it, once the words have been copied into
  // std::string.
  std::unique_ptr<gchar*, StrvFree> owner(words);
  return std::vector<std::string>(words, words + count);
}

std::optional<int32_t> ReadInteger(std::string_view word) {
  int32_t value = 0;
  // from_chars takes no leading '+' and fails on values outside int32_t, so "+5" and "3000000000"
  // are rejected; the end check also rejects "5x".
  const auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (status != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return value;
}

std::optional<bool> ReadBoolean(std::string_view word) {
  // Both "1" and "-1" read as true; any other number is rejected rather than taken as true.
  if (word == "true" || word == "1" || word == "-1") return true;
  if (word == "false" || word == "0") return false;
  return std::nullopt;
}

// One written input (or a default as the table writes it) as the value its parameter takes.
bool ReadArgument(const OperationParameter& parameter, std::string_view word, bool isDefault, Call& call,
                  std::size_t index, std::string* error) {
  const auto fault = [&](std::string_view wanted) {
    *error = "argument " + std::string(parameter.name) + " of " + std::string(call.operation->name) + ": '" +
             std::string(word) + "' is not " + std::string(wanted);
    return false;
  };
  PageValue& value = call.arguments[index];
  switch (parameter.type) {
    case ParameterType::kInteger:
    case ParameterType::kOptionalInteger:
      // For an optional integer, "none" leaves the argument as ParseCall's resize left it.
      if (word == "none" && parameter.type == ParameterType::kOptionalInteger) return true;
      if (auto number = ReadInteger(word)) {
        value = *number;
        return true;
      }
      return fault("an integer");
    case ParameterType::kBoolean:
      if (auto flag = ReadBoolean(word)) {
        value = *flag;
        return true;
      }
      return fault("true or false");
    case ParameterType::kText:
    case ParameterType::kTextInOut:
      // A default is written as the table writes it: "" for the empty text.
      value = isDefault && word == "\"\"" ? Text() : FromUtf8(word);
      return true;
    case ParameterType::kWindow:
      if (word == "control") {
        // The handle stays 0 here; ResolveCall swaps in the control's window. The flag is one per
        // call, so it applies to every window parameter of the call.
        call.windowIsControl = true;
        value = WindowHandle{0};
        return true;
      }
      // Negative numbers are rejected, so "-1" is not taken as a window.
      if (auto number = ReadInteger(word); number && *number >= 0) {
        value = static_cast<WindowHandle>(*number);
        return true;
      }
      return fault("a window (control or a handle)");
    case ParameterType::kElement:
    case ParameterType::kOptionalElement:
      if (word == "none" && parameter.type == ParameterType::kOptionalElement) return true;
      // Only the key is stored; the argument stays empty until ResolveCall looks the element up.
      call.elementKeys[index] = FromUtf8(word);
      return true;
    default:
      return true;  // outputs take nothing
  }
}

}  // namespace

std::vector<OperationParameter> InputParameters(const PageOperation& operation) {
  std::vector<OperationParameter> inputs;
  for (const OperationParameter& parameter : OperationParameters(operation)) {
    // Same selection as ParseCall's loop, so the order here is the order in which words are read.
    if (!IsOutput(parameter.type) || parameter.type == ParameterType::kTextInOut) inputs.push_back(parameter);
  }
  return inputs;
}

std::optional<Call> ParseCall(std::string_view line, std::string* error) {
  auto words = SplitWords(line, error);
  if (!words) return std::nullopt;
  if (words->empty()) {
    *error = "an empty call";
    return std::nullopt;
  }
  Call call;
  call.operation = FindPageOperation((*words)[0]);
  if (call.operation == nullptr) {
    *error = "unknown operation '" + (*words)[0] + "' (vesperin-page --help lists them)";
    return std::nullopt;
  }
  const std::vector<OperationParameter> parameters = OperationParameters(*call.operation);
  call.arguments.resize(parameters.size());
  call.elementKeys.resize(parameters.size());
  // Word 0 is the operation, so "FillTextBox q 'two words'" gives given = 2.
  const std::size_t given = words->size() - 1;
  std::size_t next = 1;
  std::size_t inputs = 0;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const OperationParameter& parameter = parameters[i];
    if (IsOutput(parameter.type) && parameter.type != ParameterType::kTextInOut) continue;
    ++inputs;
    // Inputs take words in order. Once the words run out, each later input needs a default, so
    // only trailing inputs can be left out.
    if (next <= given) {
      if (!ReadArgument(parameter, (*words)[next++], false, call, i, error)) return std::nullopt;
    } else if (parameter.defaultValue) {
      if (!ReadArgument(parameter, *parameter.defaultValue, true, call, i, error)) return std::nullopt;
    } else {
      *error = std::string(call.operation->name) + " needs its argument " + std::string(parameter.name);
      return std::nullopt;
    }
  }
  // Surplus words are caught only after every input has been read: three words for two inputs
  // reports "takes 2 arguments, not 3".
  if (given > inputs) {
    *error = std::string(call.operation->name) + " takes " + std::to_string(inputs) + " argument" +
             (inputs == 1 ? "" : "s") + ", not " + std::to_string(given);
    return std::nullopt;
  }
  return call;
}

bool ResolveCall(Call& call, PageAutomation& page, WindowHandle control, std::string* error) {
  for (std::size_t i = 0; i < call.arguments.size(); ++i) {
    if (call.operation->parameterTypes[i] == ParameterType::kWindow && call.windowIsControl) {
      call.arguments[i] = control;
    }
    if (!call.elementKeys[i]) continue;
    // A missing element ends resolution with an error; arguments before it may already have been
    // replaced.
    AutomationObject element = page.GetElementByNameOrId(*call.elementKeys[i]);
    if (element.IsEmpty()) {
      *error = std::string(call.operation->name) + ": no element named '" + ToUtf8(*call.elementKeys[i]) +
               "' in the page";
      return false;
    }
    call.arguments[i] = std::move(element);
  }
  return true;
}

}  // namespace vesperin::driver
