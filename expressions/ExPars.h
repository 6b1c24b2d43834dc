/*
 * Declares the owners of formulas: a list of named ones, a library with two such lists, and a
 * parser that holds a single formula together with its variables. TEPUserLib and TCustomParser
 * both implement IEvalOwner, the interface through which their TEvalObj items ask back for
 * variables, functions and the component to search from. Function catalogues, variable sets and
 * libraries are held through QPointer, so their ownership stays with the caller and a destroyed
 * one reads as null.
 */
#pragma once
// The parser component that a form uses to hold, validate and evaluate one expression, and the
// library of aliases (pasted by name) and user functions (called with %0, %1, ...).

#include "expressions/EvalObj.h"
#include "expressions/Vars.h"

#include <QObject>
#include <QPointer>

namespace corvan::expr {

class TEPUserLib;

// Owns its items through unique_ptr, so a TEvalObj pointer from Add or At survives growth of the
// list and ends when the item is deleted or the list cleared.
class TEPExprList {
public:
    explicit TEPExprList(TEPUserLib* lib) : m_lib(lib) {}
    ~TEPExprList() { Clear(); }
    TEPExprList(const TEPExprList&) = delete;
    TEPExprList& operator=(const TEPExprList&) = delete;

    TEvalObj* Add(const QString& name, const QStringList& lines);
    int Count() const { return int(m_items.size()); }
    // An index outside the list gives null, so NameAt, LinesAt and ParamCountAt accept the -1 of
    // IndexOf and answer with an empty or zero value.
    TEvalObj* At(int i) const { return (i >= 0 && i < Count()) ? m_items[std::size_t(i)].get() : nullptr; }
    int IndexOf(const QString& name) const;
    QString NameAt(int i) const { return At(i) ? At(i)->Name() : QString(); }
    QStringList LinesAt(int i) const { return At(i) ? At(i)->Lines() : QStringList(); }
    int ParamCountAt(int i) const { return At(i) ? At(i)->ParamCount() : 0; }
    void InvalidateAll();
    void PrepareAll(bool force);
    void InvalidateUsersOf(const TExprLink* link);
    void Delete(int i);
    void Clear();

private:
    TEPUserLib* m_lib;
    std::vector<std::unique_ptr<TEvalObj>> m_items;
};

// The setters for catalogue and variables invalidate the items of both lists, since compiled
// operations hold pointers into either.
class TEPUserLib : public QObject, public IEvalOwner {
    Q_OBJECT
public:
    explicit TEPUserLib(QObject* parent = nullptr);
    ~TEPUserLib() override;

    TEPExprList& Aliases() { return m_aliases; }
    TEPExprList& UserFuncs() { return m_funcs; }
    TEvalObj* FindFunction(const QString& name) const;
    // Index in the aliases (listKind 0) or else the user functions (1); -1 when absent.
    int FindItem(const QString& name, int& listKind) const;
    // Takes the pair that FindItem delivers; a listKind other than 0 selects the user functions.
    TEvalObj* ItemAt(int listKind, int index) const { return listKind == 0 ? m_aliases.At(index) : m_funcs.At(index); }
    bool IsReferenced(const TEvalObj* item) const;

    QString IniFile() const { return m_iniFile; }
    void SetIniFile(const QString& file);
    void LoadIniFile();

    TEPRegFuncs* RegFuncs() const;
    void SetRegFuncs(TEPRegFuncs* funcs);
    TEPVars* Variables() const;
    void SetVariables(TEPVars* vars);

    // Needs a matching EndBulk on every path, exceptions included, or the items stay barred from
    // compiling.
    void BeginBulk() { ++m_bulk; }
    void EndBulk();
    bool InBulk() const { return m_bulk > 0; }
    void PrepareAllItems();

    // IEvalOwner (the context of every item)
    TEPUserLib* ownerUserLib() override { return this; }
    TVarsList* ownerUserVariables() override;
    TEPRegFuncs* ownerRegFuncs() override { return RegFuncs(); }
    // Component names in the items are looked up starting from the parent of the library.
    QObject* ownerComponent() override { return parent(); }
    bool ownerCanCompile() override { return m_bulk == 0; }
    bool ownerIsUserLib() const override { return true; }

private:
    // The lists receive this before the library is fully built, which works because their
    // constructor only stores the pointer.
    TEPExprList m_aliases{this}, m_funcs{this};
    QString m_iniFile;
    QPointer<QObject> m_regFuncs, m_vars;
    // Number of open bulk sections; items may compile only at zero.
    int m_bulk = 0;
    bool m_preparing = false;
};

using TGetVariableEvent = std::function<Value(QObject* sender, const QString& name)>;

class TCustomParser : public QObject, public IEvalOwner {
    Q_OBJECT
public:
    explicit TCustomParser(QObject* parent = nullptr);
    ~TCustomParser() override;

    QStringList Expression() const { return m_eval->Lines(); }
    // Compiles at once: a compile error is raised and the previous text stays in force.
    void SetExpression(const QStringList& lines);
    void SetExpressionText(const QString& text);
    // Replaces the text without compiling (errors surface at the next use).
    void AssignExpressionLazy(const QStringList& lines) { m_eval->AssignLinesLazy(lines); }

    void Invalidate() { m_eval->Invalidate(); }
    bool Validate(bool silent);
    void CheckExpression();
    virtual void Evaluate(const std::vector<Value>& params, Value& result);
    // Goes through the virtual overload, so a subclass that overrides that one changes both.
    Value Evaluate(const std::vector<Value>& params = {}) { Value r; Evaluate(params, r); return r; }
    void Prepare(bool force = false) { m_eval->Prepare(force); }
    TVarsList* ReferencedVariables();
    TVarsList& UnknownVariables() { return m_unknown; }

    TEPRegFuncs* RegFuncs() const;
    void SetRegFuncs(TEPRegFuncs* funcs);
    TEPVars* UserVars() const;
    void SetUserVars(TEPVars* vars);
    TEPUserLib* UserLib() const;
    void SetUserLib(TEPUserLib* lib);
    // The declared variables: those of UserVars, else the parser's own set.
    TVarsList& Variables();
    void SetVariables(TVarsList& list);

    TGetVariableEvent OnVariable;
    // The handlers live in the evaluator, and each setter replaces the one before.
    void SetOnFunction(GetFunctionEvent e) { m_eval->OnFunction = std::move(e); }
    void SetOnValidating(NotifyEvent e) { m_eval->OnValidating = std::move(e); }
    void SetOnInvalidated(NotifyEvent e) { m_eval->OnInvalidated = std::move(e); }
    void SetOnCompileError(ErrorNotifyEvent e) { m_eval->OnCompileError = std::move(e); }
    void SetOnRuntimeError(ErrorNotifyEvent e) { m_eval->OnRuntimeError = std::move(e); }

    TEvalObj* EvalObj() const { return m_eval.get(); }

    // IEvalOwner
    TEPUserLib* ownerUserLib() override { return UserLib(); }
    // Does not return null, unlike the answer of the library, because Variables() falls back to
    // the parser's own set.
    TVarsList* ownerUserVariables() override { return &Variables(); }
    TEPRegFuncs* ownerRegFuncs() override { return RegFuncs(); }
    // TEPUserLib does not override this, so of the two owners only the parser offers a place for
    // undeclared names.
    TVarsList* ownerUnknownVariables() override { return &m_unknown; }
    QObject* ownerComponent() override { return parent(); }
    bool ownerIsParser() const override { return true; }

private:
    std::unique_ptr<TEPVars> m_internalVars;
    TVarsList m_unknown{true, false};
    // Declared after the parser's own variable lists and therefore destroyed before them, as
    // compiled operations point at their slots.
    std::unique_ptr<TEvalObj> m_eval;
    QPointer<QObject> m_regFuncs, m_userVars, m_userLib;
};

// Adds no behaviour of its own, only a concrete class name for the Qt meta-object system.
class TExParser : public TCustomParser {
    Q_OBJECT
public:
    using TCustomParser::TCustomParser;
};

} // namespace corvan::expr
