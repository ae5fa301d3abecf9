#include "platform/core/Ref.h"

namespace lr {

namespace {
thread_local CloneScope* currentScope = nullptr;
}

CloneScope::CloneScope() : _outer(currentScope) { currentScope = this; }

CloneScope::~CloneScope() { currentScope = _outer; }

void CloneScope::Note(RefBase* ref) {
    if (currentScope) currentScope->_refs.push_back(ref);
}

} // namespace lr
