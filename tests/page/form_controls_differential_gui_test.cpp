// Each family's count and listing checked against the same computed independently in the
// page, by one script over the document's own DOM, on several fixture pages, with the walks
// reading ahead and reading live.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "read_ahead_test.h"
#include "text/text_list.h"

namespace vesperin::testing {
namespace {

// Writes, for every family, its count and its rows (six columns each) into attributes of
// the root element; columns end with U+0001, rows with U+0002. Written from the families'
// own rules: the button order is every BUTTON, then every INPUT.
constexpr const char* kInPageListing = R"js((() => {
  const lower = (s) => String(s).replace(/[A-Z]/g, (c) => c.toLowerCase());
  const text = (v) => (v === undefined || v === null ? '' : String(v));
  const family = (name, elements, passes, columns) => {
    let rows = '', count = 0;
    for (const e of elements) {
      if (!passes(e)) continue;
      ++count;
      for (const column of columns) rows += text(column(e)) + '\u0001';
      rows += '\u0002';
    }
    document.documentElement.setAttribute('data-' + name, count + '\u0002' + rows);
  };
  const tags = (tag) => Array.from(document.getElementsByTagName(tag));
  const typeIn = (...names) => (e) => names.includes(lower(text(e.type)));
  family('buttons', tags('button').concat(tags('input')), typeIn('button', 'submit', 'reset'),
         [(e) => e.tagName, (e) => e.value, (e) => e.name, (e) => e.id, (e) => e.type, (e) => e.outerHTML]);
  family('textboxes', tags('input'), typeIn('text', 'password', 'file'),
         [(e) => e.tagName, (e) => e.value, (e) => e.name, (e) => e.id, (e) => lower(e.type), (e) => e.outerHTML]);
  family('textareas', tags('textarea'), typeIn('textarea'),
         [(e) => e.tagName, (e) => e.value, (e) => e.name, (e) => e.id, (e) => lower(e.type), (e) => e.outerHTML]);
  family('cites', tags('cite'), () => true,
         [(e) => e.tagName, (e) => e.innerText, (e) => e.name, (e) => e.id, (e) => e.type, (e) => e.outerHTML]);
})())js";

using Lister = std::function<int32_t(PageAutomation&, TextList*, TextList*, TextList*, TextList*, TextList*,
                                     TextList*)>;
using Counter = std::function<int32_t(PageAutomation&)>;

// Ties a family's name, which is also the suffix of the data- attribute the in-page script writes,
// to the library's count and listing calls for that family.
struct Family {
  const char* name;
  Counter count;
  Lister list;
};

// Each entry is compared with the script's attribute of the same name, so the order here does not
// matter. The "cites" family is read through the advanced-button calls, so those calls must give
// the script's CITE rows.
const Family kFamilies[] = {
    {"buttons", [](PageAutomation& p) { return p.GetButtonCount(); },
     [](PageAutomation& p, TextList* a, TextList* b, TextList* c, TextList* d, TextList* e, TextList* f) {
       return p.ListButtons(a, b, c, d, e, f);
     }},
    {"textboxes", [](PageAutomation& p) { return p.GetTextBoxCount(); },
     [](PageAutomation& p, TextList* a, TextList* b, TextList* c, TextList* d, TextList* e, TextList* f) {
       return p.ListTextBoxes(a, b, c, d, e, f);
     }},
    {"textareas", [](PageAutomation& p) { return p.GetTextAreaCount(); },
     [](PageAutomation& p, TextList* a, TextList* b, TextList* c, TextList* d, TextList* e, TextList* f) {
       return p.ListTextAreas(a, b, c, d, e, f);
     }},
    {"cites", [](PageAutomation& p) { return p.GetAdvancedButtonCount(); },
     [](PageAutomation& p, TextList* a, TextList* b, TextList* c, TextList* d, TextList* e, TextList* f) {
       return p.ListAdvancedButtons(a, b, c, d, e, f);
     }},
};

// The library's count and listing, in the in-page script's form.
Text LibraryListing(PageAutomation& page, const Family& family) {
  // One list per column, in the order of the script's six columns.
  TextList columns[6];
  const int32_t listed = family.list(page, &columns[0], &columns[1], &columns[2], &columns[3], &columns[4],
                                     &columns[5]);
  // The count comes from the separate count call, not from what the listing returned. A count that
  // disagrees with the listing then shows up as a different number before the first U+0002.
  Text joined = std::to_string(family.count(page)) + "\x02";
  // Rows are read from 1 up to the first column's length. That column decides how many rows are
  // joined.
  for (int32_t row = 1; row <= columns[0].Count(); ++row) {
    // Each cell is followed by \x01 and each row by \x02, as the script writes them. On a page
    // with no controls the result is just "0\x02".
    for (const TextList& column : columns) joined += column.Item(row) + "\x01";
    joined += "\x02";
  }
  // EXPECT rather than ASSERT, so the joined listing is still returned and compared even when the
  // returned count is off.
  EXPECT_EQ(listed, columns[0].Count()) << family.name;
  return joined;
}

// Every kind of input, in mixed letter case, among BUTTON elements, text areas, CITE
// elements and others.
constexpr const char* kMixedPage = R"(<!DOCTYPE html><html><body><form onsubmit="return false">
<input type="TEXT" name="t1" value="一"><button name="b1">Caption <i>one</i></button>
<input type="Submit" value="Go" id="s1"><input type="password" name="pw"><input type="hidden" name="h">
<input type="CheckBox" name="c"><input type="RADIO" name="r"><input type="image" name="img">
<input type="BuTToN" value="plain"><input type="reset"><input type="File" name="f"><input name="untyped">
<input type="email"><input type="number" value="3"><input type="search"><input type="unknown" name="u">
<select name="s"><option>o</option></select><textarea name="ta">multi
line</textarea><button type="RESET" id="b2">2</button><button type="menu">m</button>
<cite>c1</cite><p><cite id="c2" name="n">c<b>2</b></cite></p><textarea id="ta2"></textarea>
<object type="text"></object><a type="submit" href="#">typed link</a><ol type="A"><li>x</li></ol>
</form></body></html>)";

// Every family has a count of zero here, so each attribute reads "0\x02". It is still not empty,
// and the check that the script ran holds.
constexpr const char* kEmptyPage = R"(<!DOCTYPE html><html><body><p>no controls</p></body></html>)";

// 300 elements, chosen by i % 7: 0 a BUTTON, 1 a textarea, 2 a CITE, 3 to 6 an INPUT. An INPUT's
// type is kInputTypes[i % 11], so types and positions mix; i = 4 gives "FILE" and i = 10 gives
// "email". Since 300 = 42 × 7 + 6, there are 43 buttons, 43 textareas, 43 cites and 171 inputs.
std::string GeneratedPage() {
  static const char* const kInputTypes[] = {"text", "Password", "submit", "checkbox", "FILE",  "button",
                                            "radio", "RESET",   "hidden", "image",    "email"};
  std::string html = "<!DOCTYPE html><html><body><form onsubmit=\"return false\">";
  for (int i = 0; i < 300; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 7) {
      case 0: html += "<button id=\"b" + n + "\">" + n + "</button>"; break;
      case 1: html += "<textarea name=\"a" + n + "\">" + n + "</textarea>"; break;
      case 2: html += "<cite>" + n + "</cite>"; break;
      default:
        // The types keep their mixed letter case in the markup, so the families' case-insensitive
        // type checks are exercised.
        html += "<input type=\"" + std::string(kInputTypes[i % 11]) + "\" name=\"n" + n + "\" id=\"i" + n +
                "\" value=\"v" + n + "\">";
    }
  }
  return html + "</form></body></html>";
}

// The test parameter, a bool, switches the walks between reading ahead and reading live.
class FormControlsDifferential : public ReadAheadPageTest {
 protected:
  void ExpectListingsAgree(std::string_view html) {
    Show(html);
    // The script must run after the page is shown and before the attributes are read, since it
    // writes its results into the root element.
    page_.RunScript(kInPageListing);
    const AutomationObject root = GetObjectProperty(Document(), "documentElement");
    for (const Family& family : kFamilies) {
      // The attribute name is built the same way the script builds it: "data-" plus the family's
      // name.
      const Text expected = CallTextMethod(root, "getAttribute", {std::string("data-") + family.name});
      // Every family writes at least its count and a U+0002, so an empty value means the attribute
      // was never set.
      ASSERT_FALSE(expected.empty()) << family.name << ": the in-page script did not run";
      // The listing is compared as one string, so any difference in count, row order, row number
      // or a single cell fails the family.
      EXPECT_EQ(LibraryListing(page_, family), expected) << family.name;
    }
  }
};

TEST_P(FormControlsDifferential, MixedPage) { ExpectListingsAgree(kMixedPage); }
TEST_P(FormControlsDifferential, PageWithoutControls) { ExpectListingsAgree(kEmptyPage); }
TEST_P(FormControlsDifferential, GeneratedPage) { ExpectListingsAgree(GeneratedPage()); }

// Each test runs once with read-ahead on and once with it off, and ReadAheadName gives each
// instance its name.
INSTANTIATE_TEST_SUITE_P(Both, FormControlsDifferential, ::testing::Bool(), ReadAheadName);

}  // namespace
}  // namespace vesperin::testing
