#pragma once
// The program's exception: a message plus the call stack at the moment the
// exception was made.
#include <stdexcept>
#include "Client/processing/p_callstack.h"

class cUserException : public std::runtime_error, public call_stack
{
public:
    cUserException(const char* message, int skip);
    ~cUserException() override = default;
    const char* what() const noexcept override;
};
