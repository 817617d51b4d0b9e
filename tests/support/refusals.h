#pragma once

#include "core/common/refusal.h"

namespace stokdepo::testing {

// Whether `work` was refused for a missing right: silently, with nothing to tell.
template <typename Work> bool refusedForMissingRight(Work &&work)
{
    try {
        work();
    } catch (const Refusal &refusal) {
        return refusal.reason() == Refusal::Reason::MissingRight && refusal.message().isEmpty();
    }
    return false;
}

} // namespace stokdepo::testing
