#include "app/host/status_bar.h"

#include "app/host/placement.h"
#include "app/host/visual_style.h"

namespace vesperin {

StatusBar::StatusBar() : area_(NewPlacementArea()) {
  int left = 0;
  for (int i = 0; i < kPartCount; ++i) {
    GtkWidget* frame = gtk_frame_new(nullptr);
    gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_IN);
    gtk_style_context_add_class(gtk_widget_get_style_context(frame), kStatusPartStyleClass);
    GtkWidget* label = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
    gtk_label_set_single_line_mode(GTK_LABEL(label), TRUE);
    gtk_container_add(GTK_CONTAINER(frame), label);
    // The last part reaches the right edge, however wide the bar is.
    bool last = i == kPartCount - 1;
    int right = last ? left : kPartEnds[static_cast<std::size_t>(i)];
    PlaceChild(area_, frame, {left, 0, right - left, kHeight}, last ? Anchor::FillRight : Anchor::Fixed);
    left = right;
    frames_[static_cast<std::size_t>(i)] = frame;
    labels_[static_cast<std::size_t>(i)] = label;
  }
}

void StatusBar::SetPartText(int part, const std::string& utf8) {
  if (part < 0 || part >= kPartCount) return;
  gtk_label_set_text(GTK_LABEL(labels_[static_cast<std::size_t>(part)]), utf8.c_str());
}

std::string StatusBar::PartText(int part) const {
  if (part < 0 || part >= kPartCount) return {};
  return gtk_label_get_text(GTK_LABEL(labels_[static_cast<std::size_t>(part)]));
}

GtkWidget* StatusBar::PartWidget(int part) const {
  if (part < 0 || part >= kPartCount) return nullptr;
  return frames_[static_cast<std::size_t>(part)];
}

}  // namespace vesperin
