#include "core/state/sharedstate.h"

namespace core {

SharedState& state()
{
    static SharedState s;
    return s;
}

void resetState()
{
    // Assigned in place, so that references taken earlier stay valid.
    state() = SharedState{};
}

WindowHooks& windowHooks()
{
    static WindowHooks hooks;
    return hooks;
}

}  // namespace core
