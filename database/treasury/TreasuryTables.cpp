// The two tables of payment types that the treasury keeps beside the body's own (CFTIPIPAGAMENTO):
// those the treasurer knows (CTMODPAG) and those of the electronic order flow (CTTIPIPAGINF). Both
// have a numeric code and a description in the body's languages, and both code the body's payment
// types onto theirs (CTCODTIPIPAG, CTCODIFICAPAGINF); a payment type of the body is coded onto one
// type of each table at most, so that an order always says one way of paying.

#include "database/treasury/TreasuryTables.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Session.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

constexpr const char* kPackage = "PkGestServTes";

// One table of payment types and its coding of the body's payment types.
struct CodingTable {
    const char* table;        // CTMODPAG
    const char* entity;       // CTModPag
    const char* code;         // CODTIPPAGTES
    const char* description;  // DESMODPAG
    const char* shownAs;      // DESTIPOPAGTES: the joined description in the form's view
    const char* indicator;    // the short indicator of the way of paying (INDPAG), empty for none
    const char* view;         // VWFRMCTMODPAG
    const char* links;        // CTCODTIPIPAG
    const char* linkEntity;   // CTCodTipiPag
    const char* linksView;    // VWFRMCTCODTIPIPAG
    const char* what;         // "tipo di pagamento di tesoreria", for the messages
};

const CodingTable kTreasuryTypes{"CTMODPAG", "CTModPag", "CODTIPPAGTES", "DESMODPAG", "DESTIPOPAGTES", "INDPAG",
                                 "VWFRMCTMODPAG", "CTCODTIPIPAG", "CTCodTipiPag", "VWFRMCTCODTIPIPAG",
                                 "tipo di pagamento di tesoreria"};
const CodingTable kFlowTypes{"CTTIPIPAGINF", "CTTipiPagInf", "IDTIPOPAGINF", "DESPAGINF", "DESTIPOPAGINF", "",
                             "VWFRMCTTIPIPAGINF", "CTCODIFICAPAGINF", "CTCodificaPagInf", "VWFRMCTCODIFICAPAGINF",
                             "tipo di pagamento degli ordinativi"};

void Declare(Module& m, const CodingTable& k)
{
    const QString code = S(k.code);
    Table& types = m.table(S(k.table)).integer(code, Required).text(S(k.description), 255, Required | MultiLang);
    if (*k.indicator)
        types.text(S(k.indicator), 2);
    types.primaryKey({code}).lockStamp(S("CODSES"));
    m.table(S(k.links))
        .integer(code, Required)
        .integer(S("IDTIPOPAG"), Required)
        .references(code, S(k.table))
        .references(S("IDTIPOPAG"), S("CFTIPIPAGAMENTO"))
        .primaryKey({code, S("IDTIPOPAG")})
        .index({S("IDTIPOPAG")}, true)
        .lockStamp(S("CODSES"));

    QString columns = S("t.%1 AS ID, t.%1, ").arg(code) + MlAs(S(k.description), S("t"), S(k.shownAs));
    if (*k.indicator)
        columns += S(", t.") + S(k.indicator);
    m.view(S(k.view), S("SELECT ") + columns + S(", t.CODSES, t.TMSLOCK FROM %1 t").arg(S(k.table)));
    m.view(S(k.linksView), S("SELECT c.%1, c.IDTIPOPAG, ").arg(code) + MlAs(S("DESTIPOPAG"), S("p")) +
                               S(" FROM %1 c JOIN CFTIPIPAGAMENTO p ON p.IDTIPOPAG = c.IDTIPOPAG").arg(S(k.links)));

    const QString what = S(k.what);
    const QString links = S(k.links);
    m.entity(S(kPackage), S(k.entity), S(k.table)).check([code, what, links](EntityWrite& w) {
        const QVariant value = w.value(code);
        if (w.op() != EntityOp::Delete && (value.toLongLong() < 1 || value.toLongLong() > 9999))
            w.refuse(S("Il codice del %1 deve essere un numero da 1 a 9999").arg(what));
        if (w.op() == EntityOp::Insert && w.sql().exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(w.table().name(), code), {value}))
            w.refuse(S("Esiste già un %1 con il codice %2").arg(what, value.toString()));
        if (w.op() == EntityOp::Delete && w.sql().exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(links, code), {value}))
            w.refuse(S("Il %1 %2 ha tipi di pagamento collegati: eliminarli prima di cancellarlo").arg(what, value.toString()));
    });
    const QString master = S(k.table);
    m.entity(S(kPackage), S(k.linkEntity), links)
        .check([code, what, links, master](EntityWrite& w) {
            if (w.op() != EntityOp::Insert)
                return;
            // a coding is added while its type is locked, as it is changed and removed
            RequireHeldLock(w.sql(), master, {w.value(code)}, w.context().sessionCode(),
                            S("Il %1 %2 non esiste più: aggiornare i dati").arg(what, QStringLiteral("%1")));
            const QVariant held = w.sql().scalar(S("SELECT %1 FROM %2 WHERE IDTIPOPAG = ?").arg(code, links), {w.value(S("IDTIPOPAG"))});
            if (held.isNull())
                return;
            if (held.toLongLong() == w.value(code).toLongLong())
                w.refuse(S("Il tipo di pagamento %1 è già collegato a questo %2").arg(w.text(S("IDTIPOPAG")), what));
            w.refuse(S("Il tipo di pagamento %1 è già collegato al %2 %3").arg(w.text(S("IDTIPOPAG")), what, held.toString()));
        })
        .guardedBy(master);
}

void Demo(DemoContext& d)
{
    SqlRunner& sql = d.sql();
    if (!sql.exists(S("SELECT 1 FROM CTMODPAG"))) {
        const struct { int code; const char* des; const char* ind; int linked; } types[] = {
            {1, "Bonifico bancario‡Banküberweisung", "BB", 1},
            {2, "Versamento su conto corrente postale‡Einzahlung auf Postkonto", "CP", 2},
            {3, "Pagamento per cassa‡Barzahlung", "CA", 4},
            {4, "Assegno circolare‡Zirkularscheck", "AC", 0},
            {5, "Modello F24 enti pubblici‡Vordruck F24 öffentliche Körperschaften", "F2", 0}};
        for (const auto& t : types) {
            d.insert(S("CTMODPAG"), {{S("CODTIPPAGTES"), t.code}, {S("DESMODPAG"), S(t.des)}, {S("INDPAG"), S(t.ind)}});
            if (t.linked && sql.exists(S("SELECT 1 FROM CFTIPIPAGAMENTO WHERE IDTIPOPAG = ?"), {t.linked}))
                d.insert(S("CTCODTIPIPAG"), {{S("CODTIPPAGTES"), t.code}, {S("IDTIPOPAG"), t.linked}});
        }
    }
    if (!sql.exists(S("SELECT 1 FROM CTTIPIPAGINF"))) {
        // the ways of paying of the flow's standard, in its own words
        const struct { int code; const char* des; int linked; } types[] = {
            {1, "CASSA", 4}, {2, "BONIFICO BANCARIO E POSTALE", 1}, {3, "SEPA CREDIT TRANSFER", 0},
            {4, "ACCREDITO CONTO CORRENTE POSTALE", 2}, {5, "ASSEGNO CIRCOLARE", 0}, {6, "F24EP", 0},
            {7, "REGOLARIZZAZIONE", 0}, {8, "COMPENSAZIONE", 5}};
        for (const auto& t : types) {
            d.insert(S("CTTIPIPAGINF"), {{S("IDTIPOPAGINF"), t.code}, {S("DESPAGINF"), S(t.des)}});
            if (t.linked && sql.exists(S("SELECT 1 FROM CFTIPIPAGAMENTO WHERE IDTIPOPAG = ?"), {t.linked}))
                d.insert(S("CTCODIFICAPAGINF"), {{S("IDTIPOPAGINF"), t.code}, {S("IDTIPOPAG"), t.linked}});
        }
    }
}

} // namespace

namespace treasury {

void DeclarePaymentCodings(Module& m)
{
    Declare(m, kTreasuryTypes);
    Declare(m, kFlowTypes);
    m.demo(Demo);
}

} // namespace treasury

void DeclareTreasuryTables(Module& m)
{
    treasury::DeclarePaymentCodings(m);
    treasury::DeclareTranscoding(m);
}

} // namespace corvan::db
