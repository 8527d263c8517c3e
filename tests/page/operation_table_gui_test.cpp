// The whole operation table on one page made for it: every entry but the dividers has a probe
// that calls it there and looks for its work (a result that is not the empty one, a change on
// the page, a request to the server, or the document asked for something). An entry whose
// family is built and that does nothing there fails the test; families still listed as empty
// are named in the output, and the list must shrink as soon as one of them does its work.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "automation/dispatch.h"
#include "page_test.h"
#include "platform/window_tree.h"
#include "recording_server.h"
#include "text/code_page.h"
#include "text/text_helpers.h"

namespace vesperin::testing {
namespace {

using namespace literals;

// Families whose operations still do nothing (built by work running beside this one).
const std::set<std::string_view> kFamiliesStillEmpty = {};

// The page holds one element of each kind the families work on. Each clickable element appends its
// own tag to the title. "SERVER" in the form action is replaced by the recording server's address
// before the page is shown.
constexpr const char* kEverythingPage = R"html(<!DOCTYPE html><html><head><title></title></head><body>
<p id="p">Some text here</p>
<a id="link" href="#a" onclick="document.title += 'link;'; return false">linktext</a>
<button id="b1" name="b1" onclick="document.title += 'button;'">press</button>
<input type="text" id="t1" name="t1" value="text">
<textarea id="ta" name="ta">area</textarea>
<input type="radio" id="r1" name="r1" onclick="document.title += 'radio;'">
<input type="checkbox" id="c1" name="c1" onclick="document.title += 'check;'">
<select id="s1" name="s1"><option value="v1">one</option><option value="v2">two</option></select>
<cite id="cite" name="cite" onclick="document.title += 'cite;'">citetext</cite>
<form id="form1" name="form1" action="SERVER/submitted"><input type="hidden" name="h" value="1"></form>
<iframe id="frame1" name="frame1" srcdoc="<p>framed</p>"></iframe>
<img id="img" src="http://127.0.0.1:9/picture.png">
<input type="image" id="ib" src="http://127.0.0.1:9/button.png" onclick="document.title += 'image;'; return false">
</body></html>)html";

// The live document, with the names of the members asked of it kept.
class WatchedDocument : public Dispatch {
 public:
  // The wrapper forwards every Get, Put and Call to the live document unchanged, after first
  // recording the member name. Probes use this record to check what an operation asked the
  // document for.
  explicit WatchedDocument(AutomationObject document) : document_(std::move(document)) {}
  std::optional<Variant> Get(std::string_view name, std::span<const Variant> args) override {
    asked.emplace_back(name);
    return document_.get()->Get(name, args);
  }
  bool Put(std::string_view name, const Variant& value) override {
    asked.emplace_back(name);
    return document_.get()->Put(name, value);
  }
  std::optional<Variant> Call(std::string_view name, std::span<const Variant> args) override {
    asked.emplace_back(name);
    return document_.get()->Call(name, args);
  }
  // Names match without letter case, so "getElementsByName" also matches "GETELEMENTSBYNAME".
  bool Asked(std::string_view name) const {
    for (const std::string& a : asked) {
      if (ToLowerCase(a) == ToLowerCase(name)) return true;
    }
    return false;
  }
  // Every member name asked, in order and with repeats, for the whole time the wrapper lives.
  std::vector<std::string> asked;

 private:
  AutomationObject document_;
};

class OperationTable : public PageTest {
 protected:
  // Shows the page and binds page_ to it through a document window that hands out the
  // watched document.
  void ShowEverything() {
    std::string page = kEverythingPage;
    const std::string server = server_.Url("");
    // "SERVER" has six letters. Only its first occurrence, in the form action, is replaced, so
    // form submissions reach the recording server.
    page.replace(page.find("SERVER"), 6, server);
    Show(page);
    // The wrapper is built around the live document, and the window procedure below hands out only
    // this wrapper. So page_ reaches the document only through it and every member it asks for is
    // recorded.
    watched_ = std::make_shared<WatchedDocument>(browser_->Document());
    ASSERT_FALSE(browser_->Document().IsEmpty());
    // The procedure captures its own shared_ptr, so the wrapper stays alive for as long as the
    // procedure can be called.
    auto watched = watched_;
    // The procedure ignores the message number and answers every message with the wrapped
    // document.
    WindowHandle window = CreateWindowNode(0, "Internet Explorer_Server", [watched](WindowHandle, uint32_t, uintptr_t, intptr_t) {
      return static_cast<intptr_t>(LresultFromObject(AutomationObject(watched)));
    });
    // The document is taken once, at binding. Destroying the window right afterwards shows that
    // page_ keeps the document and not the window.
    ASSERT_TRUE(page_.AttachWindow(window, true));
    DestroyWindowNode(window);
  }

  // Reads through the browser's own document and not through the wrapper, so the probes' checks
  // never appear in asked.
  Text LiveRead(TextView id, std::string_view member) {
    return GetTextProperty(CallObjectMethod(browser_->Document(), "getElementById", {id}), member);
  }
  // Selects all children of the element through page_'s own RunScript, for operations that work on
  // the selection.
  void Select(TextView id) {
    page_.RunScript(ConcatText({"getSelection().selectAllChildren(document.getElementById('", id, "'));"}));
  }

  using Probe = std::function<bool()>;
  // Maps each entry name to a probe that returns true when the operation did visible work.
  std::map<std::string_view, Probe> Probes();

  RecordingServer server_;
  std::shared_ptr<WatchedDocument> watched_;
};

// The probes hold references to page_ and to this fixture. The map is therefore built again after
// each ShowEverything and used before the next page is shown.
std::map<std::string_view, OperationTable::Probe> OperationTable::Probes() {
  PageAutomation& p = page_;
  // A result counts as work here when its text is not empty.
  auto some = [](const Text& text) { return !text.empty(); };
  auto element = [this](TextView id) { return ById(id); };
  return {
      // binding
      {"Destroy", [&] { p.Destroy(); return p.document().IsEmpty(); }},
      {"Copy", [&] { return p.Copy()->GetLinkCount() == 1; }},
      {"AttachWindow", [&] { return p.AttachWindow(browser_->control(), true); }},
      {"FindDocumentWindow", [&] { return p.FindDocumentWindow(browser_->control()) != 0; }},
      {"GetDocumentFromWindow", [&] { AutomationObject d; return p.GetDocumentFromWindow(browser_->control(), d) && !d.IsEmpty(); }},
      {"ListDocumentWindows", [&] { WindowList windows; return p.ListDocumentWindows(browser_->control(), windows); }},
      // element lookup and document content
      {"GetControlByIndex", [&] { return !p.GetControlByIndex(1).IsEmpty(); }},
      {"GetElementByNameOrId", [&] { return !p.GetElementByNameOrId("t1").IsEmpty(); }},
      {"GetElementAtPoint", [&] { return !p.GetElementAtPoint(20, 20).IsEmpty(); }},
      {"Navigate", [&] {
         // Waits until the server has seen the request, then waits for the load, so the next entry
         // starts on a browser that is not still loading.
         p.Navigate(server_.Url("/navigated"));
         const bool arrived = browser_->RunUntil([&] { return !server_.RequestsTo("/navigated").empty(); });
         browser_->WaitForLoad();
         return arrived;
       }},
      {"FocusControlByIndex", [&] { return p.FocusControlByIndex(1); }},
      {"GetPageText", [&] { return some(p.GetPageText()); }},
      {"GetPageHtml", [&] { return some(p.GetPageHtml()); }},
      {"GetElementInfoAtPoint", [&] { Text tag; p.GetElementInfoAtPoint(20, 20, nullptr, &tag); return some(tag); }},
      {"GetElementInnerHtml", [&] { return some(p.GetElementInnerHtml(element("p"))); }},
      {"WriteDocument", [&] { p.WriteDocument("<p id=\"written\">w</p>"); return some(LiveRead("written", "id")); }},
      {"GetElementsByTagName", [&] { return GetNumberProperty(p.GetElementsByTagName("a"), "length") == 1.0; }},
      {"GetElementInnerText", [&] { return some(p.GetElementInnerText(element("p"))); }},
      {"SetElementInnerHtml", [&] { return p.SetElementInnerHtml(element("p"), "<b>x</b>") && LiveRead("p", "innerHTML") == "<b>x</b>"; }},
      {"SetElementInnerText", [&] { return p.SetElementInnerText(element("p"), "x") && LiveRead("p", "innerText") == "x"; }},
      {"SetElementOuterHtml", [&] { return p.SetElementOuterHtml(element("p"), "<i id=\"q\">q</i>") && some(LiveRead("q", "id")); }},
      {"SetElementOuterText", [&] { return p.SetElementOuterText(element("p"), "x") && !some(LiveRead("p", "id")); }},
      {"GetElementOuterHtml", [&] { return some(p.GetElementOuterHtml(element("p"))); }},
      {"GetElementOuterText", [&] { return some(p.GetElementOuterText(element("p"))); }},
      {"SetElementValue", [&] { return p.SetElementValue("t1", "v") && LiveRead("t1", "value") == "v"; }},
      {"FindElementByNameOrId", [&] { return !p.FindElementByNameOrId("t1").IsEmpty(); }},
      {"ProbeElementsByName", [&] { p.ProbeElementsByName("t1"); return watched_->Asked("getElementsByName"); }},
      {"ProbeElementsByNameAgain", [&] { p.ProbeElementsByNameAgain("t1"); return watched_->Asked("getElementsByName"); }},
      {"FindSelect", [&] { Text key = "S1"; p.FindSelect(&key); return key == "s1" && watched_->asked.size() > 0; }},
      // scripts, selection and pop-ups
      {"SetElementVisible", [&] { return p.SetElementVisible("t1", false) && LiveRead("t1", "type") == "hidden"; }},
      {"GetSelectedText", [&] { Select("p"); return some(p.GetSelectedText()); }},
      {"SuppressScriptDialogs", [&] {
         // The dialog counter must not change across an alert run after suppression; a counted
         // dialog means suppression did nothing.
         p.SuppressScriptDialogs();
         const int before = browser_->scriptDialogs();
         p.RunScript("alert(1)");
         return browser_->scriptDialogs() == before;
       }},
      {"LabelAllControls", [&] { p.LabelAllControls(); return LiveRead("t1", "value") == "文本框1"_cp; }},
      {"PasteHtmlAtSelection", [&] { Select("p"); p.PasteHtmlAtSelection("<b id=\"pasted\">x</b>"); return some(LiveRead("pasted", "id")); }},
      {"GetDocumentProperty", [&] { return some(p.GetDocumentProperty("queryCommandSupported", "bold")); }},
      {"ColorToHex", [&] { return PageAutomation::ColorToHex(255) == "FF0000"; }},
      {"RunScript", [&] { p.RunScript("document.title = 'ran'"); return Title() == "ran"; }},
      {"FireElementEvent", [&] { p.FireElementEvent(element("link"), "onclick"); return Title() == "link;"; }},
      {"ShowPopup", [&] { return GetTextProperty(p.ShowPopup(0, 0, 50, 50, "pop"), "isOpen") == "-1"; }},
      {"HidePopup", [&] {
         // The probe opens its own popup. isOpen reads "-1" while a popup is open and "0" after it
         // is hidden.
         AutomationObject popup = p.ShowPopup(0, 0, 50, 50, "pop");
         p.HidePopup(popup);
         return GetTextProperty(popup, "isOpen") == "0";
       }},
      // links
      {"ListLinks", [&] { TextList a; return p.ListLinks(nullptr, nullptr, &a) == 1; }},
      {"GetLinkCount", [&] { return p.GetLinkCount() == 1; }},
      {"ClickLink", [&] { return p.ClickLink("linktext") && Title() == "link;"; }},
      {"GetLinkIndex", [&] { return p.GetLinkIndex("linktext") == 1; }},
      {"GetLinkAddressByIndex", [&] { return some(p.GetLinkAddressByIndex(1)); }},
      {"GetLinkTextByIndex", [&] { return some(p.GetLinkTextByIndex(1)); }},
      // buttons
      {"GetButtonCount", [&] { return p.GetButtonCount() > 0; }},
      {"GetButtonIndex", [&] { return p.GetButtonIndex("b1") > 0; }},
      {"ClickButton", [&] { return p.ClickButton("b1") && Title() == "button;"; }},
      {"SetButtonIdByIndex", [&] { return p.SetButtonIdByIndex(1, "renamed") && some(LiveRead("renamed", "id")); }},
      {"SetButtonNameByIndex", [&] { return p.SetButtonNameByIndex(1, "renamed") && LiveRead("b1", "name") == "renamed"; }},
      {"GetButtonInfoByIndex", [&] { Text name; p.GetButtonInfoByIndex(1, nullptr, &name); return some(name); }},
      {"ListButtons", [&] { TextList tags; return p.ListButtons(&tags) > 0; }},
      // text boxes
      {"FillTextBox", [&] { return p.FillTextBox("t1", "filled") && LiveRead("t1", "value") == "filled"; }},
      {"GetTextBoxValue", [&] { return p.GetTextBoxValue("t1") == "text"; }},
      {"GetTextBoxCount", [&] { return p.GetTextBoxCount() == 1; }},
      {"GetTextBoxIndex", [&] { return p.GetTextBoxIndex("t1") == 1; }},
      {"SetTextBoxIdByIndex", [&] { return p.SetTextBoxIdByIndex(1, "renamed") && some(LiveRead("renamed", "id")); }},
      {"SetTextBoxNameByIndex", [&] { return p.SetTextBoxNameByIndex(1, "renamed") && LiveRead("t1", "name") == "renamed"; }},
      {"GetTextBoxInfoByIndex", [&] { Text value; p.GetTextBoxInfoByIndex(1, &value); return value == "text"; }},
      {"ListTextBoxes", [&] { TextList tags; return p.ListTextBoxes(&tags) == 1; }},
      // multi-line text boxes
      {"FillTextArea", [&] { return p.FillTextArea("ta", "filled") && LiveRead("ta", "value") == "filled"; }},
      {"GetTextAreaValue", [&] { return p.GetTextAreaValue("ta") == "area"; }},
      {"GetTextAreaCount", [&] { return p.GetTextAreaCount() == 1; }},
      {"GetTextAreaInfoByIndex", [&] { Text value; p.GetTextAreaInfoByIndex(1, &value); return value == "area"; }},
      {"GetTextAreaIndex", [&] { return p.GetTextAreaIndex("ta") == 1; }},
      {"ListTextAreas", [&] { TextList tags; return p.ListTextAreas(&tags) == 1; }},
      // radio buttons
      {"GetRadioCount", [&] { return p.GetRadioCount() == 1; }},
      {"GetRadioInfoByIndex", [&] { Text id; p.GetRadioInfoByIndex(1, nullptr, nullptr, &id); return id == "r1"; }},
      {"SetRadioValueByIndex", [&] { return p.SetRadioValueByIndex(1, "v") && LiveRead("r1", "value") == "v"; }},
      {"SetRadioNameByIndex", [&] { return p.SetRadioNameByIndex(1, "n") && LiveRead("r1", "name") == "n"; }},
      {"CheckRadio", [&] { return p.CheckRadio("r1") && Title() == "radio;" && LiveRead("r1", "checked") == "-1"; }},
      {"UncheckRadio", [&] {
         // The radio is checked first, so unchecking has something to undo and "0" shows a real
         // change.
         SetProperty(element("r1"), "checked", true);
         return p.UncheckRadio("r1") && LiveRead("r1", "checked") == "0";
       }},
      {"ListRadios", [&] { TextList tags; return p.ListRadios(&tags) == 1; }},
      // check boxes
      {"GetCheckBoxCount", [&] { return p.GetCheckBoxCount() == 1; }},
      {"GetCheckBoxInfoByIndex", [&] { Text id; p.GetCheckBoxInfoByIndex(1, nullptr, nullptr, &id); return id == "c1"; }},
      {"SetCheckBoxValueByIndex", [&] { return p.SetCheckBoxValueByIndex(1, "v") && LiveRead("c1", "value") == "v"; }},
      {"SetCheckBoxNameByIndex", [&] { return p.SetCheckBoxNameByIndex(1, "n") && LiveRead("c1", "name") == "n"; }},
      {"CheckCheckBox", [&] { return p.CheckCheckBox("c1") && Title() == "check;" && LiveRead("c1", "checked") == "-1"; }},
      {"UncheckCheckBox", [&] {
         // The box is checked first, so unchecking has something to undo.
         SetProperty(element("c1"), "checked", true);
         return p.UncheckCheckBox("c1") && LiveRead("c1", "checked") == "0";
       }},
      {"ListCheckBoxes", [&] { TextList tags; return p.ListCheckBoxes(&tags) == 1; }},
      // combo boxes
      {"GetComboCount", [&] { return p.GetComboCount() == 1; }},
      {"GetComboItemCount", [&] { return p.GetComboItemCount(1) == 2; }},
      {"GetComboItemText", [&] { return p.GetComboItemText(1, 2) == "two"; }},
      {"SetComboItemText", [&] { return p.SetComboItemText(1, 2, "deux") && p.GetComboItemText(1, 2) == "deux"; }},
      {"GetComboItemValue", [&] { return p.GetComboItemValue(1, 2) == "v2"; }},
      {"SetComboItemValue", [&] { return p.SetComboItemValue(1, 2, 7) && p.GetComboItemValue(1, 2) == "7"; }},
      {"GetComboSelectedIndex", [&] { SetProperty(element("s1"), "selectedIndex", 1); return p.GetComboSelectedIndex(1) == 1; }},
      {"SelectComboItemByIndex", [&] { return p.SelectComboItemByIndex(1, 1, false) && LiveRead("s1", "value") == "v2"; }},
      {"SelectComboItemByText", [&] { return p.SelectComboItemByText(1, "two") && LiveRead("s1", "value") == "v2"; }},
      {"ListComboBoxes", [&] { TextList tags; return p.ListComboBoxes(&tags) == 1; }},
      // advanced buttons
      {"GetAdvancedButtonCount", [&] { return p.GetAdvancedButtonCount() == 1; }},
      {"GetAdvancedButtonField", [&] { return p.GetAdvancedButtonField("1", 0) == "citetext"; }},
      {"SetAdvancedButtonField", [&] { return p.SetAdvancedButtonField("1", "x", 0) && LiveRead("cite", "innerText") == "x"; }},
      {"ClickAdvancedButton", [&] { return p.ClickAdvancedButton("1") && Title() == "cite;"; }},
      {"ListAdvancedButtons", [&] { TextList tags; return p.ListAdvancedButtons(&tags) == 1; }},
      // forms and frames
      {"SubmitForm", [&] {
         // Requests are counted beforehand, so only a new submission counts. The test then waits
         // for the browser to load the answer.
         const std::size_t before = server_.RequestsTo("/submitted").size();
         const bool submitted = p.SubmitForm("form1") &&
                                browser_->RunUntil([&] { return server_.RequestsTo("/submitted").size() > before; });
         browser_->WaitForLoad();
         return submitted;
       }},
      {"GetFormIndex", [&] { return p.GetFormIndex("form1") == 1; }},
      {"GetFormCount", [&] { return p.GetFormCount() == 1; }},
      {"GetFormIdByIndex", [&] { return p.GetFormIdByIndex(1) == "form1"; }},
      {"GetFormNameByIndex", [&] { return p.GetFormNameByIndex(1) == "form1"; }},
      {"GetFrameElement", [&] { Text key = "FRAME1"; return GetTextProperty(p.GetFrameElement(key, 0), "id") == "frame1"; }},
      {"GetFrame", [&] { Text key = "1"; return !p.GetFrame(key, 2).IsEmpty(); }},
      {"GetFrameIndex", [&] { return p.GetFrameIndex("frame1") == 1; }},
      {"GetFrameCount", [&] { return p.GetFrameCount() == 1; }},
      {"GetFrameIdByIndex", [&] { return p.GetFrameIdByIndex(1) == "frame1"; }},
      {"GetFrameNameByIndex", [&] { return p.GetFrameNameByIndex(1) == "frame1"; }},
      // images and image buttons
      {"ClickImageButtonByIndex", [&] { return p.ClickImageButtonByIndex(1) && Title() == "image;"; }},
      {"ClickImageButtonBySource", [&] { p.ClickImageButtonBySource("button.png"); return Title() == "image;"; }},
      {"ListImageSources", [&] { TextList sources; p.ListImageSources(sources); return sources.Count() == 1; }},
  };
}

// Each named entry runs on a freshly shown and freshly bound page, so a probe that changes or
// destroys the page cannot affect the next entry.
TEST_F(OperationTable, EveryEntryIsADividerOrWorksOnAPageMadeForIt) {
  const auto& table = PageOperationTable();
  int dividers = 0;
  std::map<std::string_view, std::vector<std::string_view>> idleByFamily;
  std::set<std::string_view> familiesSeen;
  for (const PageOperation& entry : table) {
    if (entry.name.empty()) {
      ++dividers;
      // Dividers have no probe and no page is shown for them; they are only counted here.
      PageAutomation::Divider();
      continue;
    }
    familiesSeen.insert(entry.family);
    ShowEverything();
    auto probes = Probes();
    auto probe = probes.find(entry.name);
    if (probe == probes.end()) {
      // A named entry missing from Probes fails at once and is not counted as idle.
      ADD_FAILURE() << "no probe for " << entry.name;
      continue;
    }
    // A probe that returns false files its entry under the entry's family; families are judged
    // after the loop.
    if (!probe->second()) idleByFamily[entry.family].push_back(entry.name);
  }
  // 127 entries, 17 of them dividers, leave the 110 named entries that the signature test counts.
  EXPECT_EQ(table.size(), 127u);
  EXPECT_EQ(dividers, 17);

  // Idle entries fail the test unless their family is on kFamiliesStillEmpty; listed families are
  // only printed with their idle names.
  for (const auto& [family, idle] : idleByFamily) {
    std::string names;
    for (std::string_view name : idle) names += " " + std::string(name);
    if (kFamiliesStillEmpty.count(family) == 0) {
      ADD_FAILURE() << "family " << family << " is built but these entries did nothing:" << names;
    } else {
      std::cout << "[ still empty ] " << family << ":" << names << "\n";
    }
  }
  for (std::string_view family : kFamiliesStillEmpty) {
    // A listed family that appeared in the table without any idle entry must be taken off the
    // list. A listed family that never appeared is not flagged.
    if (familiesSeen.count(family) != 0 && idleByFamily.count(family) == 0) {
      ADD_FAILURE() << "family " << family << " does its work now: take it off the list of empty families";
    }
  }
}

}  // namespace
}  // namespace vesperin::testing
