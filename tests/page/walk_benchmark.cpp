// Measures the page library's walks by hand (not a test): each walking operation on a page of
// mixed elements beside one in-page script that computes the same result, in one run, with
// reading ahead on (and off, on the smaller pages). Also one round trip of the bridge beside
// a bare evaluate of the engine. Run by hand under a display; the page sizes come from
// VESPERIN_WALK_SIZES (default "1000 10000"); VESPERIN_WALK_ONLY, when set, runs only the
// operations whose names contain it, and VESPERIN_WALK_REPEATS sets the runs of each (for
// profiling one of them).
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "automation/late_bound.h"
#include "page/collection_walk.h"
#include "page/page_automation.h"
#include "page_host.h"
#include "test_browser.h"
#include "text/code_page.h"

namespace {

using namespace vesperin;
using vesperin::testing::PageHost;
using vesperin::testing::TestBrowser;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Ms(const std::function<void()>& run, int repeats) {
  std::vector<double> times;
  for (int r = 0; r < repeats; ++r) {
    const auto start = Clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Elements of every kind in turn: inputs of each type, selects, text areas, buttons, links, images.
std::string MixedPage(int elements) {
  // Each piece is its markup before and after a number.
  static const char* const kPieces[][2] = {
      {"<input type=text name=t", ">"},          {"<input type=PASSWORD name=p", ">"},
      {"<input type=checkbox name=c", ">"},      {"<input type=radio name=r", ">"},
      {"<input type=submit value=s", ">"},       {"<button name=b", ">B</button>"},
      {"<input type=image src=/i", ".png>"},     {"<select name=s", "><option>a<option>b</select>"},
      {"<textarea name=a", "></textarea>"},      {"<a href=/l", ">link</a>"},
      {"<img src=/m", ".png>"},                  {"<span>s", "</span>"}};
  std::string html = "<html><body><form>";
  for (int i = 0; i < elements; ++i) {
    const auto& piece = kPieces[i % 12];
    html += piece[0] + std::to_string(i % 997) + piece[1];
  }
  return html + "</form></body></html>";
}

// As the in-page script's result reads in JSON.
std::string Quoted(const Text& text) {
  std::string json = "\"";
  for (char c : ToUtf8(text)) {
    if (c == '\r') json += "\\r";
    else if (c == '\n') json += "\\n";
    else if (c == '"' || c == '\\') json += std::string("\\") + c;
    else json += c;
  }
  return json + "\"";
}

Text JoinLines(const TextList& list) {
  Text joined;
  for (int32_t i = 1; i <= list.Count(); ++i) {
    if (i > 1) joined += "\r\n";
    joined += list.Item(i);
  }
  return joined;
}

// A bare evaluate of the engine, waited for as the bridge waits.
void BareEvaluate(WebKitWebView* view) {
  bool done = false;
  webkit_web_view_evaluate_javascript(
      view, "0", -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer flag) {
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        if (value != nullptr) g_object_unref(value);
        *static_cast<bool*>(flag) = true;
      },
      &done);
  while (!done) g_main_context_iteration(nullptr, TRUE);
}

// Reading a box's height makes the engine lay the page out at once.
constexpr const char* kLayOut = "document.documentElement.offsetHeight";

struct Row {
  const char* name;
  std::function<std::string()> library;  // the operation, its result as text
  const char* inPage;                    // the same result from one in-page script
  // A writing row's runs, on both sides, end when the page has taken the writes in (its
  // layout brought up to date): a run that left that to the engine's next request would hand
  // its cost to whichever side came next.
  bool writes = false;
};

TEST(WalkBenchmark, LibraryBesideInPageScripts) {
  std::vector<int> sizes;
  const char* given = std::getenv("VESPERIN_WALK_SIZES");
  std::istringstream words(given != nullptr ? given : "1000 10000");
  for (int size = 0; words >> size;) sizes.push_back(size);
  TestBrowser* browser = TestBrowser::Get();
  ASSERT_NE(browser, nullptr);
  PageHost& host = PageHost::Instance();
  PageAutomation page;
  bool allAgree = true;

  for (int elements : sizes) {
    ASSERT_TRUE(browser->Load(MixedPage(elements)) && page.AttachWindow(browser->control(), true)) << elements;
    const char* givenRepeats = std::getenv("VESPERIN_WALK_REPEATS");
    const int repeats = givenRepeats != nullptr ? std::max(1, std::atoi(givenRepeats)) : elements >= 100000 ? 5 : 9;
    // kind 5 (text boxes) and kind 0 (radio buttons): the last of each.
    const int lastTextBox = (elements + 10) / 12 * 2, lastRadio = (elements + 8) / 12;
    // The key is found before the runs, so that they time the search alone.
    const Text lastAddress = page.GetLinkAddressByIndex(page.GetLinkCount());
    const std::string linkIndexInPage =
        "(() => { const l = document.getElementsByTagName('a'); const k = " + Quoted(lastAddress) + ";"
        " for (let i = 0; i < l.length; i++) if (l[i].href === k || l[i].innerText === k) return i + 1; return 0; })()";
    const std::vector<Row> rows = {
        {"GetControlByIndex(last text box)",
         [&] { return Quoted(GetTextProperty(page.GetControlByIndex(lastTextBox, 5), "name")); },
         "(() => { let n = 0, last = null; for (const e of document.getElementsByTagName('*')) {"
         " const t = (e.type === undefined || e.type === null) ? '' : String(e.type).toLowerCase();"
         " if (t === 'text' || t === 'password' || t === 'file') { last = e; ++n; } } return last ? last.name : ''; })()"},
        {"GetControlByIndex(last radio)",
         [&] { return Quoted(GetTextProperty(page.GetControlByIndex(lastRadio, 0), "name")); },
         "(() => { let last = null; for (const e of document.getElementsByTagName('*')) {"
         " const t = (e.type === undefined || e.type === null) ? '' : String(e.type).toLowerCase();"
         " if (t === 'radio') last = e; } return last ? last.name : ''; })()"},
        {"ListLinks",
         [&] {
           TextList tags, texts, hrefs, ids, html;
           PositionList positions;
           page.ListLinks(&tags, &texts, &hrefs, &positions, &ids, &html);
           const int32_t entries = tags.Count() + texts.Count() + ids.Count() + html.Count();
           return Quoted(JoinLines(hrefs) + "|" + std::to_string(entries));
         },
         "(() => { const h = []; let c = 0; for (const a of document.getElementsByTagName('a')) {"
         " h.push(a.href); c += [a.tagName, a.innerText, a.id, a.outerHTML].length; } return h.join('\\r\\n') + '|' + c; })()"},
        {"ListImageSources",
         [&] {
           TextList sources;
           page.ListImageSources(sources);
           return Quoted(JoinLines(sources));
         },
         "(() => { const seen = new Set(); for (const i of document.getElementsByTagName('IMG')) seen.add(i.src);"
         " return [...seen].join('\\r\\n'); })()"},
        {"GetLinkIndex(last address)", [&] { return std::to_string(page.GetLinkIndex(lastAddress)); },
         linkIndexInPage.c_str()},
        // The element found, as the operation gives it; the caller's reads of it are its own.
        {"GetElementByNameOrId",
         [&] { return std::string(page.GetElementByNameOrId("a996").IsEmpty() ? "none" : "found"); },
         "(() => { const e = document.getElementsByName('a996')[0] || document.getElementById('a996');"
         " return e ? 'found' : 'none'; })()"},
        {"LabelAllControls",
         [&] {
           page.LabelAllControls();
           return std::string("done");
         },
         "(() => { const c = {}; const k = (n) => (c[n] = (c[n] || 0) + 1);"
         " for (const e of document.getElementsByTagName('*')) {"
         " const t = (e.type === undefined || e.type === null) ? '' : String(e.type).toLowerCase();"
         " if (t === 'button' || t === 'submit' || t === 'reset') e.value = '按钮' + k('b');"
         " else if (t === 'text' || t === 'password' || t === 'file') { try { e.value = '文本框' + k('t'); } catch (x) {} }"
         " else if (t === 'select' || t === 'select-one') { const n = k('s'); if (e.options[0]) e.options[0].text = '组合框' + n; }"
         " else if (t === 'radio') { const n = '单选框' + k('r'); e.innerText = n; e.value = n; e.name = n; e.id = n; }"
         " else if (t === 'checkbox') { const n = '复选框' + k('c'); e.value = n; e.name = n; e.id = n; }"
         " else if (t === 'textarea') e.value = '多行文本框' + k('a'); }"
         " let i = 0; for (const e of document.getElementsByTagName('CITE')) e.innerText = '高级按钮' + (++i); return 'done'; })()",
         true},
    };

    std::printf("\n%d elements (median of %d runs)\n", elements, repeats);
    std::printf("%-34s %10s %10s %8s %10s\n", "operation", "library", "in-page", "ratio", "no read-ahead");
    const char* only = std::getenv("VESPERIN_WALK_ONLY");
    for (const Row& row : rows) {
      if (only != nullptr && std::string(row.name).find(only) == std::string::npos) continue;
      std::string viaLibrary, inPage;
      SetReadAhead(true);
      // Library and in-page runs in turn, so that a change of load touches both alike; the
      // figures are medians, the ratio the median of the pairs' ratios.
      std::vector<double> libraryTimes, scriptTimes, ratios;
      for (int r = 0; r < repeats; ++r) {
        libraryTimes.push_back(Ms([&] {
          viaLibrary = row.library();
          if (row.writes) host.PageEval(kLayOut);
        }, 1));
        scriptTimes.push_back(Ms([&] {
          inPage = host.PageEval(row.inPage);
          if (row.writes) host.PageEval(kLayOut);
        }, 1));
        ratios.push_back(libraryTimes.back() / scriptTimes.back());
      }
      const double library = Median(libraryTimes), script = Median(scriptTimes), ratio = Median(ratios);
      double single = -1;
      if (elements <= 1000) {
        SetReadAhead(false);
        std::string off;
        single = Ms([&] { off = row.library(); }, 1);
        SetReadAhead(true);
        if (off != viaLibrary) {
          std::printf("  %s: results differ with reading ahead off\n", row.name);
          allAgree = false;
        }
      }
      const bool agree = row.library == nullptr || viaLibrary == inPage ||
                         (viaLibrary == "done" && inPage == "\"done\"") || "\"" + viaLibrary + "\"" == inPage;
      if (!agree) {
        std::printf("  %s: library %.80s | in-page %.80s\n", row.name, viaLibrary.c_str(), inPage.c_str());
        allAgree = false;
      }
      std::printf("%-34s %8.2f ms %8.2f ms %7.2fx", row.name, library, script, ratio);
      if (single >= 0) std::printf(" %8.1f ms", single);
      std::printf("\n");
    }
  }

  const AutomationObject document = page.document();
  constexpr int kCalls = 500;
  std::vector<double> trips, bares, tripRatios;
  for (int r = 0; r < 9; ++r) {
    trips.push_back(Ms([&] { for (int i = 0; i < kCalls; ++i) GetNumberProperty(document, "nodeType"); }, 1));
    bares.push_back(Ms([&] { for (int i = 0; i < kCalls; ++i) BareEvaluate(host.view()); }, 1));
    tripRatios.push_back(trips.back() / bares.back());
  }
  std::printf("\none round trip %.1f us, one bare evaluate %.1f us: %.2fx\n", Median(trips) * 1000 / kCalls,
              Median(bares) * 1000 / kCalls, Median(tripRatios));
  EXPECT_TRUE(allAgree);
}

}  // namespace
