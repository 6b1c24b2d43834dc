/*
 * Compiles small scripts, evaluates them and keeps track of which object uses which. New text
 * drops the compiled state; Prepare then expands the aliases in a working copy of the lines and
 * compiles it, and Evaluate prepares if needed, refreshes the variables, fills the parameter
 * slots, runs the statements and returns the RESULT variable. Each TEvalObj owns a TExprLink, and
 * these links form a graph without cycles through which invalidation, resets and changes reach the
 * dependants. Compiled operations point into the object's variables, constants and parameters, so
 * all of these are built and dropped together.
 */
#include "expressions/EvalObj.h"
#include "expressions/ExFuncs.h"
#include "expressions/ExPars.h"
#include "expressions/ExprCompiler.h"
#include "expressions/RegClasses.h"
#include "expressions/Vars.h"

#include <algorithm>

namespace corvan::expr {

// ---------------------------------------------------------------------------------------------------------------
// TExprLink

TExprLink::~TExprLink()
{
    RemoveSources();
    // dependants lose this source; they must not keep pointers into it
    auto deps = m_dependants;
    // Emptied before the loop, because Invalidate runs callbacks that may touch the links again.
    m_dependants.clear();
    for (TExprLink* d : deps) {
        // The dependant forgets this link before it is invalidated, so its own clean-up can't
        // reach an object that is being destroyed.
        d->m_sources.erase(std::remove(d->m_sources.begin(), d->m_sources.end(), this), d->m_sources.end());
        d->Invalidate();
    }
}

// Walks the sources depth first with its own stack. If A uses B and B uses C, A.DependsOn(C) takes
// B, pushes C and then finds it. A link that is not its own source, direct or not, gives false for
// itself.
bool TExprLink::DependsOn(const TExprLink* link) const
{
    std::vector<const TExprLink*> stack(m_sources.begin(), m_sources.end());
    std::vector<const TExprLink*> seen;
    while (!stack.empty()) {
        const TExprLink* l = stack.back();
        stack.pop_back();
        if (l == link) return true;
        // Sources shared by several links are walked once only.
        if (std::find(seen.begin(), seen.end(), l) != seen.end()) continue;
        seen.push_back(l);
        stack.insert(stack.end(), l->m_sources.begin(), l->m_sources.end());
    }
    return false;
}

void TExprLink::AddSource(TExprLink* link)
{
    if (!link || link == this) {
        if (link == this) throw EMathParserError(QStringLiteral("Circular reference: ") + name());
        return;
    }
    // A source is kept once however often it is used, so a single RemoveSource undoes it.
    if (std::find(m_sources.begin(), m_sources.end(), link) != m_sources.end()) return;
    // Checked before either list is touched, so a refusal leaves the graph as it was. If A already
    // uses B, B.AddSource(A) finds that A depends on B and throws with A's name.
    if (link->DependsOn(this)) throw EMathParserError(QStringLiteral("Circular reference: ") + link->name());
    m_sources.push_back(link);
    link->m_dependants.push_back(this);
}

void TExprLink::RemoveSource(TExprLink* link)
{
    auto it = std::find(m_sources.begin(), m_sources.end(), link);
    if (it == m_sources.end()) return;
    m_sources.erase(it);
    // An edge is stored on both sides, and both have to go together.
    link->m_dependants.erase(std::remove(link->m_dependants.begin(), link->m_dependants.end(), this), link->m_dependants.end());
}

void TExprLink::RemoveSources()
{
    // Works on a copy because RemoveSource erases from m_sources.
    auto sources = m_sources;
    for (TExprLink* s : sources) RemoveSource(s);
}

void TExprLink::InvalidateDependants()
{
    auto deps = m_dependants;
    // All the edges are cut first and the callbacks run only afterwards, so no callback finds a
    // half-detached set. The dependants link themselves again when they next compile.
    for (TExprLink* d : deps) d->RemoveSource(this);
    for (TExprLink* d : deps) d->Invalidate();
}

TExprLink* TExprLink::FindSource(QObject* component) const
{
    for (TExprLink* s : m_sources)
        if (s->GetComponent && s->GetComponent() == component) return s;
    return nullptr;
}

void TExprLink::ResetDependants()
{
    // The copy keeps the loop valid if a callback changes the list. The edges stay, unlike in
    // InvalidateDependants.
    auto deps = m_dependants;
    for (TExprLink* d : deps) d->Reset();
}

void TExprLink::NotifyChanged()
{
    auto deps = m_dependants;
    for (TExprLink* d : deps) d->Changed();
}

void TExprLink::Invalidate()
{
    // A call that comes back here while the callback runs is ignored, which ends notifications
    // that would go round. The flag is also cleared on an exception, or the link would stay deaf;
    // Reset and Changed work the same way.
    if (m_invalidating) return;
    m_invalidating = true;
    try { if (OnInvalidate) OnInvalidate(); } catch (...) { m_invalidating = false; throw; }
    m_invalidating = false;
}

void TExprLink::Reset()
{
    if (m_resetting) return;
    m_resetting = true;
    try { if (OnReset) OnReset(); } catch (...) { m_resetting = false; throw; }
    m_resetting = false;
}

void TExprLink::Changed()
{
    if (m_changing) return;
    m_changing = true;
    try { if (OnChanged) OnChanged(); } catch (...) { m_changing = false; throw; }
    m_changing = false;
}

// ---------------------------------------------------------------------------------------------------------------
// TEvalObj

TEvalObj::TEvalObj(IEvalOwner* owner) : m_owner(owner), m_link([this] { return m_name; })
{
    // The link knows nothing of this class and reaches it through these callbacks. They capture
    // this, so they must not be called once the object is gone.
    m_link.OnInvalidate = [this] { Invalidate(); };
    m_link.OnReset = [this] { ResetValues(); };
    m_link.OnChanged = [this] { Changed(); };
    // An object without an owner may always compile.
    m_link.CanCompile = [this] { return !m_owner || m_owner->ownerCanCompile(); };
    m_link.GetComponent = [this] { return m_owner ? m_owner->ownerComponent() : nullptr; };
}

TEvalObj::~TEvalObj()
{
    m_link.Unlink();
    DropCompiledState();
}

void TEvalObj::DropCompiledState()
{
    m_link.RemoveSources();
    // The statements go before the parameters, constants and variables, because their operations
    // hold plain pointers to values.
    Statements.clear();
    ParamSlots.clear();
    Constants.clear();
    LocalVariables.reset();
    ObjectVariables.reset();
    ReferencedVariables.reset();
    // Pointed into the RESULT variable of LocalVariables, which has just been destroyed.
    ResultSlot = nullptr;
    UsedParamCount = 0;
    // The list of unknown variables belongs to the owner and is emptied only when the owner is a
    // parser.
    if (m_owner && m_owner->ownerIsParser())
        if (TVarsList* unknown = m_owner->ownerUnknownVariables()) unknown->Clear();
    m_workLines.clear();
    m_compiled = false;
}

void TEvalObj::Invalidate()
{
    if (m_invalidating) return;
    m_invalidating = true;
    // Remembered before the state is dropped, because OnInvalidated is raised only if there was
    // something compiled to lose.
    bool was = m_compiled;
    DropCompiledState();
    m_compileFailed = false;
    try {
        // Dependants only have their values reset here; their compiled code stays.
        m_link.ResetDependants();
        if (was && OnInvalidated) OnInvalidated(this);
    } catch (...) {
        m_invalidating = false;
        throw;
    }
    m_invalidating = false;
}

void TEvalObj::ResetValues()
{
    if (LocalVariables)
        for (int i = 0; i < LocalVariables->Count(); ++i) LocalVariables->At(i)->Reset();
    if (ObjectVariables)
        for (int i = 0; i < ObjectVariables->Count(); ++i) ObjectVariables->At(i)->Reset();
    // Passes the reset on, so it travels through all the objects that use this one, directly or
    // not.
    m_link.ResetDependants();
}

void TEvalObj::Changed() { m_link.NotifyChanged(); }

void TEvalObj::SetLines(const QStringList& lines)
{
    // Kept so that text which doesn't compile can be taken back.
    QStringList previous = m_lines;
    m_lines = lines;
    Invalidate();
    const bool can = !m_owner || m_owner->ownerCanCompile();
    // The new text stays, uncompiled, until a later Prepare finds the owner ready.
    if (!can) return;
    try {
        if (m_owner && m_owner->ownerIsUserLib()) {
            // Other items of the library may use this one, so all are prepared. An error in any of
            // them also rejects the new text.
            if (auto* lib = m_owner->ownerUserLib()) { Prepare(false); lib->PrepareAllItems(); }
            else Prepare(false);
        } else {
            Prepare(false);
        }
    } catch (...) {
        m_lines = previous;
        Invalidate();
        // Errors of the old text are swallowed here, because the caller must get the one that
        // rejected the new text. If the old text compiles, m_lastError is cleared again, so only
        // the exception carries the reason.
        try { Prepare(false); } catch (...) {}
        throw;
    }
}

void TEvalObj::SetText(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Splitting an empty string would give one empty line. An empty list is what Prepare takes as
    // nothing to compile.
    SetLines(t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n')));
}

void TEvalObj::AssignLinesLazy(const QStringList& lines)
{
    // Nothing is compiled here, so errors in the text show up only at the first Prepare.
    m_lines = lines;
    Invalidate();
}

void TEvalObj::SetName(const QString& name)
{
    if (name == m_name) return;
    // The checks apply to a rename only: the first name is taken as given.
    if (!m_name.isEmpty()) {
        if (!IsUsableName(name)) throw EBadName(QStringLiteral("Invalid identifier name: ") + name);
        if (m_owner && m_owner->ownerIsUserLib()) {
            if (auto* lib = m_owner->ownerUserLib()) {
                // Other items find this one by its name in their text, so a referenced item can't
                // be renamed.
                if (lib->IsReferenced(this)) throw EMathParserError(QStringLiteral("This item is referenced by another!"));
                int kind = 0;
                int idx = lib->FindItem(name, kind);
                if (idx >= 0 && lib->ItemAt(kind, idx) != this) throw EMathParserError(QStringLiteral("Duplicated identifier"));
            }
        }
    }
    m_name = name;
    // Dependants were compiled against the old name and have to look it up again.
    m_link.InvalidateDependants();
}

void TEvalObj::ExpandAliases()
{
    TEPUserLib* lib = m_owner ? m_owner->ownerUserLib() : nullptr;
    if (!lib) return;
    TEPExprList& aliases = lib->Aliases();
    // While this is set, aliases prepared from here skip this object. If A names B and B names A,
    // B is expanded without going back into A.
    m_expanding = true;
    try {
        bool replaced = true;
        int guard = 0;
        // Inserted text may name further aliases, so passes are repeated until one replaces
        // nothing. The guard ends it after 999 passes.
        while (replaced && ++guard < 1000) {
            replaced = false;
            for (int a = 0; a < aliases.Count(); ++a) {
                TEvalObj* alias = aliases.At(a);
                if (alias == this || alias->IsExpanding() || alias->Name().isEmpty()) continue;
                int line = 0, col = 0;
                bool prepared = false;
                QStringList aliasLines;
                while (FindWordInLines(m_workLines, alias->Name(), line, col)) {
                    if (!prepared) {
                        alias->Prepare(false);
                        // The alias's working lines already have its own aliases expanded; the
                        // lines as written serve when there are none.
                        aliasLines = alias->WorkLines().isEmpty() ? alias->Lines() : alias->WorkLines();
                        // Makes this object a dependant of the alias, so later changes reach it.
                        // It throws if the alias already depends on this object.
                        m_link.AddSource(&alias->Link());
                        prepared = true;
                    }
                    const QString text = m_workLines[line];
                    // The line is cut around the name. With RATE standing for "2", "a + RATE * b"
                    // becomes the three lines "a + ", "2" and " * b". A blank first part is left
                    // out, while the last part is inserted even when empty.
                    const QString before = text.left(col);
                    const QString after = text.mid(col + alias->Name().size());
                    m_workLines.removeAt(line);
                    int at = line;
                    if (!TrimBlanks(before).isEmpty()) m_workLines.insert(at++, before);
                    for (const QString& l : aliasLines) m_workLines.insert(at++, l);
                    m_workLines.insert(at, after);
                    // The search goes on in the text after the insertion, so the inserted lines
                    // are left to the next pass.
                    line = at;
                    col = 0;
                    replaced = true;
                }
            }
        }
    } catch (...) {
        m_expanding = false;
        throw;
    }
    m_expanding = false;
}

void TEvalObj::Compile()
{
    // The context lends the compiler pointers to this object's lists, so Prepare must have created
    // them. Without an owner there are no user variables, functions or library.
    CompileContext ctx;
    ctx.obj = this;
    ctx.owner = m_owner;
    if (m_owner) {
        ctx.userVars = m_owner->ownerUserVariables();
        ctx.unknownVars = m_owner->ownerUnknownVariables();
        ctx.regFuncs = m_owner->ownerRegFuncs();
        ctx.userLib = m_owner->ownerUserLib();
    }
    ctx.regClasses = ctx.regFuncs ? ctx.regFuncs->RegClasses() : nullptr;
    ctx.locals = LocalVariables.get();
    ctx.objectVars = ObjectVariables.get();
    ctx.referenced = ReferencedVariables.get();
    ctx.constants = &Constants;
    ctx.params = &ParamSlots;
    Statements = CompileScript(m_workLines, ctx);
}

void TEvalObj::Prepare(bool force)
{
    // Getting here again while compiling means that the text leads back to this object.
    if (m_compiling) throw EMathParserError(QStringLiteral("Circular reference: ") + m_name);
    if (force && m_compiled) Invalidate();
    if (m_compiled) return;
    // Returns without an error and leaves the object uncompiled, so Evaluate gives null.
    if (m_owner && !m_owner->ownerCanCompile()) return;
    m_compiling = true;
    try {
        if (OnValidating) OnValidating(this);
        LocalVariables = std::make_unique<TVarsList>(true);
        ObjectVariables = std::make_unique<TVarsList>(true);
        ReferencedVariables = std::make_unique<TVarsList>(false, false);
        auto* result = new TVariable(nullptr);
        result->SetVarName(QStringLiteral("RESULT"));
        LocalVariables->Insert(result);
        // Valid only as long as LocalVariables lives.
        ResultSlot = result->Slot();
        // Aliases are expanded in this copy; m_lines keeps the text as it was written.
        m_workLines = m_lines;
        ExpandAliases();
        bool anyText = false;
        for (const QString& l : m_workLines) anyText = anyText || !l.isEmpty();
        if (m_workLines.isEmpty()) {
            // nothing to compile: evaluates to Null
            m_compiling = false;
            // m_compiled stays false, so every later Prepare comes through here again.
            return;
        }
        Q_UNUSED(anyText);
        Compile();
        m_compileFailed = false;
        m_compiled = true;
        m_lastError = TLastError{};
    } catch (const std::exception& e) {
        // Cleared before the handlers run, so that a handler that calls Prepare is not taken for a
        // circular reference.
        m_compiling = false;
        TLastError err;
        err.Message = QString::fromUtf8(e.what());
        // Only parser errors know their line and column.
        if (auto* pe = dynamic_cast<const EMathParserError*>(&e)) { err.Line = pe->Line; err.Col = pe->Col; err.Message = pe->message(); }
        DropCompiledState();
        // Records the failure but doesn't block another try: the next Prepare compiles again and
        // throws again if the text is still wrong.
        m_compileFailed = true;
        m_lastError = err;
        if (OnInvalidated) OnInvalidated(this);
        if (OnCompileError) OnCompileError(this, e);
        throw;
    }
    m_compiling = false;
}

int TEvalObj::ParamCount()
{
    try {
        Prepare(false);
    } catch (...) {
        // A compile error is turned into -1, so callers asking for the count need no handler.
        return -1;
    }
    if (m_compileFailed) return -1;
    return UsedParamCount;
}

namespace {

void RefreshReferenced(TVarsList* list)
{
    if (!list) return;
    for (int i = 0; i < list->Count(); ++i) {
        TVariable* v = list->At(i);
        // An error in one variable must not keep the others from being refreshed, so it is dropped
        // here.
        try {
            v->Reset();
            v->Compute();
        } catch (...) {
        }
    }
}

void RefreshFieldVariables(TVarsList* list)
{
    if (!list) return;
    for (int i = 0; i < list->Count(); ++i) {
        TVariable* v = list->At(i);
        // Of the object's own variables only those bound to a database field are read again; the
        // others keep their values between evaluations.
        if (v->ValueType() != vvDBField) continue;
        try { v->Reset(); v->Compute(); } catch (...) {}
    }
}

} // namespace

void TEvalObj::CheckList(const StatementList& list)
{
    // Visits every statement without running any, so both bodies are checked, also the one a
    // condition would skip.
    for (const auto& st : list) {
        for (const OpList* ol : {&st->Expr1, &st->Expr2}) {
            for (const TParserOperation& op : ol->ops) {
                if (op.OpCode == 28) {
                    // These operations carry another TEvalObj as their target, whose script is
                    // checked in turn.
                    static_cast<TEvalObj*>(op.Target)->Check();
                } else if (op.OpCode == 29) {
                    if (!OnFunction) throw EUnknownFunction(QStringLiteral("Expression uses unknown function: ") + op.Name);
                    std::vector<Value> args;
                    // Nothing has been run, so the handler gets the arguments as they stand now.
                    // Its call serves to accept or reject the name.
                    for (Value* v : op.Args) args.push_back(*v);
                    OnFunction(m_owner ? m_owner->ownerComponent() : nullptr, op.Name, args);
                }
            }
        }
        CheckList(st->Body1);
        CheckList(st->Body2);
    }
}

bool TEvalObj::Check()
{
    Prepare(false);
    // False means there was nothing to check; a failed check throws instead.
    if (!m_compiled || m_compileFailed) return false;
    RefreshReferenced(ReferencedVariables.get());
    try {
        CheckList(Statements);
    } catch (const std::exception& e) {
        m_lastError.RunFailed = true;
        m_lastError.Message = QString::fromUtf8(e.what());
        if (OnRuntimeError) OnRuntimeError(this, e);
        throw;
    }
    return true;
}

void TEvalObj::Evaluate(const std::vector<Value>& params, Value& result)
{
    Prepare(false);
    // Null stands for empty text or an owner that is not ready. A compile error has already been
    // thrown by Prepare.
    if (!m_compiled || m_compileFailed) { result.setNull(); return; }
    RefreshReferenced(ReferencedVariables.get());
    RefreshFieldVariables(ObjectVariables.get());
    // Only as many values are copied as both sides have: with 2 slots and 3 values the third is
    // ignored.
    const std::size_t n = std::min(ParamSlots.size(), params.size());
    for (std::size_t i = 0; i < n; ++i) ParamSlots[i] = params[i];
    // A script that never assigns RESULT therefore gives 0, not null.
    ResultSlot->setInt(0);
    try {
        RunStatements(Statements);
    } catch (const EBreakCycle& e) {
        // A loop break that got out of the statements is reported as a parser error with the same
        // message, so callers don't meet the internal type.
        m_lastError.RunFailed = true;
        m_lastError.Message = e.message();
        EMathParserError err(e.message());
        if (OnRuntimeError) OnRuntimeError(this, err);
        throw err;
    } catch (const std::exception& e) {
        // The failure is recorded before the handler is told, so the handler can already read it
        // from the object.
        m_lastError.RunFailed = true;
        m_lastError.Message = QString::fromUtf8(e.what());
        if (OnRuntimeError) OnRuntimeError(this, e);
        throw;
    }
    result = *ResultSlot;
}

} // namespace corvan::expr
