// The fields a user types into: text boxes and multi-line text boxes. The two families do
// the same things and differ only in the data below: which elements they walk, their
// label, whether a fill focuses the field and fires its click event, and the order in
// which their keyed look-ups try names, IDs and positions.
#pragma once

#include <cstdint>
#include <optional>

#include "automation/automation_object.h"
#include "page/key_match.h"
#include "page/kind_filter.h"
#include "text/text.h"
#include "text/text_list.h"

namespace vesperin {

class PageAutomation;

// Whether a fill behaves as a user stepping into the field: focus first (unless the caller
// asks not to), then, after the write, the field's click event.
enum class FillEvents { kNone, kFocusAndClick };

// How a keyed look-up orders its tests.
enum class KeyOrder {
  kPerElement,          // each element in turn: name, ID, then (where used) position
  kNamesAndIdsFirst,    // names and IDs over every element, then positions over every element
  kAllNamesThenAllIds,  // every element's name, then every element's ID
};

struct TextEntryFamily {
  ElementSet elements;
  ControlKind kind;      // the numbering label's kind
  FillEvents fill;
  KeyOrder valueLookup;  // reading a field's value by key
  KeyOrder indexLookup;  // a field's position by key (never by position)
};

// Sets the value of the first field the key selects (name, ID, position), as typing would
// leave it; the write's success, false when no field matched.
bool FillTextEntry(PageAutomation& page, const TextEntryFamily& family, TextView key, TextView value, bool focus);
// The value of the field the key selects; empty when none.
Text TextEntryValue(const AutomationObject& document, const TextEntryFamily& family, TextView key);
// The position of the field whose name or ID is the key; 0 when none.
int32_t TextEntryIndex(const AutomationObject& document, const TextEntryFamily& family, TextView key);
int32_t CountTextEntries(const AutomationObject& document, const TextEntryFamily& family, bool markNumbers);
// Value, name, ID and lower-cased type of the field at index; the walk runs to the end.
void TextEntryInfo(const AutomationObject& document, const TextEntryFamily& family, int32_t index, Text* value,
                   Text* name, Text* id, Text* type);
// Appends tag name, value, name, ID, lower-cased type and markup of every field; the size of
// tagNames afterwards.
int32_t ListTextEntries(const AutomationObject& document, const TextEntryFamily& family, TextList* tagNames,
                        TextList* values, TextList* names, TextList* ids, TextList* types, TextList* outerHtmls,
                        bool markNumbers);


}  // namespace vesperin
