#include "platform/framework/exceptions.h"

#include <utility>

namespace fw {

namespace {

const void* caller_of(const void* return_address)
{
    return __builtin_extract_return_addr(const_cast<void*>(return_address));
}

} // namespace

Exception::Exception(std::string message)
    : sys::Exception(std::move(message), caller_of(__builtin_return_address(0)))
{
}

Exception::Exception(std::string message, const void* address)
    : sys::Exception(std::move(message), address)
{
}

#define TM_FW_EXCEPTION_CTOR(Name, Base)                                                                     \
    Name::Name(std::string message)                                                                          \
        : Base(std::move(message), caller_of(__builtin_return_address(0)))                                   \
    {                                                                                                        \
    }

TM_FW_EXCEPTION_CTOR(EAbort, Exception)
TM_FW_EXCEPTION_CTOR(EInvalidOperation, Exception)
TM_FW_EXCEPTION_CTOR(EComponentError, Exception)
TM_FW_EXCEPTION_CTOR(EConvertError, Exception)
TM_FW_EXCEPTION_CTOR(EOutOfResources, Exception)
TM_FW_EXCEPTION_CTOR(EFilerError, Exception)
TM_FW_EXCEPTION_CTOR(EReadError, EFilerError)
TM_FW_EXCEPTION_CTOR(EClassNotFound, EFilerError)

#undef TM_FW_EXCEPTION_CTOR

void Abort()
{
    throw EAbort("Operation aborted");
}

} // namespace fw
