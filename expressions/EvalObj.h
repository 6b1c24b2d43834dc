#pragma once
// Compiled operations and statements, the dependency links between compiled objects, variables and
// catalogue entries, and the evaluation object that compiles a text once and runs it many times.

#include "expressions/parstype.h"

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace corvan::expr {

class TEvalObj;
class TExprLink;
class TFuncObj;
class TVariable;
class TVarsList;
class TEPRegFuncs;
class TEPUserLib;
struct TParserOperation;

using OpHandler = void (*)(TParserOperation&);

// One compiled operation. Operand pointers address value slots that live as long as the compiled
// state: variable slots, parameter slots and the pool of constants and intermediates.
struct TParserOperation {
    OpHandler Handler = nullptr;
    Value* Arg1 = nullptr;
    Value* Arg2 = nullptr;
    Value* Arg3 = nullptr;
    Value* ResultSlot = nullptr;
    int ArgCount = 0;
    std::uint8_t OpCode = 0;
    std::vector<Value*> Args;
    void* Target = nullptr; // TFuncObj* (27, 30-34), TEvalObj* (28, 29)
    void* HandlerData = nullptr;
    Value* ObjectSlot = nullptr;
    QString Name;
    int MemberIndex = -1;
    TExprLink* Link = nullptr;
    int Line = 0, Col = 0;
    TEvalObj* Owner = nullptr;

    Value* argAt(int i) const { return Args[std::size_t(i)]; }
};

struct OpList {
    std::vector<TParserOperation> ops;
    Value* result() const { return ops.empty() ? nullptr : ops.back().ResultSlot; }
};

struct TStatementRec;
using StatementList = std::vector<std::unique_ptr<TStatementRec>>;

enum StatementKind : std::uint8_t { skAssign = 0, skIf = 1, skFor = 2, skForDown = 3, skWhile = 4, skRepeat = 5,
                                    skBreak = 6, skTryFinally = 7, skTryExcept = 8 };

struct TStatementRec {
    std::uint8_t Kind = skAssign;
    Value* TargetSlot = nullptr;
    TVariable* TargetVar = nullptr;
    OpList Expr1, Expr2;
    StatementList Body1, Body2;
};

// The dependency network: sources are what an object reads, dependants what reads it.
class TExprLink {
public:
    explicit TExprLink(std::function<QString()> name = {}) : m_name(std::move(name)) {}
    virtual ~TExprLink();
    TExprLink(const TExprLink&) = delete;
    TExprLink& operator=(const TExprLink&) = delete;

    std::function<QObject*()> GetComponent;
    std::function<bool()> CanCompile;
    std::function<void()> OnInvalidate, OnReset, OnChanged;

    void AddSource(TExprLink* link);
    void RemoveSource(TExprLink* link);
    void RemoveSources();
    void InvalidateDependants();
    void Unlink() { RemoveSources(); InvalidateDependants(); }
    TExprLink* FindSource(QObject* component) const;
    void ResetDependants();
    void NotifyChanged();
    bool DependsOn(const TExprLink* link) const; // directly or through other links
    QString name() const { return m_name ? m_name() : QString(); }

    virtual void Invalidate();
    virtual void Reset();
    virtual void Changed();

    const std::vector<TExprLink*>& Sources() const { return m_sources; }
    const std::vector<TExprLink*>& Dependants() const { return m_dependants; }

private:
    std::function<QString()> m_name;
    std::vector<TExprLink*> m_sources, m_dependants;
    bool m_invalidating = false, m_resetting = false, m_changing = false;
};

// What an evaluation object asks of the component that holds it.
class IEvalOwner {
public:
    virtual ~IEvalOwner() = default;
    virtual TEPUserLib* ownerUserLib() = 0;
    virtual TVarsList* ownerUserVariables() = 0;
    virtual TEPRegFuncs* ownerRegFuncs() = 0;
    virtual TVarsList* ownerUnknownVariables() { return nullptr; }
    virtual QObject* ownerComponent() = 0; // the form whose components [Name] references reach
    virtual bool ownerCanCompile() { return true; }
    virtual bool ownerIsUserLib() const { return false; }
    virtual bool ownerIsParser() const { return false; }
};

using NotifyEvent = std::function<void(TEvalObj* sender)>;
using ErrorNotifyEvent = std::function<void(TEvalObj* sender, const std::exception& error)>;
using GetFunctionEvent = std::function<Value(QObject* sender, const QString& name, const std::vector<Value>& args)>;

struct TLastError {
    bool RunFailed = false;
    int Line = 0, Col = 0;
    QString Message;
};

class TEvalObj {
public:
    explicit TEvalObj(IEvalOwner* owner);
    virtual ~TEvalObj();
    TEvalObj(const TEvalObj&) = delete;
    TEvalObj& operator=(const TEvalObj&) = delete;

    IEvalOwner* Owner() const { return m_owner; }
    TExprLink& Link() { return m_link; }

    const QStringList& Lines() const { return m_lines; }
    // Takes the lines and compiles; a failing text raises its error and the previous text stays.
    void SetLines(const QStringList& lines);
    void SetText(const QString& text);
    // Takes the lines without compiling: the object is invalidated and compiles at its next use.
    void AssignLinesLazy(const QStringList& lines);
    QString JoinedText() const { return m_lines.join(QLatin1Char(' ')); }
    const QStringList& WorkLines() const { return m_workLines; }

    const QString& Name() const { return m_name; }
    void SetName(const QString& name);
    void SetNameRaw(const QString& name) { m_name = name; }
    QString Descr;

    virtual void Invalidate();
    virtual void ResetValues();
    virtual void Changed();
    void Prepare(bool force = false);
    int ParamCount();
    bool Check();
    virtual void Evaluate(const std::vector<Value>& params, Value& result);
    Value Evaluate(const std::vector<Value>& params = {}) { Value r; Evaluate(params, r); return r; }

    bool Compiled() const { return m_compiled; }
    bool CompileFailed() const { return m_compileFailed; }
    const TLastError& LastError() const { return m_lastError; }
    TLastError& LastErrorRef() { return m_lastError; }

    // Compiled state, used by the compiler and the evaluator.
    StatementList Statements;
    std::deque<Value> ParamSlots;
    std::deque<Value> Constants;
    std::unique_ptr<TVarsList> LocalVariables, ObjectVariables, ReferencedVariables;
    Value* ResultSlot = nullptr;
    int UsedParamCount = 0;

    GetFunctionEvent OnFunction;
    NotifyEvent OnValidating, OnInvalidated;
    ErrorNotifyEvent OnCompileError, OnRuntimeError;

    bool IsCompiling() const { return m_compiling; }
    bool IsExpanding() const { return m_expanding; }

private:
    void DropCompiledState();
    void ExpandAliases();
    void Compile();
    void CheckList(const StatementList& list);

    IEvalOwner* m_owner;
    TExprLink m_link;
    QStringList m_lines, m_workLines;
    QString m_name;
    bool m_compiled = false, m_compileFailed = false;
    bool m_compiling = false, m_invalidating = false, m_expanding = false;
    TLastError m_lastError;
};

// Runs a compiled statement list (the evaluator).
void RunStatements(const StatementList& list);
void RunOps(const OpList& list);

// Exposed to the object access and the library.
void RaiseArgsMismatch(const QString& callText);

} // namespace corvan::expr
