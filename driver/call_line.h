// One call of the driver: an operation of the table by its name and its input arguments,
// written as on a shell command line ("FillTextBox q 'two words'"). Outputs are not written:
// they are handed back. Trailing inputs with a default may be left out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "page/page_automation.h"

namespace vesperin::driver {

struct Call {
  const PageOperation* operation = nullptr;
  // One per parameter: the value, empty for the outputs and for elements (found when the
  // call runs, from elementKeys) and for optional inputs left out.
  std::vector<PageValue> arguments;
  std::vector<std::optional<Text>> elementKeys;  // name or id of an element argument
  bool windowIsControl = false;                   // a window argument written "control"
};

// The inputs of an operation in the order they are written: every parameter but the outputs
// (a text both handed in and written back is an input).
std::vector<OperationParameter> InputParameters(const PageOperation& operation);

// Reads a call; on a fault, nullopt and the reason in *error.
std::optional<Call> ParseCall(std::string_view line, std::string* error);

// Fills in the elements and windows that only the page knows; false with the reason when an
// element named in the call is not in the page.
bool ResolveCall(Call& call, PageAutomation& page, WindowHandle control, std::string* error);

}  // namespace vesperin::driver
