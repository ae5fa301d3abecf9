/*
 * Finds buttons by exact name and takes single looks through a temporary reader.
 */
#include "autoplay/ScreenView.h"

#include "autoplay/ScreenReader.h"

#include <algorithm>

namespace lr {

bool ScreenView::Shows(std::string_view button) const {
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

// The reader keeps nothing between calls, so each look at the road searches the world afresh.
ScreenView ScreenView::Look(World& world) {
    return ScreenReader(world).Look();
}

} // namespace lr
