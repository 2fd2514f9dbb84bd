#pragma once

#include "base/exception.h"

// The silent exception: it ends the handler like any other, but nothing is reported. A handler
// that has told the user what is wrong uses it to stop what it was building.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

[[noreturn]] inline void Abort() { throw EAbort(); }
