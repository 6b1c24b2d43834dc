/*
 * Declares the tables, entities and functions of the loans module, and holds the rules that writes
 * to lenders, loans and instalments must pass. The three Check functions are attached to their
 * entities at registration. Each one looks at the operation first, then tests the values it is
 * given against the stored rows. Deleting a loan or an instalment also clears its dependent rows,
 * once no payment order is found on them. Registration runs once per process and in a fixed order,
 * because later declarations look up or build on earlier ones.
 */
#include "database/loans/LoansDatabase.h"

#include <QDate>

#include "database/creditors/CreditorsDatabase.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/loans/LoanCalls.h"
#include "database/movements/MovementsDatabase.h"

#include <mutex>

namespace corvan::db {

namespace {

// The literals hold accented letters such as "è", so they have to be read as UTF-8.
QString S(const char* s) { return QString::fromUtf8(s); }

// Of an imported loan what the lender's file gives stays as the file gave it.
void KeepImportedFields(EntityWrite& w)
{
    if (w.op() != EntityOp::Update)
        return;
    // The flag and the old values come from the stored row, not from the write. Column order
    // matters: 0 is the flag, 1 to 4 match the names in kept, and 5 is the rate.
    const auto row = w.sql().firstRow(S("SELECT FLIMPORT, IDENTEMUTUANTE, DTACONCESSIONE, DTAINIZIO, NUMDURATA, PERCSAGGIO FROM MUANAGRMUTUI "
                                        "WHERE POSIZIONE = ?"),
                                      {w.value(S("POSIZIONE"))});
    if (!row || row->at(0).toString() != QLatin1String("S"))
        return;
    const char* kept[] = {"IDENTEMUTUANTE", "DTACONCESSIONE", "DTAINIZIO", "NUMDURATA"};
    for (int i = 0; i < 4; ++i) {
        // Index i in kept is column i + 1 of the row, so NUMDURATA, at 3, is compared with column
        // 4. Setting a null field or emptying a filled one counts as a change; two nulls are
        // equal.
        const QVariant stored = row->at(i + 1), given = w.value(S(kept[i]));
        if (stored.isNull() != given.isNull() || (!stored.isNull() && stored.toString() != given.toString()))
            w.refuse(S("La posizione %1 è stata importata: ente mutuante, date, durata e saggio si cambiano solo dopo lo sblocco.")
                         .arg(w.text(S("POSIZIONE"))));
    }
    const QVariant rate = w.value(S("PERCSAGGIO"));
    // The rate is compared to four decimals, so a different spelling or floating-point noise is no
    // change: 3.5 and 3.50 both give 35000, while 3.5001 gives 35001 and is refused.
    if (rate.isNull() != row->at(5).isNull() || (!rate.isNull() && qRound64(rate.toDouble() * 10000) != qRound64(row->at(5).toDouble() * 10000)))
        w.refuse(S("La posizione %1 è stata importata: ente mutuante, date, durata e saggio si cambiano solo dopo lo sblocco.")
                     .arg(w.text(S("POSIZIONE"))));
}

// A delete is judged only by the orders already made. Inserts and updates go through the value
// ranges, where a null rate, duration or capital passes.
void CheckLoan(EntityWrite& w)
{
    if (w.op() == EntityOp::Delete) {
        const QVariant pos = w.value(S("POSIZIONE"));
        // Both tables are searched because the capital quota's order sits on the plan row and the
        // interest quota's on its assignment rows. This must come before the deletes below, which
        // would remove the very rows it looks for.
        if (w.sql().exists(S("SELECT 1 FROM MUPIANIAMMORT WHERE POSIZIONE = ? AND IDMANDQUOTACAPIT IS NOT NULL "
                             "UNION ALL SELECT 1 FROM MUMANDMUTUI WHERE POSIZIONE = ? AND IDMANDQUOTAINTER IS NOT NULL"),
                           {pos, pos}))
            w.refuse(S("La posizione %1 ha rate già pagate con mandato: non si può cancellare.").arg(pos.toString()));
        // the plan and its interest assignments go with the loan
        w.sql().exec(S("DELETE FROM MUMANDMUTUI WHERE POSIZIONE = ?"), {pos});
        w.sql().exec(S("DELETE FROM MUPIANIAMMORT WHERE POSIZIONE = ?"), {pos});
        return;
    }
    const QVariant rate = w.value(S("PERCSAGGIO"));
    if (!rate.isNull() && (rate.toDouble() < 0 || rate.toDouble() > 100))
        w.refuse(S("Il saggio deve essere compreso fra 0 e 100."));
    const QVariant years = w.value(S("NUMDURATA"));
    if (!years.isNull() && (years.toLongLong() < 1 || years.toLongLong() > 99))
        w.refuse(S("La durata in anni deve essere compresa fra 1 e 99."));
    // Amounts are whole cents: the demo loan's 2000000 is 20,000.00.
    const QVariant capital = w.value(S("IMPCAPITALENOM"));
    if (!capital.isNull() && capital.toLongLong() <= 0)
        w.refuse(S("Il capitale del mutuo deve essere maggiore di zero."));
    // Keeps the first ten characters, which drops a time part, then tries the ISO form and after
    // it dd/MM/yyyy. Text in neither form gives an invalid date.
    const auto day = [&w](const char* column) {
        const QString t = w.text(S(column)).left(10);
        const QDate iso = QDate::fromString(t, Qt::ISODate);
        return iso.isValid() ? iso : QDate::fromString(t, S("dd/MM/yyyy"));
    };
    const QDate granted = day("DTACONCESSIONE"), start = day("DTAINIZIO");
    // Compared only when both dates could be read; a start on the day of the grant is accepted.
    if (granted.isValid() && start.isValid() && start < granted)
        w.refuse(S("L'inizio dell'ammortamento non può precedere la data di concessione."));
    if (w.op() == EntityOp::Insert) {
        // A position made only of blanks counts as empty.
        const QString pos = w.text(S("POSIZIONE")).trimmed();
        if (pos.isEmpty())
            w.refuse(S("La posizione è obbligatoria."));
        if (w.sql().exists(S("SELECT 1 FROM MUANAGRMUTUI WHERE POSIZIONE = ?"), {pos}))
            w.refuse(S("La posizione %1 esiste già.").arg(pos));
    }
    KeepImportedFields(w);
}

void CheckLender(EntityWrite& w)
{
    if (w.op() == EntityOp::Delete) {
        if (w.sql().exists(S("SELECT 1 FROM MUANAGRMUTUI WHERE IDENTEMUTUANTE = ?"), {w.value(S("IDENTEMUTUANTE"))}))
            w.refuse(S("L'ente mutuante è indicato da mutui del registro: non si può cancellare."));
        return;
    }
    // Runs on updates too, so a lender whose creditor is no longer active can't be changed without
    // naming an active one. A null FLCREDDEB is read as 'C' and passes; a null IDCREDDEB matches
    // no row and is refused.
    if (!w.sql().exists(S("SELECT 1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = ? AND COALESCE(FLCREDDEB, 'C') <> 'D' AND INDATTIVO = 'S'"),
                        {w.value(S("IDCREDDEB"))}))
        w.refuse(S("Il creditore %1 non è un creditore attivo.").arg(w.text(S("IDCREDDEB"))));
}

// An instalment of the plan: its number at least 1, its amounts not below zero.
void CheckInstalment(EntityWrite& w)
{
    if (w.op() == EntityOp::Delete) {
        const QVariantList key{w.value(S("POSIZIONE")), w.value(S("NUMRATA"))};
        // The key is bound twice, once for each half of the union.
        if (w.sql().exists(S("SELECT 1 FROM MUPIANIAMMORT WHERE POSIZIONE = ? AND NUMRATA = ? AND IDMANDQUOTACAPIT IS NOT NULL "
                             "UNION ALL SELECT 1 FROM MUMANDMUTUI WHERE POSIZIONE = ? AND NUMRATA = ? AND IDMANDQUOTAINTER IS NOT NULL"),
                           key + key))
            w.refuse(S("La rata %1 ha già un mandato: non si può cancellare.").arg(w.text(S("NUMRATA"))));
        w.sql().exec(S("DELETE FROM MUMANDMUTUI WHERE POSIZIONE = ? AND NUMRATA = ?"), key);
        return;
    }
    // A null number reads as 0 and is refused here as well.
    if (w.value(S("NUMRATA")).toLongLong() < 1)
        w.refuse(S("Il numero della rata deve essere almeno 1."));
    if (w.op() == EntityOp::Insert && !w.sql().exists(S("SELECT 1 FROM MUANAGRMUTUI WHERE POSIZIONE = ?"), {w.value(S("POSIZIONE"))}))
        w.refuse(S("La posizione %1 non esiste.").arg(w.text(S("POSIZIONE"))));
    if (w.op() == EntityOp::Insert && w.sql().exists(S("SELECT 1 FROM MUPIANIAMMORT WHERE POSIZIONE = ? AND NUMRATA = ?"),
                                                     {w.value(S("POSIZIONE")), w.value(S("NUMRATA"))}))
        w.refuse(S("La rata %1 esiste già.").arg(w.text(S("NUMRATA"))));
    // The residual debt, IMPDEBITORES, is exempt from the test; only the capital and interest
    // quotas are held to zero or more, and a null quota reads as 0.
    for (const char* c : {"IMPQUOTACAPIT", "IMPQUOTAINTER", "IMPDEBITORES"})
        if (w.value(S(c)).toLongLong() < 0 && QLatin1String(c) != QLatin1String("IMPDEBITORES"))
            w.refuse(S("Le quote della rata non possono essere negative."));
}

} // namespace

void RegisterLoansDatabase()
{
    static std::once_flag once;
    // Later calls return at once, and concurrent callers wait for the first to finish. Nothing
    // called inside may call RegisterLoansDatabase again, since it would wait on itself.
    std::call_once(once, [] {
        RegisterEngineDatabase();
        // a lender is paid through its creditor record
        RegisterCreditorsDatabase();
        Module& m = DeclareModule(S("loans"), 2);
        // The lenders, each paid through its creditor record.
        Columns(m.table(S("MUENTIMUTUANTI")), S("*IDENTEMUTUANTE:i DESENTEMUTUANTE:m255 IDCREDDEB:i"))
            .lockStamp(S("CODSES"));
        // The table is looked up by name and dereferenced, so it must already be declared.
        DeclareTableSequence(*FindTable(S("MUENTIMUTUANTI")), S("IDENTEMUTUANTE"));
        // FLIMPORT: "S" when the loan came from the lender's file, whose fields it then keeps.
        Columns(m.table(loans::kLoans), S("*POSIZIONE:t20 IDENTEMUTUANTE:i DTACONCESSIONE:d DESTIPOOPERA:m255 IMPCAPITALENOM:a "
                                          "DTAINIZIO:d NUMDURATA:i"))
            .rate(S("PERCSAGGIO"))
            .flag(S("FLIMPORT"))
            .lockStamp(S("CODSES"))
            .index({S("IDENTEMUTUANTE")})
            .references(S("IDENTEMUTUANTE"), S("MUENTIMUTUANTI"));
        // One row per instalment; the capital quota's chapter, commitment, order, cost centre and
        // destination of use are the row's own.
        Columns(m.table(loans::kPlan), S("*POSIZIONE:t20 *NUMRATA:i DTASCADRATA:d IMPDEBITORES:a IMPQUOTACAPIT:a IMPQUOTAINTER:a "
                                         "IDCAPQUOTACAPIT:i IDIMPQUOTACAPIT:i IDMANDQUOTACAPIT:i CODCDCQUOTACAPIT:t9 IDDESTUSOQUCAPIT:i"))
            .lockStamp(S("CODSES"))
            .index({S("IDCAPQUOTACAPIT")})
            .index({S("DTASCADRATA")});
        // The interest quota paid in parts, each from its chapter.
        Columns(m.table(loans::kInterest), S("*IDMANDMUTUO:i POSIZIONE:t20 NUMRATA:i IDCAPQUOTAINTER:i IDIMPQUOTAINTER:i IDMANDQUOTAINTER:i "
                                             "CODCDCQUOTAINTER:t9 IDDESTUSOQUINTER:i IMPCAPQUOTAINTER:a"))
            .lockStamp(S("CODSES"))
            .index({S("POSIZIONE"), S("NUMRATA")})
            .index({S("IDCAPQUOTAINTER")});
        DeclareTableSequence(*FindTable(loans::kInterest), S("IDMANDMUTUO"));

        m.entity(loans::kPackage, S("MUEntiMutuanti"), S("MUENTIMUTUANTI"))
            .generatedKey()
            .ins({S("DESENTEMUTUANTE"), S("IDCREDDEB")})
            .check(CheckLender);
        CheckDeclared<sf::fnMUEntiMutuantiIns, sf::fnMUEntiMutuantiUpd, sf::fnMUEntiMutuantiDel,
            sf::fnMUEntiMutuantiRLkDph, sf::fnMUEntiMutuantiRls>();
        // FLIMPORT is not among the insert's values, so a typed loan can't mark itself as imported
        // this way.
        m.entity(loans::kPackage, S("MUAnagrMutui"), loans::kLoans)
            .ins({S("POSIZIONE"), S("IDENTEMUTUANTE"), S("DTACONCESSIONE"), S("DESTIPOOPERA"), S("IMPCAPITALENOM"), S("DTAINIZIO"),
                  S("NUMDURATA"), S("PERCSAGGIO")})
            .check(CheckLoan);
        CheckDeclared<sf::fnMUAnagrMutuiRLkDph, sf::fnMUAnagrMutuiRls>();
        // The insert takes no chapter, commitment or order; the demo assigns chapter and
        // commitment afterwards through fnMUPianiAmmortQCUpd, holding the loan's lock.
        m.entity(loans::kPackage, S("MUPianiAmmort"), loans::kPlan)
            .ins({S("POSIZIONE"), S("NUMRATA"), S("DTASCADRATA"), S("IMPDEBITORES"), S("IMPQUOTACAPIT"), S("IMPQUOTAINTER")})
            .guardedBy(loans::kLoans)
            .check(CheckInstalment);

        loans::RegisterPlanFunctions();
        loans::RegisterImportFunctions(m);
        loans::RegisterOrderFunctions(m);
        loans::RegisterBulkFunctions();
        loans::RegisterPrintFunctions(m);
        loans::DeclareLoansDemo(m);
        // the quotas' commitments come after the expenditure's own, in the order the program builds them
        RegisterMovementsDatabase();
        RegisterExpenditureDatabase();
        // Declared as a separate module, loans_demo, so that it can follow the expenditure
        // although loans comes earlier. It does nothing when the commitments table, their insert
        // function or the typed loan is absent.
        loans::DeclareLoansQuotasDemo();
    });
}

} // namespace corvan::db
