#pragma once
// Exceptions raised by the shared helpers.

#include <QString>
#include <stdexcept>

namespace corvan {

// An error whose text the user reads, kept as the QString it was made from.
class MessageError : public std::runtime_error {
public:
    explicit MessageError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A text that cannot be read as the number or code it should hold.
class ConversionError : public MessageError {
public:
    using MessageError::MessageError;
};

} // namespace corvan
