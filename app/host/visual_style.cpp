#include "app/host/visual_style.h"

#include <gtk/gtk.h>

#include <array>
#include <string>

#include "app/host/gobject_owner.h"

namespace vesperin {
namespace {

// Fonts: "宋体" where it is installed, else the CJK font that the setup installs. The
// toolkit's default theme gives entries and buttons more height than the form allows. The
// run clock and the status parts are a size smaller, so that their longest texts (99 hours,
// seven-digit counts) fit their fixed widths.
constexpr const char* kBaseCss = R"css(
.vesperin-main {
  font-family: "宋体", "SimSun", "WenQuanYi Micro Hei", "Noto Sans CJK SC", sans-serif;
  font-size: 12px;
}
.vesperin-main entry, .vesperin-main button {
  min-height: 0; min-width: 0; padding: 0 4px;
}
.vesperin-main entry.address-box { font-size: 16px; }
.vesperin-main label.address-label { font-size: 12px; }
.vesperin-main frame > border { border-radius: 0; }
.vesperin-main frame.status-part > border { border-width: 1px; }
.vesperin-main .status-part label { padding: 0 3px; font-size: 11px; }
.vesperin-main label.run-clock { font-size: 11px; }
.vesperin-main scrollbar slider { min-width: 6px; min-height: 6px; }
)css";

// Three colour schemes; none changes a size.
struct Scheme {
  const char* window;
  const char* buttonTop;
  const char* buttonBottom;
  const char* buttonHover;
  const char* buttonBorder;
  const char* buttonText;
  const char* frameBorder;
  const char* frameLabel;
  const char* boxBackground;
  const char* statusPart;
};

constexpr std::array<Scheme, 3> kSchemes = {{
    // 1: clear sky
    {"#eaf2fb", "#fdfeff", "#cfe0f4", "#b9d3f0", "#7a9cc6", "#10305a", "#9db7d8", "#1d4f91", "#ffffff", "#dbe7f6"},
    // 2: silver
    {"#ececec", "#fafafa", "#d6d6d6", "#c8c8c8", "#8c8c8c", "#202020", "#a8a8a8", "#303030", "#ffffff", "#e0e0e0"},
    // 3: olive
    {"#eef0e2", "#fbfcf4", "#d5dbb6", "#c6cf9c", "#8a9563", "#2f3515", "#a7b07f", "#4b5a1c", "#fffff8", "#e2e6cc"},
}};

std::string SchemeCss(const Scheme& s) {
  std::string css;
  auto rule = [&css](const std::string& selector, const std::string& body) {
    css += ".vesperin-main" + selector + " { " + body + " }\n";
  };
  rule("", std::string("background-color: ") + s.window + ";");
  rule(" button", std::string("background-image: linear-gradient(to bottom, ") + s.buttonTop + ", " +
                      s.buttonBottom + "); border-color: " + s.buttonBorder + "; color: " + s.buttonText + ";");
  rule(" button:hover", std::string("background-image: linear-gradient(to bottom, #ffffff, ") + s.buttonHover + ");");
  rule(" frame > border", std::string("border-color: ") + s.frameBorder + ";");
  rule(" frame > label", std::string("color: ") + s.frameLabel + ";");
  rule(" entry, .vesperin-main textview text",
       std::string("background-color: ") + s.boxBackground + "; color: #111111;");
  rule(" .status-part", std::string("background-color: ") + s.statusPart + ";");
  return css;
}

struct StyleState {
  GObjectPtr<GtkCssProvider> base;
  GObjectPtr<GtkCssProvider> scheme;
  int current = 0;
};

StyleState& State() {
  static StyleState state;
  return state;
}

GObjectPtr<GtkCssProvider> LoadCss(const char* css) {
  auto provider = AdoptObject(gtk_css_provider_new());
  gtk_css_provider_load_from_data(provider.get(), css, -1, nullptr);
  return provider;
}

}  // namespace

void InstallBaseStyle() {
  auto& state = State();
  if (state.base) return;
  state.base = LoadCss(kBaseCss);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(state.base.get()),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void ApplyVisualStyle(int scheme) {
  if (scheme < 0 || scheme > static_cast<int>(kSchemes.size())) return;
  auto& state = State();
  GdkScreen* screen = gdk_screen_get_default();
  if (state.scheme) {
    gtk_style_context_remove_provider_for_screen(screen, GTK_STYLE_PROVIDER(state.scheme.get()));
    state.scheme.reset();
  }
  state.current = scheme;
  if (scheme == 0) return;
  state.scheme = LoadCss(SchemeCss(kSchemes[static_cast<std::size_t>(scheme - 1)]).c_str());
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(state.scheme.get()),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

int CurrentVisualStyle() { return State().current; }

}  // namespace vesperin
