/*
 * Declares the tables, views and write rules for print signatures, the document kinds they can
 * sign and the links between the two, and fills in the kinds. RegisterPrintDatabase registers the
 * engine, declares the module and hands it to DeclareFirme, then attaches the demo data. The check
 * callbacks run on entity writes and keep links pointing at existing rows. InsertFirmeKinds is
 * shared by LoadFirmeKinds and the demo data, and both call it only when CFDESCRATTI is empty.
 */
#include "database/print/FirmeDatabase.h"

#include "database/engine/Database.h"

#include <mutex>

namespace corvan::db {

namespace {

const QString S(const char* s) { return QString::fromUtf8(s); }

void DeclareFirme(Module& m)
{
    // TITOLO is declared once, yet the views below also select TITOLO__1 to TITOLO__3; those
    // language columns depend on MultiLang.
    m.table(S("CFFIRME"))
        .integer(S("IDFIRMA"), Required)
        .text(S("TITOLO"), 143, MultiLang)
        .text(S("NOME"), 35)
        .text(S("COGNOME"), 35)
        .date(S("DATAINIZIO"), Required)
        .date(S("DATAFINE"), Required)
        .text(S("FIRMA"), 55)
        .integer(S("RUOLO"), Required)
        .primaryKey({S("IDFIRMA")})
        .lockStamp();
    m.table(S("CFDESCRATTI"))
        .integer(S("IDDESCRATTO"), Required)
        .text(S("DESCRATTO"), 35, Required)
        .text(S("DESESTESA"), 100)
        .primaryKey({S("IDDESCRATTO")})
        .lockStamp();
    // Joins one signature to one document kind. The index serves the searches by IDFIRMA, such as
    // the one that removes a deleted signature's links.
    m.table(S("CFFIRMEATTI"))
        .integer(S("IDFIRMEATTI"), Required)
        .integer(S("IDFIRMA"), Required)
        .integer(S("IDDESCRATTO"), Required)
        .primaryKey({S("IDFIRMEATTI")})
        .index({S("IDFIRMA")})
        .lockStamp();

    m.view(S("VWFRMCFFIRME"), S("SELECT f.IDFIRMA, f.TITOLO, f.TITOLO__1, f.TITOLO__2, f.TITOLO__3, f.NOME, f.COGNOME, "
                                "f.DATAINIZIO, f.DATAFINE, f.FIRMA, f.RUOLO, f.TMSLOCK FROM CFFIRME f"));
    // The LEFT JOIN keeps a link whose kind is missing, with null descriptions, whereas the inner
    // joins of VWFIRME leave such a link out.
    m.view(S("VWFRMCFFIRMEATTI"), S("SELECT a.IDFIRMEATTI, a.IDFIRMA, a.IDDESCRATTO, d.DESCRATTO, d.DESESTESA, a.TMSLOCK "
                                    "FROM CFFIRMEATTI a LEFT JOIN CFDESCRATTI d ON d.IDDESCRATTO = a.IDDESCRATTO"));
    // What the prints read: one row per signature and document kind.
    m.view(S("VWFIRME"), S("SELECT a.IDFIRMEATTI, f.IDFIRMA, d.DESCRATTO, d.DESESTESA, f.DATAINIZIO, f.DATAFINE, f.RUOLO, "
                           "f.FIRMA, f.TITOLO, f.TITOLO AS TITOLO__0, f.TITOLO__1, f.TITOLO__2, f.TITOLO__3 "
                           "FROM CFFIRMEATTI a JOIN CFFIRME f ON f.IDFIRMA = a.IDFIRMA "
                           "JOIN CFDESCRATTI d ON d.IDDESCRATTO = a.IDDESCRATTO"));

    // IDFIRMA is absent from the insert list because the key is generated. The date rule in the
    // check refuses a start after the end, so a signature valid for a single day is accepted.
    m.entity(S("PkGestServ"), S("CFFirme"), S("CFFIRME"))
        .generatedKey()
        .ins({S("TITOLO"), S("NOME"), S("COGNOME"), S("DATAINIZIO"), S("DATAFINE"), S("FIRMA"), S("RUOLO")})
        .check([](EntityWrite& w) {
            // A delete leaves before the role and date rules, which judge values about to be
            // stored.
            if (w.op() == EntityOp::Delete) {
                // the links of a signature go with it
                w.sql().exec(S("DELETE FROM CFFIRMEATTI WHERE IDFIRMA = ?"), {w.value(S("IDFIRMA"))});
                return;
            }
            // A missing or non-numeric RUOLO converts to 0 and is refused along with other values
            // outside 1 and 2.
            const qint64 role = w.value(S("RUOLO")).toLongLong();
            if (role != 1 && role != 2)
                w.refuse(S("La posizione di stampa deve essere Sinistra (1) o Destra (2)"));
            // ISO texts compare as dates
            if (w.text(S("DATAINIZIO")) > w.text(S("DATAFINE")))
                w.refuse(S("La data di inizio validit\u00e0 non pu\u00f2 seguire la data di fine"));
        });
    m.entity(S("PkGestServ"), S("CFFirmeAtti"), S("CFFIRMEATTI"))
        .generatedKey()
        .ins({S("IDFIRMA"), S("IDDESCRATTO")})
        .upd({S("IDFIRMA"), S("IDDESCRATTO")})
        .check([](EntityWrite& w) {
            if (w.op() == EntityOp::Delete)
                return;
            // A null IDFIRMA equals no row in SQL, so the count is 0 and the write is refused too.
            // The same holds for IDDESCRATTO below.
            if (w.sql().scalar(S("SELECT COUNT(*) FROM CFFIRME WHERE IDFIRMA = ?"), {w.value(S("IDFIRMA"))}).toLongLong() == 0)
                w.refuse(S("Firma inesistente"));
            if (w.sql().scalar(S("SELECT COUNT(*) FROM CFDESCRATTI WHERE IDDESCRATTO = ?"), {w.value(S("IDDESCRATTO"))}).toLongLong() == 0)
                w.refuse(S("Tipo di documento inesistente"));
            // The arguments must stay in the order of the placeholders, which is why the link's
            // own id is appended last, together with its condition.
            QVariantList args{w.value(S("IDFIRMA")), w.value(S("IDDESCRATTO"))};
            QString sql = S("SELECT COUNT(*) FROM CFFIRMEATTI WHERE IDFIRMA = ? AND IDDESCRATTO = ?");
            // On update the stored row must not count as its own duplicate. If link 7 joins
            // signature 3 to kind 2 and is saved unchanged, the count without this condition would
            // be 1 and the save refused.
            if (w.op() == EntityOp::Update) {
                sql += S(" AND IDFIRMEATTI <> ?");
                args << w.value(S("IDFIRMEATTI"));
            }
            if (w.sql().scalar(sql, args).toLongLong() > 0)
                w.refuse(S("Il documento \u00e8 gi\u00e0 collegato a questa firma"));
        });
}

} // namespace

namespace {
// The ids run from 1 to 6 in list order, so the table must be empty. Add a new kind at the end,
// since inserting one earlier shifts the ids after it in newly filled databases. A database that
// already has kinds will not receive the addition, because both callers skip a filled table.
void InsertFirmeKinds(DemoContext& d)
{
    const char* kinds[][2] = {{FirmeKindDistMand, "Distinta dei mandati"}, {FirmeKindDistRev, "Distinta delle reversali"},
                              {FirmeKindMandati, "Mandati di pagamento"}, {FirmeKindReversali, "Reversali di incasso"},
                              {FirmeKindOrdine, "Ordini di acquisto"},
                              {FirmeKindLetteraCert, "Lettere di certificazione delle ritenute"}};
    int id = 1;
    for (const auto& k : kinds)
        d.insert(S("CFDESCRATTI"), {{S("IDDESCRATTO"), id++}, {S("DESCRATTO"), S(k[0])}, {S("DESESTESA"), S(k[1])}});
}
} // namespace

// Fills the kinds through the given connection and adds no demo signature; DemoContext serves here
// just for its insert. A single existing row is enough to leave the table untouched.
void LoadFirmeKinds(QSqlDatabase db)
{
    SqlRunner sql(db);
    if (sql.scalar(S("SELECT COUNT(*) FROM CFDESCRATTI")).toLongLong() > 0)
        return;
    DemoContext d(sql, DemoOptions{});
    InsertFirmeKinds(d);
}

void RegisterPrintDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterEngineDatabase();
        Module& m = DeclareModule(S("print"), 1);
        DeclareFirme(m);
        // The kinds may already be present, for instance through LoadFirmeKinds, hence the count
        // before inserting them.
        m.demo([](DemoContext& d) {
            if (d.sql().scalar(S("SELECT COUNT(*) FROM CFDESCRATTI")).toLongLong() == 0)
                InsertFirmeKinds(d);
            // The id is kept because the link inserted below must refer to the same signature.
            const qint64 signature = d.nextId(S("CFFIRME"));
            d.insert(S("CFFIRME"), {{S("IDFIRMA"), signature}, {S("TITOLO"), QStringLiteral("Il Responsabile del Servizio Finanziario\u2021Der Verantwortliche des Finanzdienstes")},
                                    {S("NOME"), S("Maria")}, {S("COGNOME"), S("Bianchi")}, {S("DATAINIZIO"), S("01/01/2024")},
                                    {S("DATAFINE"), S("31/12/2030")}, {S("FIRMA"), S("Dott.ssa Maria Bianchi")}, {S("RUOLO"), 1}});
            // the letters of withholdings paid are signed by the head of the financial service
            const QVariant letters = d.sql().scalar(S("SELECT IDDESCRATTO FROM CFDESCRATTI WHERE DESCRATTO = ?"), {S(FirmeKindLetteraCert)});
            // A table filled beforehand may lack this kind; the signature then stays without a
            // link instead of getting one with a null IDDESCRATTO, a required column.
            if (!letters.isNull())
                d.insert(S("CFFIRMEATTI"), {{S("IDFIRMEATTI"), d.nextId(S("CFFIRMEATTI"))}, {S("IDFIRMA"), signature}, {S("IDDESCRATTO"), letters}});
        });
    });
}

} // namespace corvan::db
