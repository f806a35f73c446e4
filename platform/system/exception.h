#pragma once

// The base of every error that the tool shows in its ordinary error box: a message, and the
// address of the code that raised it (taken when the exception is constructed) for the start-up
// failure box. Derived classes name themselves through class_name().

#include <string>

namespace sys {

class Exception {
public:
    [[gnu::noinline]] explicit Exception(std::string message);
    virtual ~Exception() = default;
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;

    const std::string& Message() const { return m_message; }
    // Where the exception was constructed: the return address into the raising code.
    const void* address() const { return m_address; }

protected:
    // For derived classes whose constructors capture the raising address themselves.
    Exception(std::string message, const void* address);

private:
    std::string m_message;
    const void* m_address;
};

} // namespace sys
