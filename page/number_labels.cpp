/*
 * Builds a control's numbered label by joining its kind's code-page label with the number in
 * decimal. kImageButton gets an empty label, so for example number 4 yields just "4".
 */
#include "page/number_labels.h"

#include "text/code_page.h"
#include "text/text_helpers.h"

namespace vesperin {
namespace {

using namespace literals;

Text KindLabel(ControlKind kind) {
  switch (kind) {
    case ControlKind::kButton: return "按钮"_cp;
    case ControlKind::kTextBox: return "文本框"_cp;
    case ControlKind::kTextArea: return "多行文本框"_cp;
    case ControlKind::kRadio: return "单选框"_cp;
    case ControlKind::kCheckBox: return "复选框"_cp;
    case ControlKind::kCombo: return "组合框"_cp;
    case ControlKind::kAdvancedButton: return "高级按钮"_cp;
    case ControlKind::kImageButton: return {};
  }
  return {};
}

}  // namespace

Text NumberLabel(ControlKind kind, int32_t number) { return ConcatText({KindLabel(kind), IntegerToText(number)}); }

}  // namespace vesperin
