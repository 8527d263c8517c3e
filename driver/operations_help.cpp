/*
 * Builds the text that --help prints: a fixed preamble on call syntax and exit status, then one
 * line per named entry of PageOperationTable, in table order, listing its inputs and any result
 * type.
 */
#include "driver/operations_help.h"

#include "driver/call_line.h"

namespace vesperin::driver {

std::string OperationsHelp() {
  std::string help =
      "A call is the name of an operation followed by its inputs, split and quoted as by a shell\n"
      "('FillTextBox q \"two words\"'). Inputs in [brackets] may be left out and take the default\n"
      "shown; an element is given by its name or id, a window as control (the view's browser\n"
      "control) or a handle. Outputs are not written: each result line carries them.\n"
      "Exit status: 0 done, 1 no display, 2 a call that is wrong (unknown operation, wrong\n"
      "argument, missing element), 3 a page that did not load.\n\n"
      "Operations:\n";
  for (const PageOperation& operation : PageOperationTable()) {
    // Entries with an empty name get no line.
    if (operation.name.empty()) continue;
    help += "  " + std::string(operation.name);
    for (const OperationParameter& input : InputParameters(operation)) {
      help += ' ';
      if (input.defaultValue) {
        // An input with a default shows as [name=default]; one without shows as <name>.
        help += '[' + std::string(input.name) + '=' + std::string(*input.defaultValue) + ']';
      } else {
        help += '<' + std::string(input.name) + '>';
      }
    }
    // Operations with no result end without an arrow.
    if (operation.result != ResultType::kNone) help += " -> " + std::string(ResultTypeName(operation.result));
    help += '\n';
  }
  return help;
}

}  // namespace vesperin::driver
