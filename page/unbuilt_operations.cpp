// Operations whose families are not built yet: each does nothing and returns its empty
// result, so the operation table keeps its full shape. A family's file takes its
// definitions over from here as it is built.
#include <memory>

#include "page/page_automation.h"

namespace vesperin {

// buttons
int32_t PageAutomation::GetButtonCount(bool /*markNumbers*/) { return 0; }
int32_t PageAutomation::GetButtonIndex(TextView /*key*/) { return 0; }
bool PageAutomation::ClickButton(TextView /*key*/) { return false; }
bool PageAutomation::SetButtonIdByIndex(int32_t /*index*/, TextView /*id*/) { return false; }
bool PageAutomation::SetButtonNameByIndex(int32_t /*index*/, TextView /*name*/) { return false; }
void PageAutomation::GetButtonInfoByIndex(int32_t /*index*/, Text* /*value*/, Text* /*name*/, Text* /*id*/, Text* /*type*/) { }
int32_t PageAutomation::ListButtons(TextList* /*tagNames*/, TextList* /*values*/, TextList* /*names*/, TextList* /*ids*/, TextList* /*types*/, TextList* /*outerHtmls*/, bool /*markNumbers*/) { return 0; }

// text boxes
bool PageAutomation::FillTextBox(TextView /*key*/, TextView /*value*/, bool /*noFocus*/) { return false; }
Text PageAutomation::GetTextBoxValue(TextView /*key*/) { return {}; }
int32_t PageAutomation::GetTextBoxCount(bool /*markNumbers*/) { return 0; }
int32_t PageAutomation::GetTextBoxIndex(TextView /*key*/) { return 0; }
bool PageAutomation::SetTextBoxIdByIndex(int32_t /*index*/, TextView /*id*/) { return false; }
bool PageAutomation::SetTextBoxNameByIndex(int32_t /*index*/, TextView /*name*/) { return false; }
void PageAutomation::GetTextBoxInfoByIndex(int32_t /*index*/, Text* /*value*/, Text* /*name*/, Text* /*id*/, Text* /*type*/) { }
int32_t PageAutomation::ListTextBoxes(TextList* /*tagNames*/, TextList* /*values*/, TextList* /*names*/, TextList* /*ids*/, TextList* /*types*/, TextList* /*outerHtmls*/, bool /*markNumbers*/) { return 0; }

// multi-line text boxes
bool PageAutomation::FillTextArea(TextView /*key*/, TextView /*value*/) { return false; }
Text PageAutomation::GetTextAreaValue(TextView /*key*/) { return {}; }
int32_t PageAutomation::GetTextAreaCount(bool /*markNumbers*/) { return 0; }
void PageAutomation::GetTextAreaInfoByIndex(int32_t /*index*/, Text* /*value*/, Text* /*name*/, Text* /*id*/, Text* /*type*/) { }
int32_t PageAutomation::GetTextAreaIndex(TextView /*key*/) { return 0; }
int32_t PageAutomation::ListTextAreas(TextList* /*tagNames*/, TextList* /*values*/, TextList* /*names*/, TextList* /*ids*/, TextList* /*types*/, TextList* /*outerHtmls*/, bool /*markNumbers*/) { return 0; }

// advanced buttons
Text PageAutomation::GetAdvancedButtonField(TextView /*key*/, int32_t /*field*/) { return {}; }
bool PageAutomation::SetAdvancedButtonField(TextView /*key*/, TextView /*value*/, int32_t /*field*/) { return false; }
bool PageAutomation::ClickAdvancedButton(TextView /*key*/) { return false; }
int32_t PageAutomation::ListAdvancedButtons(TextList* /*tagNames*/, TextList* /*texts*/, TextList* /*names*/, TextList* /*ids*/, TextList* /*types*/, TextList* /*outerHtmls*/, bool /*markNumbers*/) { return 0; }

}  // namespace vesperin
