#pragma once
// The catalogue of functions a formula may call by name: the built-in library, the object access,
// functions of the host program as typed callables and event functions.

#include "expressions/EvalObj.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <set>

namespace corvan::expr {

class TEPRegFuncs;
class TEPEventFunc;
class TEPCustomRegClasses;
class FileSandbox;

enum TFuncCategory : std::uint8_t {
    fct_Arithm = 0, fct_Aggregate, fct_ExpLog, fct_Logical, fct_Date, fct_Trigonom, fct_DBFunc, fct_UserDef,
    fct_Custom, fct_Variant, fct_String, fct_Convert, fct_File, fct_System, fct_Internal
};

// The display name of a category; empty for fct_Internal.
QString CategoryDisplayName(int category);
// The parameter names a function list shows for a function of this name and parameter count.
QStringList DefaultParamNames(const QString& name, int paramCount);

// Argument and result codes of native routines.
namespace tc {
constexpr std::uint8_t None = 0, Byte = 1, Bool = 2, Word16 = 3, Word16b = 4, Int32 = 5, UInt32 = 6, Double = 7,
                       Extended = 8, Variant = 9, VarArgs = 10, Text = 11, VariantRef = 12;
}

// What a native routine receives: its arguments converted by their codes, and where it puts its result.
struct NativeCall {
    TParserOperation* op = nullptr;
    QObject* data = nullptr;    // the object the routine is bound to (kinds 2 and 5)
    Value* object = nullptr;    // the object of a member call (kinds 4 and 5)
    bool newInstance = false;   // a constructor asked for a new object
    struct Arg { std::int32_t i = 0; double d = 0; QString s; Value v; };
    std::vector<Arg> args;
    std::vector<Value> varArgs; // code 10: every argument as one array
    // result
    std::int64_t resInt = 0;
    double resDouble = 0;
    QString resText;
    Value resVar;

    std::int32_t Int(int i) const { return args[std::size_t(i)].i; }
    double Dbl(int i) const { return args[std::size_t(i)].d; }
    const QString& Str(int i) const { return args[std::size_t(i)].s; }
    const Value& Var(int i) const { return args[std::size_t(i)].v; }
};

using EvalRoutine = std::function<void(TParserOperation&)>;
using NativeRoutine = std::function<void(NativeCall&)>;

class TFuncObj {
public:
    explicit TFuncObj(const QString& name);
    ~TFuncObj();
    TFuncObj(const TFuncObj&) = delete;
    TFuncObj& operator=(const TFuncObj&) = delete;

    TExprLink FLink;
    TEPRegFuncs* FRegFuncs = nullptr;
    QString FName;
    QString FDescr;
    TFuncCategory FCategory = fct_Custom;
    std::uint8_t FCallKind = 0;
    std::vector<std::uint8_t> FParamTypes;
    std::uint8_t FResultType = 0;
    TEPEventFunc* FEventFunc = nullptr;
    EvalRoutine FEvaluate;
    TEPRegFuncs* FMethodOwner = nullptr;
    int FParamCount = 0;
    NativeRoutine FCode;
    QPointer<QObject> FData;
    bool FIsConstructor = false;

    bool Assigned() const { return bool(FEvaluate); }
    void SetName(const QString& name);
    int GetParamType(int position) const;
    void SetParamTypes(const std::vector<std::uint8_t>& codes);
    void SetResultType(std::uint8_t code);
    // memberKind: 0 plain, 1 constructor, 2 other member.
    void Bind(NativeRoutine code, QObject* data, int memberKind, const std::vector<std::uint8_t>& argTypes, std::uint8_t resultType);
    void Unbind();
    void BuildAdapter();
};

// The catalogue list: sorted by name without case, duplicates refused.
class TFuncStringList {
public:
    explicit TFuncStringList(TEPRegFuncs* owner) : m_owner(owner) {}
    ~TFuncStringList();
    TFuncStringList(const TFuncStringList&) = delete;
    TFuncStringList& operator=(const TFuncStringList&) = delete;

    TFuncObj* AddFunc(const QString& name, EvalRoutine routine, int argCount, const QString& descr, TFuncCategory cat);
    bool AddFuncIfAbsent(const QString& name, EvalRoutine routine, int argCount, const QString& descr, TFuncCategory cat);
    TFuncObj* AddNativeFunc(const QString& name, NativeRoutine code, QObject* data, const std::vector<std::uint8_t>& argTypes,
                            std::uint8_t resultType, const QString& descr, TFuncCategory cat);
    TFuncObj* AddMethodFunc(const QString& name, EvalRoutine routine, TEPRegFuncs* owner, int argCount,
                            const QString& descr, TFuncCategory cat);
    void RemoveFunc(const QString& name);
    void RemoveFuncObj(TFuncObj* f);
    TFuncObj* Find(const QString& name) const { return m_list.FindObject(name); }
    int Count() const { return m_list.Count(); }
    TFuncObj* At(int i) const { return m_list.Object(i); }
    QString NameAt(int i) const { return m_list.Name(i); }
    // Attach and detach of an existing entry (event functions, renames).
    void Attach(TFuncObj* f);
    void Detach(TFuncObj* f);
    void Resort(TFuncObj* f) { m_list.Rename(f, f->FName); }
    QString MakeUniqueFuncName(TFuncObj* f, const QString& className) const;

private:
    TEPRegFuncs* m_owner;
    TSortedObjList<TFuncObj> m_list;
};

class TEPRegFuncs : public QObject {
    Q_OBJECT
public:
    enum Group { Core = 0, DateGroup = 1, ExpLogGroup = 2, TrigonomGroup = 3, DBGroup = 4, VariantStringGroup = 5,
                 ConvertGroup = 6, FileGroup = 7, SystemGroup = 8 };

    explicit TEPRegFuncs(QObject* parent = nullptr);
    ~TEPRegFuncs() override;

    TFuncStringList& Funcs() { return m_funcs; }
    TFuncObj* FindFunc(const QString& name) const { return m_funcs.Find(name); }
    int Count() const { return m_funcs.Count(); }

    bool GroupEnabled(int group) const { return m_switch[group]; }
    void SetFuncGroup(int group, bool on);
    void SetDateFuncs(bool on) { SetFuncGroup(DateGroup, on); }
    void SetExpLogarithmFuncs(bool on) { SetFuncGroup(ExpLogGroup, on); }
    void SetTrigonomFuncs(bool on) { SetFuncGroup(TrigonomGroup, on); }
    void SetDBFuncs(bool on) { SetFuncGroup(DBGroup, on); }
    void SetVariantAndStringFuncs(bool on) { SetFuncGroup(VariantStringGroup, on); }
    void SetConvertFuncs(bool on) { SetFuncGroup(ConvertGroup, on); }
    void SetFileFuncs(bool on) { SetFuncGroup(FileGroup, on); }
    void SetSystemFuncs(bool on) { SetFuncGroup(SystemGroup, on); }
    // Switches written while loading take effect here.
    void BeginLoading() { m_loading = true; }
    void EndLoading();

    TFuncObj* AddMethodFunction(const QString& name, int argCount, EvalRoutine routine, const QString& descr,
                                TFuncCategory cat = fct_Custom);

    TEPCustomRegClasses* RegClasses() const;
    void SetRegClasses(TEPCustomRegClasses* classes);

    // The one folder file functions may touch; empty refuses every file access.
    FileSandbox& Files() { return *m_files; }

    void AttachEventFunc(TEPEventFunc* f);
    void DetachEventFunc(TEPEventFunc* f);

    // The exception being handled by a TRY ... EXCEPT part (for ExceptObject).
    QString CurrentExceptionMessage;
    bool InExceptPart = false;

    void RegisterFuncGroup(int group);
    void UnregisterFuncGroup(int group);

private:
    void ApplyFuncGroups();
    void RegisterObjectFuncs();

    TFuncStringList m_funcs;
    bool m_switch[9] = {true, true, true, true, true, true, true, true, true};
    bool m_loading = false;
    std::vector<QStringList> m_groupNames{9};
    QPointer<QObject> m_regClasses;
    std::vector<QPointer<TEPEventFunc>> m_eventFuncs;
    std::unique_ptr<FileSandbox> m_files;
};

class TEPEventFunc : public QObject {
    Q_OBJECT
public:
    using EvaluateEvent = std::function<Value(const std::vector<Value>& args)>;
    explicit TEPEventFunc(TEPRegFuncs* parent = nullptr);
    ~TEPEventFunc() override;

    QString FuncName() const { return m_func ? m_func->FName : QString(); }
    void SetFuncName(const QString& name);
    QString FuncDescr() const { return m_func ? m_func->FDescr : QString(); }
    void SetFuncDescr(const QString& d) { if (m_func) m_func->FDescr = d; }
    TFuncCategory FuncCategory() const { return m_func ? m_func->FCategory : fct_Custom; }
    void SetFuncCategory(TFuncCategory c) { if (m_func) m_func->FCategory = c; }
    void SetOnEvaluate(EvaluateEvent handler);
    TFuncObj* Func() const { return m_func; }
    void ReleaseFunc() { m_func = nullptr; }

private:
    TFuncObj* m_func = nullptr;
    EvaluateEvent m_onEvaluate;
    QPointer<TEPRegFuncs> m_regFuncs;
};

// Shared routines of the library.
void RegisterStdFuncs(TEPRegFuncs& rf, int group);
[[noreturn]] void RaiseNotAvailable(const QString& name);

} // namespace corvan::expr
