// The forecast of the coming year as the preparation form shows and corrects it: the budget by unit,
// the expenditure summaries by service and by programme and the harmonised pages. The rows are
// written by the generations and services of the plan; the form corrects single amounts through the
// entities below, each under the lock of its row.

#include "database/budget/preparation/PreparationInternal.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// "a§b§c" of the columns given, the text key of a row of a composite key.
QString Id(const QStringList& columns)
{
    QStringList parts;
    for (const QString& c : columns)
        parts << QStringLiteral("CAST(%1 AS VARCHAR(40))").arg(c);
    return parts.join(QStringLiteral(" || '§' || ")) + QStringLiteral(" AS ID");
}

// The four levels of a harmonised unit: CODICE1..4 and DES1..4, joined on `u` (CFANAGRAFICAUEB118).
QString LevelColumns()
{
    QString cols;
    for (int n = 1; n <= 4; ++n)
        cols += QStringLiteral(", k%1.CODICE AS CODICE%1, ").arg(n) + MlAs(S("DES"), QStringLiteral("k%1").arg(n), QStringLiteral("DES%1").arg(n));
    return cols;
}

QString LevelJoins(const QString& row)
{
    QString joins = QStringLiteral(" LEFT JOIN CFANAGRAFICAUEB118 u ON u.UEB118 = %1.UEB118").arg(row);
    for (int n = 1; n <= 4; ++n)
        joins += QStringLiteral(" LEFT JOIN CFCLASSIF118 k%1 ON k%1.ID = u.IDCLASS%1").arg(n);
    return joins;
}

void RefuseOutOfRange(EntityWrite& w, const QString& column, qint64 max, const QString& message)
{
    if (w.value(column).toLongLong() > max || w.value(column).toLongLong() < 0)
        w.refuse(message);
}

// The stored value of `column` for the row being written, to refuse a change the form does not offer.
QVariant Stored(EntityWrite& w, const QString& column)
{
    QStringList where;
    QVariantList values;
    for (const QString& k : w.table().primaryKeyColumns()) {
        where << k + S(" = ?");
        values << w.value(k);
    }
    return w.sql().scalar(S("SELECT ") + column + S(" FROM ") + w.table().name() + S(" WHERE ") + where.join(S(" AND ")), values);
}

void RefuseChanged(EntityWrite& w, const QString& column, const QString& message)
{
    if (w.value(column).toLongLong() != Stored(w, column).toLongLong())
        w.refuse(message);
}

// Rows 1 (both amounts), 3 (final forecast only) of a harmonised page; row 2 is computed.
void CheckHarmonisedRow(EntityWrite& w)
{
    const qint64 row = w.value(S("NUMRIGA")).toLongLong();
    if (row != 1 && row != 3)
        w.refuse(S("La riga non è modificabile: è calcolata dalla generazione del bilancio."));
    if (row == 3)
        RefuseChanged(w, S("RESPRESUNTI"), S("Sulla riga di cassa si può modificare solo la previsione definitiva."));
}

void CheckModifiable(EntityWrite& w)
{
    if (Stored(w, S("FLMODIFICAB")).toString() != S("S"))
        w.refuse(S("La riga non è modificabile: è calcolata dalla generazione del bilancio."));
}

} // namespace

void DeclareForecastTables(Module& m)
{
    // The budget by unit of a year: closed-year and current-year amounts (the first two columns,
    // recalculated or kept by a generation), the forecast of the budget year and of the years after.
    Columns(m.table(S("CFBILANCIOPREVISIONE")),
            S("*ESER:i *APP:t1 *UEB:t20 RILIVA:f ANNOCHIUSO:i ESERCHIUSO:a ANNOCORSO:i ESERCORSO:a VARAUM:a VARDIM:a "
              "PREV1:a PREV2:a PREV3:a PREV4:a PREV5:a IMPCASSA:a NOTE:t4000"))
        .values(S("APP"), {S("E"), S("S")})
        .lockStamp(S("CODSES"));
    m.view(S("VWFRMCFBILPREV"),
           S("SELECT ") + Id({S("b.ESER"), S("b.APP"), S("b.UEB")}) +
               S(", b.ESER, b.APP, b.UEB, COALESCE(b.RILIVA, 'N') AS RILIVA, u.CODTIT, u.CODCAT, u.CODRIS, u.CODSER, u.CODINT, ") +
               MlAs(S("DESTIT"), S("t")) + S(", ") + MlAs(S("DESCAT"), S("c")) + S(", ") + MlAs(S("DESRISORSA"), S("r"), S("DESRIS")) +
               S(", ") + MlAs(S("DESSER"), S("s")) + S(", ") + MlAs(S("DESINT"), S("i")) + S(", ") +
               S("CASE WHEN b.APP = 'E' THEN ") + MlJoinSql(S("DESRISORSA"), S("r")) + S(" ELSE ") + MlJoinSql(S("DESINT"), S("i")) +
               S(" END AS DESRISINT, b.ANNOCHIUSO, COALESCE(b.ESERCHIUSO, 0) AS ESERCHIUSO, b.ANNOCORSO, "
                 "COALESCE(b.ESERCORSO, 0) AS ESERCORSO, COALESCE(b.VARAUM, 0) AS VARAUM, COALESCE(b.VARDIM, 0) AS VARDIM, "
                 "COALESCE(b.PREV1, 0) AS PREV1, COALESCE(b.PREV2, 0) AS PREV2, COALESCE(b.PREV3, 0) AS PREV3, "
                 "COALESCE(b.PREV4, 0) AS PREV4, COALESCE(b.PREV5, 0) AS PREV5, "
                 "b.ESER + 1 AS ANNO1, b.ESER + 2 AS ANNO2, b.ESER + 3 AS ANNO3, b.ESER + 4 AS ANNO4, "
                 "COALESCE(b.IMPCASSA, 0) AS IMPCASSA, b.NOTE, b.CODSES, b.TMSLOCK "
                 "FROM CFBILANCIOPREVISIONE b LEFT JOIN CFANAGRAFICAUEB u ON u.UEB = b.UEB "
                 "LEFT JOIN CFTITOLI t ON t.APP = b.APP AND t.CODTIT = u.CODTIT "
                 "LEFT JOIN CFCATEGORIE c ON c.APP = b.APP AND c.CODTIT = u.CODTIT AND c.CODCAT = u.CODCAT "
                 "LEFT JOIN CFRISORSE r ON r.APP = b.APP AND r.CODTIT = u.CODTIT AND r.CODCAT = u.CODCAT AND r.CODRIS = u.CODRIS "
                 "LEFT JOIN CFSERVIZI s ON s.APP = b.APP AND s.CODTIT = u.CODTIT AND s.CODCAT = u.CODCAT AND s.CODSER = u.CODSER "
                 "LEFT JOIN CFINTERVENTI i ON i.APP = b.APP AND i.CODTIT = u.CODTIT AND i.CODINT = u.CODINT"));

    // Expenditure by service and by programme: PRG 1 the consolidated part ("CO"), 2 the development
    // part ("SV"), 3 their total ("T", computed).
    const QString amounts = S(" ANNOCHIUSO:i ANNOCORSO:i IMPCHIUSO:a IMPCORSO:a IMP1:a IMP2:a IMP3:a IMP4:a IMP5:a");
    Columns(m.table(S("CFSTAMPABILRIEPPERSER")),
            S("*ESER:i *CODSER:t2 *CODFNZ:t2 *CODTIT:t1 *CODINT:t2 *PRG:i TIPO:t2") + amounts)
        .lockStamp(S("CODSES"));
    Columns(m.table(S("CFSTAMPABILSPESEPERPRG")),
            S("*ESER:i *NOMPGMITA:t255 *CODTIT:t1 *CODINT:t2 *PRG:i NUMPGM:i NOMPGM:m1023 TIPO:t2") + amounts)
        .lockStamp(S("CODSES"));
    const QString kind = S("CASE x.TIPO WHEN 'CO' THEN 'Consolidato' WHEN 'SV' THEN 'Sviluppo' WHEN 'T' THEN 'Totale' ELSE x.TIPO END AS DESTIPO");
    const QString sums = S(", x.ANNOCHIUSO, x.ANNOCORSO, COALESCE(x.IMPCHIUSO, 0) AS IMPCHIUSO, COALESCE(x.IMPCORSO, 0) AS IMPCORSO, "
                           "COALESCE(x.IMP1, 0) AS IMP1, COALESCE(x.IMP2, 0) AS IMP2, COALESCE(x.IMP3, 0) AS IMP3, "
                           "COALESCE(x.IMP4, 0) AS IMP4, COALESCE(x.IMP5, 0) AS IMP5, "
                           "COALESCE(x.IMP1, 0) + COALESCE(x.IMP2, 0) + COALESCE(x.IMP3, 0) AS IMPTOT, x.CODSES, x.TMSLOCK");
    m.view(S("VWFRMCFSTAMPABILRIEPPERSER"),
           S("SELECT ") + Id({S("x.ESER"), S("x.CODSER"), S("x.CODFNZ"), S("x.CODTIT"), S("x.CODINT"), S("x.PRG")}) +
               S(", x.ESER, x.CODSER, x.CODFNZ, x.CODTIT, x.CODINT, x.PRG, x.TIPO, ") + kind + S(", ") + MlAs(S("DESSER"), S("s")) + S(", ") +
               MlAs(S("DESTIT"), S("t")) + S(", ") + MlAs(S("DESINT"), S("i")) + sums +
               S(" FROM CFSTAMPABILRIEPPERSER x LEFT JOIN CFTITOLI t ON t.APP = 'S' AND t.CODTIT = x.CODTIT "
                 "LEFT JOIN CFSERVIZI s ON s.APP = 'S' AND s.CODTIT = x.CODTIT AND s.CODCAT = x.CODFNZ AND s.CODSER = x.CODSER "
                 "LEFT JOIN CFINTERVENTI i ON i.APP = 'S' AND i.CODTIT = x.CODTIT AND i.CODINT = x.CODINT"));
    m.view(S("VWFRMCFSTAMPABILSPESEPERPRG"),
           S("SELECT ") + Id({S("x.ESER"), S("x.NOMPGMITA"), S("x.CODTIT"), S("x.CODINT"), S("x.PRG")}) +
               S(", x.ESER, x.NUMPGM, x.NOMPGMITA, ") + MlAs(S("NOMPGM"), S("x")) + S(", x.CODTIT, x.CODINT, x.PRG, x.TIPO, ") + kind +
               S(", ") + MlAs(S("DESTIT"), S("t")) + S(", ") + MlAs(S("DESINT"), S("i")) + sums +
               S(" FROM CFSTAMPABILSPESEPERPRG x LEFT JOIN CFTITOLI t ON t.APP = 'S' AND t.CODTIT = x.CODTIT "
                 "LEFT JOIN CFINTERVENTI i ON i.APP = 'S' AND i.CODTIT = x.CODTIT AND i.CODINT = x.CODINT"));

    // The harmonised budget by unit and row: 1 the competence forecast, 2 what is already committed
    // (computed), 3 the cash forecast. NONRIC1..3 the non-recurring part of revenue.
    const QString years = S(" PREV1:a PREV2:a PREV3:a PREV4:a PREV5:a");
    Columns(m.table(S("CFBILPRE118")),
            S("*ESER:i *APP:t1 *UEB118:t15 *NUMRIGA:i DESNUMRIGA:m255 RESPRESUNTI:a ASSESTATO:a") + years + S(" NONRIC1:a NONRIC2:a NONRIC3:a"))
        .values(S("APP"), {S("E"), S("S")})
        .lockStamp(S("CODSES"));
    const QString rowAmounts = S(", COALESCE(b.RESPRESUNTI, 0) AS RESPRESUNTI, COALESCE(b.ASSESTATO, 0) AS ASSESTATO, "
                                 "COALESCE(b.PREV1, 0) AS PREV1, COALESCE(b.PREV2, 0) AS PREV2, COALESCE(b.PREV3, 0) AS PREV3, "
                                 "COALESCE(b.PREV4, 0) AS PREV4, COALESCE(b.PREV5, 0) AS PREV5");
    m.view(S("VWFRMCFBILPRE118"),
           S("SELECT ") + Id({S("b.ESER"), S("b.APP"), S("b.UEB118"), S("b.NUMRIGA")}) + S(", b.ESER, b.APP, b.UEB118, b.NUMRIGA, ") +
               MlAs(S("DESNUMRIGA"), S("b")) + rowAmounts +
               S(", COALESCE(b.NONRIC1, 0) AS NONRIC1, COALESCE(b.NONRIC2, 0) AS NONRIC2, COALESCE(b.NONRIC3, 0) AS NONRIC3") +
               LevelColumns() + S(", b.CODSES, b.TMSLOCK FROM CFBILPRE118 b") + LevelJoins(S("b")));
    // Functions delegated by the region, and the use of community and internal funds: expenditure only.
    for (const char* table : {"CFBILPRE118FDEL", "CFBILPREV118FONDIUE"}) {
        Columns(m.table(S(table)), S("*ESER:i *UEB118:t15 *NUMRIGA:i DESNUMRIGA:m255 RESPRESUNTI:a ASSESTATO:a") + years)
            .lockStamp(S("CODSES"));
    }
    for (const auto& [view, table] : {std::pair{"VWFRMCFBILPRE118FDEL", "CFBILPRE118FDEL"}, std::pair{"VWFRMCFBILPREV118FONDIUE", "CFBILPREV118FONDIUE"}})
        m.view(S(view), S("SELECT ") + Id({S("b.ESER"), S("b.UEB118"), S("b.NUMRIGA")}) + S(", b.ESER, 'S' AS APP, b.UEB118, b.NUMRIGA, ") +
                            MlAs(S("DESNUMRIGA"), S("b")) + rowAmounts + LevelColumns() + S(", b.CODSES, b.TMSLOCK FROM ") + S(table) +
                            S(" b") + LevelJoins(S("b")));

    // The multi-year tied fund by mission and programme, for the budget year and each year after
    // (NUMESERPLUR the offset from ESER): columns (a) to (h) of the official statement.
    Columns(m.table(S("CFBILPRE118FPV")), S("*ESER:i *NUMESERPLUR:i *CODMIS:i *CODPROGR:i A:a B:a C:a D:a E:a F:a G:a H:a"))
        .lockStamp(S("CODSES"));
    QString fpvAmounts;
    for (const char* col : {"A", "B", "C", "D", "E", "F", "G", "H"})
        fpvAmounts += QStringLiteral(", COALESCE(f.%1, 0) AS %1").arg(S(col));
    m.view(S("VWPRNFPV"),
           S("SELECT ") + Id({S("f.ESER"), S("f.NUMESERPLUR"), S("f.CODMIS"), S("f.CODPROGR")}) +
               S(", f.ESER, f.NUMESERPLUR, f.ESER + f.NUMESERPLUR AS ESERPLUR, f.CODMIS, ") + TwoDigitCodeSql(S("f.CODMIS")) +
               S(" AS CODMISSTR, ") + MlAs(S("DES"), S("m"), S("DESMIS")) + S(", f.CODPROGR, ") + TwoDigitCodeSql(S("f.CODPROGR")) +
               S(" AS CODPROGRSTR, ") + TwoDigitCodeSql(S("f.CODMIS")) + S(" || ") + TwoDigitCodeSql(S("f.CODPROGR")) +
               S(" AS CODMISPROGRSTR, ") + MlAs(S("DES"), S("p"), S("DESPROGR")) + fpvAmounts +
               S(", f.CODSES, f.TMSLOCK FROM CFBILPRE118FPV f "
                 // the programme of the units the fund was summed from, as codes may repeat over the years
                 "LEFT JOIN CFCLASSIF118 p ON p.ID = (SELECT MIN(u.IDCLASS2) FROM CFANAGRAFICAUEB118 u "
                 "JOIN CFCLASSIF118 km ON km.ID = u.IDCLASS1 JOIN CFCLASSIF118 kp ON kp.ID = u.IDCLASS2 "
                 "WHERE km.CODICE = f.CODMIS AND kp.CODICE = f.CODPROGR) "
                 "LEFT JOIN CFCLASSIF118 m ON m.ID = p.IDPADRE"));

    // The doubtful-debt fund by revenue type, for the budget year and each year after.
    Columns(m.table(S("CFBILPRE118FSC")),
            S("*ESER:i *NUMESERPLUR:i *UEB118:t15 *NUMRIGA:i DENOMINAZIONE:m1023 STANZINI:a FONDOOBB:a FONDOEFFET:a PERCACCANT:a "
              "FLMODIFICAB:f"))
        .lockStamp(S("CODSES"));
    m.view(S("VWFRMCFBILPREFSC118"),
           S("SELECT ") + Id({S("f.ESER"), S("f.NUMESERPLUR"), S("f.UEB118"), S("f.NUMRIGA")}) +
               S(", f.ESER, f.NUMESERPLUR, f.ESER + f.NUMESERPLUR AS ESERPLUR, f.UEB118, f.NUMRIGA, ") + MlAs(S("DENOMINAZIONE"), S("f")) +
               S(", COALESCE(f.STANZINI, 0) AS STANZINI, COALESCE(f.FONDOOBB, 0) AS FONDOOBB, COALESCE(f.FONDOEFFET, 0) AS FONDOEFFET, "
                 "COALESCE(f.PERCACCANT, 0) AS PERCACCANT, COALESCE(f.FLMODIFICAB, 'N') AS FLMODIFICAB, f.CODSES, f.TMSLOCK "
                 "FROM CFBILPRE118FSC f"));

    // Budget balances, debt limits and the presumed result: one row per line of the statement;
    // FLNUMRIGA marks the lines shown, FLMODIFICAB those typed by hand (the others are computed).
    Columns(m.table(S("CFBILPRE118EQBIL")),
            S("*ESER:i *NUMRIGA:i DESCRIZIONE:m1023 FLNUMRIGA:f FLMODIFICAB:f PREV1:a PREV2:a PREV3:a"))
        .lockStamp(S("CODSES"));
    m.view(S("VWFRMCFBILPRE118EQBIL"),
           S("SELECT ") + Id({S("q.ESER"), S("q.NUMRIGA")}) + S(", q.ESER, q.NUMRIGA, ") + MlAs(S("DESCRIZIONE"), S("q")) +
               S(", COALESCE(q.FLNUMRIGA, 'S') AS FLNUMRIGA, COALESCE(q.FLMODIFICAB, 'N') AS FLMODIFICAB, "
                 "COALESCE(q.PREV1, 0) AS PREV1, COALESCE(q.PREV2, 0) AS PREV2, COALESCE(q.PREV3, 0) AS PREV3, q.CODSES, q.TMSLOCK "
                 "FROM CFBILPRE118EQBIL q"));
    for (const auto& [table, view] : {std::pair{"CFBILPRE118LIMDEB", "VWFRMCFBILPRE118LIMDEB"},
                                      std::pair{"CFBILPRE118RISAMMPRES", "VWFRMCFBILPRE118RISAMMPRES"}}) {
        Columns(m.table(S(table)), S("*ESER:i *NUMRIGA:i DESCRIZIONE:m1023 FLMODIFICAB:f PREV:a")).lockStamp(S("CODSES"));
        m.view(S(view), S("SELECT ") + Id({S("q.ESER"), S("q.NUMRIGA")}) + S(", q.ESER, q.NUMRIGA, ") + MlAs(S("DESCRIZIONE"), S("q")) +
                            S(", COALESCE(q.FLMODIFICAB, 'N') AS FLMODIFICAB, COALESCE(q.PREV, 0) AS PREV, q.CODSES, q.TMSLOCK FROM ") +
                            S(table) + S(" q"));
    }

    // The corrections the preparation form makes, one row under its lock; Upd refuses what the form
    // does not offer, as a caller other than the form could send it.
    const QString pkg = S("pkContPeg");
    m.entity(pkg, S("CFBilPrev"), S("CFBILANCIOPREVISIONE")).upd({S("ESERCHIUSO"), S("ESERCORSO"), S("RILIVA")});
    m.entity(pkg, S("CFStampaBilRiepPerSer"), S("CFSTAMPABILRIEPPERSER"))
        .upd({S("IMPCHIUSO"), S("IMPCORSO")})
        .check([](EntityWrite& w) {
            if (w.value(S("PRG")).toLongLong() > 2)
                w.refuse(S("La riga dei totali non è modificabile."));
        });
    m.entity(pkg, S("CFStampaBilSpesePerPrg"), S("CFSTAMPABILSPESEPERPRG"))
        .upd({S("IMPCHIUSO"), S("IMPCORSO")})
        .check([](EntityWrite& w) {
            if (w.value(S("PRG")).toLongLong() > 2)
                w.refuse(S("La riga dei totali non è modificabile."));
        });
    m.entity(pkg, S("CFBilPre118"), S("CFBILPRE118")).upd({S("RESPRESUNTI"), S("ASSESTATO")}).check(CheckHarmonisedRow);
    m.entity(pkg, S("CFBilPre118FPV"), S("CFBILPRE118FPV")).upd({S("D"), S("E"), S("F")});
    m.entity(pkg, S("CFBilPre118FDel"), S("CFBILPRE118FDEL")).upd({S("RESPRESUNTI"), S("ASSESTATO")}).check(CheckHarmonisedRow);
    m.entity(pkg, S("CFBilPrev118FondiUE"), S("CFBILPREV118FONDIUE")).upd({S("RESPRESUNTI"), S("ASSESTATO")}).check(CheckHarmonisedRow);
    m.entity(pkg, S("CFBilPre118FSC"), S("CFBILPRE118FSC"))
        .upd({S("STANZINI"), S("FONDOOBB"), S("PERCACCANT"), S("FONDOEFFET")})
        .check([](EntityWrite& w) {
            CheckModifiable(w);
            RefuseOutOfRange(w, S("PERCACCANT"), 10000, S("La percentuale accantonata al fondo deve essere compresa tra 0 e 100."));
        });
    m.entity(pkg, S("CFBilPre118EqBil"), S("CFBILPRE118EQBIL")).upd({S("PREV1"), S("PREV2"), S("PREV3")}).check(CheckModifiable);
    m.entity(pkg, S("CFBilPre118LimDeb"), S("CFBILPRE118LIMDEB")).upd({S("PREV")}).check(CheckModifiable);
    m.entity(pkg, S("CFBilPre118RisAmmPres"), S("CFBILPRE118RISAMMPRES")).upd({S("PREV")}).check(CheckModifiable);
}

} // namespace corvan::db
