/*
 * Keeps a per-thread stack of open scopes: Note adds to the innermost, while Forget searches them
 * all.
 */
#include "platform/core/Ref.h"

#include <algorithm>

namespace lr {

namespace {
thread_local CloneScope* currentScope = nullptr;
}

CloneScope::CloneScope() : _outer(currentScope) { currentScope = this; }

CloneScope::~CloneScope() { currentScope = _outer; }

void CloneScope::Note(RefBase* ref) {
    if (currentScope) currentScope->_refs.push_back(ref);
}

void CloneScope::Forget(RefBase* ref) {
    // Erases every entry, since repeated assignment notes a handle repeatedly.
    for (CloneScope* scope = currentScope; scope; scope = scope->_outer) std::erase(scope->_refs, ref);
}

} // namespace lr
