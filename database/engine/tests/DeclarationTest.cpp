// Functions registered from their declarations and called through them: every field in its place on
// the wire and converted as its type says, the outputs read back typed, a second registration of a
// name refused unless it says it replaces or wraps, an entity's generic functions held to their
// declaration.

#include "database/engine/Database.h"
#include "database/engine/Declare.h"
#include "testing/TestDatabase.h"

#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::db;
using corvan::testing::TestDatabase;

namespace corvan::sf
{

constexpr pk::Package PkDecl { "pkDeclTest" };

// inputs and outputs interleaved, as a server may declare them
struct fnDeclEco {
    static constexpr Declared fn { PkDecl, "fnDeclEco" };
    struct In {
        Integer IDVOCE;
        Amount IMPORTO;
        Date DTAVOCE;
        Flag INDATTIVO;
        Text DESVOCE;
        Optional<Text> NOTE = {};
    };
    struct Out {
        Integer DOPO;
        Text ECO;
        Amount DOPPIO;
        Date GIORNODOPO;
    };
    // This list fixes the places on the wire; the order of the fields in In and Out does not
    // count. It makes eleven places, counted from 0: IDVOCE 0, DOPO 1, IMPORTO 2, DTAVOCE 3, the
    // session 4, INDATTIVO 5, ECO 6, DESVOCE 7, NOTE 8, DOPPIO 9, GIORNODOPO 10. The tests below
    // rely on these numbers.
    static constexpr auto params = Params(in("IDVOCE", &In::IDVOCE), out("DOPO", &Out::DOPO),
        in("IMPORTO", &In::IMPORTO), in("DTAVOCE", &In::DTAVOCE), session(), in("INDATTIVO", &In::INDATTIVO),
        out("ECO", &Out::ECO), in("DESVOCE", &In::DESVOCE), in("NOTE", &In::NOTE),
        out("DOPPIO", &Out::DOPPIO), out("GIORNODOPO", &Out::GIORNODOPO));
};

// the generic functions of the entity below
struct fnDeclRigaUpd {
    static constexpr Declared fn { PkDecl, "fnDeclRigaUpd" };
    struct In {
        Integer IDRIGA;
        Text DESRIGA;
        Amount IMPORTO;
    };
    struct Out {
    };
    static constexpr auto params = Params(
        in("IDRIGA", &In::IDRIGA), in("DESRIGA", &In::DESRIGA), in("IMPORTO", &In::IMPORTO), session());
};
struct fnDeclRigaUpdSwapped {
    // Names the same function as fnDeclRigaUpd and shares its In, so the two differ in nothing but
    // the places of IMPORTO and DESRIGA: CheckDeclared has to notice the order by itself.
    static constexpr Declared fn { PkDecl, "fnDeclRigaUpd" };
    using In = fnDeclRigaUpd::In;
    struct Out {
    };
    static constexpr auto params = Params(
        in("IDRIGA", &In::IDRIGA), in("IMPORTO", &In::IMPORTO), in("DESRIGA", &In::DESRIGA), session());
};
struct fnDeclRigaUpdWrongType {
    static constexpr Declared fn { PkDecl, "fnDeclRigaUpd" };
    // The names and places agree with the registered function here; IMPORTO as Text instead of
    // Amount is the one difference CheckDeclared has to find.
    struct In {
        Integer IDRIGA;
        Text DESRIGA;
        Text IMPORTO;
    };
    struct Out {
    };
    static constexpr auto params = Params(
        in("IDRIGA", &In::IDRIGA), in("DESRIGA", &In::DESRIGA), in("IMPORTO", &In::IMPORTO), session());
};
struct fnDeclRigaIns {
    static constexpr Declared fn { PkDecl, "fnDeclRigaIns" };
    struct In {
        Text DESRIGA;
        Amount IMPORTO;
    };
    struct Out {
        Text CHIAVE;
    };
    // The key comes back in the last place, after the session. IDRIGA is no input, because the
    // entity generates its key.
    static constexpr auto params = Params(
        in("DESRIGA", &In::DESRIGA), in("IMPORTO", &In::IMPORTO), session(), out("CHIAVE", &Out::CHIAVE));
};

} // namespace corvan::sf

namespace
{

const QString Pkg = QString::fromLatin1(sf::PkDecl.name);

// What a form may and may not write: only the value types' own C++ types convert, a required field
// has no default, an output is read only as its type.
template <class T>
concept GivesOnlyA = requires
{
    T { .A = 1 };
};
// With A alone given, B has no initialiser, and since Integer has no default constructor the
// expression in the concept is ill-formed for this type.
struct TwoRequired {
    sf::Integer A;
    sf::Integer B;
};
struct OneOptional {
    sf::Integer A;
    sf::Optional<sf::Integer> B = {};
};
static_assert(!GivesOnlyA<TwoRequired>, "a required field left out does not compile");
static_assert(GivesOnlyA<OneOptional>, "an optional one may be left out");
static_assert(!std::is_default_constructible_v<sf::Integer> && !std::is_default_constructible_v<sf::Text>);
// double, bool and char are asked about as well because C++ turns them into whole numbers
// silently: 2.5 would become 2 and 'S' would become 83.
static_assert(
    !std::is_convertible_v<QString,
        sf::Integer> && !std::is_convertible_v<double, sf::Integer> && !std::is_convertible_v<bool, sf::Integer> && !std::is_convertible_v<char, sf::Integer>);
static_assert(!std::is_convertible_v<const char*, sf::Text> && !std::is_convertible_v<qint64, sf::Text>);
static_assert(
    !std::is_convertible_v<QString,
        sf::Date> && !std::is_convertible_v<qint64, sf::Amount> && !std::is_convertible_v<QString, sf::Flag> && !std::is_convertible_v<QString, sf::Rate>);
static_assert(!std::is_convertible_v<sf::Integer, QString> && !std::is_convertible_v<sf::Integer, qint64>
    && !std::is_convertible_v<decltype(std::declval<sf::Date>().value()), std::optional<qint64>>);

void RegisterDeclModule()
{
    // The registrations outlive a test, so they are made by the first caller alone; a second
    // declaration of the module would meet its own functions and tables.
    static bool done = false;
    if (std::exchange(done, true))
        return;
    // DOPO, DOPPIO and GIORNODOPO are computed from a number, an amount and a date, which shows
    // that each input arrived converted. ECO joins the remaining inputs with bars, "-" standing
    // for a null note and a final 1 for a call that has a session. IDVOCE, IMPORTO and DTAVOCE are
    // dereferenced unasked, so a caller must give all three.
    Register<sf::fnDeclEco>([](CallContext& c) {
        c.setOutput(QStringLiteral("DOPO"), QString::number(*c.integer(QStringLiteral("IDVOCE")) + 1));
        c.setOutput(QStringLiteral("ECO"),
            QStringList { c.text(QStringLiteral("DTAVOCE")), c.text(QStringLiteral("INDATTIVO")),
                c.text(QStringLiteral("DESVOCE")),
                c.isNull(QStringLiteral("NOTE")) ? QStringLiteral("-") : c.text(QStringLiteral("NOTE")),
                QString::number(c.session().code == 0 ? 0 : 1) }
                .join(QLatin1Char('|')));
        c.setOutput(QStringLiteral("DOPPIO"), (*c.amount(QStringLiteral("IMPORTO")) * 2).toWireText());
        c.setOutput(QStringLiteral("GIORNODOPO"), FormatDate(c.date(QStringLiteral("DTAVOCE"))->addDays(1)));
        return 1;
    });
    Module& m = DeclareModule(QStringLiteral("decltest"), 1);
    m.table(QStringLiteral("TDRIGHE"))
        .integer(QStringLiteral("IDRIGA"), Required)
        .text(QStringLiteral("DESRIGA"), 40, Required)
        .amount(QStringLiteral("IMPORTO"))
        .primaryKey({ QStringLiteral("IDRIGA") })
        .lockStamp();
    m.entity(Pkg, QStringLiteral("DeclRiga"), QStringLiteral("TDRIGHE")).generatedKey();
}

class DeclarationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the tables are declared before CreateSchema makes them, and the
        // session is recorded in a table of the schema just made.
        RegisterDeclModule();
        db = tdb.connection();
        CreateSchema(db, SchemaKind::Body);
        session = QString::number(BeginSession(db, 1, QStringLiteral("MARIO"), QStringLiteral("PC01")));
    }

    template <class Fn> std::pair<CallResult, QStringList> call(const typename Fn::In& in)
    {
        // Turns the typed input into wire texts and runs the function under the names of its own
        // declaration. The values come back twice, inside the result and beside it, so that a
        // caller can hand them straight to ReadOutputs.
        const QStringList args = sf::WireArgs<Fn>(in, session);
        CallResult r = ExecuteCall(db, tdb.schemaUser(), Fn::fn.packageName(), Fn::fn.functionName(), args);
        return { r, r.values };
    }

    TestDatabase tdb;
    QSqlDatabase db;
    QString session;
};

TEST_F(DeclarationTest, EachFieldTravelsInItsDeclaredPlaceAndTheOutputsComeBackTyped)
{
    const sf::fnDeclEco::In in { .IDVOCE = 41,
        .IMPORTO = Amount::fromCents(123456),
        .DTAVOCE = QDate(2026, 2, 28),
        .INDATTIVO = sf::Flag::yesNo(true),
        .DESVOCE = QStringLiteral("Voce") };
    const QStringList wire = sf::WireArgs<sf::fnDeclEco>(in, session);
    // The places of the outputs hold "?", the note that was not given travels as an empty text,
    // and 123456 cents are written 1234,56.
    EXPECT_EQ(wire,
        QStringList({ QStringLiteral("41"), QStringLiteral("?"), QStringLiteral("1234,56"),
            QStringLiteral("28/02/2026"), session, QStringLiteral("S"), QStringLiteral("?"),
            QStringLiteral("Voce"), QString(), QStringLiteral("?"), QStringLiteral("?") }));

    const auto [r, values] = call<sf::fnDeclEco>(in);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const sf::fnDeclEco::Out out = sf::ReadOutputs<sf::fnDeclEco>(values);
    EXPECT_EQ(out.DOPO.value(), 42);
    // the date reached the function as a date, the empty note as null, the session as this one
    EXPECT_EQ(out.ECO.value(), QStringLiteral("2026-02-28|S|Voce|-|1"));
    // Twice 123456 cents is 246912. The day after 28/02/2026 is 1 March, 2026 being no leap year,
    // so the date was added to as a date and not as text.
    EXPECT_EQ(out.DOPPIO.value(), Amount::fromCents(246912));
    EXPECT_EQ(out.GIORNODOPO.value(), QDate(2026, 3, 1));

    // A copy with the optional field filled: place 6 is ECO, where the note now stands between
    // bars instead of the "-" of a null.
    auto withNote = in;
    withNote.NOTE = QStringLiteral("nota");
    EXPECT_TRUE(call<sf::fnDeclEco>(withNote).first.values.value(6).contains(QStringLiteral("|nota|")));
}

TEST_F(DeclarationTest, TextAsTheClerkTypedItMeetsTheFunctionsOwnDiagnostics)
{
    // Each row spoils one field through entered(), which lets a typed text through unconverted,
    // and keeps the others valid, so the diagnostic can come from that field alone. The spoiled
    // texts are a number with a letter, an amount with three decimals, a day February does not
    // have and a flag of two letters.
    const struct {
        sf::fnDeclEco::In in;
        const char* errDiag;
    } cases[] = {
        { { .IDVOCE = sf::Integer::entered(QStringLiteral("12a")),
              .IMPORTO = Amount(),
              .DTAVOCE = QDate(2026, 1, 1),
              .INDATTIVO = 'S',
              .DESVOCE = QString() },
            "Numero non valido per IDVOCE: '12a'" },
        { { .IDVOCE = 1,
              .IMPORTO = sf::Amount::entered(QStringLiteral("1,234")),
              .DTAVOCE = QDate(2026, 1, 1),
              .INDATTIVO = 'S',
              .DESVOCE = QString() },
            "Importo non valido per IMPORTO: '1,234'" },
        { { .IDVOCE = 1,
              .IMPORTO = Amount(),
              .DTAVOCE = sf::Date::entered(QStringLiteral("31/02/2026")),
              .INDATTIVO = 'S',
              .DESVOCE = QString() },
            "Data non valida per DTAVOCE: '31/02/2026'" },
        { { .IDVOCE = 1,
              .IMPORTO = Amount(),
              .DTAVOCE = QDate(2026, 1, 1),
              .INDATTIVO = sf::Flag::entered(QStringLiteral("SI")),
              .DESVOCE = QString() },
            "Valore non valido per INDATTIVO: 'SI'" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errDiag);
        const CallResult r = call<sf::fnDeclEco>(c.in).first;
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, QString::fromUtf8(c.errDiag));
    }
}

TEST(RegistrationTest, ASecondRegistrationOfANameIsRefusedNamingBothPlacesUnlessItSaysItReplacesOrWraps)
{
    // The registration inside the loop stands exactly two lines below the one that reads __LINE__,
    // and the expected message quotes that number: nothing may be put between them without
    // changing the 2.
    const QString name = QStringLiteral("fnDeclDoppia");
    const FunctionImpl one = [](CallContext&) { return 1; };
    // the same place registering again (a registration run twice) keeps its own
    const int firstLine = __LINE__ + 2;
    for (int i = 0; i < 2; ++i)
        RegisterFunction(Pkg, name, {}, one);
    // The second round writes the package in upper case: names are compared without regard to
    // case, so it is the same function. Both attempts come from another source line than the first
    // registration, which is what makes them a duplicate.
    for (const QString& package : { Pkg, Pkg.toUpper() }) {
        SCOPED_TRACE(package.toStdString());
        try {
            RegisterFunction(package, name, {}, one);
            ADD_FAILURE() << "registered twice";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("La funzione %1.%2 è registrata due volte: in ").arg(package, name)))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("DeclarationTest.cpp:%1 e in ").arg(firstLine)))
                << e.message().toStdString();
        }
    }

    ReplaceFunction(Pkg, name, { In(QStringLiteral("TESTO")) }, one)
        .withoutLock(QStringLiteral("nessuna riga"));
    int wrapped = 0;
    const StoredFunction& f
        = ExtendFunction(Pkg, name, [&wrapped](CallContext& c, const FunctionImpl& inner) {
              ++wrapped;
              return inner(c);
          });
    // the wrapper keeps the parameters and the lock declaration of what it wraps
    EXPECT_EQ(f.indexOf(QStringLiteral("TESTO")), 0);
    EXPECT_EQ(f.lockUse, LockUse::WithoutLock);
    // One entry for the replacement and one for the extension that followed it.
    EXPECT_EQ(f.changedAt.size(), 2);

    // Replacing and wrapping both need a function to act on. The lookup after the loop shows that
    // the failed attempts did not leave one registered under the missing name.
    for (const auto& change :
        std::vector<std::function<void()>> {
            [] { ReplaceFunction(Pkg, QStringLiteral("fnDeclAssente"), {}, [](CallContext&) { return 1; }); },
            [] {
                ExtendFunction(Pkg, QStringLiteral("fnDeclAssente"),
                    [](CallContext& c, const FunctionImpl& inner) { return inner(c); });
            },
        })
        EXPECT_THROW(change(), DbError);
    EXPECT_EQ(FindFunction(Pkg, QStringLiteral("fnDeclAssente")), nullptr);
}

TEST_F(DeclarationTest, AWrapperRunsAroundTheFunctionItWraps)
{
    int before = 0;
    // A copy of the function and not the pointer: ExtendFunction changes what is registered, and
    // later tests use the same registry, so the copy is put back at the end.
    StoredFunction saved = *FindFunction(Pkg, QStringLiteral("fnDeclRigaIns"));
    ExtendFunction(
        Pkg, QStringLiteral("fnDeclRigaIns"), [&before](CallContext& c, const FunctionImpl& inner) {
            ++before;
            // The wrapper decides before the inner function runs: for "no" it fails the call and
            // inner is not reached. It counts both calls, hence the 2 expected below.
            return c.text(QStringLiteral("DESRIGA")) == QLatin1String("no")
                ? c.fail(QStringLiteral("Rifiutata"))
                : inner(c);
        });
    const auto [written, values]
        = call<sf::fnDeclRigaIns>({ .DESRIGA = QStringLiteral("Riga"), .IMPORTO = Amount::fromEuros(3) });
    EXPECT_EQ(written.result, 1) << written.errDiag.toStdString();
    EXPECT_FALSE(sf::ReadOutputs<sf::fnDeclRigaIns>(values).CHIAVE.text().isEmpty());
    EXPECT_EQ(call<sf::fnDeclRigaIns>({ .DESRIGA = QStringLiteral("no"), .IMPORTO = Amount() }).first.errDiag,
        QStringLiteral("Rifiutata"));
    EXPECT_EQ(before, 2);
    ReplaceFunction(saved);
}

TEST(RegistrationTest, AnEntitysGenericFunctionsAreHeldToTheirDeclaration)
{
    RegisterDeclModule();
    // The two right declarations first: the refusals below would prove little if CheckDeclared
    // refused whatever it was given.
    EXPECT_NO_THROW((CheckDeclared<sf::fnDeclRigaUpd, sf::fnDeclRigaIns>()));
    const struct {
        std::function<void()> check;
        const char* wrong;
    } cases[] = {
        { [] { CheckDeclared<sf::fnDeclRigaUpdSwapped>(); }, "IMPORTO Amount, DESRIGA Text" },
        { [] { CheckDeclared<sf::fnDeclRigaUpdWrongType>(); }, "DESRIGA Text, IMPORTO Text" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wrong);
        try {
            c.check();
            ADD_FAILURE() << "accepted";
        } catch (const DbError& e) {
            // The message opens with the parameters as registered. The text sought after that
            // cannot come from this first list, since there DESRIGA stands before IMPORTO and
            // IMPORTO is an Amount, so it must be the declaration at fault.
            EXPECT_TRUE(
                e.message().startsWith(QStringLiteral("I parametri di %1.fnDeclRigaUpd (IDRIGA Integer, "
                                                      "DESRIGA Text, IMPORTO Amount, CODSESSIONE Session)")
                                           .arg(Pkg)))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.wrong))) << e.message().toStdString();
        }
    }
}

} // namespace
