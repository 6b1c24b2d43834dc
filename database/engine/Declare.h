#pragma once
// The declaration of a stored function, one small struct in a header of the server subsystem that
// owns it: its package and name, the fields a caller fills (In), those it reads back (Out), and the
// parameters in the order the function takes them. The server registers from it (Register<Fn>) and
// the forms call through it (Call<Fn>), so that a name, a field or a type that does not match is a
// compile error rather than a refusal when the clerk presses the button.
//
//     struct fnCFSezIvaCDRIns {
//         static constexpr Declared fn { pk::PkIvaTabBase, "fnCFSezIvaCDRIns" };
//         struct In { Integer IDSEZIVA; Integer NUMCDR; };
//         struct Out { };
//         static constexpr auto params = Params(in("IDSEZIVA", &In::IDSEZIVA), in("NUMCDR", &In::NUMCDR),
//         session());
//     };
//
// A field of a value type must be given (it has no default); one the caller may leave out is
// Optional<...> = {}. Values are made only from their own C++ types (Integer from an integer, Date
// from a QDate, Amount from an Amount...) or, where a clerk's typed text travels as typed so that the
// function's own diagnostic names a bad one, by Integer::entered(text) and the like.
//
// Only QtCore and values/ here: forms include the declarations without the engine.

#include "database/engine/Packages.h"
#include "values/Amount.h"
#include "values/Formats.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <concepts>
#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace corvan::db
{

enum class ParamType {
    Text,
    Integer, // "12"
    Amount, // "1234,56" -> integer cents
    Date, // "31/12/2024" -> "2024-12-31"
    Flag, // one character
    Rate, // "22,5" -> up to four decimals
    Session, // the session code: checked to be an open session of this schema
};

enum class ParamDir { In, Out };

} // namespace corvan::db

namespace corvan::sf
{

using db::ParamDir;
using db::ParamType;

// A function's package and name.
struct Declared {
    pk::Package package;
    const char* name;

    QString packageName() const { return QString::fromLatin1(package.name); }
    QString functionName() const { return QString::fromLatin1(name); }
};

namespace detail
{
struct Access;
}

// The value types. Each holds the text that travels (empty: null). Their default constructor is
// private, so that a field left out of a call's initializer does not compile.
#define CORVAN_SF_VALUE(Type)                                                                                \
public:                                                                                                      \
    /* the text as the clerk typed it (or as a data set holds it), sent unparsed */                          \
    static Type entered(const QString& text)                                                                 \
    {                                                                                                        \
        Type v;                                                                                              \
        v.m_wire = text;                                                                                     \
        return v;                                                                                            \
    }                                                                                                        \
    const QString& text() const                                                                              \
    {                                                                                                        \
        return m_wire;                                                                                       \
    }                                                                                                        \
    bool isNull() const                                                                                      \
    {                                                                                                        \
        return m_wire.isEmpty();                                                                             \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    Type() = default;                                                                                        \
    QString m_wire;                                                                                          \
    friend struct detail::Access;                                                                            \
                                                                                                             \
public:

template <class T>
concept WholeNumber
    = std::integral<T> && !std::same_as<T,
          bool> && !std::same_as<T, char> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t> && !std::same_as<T, char8_t>;

class Integer
{
    CORVAN_SF_VALUE(Integer)
    template <WholeNumber T>
    Integer(T v)
        : m_wire(QString::number(qint64(v)))
    {
    }
    static constexpr ParamType type = ParamType::Integer;
    std::optional<qint64> value() const
    {
        bool ok = false;
        const qint64 n = m_wire.toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
};

class Amount
{
    CORVAN_SF_VALUE(Amount)
    Amount(corvan::Amount a)
        : m_wire(a.toWireText())
    {
    }
    static constexpr ParamType type = ParamType::Amount;
    std::optional<corvan::Amount> value() const { return corvan::Amount::parse(m_wire); }
};

class Date
{
    CORVAN_SF_VALUE(Date)
    // an invalid date travels as null
    Date(const QDate& d)
        : m_wire(FormatDate(d))
    {
    }
    static constexpr ParamType type = ParamType::Date;
    std::optional<QDate> value() const { return ParseDate(m_wire); }
};

class Flag
{
    CORVAN_SF_VALUE(Flag)
    Flag(char c)
        : m_wire(QChar::fromLatin1(c))
    {
    }
    Flag(QChar c)
        : m_wire(c)
    {
    }
    // "S" or "N"
    static Flag yesNo(bool yes) { return Flag(yes ? 'S' : 'N'); }
    static constexpr ParamType type = ParamType::Flag;
    bool isYes() const { return m_wire == QLatin1String("S"); }
};

// A percentage, "22,5": only as typed or read.
class Rate
{
    CORVAN_SF_VALUE(Rate)
    static constexpr ParamType type = ParamType::Rate;
};

class Text
{
    CORVAN_SF_VALUE(Text)
    Text(const QString& s)
        : m_wire(s)
    {
    }
    static constexpr ParamType type = ParamType::Text;
    const QString& value() const { return m_wire; }
};

#undef CORVAN_SF_VALUE

namespace detail
{
// Converts to any field type: counts an aggregate's fields.
struct AnyField {
    template <class T> operator T() const;
};
} // namespace detail

// A field the caller may leave out (null).
template <class T> class Optional
{
public:
    Optional() = default;
    Optional(const T& v)
        : m_wire(v.text())
    {
    }
    template <class U>
    requires(
        !std::same_as<std::remove_cvref_t<U>,
            Optional> && !std::same_as<std::remove_cvref_t<U>, T> && !std::same_as<std::remove_cvref_t<U>, detail::AnyField> && std::is_convertible_v<U, T>)
        Optional(U&& u)
        : m_wire(T(std::forward<U>(u)).text())
    {
    }
    static constexpr ParamType type = T::type;
    const QString& text() const { return m_wire; }
    bool isNull() const { return m_wire.isEmpty(); }

private:
    QString m_wire;
};

// ---- parameters

template <class S, class M> struct InParam {
    const char* name;
    M S::*member;
    using Struct = S;
    using Member = M;
};
template <class S, class M> struct OutParam {
    const char* name;
    M S::*member;
    using Struct = S;
    using Member = M;
};
struct SessionParam {
    const char* name;
};

template <class S, class M> constexpr InParam<S, M> in(const char* name, M S::*member)
{
    return { name, member };
}
template <class S, class M> constexpr OutParam<S, M> out(const char* name, M S::*member)
{
    return { name, member };
}
// The session code: filled by the call itself.
constexpr SessionParam session(const char* name = "CODSESSIONE")
{
    return { name };
}

template <class... P> constexpr std::tuple<P...> Params(P... p)
{
    return { p... };
}

namespace detail
{

struct Access {
    template <class T> static T make() { return T {}; }
    template <class T> static T wire(const QString& text) { return T::entered(text); }
};

template <class T> struct IsIn : std::false_type {
};
template <class S, class M> struct IsIn<InParam<S, M>> : std::true_type {
};
template <class T> struct IsOut : std::false_type {
};
template <class S, class M> struct IsOut<OutParam<S, M>> : std::true_type {
};

template <class T> struct IsSession : std::is_same<T, SessionParam> {
};

template <class T, std::size_t... I> constexpr bool bracable(std::index_sequence<I...>)
{
    return requires
    {
        T { (void(I), AnyField {})... };
    };
}
// The fields of an aggregate: the most values it is initialized from.
template <class T, std::size_t N = 0, std::size_t Max = 0> constexpr std::size_t fieldCount()
{
    if constexpr (N > 48)
        return Max;
    else
        return fieldCount < T, N + 1, bracable<T>(std::make_index_sequence<N> {}) ? N : Max > ();
}

constexpr bool sameName(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        const char x = *a >= 'a' && *a <= 'z' ? char(*a - 32) : *a;
        const char y = *b >= 'a' && *b <= 'z' ? char(*b - 32) : *b;
        if (x != y)
            return false;
    }
    return *a == *b;
}
constexpr bool upperName(const char* a)
{
    if (!*a)
        return false;
    for (; *a; ++a)
        if (!((*a >= 'A' && *a <= 'Z') || (*a >= '0' && *a <= '9') || *a == '_'))
            return false;
    return true;
}
template <class P> constexpr const char* nameOf(const P& p)
{
    return p.name;
}
template <class A, class B> constexpr bool sameMember(const A& a, const B& b)
{
    if constexpr ((IsIn<A>::value && IsIn<B>::value) || (IsOut<A>::value && IsOut<B>::value)) {
        if constexpr (std::is_same_v<decltype(a.member), decltype(b.member)>)
            return a.member == b.member;
        else
            return false;
    } else {
        return false;
    }
}

template <class P, class Fn> constexpr bool belongs()
{
    if constexpr (IsIn<P>::value)
        return std::is_same_v<typename P::Struct, typename Fn::In>;
    else if constexpr (IsOut<P>::value)
        return std::is_same_v<typename P::Struct, typename Fn::Out>;
    else
        return true;
}

template <class Fn> constexpr bool checked()
{
    constexpr auto& ps = Fn::params;
    constexpr std::size_t n = std::tuple_size_v<std::remove_cvref_t<decltype(ps)>>;
    constexpr auto count = []<template <class> class Pred>() {
        return std::apply(
            [](const auto&... p) {
                return (0 + ... + (Pred<std::remove_cvref_t<decltype(p)>>::value ? 1 : 0));
            },
            ps);
    };
    static_assert(count.template operator()<IsIn>() == fieldCount<typename Fn::In>(),
        "every field of In is named once in params");
    static_assert(count.template operator()<IsOut>() == fieldCount<typename Fn::Out>(),
        "every field of Out is named once in params");
    static_assert(count.template operator()<IsSession>() <= 1, "one session parameter at most");
    static_assert(count.template operator()<IsIn>() + count.template operator()<IsOut>()
            + count.template operator()<IsSession>()
        == n);
    static_assert(
        std::apply(
            [](const auto&... p) { return (belongs<std::remove_cvref_t<decltype(p)>, Fn>() && ...); }, ps),
        "in() names a field of In, out() one of Out");
    constexpr bool names = [] {
        bool ok = true;
        std::apply([&](const auto&... a) { ((ok = ok && upperName(nameOf(a))), ...); }, ps);
        std::apply(
            [&](const auto&... a) {
                std::size_t i = 0;
                (void)i; // a function without parameters
                (
                    [&](const auto& x) {
                        std::size_t j = 0;
                        std::apply(
                            [&](const auto&... b) {
                                ((ok = ok && (j++ <= i || !sameName(nameOf(x), nameOf(b)))), ...);
                            },
                            ps);
                        std::size_t k = 0;
                        std::apply(
                            [&](const auto&... b) { ((ok = ok && (k++ <= i || !sameMember(x, b))), ...); },
                            ps);
                        ++i;
                    }(a),
                    ...);
            },
            ps);
        return ok;
    }();
    static_assert(names, "parameter names upper case and each once, each field once");
    return true;
}

} // namespace detail

// The wire arguments of a call, in the declared order: the inputs' texts, the session code, "?" for
// each output.
template <class Fn> QStringList WireArgs(const typename Fn::In& in, const QString& sessionCode)
{
    static_assert(detail::checked<Fn>());
    QStringList args;
    args.reserve(qsizetype(std::tuple_size_v<std::remove_cvref_t<decltype(Fn::params)>>));
    std::apply(
        [&](const auto&... p) {
            (
                [&](const auto& param) {
                    using P = std::remove_cvref_t<decltype(param)>;
                    if constexpr (detail::IsIn<P>::value)
                        args << (in.*(param.member)).text();
                    else if constexpr (detail::IsOut<P>::value)
                        args << QStringLiteral("?");
                    else
                        args << sessionCode;
                }(p),
                ...);
        },
        Fn::params);
    return args;
}

// The outputs of a call made with WireArgs<Fn>, read from its arguments after the call.
template <class Fn> typename Fn::Out ReadOutputs(const QStringList& args)
{
    auto out = detail::Access::make<typename Fn::Out>();
    qsizetype k = 0;
    std::apply(
        [&](const auto&... p) {
            (
                [&](const auto& param) {
                    using P = std::remove_cvref_t<decltype(param)>;
                    if constexpr (detail::IsOut<P>::value)
                        out.*(param.member) = detail::Access::wire<typename P::Member>(args.value(k));
                    ++k;
                }(p),
                ...);
        },
        Fn::params);
    return out;
}

} // namespace corvan::sf
