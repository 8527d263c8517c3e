#include "app/host/visual_style.h"

#include <gtk/gtk.h>

#include <array>

#include "app/host/gobject_owner.h"

namespace vesperin {
namespace {

// Fonts: "宋体" where it is installed, else the CJK font that the setup installs. The
// toolkit's default theme gives entries and buttons more height than the form allows.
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
.vesperin-main .status-part label { padding: 0 4px; }
.vesperin-main scrollbar slider { min-width: 6px; min-height: 6px; }
)css";

// Three colour schemes; none changes a size.
constexpr std::array<const char*, 3> kSchemeCss = {
    // 1: clear sky
    R"css(
.vesperin-main { background-color: #eaf2fb; }
.vesperin-main button { background-image: linear-gradient(to bottom, #fdfeff, #cfe0f4);
                        border-color: #7a9cc6; color: #10305a; }
.vesperin-main button:hover { background-image: linear-gradient(to bottom, #ffffff, #b9d3f0); }
.vesperin-main frame > border { border-color: #9db7d8; }
.vesperin-main frame > label { color: #1d4f91; }
.vesperin-main entry, .vesperin-main textview text { background-color: #ffffff; color: #111111; }
.vesperin-main .status-part { background-color: #dbe7f6; }
)css",
    // 2: silver
    R"css(
.vesperin-main { background-color: #ececec; }
.vesperin-main button { background-image: linear-gradient(to bottom, #fafafa, #d6d6d6);
                        border-color: #8c8c8c; color: #202020; }
.vesperin-main button:hover { background-image: linear-gradient(to bottom, #ffffff, #c8c8c8); }
.vesperin-main frame > border { border-color: #a8a8a8; }
.vesperin-main frame > label { color: #303030; }
.vesperin-main entry, .vesperin-main textview text { background-color: #ffffff; color: #111111; }
.vesperin-main .status-part { background-color: #e0e0e0; }
)css",
    // 3: olive
    R"css(
.vesperin-main { background-color: #eef0e2; }
.vesperin-main button { background-image: linear-gradient(to bottom, #fbfcf4, #d5dbb6);
                        border-color: #8a9563; color: #2f3515; }
.vesperin-main button:hover { background-image: linear-gradient(to bottom, #ffffff, #c6cf9c); }
.vesperin-main frame > border { border-color: #a7b07f; }
.vesperin-main frame > label { color: #4b5a1c; }
.vesperin-main entry, .vesperin-main textview text { background-color: #fffff8; color: #111111; }
.vesperin-main .status-part { background-color: #e2e6cc; }
)css",
};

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
  if (scheme < 0 || scheme > static_cast<int>(kSchemeCss.size())) return;
  auto& state = State();
  GdkScreen* screen = gdk_screen_get_default();
  if (state.scheme) {
    gtk_style_context_remove_provider_for_screen(screen, GTK_STYLE_PROVIDER(state.scheme.get()));
    state.scheme.reset();
  }
  state.current = scheme;
  if (scheme == 0) return;
  state.scheme = LoadCss(kSchemeCss[static_cast<std::size_t>(scheme - 1)]);
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(state.scheme.get()),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

int CurrentVisualStyle() { return State().current; }

}  // namespace vesperin
