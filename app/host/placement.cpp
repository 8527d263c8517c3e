#include "app/host/placement.h"

#include <algorithm>
#include <vector>

namespace vesperin {
namespace {

struct PlacedChild {
  GtkWidget* widget = nullptr;
  Rect rect;  // as placed
  Anchor anchor = Anchor::Fixed;
};

Rect ClampedRect(Rect rect) {
  rect.width = std::max(rect.width, 0);
  rect.height = std::max(rect.height, 0);
  return rect;
}

// Where a child goes in an area of the given size.
Rect LaidOutRect(const PlacedChild& child, int areaWidth, int areaHeight) {
  Rect rect = child.rect;
  if (child.anchor == Anchor::DockBottom) {
    rect = {0, areaHeight - rect.height, areaWidth, rect.height};
  } else if (child.anchor == Anchor::FillRight) {
    rect.width = std::max(areaWidth - rect.x, 0);
  }
  return rect;
}

}  // namespace
}  // namespace vesperin

// The placement area: a container without a window of its own that gives each child its
// rectangle, once per layout, whatever size the child would have liked. Its own natural size
// is the extent of the rectangles as placed; it asks for no minimum, so the window around it
// may be made smaller (children are then clipped, not moved).
G_DECLARE_FINAL_TYPE(VesperinPlacementArea, vesperin_placement_area, VESPERIN, PLACEMENT_AREA, GtkContainer)

struct _VesperinPlacementArea {
  GtkContainer parent;
  std::vector<vesperin::PlacedChild>* children;  // in drawing order, owned
  bool laidOut;  // the area has had an allocation; width and height are its size then
  int width;
  int height;
};

namespace vesperin {
namespace {

std::vector<PlacedChild>::iterator FindChild(VesperinPlacementArea* area, GtkWidget* widget) {
  return std::find_if(area->children->begin(), area->children->end(),
                      [widget](const PlacedChild& child) { return child.widget == widget; });
}

// The record of a placed child, or nullptr.
PlacedChild* PlacementOf(GtkWidget* child) {
  GtkWidget* parent = gtk_widget_get_parent(child);
  if (parent == nullptr || !VESPERIN_IS_PLACEMENT_AREA(parent)) return nullptr;
  auto* area = VESPERIN_PLACEMENT_AREA(parent);
  auto found = FindChild(area, child);
  return found != area->children->end() ? &*found : nullptr;
}

void Place(VesperinPlacementArea* area, GtkWidget* child, Rect rect, Anchor anchor) {
  area->children->push_back({child, ClampedRect(rect), anchor});
  gtk_widget_set_parent(child, GTK_WIDGET(area));
}

void AddChild(GtkContainer* container, GtkWidget* child) {
  // Added without a place: at the corner, as large as it likes to be now.
  GtkRequisition natural;
  gtk_widget_get_preferred_size(child, nullptr, &natural);
  Place(VESPERIN_PLACEMENT_AREA(container), child, {0, 0, natural.width, natural.height}, Anchor::Fixed);
}

void RemoveChild(GtkContainer* container, GtkWidget* child) {
  auto* area = VESPERIN_PLACEMENT_AREA(container);
  auto found = FindChild(area, child);
  if (found == area->children->end()) return;
  const bool wasVisible = gtk_widget_get_visible(child);
  area->children->erase(found);
  gtk_widget_unparent(child);
  if (wasVisible) gtk_widget_queue_resize(GTK_WIDGET(container));
}

void ForAllChildren(GtkContainer* container, gboolean, GtkCallback callback, gpointer data) {
  // The callback may remove the child it is given (as destroying the area does).
  auto& children = *VESPERIN_PLACEMENT_AREA(container)->children;
  for (std::size_t i = 0; i < children.size();) {
    GtkWidget* child = children[i].widget;
    callback(child, data);
    if (i < children.size() && children[i].widget == child) ++i;
  }
}

void SizeAllocate(GtkWidget* widget, GtkAllocation* allocation) {
  auto* area = VESPERIN_PLACEMENT_AREA(widget);
  gtk_widget_set_allocation(widget, allocation);
  area->laidOut = true;
  area->width = allocation->width;
  area->height = allocation->height;
  // By index and by copy: a handler of a child's allocation may place or remove children.
  for (std::size_t i = 0; i < area->children->size(); ++i) {
    const PlacedChild child = (*area->children)[i];
    if (!gtk_widget_get_visible(child.widget)) continue;
    // The toolkit wants every child measured before it is allocated; the answer is not used.
    GtkRequisition ignored;
    gtk_widget_get_preferred_size(child.widget, &ignored, nullptr);
    Rect rect = LaidOutRect(child, allocation->width, allocation->height);
    GtkAllocation childAllocation{allocation->x + rect.x, allocation->y + rect.y, rect.width, rect.height};
    gtk_widget_size_allocate(child.widget, &childAllocation);
  }
}

// The extent of the visible children's rectangles as placed, along one axis.
int NaturalExtent(VesperinPlacementArea* area, GtkOrientation orientation) {
  int extent = 0;
  for (const PlacedChild& child : *area->children) {
    if (!gtk_widget_get_visible(child.widget)) continue;
    const Rect& rect = child.rect;
    extent = std::max(extent, orientation == GTK_ORIENTATION_HORIZONTAL ? rect.x + rect.width : rect.y + rect.height);
  }
  return extent;
}

void PreferredWidth(GtkWidget* widget, gint* minimum, gint* natural) {
  *minimum = 0;
  *natural = NaturalExtent(VESPERIN_PLACEMENT_AREA(widget), GTK_ORIENTATION_HORIZONTAL);
}

void PreferredHeight(GtkWidget* widget, gint* minimum, gint* natural) {
  *minimum = 0;
  *natural = NaturalExtent(VESPERIN_PLACEMENT_AREA(widget), GTK_ORIENTATION_VERTICAL);
}

GObjectClass* parentClass = nullptr;

void Finalize(GObject* object) {
  delete VESPERIN_PLACEMENT_AREA(object)->children;
  parentClass->finalize(object);
}

void InitClass(gpointer klass, gpointer) {
  parentClass = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
  G_OBJECT_CLASS(klass)->finalize = &Finalize;
  GtkWidgetClass* widgetClass = GTK_WIDGET_CLASS(klass);
  widgetClass->size_allocate = &SizeAllocate;
  widgetClass->get_preferred_width = &PreferredWidth;
  widgetClass->get_preferred_height = &PreferredHeight;
  gtk_widget_class_set_css_name(widgetClass, "placement-area");
  GtkContainerClass* containerClass = GTK_CONTAINER_CLASS(klass);
  containerClass->add = &AddChild;
  containerClass->remove = &RemoveChild;
  containerClass->forall = &ForAllChildren;
}

void InitInstance(GTypeInstance* instance, gpointer) {
  auto* area = VESPERIN_PLACEMENT_AREA(instance);
  gtk_widget_set_has_window(GTK_WIDGET(area), FALSE);
  area->children = new std::vector<PlacedChild>();
  area->laidOut = false;
  area->width = 0;
  area->height = 0;
}

}  // namespace
}  // namespace vesperin

GType vesperin_placement_area_get_type() {
  static const GType type = g_type_register_static_simple(
      GTK_TYPE_CONTAINER, g_intern_static_string("VesperinPlacementArea"), sizeof(VesperinPlacementAreaClass),
      &vesperin::InitClass, sizeof(VesperinPlacementArea), &vesperin::InitInstance, GTypeFlags{});
  return type;
}

namespace vesperin {

GtkWidget* NewPlacementArea() { return GTK_WIDGET(g_object_new(vesperin_placement_area_get_type(), nullptr)); }

void PlaceChild(GtkWidget* area, GtkWidget* child, Rect rect, Anchor anchor) {
  g_return_if_fail(VESPERIN_IS_PLACEMENT_AREA(area));
  Place(VESPERIN_PLACEMENT_AREA(area), child, rect, anchor);
}

void SetPlacedRect(GtkWidget* child, Rect rect) {
  PlacedChild* placed = PlacementOf(child);
  rect = ClampedRect(rect);
  if (placed == nullptr || placed->rect == rect) return;
  placed->rect = rect;
  gtk_widget_queue_resize(gtk_widget_get_parent(child));
}

Rect PlacedRect(GtkWidget* child) {
  PlacedChild* placed = PlacementOf(child);
  if (placed == nullptr) return {};
  auto* area = VESPERIN_PLACEMENT_AREA(gtk_widget_get_parent(child));
  return area->laidOut ? LaidOutRect(*placed, area->width, area->height) : placed->rect;
}

}  // namespace vesperin
