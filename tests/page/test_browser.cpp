/*
 * Keeps one real WebKit view alive for the whole test program and lets tests reach it through the
 * browser control's window tree. Parts builds, in member order, the page host's view, a handler
 * that swallows script dialogs, the DOM bridge over that view, and the windows whose document
 * window returns the bridge's document. BrowserEnvironment creates the single TestBrowser before
 * the first test, but only when GTK has a display, and destroys it after the last. TestBrowser's
 * methods forward to Parts. Snapshots and waits pump the default main context through RunUntil.
 */
#include "test_browser.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "browser/dom_bridge.h"
#include "browser/gobject_owner.h"
#include "page_host.h"
#include "platform/document_window.h"

namespace vesperin::testing {
namespace {

// Twenty seconds; when it passes, RunUntil returns false instead of blocking forever.
constexpr gint64 kWaitMicroseconds = 20 * G_USEC_PER_SEC;  // a guard against a hang, never asserted on

struct CairoSurfaceDestroy {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDestroy>;
struct CairoDestroy {
  void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};
using CairoPtr = std::unique_ptr<cairo_t, CairoDestroy>;

}  // namespace

// The bridge's test view, the DOM bridge over it, and the browser control's windows, whose
// document window hands out the bridge's live document.
struct TestBrowser::Parts {
  // Members start in declaration order, so the dialog handler is connected before the bridge
  // exists. The windows' lambda reads the bridge each time it is called, so it always yields the
  // current document.
  Parts()
      : host(PageHost::Instance()),
        scriptDialog(host.view(), "script-dialog", G_CALLBACK(&Parts::OnScriptDialog), this),
        bridge(host.view()),
        windows(0, [this] { return MakeDocumentObject(bridge); }) {
    webkit_settings_set_auto_load_images(webkit_web_view_get_settings(host.view()), FALSE);
  }

  // Returning TRUE marks the dialog handled, so WebKit shows nothing; the count is all that
  // remains.
  static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog*, gpointer self) {
    ++static_cast<Parts*>(self)->dialogs;
    return TRUE;  // handled: nothing is shown
  }

  // The snapshot completes asynchronously; its callback fills the stack-held Snapshot and RunUntil
  // pumps until done is set. A timeout or a failed snapshot gives nullopt.
  std::optional<Rgb> Pixel(int x, int y) {
    struct Snapshot {
      bool done = false;
      CairoSurfacePtr surface;
    } snapshot;
    webkit_web_view_get_snapshot(
        host.view(), WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          auto* s = static_cast<Snapshot*>(data);
          s->surface.reset(webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr));
          s->done = true;
        },
        &snapshot);
    if (!RunUntil([&] { return snapshot.done; }) || !snapshot.surface) return std::nullopt;
    // Drawn into a one-pixel image, whatever kind of surface the engine gave.
    CairoSurfacePtr pixel(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
    {
      CairoPtr cairo(cairo_create(pixel.get()));
      // Offsetting the source by (-x, -y) puts page point (x, y) on the target's single pixel; for
      // (10, 5), source pixel (10, 5) lands on (0, 0).
      cairo_set_source_surface(cairo.get(), snapshot.surface.get(), -x, -y);
      cairo_paint(cairo.get());
    }
    // Flushed so that pending drawing reaches memory before the bytes are read directly.
    cairo_surface_flush(pixel.get());
    const unsigned char* data = cairo_image_surface_get_data(pixel.get());
    // RGB24 keeps one native-endian 32-bit word per pixel: 0x00RRGGBB.
    uint32_t value = 0;
    std::memcpy(&value, data, sizeof value);
    // The mask drops the unused top byte, leaving 0xRRGGBB.
    return value & 0xFFFFFFu;
  }

  // Non-blocking iterations; when nothing was pending it sleeps 200 µs to avoid a busy spin.
  // done() is checked once more after the loop, so a condition met at the deadline still counts.
  static bool RunUntil(const std::function<bool()>& done) {
    const gint64 deadline = g_get_monotonic_time() + kWaitMicroseconds;
    while (!done() && g_get_monotonic_time() < deadline) {
      if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(200);
    }
    return done();
  }

  PageHost& host;
  SignalConnection scriptDialog;
  DomBridge bridge;
  DocumentWindows windows;
  int dialogs = 0;
};

namespace {

std::unique_ptr<TestBrowser>& TheBrowser() {
  static std::unique_ptr<TestBrowser> browser;
  return browser;
}

// The browser lives from the first test to the last, in this one process.
class BrowserEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Without a display TheBrowser stays empty and Get() returns nullptr.
    if (gdk_display_get_default() != nullptr) {
      TheBrowser() = std::make_unique<TestBrowser>(std::make_unique<TestBrowser::Parts>());
    }
  }
  void TearDown() override { TheBrowser().reset(); }
};

}  // namespace

TestBrowser::TestBrowser(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
TestBrowser::~TestBrowser() = default;
TestBrowser* TestBrowser::Get() { return TheBrowser().get(); }
bool TestBrowser::Load(std::string_view html) { return parts_->host.Load(html, kFixtureAddress); }
bool TestBrowser::WaitForLoad() { return parts_->host.WaitForLoad(); }
WindowHandle TestBrowser::control() const { return parts_->windows.control(); }
AutomationObject TestBrowser::Document() { return parts_->bridge.Document(); }
int TestBrowser::scriptDialogs() const { return parts_->dialogs; }
std::optional<Rgb> TestBrowser::PixelAt(int x, int y) { return parts_->Pixel(x, y); }
bool TestBrowser::RunUntil(const std::function<bool()>& done) { return Parts::RunUntil(done); }

}  // namespace vesperin::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display; running them does.
  if (!GTEST_FLAG_GET(list_tests)) gtk_init_check(&argc, &argv);
  ::testing::AddGlobalTestEnvironment(new vesperin::testing::BrowserEnvironment());
  return RUN_ALL_TESTS();
}
