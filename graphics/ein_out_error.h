#pragma once

#include "graphics/exception.h"

// A file that could not be created or written.
class EInOutError : public Exception {
public:
    using Exception::Exception;
};
