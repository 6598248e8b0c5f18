/*
 * Builds the exception by passing message and skip straight to cUserException.
 */
#include "Client/processing/p_outofvideoramexception.h"

__attribute__((noinline)) cOutOfVideoRamException::cOutOfVideoRamException(const char* message, int skip)
    : cUserException(message, skip)
{
}
