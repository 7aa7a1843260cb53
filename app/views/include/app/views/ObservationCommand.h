/*
 * Carries an operation and its argument as one value, compared member by member.
 */
#pragma once

#include "app/core/ObservationOperations.h"

namespace zy {

struct ObservationCommand {
    int operation = 0;
    long value = 0;
    bool operator==(const ObservationCommand&) const = default;
};

} // namespace zy
