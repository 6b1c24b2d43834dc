/*
 * Holds, compiles on demand and evaluates one expression for a form, and keeps the named aliases
 * and user functions that expressions can draw on. TCustomParser hands text, preparation and
 * evaluation to one TEvalObj and offers itself to that object as the source of variables,
 * functions and library; TEPUserLib plays the same part for the items of its two lists. Replacing
 * a catalogue, a variable set or a library first invalidates the compiled formulas and then stores
 * the new pointer. Names that compilation could not resolve collect in the parser, which asks
 * OnVariable for their values before evaluating.
 */
#include "expressions/ExPars.h"
#include "expressions/ExFuncs.h"
#include "expressions/IniReader.h"

#include "base/MsgDlg.h"

namespace corvan::expr {

// ---------------------------------------------------------------------------------------------------------------
// TEPExprList

TEvalObj* TEPExprList::Add(const QString& name, const QStringList& lines)
{
    // Names are compared without case, so adding "tax" after "TAX" raises. The check covers this
    // list alone: an alias and a user function may share a name.
    if (IndexOf(name) >= 0) throw EMathParserError(QStringLiteral("Duplicated identifier"));
    auto item = std::make_unique<TEvalObj>(m_lib);
    item->SetNameRaw(name);
    TEvalObj* raw = item.get();
    // The item joins the list before its text is set, so a lookup by name during SetLines already
    // finds it. If the text is refused, the catch block takes the item out again.
    m_items.push_back(std::move(item));
    try {
        if (!lines.isEmpty()) raw->SetLines(lines);
    } catch (...) {
        // The failed item is found by its address, so the removal does not depend on it still
        // being the last one.
        for (auto it = m_items.begin(); it != m_items.end(); ++it)
            if (it->get() == raw) { m_items.erase(it); break; }
        throw;
    }
    return raw;
}

int TEPExprList::IndexOf(const QString& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[std::size_t(i)]->Name().compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void TEPExprList::InvalidateAll()
{
    for (auto& i : m_items) i->Invalidate();
}

void TEPExprList::PrepareAll(bool force)
{
    for (auto& i : m_items) {
        // An item that does not compile is passed over, so one bad formula does not keep the rest
        // from being prepared. The caller learns nothing of the error.
        try { i->Prepare(force); } catch (...) {}
    }
}

void TEPExprList::InvalidateUsersOf(const TExprLink* link)
{
    for (auto& i : m_items)
        if (i->Link().DependsOn(link)) i->Invalidate();
}

void TEPExprList::Delete(int i)
{
    if (i < 0 || i >= Count()) return;
    // Erasing destroys the TEvalObj, so pointers to it end here, and the indices of the items
    // behind it drop by one.
    m_items.erase(m_items.begin() + i);
}

// Destroys the items one at a time from the last to the first, an order that a plain clear() of
// the vector would not promise.
void TEPExprList::Clear()
{
    while (!m_items.empty()) m_items.pop_back();
}

// ---------------------------------------------------------------------------------------------------------------
// TEPUserLib

TEPUserLib::TEPUserLib(QObject* parent) : QObject(parent) {}

TEPUserLib::~TEPUserLib()
{
    // With the count raised, ownerCanCompile() answers false while the lists are torn down, so an
    // item that asks its owner now is told not to compile.
    ++m_bulk;
    m_funcs.Clear();
    m_aliases.Clear();
}

TEvalObj* TEPUserLib::FindFunction(const QString& name) const
{
    // IndexOf gives -1 for an absent name and At turns that into a null pointer.
    return m_funcs.At(m_funcs.IndexOf(name));
}

int TEPUserLib::FindItem(const QString& name, int& listKind) const
{
    int i = m_aliases.IndexOf(name);
    if (i >= 0) { listKind = 0; return i; }
    i = m_funcs.IndexOf(name);
    // listKind becomes 1 even when nothing is found, so a caller has to test the returned index
    // first.
    listKind = 1;
    return i;
}

bool TEPUserLib::IsReferenced(const TEvalObj* item) const
{
    if (!item || item->Name().isEmpty()) return false;
    for (const TEPExprList* list : {&m_aliases, &m_funcs})
        for (int i = 0; i < list->Count(); ++i) {
            TEvalObj* other = list->At(i);
            // A formula that mentions its own name does not count as referenced by that.
            if (other == item) continue;
            int line = 0, col = 0;
            // The search runs over the source lines and not over compiled links, so items that
            // have not been compiled yet are covered too.
            if (FindWordInLines(other->Lines(), item->Name(), line, col)) return true;
        }
    return false;
}

// The QPointer turns null when the catalogue is destroyed. The cast back is valid because
// SetRegFuncs stores nothing but a TEPRegFuncs.
TEPRegFuncs* TEPUserLib::RegFuncs() const { return static_cast<TEPRegFuncs*>(m_regFuncs.data()); }
TEPVars* TEPUserLib::Variables() const { return static_cast<TEPVars*>(m_vars.data()); }
TVarsList* TEPUserLib::ownerUserVariables() { return Variables() ? &Variables()->Variables() : nullptr; }

void TEPUserLib::SetRegFuncs(TEPRegFuncs* funcs)
{
    if (funcs == RegFuncs()) return;
    m_aliases.InvalidateAll();
    m_funcs.InvalidateAll();
    m_regFuncs = funcs;
}

void TEPUserLib::SetVariables(TEPVars* vars)
{
    if (vars == Variables()) return;
    m_aliases.InvalidateAll();
    m_funcs.InvalidateAll();
    m_vars = vars;
}

void TEPUserLib::EndBulk()
{
    // Sections nest: after two BeginBulk calls only the second EndBulk invalidates. A surplus
    // EndBulk leaves the count at zero but still invalidates both lists.
    if (m_bulk > 0) --m_bulk;
    if (m_bulk == 0) {
        m_aliases.InvalidateAll();
        m_funcs.InvalidateAll();
    }
}

void TEPUserLib::PrepareAllItems()
{
    // A call that arrives while a pass is running, or inside a bulk section, does nothing.
    // PrepareAll swallows the errors of the items, so the flag is lowered again even when formulas
    // fail.
    if (m_preparing || m_bulk > 0) return;
    m_preparing = true;
    m_aliases.PrepareAll(false);
    m_funcs.PrepareAll(false);
    m_preparing = false;
}

void TEPUserLib::SetIniFile(const QString& file)
{
    if (file == m_iniFile) return;
    m_iniFile = file;
    LoadIniFile();
}

void TEPUserLib::LoadIniFile()
{
    if (m_iniFile.isEmpty() || !FileExistsOrInWindowsDir(m_iniFile)) return;
    IniReader ini;
    if (!ini.load(m_iniFile)) return;
    // The old items go only after the file has been read, so a missing or unreadable file leaves
    // the library as it was.
    m_aliases.Clear();
    m_funcs.Clear();
    // Inside the bulk section items are barred from compiling, so they may refer to others that
    // come later in the file.
    BeginBulk();
    try {
        for (auto [sectionName, list] : {std::pair<QString, TEPExprList*>{QStringLiteral("Aliases"), &m_aliases},
                                         std::pair<QString, TEPExprList*>{QStringLiteral("Functions"), &m_funcs}}) {
            TEvalObj* current = nullptr;
            int declared = 0;
            QStringList lines;
            auto commit = [&]() {
                if (current) current->SetLines(lines);
                lines.clear();
            };
            for (const auto& [key, value] : ini.section(sectionName)) {
                if (!key.startsWith(QLatin1Char('@'))) {
                    commit();
                    // The value itself serves as the text until a numbered line arrives: an entry
                    // Rate=5 without @ lines ends up as the formula 5.
                    lines = QStringList{value};
                    declared = value.trimmed().toInt();
                    try { current = list->Add(key, {}); } catch (const EMathParserError&) {}
                    continue;
                }
                if (!current) continue;
                int dot = key.indexOf(QLatin1Char('.'));
                // A numbered line counts only under its own item: @Total.2 is skipped while
                // another item is current.
                if (dot < 0 || key.left(dot).compare(QLatin1Char('@') + current->Name(), Qt::CaseInsensitive) != 0) continue;
                const QString suffix = key.mid(dot + 1);
                if (suffix.compare(QLatin1String("DESCR"), Qt::CaseInsensitive) == 0) {
                    current->Descr = value;
                    continue;
                }
                bool ok = false;
                int n = suffix.toInt(&ok);
                if (!ok || n < 1) continue;
                if (n == 1) lines.clear();
                lines.append(value);
                // With Total=3 the text is set from @Total.2 on, because 2 >= 3 - 1. The commit at
                // the next plain key or at the end of the section sets the collected lines once
                // more.
                if (n >= declared - 1) current->SetLines(lines);
            }
            commit();
        }
    } catch (...) {
        EndBulk();
        throw;
    }
    EndBulk();
}

// ---------------------------------------------------------------------------------------------------------------
// TCustomParser

TCustomParser::TCustomParser(QObject* parent)
    : QObject(parent), m_internalVars(std::make_unique<TEPVars>(nullptr)), m_eval(std::make_unique<TEvalObj>(this))
{
}

TCustomParser::~TCustomParser()
{
    // The evaluator goes first, while the variables whose slots its compiled operations point at
    // still exist.
    m_eval.reset();
    m_unknown.Clear();
}

void TCustomParser::SetExpression(const QStringList& lines) { m_eval->SetLines(lines); }
void TCustomParser::SetExpressionText(const QString& text) { m_eval->SetText(text); }

TEPRegFuncs* TCustomParser::RegFuncs() const { return static_cast<TEPRegFuncs*>(m_regFuncs.data()); }
TEPVars* TCustomParser::UserVars() const { return static_cast<TEPVars*>(m_userVars.data()); }
TEPUserLib* TCustomParser::UserLib() const { return static_cast<TEPUserLib*>(m_userLib.data()); }

void TCustomParser::SetRegFuncs(TEPRegFuncs* funcs)
{
    if (funcs == RegFuncs()) return;
    m_eval->Invalidate();
    m_regFuncs = funcs;
}

void TCustomParser::SetUserVars(TEPVars* vars)
{
    if (vars == UserVars()) return;
    m_eval->Invalidate();
    m_userVars = vars;
}

void TCustomParser::SetUserLib(TEPUserLib* lib)
{
    if (lib == UserLib()) return;
    m_eval->Invalidate();
    m_userLib = lib;
}

TVarsList& TCustomParser::Variables()
{
    if (TEPVars* v = UserVars()) return v->Variables();
    return m_internalVars->Variables();
}

void TCustomParser::SetVariables(TVarsList& list)
{
    TVarsList& mine = Variables();
    mine.BeginBulk();
    bool created = false;
    try {
        QStringList keep;
        for (int i = 0; i < list.Count(); ++i) {
            TVariable* src = list.At(i);
            const QString name = src->VarName();
            // A variable that exists already is updated in place, so its TVariable object, and
            // with it the slot compiled code may hold, is kept.
            TVariable* v = mine.FindVariable(name);
            created = false;
            if (!v) {
                if (!IsUsableName(name)) throw EBadName(QStringLiteral("Invalid identifier name: ") + name);
                v = mine.AddVariable(parent(), name, src->Descr);
                created = true;
            }
            v->Assign(*src);
            keep << name;
        }
        // Counting down keeps the remaining indices right while entries are removed.
        for (int i = mine.Count() - 1; i >= 0; --i)
            if (!keep.contains(mine.At(i)->VarName(), Qt::CaseInsensitive)) mine.RemoveVariable(mine.At(i));
    } catch (...) {
        mine.EndBulk();
        throw;
    }
    mine.EndBulk();
    if (created) m_eval->Invalidate();
}

void TCustomParser::CheckExpression()
{
    // Compiling is what fills the list of unknown names, so it has to come before the test.
    m_eval->Prepare(false);
    if (m_unknown.Count() > 0) {
        if (!OnVariable) throw EUnknownVariable(QStringLiteral("Expression uses unknown variable: ") + m_unknown.At(0)->VarName());
        // With a handler set, each unknown name is requested once as a trial. The value is
        // dropped, but an exception from the handler ends the check.
        for (int i = 0; i < m_unknown.Count(); ++i) OnVariable(parent(), m_unknown.At(i)->VarName());
    }
    m_eval->Check();
}

// Turns engine errors and standard exceptions into false, with a message unless silent is set.
// Exceptions of other types pass through.
bool TCustomParser::Validate(bool silent)
{
    try {
        CheckExpression();
        return true;
    } catch (const EEngineException& e) {
        if (!silent) ShowMsgDlg(AppMessageCaption, e.message(), IconError, BtnOk);
    } catch (const std::exception& e) {
        if (!silent) ShowMsgDlg(AppMessageCaption, QString::fromUtf8(e.what()), IconError, BtnOk);
    }
    return false;
}

void TCustomParser::Evaluate(const std::vector<Value>& params, Value& result)
{
    m_eval->Prepare(false);
    if (OnVariable)
        for (int i = 0; i < m_unknown.Count(); ++i) {
            TVariable* v = m_unknown.At(i);
            // The handler is asked again at each evaluation. Without a handler the unknown
            // variables keep the value they have, and evaluation goes on.
            v->SetValue(OnVariable(parent(), v->VarName()));
        }
    m_eval->Evaluate(params, result);
}

TVarsList* TCustomParser::ReferencedVariables()
{
    // The list is filled by compilation and stays the property of the evaluator; the caller must
    // not delete it.
    m_eval->Prepare(false);
    return m_eval->ReferencedVariables.get();
}

} // namespace corvan::expr
