// The controls of the main window, named as on the window's form.
#pragma once

namespace vesperin {

enum class Control {
  分组框1,
  编辑框_采集,
  时钟1,
  分组框2,
  编辑框_踩空间,
  标签1,
  编辑框_地址,
  按钮_浏览,
  按钮_踩空间,
  按钮_帮助,
  标签2,
  时钟2,
  互联网浏览器,
  状态条,
};

}  // namespace vesperin
