#pragma once

#include "base/exception.h"

// A file that could not be created or written.
class EInOutError : public Exception {
public:
    using Exception::Exception;
};
