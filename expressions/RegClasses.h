/*
 * Keeps a registry of classes whose constructors, methods and properties are wrapped as TFuncObj
 * callables. The member base class exposes parameter and result types through virtuals, so a
 * caller can handle all three kinds alike and ask IsConstructor or IsProperty where they differ.
 * Registration names the class as text, and lookup goes by name through sorted lists. Ownership
 * lies apart from those lists: the registry owns its classes and each class owns its members.
 */
#pragma once
// Classes, constructors, methods and properties that scripts may reach on objects, registered by name
// with typed callables.

#include "expressions/ExFuncs.h"

#include <QObject>

namespace corvan::expr {

// Declared ahead because members point to their class and classes point to the registry, both
// defined further down.
class TEPCustomRegClasses;
class TEPClass;

class TEPClassMember {
public:
    virtual ~TEPClassMember() = default;
    // A plain back pointer that owns nothing; it stays null until it is assigned after
    // construction.
    TEPClass* FClass = nullptr;
    QString FName, FDescr;
    virtual int GetParamCount() const = 0;
    virtual int GetParamType(int i) const = 0;
    virtual int GetResultType() const = 0;
    virtual bool IsConstructor() const { return false; }
    virtual bool IsProperty() const { return false; }
};

class TEPClassMethod : public TEPClassMember {
public:
    TEPClassMethod() : FFunc(QString()) {}
    TFuncObj FFunc;
    int GetParamCount() const override { return FFunc.FParamCount; }
    int GetParamType(int i) const override { return FFunc.GetParamType(i); }
    int GetResultType() const override { return FFunc.FResultType; }
};

// Differs from a method only in the flag; the callable and its signature are inherited.
class TEPClassConstructor : public TEPClassMethod {
public:
    bool IsConstructor() const override { return true; }
};

class TEPClassProp : public TEPClassMember {
public:
    TEPClassProp() : FGetter(QString()), FSetter(QString()) {}
    // Reading and writing are separate callables because AddProperty takes a routine and a data
    // object for each.
    TFuncObj FGetter, FSetter;
    int GetParamCount() const override;
    int GetParamType(int i) const override;
    int GetResultType() const override;
    bool IsProperty() const override { return true; }
};

class TEPClass {
public:
    QString FClassName;
    // FParent and FChildren are raw links within the class tree; the registry's m_owned controls
    // the lifetime of the classes.
    TEPClass* FParent = nullptr;
    std::vector<TEPClass*> FChildren;
    TSortedObjList<TEPClassMember> FMembers{false};
    TEPCustomRegClasses* FRegClasses = nullptr;
    const QMetaObject* FClassRef = nullptr;
    std::vector<std::unique_ptr<TEPClassMember>> owned;
};

class TEPCustomRegClasses : public QObject {
    Q_OBJECT
public:
    explicit TEPCustomRegClasses(QObject* parent = nullptr);
    ~TEPCustomRegClasses() override;

    TEPClass* AddClass(const QString& name, const QString& parentName, const QMetaObject* classRef = nullptr);
    void AddConstructor(const QString& className, const QString& name, NativeRoutine code,
                        const std::vector<std::uint8_t>& argTypes, std::uint8_t resultType, const QString& descr);
    void AddMethod(const QString& className, const QString& name, NativeRoutine code, QObject* data,
                   const std::vector<std::uint8_t>& argTypes, std::uint8_t resultType, const QString& descr);
    void AddProperty(const QString& className, const QString& name, NativeRoutine getter, QObject* getterData,
                     NativeRoutine setter, QObject* setterData, const std::vector<std::uint8_t>& argTypes,
                     std::uint8_t propType, const QString& descr);

    // kind 0 call or read, 1 write, 2 create. classChain: the object's class names, nearest first.
    bool FindMember(const QStringList& classChain, const QString& name, int kind, int startIndex,
                    TFuncObj*& entry, TEPClassMember*& member) const;
    // First index of the name among all members, -1 when absent; ctor tells whether a constructor bears it.
    int MemberIndex(const QString& name, bool* ctor) const;
    TEPClass* FindClass(const QString& name) const { return FClasses.FindObject(name); }
    // The handle of a registered class reference, 0 when not registered.
    std::int32_t FindClassRef(const QString& name) const;

    TSortedObjList<TEPClass> FClasses{false};
    TSortedObjList<TEPClassMember> FAllMembers{true};
    TEPClass* FRootClass = nullptr;

private:
    TEPClass* RequireClass(const QString& className) const;
    void AddMember(TEPClass* cls, std::unique_ptr<TEPClassMember> m);
    void RegisterStdClasses();
    // Holding classes by unique_ptr keeps their addresses fixed when the vector grows, so raw
    // TEPClass pointers stay valid for as long as the registry owns the class.
    std::vector<std::unique_ptr<TEPClass>> m_owned;
};

// The class names of an object from its own class up to the root "TObject".
QStringList ObjectClassChain(const QObject* o);
QStringList ClassChain(const TEPClass* cls);

// The object a script's Exception.Create builds.
class Exception : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Message READ message WRITE setMessage)
    Q_PROPERTY(int HelpContext READ helpContext WRITE setHelpContext)
public:
    // This is a QObject, not a C++ exception type: RaiseExcept finds it by handle and throws an
    // EMathParserError carrying its message.
    explicit Exception(const QString& message = QString(), QObject* parent = nullptr) : QObject(parent), m_message(message) {}
    QString message() const { return m_message; }
    void setMessage(const QString& m) { m_message = m; }
    int helpContext() const { return m_help; }
    void setHelpContext(int h) { m_help = h; }

private:
    QString m_message;
    int m_help = 0;
};

// Has its own meta-object but still passes a qobject_cast to Exception, so RaiseExcept accepts it
// too.
class EScriptException : public Exception {
    Q_OBJECT
public:
    using Exception::Exception;
};

} // namespace corvan::expr
