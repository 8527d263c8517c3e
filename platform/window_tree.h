// The program's window tree: handles, class names and child order, with the few window
// functions the page library uses to find a browser's document window.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "automation/automation_object.h"

namespace vesperin {

using WindowHandle = uint32_t;  // 0 means none

// A window procedure answers messages sent to its window.
using WindowProcedure =
    std::function<intptr_t(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)>;

// Creates a window as the last child of parent (0: a top-level window).
WindowHandle CreateWindowNode(WindowHandle parent, std::string_view className, WindowProcedure procedure = {});
// Destroys the window and all its descendants; their handles become invalid.
void DestroyWindowNode(WindowHandle window);
bool IsWindowNode(WindowHandle window);

// The next child of parent after childAfter (0: the first child) whose class and title
// match (nullptr: any); 0 when there is none.
WindowHandle FindWindowExA(WindowHandle parent, WindowHandle childAfter, const char* className, const char* title);
// Copies the class name, cut to maxCount - 1 bytes and zero-ended; returns its length, 0 on failure.
int GetClassNameA(WindowHandle window, char* buffer, int maxCount);
// The same name always gives the same message number, from 0xC000 on; 0 for an empty name.
uint32_t RegisterWindowMessageA(const char* name);

constexpr uint32_t SMTO_ABORTIFHUNG = 0x0002;
// Calls the window's procedure; 0 when the window is gone or has none, else nonzero with
// the procedure's answer in *result.
intptr_t SendMessageTimeoutA(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                             uint32_t flags, uint32_t timeoutMs, uintptr_t* result);

// A window procedure hands an object across a message as an lresult (taken once).
uintptr_t LresultFromObject(const AutomationObject& object);
struct InterfaceId {
  const char* text;
};
inline constexpr InterfaceId IID_IHTMLDocument{"{626FC520-A41E-11CF-A731-00A0C9082637}"};
// 0 (success) and the object stored into `object`, replacing what it held; nonzero otherwise.
long ObjectFromLresult(uintptr_t lresult, const InterfaceId& iid, uintptr_t wParam, AutomationObject& object);

}  // namespace vesperin
