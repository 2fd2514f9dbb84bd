#pragma once

#include "base/exception.h"

// A text that is not a whole number in the range of int.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
