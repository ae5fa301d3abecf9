#include "platform/ui/Text.h"

// Text is plain designer data; the window's renderer draws it.
