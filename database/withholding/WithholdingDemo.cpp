// The demo body's withholding types with the rates of the usual cases of a municipality, and the
// split payment of VAT; a type's key is its tax code where the code is a number, so that the clerk
// knows it in the dialogs.

#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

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
    for (const auto& t : types) {
        QVariantHash row{{S("IDTIPORIT"), t.id}, {S("CODTIPORIT"), S(t.code)}, {S("DESTIPORIT"), S(t.des)},
                         {S("PERCASS"), S(t.ass)}, {S("PERCRIT"), S(t.rit)}, {S("PERCINPS"), S(t.inps)},
                         {S("PERCREG1"), S(t.reg)}, {S("PERCPROV1"), S(t.prov)}, {S("PERCCOM"), S(t.com)}};
        if (t.id == 9002)
            row.insert(S("SPLIT"), 1);
        d.insert(S("CFTIPIRITENUTE"), row);
    }
}

} // namespace

void DeclareWithholdingDemo(Module& m) { m.demo(Types); }

} // namespace corvan::db
