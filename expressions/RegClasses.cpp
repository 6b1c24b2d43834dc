// Registered classes and the four object-access functions of the catalogue.

#include "expressions/RegClasses.h"
#include "expressions/ExPars.h"
#include "expressions/ObjectTable.h"

#include <QMetaProperty>
#include <QWidget>

namespace corvan::expr {

namespace {

// Cuts after the last "::", so "a::b::C" is found at 4 and yields "C"; a name without a namespace
// is returned whole.
QString StripNamespace(const char* name)
{
    QString s = QString::fromLatin1(name);
    int i = s.lastIndexOf(QStringLiteral("::"));
    return i >= 0 ? s.mid(i + 2) : s;
}

// QObject is reported as TObject because the registry knows its root class by that name.
QString ClassNameOf(const QObject* o)
{
    QString n = StripNamespace(o->metaObject()->className());
    return n == QLatin1String("QObject") ? QStringLiteral("TObject") : n;
}

} // namespace

// Lists the class names from the object's own class up to the root, for example QLineEdit,
// QWidget, TObject. FindMember takes the position in this list as the inheritance distance, so the
// order matters. A null object yields just TObject.
QStringList ObjectClassChain(const QObject* o)
{
    QStringList chain;
    for (const QMetaObject* m = o ? o->metaObject() : nullptr; m; m = m->superClass()) {
        QString n = StripNamespace(m->className());
        chain << (n == QLatin1String("QObject") ? QStringLiteral("TObject") : n);
    }
    if (chain.isEmpty() || chain.last() != QLatin1String("TObject")) chain << QStringLiteral("TObject");
    return chain;
}

// The counterpart of ObjectClassChain for a class reference: it follows the registered parents
// instead of the Qt meta-objects. A null class gives an empty chain, in which no member can be
// found.
QStringList ClassChain(const TEPClass* cls)
{
    QStringList chain;
    for (; cls; cls = cls->FParent) chain << cls->FClassName;
    return chain;
}

int TEPClassProp::GetParamCount() const
{
    if (FGetter.Assigned()) return FGetter.FParamCount;
    // The last setter parameter is the assigned value and is not counted: a setter taking an index
    // and a value reports 1. The lower bound keeps a count of 0 or -1 from turning negative.
    if (FSetter.Assigned()) return std::max(0, FSetter.FParamCount - 1);
    return 0;
}

int TEPClassProp::GetParamType(int i) const
{
    return FGetter.Assigned() ? FGetter.GetParamType(i) : FSetter.GetParamType(i);
}

int TEPClassProp::GetResultType() const
{
    if (FGetter.Assigned()) return FGetter.FResultType;
    // AddProperty puts the property type last in the setter's list, so a write-only property takes
    // its type from there.
    if (FSetter.Assigned()) return FSetter.FParamTypes.empty() ? tc::Variant : FSetter.FParamTypes.back();
    return 0;
}

TEPCustomRegClasses::TEPCustomRegClasses(QObject* parent) : QObject(parent)
{
    // The root has to come first: AddClass looks up TObject as the default parent, and
    // RegisterStdClasses adds members to it.
    FRootClass = AddClass(QStringLiteral("TObject"), QString(), &QObject::staticMetaObject);
    RegisterStdClasses();
}

TEPCustomRegClasses::~TEPCustomRegClasses()
{
    // The object table outlives this registry, so its handles must be dropped while the class
    // pointers are still valid; m_owned is destroyed only after this body.
    for (auto& c : m_owned) ObjectTable::instance().forgetClass(c.get());
}

// Registers a class under a parent that must already exist; an empty parent name means TObject,
// and TObject alone has no parent. A duplicate name or an unknown parent raises EParserError
// before anything is stored, so a failed call leaves the registry as it was.
TEPClass* TEPCustomRegClasses::AddClass(const QString& name, const QString& parentName, const QMetaObject* classRef)
{
    if (FClasses.FindObject(name)) throw EParserError(QStringLiteral("Class already exists: ") + name);
    TEPClass* parentClass = nullptr;
    if (name.compare(QLatin1String("TObject"), Qt::CaseInsensitive) != 0) {
        QString p = parentName.isEmpty() ? QStringLiteral("TObject") : parentName;
        parentClass = FClasses.FindObject(p);
        if (!parentClass) throw EParserError(QStringLiteral("Parent class does not exist: ") + p);
    }
    auto cls = std::make_unique<TEPClass>();
    cls->FClassName = name;
    cls->FParent = parentClass;
    cls->FRegClasses = this;
    cls->FClassRef = classRef;
    TEPClass* raw = cls.get();
    if (parentClass) parentClass->FChildren.push_back(raw);
    FClasses.Add(name, raw);
    // m_owned holds the only ownership; the name list and the parent's children keep plain
    // pointers, which stay valid when the unique_ptr is moved.
    m_owned.push_back(std::move(cls));
    return raw;
}

TEPClass* TEPCustomRegClasses::RequireClass(const QString& className) const
{
    TEPClass* cls = FClasses.FindObject(className);
    if (!cls) throw EParserError(QStringLiteral("Class does not exist: ") + className);
    return cls;
}

// A name must be unique within its class but may occur in several classes, as Create does in
// TObject and Exception. FAllMembers therefore holds runs of equal names, and FindMember picks
// from a run by class. The class owns the member; both lists only point to it.
void TEPCustomRegClasses::AddMember(TEPClass* cls, std::unique_ptr<TEPClassMember> m)
{
    if (cls->FMembers.FindObject(m->FName))
        throw EParserError(QStringLiteral("A class method with this name already exists: ") + m->FName);
    m->FClass = cls;
    cls->FMembers.Add(m->FName, m.get());
    FAllMembers.Add(m->FName, m.get());
    cls->owned.push_back(std::move(m));
}

// The class must already be registered. The routine receives the class reference as its object,
// because no instance exists when it is called, and has to return the handle of the new one.
void TEPCustomRegClasses::AddConstructor(const QString& className, const QString& name, NativeRoutine code,
                                         const std::vector<std::uint8_t>& argTypes, std::uint8_t resultType, const QString& descr)
{
    TEPClass* cls = RequireClass(className);
    auto m = std::make_unique<TEPClassConstructor>();
    m->FName = name;
    m->FDescr = descr;
    m->FFunc.FName = className + QLatin1Char('.') + name;
    m->FFunc.Bind(std::move(code), nullptr, 1, argTypes, resultType);
    AddMember(cls, std::move(m));
}

void TEPCustomRegClasses::AddMethod(const QString& className, const QString& name, NativeRoutine code, QObject* data,
                                    const std::vector<std::uint8_t>& argTypes, std::uint8_t resultType, const QString& descr)
{
    TEPClass* cls = RequireClass(className);
    auto m = std::make_unique<TEPClassMethod>();
    m->FName = name;
    m->FDescr = descr;
    m->FFunc.FName = className + QLatin1Char('.') + name;
    m->FFunc.Bind(std::move(code), data, 2, argTypes, resultType);
    AddMember(cls, std::move(m));
}

// Registers a property with a getter, a setter or both. An empty routine is left unbound, and the
// object functions report such a property as not readable or not writeable when that side is asked
// for.
void TEPCustomRegClasses::AddProperty(const QString& className, const QString& name, NativeRoutine getter, QObject* getterData,
                                      NativeRoutine setter, QObject* setterData, const std::vector<std::uint8_t>& argTypes,
                                      std::uint8_t propType, const QString& descr)
{
    TEPClass* cls = RequireClass(className);
    auto m = std::make_unique<TEPClassProp>();
    m->FName = name;
    m->FDescr = descr;
    m->FGetter.FName = m->FSetter.FName = className + QLatin1Char('.') + name;
    if (getter) m->FGetter.Bind(std::move(getter), getterData, 2, argTypes, propType);
    if (setter) {
        std::vector<std::uint8_t> setterCodes;
        // A variable argument list stays as it is, since a value type cannot be appended to it.
        if (argTypes.size() == 1 && argTypes[0] == tc::VarArgs) setterCodes = {tc::VarArgs};
        else {
            // The setter takes the property's own arguments followed by the new value. With {None}
            // and Text the list becomes {Text}; with {Int32} and Text it becomes {Int32, Text}.
            for (std::uint8_t c : argTypes) if (c != tc::None) setterCodes.push_back(c);
            setterCodes.push_back(propType);
        }
        m->FSetter.Bind(std::move(setter), setterData, 2, setterCodes, tc::None);
    }
    AddMember(cls, std::move(m));
}

// Returns the position of a name in the list of all members, or -1. The optional flag tells
// whether any class has a constructor of that name, so the whole run of equal names is scanned.
// The scan only goes forward and relies on Find giving the first of the run.
int TEPCustomRegClasses::MemberIndex(const QString& name, bool* ctor) const
{
    int i = 0;
    if (ctor) *ctor = false;
    if (!FAllMembers.Find(name, i)) return -1;
    if (ctor)
        for (int j = i; j < FAllMembers.Count() && CompareAsciiNoCase(FAllMembers.Name(j), name) == 0; ++j)
            if (FAllMembers.Object(j)->IsConstructor()) *ctor = true;
    return i;
}

// Finds the member of the given name whose class is nearest in the chain. Kind 2 accepts
// constructors, 1 accepts properties and yields the setter, and 0 accepts everything but
// constructors and yields a method or a getter. The returned entry may be unbound, so callers must
// test Assigned() before calling it.
bool TEPCustomRegClasses::FindMember(const QStringList& chain, const QString& name, int kind, int startIndex,
                                     TFuncObj*& entry, TEPClassMember*& member) const
{
    entry = nullptr;
    member = nullptr;
    int i = startIndex;
    // startIndex is only a hint. When it is out of range or stands at another name, for example
    // after more members were registered, the name is searched again.
    if (i < 0 || i >= FAllMembers.Count() || CompareAsciiNoCase(FAllMembers.Name(i), name) != 0) {
        if (!FAllMembers.Find(name, i)) return false;
    }
    int best = INT_MAX;
    for (; i < FAllMembers.Count() && CompareAsciiNoCase(FAllMembers.Name(i), name) == 0; ++i) {
        TEPClassMember* m = FAllMembers.Object(i);
        bool fits = kind == 2 ? m->IsConstructor() : kind == 1 ? m->IsProperty() : !m->IsConstructor();
        if (!fits) continue;
        // The distance is the place of the member's class in the chain. For EScriptException,
        // Exception, TObject and the name Create, Exception's constructor has distance 1 and
        // TObject's has 2, so the first wins whatever the list order. Classes outside the chain
        // stay at -1 and are skipped.
        int distance = -1;
        for (int d = 0; d < chain.size(); ++d)
            if (chain[d].compare(m->FClass->FClassName, Qt::CaseInsensitive) == 0) { distance = d; break; }
        if (distance < 0 || distance >= best) continue;
        best = distance;
        member = m;
        if (auto* p = dynamic_cast<TEPClassProp*>(m)) entry = kind == 1 ? &p->FSetter : &p->FGetter;
        else entry = &static_cast<TEPClassMethod*>(m)->FFunc;
        // Nothing can be nearer than the class itself.
        if (distance == 0) break;
    }
    return member != nullptr;
}

std::int32_t TEPCustomRegClasses::FindClassRef(const QString& name) const
{
    // Returns 0 for an unregistered name, the number that the table reserves for "no object".
    TEPClass* cls = FClasses.FindObject(name);
    return cls ? ObjectTable::instance().handleForClass(cls) : 0;
}

namespace {

// Handles travel through formulas as plain integers, so both kinds are accepted and the table
// decides whether the number is live. The handle of a class gives null here, and ClassOfValue
// gives null for an object, so the two never both succeed on one value.
QObject* ObjectOf(const Value* v)
{
    if (!v || (v->kind() != VKind::Object && v->kind() != VKind::Integer)) return nullptr;
    return ObjectTable::instance().object(std::int32_t(v->intRaw()));
}

TEPClass* ClassOfValue(const Value* v)
{
    if (!v || (v->kind() != VKind::Object && v->kind() != VKind::Integer)) return nullptr;
    return ObjectTable::instance().classRef(std::int32_t(v->intRaw()));
}

// A new object for a registered class: the nearest class this program knows how to build.
QObject* NewInstance(TEPClass* cls, const QString& message)
{
    // Climbs the registered parents until a buildable class is met. A class registered below
    // Exception gets an Exception object, while one that reaches TObject without a match gets a
    // plain QObject.
    for (TEPClass* c = cls; c; c = c->FParent) {
        if (c->FClassName.compare(QLatin1String("EScriptException"), Qt::CaseInsensitive) == 0) return new EScriptException(message);
        if (c->FClassName.compare(QLatin1String("Exception"), Qt::CaseInsensitive) == 0) return new Exception(message);
    }
    return new QObject();
}

} // namespace

void TEPCustomRegClasses::RegisterStdClasses()
{
    // Common body of the constructors: it builds the instance, fills it and lets the table own it
    // until the script calls Free. The lambdas below copy it because they are stored and run long
    // after this method has returned.
    auto ctorWith = [](NativeCall& call, const QString& message, int help) {
        TEPClass* cls = ClassOfValue(call.object);
        QObject* o = NewInstance(cls, message);
        // A plain QObject has no help context, and NewInstance has already ignored the message for
        // it.
        if (auto* e = qobject_cast<Exception*>(o)) e->setHelpContext(help);
        call.resInt = ObjectTable::instance().adopt(o);
    };
    AddConstructor(QStringLiteral("TObject"), QStringLiteral("Create"), [ctorWith](NativeCall& c) { ctorWith(c, QString(), 0); },
                   {tc::None}, tc::UInt32, QStringLiteral("Creates an instance of the class"));
    AddMethod(QStringLiteral("TObject"), QStringLiteral("ClassType"), [this](NativeCall& c) {
        QObject* o = ObjectOf(c.object);
        // Only the object's own class name is looked up, not its parents, so an object of an
        // unregistered class gives 0. A class reference also gives 0.
        c.resInt = o ? FindClassRef(ClassNameOf(o)) : 0;
    }, nullptr, {tc::None}, tc::UInt32, QStringLiteral("Returns the class reference of the object"));
    AddMethod(QStringLiteral("TObject"), QStringLiteral("ClassName"), [](NativeCall& c) {
        QObject* o = ObjectOf(c.object);
        // Also answers for a class reference, which ExecObjMethod lets through when the value is
        // not an object.
        if (o) c.resText = ClassNameOf(o);
        else if (TEPClass* cls = ClassOfValue(c.object)) c.resText = cls->FClassName;
    }, nullptr, {tc::None}, tc::Text, QStringLiteral("Returns the class name of the object"));
    AddMethod(QStringLiteral("TObject"), QStringLiteral("Free"), [](NativeCall& c) {
        // The table decides what happens: an object created by a script is deleted, one owned
        // elsewhere only loses its handle, and an unknown number does nothing.
        if (c.object) ObjectTable::instance().release(std::int32_t(c.object->toInt64()));
    }, nullptr, {tc::None}, tc::None, QStringLiteral("Frees the object"));

    // Must come after TObject and before EScriptException, as AddClass requires existing parents.
    AddClass(QStringLiteral("Exception"), QStringLiteral("TObject"), &Exception::staticMetaObject);
    // For exceptions this constructor hides TObject's Create, because its class is nearer in the
    // chain.
    AddConstructor(QStringLiteral("Exception"), QStringLiteral("Create"), [ctorWith](NativeCall& c) { ctorWith(c, c.Str(0), 0); },
                   {tc::Text}, tc::UInt32, QStringLiteral("Creates an exception with the message"));
    AddConstructor(QStringLiteral("Exception"), QStringLiteral("CreateHelp"), [ctorWith](NativeCall& c) { ctorWith(c, c.Str(0), c.Int(1)); },
                   {tc::Text, tc::Int32}, tc::UInt32, QStringLiteral("Creates an exception with message and help context"));
    // Both routines check the object's type again; on anything but an Exception the getter leaves
    // the result alone and the setter does nothing.
    AddProperty(QStringLiteral("Exception"), QStringLiteral("Message"),
        [](NativeCall& c) { if (auto* e = qobject_cast<Exception*>(ObjectOf(c.object))) c.resText = e->message(); }, nullptr,
        [](NativeCall& c) { if (auto* e = qobject_cast<Exception*>(ObjectOf(c.object))) e->setMessage(c.Str(0)); }, nullptr,
        {tc::None}, tc::Text, QStringLiteral("The message of the exception"));
    // the program keeps no numbered resource strings: the message is the number's text
    AddConstructor(QStringLiteral("Exception"), QStringLiteral("CreateRes"), [ctorWith](NativeCall& c) { ctorWith(c, QString::number(c.Int(0)), 0); },
                   {tc::Int32}, tc::UInt32, QStringLiteral("Creates an exception with a resource message"));
    AddConstructor(QStringLiteral("Exception"), QStringLiteral("CreateResHelp"), [ctorWith](NativeCall& c) { ctorWith(c, QString::number(c.Int(0)), c.Int(1)); },
                   {tc::Int32, tc::Int32}, tc::UInt32, QStringLiteral("Creates an exception with a resource message and help context"));
    // The declared argument list is {None}, which is dropped from the setter's list, so the new
    // value is its argument 0.
    AddProperty(QStringLiteral("Exception"), QStringLiteral("HelpContext"),
        [](NativeCall& c) { if (auto* e = qobject_cast<Exception*>(ObjectOf(c.object))) c.resInt = e->helpContext(); }, nullptr,
        [](NativeCall& c) { if (auto* e = qobject_cast<Exception*>(ObjectOf(c.object))) e->setHelpContext(c.Int(0)); }, nullptr,
        {tc::None}, tc::Int32, QStringLiteral("The help context of the exception"));
    // Needs no members of its own: the chain lookup finds the constructors and properties of
    // Exception.
    AddClass(QStringLiteral("EScriptException"), QStringLiteral("Exception"), &EScriptException::staticMetaObject);
}

// ---------------------------------------------------------------------------------------------------------------
// Object access functions

namespace {

// Saves the three fields that CallObjectMember redirects and restores them in the destructor, also
// when the member throws. Without this, the calling function would go on with the member's target
// and object after a nested call.
struct MemberCallGuard {
    TParserOperation& op;
    void* target;
    Value* objectSlot;
    void* handlerData;
    explicit MemberCallGuard(TParserOperation& o) : op(o), target(o.Target), objectSlot(o.ObjectSlot), handlerData(o.HandlerData) {}
    ~MemberCallGuard() { op.Target = target; op.ObjectSlot = objectSlot; op.HandlerData = handlerData; }
};

// Runs a member routine inside the current operation. Only the target, the object and the handler
// data are switched, so the routine reads the caller's arguments and writes to the caller's result
// slot.
void CallObjectMember(TFuncObj* entry, TParserOperation& op, Value* object)
{
    // A failure to record the link is ignored, and the member is called all the same.
    if (op.Link) { try { op.Link->AddSource(&entry->FLink); } catch (...) {} }
    MemberCallGuard guard(op);
    op.Target = entry;
    op.ObjectSlot = object;
    // An entry of call kind 3 gets its method owner as handler data, any other gets the data
    // object registered with it. The field is untyped, so the choice has to match what the entry's
    // evaluator expects.
    op.HandlerData = entry->FCallKind == 3 ? static_cast<void*>(entry->FMethodOwner) : static_cast<void*>(entry->FData.data());
    entry->FEvaluate(op);
}

// Looks through the Qt properties, inherited ones included, ignoring case, and returns -1 if there
// is none. Since QObject itself declares objectName, that name is found here on every object and
// never reaches the registered members.
int FindProperty(const QObject* o, const QString& name)
{
    const QMetaObject* m = o->metaObject();
    for (int i = 0; i < m->propertyCount(); ++i)
        if (QString::fromLatin1(m->property(i).name()).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void ReadPublishedProp(QObject* o, int index, Value& r)
{
    QMetaProperty p = o->metaObject()->property(index);
    QVariant v = p.read(o);
    // Enums are taken first because their type id is the enum's own and would match none of the
    // cases below.
    if (p.isEnumType()) { r.setInt(v.toInt()); return; }
    switch (p.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::UChar:
        r.setInt(v.toInt()); return;
    case QMetaType::Bool: r.setInt(v.toBool() ? 1 : 0); return;
    case QMetaType::QString: case QMetaType::QChar: case QMetaType::QByteArray: r.setString(v.toString()); return;
    case QMetaType::Double: case QMetaType::Float: r.setDouble(v.toDouble()); return;
    // 64-bit integers become doubles, which are exact up to 2^53: 9007199254740993 reads as
    // 9007199254740992.
    case QMetaType::LongLong: case QMetaType::ULongLong: r.setDouble(v.toDouble()); return;
    case QMetaType::QVariant: r = Value::fromQVariant(v); return;
    default: break;
    }
    if (p.metaType().flags() & QMetaType::PointerToQObject) {
        // Object properties are returned as handles, and a null pointer becomes 0.
        r.setInt(ObjectTable::instance().handleFor(v.value<QObject*>()));
        return;
    }
    // Property types without a counterpart in formulas read as null instead of raising an error.
    r.setNull();
}

// The reverse of ReadPublishedProp, converting the formula value to the property's type before
// writing. The two lists of types should be kept in step, or a property could be read but not set.
void WritePublishedProp(QObject* o, int index, const Value& v)
{
    QMetaProperty p = o->metaObject()->property(index);
    if (!p.isWritable()) throw ESyntaxError(QStringLiteral("The object property is not writeable: ") + QString::fromLatin1(p.name()));
    QVariant q;
    if (p.isEnumType()) q = v.toInt32();
    else switch (p.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::UChar:
        q = v.toInt32(); break;
    case QMetaType::Bool: q = v.toBool(); break;
    case QMetaType::QString: case QMetaType::QChar: case QMetaType::QByteArray: q = v.toText(); break;
    case QMetaType::Double: case QMetaType::Float: q = v.toDouble(); break;
    // Rounds to the nearest whole number, with halves going to the even one in the default
    // rounding mode: 2.5 is written as 2 and 3.5 as 4.
    case QMetaType::LongLong: case QMetaType::ULongLong: q = qlonglong(std::nearbyint(v.toDouble())); break;
    case QMetaType::QVariant: q = v.toQVariant(); break;
    default:
        if (p.metaType().flags() & QMetaType::PointerToQObject) {
            // The handle 0, or one whose object is gone, yields a null pointer, and that is what
            // gets written.
            QObject* target = ObjectTable::instance().object(v.toInt32());
            q = QVariant::fromValue(target);
            break;
        }
        return; // handled, nothing written
    }
    p.write(o, q);
}

QObject* FindOwnedComponent(QObject* o, const QString& name)
{
    auto* w = qobject_cast<QWidget*>(o);
    // Among widgets only windows offer their children by name; a widget inside a window finds
    // nothing. Objects that are not widgets are always searched.
    if (w && !w->isWindow()) return nullptr;
    // The search covers all descendants, not just direct children, and the first match wins.
    // Unnamed children would match an empty name, so the caller has to rule that out beforehand.
    const auto children = o->findChildren<QObject*>();
    for (QObject* c : children)
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

void CheckCount(TFuncObj* entry, int argCount, const QString& cls, const QString& name, int extra = 0)
{
    // A parameter count of -1 accepts any number of arguments.
    if (entry->FParamCount != -1 && entry->FParamCount + extra != argCount)
        throw EFuncParamsError(QStringLiteral("Arguments mismatching ") + cls + QLatin1Char('.') + name);
}

// The surroundings of a script run by ExecScript: it sees the registered functions of this
// registry but gets no user library and no user variables.
class ScriptOwner : public IEvalOwner {
public:
    explicit ScriptOwner(TEPRegFuncs* rf) : m_rf(rf) {}
    TEPUserLib* ownerUserLib() override { return nullptr; }
    TVarsList* ownerUserVariables() override { return nullptr; }
    TEPRegFuncs* ownerRegFuncs() override { return m_rf; }
    QObject* ownerComponent() override { return m_rf->parent(); }

private:
    TEPRegFuncs* m_rf;
};

} // namespace

void TEPRegFuncs::RegisterObjectFuncs()
{
    // The object slot holds a class handle here and the operation's name is the constructor. An
    // empty name returns at once and leaves the result untouched.
    m_funcs.AddMethodFunc(QStringLiteral("CreateObject"), [this](TParserOperation& op) {
        TEPClass* cls = ClassOfValue(op.ObjectSlot);
        if (!cls) throw ESyntaxError(QStringLiteral("Invalid class reference"));
        if (op.Name.isEmpty()) return;
        try {
            TFuncObj* entry = nullptr;
            TEPClassMember* member = nullptr;
            TEPCustomRegClasses* rc = RegClasses();
            // Searching the chain lets a class without its own constructor use an inherited one.
            // The operation's member index only serves as a starting hint.
            if (!rc || !rc->FindMember(ClassChain(cls), op.Name, 2, op.MemberIndex, entry, member))
                throw ESyntaxError(QStringLiteral("Invalid object method: ") + cls->FClassName + QLatin1Char('.') + op.Name);
            if (!entry->Assigned())
                throw ESyntaxError(QStringLiteral("The object method is not constructor: ") + cls->FClassName + QLatin1Char('.') + op.Name);
            CheckCount(entry, op.ArgCount, cls->FClassName, op.Name);
            // The slot with the class reference is passed on as the object; the constructor reads
            // from it which class to build.
            CallObjectMember(entry, op, op.ObjectSlot);
        } catch (const EMathParserError&) {
            throw;
        } catch (...) {
            throw ESyntaxError(QStringLiteral("Invalid class reference"));
        }
    }, this, -1, QStringLiteral("Creates an object"), fct_Internal);

    // Resolves a name on an object in a fixed order: Qt property, registered method or getter,
    // then owned component. The first hit ends the search, so a Qt property hides a registered
    // member of the same name. A class reference can only reach registered members.
    m_funcs.AddMethodFunc(QStringLiteral("ExecObjMethod"), [this](TParserOperation& op) {
        QObject* o = ObjectOf(op.ObjectSlot);
        TEPClass* cls = o ? nullptr : ClassOfValue(op.ObjectSlot);
        if (!o && !cls) throw ESyntaxError(QStringLiteral("Invalid object reference"));
        if (op.Name.isEmpty()) return;
        try {
            const QString className = o ? ClassNameOf(o) : cls->FClassName;
            if (o) {
                int prop = FindProperty(o, op.Name);
                // A Qt property is read without looking at the arguments, so no count check takes
                // place on this path.
                if (prop >= 0) { ReadPublishedProp(o, prop, *op.ResultSlot); return; }
            }
            TFuncObj* entry = nullptr;
            TEPClassMember* member = nullptr;
            TEPCustomRegClasses* rc = RegClasses();
            // An object is searched by its Qt ancestry and a class reference by its registered
            // parents.
            if (rc && rc->FindMember(o ? ObjectClassChain(o) : ClassChain(cls), op.Name, 0, op.MemberIndex, entry, member)) {
                if (!entry->Assigned())
                    throw ESyntaxError(QStringLiteral("The object property is not readable: ") + className + QLatin1Char('.') + op.Name);
                CheckCount(entry, op.ArgCount, className, op.Name);
                CallObjectMember(entry, op, op.ObjectSlot);
                return;
            }
            // Makes a component reachable as if it were a member of its owner, and the result is
            // its handle. An object that had no handle gets one here.
            if (o)
                if (QObject* c = FindOwnedComponent(o, op.Name)) { op.ResultSlot->setInt(ObjectTable::instance().handleFor(c)); return; }
            throw ESyntaxError(QStringLiteral("Invalid object method: ") + className + QLatin1Char('.') + op.Name);
        } catch (const EMathParserError&) {
            throw;
        } catch (...) {
            throw ESyntaxError(QStringLiteral("Invalid object reference"));
        }
    }, this, -1, QStringLiteral("Executes an object method"), fct_Internal);

    // Unlike ExecObjMethod this needs a live object, so a class reference is refused. Qt
    // properties again come before registered ones.
    m_funcs.AddMethodFunc(QStringLiteral("SetObjProp"), [this](TParserOperation& op) {
        QObject* o = ObjectOf(op.ObjectSlot);
        if (!o) throw ESyntaxError(QStringLiteral("Invalid object reference"));
        if (op.Name.isEmpty() || op.ArgCount == 0) return;
        try {
            const QString className = ClassNameOf(o);
            int prop = FindProperty(o, op.Name);
            // The new value is the last argument; any arguments before it are ignored for a Qt
            // property.
            if (prop >= 0) { WritePublishedProp(o, prop, *op.Args.back()); return; }
            TFuncObj* entry = nullptr;
            TEPClassMember* member = nullptr;
            TEPCustomRegClasses* rc = RegClasses();
            if (rc && rc->FindMember(ObjectClassChain(o), op.Name, 1, op.MemberIndex, entry, member)) {
                if (!entry->Assigned())
                    throw ESyntaxError(QStringLiteral("The object property is not writeable: ") + className + QLatin1Char('.') + op.Name);
                // The count includes the assigned value, so a registered property with one index
                // needs two arguments.
                if (entry->FParamCount != -1 && op.ArgCount != entry->FParamCount)
                    throw EFuncParamsError(QStringLiteral("Arguments mismatching ") + className + QLatin1Char('.') + op.Name);
                CallObjectMember(entry, op, op.ObjectSlot);
                return;
            }
            throw ESyntaxError(QStringLiteral("Invalid object method: ") + className + QLatin1Char('.') + op.Name);
        } catch (const EMathParserError&) {
            throw;
        } catch (...) {
            throw ESyntaxError(QStringLiteral("Invalid object reference"));
        }
    }, this, -1, QStringLiteral("Sets an object property"), fct_Internal);

    // Runs the text in the first argument as a script and passes the rest as its parameters: with
    // three arguments the script gets two. Without arguments the result is left as it was.
    m_funcs.AddMethodFunc(QStringLiteral("ExecScript"), [this](TParserOperation& op) {
        if (op.ArgCount == 0) return;
        // Declared before the script, which refers to it, so that it is destroyed after the
        // script.
        ScriptOwner owner(this);
        auto script = std::make_unique<TEvalObj>(&owner);
        script->SetText(op.Args[0]->toText());
        std::vector<Value> params;
        for (int i = 1; i < op.ArgCount; ++i) params.push_back(*op.Args[std::size_t(i)]);
        // The script writes to a local value, so the result slot is unchanged if the evaluation
        // throws.
        Value r;
        script->Evaluate(params, r);
        *op.ResultSlot = r;
    }, this, -1, QStringLiteral("Executes a script"), fct_System);
}

} // namespace corvan::expr
