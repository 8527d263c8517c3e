#include "page/number_labels.h"

#include "text/code_page.h"
#include "text/text_helpers.h"

namespace vesperin {
namespace {

using namespace literals;

Text KindLabel(LabelKind kind) {
  switch (kind) {
    case LabelKind::kButton: return "按钮"_cp;
    case LabelKind::kTextBox: return "文本框"_cp;
    case LabelKind::kTextArea: return "多行文本框"_cp;
    case LabelKind::kRadio: return "单选框"_cp;
    case LabelKind::kCheckBox: return "复选框"_cp;
    case LabelKind::kCombo: return "组合框"_cp;
    case LabelKind::kAdvancedButton: return "高级按钮"_cp;
  }
  return {};
}

}  // namespace

Text NumberLabel(LabelKind kind, int32_t number) { return ConcatText({KindLabel(kind), IntegerToText(number)}); }

}  // namespace vesperin
