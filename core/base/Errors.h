#pragma once
// Exceptions raised by the shared helpers.

#include <QString>
#include <stdexcept>

namespace corvan {

// A text that cannot be read as the number or code it should hold.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace corvan
