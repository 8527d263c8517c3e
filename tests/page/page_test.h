// Base of the tests on a real page: shows a fixture page in the program's one browser and
// binds a PageAutomation to it through the browser control's window.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "automation/late_bound.h"
#include "page/page_automation.h"
#include "test_browser.h"

namespace vesperin::testing {

class PageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_ = TestBrowser::Get();
    if (browser_ == nullptr) GTEST_FAIL() << "no display: run under xvfb-run";
  }

  // Shows html (UTF-8) and binds page_ to it.
  void Show(std::string_view html) {
    ASSERT_TRUE(browser_->Load(html));
    ASSERT_TRUE(page_.AttachWindow(browser_->control(), true));
  }

  const AutomationObject& Document() const { return page_.document(); }
  AutomationObject ById(TextView id) const { return CallObjectMethod(Document(), "getElementById", {id}); }
  Text Read(TextView id, std::string_view member) const { return GetTextProperty(ById(id), member); }
  // Fixture pages record what their handlers saw in the title.
  Text Title() const { return GetTextProperty(Document(), "title"); }
  void ClearTitle() const { SetProperty(Document(), "title", ""); }

  TestBrowser* browser_ = nullptr;
  PageAutomation page_;
};

}  // namespace vesperin::testing
