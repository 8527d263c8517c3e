// Walks that read many elements ahead in one request: the library's results are those of a
// walk of single reads, what was read ahead is dropped when a pump step ran a handler that
// changed the page, and a page that navigates or hangs in the middle of a walk ends it
// cleanly with empty values, never stale ones.
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "automation/dispatch.h"
#include "automation/item_reader.h"
#include "automation/late_bound.h"
#include "page/collection_walk.h"
#include "page_host.h"
#include "page_test.h"
#include "platform/message_queue.h"
#include "text/code_page.h"
#include "text/text_helpers.h"
#include "text_lists.h"

namespace vesperin::testing {
namespace {

using namespace literals;

Text Joined(const TextList& list) {
  Text joined;
  for (int32_t i = 1; i <= list.Count(); ++i) joined += (i > 1 ? "|" : "") + list.Item(i);
  return joined;
}

// Every kind of control in mixed letter case, links, images, CITE elements with and without
// element children, a select with no options, values of odd shapes, a form whose control
// named "Type" is its own member of that name.
constexpr const char* kMixedPage = R"html(<html><body>
<form name="f"><input type="TEXT" name="t1" value="v1"><input type="radio" name="r1" value="rv" checked>
<input type="Checkbox" name="c1" id="cid"><input type="submit" value="Go"><button name="b1">Press</button>
<input type="image" src="/img/a.png" onclick="document.title = 'image'"><select name="s1"><option>one<option>two</select>
<select name="empty"></select><select multiple name="m"><option>x</select><textarea name="ta">text</textarea>
<input type="password" name="pw"><input type="file" name="up"><input type="number" id="num" value="">
<input type="text" name="Type" value="named type">
</form>
<a href="/one" id="a1">第一</a><a href="/two">two</a><a name="anchor">no address</a><a href="/one">again</a>
<img src="/img/a.png"><img src="/img/b.png"><img src="/img/a.png"><img>
<cite>plain</cite><cite><b>bold</b> inside</cite><p tabindex="3" style="color:red" title="中文">p</p>
</body></html>)html";

// Reads members of every element with reading ahead on or off.
std::vector<Text> ReadEverything(const AutomationObject& document, bool readAhead) {
  SetReadAhead(readAhead);
  static constexpr CollectionSource kAll[] = {Tag("*")};
  // Texts, numbers (NaN among them), booleans, objects, members that are missing, a position
  // (a form's first control, a select's first option).
  static constexpr std::string_view kReads[] = {"tagName", "type",  "value",   "checked",       "tabIndex",
                                                "style",   "title", "nothing", "valueAsNumber", "ID", "0"};
  const WalkPlan plan{.sources = kAll, .filter = std::nullopt, .reads = kReads};
  std::vector<Text> read;
  Walk(document, plan, [&](ElementVisit& visit) {
    for (std::string_view member : kReads) read.push_back(visit.Read(member));
    return Visit::kGoOn;
  });
  SetReadAhead(true);
  return read;
}

class ReadAhead : public PageTest {
 protected:
  void TearDown() override { SetReadAhead(true); }

  // The page's state after a writing operation, as the page itself describes it.
  std::string PageState() {
    return PageHost::Instance().PageEval(
        "[...document.querySelectorAll('*')].map(e => [e.tagName, e.name, e.id, e.value, e.innerText].join('|'))"
        ".join('\\n')");
  }
};

TEST_F(ReadAhead, ReadsEqualSingleReadsForEveryShapeOfValue) {
  Show(kMixedPage);
  const std::vector<Text> single = ReadEverything(Document(), false);
  const std::vector<Text> ahead = ReadEverything(Document(), true);
  ASSERT_GT(single.size(), 100u);
  EXPECT_EQ(ahead, single);
}

TEST_F(ReadAhead, WalkingOperationsGiveTheSameResultsEitherWay) {
  auto results = [&](bool readAhead) {
    Show(kMixedPage);
    SetReadAhead(readAhead);
    std::vector<Text> out;
    for (int32_t kind = 0; kind <= 6; ++kind) {
      for (int32_t index : {1, 2, 3}) out.push_back(GetTextProperty(page_.GetControlByIndex(index, kind), "outerHTML"));
    }
    TextList tags, texts, hrefs, ids, markup;
    PositionList positions;
    out.push_back(IntegerToText(page_.ListLinks(&tags, &texts, &hrefs, &positions, &ids, &markup)));
    for (const TextList* list : {&tags, &texts, &hrefs, &ids, &markup}) out.push_back(Joined(*list));
    for (int32_t p : positions) out.push_back(IntegerToText(p));
    for (TextView key : {"two"_cp, "http://127.0.0.1:9/one"_cp, "第一"_cp, ""_cp, "3"_cp}) {
      out.push_back(IntegerToText(page_.GetLinkIndex(key)));
    }
    TextList sources;
    page_.ListImageSources(sources);
    out.push_back(Joined(sources));
    out.push_back(IntegerToText(page_.GetAdvancedButtonCount(false)));
    page_.ClickImageButtonBySource("A.PNG");
    out.push_back(Title());
    page_.LabelAllControls();
    out.push_back(FromUtf8(PageState()));
    return out;
  };
  const std::vector<Text> single = results(false);
  const std::vector<Text> ahead = results(true);
  EXPECT_EQ(ahead, single);
  EXPECT_NE(single.back().find("单选框1"_cp), Text::npos);  // the labels did reach the page
  EXPECT_NE(single.back().find("组合框1"_cp), Text::npos);  // the option of the first select
}

TEST_F(ReadAhead, AHandlerRunByThePumpStepChangesALaterElementAndTheWalkSeesIt) {
  Show(R"html(<a href="/1">one</a><a href="/2">two</a><a href="/3">three</a><a href="/4">four</a>)html");
  // Changed behind the bridge's back, so only the pump step can tell the walk.
  PostMessageToQueue([] { PageHost::Instance().PageEval("document.links[2].innerText = 'changed'; 1"); });
  TextList texts;
  page_.ListLinks(nullptr, &texts);
  EXPECT_EQ(Joined(texts), "one|two|changed|four");
}

TEST_F(ReadAhead, AHandlerRunByThePumpStepChangesWhichElementAnIndexFinds) {
  // The page finds the element at the position with the run it reads; a handler that turns an
  // earlier text box into a check box moves the third text box on to the next one.
  Show(R"html(<input name="a"><input name="b"><input name="c"><input name="d">)html");
  PostMessageToQueue([] { PageHost::Instance().PageEval("document.getElementsByName('b')[0].type = 'checkbox'; 1"); });
  EXPECT_EQ(GetTextProperty(page_.GetControlByIndex(3, 5), "name"), "d");
  EXPECT_EQ(GetTextProperty(page_.GetControlByIndex(1, 1), "name"), "b");  // the check box it became
}

TEST_F(ReadAhead, AMessageWaitingWhenAFillStartsRunsBeforeTheFillDecides) {
  // The handler renames the box the fill looks for while the walk is on the way to it: the
  // fill must find nothing, as a walk of single reads pumping after the first box does.
  Show(R"html(<input name="a"><input name="target"><input name="c">)html");
  bool ran = false;
  PostMessageToQueue([&ran] {
    ran = true;
    PageHost::Instance().PageEval("document.getElementsByName('target')[0].name = 'gone'; 1");
  });
  EXPECT_FALSE(page_.FillTextBox("target", "typed"));
  EXPECT_TRUE(ran);
  EXPECT_EQ(PageHost::Instance().PageEval("document.getElementsByName('gone')[0].value"), "\"\"");
  EXPECT_EQ(PageHost::Instance().PageEval("document.activeElement.tagName"), "\"BODY\"");
}

TEST_F(ReadAhead, AKeyOfBytesThatAreNoCharacterFillsNothing) {
  // The byte reaches the page as U+FFFD, the name of the box, which this side reads back as
  // the code page's U+FFFD: not the key.
  Show(R"html(<input name="&#xFFFD;"><input name="b">
<input type="button" name="&#xFFFD;" value="go" onclick="document.title = 'clicked'">)html");
  EXPECT_FALSE(page_.FillTextBox("\xFF", "typed"));
  EXPECT_EQ(PageHost::Instance().PageEval("document.getElementsByTagName('input')[0].value"), "\"\"");
  EXPECT_FALSE(page_.ClickButton("\xFF"));
  EXPECT_EQ(PageHost::Instance().PageEval("document.title"), "\"\"");
}

TEST_F(ReadAhead, StepsAtAStopRunInThePageOnlyWhereTheWalkSurelyStops) {
  Show(R"html(<input name="a" maxlength="5"><input name="b" id="x" maxlength="7"><input name="c">)html");
  auto* reader = dynamic_cast<ItemReader*>(Document().get());
  ASSERT_NE(reader, nullptr);
  constexpr std::string_view kMembers[] = {"name", "maxLength"};
  const Variant written(Text("set"));
  const MemberStep steps[] = {ReadStep("id"), WriteStep("value", written)};
  const auto stopAt = [&](ItemStop stop) {
    stop.steps = steps;
    std::optional<ItemReader::CollectionRun> run =
        reader->ReadCollectionItems("getElementsByTagName", "input", 16, kMembers, nullptr, &stop);
    EXPECT_TRUE(run && run->rows);
    return run && run->rows ? std::move(*run->rows) : ItemReader::Rows{};
  };
  const auto value = [](const char* name) {
    return PageHost::Instance().PageEval(std::string("document.getElementsByName('") + name + "')[0].value");
  };
  // A text equal to the key: the walk stops there, whatever the other side makes of it.
  constexpr int32_t kByName[] = {0};
  ItemReader::Rows rows = stopAt(ItemStop{0, 0, kByName, "b"});
  EXPECT_EQ(rows.stopRow, 1);
  ASSERT_TRUE(rows.stopStepResults);
  EXPECT_EQ(TextOfResult(rows.stopStepResults->at(0)), "x");
  EXPECT_TRUE(rows.stopStepResults->at(1).has_value());
  EXPECT_EQ(value("b"), "\"set\"");
  // The position of the key, and the position asked for.
  constexpr int32_t kByPosition[] = {ItemStop::kPositionTest};
  rows = stopAt(ItemStop{0, 0, kByPosition, "3", 3});
  EXPECT_EQ(rows.stopRow, 2);
  EXPECT_TRUE(rows.stopStepResults);
  EXPECT_EQ(value("c"), "\"set\"");
  rows = stopAt(ItemStop{0, 1});
  EXPECT_EQ(rows.stopRow, 0);
  EXPECT_TRUE(rows.stopStepResults);
  EXPECT_EQ(value("a"), "\"set\"");
  // A number may read as the key on the other side, which decides: the page stops but runs
  // nothing.
  PageHost::Instance().PageEval("for (const e of document.getElementsByTagName('input')) e.value = ''; 1");
  constexpr int32_t kByLength[] = {1};
  rows = stopAt(ItemStop{0, 0, kByLength, "7"});
  EXPECT_EQ(rows.stopRow, 0);  // 5 is no text either
  EXPECT_FALSE(rows.stopStepResults);
  EXPECT_EQ(value("a"), "\"\"");
}

TEST_F(ReadAhead, KeyLookupsFindWhatSingleReadsFind) {
  // The page passes over the elements no key test can pass for. Members that are not texts
  // (a form's "name" that is its control of that name), a text with an unpaired surrogate and
  // keys that read as positions must still find what a walk of single reads finds.
  constexpr const char* kPage = R"html(<html><body>
<form><input name="name" value="x"></form><form name="2"></form><form name="f" id="1e0"></form>
<button name="b">Caption</button><input type="button" value="2"><input type="submit" value=" 2">
<input type="reset" id="last" value="?"><input type="button" name="u" value="lone">
<input name="t1"><input type="password" name="2"><input type="FILE" name="t3" maxlength="1">
<script>document.getElementsByName('u')[0].value = 'a\uD800';</script>
</body></html>)html";
  const Text keys[] = {"2"_cp, "1e0"_cp, " 2"_cp, ""_cp, "?"_cp, "a"_cp, "a\uFFFD"_cp, "Caption"_cp,
                           "last"_cp, "t3"_cp, "f"_cp, "0"_cp, "4"_cp, "name"_cp, "2.00000001"_cp};
  auto results = [&](bool readAhead) {
    Show(kPage);
    SetReadAhead(readAhead);
    std::vector<Text> out;
    for (TextView key : keys) {
      out.push_back(IntegerToText(page_.GetButtonIndex(key)));
      out.push_back(IntegerToText(page_.GetFormIndex(key)));
      out.push_back(page_.GetTextBoxValue(key));
      out.push_back(IntegerToText(page_.GetLinkIndex(key)));
    }
    for (TextView key : keys) {
      out.push_back(page_.FillTextBox(key, "filled"_cp) ? "1" : "0");
      out.push_back(page_.ClickButton(key) ? "1" : "0");
    }
    out.push_back(FromUtf8(PageState()));
    return out;
  };
  const std::vector<Text> single = results(false);
  const std::vector<Text> ahead = results(true);
  EXPECT_EQ(ahead, single);
  EXPECT_EQ(single[0], "2");  // "2" is the second button's caption
}

TEST_F(ReadAhead, AnUnpairedSurrogateCrossesAsTheReplacementCharacterEitherWay) {
  for (const bool readAhead : {false, true}) {
    Show(R"html(<input type="button" name="u"><script>
document.getElementsByName('u')[0].value = 'a\uD800b';</script>)html");
    SetReadAhead(readAhead);
    Text value;
    page_.GetButtonInfoByIndex(1, &value);
    EXPECT_EQ(value, "a\uFFFDb"_cp) << "read ahead " << readAhead;
    EXPECT_EQ(page_.GetButtonIndex("a\uFFFDb"_cp), 1) << "read ahead " << readAhead;
    EXPECT_EQ(page_.GetButtonIndex("ab"_cp), 0) << "read ahead " << readAhead;
  }
}

TEST_F(ReadAhead, AHandlerRunByThePumpStepChangesWhichElementAKeyFinds) {
  // The page reads the whole run at once and ends it at the button named "d"; a handler that
  // renames the second button "d" while the walk is at the first must be seen.
  Show(R"html(<input type="button" name="a"><input type="button" name="b"><input type="button" name="c">
<input type="button" name="d">)html");
  PostMessageToQueue([] { PageHost::Instance().PageEval("document.getElementsByName('b')[0].name = 'd'; 1"); });
  EXPECT_EQ(page_.GetButtonIndex("d"), 2);
  EXPECT_EQ(page_.GetButtonIndex("d"), 2);  // nothing of the first walk lingers
}

TEST_F(ReadAhead, APageThatNavigatesMidWalkGivesEmptyValuesNotStaleOnes) {
  Show(R"html(<a href="/1">one</a><a href="/2">two</a><a href="/3">three</a>)html");
  PostMessageToQueue([this] {
    PageHost::Instance().PageEval("location.href = 'about:blank'; 1");
    browser_->WaitForLoad();
  });
  TextList texts;
  page_.ListLinks(nullptr, &texts);
  EXPECT_EQ(Joined(texts), "one||");
}

TEST_F(ReadAhead, APageThatHangsMidWalkEndsTheWalkWithEmptyValues) {
  std::string links;
  for (int i = 0; i < 300; ++i) links += "<a href=\"/" + std::to_string(i) + "\">l</a>";
  Show(links);
  PostMessageToQueue([] {
    webkit_web_view_evaluate_javascript(PageHost::Instance().view(), "setTimeout(() => { for (;;) {} }, 0)", -1,
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
    PageHost::Spin(100);
  });
  TextList texts;
  page_.ListLinks(nullptr, &texts);
  ASSERT_EQ(texts.Count(), 300);
  EXPECT_EQ(texts.Item(1), "l");
  EXPECT_EQ(texts.Item(300), "");  // nothing read ahead before the hang is passed off as live
  webkit_web_view_terminate_web_process(PageHost::Instance().view());
}

}  // namespace
}  // namespace vesperin::testing
