/*
 * Builds the message, reading null as empty, and records the call stack through the call_stack
 * base.
 */
#include "Client/processing/p_userexception.h"

__attribute__((noinline)) cUserException::cUserException(const char* message, int skip)
    : std::runtime_error(message ? message : ""), call_stack(skip)
{
}

const char* cUserException::what() const noexcept
{
    return std::runtime_error::what();
}
