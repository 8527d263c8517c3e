// A typing step: text written into a form field as a user typing it there would leave it.
// Nothing goes into a read-only or disabled field (":disabled" also holds inside a disabled
// fieldset, which no user can type into), and no more than the field's maximum length goes
// into any, without splitting a surrogate pair. The page script does the same where a page's
// steps run in the page; this is the form for objects whose steps run one by one.
#pragma once

#include <optional>
#include <string_view>

#include "automation/automation_object.h"
#include "automation/variant.h"

namespace vesperin {

// An empty value when the field took the typed text; nullopt when typing wrote nothing or
// the write failed.
std::optional<Variant> TypeIntoField(const AutomationObject& field, std::string_view member, const Variant& text);

}  // namespace vesperin
