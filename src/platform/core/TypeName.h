#pragma once

#include <string>
#include <typeinfo>

namespace lr {

// The unqualified name of a class, as written in the code ("LaneRunner"), for diagnostic lines.
std::string TypeName(const std::type_info& type);

} // namespace lr
