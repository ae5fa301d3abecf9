#pragma once

#include "platform/core/Service.h"

#include <functional>
#include <string>
#include <vector>

namespace lr {

// What the game asks of the application around it: its version text, and opening a web address.
class Application : public Service {
public:
    using Service::Service;

    static std::string version();

    // Hands the address to the window build's browser opener; headless, it is only logged and remembered.
    void OpenURL(const std::string& url);
    std::function<void(const std::string&)> urlOpener;
    const std::vector<std::string>& openedUrls() const { return _openedUrls; }

private:
    std::vector<std::string> _openedUrls;
};

} // namespace lr
