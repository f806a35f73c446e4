/*
 * Stores the message and the raising address, which is either this constructor's own return
 * address or one a derived class supplies.
 */
#include "platform/system/exception.h"

#include <utility>

namespace sys {

Exception::Exception(std::string message)
    : m_message(std::move(message))
    , m_address(__builtin_extract_return_addr(__builtin_return_address(0)))
{
}

Exception::Exception(std::string message, const void* address)
    : m_message(std::move(message))
    , m_address(address)
{
}

} // namespace sys
