#pragma once
// Compilers of expressions and of statement scripts. They work on text: a piece is recognised as one of
// the operand forms or split at an operator into parts that must each be valid.

#include "expressions/EvalObj.h"

#include <QHash>

namespace corvan::expr {

class TEPCustomRegClasses;

struct CompileContext {
    TEvalObj* obj = nullptr;
    IEvalOwner* owner = nullptr;
    TVarsList* userVars = nullptr;
    TVarsList* unknownVars = nullptr;
    TEPRegFuncs* regFuncs = nullptr;
    TEPCustomRegClasses* regClasses = nullptr;
    TEPUserLib* userLib = nullptr;
    TVarsList* locals = nullptr;
    TVarsList* objectVars = nullptr;
    TVarsList* referenced = nullptr;
    std::deque<Value>* constants = nullptr;
    std::deque<Value>* params = nullptr;
    int line = 0, col = 0; // scanner position while compiling
};

struct ExprNode;
using ExprNodeP = std::shared_ptr<ExprNode>;

class ExprCompiler {
public:
    explicit ExprCompiler(CompileContext& ctx) : m_ctx(ctx) {}

    // Compiles text and appends its operations; the last one writes target (or a new pool value).
    Value* CompileExpression(const QString& text, Value* target, OpList& list);
    bool IsOperand(const QString& text);
    // Assignment target: a variable slot (creating a local variable for a new name), or nothing.
    bool ResolveAssignTarget(const QString& name, Value*& slot, TVariable*& var);
    // "obj.Prop := value" and "a[i] := value": compiles the write after value was computed into valueSlot.
    bool CompilePropertyWrite(const QString& target, Value* valueSlot, OpList& list);
    bool CompileElementWrite(const QString& target, Value* valueSlot, OpList& list);
    CompileContext& Context() { return m_ctx; }

private:
    ExprNodeP Parse(const QString& text);
    ExprNodeP Operand(const QString& piece, int start, bool noNeg);
    ExprNodeP OperandUncached(const QString& p, int start, bool noNeg);
    ExprNodeP Simple(const QString& p, unsigned forms);
    ExprNodeP TryVariable(const QString& p);
    ExprNodeP TryComponent(const QString& p);
    ExprNodeP TryDBField(const QString& p);
    ExprNodeP TryConstant(const QString& p);
    ExprNodeP TryString(const QString& p);
    ExprNodeP TryParen(const QString& p);
    ExprNodeP TryNegation(const QString& p);
    ExprNodeP TryOperator(const QString& p, int start);
    ExprNodeP TryPower(const QString& p);
    ExprNodeP TryIndex(const QString& p);
    ExprNodeP TryCall(const QString& p);
    ExprNodeP TryMember(const QString& p);
    bool SplitArgs(const QString& text, std::vector<ExprNodeP>& out);
    bool IsVariableName(const QString& name) const;
    Value* Emit(const ExprNodeP& n, Value* target, OpList& list, bool root);
    Value* VariableSlot(const QString& name);
    Value* NewPoolValue(const Value& v = Value());
    TParserOperation& NewOp(OpList& list, std::uint8_t code);
    void Fail(const QString& piece) { if (m_firstFail.isEmpty()) m_firstFail = piece; }

    CompileContext& m_ctx;
    QHash<QString, ExprNodeP> m_memo;
    QString m_firstFail;
};

// Compiles a script (statements or one expression) for ctx.obj.
StatementList CompileScript(const QStringList& lines, CompileContext& ctx);

// A component of the owner form by name ("Self", "Form.Name", "Application", "Screen"); nullptr when absent.
QObject* FindComponentByName(QObject* ownerForm, const QString& name);
OpHandler HandlerForOpCode(std::uint8_t code);

} // namespace corvan::expr
