#pragma once

// The framework's exception classes. Exception carries the message and the address of the code
// that raised it (each constructor below is kept out of line so that the address it records is
// the raising code's). EAbort is the silent kind: the default exception handling shows nothing.

#include "platform/system/exception.h"

#include <string>

namespace fw {

class Exception : public sys::Exception {
public:
    [[gnu::noinline]] explicit Exception(std::string message);

protected:
    Exception(std::string message, const void* address);
};

#define TM_FW_EXCEPTION_CLASS(Name, Base)                                                                    \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        [[gnu::noinline]] explicit Name(std::string message);                                                \
                                                                                                             \
    protected:                                                                                               \
        Name(std::string message, const void* address)                                                       \
            : Base(std::move(message), address)                                                              \
        {                                                                                                    \
        }                                                                                                    \
    };

TM_FW_EXCEPTION_CLASS(EAbort, Exception)
TM_FW_EXCEPTION_CLASS(EInvalidOperation, Exception)
TM_FW_EXCEPTION_CLASS(EComponentError, Exception)
TM_FW_EXCEPTION_CLASS(EConvertError, Exception)
TM_FW_EXCEPTION_CLASS(EOutOfResources, Exception)
TM_FW_EXCEPTION_CLASS(EFilerError, Exception)
TM_FW_EXCEPTION_CLASS(EReadError, EFilerError)
TM_FW_EXCEPTION_CLASS(EClassNotFound, EFilerError)

#undef TM_FW_EXCEPTION_CLASS

// The message of the EInvalidOperation that showing a visible or disabled window modally raises.
inline constexpr const char* kCannotShowModal = "Cannot make a visible window modal";

// Raises the silent exception, as the component library's Abort does.
[[noreturn]] void Abort();

} // namespace fw
