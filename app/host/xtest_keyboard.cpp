// Synthesised key events through the XTest extension: they go to whatever window holds the
// keyboard focus, as real key presses do. Without an X display (Wayland) nothing is sent.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

#include "app/host/gui_host.h"
#include "platform/keyboard.h"

namespace vesperin {
namespace {

// Virtual-key codes to X key symbols; 0 for a key without one.
KeySym KeySymOf(uint8_t virtualKey) {
  if (virtualKey >= '0' && virtualKey <= '9') return XK_0 + (virtualKey - '0');
  if (virtualKey >= 'A' && virtualKey <= 'Z') return XK_a + (virtualKey - 'A');
  if (virtualKey >= 0x70 && virtualKey <= 0x7B) return XK_F1 + (virtualKey - 0x70);
  switch (virtualKey) {
    case 0x08: return XK_BackSpace;
    case 0x09: return XK_Tab;
    case 0x0D: return XK_Return;
    case 0x10: return XK_Shift_L;
    case 0x11: return XK_Control_L;
    case 0x12: return XK_Alt_L;
    case 0x1B: return XK_Escape;
    case 0x20: return XK_space;
    case 0x21: return XK_Page_Up;
    case 0x22: return XK_Page_Down;
    case 0x23: return XK_End;
    case 0x24: return XK_Home;
    case 0x25: return XK_Left;
    case 0x26: return XK_Up;
    case 0x27: return XK_Right;
    case 0x28: return XK_Down;
    case 0x2D: return XK_Insert;
    case 0x2E: return XK_Delete;
    default: return 0;
  }
}

void SendKey(uint8_t virtualKey, uint32_t flags) {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return;
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  KeySym symbol = KeySymOf(virtualKey);
  if (symbol == 0) return;
  KeyCode code = XKeysymToKeycode(x, symbol);
  if (code == 0) return;
  XTestFakeKeyEvent(x, code, (flags & KEYEVENTF_KEYUP) != 0 ? False : True, CurrentTime);
  XFlush(x);
}

}  // namespace

void InstallXTestKeyboard() { InstallKeyboard(&SendKey); }

}  // namespace vesperin
