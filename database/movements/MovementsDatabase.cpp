/*
 * Builds the "movements" module: two code tables, four entities whose writes run through a code
 * check and a description check, and demo rows for the four tables behind them. The check
 * factories return closures that are stored with the entities and later receive the pending write,
 * which they may correct or refuse. Two of the entities are attached to the "creditors" module, so
 * that module has to be registered before Declare runs. RegisterMovementsDatabase sets this order
 * under a once flag, then passes the same Module to the declaring functions of the movements
 * namespace.
 */
#include "database/movements/MovementsDatabase.h"

#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/creditors/CreditorsDatabase.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/ValueChecks.h"
#include "database/movements/MovementsInternal.h"

#include <QRegularExpression>
#include <mutex>

namespace corvan::db {

namespace {

// The literals hold characters outside ASCII, such as the ‡ between two languages, so they are
// decoded as UTF-8.
QString U(const char* s) { return QString::fromUtf8(s); }
const QString kPkGestSpeseMand = QStringLiteral("pkGestSpeseMand");

// The description of a payment table, compulsory in at least one language.
EntityCheck DescriptionCheck(const QString& column, const QString& ofWhat)
{
    // The closure copies its captures because the arguments are temporaries of Declare and are
    // gone when a write runs the check.
    return [=](EntityWrite& w) {
        if (w.op() != EntityOp::Delete && EveryVersionBlank(w.text(column)))
            w.refuse(QStringLiteral("La descrizione %1 è obbligatoria.").arg(ofWhat));
    };
}

// The code of a payment table: trimmed, then only letters and digits up to `size` (or digits only).
EntityCheck CodeCheck(const QString& column, int size, bool digitsOnly, bool required)
{
    return [=](EntityWrite& w) {
        // A delete brings no new code to judge, so it passes untouched.
        if (w.op() == EntityOp::Delete)
            return;
        const QString code = w.text(column).trimmed();
        // The trimmed code is written back before it is judged, so " F24EP " is stored as "F24EP"
        // and a code of blanks becomes NULL.
        w.set(column, code.isEmpty() ? QVariant() : QVariant(code));
        if (code.isEmpty()) {
            // A blank code ends here either way: refused where required, otherwise accepted as
            // NULL without reaching the pattern.
            if (required)
                w.refuse(QStringLiteral("Dati obbligatori non inseriti o errati."));
            return;
        }
        // With size 10 the pattern is ^[A-Za-z0-9]{1,10}$: "8123456ABC" fits exactly, an eleventh
        // character or an inner space fails, and shorter codes pass.
        const QRegularExpression re(digitsOnly ? QStringLiteral("^[0-9]{1,%1}$").arg(size)
                                               : QStringLiteral("^[A-Za-z0-9]{1,%1}$").arg(size));
        if (!re.match(code).hasMatch())
            w.refuse(digitsOnly ? QStringLiteral("Il codice può avere al massimo %1 cifre.").arg(size)
                                : QStringLiteral("Il codice può avere al massimo %1 lettere o cifre.").arg(size));
    };
}

void Declare(Module& m)
{
    m.table(U("CFCUP")).integer(U("IDCUP"), Required).text(U("CODCUP"), 15, Required).text(U("DESCUP"), 255, Required)
        .primaryKey({U("IDCUP")}).lockStamp(U("CODSES"));
    m.table(U("CFCIG")).integer(U("IDCIG"), Required).text(U("CODCIG"), 10, Required).text(U("DESCIG"), 255, Required)
        .primaryKey({U("IDCIG")}).lockStamp(U("CODSES"));
    // The size given to the check equals the width of CODCUP in the table above; the two have to
    // change together. The same holds for the 10 of CODCIG.
    m.entity(kPkGestSpeseMand, U("CFCUP"), U("CFCUP"))
        .generatedKey()
        .check(CodeCheck(U("CODCUP"), 15, false, true))
        .check(DescriptionCheck(U("DESCUP"), U("del CUP")));
    m.entity(kPkGestSpeseMand, U("CFCIG"), U("CFCIG"))
        .generatedKey()
        .check(CodeCheck(U("CODCIG"), 10, false, true))
        .check(DescriptionCheck(U("DESCIG"), U("del CIG")));

    // The register's tables, kept from the payment-table forms.
    Module& reg = DeclareModule(U("creditors"), 1);
    reg.entity(kPkGestSpeseMand, U("CFVersamenti"), U("CFVERSAMENTI"))
        .generatedKey()
        .check(CodeCheck(U("CODVERS"), 10, false, true))
        .check(DescriptionCheck(U("DESVERS"), U("del codice di versamento")));
    // The one entity here whose code may be left out: up to 9 digits, or NULL when blank. The
    // description stays compulsory.
    reg.entity(kPkGestSpeseMand, U("CFAllegPag"), U("CFALLEGPAG"))
        .generatedKey()
        .ins({ U("DESALLEG"), U("CODALLEG") })
        .upd({ U("DESALLEG"), U("CODALLEG") })
        .check(CodeCheck(U("CODALLEG"), 9, true, false))
        .check(DescriptionCheck(U("DESALLEG"), U("dell'allegato")));

    // Each table is filled only while it is empty, so running the demo again neither duplicates
    // rows nor mixes them with existing ones.
    m.demo([](DemoContext& d) {
        SqlRunner& sql = d.sql();
        if (!sql.exists(U("SELECT 1 FROM CFCUP"))) {
            const struct { const char* code; const char* des; } cups[] = {
                {"B61H19000010004", "Ristrutturazione della scuola elementare"},
                {"B67H20000230005", "Rifacimento dell'illuminazione pubblica"}};
            for (const auto& c : cups)
                d.insert(U("CFCUP"), {{U("IDCUP"), d.nextId(U("CFCUP"))}, {U("CODCUP"), U(c.code)}, {U("DESCUP"), U(c.des)}});
        }
        if (!sql.exists(U("SELECT 1 FROM CFCIG"))) {
            const struct { const char* code; const char* des; } cigs[] = {
                {"Z1A2B3C4D5", "Fornitura di cancelleria"}, {"8123456ABC", "Servizio di refezione scolastica"}};
            for (const auto& c : cigs)
                d.insert(U("CFCIG"), {{U("IDCIG"), d.nextId(U("CFCIG"))}, {U("CODCIG"), U(c.code)}, {U("DESCIG"), U(c.des)}});
        }
        if (!sql.exists(U("SELECT 1 FROM CFVERSAMENTI"))) {
            const struct { const char* code; const char* des; } codes[] = {
                {"F24EP", "Versamento con modello F24 enti pubblici‡Einzahlung mit Vordruck F24 öffentliche Körperschaften"},
                {"TESUNICA", "Girofondo in tesoreria unica‡Überweisung an die Einheitsschatzkammer"}};
            for (const auto& c : codes)
                d.insert(U("CFVERSAMENTI"), {{U("IDVERS"), d.nextId(U("CFVERSAMENTI"))}, {U("CODVERS"), U(c.code)}, {U("DESVERS"), U(c.des)}});
        }
        // One row has a code and two languages, the other no code and one language, so both
        // permitted shapes are present.
        if (!sql.exists(U("SELECT 1 FROM CFALLEGPAG"))) {
            d.insert(U("CFALLEGPAG"), {{U("IDALLEGPAG"), d.nextId(U("CFALLEGPAG"))}, {U("CODALLEG"), U("1")},
                                       {U("DESALLEG"), U("Fattura‡Rechnung")}});
            d.insert(U("CFALLEGPAG"), {{U("IDALLEGPAG"), d.nextId(U("CFALLEGPAG"))}, {U("DESALLEG"), U("Nota spese")}});
        }
    });
}

} // namespace

void RegisterMovementsDatabase()
{
    static std::once_flag once;
    // Concurrent callers wait here until the first has finished. If a declaration throws, the flag
    // stays unset and the next call runs the whole block again.
    std::call_once(once, [] {
        RegisterCreditorsDatabase();
        RegisterBudgetStructureDatabase();
        Module& m = DeclareModule(QStringLiteral("movements"), 1);
        Declare(m);
        movements::DeclareActs(m);
        movements::DeclareDraftTemplates(m);
        movements::DeclareCoverage(m);
        movements::DeclareHeaderVariations(m);
        movements::DeclareCentreChange(m);
        movements::DeclareDestinationTotals(m);
    });
}

} // namespace corvan::db
