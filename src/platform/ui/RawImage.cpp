#include "platform/ui/RawImage.h"

// RawImage is plain designer data; the window's renderer draws it.
