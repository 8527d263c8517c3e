// The main window's own handlers: creation, resizing, browsing to the typed address, help;
// and dropping the first line of the collected addresses.
#include "app/address_lists.h"
#include "app/spider.h"

namespace vesperin {

void Spider::OnWindowCreated() {
  host_.ApplyVisualStyle(1);
  OnBrowseClicked();
}

void Spider::OnWindowResized() {
  const ClientSize client = host_.GetClientSize();
  host_.WriteControlNumber(Control::互联网浏览器, Property::Width, client.width);
  const int height = client.height - host_.ReadControlNumber(Control::状态条, Property::Height) -
                     host_.ReadControlNumber(Control::分组框1, Property::Height) -
                     host_.ReadControlNumber(Control::按钮_帮助, Property::Height) - 2;
  host_.WriteControlNumber(Control::互联网浏览器, Property::Height, height);
}

void Spider::OnBrowseClicked() { host_.BrowserNavigate(host_.ReadControlText(Control::编辑框_地址, Property::Text)); }

void Spider::OnHelpClicked() { host_.OpenInSystemBrowser(settings_.helpAddress); }

// An edit of the box rather than a rewrite, so that what the user is typing elsewhere in it
// stays where it is; a line break that ends the box stays too.
void Spider::DropFirstCollected() {
  const Text text = host_.ReadControlText(Control::编辑框_采集, Property::Text);
  host_.RemoveLeadingEditText(Control::编辑框_采集, FirstLineWithBreak(text));
}

}  // namespace vesperin
