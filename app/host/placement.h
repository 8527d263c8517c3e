// Fixed placement: each child of a placement area gets exactly the rectangle it was placed
// at, in pixels relative to the area, whatever size the toolkit would have preferred.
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
void PlaceChild(GtkWidget* area, GtkWidget* child, Rect rect, Anchor anchor = Anchor::Fixed);
// Moves or resizes a placed child; negative sizes count as 0.
void SetPlacedRect(GtkWidget* child, Rect rect);
// The child's rectangle as it is now (a docked child's as last laid out).
Rect PlacedRect(GtkWidget* child);

}  // namespace vesperin
