/*
 * Supplies the version text and opens addresses, logging and remembering each address before the
 * optional opener is called.
 */
#include "platform/core/Application.h"

#include "platform/core/World.h"

namespace lr {

std::string Application::version() {
#ifdef LR_VERSION
    return LR_VERSION;
#else
    return "0.0.0";
#endif
}

void Application::OpenURL(const std::string& url) {
    world().log().Write("Open URL " + url);
    _openedUrls.push_back(url);
    if (urlOpener) urlOpener(url);
}

} // namespace lr
