#pragma once
// The exceptions of the expression engine. Every error a formula can meet is one of these, so the
// callers (formula dialog, calculated items, report fields) catch one family.

#include <QString>
#include <exception>
#include <string>

namespace corvan::expr {

// Base of everything the engine throws, including the BREAK signal.
class EEngineException : public std::exception {
public:
    explicit EEngineException(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    const char* what() const noexcept override { return m_utf8.c_str(); }
    const QString& message() const { return m_message; }
    void setMessage(const QString& m) { m_message = m; m_utf8 = m.toStdString(); }

private:
    QString m_message;
    std::string m_utf8;
};

class EMathParserError : public EEngineException {
public:
    using EEngineException::EEngineException;
    int Line = 0; // 1-based script position, 0 when unknown
    int Col = 0;
};

class ESyntaxError : public EMathParserError { public: using EMathParserError::EMathParserError; };
class EMissMatchingBracket : public EMathParserError { public: using EMathParserError::EMathParserError; };
class EBadName : public EMathParserError { public: using EMathParserError::EMathParserError; };
class EFuncParamsError : public EMathParserError { public: using EMathParserError::EMathParserError; };
class EParserInternalError : public EMathParserError { public: using EMathParserError::EMathParserError; };
class EUnknownVariable : public EMathParserError { public: using EMathParserError::EMathParserError; };
class EUnknownFunction : public EMathParserError { public: using EMathParserError::EMathParserError; };
// Class registry errors of the object access.
class EParserError : public EMathParserError { public: using EMathParserError::EMathParserError; };
// Arithmetic faults: division by zero, invalid floating operation, overflow. Never an infinity.
class EMathError : public EMathParserError { public: using EMathParserError::EMathParserError; };
// A value that cannot become the type asked for (variant and text conversions).
class EConvertError : public EMathParserError { public: using EMathParserError::EMathParserError; };
// Refused for safety: a function that is not offered here, a file outside the allowed folder.
class ENotAllowed : public EMathParserError { public: using EMathParserError::EMathParserError; };

// Raised by BREAK; deliberately outside EMathParserError so that TRY ... EXCEPT does not swallow it.
class EBreakCycle : public EEngineException { public: using EEngineException::EEngineException; };

namespace msg {
inline const char* const DivByZero = "Division by zero";
inline const char* const FloatDivByZero = "Floating point division by zero";
inline const char* const InvalidOp = "Invalid floating point operation";
inline const char* const Overflow = "Floating point overflow";
inline const char* const NotAvailable = "Function not available";
inline const char* const FileNotAllowed = "File access outside the allowed folder";
} // namespace msg

} // namespace corvan::expr
