/*
 * Looks up named fields in a JSON object and copies them into typed variables once they meet a
 * type and a range. Integer, Number, Boolean and Vector fetch their value through Field, while
 * Colour searches the theme object it is given. A check that fails returns false after Fail has
 * written the message, so callers chain checks and stop at the first problem. Number and Vector
 * share Float, which tests the value after narrowing it to float.
 */
#include "scenes/FieldChecker.h"

#include "platform/core/Quote.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace lr {

using nlohmann::json;

bool FieldChecker::Fail(const std::string& message) const {
    // A later failure overwrites an earlier message, so a caller has to stop at the first false to
    // report the first problem.
    if (_error)
        *_error = _prefix + message;
    return false;
}

bool FieldChecker::OnlyFields(std::initializer_list<const char*> known) const {
    // The library's default object keeps its keys sorted, so of several unknown fields the first
    // by name is reported, not the first in the file.
    for (const auto& item : _object.items()) {
        const std::string& name = item.key();
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return name == k; }))
            return Fail("unknown field " + Quote(name));
    }
    return true;
}

const json* FieldChecker::Field(const char* name) const {
    auto it = _object.find(name);
    if (it == _object.end()) {
        Fail(Quoted(name) + " is missing");
        return nullptr;
    }
    // Points into the checked object, so it must not be used after that document is gone.
    return &*it;
}

bool FieldChecker::Integer(const char* name, int min, int max, int& out, const std::string& rule) const {
    const json* value = Field(name);
    if (!value)
        return false;
    std::string what =
        rule.empty() ? "a whole number from " + std::to_string(min) + " to " + std::to_string(max) : rule;
    if (!value->is_number_integer())
        return Fail(Quoted(name) + " must be " + what);
    // An unsigned value above INT64_MAX would turn negative when converted: 18446744073709551615
    // would become -1 and could pass a range that includes it. Capped, it stays above any int
    // maximum.
    int64_t number =
        value->is_number_unsigned() && value->get<uint64_t>() > uint64_t(INT64_MAX) ? INT64_MAX : value->get<int64_t>();
    if (number < min || number > max)
        return Fail(Quoted(name) + " must be " + what);
    out = static_cast<int>(number);
    return true;
}

bool FieldChecker::Float(const std::string& name, const json& value, float min, float max, bool above, float& out,
                         const std::string& rule) const {
    if (!value.is_number())
        return Fail(Quoted(name) + " must be " + rule);
    // Checked as the float the game keeps: 1e-50 would pass as a double "above 0" and ride as 0.
    const double wide = value.get<double>();
    const auto number = static_cast<float>(wide);
    if (!std::isfinite(wide) || !std::isfinite(number))
        return Fail(Quoted(name) + " must be " + rule + " (" + value.dump() + " is too large)");
    // 1e-40 survives in a float just as a subnormal with reduced precision, so it is refused,
    // while an exact 0 goes on to the bounds.
    if (number != 0.0f && !std::isnormal(number))
        return Fail(Quoted(name) + " must be " + rule + " (" + value.dump() + " is too close to 0; use 0 or " +
                    "a number of at least 1e-37)");
    if (wide != 0.0 && number == 0.0f)
        return Fail(Quoted(name) + " must be " + rule + " (" + value.dump() + " is too close to 0)");
    // Comparing as floats lets a written bound match: 0.1 passes a minimum of 0.1f, though the
    // double 0.1 lies slightly below that float.
    if ((above ? number <= min : number < min) || number > max)
        return Fail(Quoted(name) + " must be " + rule);
    out = number;
    return true;
}

bool FieldChecker::Number(const char* name, float min, float max, bool above, float& out,
                          const std::string& rule) const {
    const json* value = Field(name);
    return value && Float(name, *value, min, max, above, out, rule);
}

bool FieldChecker::Vector(const char* name, float min, float max, glm::vec3& out, const std::string& rule) const {
    const json* value = Field(name);
    if (!value)
        return false;
    if (!value->is_array() || value->size() != 3)
        return Fail(Quoted(name) + " must be a list of three numbers [x, y, z], each " + rule);
    static constexpr const char* kAxes[] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis) {
        const std::string part = std::string(name) + "." + kAxes[axis];
        // The axes are written one by one, so a bad z leaves x and y already changed in out.
        if (!Float(part, (*value)[size_t(axis)], min, max, false, out[axis], rule))
            return false;
    }
    return true;
}

bool FieldChecker::Boolean(const char* name, bool& out) const {
    const json* value = Field(name);
    if (!value)
        return false;
    if (!value->is_boolean())
        return Fail(Quoted(name) + " must be true or false");
    out = value->get<bool>();
    return true;
}

bool FieldChecker::Colour(const json& theme, const char* name, glm::vec4& out) const {
    auto it = theme.find(name);
    std::string field = std::string("theme.") + name;
    if (it == theme.end())
        return Fail(Quoted(field) + " is missing");
    // The type is tested first because get would throw on a value that is not a string.
    if (!it->is_string() || !ParseColour(it->get<std::string>(), out))
        return Fail(Quoted(field) + " must be a colour written \"#rrggbb\" or \"#rrggbbaa\"");
    return true;
}

bool FieldChecker::ParseColour(const std::string& text, glm::vec4& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    // Alpha stays 1 when the text has six digits. "#ff8000" gives 255, 128 and 0, which is about
    // (1, 0.502, 0, 1).
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        int value = 0;
        for (size_t k = i; k < i + 2; ++k) {
            char ch = text[k];
            int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
            if (digit < 0)
                return false;
            value = value * 16 + digit;
        }
        channels[c] = static_cast<float>(value) / 255.0f;
    }
    out = glm::vec4(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

} // namespace lr
