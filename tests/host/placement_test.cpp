// The placement area on its own: each child gets its rectangle and nothing else, however
// often the window is laid out; docked children follow the area's size; the area's own size
// request; children added, removed and destroyed with it.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "browser/gobject_owner.h"
#include "app/host/placement.h"
#include "tests/host/host_test_support.h"

namespace vesperin::testing {
namespace {

struct PlacedCase {
  const char* name;
  Anchor anchor;
  Rect placed;
  Rect in400x300;  // as laid out in an area of 400 x 300
  Rect in500x360;
};

const PlacedCase kCases[] = {
    {"fixed", Anchor::Fixed, {10, 20, 120, 30}, {10, 20, 120, 30}, {10, 20, 120, 30}},
    {"fixed beyond the edge", Anchor::Fixed, {350, 40, 100, 30}, {350, 40, 100, 30}, {350, 40, 100, 30}},
    {"fill right", Anchor::FillRight, {150, 60, 10, 24}, {150, 60, 250, 24}, {150, 60, 350, 24}},
    {"dock bottom", Anchor::DockBottom, {0, 0, 50, 20}, {0, 280, 400, 20}, {0, 340, 500, 20}},
};

class PlacementTest : public ::testing::Test {
 protected:
  PlacementTest() {
    gtk_window_set_default_size(GTK_WINDOW(window_), 400, 300);
    gtk_container_add(GTK_CONTAINER(window_), area_);
  }
  ~PlacementTest() override { gtk_widget_destroy(window_); }

  // Shows the window at the given size and waits until the area has that size.
  void LayOut(int width, int height) {
    gtk_window_resize(GTK_WINDOW(window_), width, height);
    gtk_widget_show_all(window_);
    ASSERT_TRUE(PumpUntil([&] {
      return gtk_widget_get_allocated_width(area_) == width && gtk_widget_get_allocated_height(area_) == height;
    }));
  }

  GtkWidget* window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* area_ = NewPlacementArea();
};

// Labels: their text changes lay the window out again, and what they would like to be (the
// width of their text) is never what they are given.
TEST_F(PlacementTest, ChildrenGetTheirRectanglesAndNothingElseThroughEveryLayout) {
  std::vector<GtkWidget*> children;
  std::vector<AllocationLog> allocations(std::size(kCases));
  std::deque<SignalConnection> connections;
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    GtkWidget* label = gtk_label_new(kCases[i].name);
    PlaceChild(area_, label, kCases[i].placed, kCases[i].anchor);
    connections.emplace_back(label, "size-allocate", G_CALLBACK(&AllocationLog::Record), &allocations[i]);
    children.push_back(label);
  }
  // Before the first layout a docked child reports its rectangle as placed.
  EXPECT_EQ(PlacedRect(children[3]), kCases[3].placed);

  LayOut(400, 300);
  AllocationLog areaAllocations;
  SignalConnection areaAllocated(area_, "size-allocate", G_CALLBACK(&AllocationLog::Record), &areaAllocations);
  for (std::size_t round = 1; round <= 3; ++round) {
    for (GtkWidget* label : children) {
      gtk_label_set_text(GTK_LABEL(label), ("a much longer text than before, round " + std::to_string(round)).c_str());
    }
    ASSERT_TRUE(PumpUntil([&] { return areaAllocations.rects.size() >= round; }));
  }
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(PlacedRect(children[i]), kCases[i].in400x300);
    ASSERT_FALSE(allocations[i].rects.empty());
    for (const Rect& rect : allocations[i].rects) EXPECT_EQ(rect, kCases[i].in400x300);
    allocations[i].rects.clear();
  }

  LayOut(500, 360);
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(PlacedRect(children[i]), kCases[i].in500x360);
    for (const Rect& rect : allocations[i].rects) EXPECT_EQ(rect, kCases[i].in500x360);
  }
}

TEST_F(PlacementTest, AreaAsksForNoMinimumAndTheExtentOfItsVisibleRectanglesAsNatural) {
  GtkWidget* wide = gtk_label_new("wide");
  GtkWidget* tall = gtk_label_new("tall");
  GtkWidget* hidden = gtk_label_new("hidden");
  PlaceChild(area_, wide, {30, 5, 300, 10});
  PlaceChild(area_, tall, {0, 100, 10, 150}, Anchor::DockBottom);
  PlaceChild(area_, hidden, {0, 0, 900, 900});
  for (GtkWidget* shown : {area_, wide, tall}) gtk_widget_show(shown);
  GtkRequisition minimum;
  GtkRequisition natural;
  gtk_widget_get_preferred_size(area_, &minimum, &natural);
  EXPECT_EQ(minimum.width, 0);
  EXPECT_EQ(minimum.height, 0);
  EXPECT_EQ(natural.width, 330);
  EXPECT_EQ(natural.height, 250);

  // Negative sizes count as 0; the window may be smaller than what the area holds.
  SetPlacedRect(wide, {30, 5, -20, 10});
  EXPECT_EQ(PlacedRect(wide), (Rect{30, 5, 0, 10}));
  LayOut(200, 120);
  EXPECT_EQ(PlacedRect(tall), (Rect{0, -30, 200, 150}));  // taller than the area: its top is cut off
  SetPlacedRect(wide, {40, 50, 60, 70});
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_allocated_width(wide) == 60; }));
  GtkAllocation allocation;
  gtk_widget_get_allocation(wide, &allocation);
  EXPECT_EQ((Rect{allocation.x, allocation.y, allocation.width, allocation.height}), (Rect{40, 50, 60, 70}));
  // Not placed in an area: nothing to read or move.
  GtkWidget* loose = gtk_label_new("loose");
  g_object_ref_sink(loose);
  SetPlacedRect(loose, {1, 2, 3, 4});
  EXPECT_EQ(PlacedRect(loose), Rect{});
  g_object_unref(loose);
}

TEST_F(PlacementTest, ChildrenAreAddedRemovedAndDestroyedWithTheArea) {
  GtkWidget* first = gtk_label_new("first");
  GtkWidget* second = gtk_label_new("second");
  GtkWidget* added = gtk_label_new("added");
  PlaceChild(area_, first, {0, 0, 40, 20});
  PlaceChild(area_, second, {50, 0, 40, 20});
  gtk_container_add(GTK_CONTAINER(area_), added);  // at the corner, as large as it likes
  GtkRequisition natural;
  gtk_widget_get_preferred_size(added, nullptr, &natural);
  EXPECT_EQ(PlacedRect(added), (Rect{0, 0, natural.width, natural.height}));
  LayOut(400, 300);

  // Kept alive past its removal, to see that it was let go.
  g_object_ref(first);
  gtk_container_remove(GTK_CONTAINER(area_), first);
  EXPECT_EQ(gtk_widget_get_parent(first), nullptr);
  EXPECT_EQ(PlacedRect(first), Rect{});
  g_object_unref(first);
  GList* left = gtk_container_get_children(GTK_CONTAINER(area_));
  EXPECT_EQ(g_list_length(left), 2u);
  EXPECT_EQ(left->data, second);  // in the order placed
  g_list_free(left);
  EXPECT_EQ(PlacedRect(second), (Rect{50, 0, 40, 20}));

  // Destroying the area destroys what it holds.
  GtkWidget* watched = second;
  g_object_add_weak_pointer(G_OBJECT(watched), reinterpret_cast<gpointer*>(&watched));
  gtk_widget_destroy(area_);
  EXPECT_EQ(watched, nullptr);
}

}  // namespace
}  // namespace vesperin::testing
