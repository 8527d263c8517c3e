// The page harvester: fetches the browser's current address again over HTTP and queues
// every space address that the two fixed patterns find in it.
#include "app/http_fetch.h"
#include "app/spider.h"
#include "text/shared_text.h"
#include "text/text_helpers.h"

namespace vesperin {
namespace {

// A friend's picture cell: group 1 is the space's address relative to the site.
constexpr char kCellPattern[] = "<td align=\"center\" valign=\"bottom\">\r\n\t<a href=\"(.*?)\" target";
// A comment writer's call: group 2 is the space's absolute address.
constexpr char kCallPattern[] = "writebcmt(.*?),\"(.*?)profile\",";
static_assert(sizeof kCellPattern - 1 == 60 && sizeof kCallPattern - 1 == 30);

constexpr char kLineBreak[] = "\r\n";

}  // namespace

bool Spider::HarvestPage() {
  if (!state_.matcher) return true;
  RegexMatcher& matcher = *state_.matcher;

  const Text address = host_.BrowserLocation();
  // The window keeps drawing while the page is fetched; when it closes meanwhile, the
  // fetch is abandoned and nothing is appended.
  FetchResult fetched = FetchBodyWith(
      address, [this](TextView location) { return host_.BrowserCookieHeader(location); },
      [this](const FetchPiece& piece) { return host_.RunWhileBusy(piece); });
  if (fetched.stopped) return false;
  // The page ends at its first zero byte. Both searches share its one copy.
  Text& body = fetched.body;
  if (const std::size_t end = body.find('\0'); end != Text::npos) body.resize(end);
  const SharedText page(std::move(body));

  // The user may have left the queue without a final line break; the first address found must
  // not be glued to the last line waiting.
  bool separated = false;
  const auto queue = [&](const Text& line) {
    if (!separated) {
      separated = true;
      const Text waiting = host_.ReadControlText(Control::编辑框_采集, Property::Text);
      if (!waiting.empty() && !waiting.ends_with(kLineBreak)) host_.AppendEditText(Control::编辑框_采集, kLineBreak);
    }
    host_.AppendEditText(Control::编辑框_采集, line);
  };

  matcher.Create(kCellPattern);
  matcher.Execute(page);
  const int32_t cells = matcher.MatchCount();
  for (int32_t i = 1; i <= cells; ++i) queue(ConcatText({settings_.siteRoot, matcher.SubMatchText(i, 1), kLineBreak}));

  matcher.Create(kCallPattern);
  matcher.Execute(page);
  const int32_t calls = matcher.MatchCount();
  for (int32_t j = 1; j <= calls; ++j) queue(ConcatText({matcher.SubMatchText(j, 2), kLineBreak}));
  return true;
}

}  // namespace vesperin
