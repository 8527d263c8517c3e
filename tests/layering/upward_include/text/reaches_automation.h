// A text file that reaches up into automation: the layer check must refuse it.
#include "automation/variant.h"
