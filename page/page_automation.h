// PageAutomation: drives the document shown in a browser window through its late-bound
// document object. The member functions below are the class's operations; the operation
// table (OperationTable()) lists them in their fixed order, dividers included.
//
// Conventions of every operation: nothing raises; with an unbound document every read
// yields an empty value and the operation ends with its empty result. Optional outputs are
// pointers (nullptr: not given); optional inputs have their documented default.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "automation/automation_object.h"
#include "platform/window_tree.h"
#include "text/text.h"
#include "text/text_list.h"

namespace vesperin {

using WindowList = std::vector<WindowHandle>;
using PositionList = std::vector<int32_t>;

class PageAutomation {
 public:
  PageAutomation() = default;  // unbound: `document` empty

  // --- class frame
  void Destroy();
  std::unique_ptr<PageAutomation> Copy() const;
  const AutomationObject& document() const { return document_; }

  // --- binding
  bool AttachWindow(WindowHandle window, bool attach);
  WindowHandle FindDocumentWindow(WindowHandle window);
  bool GetDocumentFromWindow(WindowHandle window, AutomationObject& document);
  bool ListDocumentWindows(WindowHandle window, WindowList& windows);

  // --- element lookup and document content
  AutomationObject GetControlByIndex(int32_t index, int32_t kind = 0);
  AutomationObject GetElementByNameOrId(TextView key);
  AutomationObject GetElementAtPoint(int32_t x, int32_t y);
  void Navigate(TextView url);
  bool FocusControlByIndex(int32_t index, int32_t kind = 0);
  Text GetPageText();
  Text GetPageHtml();
  void GetElementInfoAtPoint(int32_t x, int32_t y, Text* url = nullptr, Text* tagName = nullptr,
                             Text* innerText = nullptr, Text* name = nullptr, Text* id = nullptr,
                             Text* href = nullptr, Text* outerHTML = nullptr);
  Text GetElementInnerHtml(const AutomationObject& element);
  void WriteDocument(TextView markup);
  AutomationObject GetElementsByTagName(TextView tag);
  Text GetElementInnerText(const AutomationObject& element);
  bool SetElementInnerHtml(const AutomationObject& element, TextView text);
  bool SetElementInnerText(const AutomationObject& element, TextView text);
  bool SetElementOuterHtml(const AutomationObject& element, TextView text);
  bool SetElementOuterText(const AutomationObject& element, TextView text);
  Text GetElementOuterHtml(const AutomationObject& element);
  Text GetElementOuterText(const AutomationObject& element);
  bool SetElementValue(TextView key, TextView value);
  AutomationObject FindElementByNameOrId(TextView key = {});
  void ProbeElementsByName(TextView key);
  void ProbeElementsByNameAgain(TextView key);
  void FindSelect(Text* key = nullptr);

  // --- scripts, selection and pop-ups
  bool SetElementVisible(TextView key, bool visible);
  Text GetSelectedText(int32_t form = 0);
  void SuppressScriptDialogs();
  void LabelAllControls();
  void PasteHtmlAtSelection(TextView markup);
  Text GetDocumentProperty(TextView name, TextView argument);
  static Text ColorToHex(int32_t colour);
  void RunScript(TextView code, int32_t language = 0);
  bool FireElementEvent(const AutomationObject& element, TextView eventName);
  AutomationObject ShowPopup(int32_t x, int32_t y, int32_t width, int32_t height, TextView content,
                             std::optional<int32_t> backgroundColour = std::nullopt,
                             std::optional<int32_t> borderWidth = std::nullopt,
                             std::optional<int32_t> borderColour = std::nullopt,
                             const AutomationObject* anchor = nullptr);
  void HidePopup(const AutomationObject& popup);

  // --- links
  int32_t ListLinks(TextList* tagNames = nullptr, TextList* texts = nullptr, TextList* addresses = nullptr,
                    PositionList* positions = nullptr, TextList* ids = nullptr, TextList* markup = nullptr);
  int32_t GetLinkCount();
  bool ClickLink(TextView key);
  int32_t GetLinkIndex(TextView key);
  Text GetLinkAddressByIndex(int32_t index, bool showMessage = false);
  Text GetLinkTextByIndex(int32_t index, bool showMessage = false);

  // --- buttons
  int32_t GetButtonCount(bool markNumbers = false);
  int32_t GetButtonIndex(TextView key);
  bool ClickButton(TextView key);
  bool SetButtonIdByIndex(int32_t index, TextView id);
  bool SetButtonNameByIndex(int32_t index, TextView name);
  void GetButtonInfoByIndex(int32_t index, Text* value = nullptr, Text* name = nullptr, Text* id = nullptr,
                            Text* type = nullptr);
  int32_t ListButtons(TextList* tagNames = nullptr, TextList* values = nullptr, TextList* names = nullptr,
                      TextList* ids = nullptr, TextList* types = nullptr, TextList* outerHtmls = nullptr,
                      bool markNumbers = false);

  // --- text boxes
  bool FillTextBox(TextView key, TextView value, bool noFocus = false);
  Text GetTextBoxValue(TextView key);
  int32_t GetTextBoxCount(bool markNumbers = false);
  int32_t GetTextBoxIndex(TextView key);
  bool SetTextBoxIdByIndex(int32_t index, TextView id);
  bool SetTextBoxNameByIndex(int32_t index, TextView name);
  void GetTextBoxInfoByIndex(int32_t index, Text* value = nullptr, Text* name = nullptr, Text* id = nullptr,
                             Text* type = nullptr);
  int32_t ListTextBoxes(TextList* tagNames = nullptr, TextList* values = nullptr, TextList* names = nullptr,
                        TextList* ids = nullptr, TextList* types = nullptr, TextList* outerHtmls = nullptr,
                        bool markNumbers = false);

  // --- multi-line text boxes
  bool FillTextArea(TextView key, TextView value);
  Text GetTextAreaValue(TextView key);
  int32_t GetTextAreaCount(bool markNumbers = false);
  void GetTextAreaInfoByIndex(int32_t index, Text* value = nullptr, Text* name = nullptr, Text* id = nullptr,
                              Text* type = nullptr);
  int32_t GetTextAreaIndex(TextView key);
  int32_t ListTextAreas(TextList* tagNames = nullptr, TextList* values = nullptr, TextList* names = nullptr,
                        TextList* ids = nullptr, TextList* types = nullptr, TextList* outerHtmls = nullptr,
                        bool markNumbers = false);

  // --- radio buttons
  int32_t GetRadioCount(bool markNumbers = false);
  Text GetRadioInfoByIndex(int32_t index, Text* text = nullptr, Text* name = nullptr, Text* id = nullptr,
                           Text* state = nullptr);
  bool SetRadioValueByIndex(int32_t index, TextView value);
  bool SetRadioNameByIndex(int32_t index, TextView name);
  bool CheckRadio(TextView key);
  bool UncheckRadio(TextView key);
  int32_t ListRadios(TextList* tagNames = nullptr, TextList* names = nullptr, TextList* ids = nullptr,
                     TextList* states = nullptr, TextList* texts = nullptr, TextList* outerHtmls = nullptr,
                     bool markNumbers = false);

  // --- check boxes
  int32_t GetCheckBoxCount(bool markNumbers = false);
  Text GetCheckBoxInfoByIndex(int32_t index, Text* text = nullptr, Text* name = nullptr, Text* id = nullptr,
                              Text* state = nullptr);
  bool SetCheckBoxValueByIndex(int32_t index, TextView value);
  bool SetCheckBoxNameByIndex(int32_t index, TextView name);
  bool CheckCheckBox(TextView key);
  bool UncheckCheckBox(TextView key);
  int32_t ListCheckBoxes(TextList* tagNames = nullptr, TextList* names = nullptr, TextList* ids = nullptr,
                         TextList* states = nullptr, TextList* texts = nullptr, TextList* outerHtmls = nullptr,
                         bool markNumbers = false);

  // --- combo boxes
  int32_t GetComboCount(bool markNumbers = false);
  int32_t GetComboItemCount(int32_t comboIndex);
  Text GetComboItemText(int32_t comboIndex, int32_t itemIndex);
  bool SetComboItemText(int32_t comboIndex, int32_t itemIndex, TextView text);
  Text GetComboItemValue(int32_t comboIndex, int32_t itemIndex);
  bool SetComboItemValue(int32_t comboIndex, int32_t itemIndex, int32_t value);
  int32_t GetComboSelectedIndex(int32_t comboIndex);
  bool SelectComboItemByIndex(int32_t comboIndex, int32_t itemIndex, bool byKeyboard);
  bool SelectComboItemByText(int32_t comboIndex, TextView key);
  int32_t ListComboBoxes(TextList* tagNames = nullptr, TextList* names = nullptr, TextList* ids = nullptr,
                         TextList* optionCounts = nullptr, TextList* outerHtmls = nullptr,
                         bool markNumbers = false);

  // --- advanced buttons
  int32_t GetAdvancedButtonCount(bool markNumbers = false);
  Text GetAdvancedButtonField(TextView key, int32_t field);
  bool SetAdvancedButtonField(TextView key, TextView value, int32_t field);
  bool ClickAdvancedButton(TextView key);
  int32_t ListAdvancedButtons(TextList* tagNames = nullptr, TextList* texts = nullptr, TextList* names = nullptr,
                              TextList* ids = nullptr, TextList* types = nullptr,
                              TextList* outerHtmls = nullptr, bool markNumbers = false);

  // --- forms and frames
  bool SubmitForm(TextView key);
  int32_t GetFormIndex(TextView key);
  int32_t GetFormCount();
  Text GetFormIdByIndex(int32_t index, bool showMessage = false);
  Text GetFormNameByIndex(int32_t index, bool showMessage = false);
  AutomationObject GetFrameElement(Text& key, int32_t keyKind);
  AutomationObject GetFrame(Text& key, int32_t keyKind);
  int32_t GetFrameIndex(TextView key);
  int32_t GetFrameCount();
  Text GetFrameIdByIndex(int32_t index, bool showMessage = false);
  Text GetFrameNameByIndex(int32_t index, bool showMessage = false);

  // --- images and image buttons
  bool ClickImageButtonByIndex(int32_t index);
  void ClickImageButtonBySource(TextView fragment);
  void ListImageSources(TextList& sources);

  // A divider entry of the table: takes nothing, does nothing.
  static void Divider() {}

 private:
  AutomationObject document_;
};

// --- the operation table
// Every operation can be called by name: the table knows the kinds of its parameters and
// result (deduced from the member function itself), their names and defaults, and calls it
// with arguments given as values.

// How a parameter is passed. The outputs are written by the operation and handed back.
enum class ParameterType {
  kInteger,
  kOptionalInteger,  // may be left out (none)
  kBoolean,
  kText,
  kWindow,
  kElement,
  kOptionalElement,  // may be left out (none)
  kTextOutput,
  kTextInOut,  // handed in and written back
  kTextListOutput,
  kPositionListOutput,
  kWindowListOutput,
  kElementOutput,
};
enum class ResultType { kNone, kInteger, kBoolean, kText, kWindow, kElement, kCopy };

// An argument or a result. Empty (monostate) for an argument left out, an output not yet
// written and an operation without result.
using PageValue = std::variant<std::monostate, int32_t, bool, Text, WindowHandle, AutomationObject, TextList,
                               PositionList, WindowList>;

struct OperationOutcome {
  PageValue result;               // empty when the operation returns nothing
  std::vector<PageValue> outputs;  // one per parameter; empty for the inputs
};
// Calls the operation with one argument per parameter, each fitting its parameter
// (ArgumentFits); outputs may be left empty.
using OperationInvoker = OperationOutcome (*)(PageAutomation& page, std::span<const PageValue> arguments);

// One entry of the operation table; a divider has an empty name.
struct PageOperation {
  std::string_view name;
  std::string_view family;      // the source file that implements it
  std::string_view parameters;  // "name, name = default, ..." in the order of the C++ parameters
  std::span<const ParameterType> parameterTypes;
  ResultType result;
  OperationInvoker invoke;
};
inline constexpr std::size_t kPageOperationCount = 127;
const std::array<PageOperation, kPageOperationCount>& PageOperationTable();
// The entry of that name (exact letter case); nullptr for none, and for the empty name.
const PageOperation* FindPageOperation(std::string_view name);

// One parameter of an entry, its name and default read from the entry's parameter text.
struct OperationParameter {
  std::string_view name;
  ParameterType type;
  std::optional<std::string_view> defaultValue;  // as written: 0, false, "", none
};
std::vector<OperationParameter> OperationParameters(const PageOperation& operation);

bool IsOutput(ParameterType type);
// Whether a value may be passed for a parameter: its own kind, or empty for an output or
// an optional input.
bool ArgumentFits(ParameterType type, const PageValue& value);
// Names for people: "integer", "text", "text list (output)", ...
std::string_view ParameterTypeName(ParameterType type);
std::string_view ResultTypeName(ResultType type);

}  // namespace vesperin
