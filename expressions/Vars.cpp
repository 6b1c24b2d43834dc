/*
 * Keeps named values that are calculated on demand and cached, and passes changes on to whatever
 * depends on them. A read goes through Compute, which refills a stale slot from a dataset field,
 * an expression or a callback and may then write the result to a second dataset. Resets travel
 * over each variable's link to its dependants. A set holds its variables in a sorted list, lends
 * them its libraries and can load them from an ini section. During a bulk change calculation is
 * suspended, and the end of the bulk resets the whole list.
 */
#include "expressions/Vars.h"
#include "expressions/ExFuncs.h"
#include "expressions/ExPars.h"
#include "expressions/ExprCompiler.h"
#include "expressions/IniReader.h"

namespace corvan::expr {

// ---------------------------------------------------------------------------------------------------------------
// TVariable

TVariable::TVariable(QObject* owner) : m_ownerObject(owner), m_link([this] { return m_varName; })
{
    m_link.OnInvalidate = [this] { Invalidate(); };
    m_link.OnReset = [this] { Reset(); };
    m_link.OnChanged = [this] { Compute(); };
    m_link.GetComponent = [this]() -> QObject* { return m_parent; };
}

TVariable::~TVariable()
{
    // The connected lambda captures this, and the data source may outlive the variable, so the
    // connection has to go.
    QObject::disconnect(m_sourceConn);
    if (m_parent) m_parent->Detach(this);
    m_link.Unlink();
    // m_link is declared after m_expr and would be destroyed before it. The explicit reset lets
    // the expression go first, while the link and its owner still exist.
    m_expr.reset();
}

void TVariable::SetVarName(const QString& name)
{
    // A change of case alone keeps the sort position, because names compare without case, so
    // neither the duplicate check nor a resort is needed.
    if (name.compare(m_varName, Qt::CaseInsensitive) == 0) { m_varName = name; return; }
    if (m_parent) {
        TVariable* other = m_parent->FindVariable(name);
        if (other && other != this) throw EBadName(QStringLiteral("Duplicated identifier"));
    }
    m_varName = name;
    if (m_parent) m_parent->Variables().Resort(this);
    m_link.InvalidateDependants();
}

void TVariable::SetValueType(TVarValueType t)
{
    if (t == m_valueType) return;
    m_valueType = t;
    Refresh();
}

// Calculates at once, so a failing expression or callback throws out of the setter that called
// this. Inside a bulk change only the reset takes effect.
void TVariable::Refresh()
{
    Reset();
    Compute();
}

Value TVariable::GetValue()
{
    Compute();
    return m_slot;
}

// Leaves m_computed as it is. A calculated variable therefore holds the written value only until
// its next calculation, while a vvValue variable has no other source for its slot.
void TVariable::SetValue(const Value& v)
{
    m_slot = v;
    m_saved = false;
    m_link.ResetDependants();
    m_link.NotifyChanged();
    if (m_saveResult) SaveValue();
}

void TVariable::ValueWritten()
{
    m_saved = false;
    if (!m_link.Dependants().empty()) {
        m_link.ResetDependants();
        m_link.NotifyChanged();
    }
}

QString TVariable::Expression() const
{
    return m_expr ? m_expr->JoinedText() : QString();
}

void TVariable::SetExpressionLines(const QStringList& lines)
{
    if (!m_expr) {
        m_expr = std::make_unique<TEvalObj>(this);
        m_expr->SetNameRaw(m_varName);
    }
    m_expr->SetLines(lines);
    if (m_valueType == vvExpression) Refresh();
}

void TVariable::SetExpression(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Splitting an empty string would give one empty line, so empty text becomes an empty list
    // instead.
    SetExpressionLines(t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n')));
}

void TVariable::SetDataSource(ExprDataSet* ds)
{
    if (m_dataSource == ds) return;
    QObject::disconnect(m_sourceConn);
    m_dataSource = ds;
    if (ds)
        m_sourceConn = QObject::connect(ds, &ExprDataSet::dataChanged, ds, [this] {
            // An exception must not leave a handler called by a Qt signal, so it is dropped here.
            // Compute has then set the slot to null, and the next read tries again.
            if (m_valueType == vvDBField) { try { Refresh(); } catch (...) {} }
        });
}

void TVariable::SetSaveResult(bool on)
{
    if (on == m_saveResult) return;
    m_saveResult = on;
    if (on) Compute();
}

void TVariable::SetOnCalcValue(TCalcVarEvent handler)
{
    m_onCalc = std::move(handler);
    Refresh();
}

// The type is copied directly, not through SetValueType, so that nothing is calculated before the
// source, field and expression are in place. SetVarName comes first because it can throw on a
// duplicate, and then nothing has been changed.
void TVariable::Assign(TVariable& source)
{
    SetVarName(source.VarName());
    Descr = source.Descr;
    m_valueType = source.m_valueType;
    SetDataSource(source.DataSource());
    DataField = source.DataField;
    m_resultSource = source.m_resultSource;
    ResultField = source.ResultField;
    if (source.m_expr) SetExpressionLines(source.m_expr->Lines());
    m_slot = source.m_slot;
    m_saveResult = source.m_saveResult;
    m_onCalc = source.m_onCalc;
    // The copied slot survives the reset: a vvValue variable goes on returning it, and the other
    // types recalculate on the next read.
    Reset();
}

void TVariable::Invalidate()
{
    m_link.RemoveSources();
    Reset();
}

void TVariable::Reset()
{
    if (m_computing) return;
    m_computed = false;
    m_saved = false;
    m_link.ResetDependants();
}

// Fills a stale slot, then saves it if that is still pending. The m_computing guard stops
// self-reference: an expression of A that reads A gets the old slot value instead of recursing
// without end. During a bulk change the call returns at once and the slot stays as it was.
void TVariable::Compute()
{
    if (m_computing) return;
    if (m_parent && m_parent->Variables().InBulk()) return;
    if (!m_computed) {
        m_computing = true;
        try {
            switch (m_valueType) {
            case vvValue: break;
            case vvDBField:
                if (m_dataSource && !DataField.isEmpty() && m_dataSource->hasField(DataField))
                    m_slot = Value::fromQVariant(m_dataSource->fieldValue(DataField));
                else
                    m_slot.setNull();
                break;
            case vvExpression: {
                if (!m_expr) { m_slot.setNull(); break; }
                m_link.AddSource(&m_expr->Link());
                // Evaluated into a local so that m_slot keeps its old value for an expression that
                // reads this same variable.
                Value r;
                m_expr->Evaluate({Value::fromInt(0)}, r);
                m_slot = r;
                break;
            }
            case vvOnEvent:
                if (m_onCalc) m_slot = m_onCalc(this);
                else m_slot.setNull();
                break;
            }
        } catch (...) {
            // m_computed stays false, so the next read evaluates again rather than returning the
            // null left by the failure.
            m_computing = false;
            m_slot.setNull();
            throw;
        }
        m_computing = false;
        // Set before the notification, so that a dependant reading back gets the finished slot and
        // does not start the calculation again.
        m_computed = true;
        if (!m_link.Dependants().empty()) m_link.NotifyChanged();
    }
    if (m_saveResult && !m_saved) SaveValue();
}

// m_saved is set only after edit, field write and post have all succeeded. After a failure it
// stays false, and the next Compute tries again.
void TVariable::SaveValue()
{
    if (!m_resultSource || ResultField.isEmpty()) return;
    if (!m_resultSource->edit()) return;
    if (m_resultSource->setFieldValue(ResultField, m_slot.toQVariant()) && m_resultSource->post()) m_saved = true;
}

TEPUserLib* TVariable::ownerUserLib() { return m_parent ? m_parent->UserLib() : nullptr; }
TVarsList* TVariable::ownerUserVariables() { return m_parent ? &m_parent->Variables() : nullptr; }
TEPRegFuncs* TVariable::ownerRegFuncs() { return m_parent ? m_parent->RegFuncs() : nullptr; }
QObject* TVariable::ownerComponent() { return m_ownerObject ? m_ownerObject.data() : (m_parent ? m_parent->parent() : nullptr); }
bool TVariable::ownerCanCompile() { return !(m_parent && m_parent->Variables().InBulk()); }

// ---------------------------------------------------------------------------------------------------------------
// TVarsList

TVarsList::~TVarsList()
{
    Clear();
}

TVariable* TVarsList::FindVariable(const QString& name, int* index) const
{
    int i = 0;
    bool found = m_list.Find(name, i);
    if (index) *index = found ? i : -1;
    return found ? m_list.Object(i) : nullptr;
}

bool TVarsList::Insert(TVariable* v)
{
    return m_list.Add(v->VarName(), v) >= 0;
}

// A list that belongs to a set hands the work over, so that the set's naming and parent link
// apply. A known name returns the existing variable and ignores owner and descr.
TVariable* TVarsList::AddVariable(QObject* owner, const QString& name, const QString& descr)
{
    if (m_set) return m_set->AddVariable(owner, name, descr);
    if (TVariable* v = FindVariable(name)) return v;
    auto* v = new TVariable(owner);
    v->Descr = descr;
    v->SetVarName(name);
    Insert(v);
    return v;
}

void TVarsList::RemoveVariable(TVariable* v)
{
    if (!v) return;
    // The destructor detaches the variable from its set, which also removes the list entry.
    if (v->Parent()) { delete v; return; }
    m_list.Remove(v);
    if (m_owns) delete v;
}

void TVarsList::SetValueAt(int index, const Value& v)
{
    if (index < 0 || index >= Count()) return;
    if (TVariable* var = At(index)) var->SetValue(v);
}

void TVarsList::Clear()
{
    while (Count() > 0) {
        TVariable* v = m_list.Object(Count() - 1);
        m_list.Delete(Count() - 1);
        if (m_owns) {
            v->SetParent(nullptr);
            delete v;
        }
    }
}

// Bulk changes nest: after two BeginBulk calls the first EndBulk only lowers the count, and the
// second resets the variables so that their next read sees the full list.
void TVarsList::EndBulk()
{
    if (m_bulk > 0) --m_bulk;
    if (m_bulk == 0) ResetAll();
}

void TVarsList::ResetAll()
{
    for (int i = 0; i < Count(); ++i) At(i)->Reset();
}

void TVarsList::ComputeAll()
{
    for (int i = 0; i < Count(); ++i) At(i)->Compute();
}

void TVarsList::Assign(TVarsList& source)
{
    BeginBulk();
    try {
        while (Count() > 0) RemoveVariable(At(Count() - 1));
        for (int i = 0; i < source.Count(); ++i) {
            TVariable* src = source.At(i);
            if (!src) continue;
            try {
                TVariable* v = AddVariable(m_set ? m_set->parent() : nullptr, src->VarName(), src->Descr);
                v->Assign(*src);
            } catch (const std::exception&) {
                // one entry that cannot be copied does not stop the others
            }
        }
    } catch (...) {
        EndBulk();
        throw;
    }
    EndBulk();
}

// ---------------------------------------------------------------------------------------------------------------
// TEPVars

TEPVars::TEPVars(QObject* parent) : QObject(parent), m_vars(true, false, this) {}

// Freed here and not by the list's own destructor, because m_userLib and m_regFuncs are declared
// after m_vars and would already be destroyed by then.
TEPVars::~TEPVars()
{
    ClearVariables();
}

TEPUserLib* TEPVars::UserLib() const { return static_cast<TEPUserLib*>(m_userLib.data()); }
TEPRegFuncs* TEPVars::RegFuncs() const { return static_cast<TEPRegFuncs*>(m_regFuncs.data()); }

TVariable* TEPVars::AddVariable(QObject* owner, const QString& name, const QString& descr)
{
    if (TVariable* v = m_vars.FindVariable(name)) return v;
    auto* v = new TVariable(owner ? owner : parent());
    try {
        QString comp = objectName() + name;
        auto isFree = [this](const QString& n) {
            for (int i = 0; i < m_vars.Count(); ++i)
                if (m_vars.At(i)->ComponentName.compare(n, Qt::CaseInsensitive) == 0) return false;
            return true;
        };
        // With objectName "Vars", the variable "my var" gives "Varsmy var", which is no
        // identifier, so it becomes "Varsmyvar1".
        if (!IsIdentifier(comp) || !isFree(comp)) comp = UniqueName(objectName(), name, QStringLiteral("Variable"), QString(), isFree);
        v->ComponentName = comp;
        v->Descr = descr;
        v->SetVarName(name);
        Attach(v);
    } catch (...) {
        delete v;
        throw;
    }
    return v;
}

// A taken name gets the first free number: with A and A1 present, another A becomes A2. The rename
// comes before Insert because the list sorts by name.
void TEPVars::Attach(TVariable* v)
{
    if (m_vars.FindVariable(v->VarName())) {
        QString base = v->VarName();
        for (int n = 1;; ++n) {
            QString candidate = base + QString::number(n);
            if (!m_vars.FindVariable(candidate)) { v->SetVarName(candidate); break; }
        }
    }
    m_vars.Insert(v);
    v->SetParent(this);
}

void TEPVars::Detach(TVariable* v)
{
    m_vars.Remove(v);
    v->SetParent(nullptr);
}

void TEPVars::ClearVariables()
{
    while (m_vars.Count() > 0) {
        TVariable* v = m_vars.At(m_vars.Count() - 1);
        Detach(v);
        delete v;
    }
}

void TEPVars::SetIniFile(const QString& file)
{
    if (file == m_iniFile) return;
    m_iniFile = file;
    LoadIniFile();
}

void TEPVars::SetUserLib(TEPUserLib* lib)
{
    if (lib == UserLib()) return;
    if (UserLib())
        for (int i = 0; i < m_vars.Count(); ++i) m_vars.At(i)->Invalidate();
    m_userLib = lib;
}

void TEPVars::SetRegFuncs(TEPRegFuncs* funcs)
{
    if (funcs == RegFuncs()) return;
    if (RegFuncs())
        for (int i = 0; i < m_vars.Count(); ++i) m_vars.At(i)->Invalidate();
    m_regFuncs = funcs;
}

// A key without @ starts a variable, and the @name.suffix keys after it set its properties, so key
// order matters. Present variables are dropped only once the file has loaded; a missing or
// unreadable file changes nothing.
void TEPVars::LoadIniFile()
{
    if (m_iniFile.isEmpty() || !FileExistsOrInWindowsDir(m_iniFile)) return;
    IniReader ini;
    if (!ini.load(m_iniFile)) return;
    ClearVariables();
    m_vars.BeginBulk();
    TVariable* current = nullptr;
    int declared = 0;
    QStringList lines;
    auto commit = [&]() {
        if (current && !lines.isEmpty()) current->SetExpressionLines(lines);
        lines.clear();
    };
    try {
        for (const auto& [key, value] : ini.section(QStringLiteral("Variables"))) {
            if (!key.startsWith(QLatin1Char('@'))) {
                commit();
                declared = value.trimmed().toInt();
                // When adding fails, current is still the previous variable, and the name check
                // below skips the keys of the failed one.
                try { current = AddVariable(parent(), key, QString()); } catch (const EMathParserError&) {}
                continue;
            }
            if (!current) continue;
            int dot = key.indexOf(QLatin1Char('.'));
            if (dot < 0) continue;
            if (key.left(dot).compare(QLatin1Char('@') + current->VarName(), Qt::CaseInsensitive) != 0) continue;
            const QString suffix = key.mid(dot + 1).toUpper();
            int number = -1;
            bool recognised = true;
            if (suffix == QLatin1String("DESCR")) current->Descr = value;
            else if (suffix == QLatin1String("TYPE")) current->SetValueType(TVarValueType(value.trimmed().toInt()));
            else if (suffix == QLatin1String("VALUE")) {
                Value v;
                if (!TextToValue(value, v)) v.setString(value);
                current->SetValue(v);
            } else if (suffix == QLatin1String("DATASOURCE") || suffix == QLatin1String("RESULTSOURCE")) {
                QString name = value.trimmed().left(70);
                if (!name.isEmpty()) {
                    auto* ds = qobject_cast<ExprDataSet*>(FindComponentByName(parent(), name));
                    if (!ds) throw EMathParserError(QStringLiteral("Wrong DataSource component: ") + name);
                    if (suffix == QLatin1String("DATASOURCE")) current->SetDataSource(ds);
                    else current->SetResultSource(ds);
                }
            } else if (suffix == QLatin1String("DATAFIELD")) current->DataField = value.trimmed();
            else if (suffix == QLatin1String("RESULTFIELD")) current->ResultField = value.trimmed();
            else if (suffix == QLatin1String("SAVERESULT")) {
                QString t = value.trimmed();
                current->SetSaveResult(t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
            } else {
                recognised = false;
                bool ok = false;
                int n = suffix.toInt(&ok);
                if (ok && n >= 1) {
                    while (lines.size() < n - 1) lines.append(QString());
                    if (lines.size() >= n) lines[n - 1] = value; else lines.append(value);
                    number = n;
                }
            }
            if (!recognised && number >= declared - 8) {
                current->SetExpressionLines(lines);
            }
        }
        // No further key follows the last variable, so its lines are committed here.
        commit();
    } catch (...) {
        m_vars.EndBulk();
        throw;
    }
    m_vars.EndBulk();
}

} // namespace corvan::expr
