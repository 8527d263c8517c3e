// Fixed placement: each child of a placement area gets exactly the rectangle it was placed
// at, in pixels relative to the area, whatever size the toolkit would have preferred, and
// gets it once per layout (a child that is given another size in between, even for a moment,
// may redraw itself from scratch: the web view shows nothing until its next frame). The
// area's natural size is the extent of its rectangles as placed; it asks for no minimum.
#pragma once

#include <gtk/gtk.h>

namespace vesperin {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

// How a child's rectangle follows the area's size.
enum class Anchor {
  Fixed,       // stays where it was placed
  DockBottom,  // along the bottom edge, full width, its own height
  FillRight,   // reaches the right edge from where it starts
};

GtkWidget* NewPlacementArea();
// Children are drawn in the order they were placed.
void PlaceChild(GtkWidget* area, GtkWidget* child, Rect rect, Anchor anchor = Anchor::Fixed);
// Moves or resizes a placed child; negative sizes count as 0.
void SetPlacedRect(GtkWidget* child, Rect rect);
// The child's rectangle as it is now (a docked child's in the area's size as last laid out).
Rect PlacedRect(GtkWidget* child);

}  // namespace vesperin
