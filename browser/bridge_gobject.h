// Owners for the GVariant and GSource values the DOM bridge holds, beside the host's
// GObject owners, so that each one is released on every path.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>

#include "browser/gobject_owner.h"

namespace vesperin {

struct GVariantUnref {
  void operator()(GVariant* value) const { g_variant_unref(value); }
};
using GVariantPtr = std::unique_ptr<GVariant, GVariantUnref>;

// Takes ownership of a new (possibly floating) GVariant.
inline GVariantPtr SinkVariant(GVariant* value) { return GVariantPtr(g_variant_ref_sink(value)); }

struct GVariantBuilderUnref {
  void operator()(GVariantBuilder* builder) const { g_variant_builder_unref(builder); }
};
using GVariantBuilderPtr = std::unique_ptr<GVariantBuilder, GVariantBuilderUnref>;

// An attached source: destroyed (detached) and unreferenced together.
struct GSourceDestroy {
  void operator()(GSource* source) const {
    g_source_destroy(source);
    g_source_unref(source);
  }
};
using GSourcePtr = std::unique_ptr<GSource, GSourceDestroy>;

}  // namespace vesperin
