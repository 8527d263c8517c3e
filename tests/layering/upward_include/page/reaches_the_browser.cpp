// A page-library file that reaches into the browser layer: the layer check must refuse it.
#include "browser/dom_bridge.h"
