// pkCertificati: the certificates of the budget and of the final account that the body sends to the
// ministry, composed line by line into the session's staging rows (CTTRACCIATI) for the client to
// save: the fixed-width records of the budget (kind "B") and of the final account (kind "C"), and the
// XML certificate of the harmonised budget (kind "B"). The layouts are in LAYOUTS.md beside this file.

#include "database/final_accounts/FinalAccountsInternal.h"
#include "database/final_accounts/FormationInternal.h"

#include "values/Amount.h"
#include "database/budget/preparation/PreparationInternal.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include "database/treasury/Staging.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The year as the user typed it: four digits, blanks around allowed.
qint64 CertificateYear(CallContext& c)
{
    static const QRegularExpression digits(S("^[0-9]{4}$"));
    const QString typed = c.text(S("ESER")).trimmed();
    if (!digits.match(typed).hasMatch())
        c.refuse(S("Esercizio non valido: '%1'").arg(c.text(S("ESER"))));
    return typed.toLongLong();
}

// The amounts of one title of a side, as the records carry them.
struct TitleRow {
    QString side, title;
    QList<qint64> amounts;
};

QList<TitleRow> ReadTitles(SqlRunner& sql, const QString& select, const QVariantList& values, int amounts)
{
    QList<TitleRow> rows;
    QSqlQuery q = sql.query(select, values);
    while (q.next()) {
        TitleRow r{q.value(0).toString(), q.value(1).toString().trimmed(), {}};
        for (int i = 0; i < amounts; ++i)
            r.amounts << q.value(2 + i).toLongLong();
        rows << r;
    }
    return rows;
}

// Header, one record per title and side, and the closing record with the count and both sides' totals
// of the first amount; staged anew for the session.
void StageRecords(CallContext& c, const QString& kind, qint64 year, const QList<TitleRow>& titles)
{
    SqlRunner& sql = c.sql();
    const QString name = ReadOption(sql, S("NOMENTE"));
    QList<StagedLine> lines;
    const auto add = [&](const QString& text) { lines << StagedLine{qint64(lines.size() + 1), 0, 0, text, QString()}; };
    add(FixedRecord(S("Testata")).text(S("01"), 2).text(c.istatCode(), 6).number(year, 4, S("l'esercizio")).text(kind == S("B") ? S("P") : S("C"), 1).text(name, 60).line());
    qint64 revenue = 0, expenditure = 0;
    for (const TitleRow& t : titles) {
        FixedRecord r(S("Titolo %1 %2").arg(t.side, t.title));
        r.text(S("02"), 2).text(c.istatCode(), 6).number(year, 4, S("l'esercizio")).text(t.side, 1).number(t.title.toLongLong(), 2, S("il titolo"));
        for (int i = 0; i < t.amounts.size(); ++i)
            r.number(t.amounts.at(i), 15, S("l'importo %1").arg(i + 1));
        add(r.line());
        (t.side == S("E") ? revenue : expenditure) += t.amounts.value(0);
    }
    add(FixedRecord(S("Chiusura"))
            .text(S("99"), 2)
            .text(c.istatCode(), 6)
            .number(year, 4, S("l'esercizio"))
            .number(titles.size(), 6, S("il numero dei record"))
            .number(revenue, 15, S("il totale delle entrate"))
            .number(expenditure, 15, S("il totale delle spese"))
            .line());
    ClearStaged(sql, kind, c.sessionCode());
    StageLines(sql, kind, c.sessionCode(), lines);
}

int BudgetCertificate(CallContext& c)
{
    const qint64 year = CertificateYear(c);
    SqlRunner& sql = c.sql();
    // the forecast as approved: the chapters' initial competence and cash appropriation
    const QList<TitleRow> titles = ReadTitles(sql, S("SELECT APP, CODTIT, COALESCE(SUM(STANZINI), 0), COALESCE(SUM(IMPCASSA), 0) FROM CFCAPITOLIPEG "
                                                     "WHERE ESER = ? AND CODTIT IS NOT NULL GROUP BY APP, CODTIT ORDER BY APP, CODTIT"),
                                              {year}, 2);
    if (titles.isEmpty())
        return c.fail(S("L'esercizio %1 non ha capitoli del P.E.G.").arg(year));
    StageRecords(c, S("B"), year, titles);
    return 1;
}

int AccountCertificate(CallContext& c)
{
    const qint64 year = CertificateYear(c);
    SqlRunner& sql = c.sql();
    const auto side = [](const char* app, const char* table, const char* assessed, const char* collected) {
        return S("SELECT '%1', t.CODTIT, %3, %4, %5 FROM %2 t WHERE t.ESER = ? AND t.CODTIT IS NOT NULL GROUP BY t.CODTIT")
            .arg(S(app), S(table), formation::FormedSum(S("t"), S(assessed)), formation::FormedSum(S("t"), S(collected)),
                 formation::FormedSum(S("t"), S("IMPTOTRIP")));
    };
    const QList<TitleRow> titles = ReadTitles(sql,
                                              S("SELECT * FROM (") + side("E", "CFSTAMPACONSE", "IMPTOTACC", "IMPTOTRISC") + S(" UNION ALL ") +
                                                  side("S", "CFSTAMPACONSS", "IMPTOTIMP", "IMPTOTMAND") + S(") x ORDER BY 1, 2"),
                                              {year, year}, 3);
    if (titles.isEmpty())
        return c.fail(S("Il consuntivo dell'esercizio %1 non è stato formato: eseguire prima la formazione.").arg(year));
    StageRecords(c, S("C"), year, titles);
    return 1;
}

QString Element(const char* tag, qint64 cents) { return AmountElement(S(tag), cents); }

// The harmonised budget's certificate: "S" takes the year's figures anew from the harmonised budget
// (competence and cash of the budget year by side and unit) and keeps them, "N" writes those kept.
int HarmonisedBudgetCertificate(CallContext& c)
{
    const qint64 year = CertificateYear(c);
    static const QRegularExpression code(S("^[A-Za-z0-9]{1,20}$"));
    const QString body = c.text(S("CODENTE")).trimmed(), act = c.text(S("TIPOATTO")).trimmed(), mode = c.text(S("RICALCOLO")).trimmed().toUpper();
    if (!code.match(body).hasMatch())
        return c.fail(S("Il codice dell'ente deve essere di sole lettere e cifre, al più venti."));
    if (act.size() != 1 || act < S("1") || act > S("4"))
        return c.fail(S("Tipo di atto non valido: '%1'").arg(act));
    if (mode != S("S") && mode != S("N"))
        return c.fail(S("Indicare 'S' (ricalcolo ed estrazione) o 'N' (sola estrazione)."));
    SqlRunner& sql = c.sql();
    if (mode == S("S")) {
        if (!sql.exists(S("SELECT 1 FROM CFBILPRE118 WHERE ESER = ?"), {year}))
            return c.fail(S("Il bilancio armonizzato dell'esercizio %1 non è stato generato.").arg(year));
        sql.exec(S("DELETE FROM CFCERTPREV118 WHERE ESER = ?"), {year});
        sql.exec(S("INSERT INTO CFCERTPREV118 (ESER, APP, UEB118, COMPETENZA, CASSA) SELECT b.ESER, b.APP, b.UEB118, "
                   "SUM(CASE WHEN b.NUMRIGA = 1 THEN COALESCE(b.PREV1, 0) ELSE 0 END), SUM(CASE WHEN b.NUMRIGA = 3 THEN COALESCE(b.PREV1, 0) ELSE 0 END) "
                   "FROM CFBILPRE118 b WHERE b.ESER = ? GROUP BY b.ESER, b.APP, b.UEB118"),
                 {year});
    } else if (!sql.exists(S("SELECT 1 FROM CFCERTPREV118 WHERE ESER = ?"), {year})) {
        return c.fail(S("Il certificato dell'esercizio %1 non è mai stato calcolato: scegliere \"Ricalcolo e estrai XML\".").arg(year));
    }
    QStringList xml{S("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"),
                    S("<CertificatoPreventivo xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"certprev118.xsd\">"),
                    S("\t<Intestazione><CodiceEnte>%1</CodiceEnte><Esercizio>%2</Esercizio><TipoAtto>%3</TipoAtto></Intestazione>")
                        .arg(body.toHtmlEscaped())
                        .arg(year)
                        .arg(act)};
    QSqlQuery q = sql.query(S("SELECT APP, UEB118, COMPETENZA, CASSA FROM CFCERTPREV118 WHERE ESER = ? ORDER BY APP, UEB118"), {year});
    while (q.next())
        xml << S("\t<Voce parte=\"%1\" codice=\"%2\">").arg(q.value(0).toString().toHtmlEscaped(), q.value(1).toString().toHtmlEscaped()) +
                   Element("Competenza", q.value(2).toLongLong()) + Element("Cassa", q.value(3).toLongLong()) + S("</Voce>");
    xml << S("</CertificatoPreventivo>");
    QList<StagedLine> lines;
    for (const QString& l : xml)
        lines << StagedLine{qint64(lines.size() + 1), 0, 0, l, QString()};
    ClearStaged(sql, S("B"), c.sessionCode());
    StageLines(sql, S("B"), c.sessionCode(), lines);
    c.setOutput(S("NUMRIGHE"), QString::number(lines.size()));
    return 1;
}

} // namespace

void DeclareCertificates(Module& m)
{
    // what the harmonised budget's certificate sent, by side and unit, until it is computed again
    Columns(m.table(S("CFCERTPREV118")), S("*ESER:i *APP:t1 *UEB118:t15 COMPETENZA:a CASSA:a"));
    const QString pkg = S("pkCertificati");
    const std::vector<Param> yearSession{In(S("ESER")), SessionParam(S("CODSES"))};
    const QString own = S("the session's own staged lines, written anew");
    RegisterFunction(pkg, S("fnCFCertBilPrev"), yearSession, BudgetCertificate).withoutLock(own);
    RegisterFunction(pkg, S("fnCFCertContBil"), yearSession, AccountCertificate).withoutLock(own);
    RegisterFunction(pkg, S("fnCFCertificatiPrevIns"),
                     {In(S("ESER")), In(S("CODENTE")), In(S("TIPOATTO")), In(S("RICALCOLO")), SessionParam(S("CODSES")), Out(S("NUMRIGHE"))},
                     HarmonisedBudgetCertificate)
        .withoutLock(S("the year's certificate figures rewritten at once, and the session's own staged lines"));
}

} // namespace corvan::db
