// Pages that try to break or reach the bridge: replaced built-ins and prototypes,
// getters that throw, forged page-complete reports, endless scripts.
#include <string>
#include <vector>

#include "browser/frame_load_reporter.h"
#include "bridge_fixture.h"

namespace vesperin::testing {
namespace {

// Named like the bridge's entry point, so that window.__vesperinBridge is this element
// in every world until the bridge defines its own.
constexpr const char* kHostilePage = R"html(<html><head><title>hostile</title></head><body>
<div id="__vesperinBridge"></div>
<input id="victim" name="real" value="real value" onclick="window.clicked = 1">
<input id="other" type="checkbox">
<iframe id="frame" srcdoc="<script>try { window.webkit.messageHandlers.frameLoaded.postMessage('http://forged/frame'); } catch (e) {}</script>"></iframe>
<script>
(() => {
  const names = Object.getOwnPropertyNames;
  const includes = Array.prototype.includes;
  const apply = Reflect.apply;
  // What the page can see, kept before everything is broken.
  const channel = () => window.webkit && window.webkit.messageHandlers.frameLoaded;
  window.probe = () => apply(includes, names(window), ['__vesperinBridge']) + ',' + typeof channel();
  try { window.webkit.messageHandlers.frameLoaded.postMessage('http://forged/top'); } catch (e) {}

  const boom = () => { throw new Error('hostile'); };
  const poison = (prototype) => {
    for (const key of Reflect.ownKeys(prototype)) {
      if (key === 'constructor') continue;
      try { Object.defineProperty(prototype, key, { get: boom, set: boom, configurable: true }); } catch (e) {}
    }
  };
  Object.defineProperty(document.getElementById('victim'), 'name', { get: boom });
  JSON.parse = JSON.stringify = boom;
  for (const prototype of [EventTarget.prototype, Node.prototype, Element.prototype, HTMLElement.prototype,
                           HTMLInputElement.prototype, Document.prototype, HTMLCollection.prototype,
                           NodeList.prototype, Window.prototype, Array.prototype, Map.prototype,
                           String.prototype, Function.prototype]) {
    poison(prototype);
  }
  Object.getOwnPropertyDescriptor = Object.getOwnPropertyNames = Object.defineProperty = boom;
  Reflect.apply = Reflect.get = Reflect.set = Reflect.has = boom;
  poison(Object.prototype);
})();
</script>
</body></html>)html";

class HostilePageTest : public BridgeTest {};

TEST_F(HostilePageTest, ReplacedBuiltInsAndThrowingGettersChangeNothing) {
  std::vector<std::string> reports;
  FrameLoadReporter reporter(webkit_web_view_get_user_content_manager(host().view()),
                             [&](const std::string& address) { reports.push_back(address); });
  Open(kHostilePage);

  const AutomationObject inputs = CallObjectMethod(document_, "getElementsByTagName", {Variant("input")});
  ASSERT_EQ(GetNumberProperty(inputs, "length"), 2);
  const AutomationObject victim = CallObjectMethod(inputs, "item", {Variant(0.0)});
  EXPECT_EQ(GetTextProperty(victim, "name"), "real");
  EXPECT_EQ(GetTextProperty(victim, "ID"), "victim");
  EXPECT_EQ(GetTextProperty(victim, "value"), "real value");
  EXPECT_EQ(GetTextProperty(victim, "type"), "text");
  EXPECT_TRUE(SetProperty(victim, "value", Variant("changed")));
  EXPECT_EQ(GetTextProperty(ById("victim"), "value"), "changed");
  EXPECT_EQ(GetTextProperty(CallObjectMethod(document_, "getElementsByName", {Variant("real")}), "length"), "1");
  EXPECT_TRUE(CallBoolMethod(victim, "FireEvent", {Variant("onclick")}));
  EXPECT_TRUE(SetProperty(CallObjectMethod(inputs, "item", {Variant(1.0)}), "checked", Variant(true)));
  EXPECT_EQ(GetNumberProperty(ById("other"), "checked"), -1);

  // The bridge's own JSON, not the page's.
  const AutomationObject json = GetObjectProperty(Window(), "JSON");
  EXPECT_EQ(GetNumberProperty(CallObjectMethod(json, "parse", {Variant(R"({"a": 7})")}), "a"), 7);

  // Supplied members work on such a page too.
  const AutomationObject popup = CallObjectMethod(Window(), "createPopup");
  CallMethod(popup, "show", {Variant(1), Variant(1), Variant(20), Variant(20)});
  EXPECT_EQ(GetNumberProperty(popup, "isOpen"), -1);
  CallMethod(popup, "hide");
  EXPECT_EQ(GetNumberProperty(popup, "isOpen"), 0);
  EXPECT_EQ(GetNumberProperty(GetObjectProperty(document_, "frames"), "length"), 1);

  // The page sees neither the bridge's entry point nor the reporter's channel, and its
  // forged reports went nowhere.
  EXPECT_EQ(PageEval("probe()"), "\"false,undefined\"");
  // The frame's true report came (the reporter was listening).
  ASSERT_FALSE(reports.empty());
  for (const std::string& address : reports) EXPECT_EQ(address, "about:srcdoc");
}

TEST_F(HostilePageTest, AnEndlessScriptCostsOneBoundAndNeverHangs) {
  Open(R"html(<html><body><button id="loop" onclick="for (;;) {}">loop</button><p id="p">p</p></body></html>)html");
  const AutomationObject paragraph = ById("p");
  CallMethod(ById("loop"), "click");
  EXPECT_FALSE(LastCallSucceeded());
  // The page's thread is still in the loop: further calls fail at once with empty values.
  EXPECT_EQ(GetTextProperty(paragraph, "innerText"), "");
  EXPECT_FALSE(LastCallSucceeded());
  EXPECT_TRUE(MakeDocumentObject(*bridge_).IsEmpty());
  EXPECT_FALSE(SetProperty(paragraph, "innerText", Variant("x")));

  // A page whose timer starts looping after it has loaded.
  webkit_web_view_terminate_web_process(host().view());
  Open("<html><head><title>t</title></head></html>");
  CallMethod(Window(), "execScript", {Variant("setTimeout(() => { for (;;) {} }, 0);")});
  PageHost::Spin(100);
  EXPECT_EQ(GetTextProperty(document_, "title"), "");
  EXPECT_FALSE(LastCallSucceeded());
  EXPECT_TRUE(MakeDocumentObject(*bridge_).IsEmpty());

  // Once the page is replaced the bridge answers again.
  webkit_web_view_terminate_web_process(host().view());
  ASSERT_TRUE(host().Load("<html><head><title>back</title></head></html>"));
  const AutomationObject document = MakeDocumentObject(*bridge_);
  ASSERT_FALSE(document.IsEmpty());
  EXPECT_EQ(GetTextProperty(document, "title"), "back");
}

}  // namespace
}  // namespace vesperin::testing
