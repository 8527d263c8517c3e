// Forms and frames on real fixture pages: forms submitted to a loopback server that records
// what arrives; frames of the same origin, nested, and of another origin (the same server
// under another host name). Each test runs with the walk's read-ahead on and off.
#include <gtest/gtest.h>

#include <string>

#include "computed_in_page.h"
#include "message_box_recorder.h"
#include "page/collection_walk.h"
#include "page_test.h"
#include "platform/message_queue.h"
#include "recording_server.h"
#include "text/code_page.h"
#include "text/text_helpers.h"

namespace vesperin::testing {
namespace {

using namespace literals;

class FormsAndFrames : public PageTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    SetReadAhead(GetParam());
  }
  void TearDown() override { SetReadAhead(true); }

  // The markup with every "SERVER" replaced by the server's address, "OTHER" by the same
  // server under another origin.
  std::string WithServer(std::string page) {
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"SERVER", server_.Url("")},
                                   std::pair<std::string, std::string>{"OTHER", server_.Url("", "localhost")}}) {
      for (std::size_t at = page.find(from); at != std::string::npos; at = page.find(from, at + to.size())) {
        page.replace(at, from.size(), to);
      }
    }
    return page;
  }

  bool WaitForRequests(const std::string& prefix, std::size_t count) {
    return browser_->RunUntil([&] { return server_.RequestsTo(prefix).size() >= count; });
  }

  RecordingServer server_{{{"/other", "<html><body><p>another origin</p></body></html>"}}};
};

constexpr const char* kFormsPage = R"(<!DOCTYPE html><html><head><title></title></head><body>
<form name="2" id="f1" action="SERVER/submit1" method="get"><input name="a" value="1"><input name="b" value="二"></form>
<form name="second" id="Form2" action="SERVER/submit2" method="post"><input name="c" value="3"></form>
<form name="cancels" id="third" action="SERVER/submit3"
      onsubmit="fetch('SERVER/handler-ran'); return false;"><input name="d" value="4"></form>
</body></html>)";

TEST_P(FormsAndFrames, SubmitFormSendsTheFormItsKeyFinds) {
  struct Case {
    const char* key;
    const char* request;  // the request the server sees, "" when nothing is submitted
  };
  const Case cases[] = {
      {"0", ""},
      {"abc", ""},
      {"", ""},                   // every form has a name and an id
      {"4", ""},                  // no fourth form
      {"-1", ""},                 //
      {"f1 ", ""},                // byte-exact
      {"2", "GET /submit1?a=1&b=%E4%BA%8C"},  // the first form's name before the second's position
      {"2.9", "POST /submit2 c=3"},           // the integer part as the position
      {"Form2", "POST /submit2 c=3"},         // by id
      {"second", "POST /submit2 c=3"},        // by name
      // submit() sends the form without running its submit handler, which would cancel it
      {"third", "GET /submit3?d=4"},
  };
  std::size_t submitted = 0;
  for (const Case& c : cases) {
    Show(WithServer(kFormsPage));
    const bool sends = *c.request != '\0';
    EXPECT_EQ(page_.SubmitForm(c.key), sends) << c.key;
    if (!sends) continue;
    ++submitted;
    ASSERT_TRUE(WaitForRequests("/submit", submitted)) << c.key;
    const RecordedRequest seen = server_.RequestsTo("/submit").back();
    const std::string line = seen.method + " " + seen.target + (seen.body.empty() ? "" : " " + seen.body);
    EXPECT_EQ(line, c.request) << c.key;
    browser_->WaitForLoad();
  }
  EXPECT_EQ(server_.RequestsTo("/submit").size(), submitted);
  EXPECT_TRUE(server_.RequestsTo("/handler-ran").empty());
}

TEST_P(FormsAndFrames, AControlNamedSubmitDoesNotStopTheSubmission) {
  Show(WithServer(R"(<!DOCTYPE html><html><body>
<form name="f" action="SERVER/shadowed"><input name="submit" value="1"><input name="e" value="5"></form>
</body></html>)"));
  EXPECT_TRUE(page_.SubmitForm("f"));
  ASSERT_TRUE(WaitForRequests("/shadowed", 1));
  EXPECT_EQ(server_.RequestsTo("/shadowed")[0].target, "/shadowed?submit=1&e=5");
  browser_->WaitForLoad();
}

TEST_P(FormsAndFrames, FormIndexCountAndMembersByPosition) {
  Show(WithServer(kFormsPage));
  EXPECT_EQ(page_.GetFormCount(), 3);
  EXPECT_EQ(IntegerToText(page_.GetFormCount()), ComputedInPage(page_, Document(), "document.forms.length"));
  struct Case {
    const char* key;
    int32_t index;
  };
  const Case cases[] = {{"2", 1}, {"f1", 1}, {"Form2", 2}, {"form2", 0}, {"third", 3}, {"cancels", 3},
                        {"3", 0}, {"", 0},   {"second", 2}};
  for (const Case& c : cases) EXPECT_EQ(page_.GetFormIndex(c.key), c.index) << c.key;

  MessageBoxRecorder boxes;
  EXPECT_EQ(page_.GetFormIdByIndex(3), "third");
  EXPECT_EQ(page_.GetFormNameByIndex(1, true), "2");
  for (int32_t index : {0, -1, INT32_MIN}) {
    EXPECT_EQ(page_.GetFormIdByIndex(index, true), "") << index;
    EXPECT_EQ(page_.GetFormNameByIndex(index, true), "") << index;
  }
  EXPECT_EQ(page_.GetFormIdByIndex(4), "");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(page_.GetFormNameByIndex(4, true), "");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "共有表单数目：3 个！你输入的索引超出范围！"_cp);
  EXPECT_EQ(boxes.shown[0].caption, "★Quillet★提醒你！http://vesperin.example.org"_cp);
  EXPECT_EQ(boxes.shown[0].style, 16u);
  EXPECT_EQ(page_.GetFormIdByIndex(INT32_MAX, true), "");
  EXPECT_EQ(boxes.shown.size(), 2u);
}

constexpr const char* kFramesPage = R"(<!DOCTYPE html><html><head><title></title></head><body>
<iframe name="Alpha" id="FrameOne" srcdoc="<p>one</p>"></iframe>
<iframe name="beta" id="two" srcdoc="<iframe name='inner' id='innerFrame' srcdoc='<p>inner</p>'></iframe>"></iframe>
<iframe name="gamma" id="cross" src="OTHER/other"></iframe>
</body></html>)";

TEST_P(FormsAndFrames, FramesByNameIdAndPositionWithTheKeyLowerCasedInPlace) {
  Show(WithServer(kFramesPage));
  EXPECT_EQ(page_.GetFrameCount(), 3);  // the frame inside the second is not the page's
  EXPECT_EQ(IntegerToText(page_.GetFrameCount()), ComputedInPage(page_, Document(), "window.frames.length"));
  struct Case {
    const char* key;
    int32_t keyKind;
    const char* lowered;
    const char* frameId;  // id of the frame element found, "" for none
  };
  const Case cases[] = {
      {"ALPHA", 0, "alpha", "FrameOne"},  // letter case ignored on both sides
      {"Beta", 0, "beta", "two"},
      {"gamma", 0, "gamma", "cross"},     // another origin: found from the page's side
      {"inner", 0, "inner", ""},          // a frame of a frame is not the page's
      {"FRAMEONE", 1, "frameone", "FrameOne"},
      {"two", 1, "two", "two"},
      {"beta", 1, "beta", ""},            // a name is no id
      {"1", 2, "1", "FrameOne"},
      {"3", 2, "3", "cross"},
      {"2.9", 2, "2.9", "two"},           // the integer part
      {"0", 2, "0", ""},
      {"4", 2, "4", ""},
      {"-1", 2, "-1", ""},
      {"X", 2, "x", ""},
      {"Alpha", 3, "alpha", ""},          // no such key kind
      {"Alpha", -1, "alpha", ""},
  };
  for (const Case& c : cases) {
    Text key = c.key;
    AutomationObject frame = page_.GetFrame(key, c.keyKind);
    EXPECT_EQ(key, c.lowered) << c.key;
    EXPECT_EQ(frame.IsEmpty(), *c.frameId == '\0') << c.key << " " << c.keyKind;
    key = c.key;
    AutomationObject element = page_.GetFrameElement(key, c.keyKind);
    EXPECT_EQ(key, c.lowered) << c.key;
    EXPECT_EQ(GetTextProperty(element, "id"), c.frameId) << c.key << " " << c.keyKind;
    if (!element.IsEmpty()) {
      EXPECT_EQ(GetTextProperty(element, "tagName"), "IFRAME");
    }
  }

  // A frame of another origin: its window answers for itself, its document reads empty.
  Text gamma = "gamma";
  AutomationObject cross = page_.GetFrame(gamma, 0);
  ASSERT_FALSE(cross.IsEmpty());
  EXPECT_TRUE(GetObjectProperty(cross, "document").IsEmpty());
  EXPECT_EQ(GetTextProperty(cross, "name"), "gamma");
  // A frame of the same origin: its document, and its own frame inside.
  Text beta = "beta";
  AutomationObject second = page_.GetFrame(beta, 0);
  AutomationObject secondDocument = GetObjectProperty(second, "document");
  ASSERT_FALSE(secondDocument.IsEmpty());
  EXPECT_EQ(GetNumberProperty(GetObjectProperty(secondDocument, "frames"), "length"), 1.0);
}

TEST_P(FormsAndFrames, FrameIndexCountAndMembersByPosition) {
  Show(WithServer(kFramesPage));
  struct Case {
    const char* key;
    int32_t index;
  };
  // Name, then ID, byte-exact; no position.
  const Case cases[] = {{"Alpha", 1}, {"alpha", 0}, {"FrameOne", 1}, {"two", 2}, {"beta", 2},
                        {"cross", 3}, {"gamma", 3}, {"inner", 0},    {"1", 0},   {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(page_.GetFrameIndex(c.key), c.index) << c.key;

  MessageBoxRecorder boxes;
  EXPECT_EQ(page_.GetFrameNameByIndex(1), "Alpha");
  EXPECT_EQ(page_.GetFrameIdByIndex(2, true), "two");
  EXPECT_EQ(page_.GetFrameIdByIndex(3), "cross");  // another origin
  EXPECT_EQ(page_.GetFrameNameByIndex(3), "gamma");
  EXPECT_EQ(page_.GetFrameNameByIndex(0, true), "");
  EXPECT_EQ(page_.GetFrameIdByIndex(-2, true), "");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(page_.GetFrameNameByIndex(4, true), "");
  EXPECT_EQ(page_.GetFrameIdByIndex(4, false), "");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "共有框架数目：3 个！你输入的索引超出范围！"_cp);
}

TEST_P(FormsAndFrames, AFrameThatNavigatesWhileItIsWalked) {
  Show(WithServer(kFramesPage));
  // Runs in the walk's first pump step: the first frame goes to another origin.
  const std::string moved = server_.Url("/moved");
  PostMessageToQueue([&] {
    Text alpha = "alpha";
    CallMethod(page_.GetFrame(alpha, 0), "navigate", {Text(moved)});
  });
  EXPECT_EQ(page_.GetFrameIndex("cross"), 3);
  ASSERT_TRUE(WaitForRequests("/moved", 1));
  Text alpha = "alpha";
  AutomationObject first = page_.GetFrame(alpha, 0);
  // Once the frame shows the other origin's page, its name and id still come from the page's side.
  ASSERT_TRUE(browser_->RunUntil([&] { return GetObjectProperty(first, "document").IsEmpty(); }));
  EXPECT_EQ(page_.GetFrameCount(), 3);
  EXPECT_EQ(page_.GetFrameNameByIndex(1), "Alpha");
  EXPECT_EQ(page_.GetFrameIdByIndex(1), "FrameOne");
  EXPECT_EQ(page_.GetFrameIndex("FrameOne"), 1);
}

TEST_P(FormsAndFrames, APageWithoutFormsOrFrames) {
  Show("<!DOCTYPE html><html><body><p>nothing</p><input name=\"2\"></body></html>");
  MessageBoxRecorder boxes;
  EXPECT_EQ(page_.GetFormCount(), 0);
  EXPECT_EQ(page_.GetFrameCount(), 0);
  EXPECT_FALSE(page_.SubmitForm("1"));
  EXPECT_FALSE(page_.SubmitForm(""));
  EXPECT_EQ(page_.GetFormIndex(""), 0);
  EXPECT_EQ(page_.GetFrameIndex(""), 0);
  for (int32_t keyKind : {0, 1, 2}) {
    Text key = "1";
    EXPECT_TRUE(page_.GetFrame(key, keyKind).IsEmpty());
    EXPECT_TRUE(page_.GetFrameElement(key, keyKind).IsEmpty());
  }
  EXPECT_EQ(page_.GetFormNameByIndex(1, true), "");
  EXPECT_EQ(page_.GetFrameNameByIndex(1, true), "");
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text, "共有表单数目：0 个！你输入的索引超出范围！"_cp);
  EXPECT_EQ(boxes.shown[1].text, "共有框架数目：0 个！你输入的索引超出范围！"_cp);
}

INSTANTIATE_TEST_SUITE_P(Walks, FormsAndFrames, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& run) {
                           return run.param ? "ReadAhead" : "LiveReads";
                         });

}  // namespace
}  // namespace vesperin::testing
