/*
 * Turns a runtime type into a readable class name by demangling it and cutting off the leading
 * namespaces.
 */
#include "platform/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace lr {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Namespaces go; template arguments, if any, keep theirs.
    size_t end = name.find('<');
    // The search runs backwards from the '<', so "lr::Box<lr::Item>" gives "Box<lr::Item>".
    size_t scope = name.rfind("::", end);
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

} // namespace lr
