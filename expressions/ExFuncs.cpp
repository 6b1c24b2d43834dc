/*
 * Maintains the catalogue of functions that compiled expressions can call, and fits native
 * routines and event handlers to the evaluator's single calling form. At run time the evaluator
 * calls a function's FEvaluate; for native code that is an adapter which converts the arguments,
 * makes the call and stores the result. The catalogue starts out with the standard groups, which
 * can be switched off and on later, and deletes the functions still in it when it goes. Functions
 * behind an event component belong to that component, which must detach them before deleting them.
 * Renaming, rebinding or deleting a function invalidates its dependants, because compiled
 * operations point at the function object.
 */
#include "expressions/ExFuncs.h"
#include "expressions/FileSandbox.h"
#include "expressions/RegClasses.h"

#include <set>

namespace corvan::expr {

// The category number is the index into this table, so its order is fixed. Numbers outside 0 to 13
// give an empty string.
QString CategoryDisplayName(int category)
{
    static const char* const Names[] = {"Arithmetic functions", "Aggregate functions", "Exponent and Logarithmic",
        "Logical functions", "Date time functions", "Trigonometric functions", "DB functions",
        "User defined functions", "Custom functions", "Variant functions", "String functions",
        "Convertion functions", "File functions", "System functions"};
    if (category < 0 || category > 13) return QString();
    return QString::fromLatin1(Names[category]);
}

// Supplies parameter names when only a count is known. -1 stands for a variable number of
// arguments, and 0 or less otherwise gives no names. The special names are matched in upper case:
// EXTRACTDAY with 2 gives D and x2, while an ordinary function with 2 gives x1 and x2.
QStringList DefaultParamNames(const QString& name, int count)
{
    if (count == -1) return {QStringLiteral("x1"), QStringLiteral("x2"), QStringLiteral("x3"), QStringLiteral("...")};
    if (count <= 0) return {};
    QStringList r;
    if (name == QLatin1String("DAYOFWEEK") || name == QLatin1String("EXTRACTDAY") || name == QLatin1String("EXTRACTMONTH")
        || name == QLatin1String("EXTRACTYEAR")) {
        r << QStringLiteral("D");
        for (int i = 2; i <= count; ++i) r << QStringLiteral("x%1").arg(i);
        return r;
    }
    // mid shortens the list for a smaller count, so 2 leaves YY and MM.
    if (name == QLatin1String("ENCODEDATE")) return QStringList{QStringLiteral("YY"), QStringLiteral("MM"), QStringLiteral("DD")}.mid(0, count);
    if (name == QLatin1String("IIF")) return QStringList{QStringLiteral("L"), QStringLiteral("A"), QStringLiteral("B")}.mid(0, count);
    if (name == QLatin1String("IPOWER") || name == QLatin1String("POWER")) return QStringList{QStringLiteral("x"), QStringLiteral("y")}.mid(0, count);
    if (count == 1) return {QStringLiteral("x")};
    for (int i = 1; i <= count; ++i) r << QStringLiteral("x%1").arg(i);
    return r;
}

void RaiseNotAvailable(const QString& name)
{
    throw ENotAllowed(QString::fromLatin1(msg::NotAvailable) + QStringLiteral(": ") + name);
}

// ---------------------------------------------------------------------------------------------------------------
// TFuncObj

TFuncObj::TFuncObj(const QString& name) : FLink([this] { return FName; }), FName(name)
{
    // The function object does no work of its own when its link is invalidated.
    FLink.OnInvalidate = [] {};
}

// Leaves the catalogue and tells the event component before unlinking. Unlinking invalidates the
// dependants, so compiled texts do not go on using the pointer to this object.
TFuncObj::~TFuncObj()
{
    if (FRegFuncs) FRegFuncs->Funcs().Detach(this);
    if (FEventFunc) FEventFunc->ReleaseFunc();
    FLink.Unlink();
}

void TFuncObj::SetName(const QString& name)
{
    // A change of letter case only is no new identifier, so it needs no duplicate check and
    // invalidates nothing.
    if (name.compare(FName, Qt::CaseInsensitive) == 0) { FName = name; return; }
    if (FRegFuncs) {
        // Checked before the name changes, so a duplicate leaves the function as it was.
        if (FRegFuncs->FindFunc(name)) throw EBadName(QStringLiteral("Duplicated identifier. Registered function: ") + name);
        FName = name;
        // The catalogue must be put in order again after the name it is sorted by has changed.
        FRegFuncs->Funcs().Resort(this);
    } else {
        FName = name;
    }
    FLink.InvalidateDependants();
}

int TFuncObj::GetParamType(int position) const
{
    // Call kinds 0 and 3 carry no type codes, so their parameters count as variants up to the
    // declared number, or without limit for -1. A result of 0 means there is no such parameter.
    if (FCallKind == 0 || FCallKind == 3) return (FParamCount == -1 || position < FParamCount) ? tc::Variant : 0;
    return position >= 0 && position < int(FParamTypes.size()) ? FParamTypes[std::size_t(position)] : 0;
}

// None and VarArgs are valid only as the sole code. The checks come before the assignment, so a
// refused list leaves the old types in place. A lone None is stored as an empty list.
void TFuncObj::SetParamTypes(const std::vector<std::uint8_t>& codes)
{
    if (codes.size() > 1)
        for (std::uint8_t c : codes)
            if (c == tc::None || c == tc::VarArgs)
                throw EMathParserError(QStringLiteral("Invalid parameter types in registered function: ") + FName);
    for (std::uint8_t c : codes)
        if (c > tc::VariantRef) throw EMathParserError(QStringLiteral("Invalid parameter types in registered function: ") + FName);
    if (codes.size() == 1 && codes[0] == tc::None) FParamTypes.clear();
    else FParamTypes = codes;
}

// None is accepted, for a routine without a result, but VarArgs is not, as it describes only
// parameters.
void TFuncObj::SetResultType(std::uint8_t code)
{
    if (code == tc::VarArgs || code > tc::VariantRef)
        throw EMathParserError(QStringLiteral("Invalid result type in registered function: ") + FName);
    FResultType = code;
}

namespace {

// Derives the argument count from the codes: a lone None gives 0, a lone VarArgs gives -1, and a
// pair such as Int32 and Text gives 2.
int CountFromCodes(const std::vector<std::uint8_t>& codes)
{
    if (codes.size() == 1 && codes[0] == tc::None) return 0;
    if (codes.size() == 1 && codes[0] == tc::VarArgs) return -1;
    return int(codes.size());
}

// Fills one field of the argument, chosen by its code: i, d, s or, for the remaining codes, v. The
// native routine must read the field that matches its declared type. A null passed as text arrives
// as an empty string.
void ConvertArg(const Value& v, std::uint8_t code, NativeCall::Arg& out)
{
    switch (code) {
    case tc::Byte: case tc::Bool: case tc::Word16: case tc::Word16b: case tc::Int32: case tc::UInt32:
        out.i = v.toInt32();
        break;
    case tc::Double: case tc::Extended: out.d = v.toDouble(); break;
    case tc::Text: out.s = v.isNull() ? QString() : v.toText(); break;
    default: out.v = v; break;
    }
}

// Narrows an integer result to its declared width before storing it: 300 declared as Byte becomes
// 44. With None the result slot keeps its previous content.
void StoreResult(std::uint8_t code, NativeCall& call, Value& r)
{
    switch (code) {
    case tc::None: break;
    case tc::Byte: case tc::Bool: r.setInt(std::int64_t(std::uint8_t(call.resInt))); break;
    case tc::Word16: case tc::Word16b: r.setInt(std::int64_t(std::uint16_t(call.resInt))); break;
    case tc::Int32: case tc::UInt32: r.setInt(std::int32_t(std::uint32_t(std::uint64_t(call.resInt)))); break;
    case tc::Double: case tc::Extended: r.setDouble(CheckedFloat(call.resDouble)); break;
    case tc::Text: r.setString(call.resText); break;
    default: r = call.resVar; break;
    }
}

} // namespace

// Starts from a clean unbound state, so a null routine simply leaves the function unbound. The
// call kind becomes 1 or 2 for a plain routine and 4 or 5 for a member, the higher number when a
// data object is given; memberKind 1 marks a constructor.
void TFuncObj::Bind(NativeRoutine code, QObject* data, int memberKind, const std::vector<std::uint8_t>& argTypes, std::uint8_t resultType)
{
    Unbind();
    if (!code) return;
    FParamCount = CountFromCodes(argTypes);
    FCallKind = memberKind != 0 ? (data ? 5 : 4) : (data ? 2 : 1);
    FIsConstructor = memberKind == 1;
    FCode = std::move(code);
    FData = data;
    SetParamTypes(argTypes);
    SetResultType(resultType);
    // Comes last because the adapter copies the types and the argument count at this moment.
    BuildAdapter();
}

// Dependants are invalidated first, then the routine and its types are cleared. The name and the
// place in the catalogue stay, and the evaluator returns 0 for a function in this state.
void TFuncObj::Unbind()
{
    FLink.InvalidateDependants();
    FParamTypes.clear();
    FCallKind = 0;
    FEvaluate = nullptr;
    FMethodOwner = nullptr;
    FCode = nullptr;
    FData = nullptr;
    FParamCount = 0;
}

void TFuncObj::BuildAdapter()
{
    if (!FCode) { FEvaluate = nullptr; return; }
    // The codes, result type and variable-argument flag are captured by value, so changing them
    // later needs a new adapter. The routine, data object and call kind are read through this at
    // each call.
    const std::vector<std::uint8_t> codes = FParamTypes;
    const std::uint8_t res = FResultType;
    const bool varArgs = FParamCount == -1;
    FEvaluate = [this, codes, res, varArgs](TParserOperation& op) {
        NativeCall call;
        call.op = &op;
        call.data = FData.data();
        // Only member calls receive the slot of the object they act on.
        if (FCallKind == 4 || FCallKind == 5) call.object = op.ObjectSlot;
        call.newInstance = FIsConstructor;
        if (varArgs) {
            call.varArgs.reserve(op.Args.size());
            for (Value* v : op.Args) call.varArgs.push_back(*v);
        } else {
            // Sized by the declared types rather than the arguments passed: missing arguments keep
            // their initial fields and surplus ones are ignored.
            call.args.resize(codes.size());
            for (std::size_t i = 0; i < codes.size() && i < op.Args.size(); ++i) ConvertArg(*op.Args[i], codes[i], call.args[i]);
        }
        FCode(call);
        StoreResult(res, call, *op.ResultSlot);
    };
}

// ---------------------------------------------------------------------------------------------------------------
// TFuncStringList

TFuncStringList::~TFuncStringList()
{
    // Removes from the end until the list is empty. FRegFuncs is cleared before the delete so that
    // the function's destructor does not try to detach itself from a list being destroyed.
    while (m_list.Count() > 0) {
        TFuncObj* f = m_list.Object(m_list.Count() - 1);
        m_list.Delete(m_list.Count() - 1);
        f->FRegFuncs = nullptr;
        delete f;
    }
}

void TFuncStringList::Attach(TFuncObj* f)
{
    // A name held by another function does not raise an error here; the newcomer is renamed. This
    // has to happen before Add, which files it under that name.
    if (Find(f->FName) && Find(f->FName) != f) f->FName = MakeUniqueFuncName(f, f->FEventFunc ? QStringLiteral("TEPEventFunc") : QStringLiteral("TFuncObj"));
    m_list.Add(f->FName, f);
    f->FRegFuncs = m_owner;
}

// Takes the function out without deleting it; the caller owns it from then on.
void TFuncStringList::Detach(TFuncObj* f)
{
    m_list.Remove(f);
    f->FRegFuncs = nullptr;
}

QString TFuncStringList::MakeUniqueFuncName(TFuncObj* f, const QString& className) const
{
    // A candidate is accepted if it is free or already belongs to f itself.
    return UniqueName(QString(), f->FName, QStringLiteral("RegFunc"), className, [this, f](const QString& n) {
        TFuncObj* other = Find(n);
        return !other || other == f;
    });
}

// Refuses a duplicate name, unlike Attach, which renames. Once attached, the function belongs to
// the list; if attaching fails nobody owns it yet, so it is deleted before the error goes on.
TFuncObj* TFuncStringList::AddFunc(const QString& name, EvalRoutine routine, int argCount, const QString& descr, TFuncCategory cat)
{
    if (Find(name)) throw EBadName(QStringLiteral("Duplicated identifier. Registered function: ") + name);
    auto* f = new TFuncObj(name);
    f->FDescr = descr;
    f->FCategory = cat;
    f->FParamCount = argCount;
    f->FEvaluate = std::move(routine);
    try {
        Attach(f);
    } catch (...) {
        delete f;
        throw;
    }
    return f;
}

// Reports an existing name with false instead of an exception and leaves the existing function
// untouched.
bool TFuncStringList::AddFuncIfAbsent(const QString& name, EvalRoutine routine, int argCount, const QString& descr, TFuncCategory cat)
{
    if (Find(name)) return false;
    AddFunc(name, std::move(routine), argCount, descr, cat);
    return true;
}

TFuncObj* TFuncStringList::AddNativeFunc(const QString& name, NativeRoutine code, QObject* data,
                                         const std::vector<std::uint8_t>& argTypes, std::uint8_t resultType,
                                         const QString& descr, TFuncCategory cat)
{
    int count = CountFromCodes(argTypes);
    // Enters the function without a routine first, so a duplicate name fails before any native
    // details are set. The adapter follows once the types are accepted.
    TFuncObj* f = AddFunc(name, nullptr, count, descr, cat);
    try {
        f->FCallKind = data ? 2 : 1;
        f->FCode = std::move(code);
        f->FData = data;
        f->SetParamTypes(argTypes);
        f->SetResultType(resultType);
        f->FParamCount = count;
        f->BuildAdapter();
    } catch (...) {
        // Invalid type codes must not leave a half-built entry behind, so it is removed from the
        // catalogue and deleted.
        Detach(f);
        delete f;
        throw;
    }
    return f;
}

TFuncObj* TFuncStringList::AddMethodFunc(const QString& name, EvalRoutine routine, TEPRegFuncs* owner, int argCount,
                                         const QString& descr, TFuncCategory cat)
{
    TFuncObj* f = AddFunc(name, std::move(routine), argCount, descr, cat);
    // Kind 3 makes GetParamType treat the parameters as variants, since no type codes are given.
    f->FCallKind = 3;
    f->FMethodOwner = owner;
    return f;
}

void TFuncStringList::RemoveFunc(const QString& name)
{
    if (TFuncObj* f = Find(name)) RemoveFuncObj(f);
}

// Deleting the function also invalidates the compiled texts that use it, through its destructor.
void TFuncStringList::RemoveFuncObj(TFuncObj* f)
{
    if (!f) return;
    Detach(f);
    delete f;
}

// ---------------------------------------------------------------------------------------------------------------
// TEPRegFuncs

TEPRegFuncs::TEPRegFuncs(QObject* parent) : QObject(parent), m_funcs(this), m_files(std::make_unique<FileSandbox>())
{
    // All groups are registered at the start, Core included; switches that turn groups off take
    // effect afterwards.
    for (int g : {TrigonomGroup, ExpLogGroup, Core, DateGroup, DBGroup, VariantStringGroup, ConvertGroup, FileGroup, SystemGroup})
        RegisterFuncGroup(g);
    RegisterObjectFuncs();
}

TEPRegFuncs::~TEPRegFuncs()
{
    // Deleting an event function calls back into DetachEventFunc, which erases from m_eventFuncs,
    // so the loop runs over a copy. It has to happen here, while the catalogue still exists, and
    // not later when QObject deletes its children.
    auto funcs = m_eventFuncs;
    m_eventFuncs.clear();
    for (auto& f : funcs) delete f.data();
}

// Finds out what a group adds by comparing the names before and after, ignoring case. A name that
// was already present is not recorded for the group and so survives when the group is switched
// off.
void TEPRegFuncs::RegisterFuncGroup(int group)
{
    std::set<QString> before;
    for (int i = 0; i < m_funcs.Count(); ++i) before.insert(m_funcs.NameAt(i).toUpper());
    RegisterStdFuncs(*this, group);
    QStringList added;
    for (int i = 0; i < m_funcs.Count(); ++i)
        if (!before.count(m_funcs.NameAt(i).toUpper())) added << m_funcs.NameAt(i);
    m_groupNames[std::size_t(group)] = added;
}

void TEPRegFuncs::UnregisterFuncGroup(int group)
{
    for (const QString& name : m_groupNames[std::size_t(group)]) m_funcs.RemoveFunc(name);
    m_groupNames[std::size_t(group)].clear();
}

// Core and anything below it cannot be switched. During loading only the switch is recorded, and
// EndLoading applies it.
void TEPRegFuncs::SetFuncGroup(int group, bool on)
{
    if (group <= Core || group > SystemGroup) return;
    if (m_switch[group] == on) return;
    m_switch[group] = on;
    if (m_loading) return;
    if (on) RegisterFuncGroup(group);
    else UnregisterFuncGroup(group);
}

void TEPRegFuncs::EndLoading()
{
    m_loading = false;
    ApplyFuncGroups();
}

void TEPRegFuncs::ApplyFuncGroups()
{
    // Starts at 1 because Core has no switch to consult.
    bool all = true;
    for (int g = 1; g <= SystemGroup; ++g) all = all && m_switch[g];
    if (all) return;
    try {
        // Whether a group is currently registered is read from its recorded names, so groups
        // already in the wanted state are skipped. Removals come before additions, which frees
        // names the added groups may need.
        for (int g : {1, 4, 2, 3, 6, 7, 5, 8})
            if (!m_switch[g] && !m_groupNames[std::size_t(g)].isEmpty()) UnregisterFuncGroup(g);
        for (int g = 1; g <= SystemGroup; ++g)
            if (m_switch[g] && m_groupNames[std::size_t(g)].isEmpty()) RegisterFuncGroup(g);
    } catch (const std::exception&) {
        // a failed switch leaves the catalogue as it is; the load goes on
    }
}

TFuncObj* TEPRegFuncs::AddMethodFunction(const QString& name, int argCount, EvalRoutine routine, const QString& descr, TFuncCategory cat)
{
    // Validates the identifier here because AddFunc checks only for duplicates.
    if (!IsIdentifier(name)) throw EBadName(QStringLiteral("Invalid identifier name: ") + name);
    return m_funcs.AddMethodFunc(name, std::move(routine), this, argCount, descr, cat);
}

TEPCustomRegClasses* TEPRegFuncs::RegClasses() const { return static_cast<TEPCustomRegClasses*>(m_regClasses.data()); }

void TEPRegFuncs::SetRegClasses(TEPCustomRegClasses* classes)
{
    if (classes == RegClasses()) return;
    if (RegClasses())
        if (TFuncObj* f = FindFunc(QStringLiteral("ExecObjMethod"))) f->FLink.InvalidateDependants();
    m_regClasses = classes;
}

// The catalogue may rename the function on attaching if its name is already taken.
void TEPRegFuncs::AttachEventFunc(TEPEventFunc* f)
{
    m_eventFuncs.push_back(f);
    if (f->Func()) m_funcs.Attach(f->Func());
}

// The function leaves the catalogue but is not deleted, because the event component owns it. It is
// detached even if the component is no longer in m_eventFuncs, as happens during destruction of
// the registry.
void TEPRegFuncs::DetachEventFunc(TEPEventFunc* f)
{
    for (auto it = m_eventFuncs.begin(); it != m_eventFuncs.end(); ++it)
        if (it->data() == f) { m_eventFuncs.erase(it); break; }
    if (f->Func()) m_funcs.Detach(f->Func());
}

// ---------------------------------------------------------------------------------------------------------------
// TEPEventFunc

namespace {

// Binds the handler as a routine taking any number of arguments and returning a variant. Without a
// handler a routine returning 0 is bound, so the function stays callable. The handler is captured
// by copy, so replacing it means binding again.
void BindEventFunc(TFuncObj* func, const TEPEventFunc::EvaluateEvent& handler)
{
    NativeRoutine routine;
    if (handler)
        routine = [handler](NativeCall& call) { call.resVar = handler(call.varArgs); };
    else
        routine = [](NativeCall& call) { call.resVar = Value::fromInt(0, IntSub::Byte); };
    func->Bind(routine, nullptr, 0, {tc::VarArgs}, tc::Variant);
}

} // namespace

TEPEventFunc::TEPEventFunc(TEPRegFuncs* parent) : QObject(parent), m_regFuncs(parent)
{
    // Created without a name and kept out of the catalogue until SetFuncName provides one.
    m_func = new TFuncObj(QString());
    m_func->FCategory = fct_Custom;
    m_func->FEventFunc = this;
    BindEventFunc(m_func, nullptr);
}

// Detaches from the registry first, then clears the back pointer so that the function's destructor
// does not call into this object while it is being destroyed.
TEPEventFunc::~TEPEventFunc()
{
    if (m_regFuncs) m_regFuncs->DetachEventFunc(this);
    if (m_func) {
        m_func->FEventFunc = nullptr;
        delete m_func;
    }
}

void TEPEventFunc::SetFuncName(const QString& name)
{
    if (!m_func) return;
    // The first naming attaches the function, and a clash then leads to a generated name. Later
    // renames go through SetName, which raises an error on a clash and invalidates dependants.
    bool attached = m_func->FRegFuncs != nullptr;
    if (attached) {
        m_func->SetName(name);
        return;
    }
    m_func->FName = name;
    if (m_regFuncs) m_regFuncs->AttachEventFunc(this);
}

void TEPEventFunc::SetOnEvaluate(EvaluateEvent handler)
{
    m_onEvaluate = std::move(handler);
    // Binding again also invalidates the texts compiled against the previous handler.
    if (m_func) BindEventFunc(m_func, m_onEvaluate);
}

} // namespace corvan::expr
