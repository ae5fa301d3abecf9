#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lr {

class World;

// Scene builders by name. A builder creates the scene's objects and templates in the world it is given.
class SceneRegistry {
public:
    using Builder = std::function<void(World&)>;

    void Register(std::string name, Builder builder);
    bool Has(std::string_view name) const;
    const Builder* Find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Builder, std::less<>> _builders;
};

} // namespace lr
