#pragma once

#include "base/exception.h"

// A picture too large to be allocated.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};
