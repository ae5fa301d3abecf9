#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>

namespace lr {

// Checks the fields of one JSON object of a designer data file, and writes the first problem found, prefixed with
// where it is ("assets/levels.json: level 4: "). Every number is checked as the type the game keeps it in: a
// speed of 1e-50 passes as a double above 0 but rides as 0 as a float, and is refused.
class FieldChecker {
public:
    FieldChecker(const nlohmann::json& object, std::string prefix, std::string* error)
        : _object(object), _prefix(std::move(prefix)), _error(error) {}

    // Writes `message` after the prefix; returns false, so that a check can end with `return Fail(...)`.
    bool Fail(const std::string& message) const;

    // Every field is one of `known`.
    bool OnlyFields(std::initializer_list<const char*> known) const;
    // The field, or null (having failed) when it is missing.
    const nlohmann::json* Field(const char* name) const;

    // A whole number within [min, max]; `rule` replaces "a whole number from min to max" in the message.
    bool Integer(const char* name, int min, int max, int& out, const std::string& rule = {}) const;
    // A number within [min, max]; `above` makes the lower bound exclusive.
    bool Number(const char* name, float min, float max, bool above, float& out, const std::string& rule) const;
    bool Boolean(const char* name, bool& out) const;
    // Three numbers in a list, [x, y, z], each within [min, max].
    bool Vector(const char* name, float min, float max, glm::vec3& out, const std::string& rule) const;
    // "#rrggbb" or "#rrggbbaa" under `theme` (an object), named "theme.<name>" in messages.
    bool Colour(const nlohmann::json& theme, const char* name, glm::vec4& out) const;

    const std::string& prefix() const { return _prefix; }

    static std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

private:
    // The number `value`, checked as a float within the bounds, or false having written why not.
    bool Float(const std::string& name, const nlohmann::json& value, float min, float max, bool above, float& out,
               const std::string& rule) const;
    static bool ParseColour(const std::string& text, glm::vec4& out);

    const nlohmann::json& _object;
    std::string _prefix;
    std::string* _error;
};

} // namespace lr
