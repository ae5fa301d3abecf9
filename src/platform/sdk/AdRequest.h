#pragma once

namespace lr {

// One request for an ad. The game asks for no keywords, targeting or test devices, so a request carries nothing;
// a fresh one is built for every load.
class AdRequest {
public:
    class Builder {
    public:
        AdRequest Build() const { return AdRequest(); }
    };

private:
    AdRequest() = default;
};

} // namespace lr
