#pragma once
// The budget of 2031 that the budget files are made from (the demo body has no chapters that year):
//     E 10/1   unit 1010010, title 1: 1.500.000,00 and cash the same; residues 20.000,00 raised by 500,00
//     S 1040/1 unit 1010203, title 1: 25.000,00 and cash the same
//     S 2000/1 unit 2010101, title 2: 10.000,00, cash 8.000,00; residues 3.000,00 lowered by 1.000,00;
//              its register name "Manutenzione è<line break>strade"
//     2032: E 10/1 1.600.000,00, S 1040/1 26.000,00; 2033: S 1040/1 27.000,00
// Budget variations of 2031: n. 1 (act 12 of 05/03/2031) +5.000,00 on S 1040/1 (cash too) and on E 10/1;
// n. 2 (act of 10/06/2031) -2.000,00 on S 2000/1, cash -1.000,00; n. 3 without act (+9,99 on S 1040/1);
// n. 4 reversed (+7,77). Plan variation n. 1 (act of 01/04/2031) +1.000,00 on S 1040/1.
// The expected records are written field by field as database/treasury/LAYOUTS.md gives them.

#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

#include <QSqlDatabase>
#include <QStringList>
#include <ostream>

// Records read as text when a comparison fails.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace corvan::db::testing {

inline QString BfS(const char* s) { return QString::fromUtf8(s); }
// Text padded with blanks to its field.
inline QString BfA(const char* text, int length) { return BfS(text).leftJustified(length, QLatin1Char(' ')); }
// Cents in a field of 15.
inline QString BfN(qint64 cents) { return QString::number(cents).rightJustified(15, QLatin1Char('0')); }

inline void InsertBudgetFilesRows(QSqlDatabase db)
{
    const auto S = BfS;
    SqlRunner sql(db);
    sql.begin();
    const auto insert = [&](const char* table, const QVariantHash& v) { InsertRow(sql, *FindTable(S(table)), v); };
    // the variations below are the body's only ones, whatever demo rows the modules registered so far
    // in the process brought along
    for (const char* table : { "CFVARBILAV", "CFVARBIL", "CFVARPEG" })
        if (FindTable(S(table)))
            sql.exec(S("DELETE FROM %1").arg(S(table)));
    insert("CFANAGRAFICACAPITOLI", { { S("APP"), S("S") }, { S("CAP"), 2000 }, { S("ART"), 1 }, { S("ID"), S("S00002000001") },
                                       { S("DESANAGRCAP"), S("Manutenzione è\nstrade") } });
    struct Chapter {
        qint64 id;
        int year;
        const char* app;
        int cap;
        const char* ueb;
        const char* tit;
        qint64 forecast, cash, residues, residuesUp, residuesDown;
    };
    const Chapter chapters[] = {
        { 93101, 2031, "E", 10, "1010010", "1", 150000000, 150000000, 2000000, 50000, 0 },
        { 93102, 2031, "S", 1040, "1010203", "1", 2500000, 2500000, 0, 0, 0 },
        { 93103, 2031, "S", 2000, "2010101", "2", 1000000, 800000, 300000, 0, 100000 },
        { 93201, 2032, "E", 10, "1010010", "1", 160000000, 0, 0, 0, 0 },
        { 93202, 2032, "S", 1040, "1010203", "1", 2600000, 0, 0, 0, 0 },
        { 93302, 2033, "S", 1040, "1010203", "1", 2700000, 0, 0, 0, 0 },
    };
    for (const Chapter& c : chapters) {
        const bool revenue = QLatin1String(c.app) == QLatin1String("E");
        QVariantHash v { { S("IDCAPITOLO"), c.id }, { S("ESER"), c.year }, { S("APP"), S(c.app) }, { S("CAP"), c.cap }, { S("ART"), 1 },
            { S("UEB"), S(c.ueb) }, { S("CODTIT"), S(c.tit) }, { S("STANZINI"), c.forecast }, { S("IMPCASSA"), c.cash },
            { S("RESCONS"), c.residues }, { S("RESVARMAG"), c.residuesUp }, { S("RESVARDIM"), c.residuesDown },
            { S("UEB118"), revenue ? S("1.101.06") : S("0101.1.101") }, { S("CODVOCE"), revenue ? S("101") : S("301") } };
        if (revenue) {
            v.insert(S("CODCAT"), S("01"));
            v.insert(S("CODRIS"), S("0010"));
        } else {
            v.insert(S("CODFNZ"), S("01"));
            v.insert(S("CODSER"), S("02"));
            v.insert(S("CODINT"), S("03"));
        }
        insert("CFCAPITOLIPEG", v);
    }
    struct Variation {
        qint64 id;
        int number;
        qint64 chapter;
        const char* act;
        const char* actDate;
        const char* reversed;
        qint64 up, down, cashUp, cashDown;
    };
    const Variation variations[] = {
        { 1, 1, 93102, "12", "2031-03-05", nullptr, 500000, 0, 500000, 0 },
        { 2, 1, 93101, "12", "2031-03-05", nullptr, 500000, 0, 0, 0 },
        { 3, 2, 93103, nullptr, "2031-06-10", nullptr, 0, 200000, 0, 100000 },
        { 4, 3, 93102, nullptr, nullptr, nullptr, 999, 0, 0, 0 },
        { 5, 4, 93102, "40", "2031-07-01", "2031-07-02", 777, 0, 0, 0 },
    };
    for (const Variation& x : variations) {
        QVariantHash v { { S("IDVARBIL"), x.id }, { S("ESER"), 2031 }, { S("NUMVARBIL"), x.number },
            { S("DTAVARBIL"), S("2031-03-0%1").arg(x.number) }, { S("IDCAPITOLO"), x.chapter }, { S("VARAUM"), x.up },
            { S("VARDIM"), x.down }, { S("VARAUMCAS"), x.cashUp }, { S("VARDIMCAS"), x.cashDown } };
        if (x.act)
            v.insert(S("NUMDELIBERA"), S(x.act));
        if (x.actDate)
            v.insert(S("DTADELIBERA"), S(x.actDate));
        if (x.reversed)
            v.insert(S("DTASTORNO"), S(x.reversed));
        insert("CFVARBIL", v);
    }
    insert("CFVARPEG", { { S("IDVARPEG"), 1 }, { S("ESER"), 2031 }, { S("NUMVARPEG"), 1 }, { S("DTAVARPEG"), S("2031-04-01") },
                           { S("IDCAPITOLO"), 93102 }, { S("VARAUM"), 100000 }, { S("DTADELIBERA"), S("2031-04-01") } });
    sql.commit();
}

// The variations file of numbers 1 to 4 of 2031.
inline QStringList ExpectedVariationRecords()
{
    const auto A = BfA;
    const auto N = BfN;
    //                       type  ISTAT      year   number        date          act             act date
    const QString head1 = BfS("VB021008" "2031" "0000001" "20310301") + A("12", 10) + BfS("20310305");
    const QString head2 = BfS("VB021008" "2031" "0000002" "20310302") + A("", 10) + BfS("20310610");
    return {
        head1 + BfS("E" "00000010" "001") + A("1010010", 20) + N(500000) + N(0) + N(0) + N(0) + A("Imposta municipale propria", 60),
        head1 + BfS("S" "00001040" "001") + A("1010203", 20) + N(500000) + N(0) + N(500000) + N(0) +
            A("Spese per il funzionamento degli uffici", 60),
        head2 + BfS("S" "00002000" "001") + A("2010101", 20) + N(0) + N(200000) + N(0) + N(100000) + A("Manutenzione è strade", 60),
    };
}

// The items file of 2031 for part C (and E): every chapter row of the year.
inline QStringList ExpectedItemRecords()
{
    const auto A = BfA;
    //                                 side  chapter     art  unit                UEB118               tit cat    res     fnz ser int
    return {
        BfS("VO0210082031E00000010001") + A("1010010", 20) + A("1.101.06", 15) + BfS("1" "01" "0010" "  " "  " "  ") + A("101", 10) +
            A("Imposta municipale propria", 100),
        BfS("VO0210082031S00001040001") + A("1010203", 20) + A("0101.1.101", 15) + BfS("1" "  " "    " "01" "02" "03") + A("301", 10) +
            A("Spese per il funzionamento degli uffici", 100),
        BfS("VO0210082031S00002000001") + A("2010101", 20) + A("0101.1.101", 15) + BfS("2" "  " "    " "01" "02" "03") + A("301", 10) +
            A("Manutenzione è strade", 100),
    };
}

// The amounts records of 2031: competence of E 10/1, its residues, competence of S 1040/1, competence of
// S 2000/1, its residues (part E gives all five; C the competence ones; R the residues ones).
inline QStringList ExpectedAmountRecords()
{
    const auto A = BfA;
    const auto N = BfN;
    const QString e10 = BfS("IM0210082031E00000010001") + A("1010010", 20);
    const QString s1040 = BfS("IM0210082031S00001040001") + A("1010203", 20);
    const QString s2000 = BfS("IM0210082031S00002000001") + A("2010101", 20);
    //          part  initial         up            down          adjusted      cash          adjusted cash
    return {
        e10 + BfS("C") + N(150000000) + N(500000) + N(0) + N(150500000) + N(150000000) + N(150000000),
        e10 + BfS("R") + N(2000000) + N(50000) + N(0) + N(2050000) + N(0) + N(0),
        s1040 + BfS("C") + N(2500000) + N(600000) + N(0) + N(3100000) + N(2500000) + N(3000000),
        s2000 + BfS("C") + N(1000000) + N(0) + N(200000) + N(800000) + N(800000) + N(700000),
        s2000 + BfS("R") + N(300000) + N(0) + N(100000) + N(200000) + N(0) + N(0),
    };
}

} // namespace corvan::db::testing
