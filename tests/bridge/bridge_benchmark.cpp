// Measures the DOM bridge by hand (not a test): the round trip of one call, and a walk
// over 1,000 inputs reading "type" of each and "name" and "ID" of the text inputs,
// through the automation interface and as one in-page JavaScript walk, in one run.
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "browser/dom_bridge.h"
#include "automation/late_bound.h"
#include "page_host.h"

namespace {

using namespace vesperin;
using Clock = std::chrono::steady_clock;

// kInputs sets the page size, kRoundTrips the calls in one timed run, and kRepeats the runs whose
// median is reported.
constexpr int kInputs = 1000;
constexpr int kRoundTrips = 2000;
constexpr int kRepeats = 5;

std::string InputsPage() {
  // The types cycle by i % 8, so "text" and "TEXT" each take 125 of the 1,000 inputs, and 250
  // inputs count as text once lowered.
  static const char* const kTypes[] = {"text", "checkbox", "radio", "hidden", "password", "submit", "TEXT", "file"};
  std::string html = "<html><body><form>";
  for (int i = 0; i < kInputs; ++i) {
    html += "<input type=\"" + std::string(kTypes[i % 8]) + "\" name=\"n" + std::to_string(i) + "\" id=\"i" +
            std::to_string(i) + "\">";
  }
  return html + "</form></body></html>";
}

// Median of kRepeats runs, in milliseconds.
double MedianMs(const std::function<void()>& run) {
  std::vector<double> times;
  for (int r = 0; r < kRepeats; ++r) {
    const auto start = Clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  // With kRepeats at 5, the sorted index 2 is the middle run; with an even count this would take
  // the upper of the two middle values.
  return times[times.size() / 2];
}

std::string Lower(std::string text) {
  // Only ASCII A to Z are lowered, which is what turns "TEXT" into "text".
  for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

// The page library's walk: collection, length once, item(i) as a real number, then the reads.
std::string WalkThroughAutomation(const AutomationObject& document) {
  std::string found;
  // Each read is its own bridge call: 1 collection, 1 length, 1,000 item, 1,000 type, then name
  // and ID for the 250 text inputs, 2,502 calls in all.
  const AutomationObject inputs = CallObjectMethod(document, "getElementsByTagName", {Variant("input")});
  const int n = static_cast<int>(GetNumberProperty(inputs, "length"));
  for (int i = 0; i < n; ++i) {
    const AutomationObject element = CallObjectMethod(inputs, "item", {Variant(static_cast<double>(i))});
    if (Lower(GetTextProperty(element, "type")) != "text") continue;
    // "ID" is asked in upper case here while the script reads element.id, so the final comparison
    // agrees only if the bridge resolves both to the same value.
    found += GetTextProperty(element, "name") + "/" + GetTextProperty(element, "ID") + ";";
  }
  return found;
}

// The script builds the same string, with the same "/" and ";" separators, in a single evaluation,
// so the two results can be compared byte for byte.
constexpr const char* kInPageWalk = R"js((() => {
  let found = '';
  const inputs = document.getElementsByTagName('input');
  const n = inputs.length;
  for (let i = 0; i < n; i++) {
    const element = inputs.item(i);
    if (element.type.toLowerCase() !== 'text') continue;
    found += element.name + '/' + element.id + ';';
  }
  return found;
})())js";

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  vesperin::testing::PageHost& host = vesperin::testing::PageHost::Instance();
  if (!host.Load(InputsPage())) {
    std::fprintf(stderr, "the page did not load\n");
    return 1;
  }
  DomBridge bridge(host.view());
  const AutomationObject document = MakeDocumentObject(bridge);
  if (document.IsEmpty()) {
    std::fprintf(stderr, "no document\n");
    return 1;
  }

  const double roundTrips = MedianMs([&] {
    // Each pass reads one property, so one timed run is kRoundTrips round trips.
    for (int i = 0; i < kRoundTrips; ++i) GetNumberProperty(document, "nodeType");
  });
  std::string viaAutomation;
  const double automationWalk = MedianMs([&] { viaAutomation = WalkThroughAutomation(document); });
  std::string inPage;
  const double inPageWalk = MedianMs([&] { inPage = host.PageEval(kInPageWalk); });

  // The in-page result arrives as a quoted string, so the library's text is wrapped in double
  // quotes before comparing; the names and IDs hold no quotes to escape.
  const bool same = "\"" + viaAutomation + "\"" == inPage;
  std::printf("round trip of one call:            %8.1f us (median of %d runs of %d calls)\n",
              roundTrips * 1000.0 / kRoundTrips, kRepeats, kRoundTrips);
  std::printf("walk over %d inputs, automation: %8.1f ms\n", kInputs, automationWalk);
  std::printf("same walk as one in-page script:   %8.1f ms\n", inPageWalk);
  std::printf("automation / in-page:              %8.0f x\n", automationWalk / inPageWalk);
  std::printf("results agree: %s (%zu bytes)\n", same ? "yes" : "NO", viaAutomation.size());
  // A disagreement exits with 1, as a failed load or a missing document do.
  return same ? 0 : 1;
}
