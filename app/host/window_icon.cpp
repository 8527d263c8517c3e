#include "app/host/window_icon.h"

#include <cstring>

#include "browser/gobject_owner.h"
#include "app/host/window_icon_svg.h"

namespace vesperin {

GdkPixbuf* NewWindowIcon(int size) {
  auto loader = AdoptObject(gdk_pixbuf_loader_new_with_type("svg", nullptr));
  if (!loader) return nullptr;
  gdk_pixbuf_loader_set_size(loader.get(), size, size);
  const auto* bytes = reinterpret_cast<const guchar*>(kWindowIconSvg);
  bool written = gdk_pixbuf_loader_write(loader.get(), bytes, std::strlen(kWindowIconSvg), nullptr);
  bool closed = gdk_pixbuf_loader_close(loader.get(), nullptr);
  if (!written || !closed) return nullptr;
  GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader.get());
  return icon != nullptr ? static_cast<GdkPixbuf*>(g_object_ref(icon)) : nullptr;
}

}  // namespace vesperin
