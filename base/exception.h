#pragma once

#include "base/text.h"

#include <exception>

// The base of every error the program reports to the user; Message is shown as it stands.
class Exception : public std::exception {
public:
    explicit Exception(String message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    String Message;
};
