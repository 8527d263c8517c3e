/*
 * Builds an HTML reference page of the operation table. There is one row per table entry, in table
 * order and numbered from 1. Each operation's inputs and outputs are listed from its parameters,
 * and every piece of text taken from the table is escaped.
 */
#include "driver/operation_reference.h"

#include "page/page_automation.h"

namespace vesperin::driver {
namespace {

// Escapes the characters that matter in element text and double-quoted attributes; every attribute
// this page writes uses double quotes.
std::string Escape(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string ParameterItem(const OperationParameter& parameter) {
  std::string item = "<li><code>" + Escape(parameter.name) + "</code> " + Escape(ParameterTypeName(parameter.type));
  // The default is shown as the table writes it, so an empty-text default appears as "".
  if (parameter.defaultValue) item += ", default <code>" + Escape(*parameter.defaultValue) + "</code>";
  return item + "</li>";
}

}  // namespace

std::string OperationReferenceHtml() {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
      "<title>PageAutomation: the operation table</title>\n"
      "<style>body{font-family:sans-serif}table{border-collapse:collapse}"
      "td,th{border:1px solid #aaa;padding:2px 6px;vertical-align:top}ul{margin:0;padding-left:1.2em}"
      "tr.divider td{background:#eee}</style></head><body>\n"
      "<h1>PageAutomation: the operation table</h1>\n"
      "<p>Every entry of the table in its fixed order, dividers included. Inputs are passed in the order shown; "
      "an input with a default may be left out. Outputs are written by the operation (in C++ an optional output is "
      "a pointer, nullptr when not wanted). No operation raises: with no document bound, every read is empty and "
      "the result is its empty value. The command-line driver <code>vesperin-page</code> calls them by these "
      "names.</p>\n"
      "<table>\n<tr><th>#</th><th>operation</th><th>family</th><th>inputs</th><th>outputs</th><th>result</th></tr>\n";
  int number = 0;
  for (const PageOperation& operation : PageOperationTable()) {
    ++number;
    const std::string position = std::to_string(number);
    // An entry with an empty name is a divider: it still takes a number, so positions match the
    // table.
    if (operation.name.empty()) {
      html += "<tr class=\"divider\" id=\"entry-" + position + "\"><td>" + position +
              "</td><td colspan=\"5\">(divider: takes nothing, does nothing)</td></tr>\n";
      continue;
    }
    std::string inputs;
    std::string outputs;
    for (const OperationParameter& parameter : OperationParameters(operation)) {
      const bool output = IsOutput(parameter.type);
      // A text in-out parameter is listed under both inputs and outputs.
      if (!output || parameter.type == ParameterType::kTextInOut) inputs += ParameterItem(parameter);
      if (output) outputs += ParameterItem(parameter);
    }
    // The operation's name doubles as the row id, so a row can be linked by name; dividers use
    // "entry-N" ids instead.
    html += "<tr class=\"operation\" id=\"" + Escape(operation.name) + "\"><td>" + position + "</td><td><code>" +
            Escape(operation.name) + "</code></td><td>" + Escape(operation.family) + "</td><td>" +
            (inputs.empty() ? "none" : "<ul>" + inputs + "</ul>") + "</td><td>" +
            (outputs.empty() ? "none" : "<ul>" + outputs + "</ul>") + "</td><td>" +
            Escape(ResultTypeName(operation.result)) + "</td></tr>\n";
  }
  html += "</table>\n</body></html>\n";
  return html;
}

}  // namespace vesperin::driver
