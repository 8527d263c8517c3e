// Operations whose families are not built yet: each does nothing and returns its empty
// result, so the operation table keeps its full shape. A family's file takes its
// definitions over from here as it is built.
#include <memory>

#include "page/page_automation.h"

namespace vesperin {

// radio buttons
int32_t PageAutomation::GetRadioCount(bool /*markNumbers*/) { return 0; }
Text PageAutomation::GetRadioInfoByIndex(int32_t /*index*/, Text* /*text*/, Text* /*name*/, Text* /*id*/, Text* /*state*/) { return {}; }
bool PageAutomation::SetRadioValueByIndex(int32_t /*index*/, TextView /*value*/) { return false; }
bool PageAutomation::SetRadioNameByIndex(int32_t /*index*/, TextView /*name*/) { return false; }
bool PageAutomation::CheckRadio(TextView /*key*/) { return false; }
bool PageAutomation::UncheckRadio(TextView /*key*/) { return false; }
int32_t PageAutomation::ListRadios(TextList* /*tagNames*/, TextList* /*names*/, TextList* /*ids*/, TextList* /*states*/, TextList* /*texts*/, TextList* /*outerHtmls*/, bool /*markNumbers*/) { return 0; }

// check boxes
int32_t PageAutomation::GetCheckBoxCount(bool /*markNumbers*/) { return 0; }
Text PageAutomation::GetCheckBoxInfoByIndex(int32_t /*index*/, Text* /*text*/, Text* /*name*/, Text* /*id*/, Text* /*state*/) { return {}; }
bool PageAutomation::SetCheckBoxValueByIndex(int32_t /*index*/, TextView /*value*/) { return false; }
bool PageAutomation::SetCheckBoxNameByIndex(int32_t /*index*/, TextView /*name*/) { return false; }
bool PageAutomation::CheckCheckBox(TextView /*key*/) { return false; }
bool PageAutomation::UncheckCheckBox(TextView /*key*/) { return false; }
int32_t PageAutomation::ListCheckBoxes(TextList* /*tagNames*/, TextList* /*names*/, TextList* /*ids*/, TextList* /*states*/, TextList* /*texts*/, TextList* /*outerHtmls*/, bool /*markNumbers*/) { return 0; }

// combo boxes
int32_t PageAutomation::GetComboCount(bool /*markNumbers*/) { return 0; }
int32_t PageAutomation::GetComboItemCount(int32_t /*comboIndex*/) { return 0; }
Text PageAutomation::GetComboItemText(int32_t /*comboIndex*/, int32_t /*itemIndex*/) { return {}; }
Text PageAutomation::GetComboItemValue(int32_t /*comboIndex*/, int32_t /*itemIndex*/) { return {}; }
bool PageAutomation::SetComboItemValue(int32_t /*comboIndex*/, int32_t /*itemIndex*/, int32_t /*value*/) { return false; }
int32_t PageAutomation::GetComboSelectedIndex(int32_t /*comboIndex*/) { return 0; }
bool PageAutomation::SelectComboItemByIndex(int32_t /*comboIndex*/, int32_t /*itemIndex*/, bool /*byKeyboard*/) { return false; }
bool PageAutomation::SelectComboItemByText(int32_t /*comboIndex*/, TextView /*key*/) { return false; }
int32_t PageAutomation::ListComboBoxes(TextList* /*tagNames*/, TextList* /*names*/, TextList* /*ids*/, TextList* /*optionCounts*/, TextList* /*outerHtmls*/, bool /*markNumbers*/) { return 0; }

// forms and frames
bool PageAutomation::SubmitForm(TextView /*key*/) { return false; }
int32_t PageAutomation::GetFormIndex(TextView /*key*/) { return 0; }
int32_t PageAutomation::GetFormCount() { return 0; }
Text PageAutomation::GetFormIdByIndex(int32_t /*index*/, bool /*showMessage*/) { return {}; }
Text PageAutomation::GetFormNameByIndex(int32_t /*index*/, bool /*showMessage*/) { return {}; }
AutomationObject PageAutomation::GetFrameElement(Text& /*key*/, int32_t /*keyKind*/) { return {}; }
AutomationObject PageAutomation::GetFrame(Text& /*key*/, int32_t /*keyKind*/) { return {}; }
int32_t PageAutomation::GetFrameIndex(TextView /*key*/) { return 0; }
int32_t PageAutomation::GetFrameCount() { return 0; }
Text PageAutomation::GetFrameIdByIndex(int32_t /*index*/, bool /*showMessage*/) { return {}; }
Text PageAutomation::GetFrameNameByIndex(int32_t /*index*/, bool /*showMessage*/) { return {}; }

}  // namespace vesperin
