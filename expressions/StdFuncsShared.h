#pragma once
// Registration routines of the second half of the library, shared between its source files.

#include "expressions/ExFuncs.h"

namespace corvan::expr {

void RegisterStringsAndVariants(TFuncStringList& f);
void RegisterConversions(TFuncStringList& f);
void RegisterFiles(TFuncStringList& f, TEPRegFuncs& rf);
void RegisterSystem(TFuncStringList& f);

// The object handle of the exception an EXCEPT part is handling, 0 outside one.
std::int32_t CurrentExceptionHandle();
// Entered by the evaluator around an EXCEPT part.
class ExceptScope {
public:
    explicit ExceptScope(const QString& message);
    ~ExceptScope();
    ExceptScope(const ExceptScope&) = delete;
    ExceptScope& operator=(const ExceptScope&) = delete;
};

// The "Format" pattern language (%d, %s, %.2f, %n, %m, %x ...) over engine values.
QString FormatValues(const QString& pattern, const std::vector<Value>& args, int first);
QString FormatFloatPattern(const QString& pattern, double value);
QString FormatDateTimePattern(const QString& pattern, double serial);

} // namespace corvan::expr
