/*
 * Puts a small, fixed set of commitments and invoices in the database and wraps the named package
 * calls that stage, generate, confirm and cancel liquidations and payment orders. A test runs fill
 * first, then edits the staged rows one by one or takes them all in with selectAll, then calls
 * generate, and ends with confirm or cancel. The staging rows in CFGENERALIQMAND and CFGENFATFIN
 * are kept per session, so two users can work on one commitment side by side. A session argument
 * of 0 stands for the body's own session. Amounts are stored as whole cents but passed to the
 * calls as text such as "600,00".
 */
#pragma once
// The movements a generation of liquidations and payment orders starts from, in 2026 (chapter 9701):
//     commitment 101 (n. 1 of 10/01/2026, act 7001): detail 1 of 1000,00 for `first` with two
//       invoices linked to it, 801 of 300,00 (link 901) and 802 of 200,00 (link 902); detail 2 of
//       500,00 for `second`, without invoices
//     commitment 102 (n. 2): detail 1 of 200,00 for `first`
// (`first` and `second` by the order of their names, which is the order the rows are generated in)
// no other movement, and a second session of the user ROSSI. The calls go as the wizards make them.

#include "database/engine/Session.h"
#include "database/expenditure/tests/MovementsDbFixture.h"

namespace corvan::db::testing {

class GenerationDb : public MovementsDb {
protected:
    static QString S(const char* s) { return QString::fromUtf8(s); }
    static inline const QString kImp = QStringLiteral("PkGestSpeseImp");
    static inline const QString kLiq = QStringLiteral("PkGestSpeseLiq");
    static inline const QString kIva = QStringLiteral("pkIVAFatt");
    // Falls after the commitments' date and within 2026. The calls take day/month/year, while the
    // rows below are inserted with ISO dates.
    static inline const QString kDate = QStringLiteral("20/03/2026");

    void SetUp() override
    {
        MovementsDb::SetUp();
        SqlRunner sql(body->connection());
        // A row goes before the one it refers to: invoice links first, details ahead of their
        // headers, commitments last.
        for (const char* t : {"CFFATFIN", "CFDETTMANDATI", "CFMANDATI", "CFDETTLIQUIDAZIONI", "CFLIQUIDAZIONI", "CFDETTIMPEGNI", "CFIMPEGNI"})
            sql.exec(S("DELETE FROM %1").arg(S(t)));
        sql.exec(S("INSERT INTO CFUTENTI (IDRUTENTE, IDRGRUTENTI, DESUTENTE, CODPWD, INDATTIVO, TIPUTENTE, FLMODPWD, FLINSAUT) "
                   "SELECT MAX(IDRUTENTE) + 1, 0, 'ROSSI', 'x', 'S', 'U', 'N', 'N' FROM CFUTENTI"));
        rossi = body->openSession(S("ROSSI"), S("PC-ROSSI"));
        // IDCREDDEB breaks ties between equal names, so `first` and `second` stay the same from
        // run to run. The trailing space is needed because LIMIT is appended directly.
        const QString byName = S("SELECT IDCREDDEB FROM CFANAGRCREDDEB WHERE DENOMINAZIONE IS NOT NULL ORDER BY DENOMINAZIONE, IDCREDDEB ");
        first = value(byName + S("LIMIT 1"));
        second = value(byName + S("LIMIT 1 OFFSET 1"));
        const QVariant cdr = codCdr.toLongLong();
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9701}, {S("ESER"), 2026}, {S("APP"), S("S")}, {S("CAP"), 9701}, {S("ART"), 1}});
        // Used here just to read an integer; the value is not an amount.
        const qint64 type = cents(S("SELECT MIN(IDTIPOATTO) FROM CFTIPIATTO"));
        // Act 7001 gets number 1 and 7002 number 2. The commitments use only 7001, so a test can
        // pass 7002 and see that the act changed.
        for (int act : {7001, 7002})
            insert(S("CFATTI"), {{S("IDATTO"), act}, {S("IDTIPOATTO"), type}, {S("NUMATTO"), act - 7000}, {S("DTAATTO"), S("2026-01-05")},
                                 {S("OGGETTO"), S("Atto %1").arg(act)}});
        insert(S("CFIMPEGNI"), {{S("IDIMP"), 101}, {S("ESER"), 2026}, {S("NUMIMP"), 1}, {S("DTAIMP"), S("2026-01-10")}, {S("IDCAPITOLO"), 9701},
                                {S("IDATTO"), 7001}, {S("IMPINI"), qint64(150000)}, {S("OGGETTO"), S("Fornitura")}, {S("CODCDR"), cdr}});
        insert(S("CFIMPEGNI"), {{S("IDIMP"), 102}, {S("ESER"), 2026}, {S("NUMIMP"), 2}, {S("DTAIMP"), S("2026-01-10")}, {S("IDCAPITOLO"), 9701},
                                {S("IDATTO"), 7001}, {S("IMPINI"), qint64(20000)}, {S("OGGETTO"), S("Servizio")}, {S("CODCDR"), cdr}});
        // Amounts in cents. The details must add up to their header: 100000 + 50000 = 150000 for
        // 101, and 20000 for 102.
        const struct {
            int imp, num;
            QString creditor;
            qint64 amount;
        } details[] = {{101, 1, first, 100000}, {101, 2, second, 50000}, {102, 1, first, 20000}};
        for (const auto& d : details)
            insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), d.imp}, {S("NUMDETTIMP"), d.num}, {S("IDCREDDEB"), d.creditor.toLongLong()},
                                        {S("IMPINI"), d.amount}, {S("CODCDR"), cdr}, {S("OGGETTO"), S("Dettaglio %1/%2").arg(d.imp).arg(d.num)}});
        // Each invoice is linked for its whole amount, which leaves 100000 - 30000 - 20000 = 50000
        // of detail 1 not covered by invoices. The tests count on that remainder.
        for (const auto& [invoice, link, amount] : {std::tuple{801, 901, qint64(30000)}, std::tuple{802, 902, qint64(20000)}}) {
            insert(S("CIFATTURE"), {{S("IDFATT"), invoice}, {S("ESER"), 2026}, {S("NUMPROT"), invoice - 800}, {S("IDCREDDEB"), first.toLongLong()},
                                    {S("NUMFAT"), S("F-%1").arg(invoice - 800)}, {S("DTAFAT"), S("2026-01-15")}, {S("IMPFATT"), amount}});
            insert(S("CFFATFIN"), {{S("IDFATFIN"), link}, {S("IDFATT"), invoice}, {S("IDIMP"), 101}, {S("NUMDETTIMP"), 1},
                                   {S("IDCREDDEB"), first.toLongLong()}, {S("IMPFIN"), amount}});
        }
    }

    // For calls that do not go through `call` and so carry the session code in their own
    // arguments, as those run on separate threads do.
    static QString ses(qint64 session) { return QString::number(session); }
    // Direct queries need the real session code, so 0 is resolved here before it is bound to
    // CODSES.
    qint64 own(qint64 session) const { return session ? session : body->sessionCode(); }

    // --- the staging of a commitment
    CallResult fill(int commitment = 101, qint64 session = 0)
    {
        return call(kImp, S("fnCFGeneraLiqMandIns"), {QString::number(commitment), kSes}, session);
    }
    QString sessionView(qint64 session = 0)
    {
        // Result values have the same positions as the arguments, so the "?" in second place comes
        // back as value(1). A refused call gives an empty string.
        const CallResult r = call(S("pkViewForm"), S("FnVwFrmCfGenLiqMand"), {kSes, S("?")}, session);
        return r.result == 1 ? r.values.value(1) : QString();
    }
    QString rowId(int num, qint64 session = 0, int commitment = 101)
    {
        // Looked up at each use rather than kept, because a confirmation empties the session's
        // staging rows and a later fill puts in others.
        return value(S("SELECT ID FROM CFGENERALIQMAND WHERE CODSES = ? AND IDIMP = ? AND NUMDETTIMP = ?"), {own(session), commitment, num});
    }
    // A staging column of a row, as the session's view gives it.
    QString row(const char* column, int num, qint64 session = 0)
    {
        // A placeholder cannot stand for a column name, so the name is written into the SQL text.
        // Amounts come back as plain cents, for example "100000", and NULL as "<null>".
        return value(S("SELECT %1 FROM CFGENERALIQMAND WHERE CODSES = ? AND IDIMP = 101 AND NUMDETTIMP = ?").arg(S(column)), {own(session), num});
    }
    CallResult rewrite(int num, const char* flag, const QString& amount, qint64 session = 0, const QString& act = S("7001"),
                       const QString& subject = S("Oggetto"))
    {
        // rowId is left on its default commitment, so this reaches only the rows of 101.
        return call(kImp, S("fnCFGeneraLiqMandUpd"), {rowId(num, session), S(flag), act, subject, amount, codCdr, kSes}, session);
    }
    CallResult detailInvoices(int num, const char* in, qint64 session = 0, int commitment = 101)
    {
        // The "N" goes with a commitment number; when the rows come from a liquidation, its id is
        // passed with "S" in this place.
        return call(kIva, S("fnCFGeneraFatFinDettImp"), {QString::number(commitment), QString::number(num), S("N"), S(in), kSes}, session);
    }
    QString invoiceRow(int invoice, qint64 session = 0)
    {
        // Session and invoice are enough to find the row, since the set-up gives each invoice a
        // single link.
        return value(S("SELECT IDGENFATFIN FROM CFGENFATFIN WHERE CODSES = ? AND IDFATT = ?"), {own(session), invoice});
    }
    CallResult invoiceAmount(int invoice, const QString& amount, qint64 session = 0)
    {
        return call(kIva, S("fnCFGeneraFatFinUpd"), {invoiceRow(invoice, session), amount, kSes}, session);
    }
    qint64 inGeneration(int invoice, qint64 session = 0)
    {
        return cents(S("SELECT IMPFIN FROM CFGENFATFIN WHERE CODSES = ? AND IDFATT = ?"), {own(session), invoice});
    }
    // Every row of the commitment taken in with all it has available, as ">>" does it.
    void selectAll(qint64 session = 0, int commitment = 101)
    {
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT NUMDETTIMP, DISPLIQMAND FROM CFGENERALIQMAND WHERE CODSES = ? AND IDIMP = ? ORDER BY NUMDETTIMP"),
                                 {own(session), commitment});
        // The rows are copied out first, so that the updates below do not change the table while
        // it is still being read.
        std::vector<std::pair<int, qint64>> rows;
        while (q.next())
            rows.emplace_back(q.value(0).toInt(), q.value(1).toLongLong());
        for (const auto& [num, available] : rows) {
            // The invoices must be in before the amount is written: detail 1 has 1000,00
            // available, but only 500,00 of it without invoices. A failed ASSERT leaves this
            // method only, and the calling test goes on.
            ASSERT_EQ(detailInvoices(num, "S", session, commitment).result, 1);
            const QString id = value(S("SELECT ID FROM CFGENERALIQMAND WHERE CODSES = ? AND IDIMP = ? AND NUMDETTIMP = ?"),
                                     {own(session), commitment, num});
            const CallResult r = call(kImp, S("fnCFGeneraLiqMandUpd"),
                                      {id, S("S"), S("7001"), S("Oggetto"), Amount::fromCents(available).toWireText(), codCdr, kSes}, session);
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        }
    }

    // --- generation from a commitment
    CallResult generate(bool distinct, const char* kind, qint64 session = 0, int commitment = 101, const QString& date = kDate)
    {
        const QString id = QString::number(commitment);
        // The two calls take their last arguments in opposite order: session then kind here, kind
        // then session for the single one.
        return distinct ? call(kImp, S("FnCfGenLiqMandDistinti"), {id, date, kSes, S(kind)}, session)
                        : call(kImp, S("FnCfGenLiqMandUnici"), {id, date, S(kind), kSes}, session);
    }
    CallResult confirm(bool distinct, const char* kind, qint64 session = 0, int commitment = 101, const char* stamp = "E",
                       const char* code = "")
    {
        // This form has no argument for the commitment, so `commitment` is ignored. The
        // liquidation's id comes back at the "?", which is value(4) here and value(10) in the
        // single form.
        if (distinct)
            return call(kImp, S("fnConfLiqMandDistinti"), {S(kind), S(stamp), S(code), kSes, S("?")}, session);
        return call(kImp, S("fnConfLiqMandUnici"),
                    {QString::number(commitment), S("2026"), S(""), S(""), S(""), S(""), S(kind), S(stamp), S(code), kSes, S("?")}, session);
    }
    // Works on the whole session, not on one commitment. The default "L" also takes away payment
    // orders generated with "E".
    CallResult cancel(qint64 session = 0, const char* kind = "L") { return call(kImp, S("fnAnnLiqMand"), {S(kind), kSes}, session); }

    // What a commitment detail still has to liquidate.
    qint64 dispLiq(int num, int commitment = 101)
    {
        // Provisional liquidations already count: generating all of detail 1 takes this from
        // 100000 to 0, and a cancellation brings it back.
        return cents(S("SELECT DISPLIQ FROM VWFRMCFDETTIMP WHERE IDIMP = ? AND NUMDETTIMP = ?"), {commitment, num});
    }
    int count(const QString& sql, const QVariantList& values = {}) { return value(sql, values).toInt(); }
    // The invoice links, "link:invoice:amount:level" in order, the level I, L or M reached.
    QString links()
    {
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT IDFATFIN, IDFATT, IMPFIN, IDLIQ, IDMAND FROM CFFATFIN ORDER BY IDFATT, IMPFIN DESC, IDFATFIN"));
        QStringList out;
        while (q.next()) {
            // The order is tested before the liquidation because a link that has reached an order
            // can carry both ids.
            const QString level = !q.value(4).isNull() ? S("M") : !q.value(3).isNull() ? S("L") : S("I");
            // Only the links made in SetUp have known ids; one created by a split is written as
            // "new" so that expected texts do not depend on its number.
            const QString id = q.value(0).toLongLong() == 901 || q.value(0).toLongLong() == 902 ? q.value(0).toString() : S("new");
            out << S("%1:%2:%3:%4").arg(id, q.value(1).toString(), Amount::fromCents(q.value(2).toLongLong()).toWireText(), level);
        }
        return out.join(S(" "));
    }

    // Set by SetUp; while still 0 it would mean the body's own session.
    qint64 rossi = 0;
    QString first, second;
};

} // namespace corvan::db::testing
