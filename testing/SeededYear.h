#pragma once
// A year of a body's own, from the year before to its end, written through the stored functions the
// movement forms call, for the tests that read a year's account: one expenditure and one revenue
// chapter of the same identity in the year before and in the year (so that the year before's
// movements are the year's residues), on top of the demo body with its movements given way.
//
// By hand, in euro:
//   year before  commitment 5.000,00, paid (ordered) 3.000,00: a passive residue of 2.000,00;
//                assessment 6.000,00, collected 4.000,00: an active residue of 2.000,00.
//   the year     the passive residue paid 1.500,00 and cut 200,00 (300,00 left), the active one
//                collected 1.000,00 and eliminated 500,00 (500,00 left);
//                commitment 6.000,00, paid 4.000,00; assessment 9.000,00, collected 7.000,00;
//                cash appropriation of the revenue chapter 14.000,00 (10.000,00 and 4.000,00 varied).
//   cash          1 January the recorded balance; collected 8.000,00, paid 5.500,00;
//   residues      active 2.500,00, passive 2.300,00.
//
// The test registers the movements' modules (expenditure, revenue) before its body is made.

#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include "testing/BodyFixture.h"
#include "testing/DemoRows.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantHash>
#include <gtest/gtest.h>

namespace corvan::testing {

class SeededYear {
public:
    // The seeded chapters' numbers, past the demo's.
    static constexpr qint64 kExpenditureCap = 9870, kRevenueCap = 9871;

    SeededYear(BodyFixture& body, int year) : m_body(body), m_year(year) {}

    int year() const { return m_year; }
    qint64 expenditureChapter(int year) const { return m_chapters.value(key("S", year)); }
    qint64 revenueChapter(int year) const { return m_chapters.value(key("E", year)); }

    // Writes the year, with no cash balance recorded; a failed call fails the test.
    void seed()
    {
        // the demo's movements and formed accounts give way, so that the body's totals are the year's
        ClearDemoMovements(m_body.connection());
        ClearTables(m_body.connection(), {"CFSTAMPACONSE", "CFSTAMPACONSS", "CFCONSE118", "CFCONSS118", "CFSALDICASSA", "CFDATIQUADRIESER"});
        db::RunInTransaction(m_body.connection(), [&](db::SqlRunner& sql) {
            sql.exec(QStringLiteral("UPDATE CFOPZIONI SET OPZIONE = ? WHERE UPPER(DESOPZIONE) = 'ESERCONSCHIUSO'"), {QString::number(m_year - 2)});
        });
        m_cdr = value(QStringLiteral("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA"));
        m_subject = value(QStringLiteral("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB"));
        m_act = value(QStringLiteral("SELECT MIN(IDATTO) FROM CFATTI"));
        for (int y : {m_year - 1, m_year}) {
            chapter("S", kExpenditureCap, y, y == m_year ? 800000 : 1000000, 0);
            chapter("E", kRevenueCap, y, 1000000, y == m_year ? 400000 : 0);
        }
        const int before = m_year - 1;
        // the year before
        const QString c0 = commitment(before, expenditureChapter(before), "5000,00");
        pay(before, c0, "3000,00");
        const QString a0 = assessment(before, revenueChapter(before), "6000,00");
        collect(before, a0, "4000,00");
        // the year: its residues
        pay(m_year, c0, "1500,00");
        ok(call("pkGestSpeseImp", "fnCfStorniImpIns",
                {c0, QStringLiteral("1"), QString(), QStringLiteral("Economia sul residuo"), m_cdr, date(m_year, 6, 1), decrease("S"),
                 QStringLiteral("200,00"), ses(), QStringLiteral("?")}),
           "residue cut");
        collect(m_year, a0, "1000,00");
        ok(call("pkGestEntrateAcc", "fnCFVarAccIns",
                {a0, QStringLiteral("1"), QString::number(m_year), QString(), QStringLiteral("Eliminazione del residuo"), m_cdr, date(m_year, 6, 1),
                 decrease("E"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("500,00"), ses(), QStringLiteral("S"),
                 QStringLiteral("?")}),
           "residue elimination");
        // the year: its competence
        const QString c1 = commitment(m_year, expenditureChapter(m_year), "6000,00");
        pay(m_year, c1, "4000,00");
        const QString a1 = assessment(m_year, revenueChapter(m_year), "9000,00");
        collect(m_year, a1, "7000,00");
    }

    // The cash balance at 1 January of `year`, as the treasury's dialog records it.
    void recordCash(int year, const char* amount)
    {
        ok(call("pkUtilityFinanz", "fnCFSaldiCassaInsUpd", {QString::number(year), QString::fromUtf8(amount), ses()}), "cash balance");
    }

    // Forms the traditional and the harmonised account of `year` as the formation form does.
    void form(int year)
    {
        for (const char* fn : {"fnPRNConsEntr", "fnPRNConsSpese"})
            ok(call("PKSTAMPECHIUSURA", fn, {QString::number(year), date(year, 12, 31), QStringLiteral("1")}), fn);
        for (const char* fn : {"fnPrnConsE118", "fnPrnConsS118"})
            ok(call("PKSTAMPECHIUSURA", fn, {QString::number(year), ses(), QStringLiteral("?")}), fn);
    }

    db::CallResult call(const char* package, const char* fn, const QStringList& args)
    {
        return db::ExecuteCall(m_body.connection(), m_body.bodyUser(), QString::fromUtf8(package), QString::fromUtf8(fn), args);
    }
    QString ses() const { return m_body.sessionText(); }
    static QString date(int year, int month, int day) { return QDate(year, month, day).toString(QStringLiteral("dd/MM/yyyy")); }

private:
    static QString key(const char* app, int year) { return QString::fromUtf8(app) + QString::number(year); }

    static void ok(const db::CallResult& r, const char* what) { ASSERT_EQ(r.result, 1) << what << ": " << r.errDiag.toStdString(); }

    QString value(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q = db::SqlRunner(m_body.connection()).query(sql, values);
        return q.next() ? q.value(0).toString() : QString();
    }

    QString decrease(const char* app)
    {
        return value(QStringLiteral("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLTIPOVAR = 'D' AND (FLAPP IS NULL OR FLAPP = ?)"), {QString::fromUtf8(app)});
    }

    // A chapter of the body's own, the demo's first chapter of the side and year with another number:
    // the plan's amounts of a year already approved are not the forms' to change.
    void chapter(const char* app, qint64 cap, int year, qint64 appropriation, qint64 cashVariation)
    {
        db::RunInTransaction(m_body.connection(), [&](db::SqlRunner& sql) {
            QSqlQuery q = sql.query(QStringLiteral("SELECT * FROM CFCAPITOLIPEG WHERE APP = ? AND ESER = ? ORDER BY IDCAPITOLO"),
                                    {QString::fromUtf8(app), year});
            ASSERT_TRUE(q.next()) << "no demo chapter of " << app << " " << year;
            QVariantHash row;
            for (int i = 0; i < q.record().count(); ++i)
                row.insert(q.record().fieldName(i).toUpper(), q.value(i));
            const qint64 id = sql.scalar(QStringLiteral("SELECT MAX(IDCAPITOLO) + 1 FROM CFCAPITOLIPEG")).toLongLong();
            row[QStringLiteral("IDCAPITOLO")] = id;
            row[QStringLiteral("CAP")] = cap;
            row[QStringLiteral("ART")] = 1;
            row[QStringLiteral("CODCDR")] = m_cdr.toLongLong();
            for (const char* c : {"PROPOSTA", "STANZINI", "IMPCASSA"})
                row[QString::fromUtf8(c)] = appropriation;
            for (const char* c : {"VARAUM", "VARDIM", "VARDIMCAS"})
                row[QString::fromUtf8(c)] = qint64(0);
            row[QStringLiteral("VARAUMCAS")] = cashVariation;
            if (!sql.exists(QStringLiteral("SELECT 1 FROM CFANAGRAFICACAPITOLI WHERE APP = ? AND CAP = ? AND ART = 1"), {QString::fromUtf8(app), cap}))
                db::InsertRow(sql, *db::FindTable(QStringLiteral("CFANAGRAFICACAPITOLI")),
                              {{QStringLiteral("APP"), QString::fromUtf8(app)}, {QStringLiteral("CAP"), cap}, {QStringLiteral("ART"), 1},
                               {QStringLiteral("DESANAGRCAP"), QStringLiteral("Capitolo dell'esercizio di prova")},
                               {QStringLiteral("ID"), QString::fromUtf8(app) + QString::number(cap).rightJustified(8, QLatin1Char('0')) + QStringLiteral("001")}});
            db::InsertRow(sql, *db::FindTable(QStringLiteral("CFCAPITOLIPEG")), row);
            m_chapters.insert(key(app, year), id);
        });
    }

    // A movement header through its entity's insertion, as the movement forms save it; its new key.
    QString header(const char* package, const char* entity, const QVariantHash& values)
    {
        const db::Entity* e = db::FindEntity(QString::fromUtf8(package), QString::fromUtf8(entity));
        EXPECT_NE(e, nullptr) << entity;
        if (!e)
            return {};
        QStringList args;
        for (const QString& column : e->insColumns())
            args << values.value(column).toString();
        args << ses() << QStringLiteral("?");
        const db::CallResult r = call(package, (QStringLiteral("fn%1Ins").arg(QString::fromUtf8(entity))).toUtf8().constData(), args);
        EXPECT_EQ(r.result, 1) << entity << ": " << r.errDiag.toStdString();
        return r.values.value(args.size() - 1);
    }

    // A commitment or an assessment as the header form saves it, numbered in its year; its new key.
    QString movement(const char* package, const char* fn, const QStringList& args)
    {
        const db::CallResult r = call(package, fn, args);
        EXPECT_EQ(r.result, 1) << fn << ": " << r.errDiag.toStdString();
        return r.values.value(args.size() - 2);
    }

    // The header's lock, as the form's modify mode takes it before its details are written.
    void hold(const char* package, const char* entity, const char* table, const char* key, const QString& id)
    {
        const QString stamp = value(QStringLiteral("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(QString::fromUtf8(table), QString::fromUtf8(key)), {id});
        ok(call(package, (QStringLiteral("fn%1RLkDph").arg(QString::fromUtf8(entity))).toUtf8().constData(), {id, ses(), stamp, QStringLiteral("?")}),
           "lock");
    }

    QString commitment(int year, qint64 chapter, const char* amount)
    {
        const QString id = movement("pkGestSpeseImp", "fnCfImpegniIns",
                                    {QString::number(year), QString::number(++m_number), date(year, 1, 15), m_act, QStringLiteral("Fornitura"), m_cdr,
                                     QString::number(chapter), QString(), QString::fromUtf8(amount), QString(), ses(), QStringLiteral("?"),
                                     QStringLiteral("?")});
        hold("pkGestSpeseImp", "CfImpegni", "CFIMPEGNI", "IDIMP", id);
        ok(call("pkGestSpeseImp", "fnCFDettImpIns", {id, date(year, 1, 15), QString(), QStringLiteral("Fornitura"), m_cdr, m_subject, QString(),
                                                     QString::fromUtf8(amount), QStringLiteral("N"), QStringLiteral("N"), ses(), QStringLiteral("?")}),
           "commitment detail");
        return id;
    }

    // A liquidation of the commitment's detail and its payment order, in `year`.
    void pay(int year, const QString& commitment, const char* amount)
    {
        const QString liq = header("PkGestSpeseLiq", "CfLiquidazioni",
                                   {{QStringLiteral("ESER"), year}, {QStringLiteral("NUMLIQ"), ++m_number}, {QStringLiteral("DTALIQ"), date(year, 3, 1)},
                                    {QStringLiteral("IDIMP"), commitment}, {QStringLiteral("IMPINI"), QString::fromUtf8(amount)},
                                    {QStringLiteral("OGGETTO"), QStringLiteral("Liquidazione")}});
        hold("PkGestSpeseLiq", "CfLiquidazioni", "CFLIQUIDAZIONI", "IDLIQ", liq);
        ok(call("PkGestSpeseLiq", "fnCFDettLiquidIns", {liq, date(year, 3, 1), QString(), QStringLiteral("Liquidazione"), m_cdr,
                                                        QString::fromUtf8(amount), commitment, QStringLiteral("1"), ses(), QStringLiteral("?")}),
           "liquidation detail");
        const QString chapter = value(QStringLiteral("SELECT IDCAPITOLO FROM CFIMPEGNI WHERE IDIMP = ?"), {commitment});
        const QString order = header("pkGestSpeseMand", "CfMandati",
                                     {{QStringLiteral("ESER"), year}, {QStringLiteral("NUMMAND"), ++m_number}, {QStringLiteral("DTAMAND"), date(year, 4, 1)},
                                      {QStringLiteral("IDIMP"), commitment}, {QStringLiteral("IDCAPITOLO"), chapter},
                                      {QStringLiteral("IMPINI"), QString::fromUtf8(amount)}, {QStringLiteral("OGGETTO"), QStringLiteral("Mandato")}});
        hold("pkGestSpeseMand", "CfMandati", "CFMANDATI", "IDMAND", order);
        ok(call("pkGestSpeseMand", "fnCFDettMandatiIns", {order, liq, QStringLiteral("1"), date(year, 4, 1), QString(), QStringLiteral("Mandato"), m_cdr,
                                                          QString::fromUtf8(amount), QString(), QString(), ses(), QStringLiteral("S"), QStringLiteral("?")}),
           "payment order detail");
    }

    QString assessment(int year, qint64 chapter, const char* amount)
    {
        const QString id = movement("pkGestEntrateAcc", "fnCfAccertamentiIns",
                                    {QString::number(year), QString::number(++m_number), date(year, 1, 15), m_act, QStringLiteral("Tributo"), m_cdr,
                                     QString::number(chapter), QString::fromUtf8(amount), QString(), QString(), ses(), QStringLiteral("?"),
                                     QStringLiteral("?")});
        hold("pkGestEntrateAcc", "CfAccertamenti", "CFACCERTAMENTI", "IDACC", id);
        ok(call("pkGestEntrateAcc", "fnCfDettAccIns", {id, date(year, 1, 15), QString(), QStringLiteral("Tributo"), m_cdr, m_subject, QString(),
                                                       QString::fromUtf8(amount), QStringLiteral("N"), QStringLiteral("N"), ses(), QStringLiteral("?")}),
           "assessment detail");
        return id;
    }

    // A collection order on the assessment's detail, in `year`.
    void collect(int year, const QString& assessment, const char* amount)
    {
        const QString chapter = value(QStringLiteral("SELECT IDCAPITOLO FROM CFACCERTAMENTI WHERE IDACC = ?"), {assessment});
        const QString order = header("pkGestEntrateRev", "CfReversali",
                                     {{QStringLiteral("ESER"), year}, {QStringLiteral("NUMREV"), ++m_number}, {QStringLiteral("DTAREV"), date(year, 4, 1)},
                                      {QStringLiteral("IDACC"), assessment}, {QStringLiteral("IDCAPITOLO"), chapter},
                                      {QStringLiteral("IMPINI"), QString::fromUtf8(amount)}, {QStringLiteral("OGGETTO"), QStringLiteral("Riscossione")}});
        hold("pkGestEntrateRev", "CfReversali", "CFREVERSALI", "IDREV", order);
        ok(call("pkGestEntrateRev", "fnCFDettRevIns", {order, assessment, QStringLiteral("1"), date(year, 4, 1), QString(), QStringLiteral("Riscossione"),
                                                       m_cdr, QString::fromUtf8(amount), QString(), QString(), ses(), QStringLiteral("?")}),
           "collection order detail");
    }

    BodyFixture& m_body;
    int m_year;
    QString m_cdr, m_subject, m_act;
    QHash<QString, qint64> m_chapters;
    int m_number = 9800;
};

} // namespace corvan::testing
