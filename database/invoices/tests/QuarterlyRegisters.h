#pragma once
// Three registers kept by quarter beside the demo's monthly ones (11 purchases, 12 sales, 13 takings),
// each with one VAT-relevant section of its own number, and rate 50: 22 % with 40 % not deductible.

#include <QString>
#include <QVariantHash>
#include <tuple>

namespace corvan::invoices::testing {

// `insert(table, values)` is the fixture's own.
template <class Insert>
void AddQuarterlyRegisters(Insert&& insert)
{
    const auto s = [](const char* t) { return QString::fromUtf8(t); };
    for (const auto& [id, kind, name] : {std::tuple{11, "A", "Acquisti trimestrali"}, {12, "V", "Vendite trimestrali"}, {13, "C", "Corrispettivi trimestrali"}}) {
        insert(s("CIREGIVA"), QVariantHash{{s("IDREGIVA"), id}, {s("FLACQVEN"), s(kind)}, {s("NUMREG"), id}, {s("DESREG"), s(name)}, {s("FLPERIODO"), s("T")}});
        insert(s("CISEZIVA"), QVariantHash{{s("IDSEZIVA"), id}, {s("IDREGIVA"), id}, {s("DESSEZ"), s(name)}, {s("FLRILIVA"), s("S")},
                                           {s("CODAERARIA"), QStringLiteral("T%1").arg(id)}});
    }
    insert(s("CIALIQUOTE"), QVariantHash{{s("IDALIQ"), 50}, {s("DESIVA"), s("Indetraibile 40%")}, {s("ALIQ"), s("22")}, {s("FLESEN"), s("N")},
                                         {s("FLINDET"), s("S")}, {s("PERCINDET"), s("40")}, {s("FLCOMP"), s("N")}});
}

} // namespace corvan::invoices::testing
