// A test fixture: a fixture page loaded into the program's one view, a bridge over the
// view and the page's document as an automation object.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "browser/dom_bridge.h"
#include "automation/late_bound.h"
#include "page_host.h"

namespace vesperin::testing {

class BridgeTest : public ::testing::Test {
 protected:
  PageHost& host() { return PageHost::Instance(); }

  // Loads the page, makes a fresh bridge and takes the document.
  void Open(std::string_view html, const char* baseUri = "http://127.0.0.1/") {
    document_.Clear();
    bridge_.reset();
    ASSERT_TRUE(host().Load(html, baseUri));
    bridge_ = std::make_unique<DomBridge>(host().view());
    document_ = MakeDocumentObject(*bridge_);
    ASSERT_FALSE(document_.IsEmpty());
  }

  AutomationObject ById(std::string_view id) { return CallObjectMethod(document_, "getElementById", {Variant(id)}); }
  AutomationObject Window() { return GetObjectProperty(document_, "parentWindow"); }
  std::string PageEval(std::string_view script) { return host().PageEval(script); }

  std::unique_ptr<DomBridge> bridge_;
  AutomationObject document_;
};

}  // namespace vesperin::testing
