// The late-bound protocol over AutomationObject handles. Nothing raises: a failure
// yields the empty value of the result type and is recorded as the last call's success.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "automation/automation_object.h"
#include "automation/member_steps.h"
#include "automation/variant.h"

namespace vesperin {

// Arguments in the caller's order. An omitted argument before a given one is
// Variant::Missing(), the platform's "parameter not found" marker; omitted trailing
// arguments are not passed (markers at the end are dropped).
using Args = std::initializer_list<Variant>;

Text GetTextProperty(const AutomationObject& object, std::string_view name, Args args = {});
// The text of a read made earlier (nullopt: it failed), converted and recorded as that read
// would have been by GetTextProperty.
Text TextOfResult(const std::optional<Variant>& result);
double GetNumberProperty(const AutomationObject& object, std::string_view name, Args args = {});
AutomationObject GetObjectProperty(const AutomationObject& object, std::string_view name, Args args = {});
Variant GetVariantProperty(const AutomationObject& object, std::string_view name, Args args = {});

void CallMethod(const AutomationObject& object, std::string_view name, Args args = {});
Text CallTextMethod(const AutomationObject& object, std::string_view name, Args args = {});
bool CallBoolMethod(const AutomationObject& object, std::string_view name, Args args = {});
AutomationObject CallObjectMethod(const AutomationObject& object, std::string_view name, Args args = {});

// True when the write succeeded.
bool SetProperty(const AutomationObject& object, std::string_view name, const Variant& value);

// The steps done in their order (see member_steps.h), in one request where the object can;
// the last call's success is the last step's. Their results convert as the calls above
// convert theirs, with TextOfResult and these:
std::vector<std::optional<Variant>> RunMemberSteps(const AutomationObject& object,
                                                   std::span<const MemberStep> steps);
double NumberOfResult(const std::optional<Variant>& result);
bool BoolOfResult(const std::optional<Variant>& result);
AutomationObject ObjectOfResult(const std::optional<Variant>& result);

// The standard conversions; also used for the results above (see variant_conversion.h):
// empty -> "" and 0; a boolean is its number, true -1 and false 0, also as text ("-1", as the
// platform's conversion gives without its alphabetic-boolean flag); numbers as text with at
// most 15 significant digits ("2.5", 0.1 + 0.2 -> "0.3"); text to a number only when it
// holds one, blanks around it allowed; an object converts to neither. A failed conversion
// gives the empty value and counts as a failed call; so does a handle result that is not an
// object.
Text VariantToText(const Variant& value);
// The same for a value no longer needed: its text is taken over where nothing else holds it.
Text VariantToText(Variant&& value);
double VariantToNumber(const Variant& value);
// A number read from an object as an integer (a count, a length, an index): truncated
// toward zero and clamped to the 32-bit range; not-a-number gives 0.
int32_t TruncateToInteger(double number);
// Success of the last call on this thread (false after any failure, true after success).
bool LastCallSucceeded();
// Records the success of a read that reached an in-process object's values without the calls
// above (RegexMatcher reading a match collection's record), as those calls record theirs.
void RecordCallSuccess(bool succeeded);

// Classes created by name ("VBScript.RegExp") or class id in braces
// ("{3F4DACA4-160D-11D2-A8E9-00104B365C9F}", hexadecimal digits in any letter case).
using ClassFactory = std::function<std::shared_ptr<Dispatch>()>;
void RegisterClass(std::string_view className, ClassFactory factory);
void RegisterClass(std::string_view className, std::string_view classId, ClassFactory factory);
// True on success: the previous object released, the new one stored. False: handle unchanged.
// Class names compare without regard to letter case; the regex class is always there.
bool CreateObject(AutomationObject& handle, std::string_view className);

}  // namespace vesperin
