/*
 * Hosts one WebKit view in a framed widget and turns its signals into the program's notifications:
 * status texts, page completions and new-window requests, each posted through lifeline_ rather
 * than delivered inside the signal. OnLoadChanged and OnLoadFailed share a small state machine
 * (loadFailed_, loadCancelled_, errorPage_, failedAddress_) that keeps cancelled loads and the
 * program's own error page out of those notifications. Page dialogs, permissions, file choosers,
 * logins, printing and notifications are answered without showing anything. CookieHeader reads the
 * shared context's cookies with a bounded wait.
 */
#include "app/host/browser_control.h"

#include <utility>

#include "app/host/bounded_wait.h"
#include "text/code_page.h"

namespace vesperin {

// One ephemeral context for every view in the process, made on first use and kept until exit; it
// keeps cookies and site data in memory only, and CookieHeader reads the same store.
WebKitWebContext* SharedWebContext() {
  static GObjectPtr<WebKitWebContext> context = AdoptObject(webkit_web_context_new_ephemeral());
  return context.get();
}

BrowserControl::BrowserControl(WindowHandle parentWindow, BrowserNotifications notifications)
    : notifications_(std::move(notifications)), windows_(parentWindow) {
  auto manager = AdoptObject(webkit_user_content_manager_new());
  // Addresses the reporter passes back are posted as page completions, like the view's own
  // finished loads.
  frameReporter_.emplace(manager.get(),
                         [this](const std::string& address) { PostPageComplete(address); });
  view_ = RetainObject(WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", SharedWebContext(),
                                                    "user-content-manager", manager.get(), nullptr)));
  frame_ = gtk_frame_new(nullptr);
  gtk_frame_set_shadow_type(GTK_FRAME(frame_), GTK_SHADOW_IN);
  gtk_container_add(GTK_CONTAINER(frame_), GTK_WIDGET(view_.get()));

  // connections_ holds every handler that receives this; Shutdown clears it before the control
  // goes away.
  Connect("load-changed", G_CALLBACK(&BrowserControl::OnLoadChanged));
  Connect("load-failed", G_CALLBACK(&BrowserControl::OnLoadFailed));
  Connect("decide-policy", G_CALLBACK(&BrowserControl::OnDecidePolicy));
  Connect("create", G_CALLBACK(&BrowserControl::OnCreate));
  Connect("mouse-target-changed", G_CALLBACK(&BrowserControl::OnMouseTargetChanged));
  // Silent: whatever a page asks for answers without a dialog of the host.
  Connect("script-dialog", G_CALLBACK(&BrowserControl::OnScriptDialog));
  Connect("permission-request", G_CALLBACK(&BrowserControl::OnPermissionRequest));
  Connect("run-file-chooser", G_CALLBACK(&BrowserControl::OnRunFileChooser));
  Connect("authenticate", G_CALLBACK(&BrowserControl::OnAuthenticate));
  Connect("print", G_CALLBACK(&BrowserControl::OnHandledSilently));
  Connect("show-notification", G_CALLBACK(&BrowserControl::OnHandledSilently));

  applicationObject_ = std::make_shared<BrowserApplication>(BrowserAccess{
      [this] { return FromUtf8(Location()); },
      [this](TextView address) { Navigate(ToUtf8(address)); },
      [this] {
        AutomationObject document;
        uintptr_t answer = 0;
        SendMessageTimeoutA(documentWindow(), RegisterWindowMessageA(kGetObjectMessageName), 0, 0,
                            SMTO_ABORTIFHUNG, 1000, &answer);
        ObjectFromLresult(answer, IID_IHTMLDocument, 0, document);
        return document;
      }});
  application_ = AutomationObject(applicationObject_);
}

BrowserControl::~BrowserControl() { Shutdown(); }

void BrowserControl::Connect(const char* signal, GCallback callback) {
  connections_.emplace_back(view_.get(), signal, callback, this);
}

// Only the first call does work; after it Alive is false, so Navigate and CookieHeader return at
// once.
void BrowserControl::Shutdown() {
  if (!lifeline_.Alive()) return;
  lifeline_.End();
  connections_.clear();
  frameReporter_.reset();
  applicationObject_->Detach();
  webkit_web_view_stop_loading(view_.get());
}

std::string BrowserControl::NormalizeAddress(std::string_view utf8Address) {
  std::string address(utf8Address);
  if (address.empty()) return "about:blank";
  if (address.front() == '/') {
    GCharPtr uri(g_filename_to_uri(address.c_str(), nullptr, nullptr));
    if (uri) return uri.get();
  }
  GCharPtr scheme(g_uri_parse_scheme(address.c_str()));
  if (!scheme) return "http://" + address;
  return address;
}

void BrowserControl::Navigate(std::string_view utf8Address) {
  if (!lifeline_.Alive()) return;
  webkit_web_view_load_uri(view_.get(), NormalizeAddress(utf8Address).c_str());
}

std::string BrowserControl::Location() const {
  const gchar* uri = webkit_web_view_get_uri(view_.get());
  return uri != nullptr ? uri : "";
}

// Puts this browser's own application object in the slot; PostNewWindow loads the page here only
// when the slot holds that same object.
void BrowserControl::TakeNewWindow(AutomationObject& slot) {
  slot.Clear();
  slot.Copy(application_);
}

void BrowserControl::SetDocumentProvider(DocumentProvider provider) { windows_.SetDocumentProvider(std::move(provider)); }

std::string BrowserControl::LoadStateText(WebKitLoadEvent event, std::string_view uri, bool failed) {
  switch (event) {
    case WEBKIT_LOAD_STARTED:
    case WEBKIT_LOAD_REDIRECTED:
      return "正在打开网页 " + std::string(uri) + "...";
    case WEBKIT_LOAD_COMMITTED:
      return "正在下载网页 " + std::string(uri) + "...";
    case WEBKIT_LOAD_FINISHED:
      return failed ? "无法打开网页 " + std::string(uri) : "完成";
  }
  return {};
}

// The notification runs later through lifeline_, outside the WebKit signal that caused it.
void BrowserControl::PostPageComplete(std::string address) {
  lifeline_.Post([this, address = std::move(address)] {
    if (notifications_.pageComplete) notifications_.pageComplete(address);
  });
}

void BrowserControl::PostStatusText(std::string text) {
  // Repeats are dropped, which matters for mouse-target-changed: moving within one link, or across
  // plain text, does not post the same text again.
  if (text == lastStatus_) return;
  lastStatus_ = text;
  lifeline_.Post([this, text = std::move(text)] {
    if (notifications_.statusText) notifications_.statusText(text);
  });
}

void BrowserControl::PostNewWindow(std::string uri) {
  lifeline_.Post([this, uri = std::move(uri)] {
    AutomationObject slot;
    bool cancel = false;
    if (notifications_.newWindow) notifications_.newWindow(slot, cancel);
    // Only this browser can host the page: any other answer opens nothing, and no second
    // window ever appears.
    if (!cancel && slot.SameObject(application_) && !uri.empty()) {
      webkit_web_view_load_uri(view_.get(), uri.c_str());
    }
  });
}

void BrowserControl::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* self = static_cast<BrowserControl*>(data);
  const gchar* uri = webkit_web_view_get_uri(view);
  std::string address = uri != nullptr ? uri : "";
  // A load that a newer navigation cancelled finished nothing: the view already reports the
  // new address, so a completion here would be taken for the new page's. Its events end
  // with its own FINISHED, whichever side of the new load's STARTED that comes.
  if (self->loadCancelled_) {
    if (event == WEBKIT_LOAD_FINISHED) {
      self->loadCancelled_ = self->loadFailed_ = false;
      self->errorPage_ = ErrorPage::Idle;
    }
    return;
  }
  // Our error page's load is the one that starts at the failed address after the failure;
  // any other start means it never came or was left.
  if (event == WEBKIT_LOAD_STARTED && self->errorPage_ != ErrorPage::Idle) {
    const bool ours = self->errorPage_ == ErrorPage::Requested && address == self->failedAddress_;
    self->errorPage_ = ours ? ErrorPage::Loading : ErrorPage::Idle;
  }
  if (self->errorPage_ == ErrorPage::Loading) {
    if (event == WEBKIT_LOAD_FINISHED) self->errorPage_ = ErrorPage::Idle;
    return;
  }
  // Only a start that is not swallowed above clears the flag, so it carries from load-failed to
  // that load's own FINISHED.
  if (event == WEBKIT_LOAD_STARTED) self->loadFailed_ = false;
  // A load that failed before its page was committed leaves the view on the address before.
  if (event == WEBKIT_LOAD_FINISHED && self->loadFailed_ && !self->failedAddress_.empty()) {
    address = self->failedAddress_;
  }
  self->PostStatusText(LoadStateText(event, address, self->loadFailed_));
  // Trace for a failed load of X: load-failed sets loadFailed_ and failedAddress_ to X and
  // requests the error page. That load's FINISHED, seen while errorPage_ is still Requested, posts
  // "无法打开网页 X" and a completion for X. The error page's STARTED at X then switches to Loading, and
  // its events are swallowed until its own FINISHED.
  if (event == WEBKIT_LOAD_FINISHED) self->PostPageComplete(address);
}

namespace {

// The page shown where a page could not be opened, in the program's language.
std::string ErrorPageHtml(const char* uri) {
  // The address is escaped so markup in it shows as text.
  GCharPtr address(g_markup_escape_text(uri != nullptr ? uri : "", -1));
  return std::string("<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>无法打开网页</title>"
                     "</head><body><h1>无法打开网页</h1><p>") +
         address.get() +
         "</p><p>服务器没有应答、地址有误或网络没有连通。请检查地址，稍后再试。</p></body></html>";
}

}  // namespace

gboolean BrowserControl::OnLoadFailed(WebKitWebView* view, WebKitLoadEvent, gchar* uri, GError* error,
                                      gpointer data) {
  auto* self = static_cast<BrowserControl*>(data);
  self->loadFailed_ = true;
  self->failedAddress_ = uri != nullptr ? uri : "";
  // A cancelled load, or one a policy change interrupted, returns FALSE and gets no error page.
  // Only the cancelled case hides its later events; in the policy case loadFailed_ stays set, so
  // its FINISHED reports the failure.
  self->loadCancelled_ = g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED);
  if (self->loadCancelled_ ||
      g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
    return FALSE;
  }
  self->errorPage_ = ErrorPage::Requested;
  // Loaded with the failed address as its base, so the view reports that address and OnLoadChanged
  // can recognise the error page's STARTED; returning TRUE keeps WebKit's own error page from
  // showing.
  webkit_web_view_load_alternate_html(view, ErrorPageHtml(uri).c_str(), uri, nullptr);
  return TRUE;
}

gboolean BrowserControl::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                        WebKitPolicyDecisionType type, gpointer data) {
  // Other decisions return FALSE and get WebKit's default handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // The link never opens on its own; PostNewWindow later decides whether it loads in this view.
  webkit_policy_decision_ignore(decision);
  static_cast<BrowserControl*>(data)->PostNewWindow(uri != nullptr ? uri : "");
  return TRUE;
}

GtkWidget* BrowserControl::OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
  // window.open and the like: answered as a new-window request; no view is ever created.
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  static_cast<BrowserControl*>(data)->PostNewWindow(uri != nullptr ? uri : "");
  return nullptr;
}

void BrowserControl::OnMouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer data) {
  const gchar* link = webkit_hit_test_result_context_is_link(hit) ? webkit_hit_test_result_get_link_uri(hit) : nullptr;
  // Leaving a link posts an empty text.
  static_cast<BrowserControl*>(data)->PostStatusText(link != nullptr ? link : "");
}

gboolean BrowserControl::OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
  // Alerts, confirms and prompts answer at once ("cancel"); a page that is left is left.
  if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
    webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
  }
  // Returning TRUE marks every dialog handled, so WebKit shows none of its own.
  return TRUE;
}

// Permission requests, file choosers and logins are each refused at once, and TRUE tells WebKit
// the request was handled.
gboolean BrowserControl::OnPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
  webkit_permission_request_deny(request);
  return TRUE;
}

gboolean BrowserControl::OnRunFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer) {
  webkit_file_chooser_request_cancel(request);
  return TRUE;
}

gboolean BrowserControl::OnAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer) {
  webkit_authentication_request_cancel(request);
  return TRUE;
}

// Shared by print and show-notification; returning TRUE suppresses the default print dialog and
// notification.
gboolean BrowserControl::OnHandledSilently(WebKitWebView*, gpointer, gpointer) { return TRUE; }

}  // namespace vesperin

namespace vesperin {
namespace {

// Shared between the waiting caller and the engine's callback, which may come after the
// caller has stopped waiting.
struct CookieQuery {
  // Only OnCookiesReady sets done; the header is read after the wait either way.
  bool done = false;
  std::string header;
};

constexpr unsigned kCookieWaitMs = 1000;

void OnCookiesReady(GObject* manager, GAsyncResult* result, gpointer data) {
  std::unique_ptr<std::shared_ptr<CookieQuery>> query(static_cast<std::shared_ptr<CookieQuery>*>(data));
  // Errors are not read, so a failure gives a null list and an empty header; two cookies a=1 and
  // b=2 give "a=1; b=2".
  GList* cookies = webkit_cookie_manager_get_cookies_finish(WEBKIT_COOKIE_MANAGER(manager), result, nullptr);
  std::string header;
  for (GList* item = cookies; item != nullptr; item = item->next) {
    auto* cookie = static_cast<SoupCookie*>(item->data);
    if (!header.empty()) header += "; ";
    header += soup_cookie_get_name(cookie);
    header += '=';
    header += soup_cookie_get_value(cookie);
  }
  // The list owns its cookies, so the list and each cookie are freed here.
  g_list_free_full(cookies, reinterpret_cast<GDestroyNotify>(&soup_cookie_free));
  (*query)->header = std::move(header);
  (*query)->done = true;
}

}  // namespace

std::string BrowserControl::CookieHeader(std::string_view utf8Address) {
  std::string uri(utf8Address);
  if (uri.empty() || !lifeline_.Alive()) return {};
  WebKitCookieManager* manager =
      webkit_website_data_manager_get_cookie_manager(webkit_web_context_get_website_data_manager(SharedWebContext()));
  auto query = std::make_shared<CookieQuery>();
  webkit_cookie_manager_get_cookies(manager, uri.c_str(), nullptr, &OnCookiesReady,
                                    new std::shared_ptr<CookieQuery>(query));
  // After kCookieWaitMs without an answer, the still-empty header is returned; a late callback
  // writes into the CookieQuery that its own shared_ptr keeps alive.
  WaitForEngine(query->done, kCookieWaitMs);
  return query->header;
}

}  // namespace vesperin
