// Key presses as the toolkit delivers them to a window: a press and a release event for a
// key, going to the window's own key handlers first and then to its focus widget.
#pragma once

#include <gtk/gtk.h>

namespace vesperin::testing {

inline void SendKey(GtkWindow* window, guint keyval) {
  GdkWindow* target = gtk_widget_get_window(GTK_WIDGET(window));
  if (target == nullptr) return;
  GdkDisplay* display = gdk_window_get_display(target);
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count);
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(target));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    event->key.hardware_keycode = static_cast<guint16>(count > 0 ? keys[0].keycode : 0);
    event->key.group = static_cast<guint8>(count > 0 ? keys[0].group : 0);
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  g_free(keys);
}

}  // namespace vesperin::testing
