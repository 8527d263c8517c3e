#include "app/host/placement.h"

#include <algorithm>

namespace vesperin {
namespace {

constexpr const char* kPlacementKey = "vesperin-placement";

struct Placement {
  Rect rect;
  Anchor anchor = Anchor::Fixed;
};

void DeletePlacement(gpointer placement) { delete static_cast<Placement*>(placement); }

Placement* PlacementOf(GtkWidget* child) {
  return static_cast<Placement*>(g_object_get_data(G_OBJECT(child), kPlacementKey));
}

Rect ClampedRect(Rect rect) {
  rect.width = std::max(rect.width, 0);
  rect.height = std::max(rect.height, 0);
  return rect;
}

// After the fixed container has given each child its preferred size, give it its own.
void AllocatePlacedChild(GtkWidget* child, gpointer areaAllocation) {
  Placement* placement = PlacementOf(child);
  if (placement == nullptr || !gtk_widget_get_visible(child)) return;
  const auto* area = static_cast<const GtkAllocation*>(areaAllocation);
  Rect& rect = placement->rect;
  if (placement->anchor == Anchor::DockBottom) {
    rect = {0, area->height - rect.height, area->width, rect.height};
  } else if (placement->anchor == Anchor::FillRight) {
    rect.width = std::max(area->width - rect.x, 0);
  }
  GtkAllocation allocation{area->x + rect.x, area->y + rect.y, rect.width, rect.height};
  gtk_widget_size_allocate(child, &allocation);
}

void OnAreaAllocated(GtkWidget* area, GtkAllocation* allocation, gpointer) {
  gtk_container_foreach(GTK_CONTAINER(area), &AllocatePlacedChild, allocation);
}

}  // namespace

GtkWidget* NewPlacementArea() {
  GtkWidget* area = gtk_fixed_new();
  g_signal_connect_after(area, "size-allocate", G_CALLBACK(&OnAreaAllocated), nullptr);
  return area;
}

void PlaceChild(GtkWidget* area, GtkWidget* child, Rect rect, Anchor anchor) {
  rect = ClampedRect(rect);
  g_object_set_data_full(G_OBJECT(child), kPlacementKey, new Placement{rect, anchor}, &DeletePlacement);
  gtk_fixed_put(GTK_FIXED(area), child, rect.x, rect.y);
}

void SetPlacedRect(GtkWidget* child, Rect rect) {
  Placement* placement = PlacementOf(child);
  rect = ClampedRect(rect);
  if (placement == nullptr || placement->rect == rect) return;
  placement->rect = rect;
  GtkWidget* parent = gtk_widget_get_parent(child);
  if (GTK_IS_FIXED(parent)) gtk_fixed_move(GTK_FIXED(parent), child, rect.x, rect.y);
  gtk_widget_queue_resize(child);
}

Rect PlacedRect(GtkWidget* child) {
  Placement* placement = PlacementOf(child);
  return placement != nullptr ? placement->rect : Rect{};
}

}  // namespace vesperin
