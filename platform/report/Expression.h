#pragma once
// Expressions of templates: visibility conditions, calculated values, group breaks.
// The engine talks to an evaluator through these interfaces; the built-in one knows a small language
// (see FORMAT.md), and a richer engine can be installed with setExpressionEvaluator().

#include "platform/report/Value.h"
#include <QStringList>
#include <memory>

namespace corvan::report {

// What an expression can see while it runs: names resolve to fields, variables, parameters and
// the page counters.
class ExpressionContext {
public:
    virtual ~ExpressionContext() = default;
    virtual Value lookup(const QString& name) const = 0;
};

class CompiledExpression {
public:
    virtual ~CompiledExpression() = default;
    virtual Value evaluate(const ExpressionContext& ctx) const = 0;
    // The names the expression reads (so the engine can refuse unknown ones before printing).
    virtual QStringList names() const = 0;
};

class ExpressionEvaluator {
public:
    virtual ~ExpressionEvaluator() = default;
    // Null and a message in *error when the text is not a valid expression.
    virtual std::unique_ptr<CompiledExpression> compile(const QString& text, QString* error) const = 0;
};

// The built-in evaluator.
class BasicEvaluator : public ExpressionEvaluator {
public:
    std::unique_ptr<CompiledExpression> compile(const QString& text, QString* error) const override;
};

// The evaluator used by every report from now on (null restores the built-in one).
void setExpressionEvaluator(std::shared_ptr<ExpressionEvaluator> e);
std::shared_ptr<ExpressionEvaluator> expressionEvaluator();

} // namespace corvan::report
