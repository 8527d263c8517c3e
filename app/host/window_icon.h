// The program's icon (data/vesperin.svg, built into the program).
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace vesperin {

// A new reference to the icon drawn at size x size pixels; nullptr when it cannot be drawn.
GdkPixbuf* NewWindowIcon(int size);

}  // namespace vesperin
