// The demo body's withholding types with the rates of the usual cases of a municipality, and the
// split payment of VAT; a type's key is its tax code where the code is a number, so that the clerk
// knows it in the dialogs. The tax codes of those types come with them (the yearly chapters of the
// types are the expenditure demo's, beside its orders); a certificate of form 770 of the year.

#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

#include <QDate>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

void Types(DemoContext& d)
{
    if (d.sql().exists(S("SELECT 1 FROM CFTIPIRITENUTE")))
        return;
    const struct {
        int id;
        const char* code;
        const char* des;
        const char* ass; // rates as text, "." decimal point
        const char* rit;
        const char* inps;
        const char* reg;
        const char* prov;
        const char* com;
    } types[] = {
        {1040, "1040", "IRPEF lavoro autonomo‡IRPEF selbständige Arbeit", "100", "20", "0", "0", "0", "0"},
        {1038, "1038", "IRPEF provvigioni‡IRPEF Provisionen", "50", "23", "0", "0", "0", "0"},
        {1001, "1001", "IRPEF lavoro dipendente‡IRPEF nichtselbständige Arbeit", "100", "23", "9.19", "1.23", "0", "0.8"},
        {1045, "1045", "Ritenuta 4% sui contributi‡4% Einbehalt auf Beiträge", "100", "4", "0", "0", "0", "0"},
        {9001, "INPS", "Contributo INPS gestione separata‡INPS-Beitrag Sonderverwaltung", "100", "0", "8.9", "0", "0", "0"},
        // the VAT of an invoice the body pays to the State itself
        {9002, "SPLIT", "IVA da scissione dei pagamenti‡MwSt. aus der Spaltung der Zahlungen", "100", "100", "0", "0", "0", "0"},
    };
    // the tax codes first: the types name theirs
    const struct {
        const char* code;
        const char* des;
        const char* in770;
    } codes[] = {{"1040", "Ritenute sui redditi di lavoro autonomo‡Einbehalte auf Einkommen aus selbständiger Arbeit", "S"},
                 {"1038", "Ritenute sulle provvigioni‡Einbehalte auf Provisionen", "S"},
                 {"1001", "Ritenute su retribuzioni, pensioni e trasferte‡Einbehalte auf Löhne, Renten und Reisen", "N"},
                 {"1045", "Ritenuta del 4% sui contributi corrisposti alle imprese‡4% Einbehalt auf Beiträge an Unternehmen", "N"}};
    if (!d.sql().exists(S("SELECT 1 FROM CFCODTRIB")))
        for (const auto& c : codes)
            d.insert(S("CFCODTRIB"), {{S("CODTRIB"), S(c.code)}, {S("DESTRIB"), S(c.des)}, {S("FL770S"), S(c.in770)}});
    for (const auto& t : types) {
        QVariantHash row{{S("IDTIPORIT"), t.id}, {S("CODTIPORIT"), S(t.code)}, {S("DESTIPORIT"), S(t.des)},
                         {S("PERCASS"), S(t.ass)}, {S("PERCRIT"), S(t.rit)}, {S("PERCINPS"), S(t.inps)},
                         {S("PERCREG1"), S(t.reg)}, {S("PERCPROV1"), S(t.prov)}, {S("PERCCOM"), S(t.com)}};
        if (t.id == 9002)
            row.insert(S("SPLIT"), 1);
        if (t.id < 9000) {
            row.insert(S("CODTRIB"), S(t.code));
            row.insert(S("QUADRO770"), t.id == 1038 ? S("Q") : S("A"));
        }
        d.insert(S("CFTIPIRITENUTE"), row);
    }
}

// A certificate of form 770 of the year, so that the clerk sees the list, the detail and the print.
void Certificates(DemoContext& d)
{
    if (d.sql().exists(S("SELECT 1 FROM CF770RECH")))
        return;
    const int year = QDate::currentDate().year();
    d.insert(S("CF770RECH"), {{S("ID770RECH"), 1},         {S("ESERDICH"), year},          {S("CODTIPOPER"), S("I")},
                              {S("CFS001"), S("BNCLCU80A41H501X")}, {S("DES002"), S("BIANCHI")}, {S("DES003"), S("LUCIA")},
                              {S("COD004"), S("F")},        {S("DTA005"), S("1980-01-01")}, {S("DES006"), S("ROMA")},
                              {S("COD007"), S("RM")},       {S("DES008"), S("ROMA")},       {S("COD009"), S("RM")},
                              {S("COD010"), 8},             {S("DES016"), S("H501")},       {S("DES011"), S("VIA DEL CORSO 1")},
                              {S("IND012"), 0},             {S("COD013"), 0}});
    d.insert(S("CF770DETTRECH"), {{S("ID770RECH"), 1},         {S("ESERDICH"), year},          {S("COD016"), S("A")},
                                  {S("COD017"), year - 1},     {S("IND018"), 0},               {S("IMP019"), qint64(120000)},
                                  {S("IMP022"), qint64(120000)}, {S("IMP023"), qint64(24000)}});
}

} // namespace

void DeclareWithholdingDemo(Module& m)
{
    m.demo(Types);
    m.demo(Certificates);
}

} // namespace corvan::db
