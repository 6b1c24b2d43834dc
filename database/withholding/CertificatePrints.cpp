// The certificates and letters of withholdings paid read VWPRNFATRIT, declared with the withholding
// agent's prints; the demo body's letters are signed.

#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The demo body's signature signs the letters too, once the document kinds are there.
void SignedLetters(DemoContext& d)
{
    SqlRunner& sql = d.sql();
    if (!FindTable(S("CFDESCRATTI")) || !sql.exists(S("SELECT 1 FROM CFDESCRATTI")) ||
        sql.exists(S("SELECT 1 FROM CFDESCRATTI WHERE DESCRATTO = 'LETTERACERT'")))
        return;
    const qint64 kind = sql.scalar(S("SELECT MAX(IDDESCRATTO) FROM CFDESCRATTI")).toLongLong() + 1;
    d.insert(S("CFDESCRATTI"), {{S("IDDESCRATTO"), kind}, {S("DESCRATTO"), S("LETTERACERT")},
                                {S("DESESTESA"), S("Lettere di certificazione delle ritenute")}});
    const QVariant signature = sql.scalar(S("SELECT MIN(IDFIRMA) FROM CFFIRME"));
    if (!signature.isNull())
        d.insert(S("CFFIRMEATTI"), {{S("IDFIRMEATTI"), d.nextId(S("CFFIRMEATTI"))}, {S("IDFIRMA"), signature}, {S("IDDESCRATTO"), kind}});
}

} // namespace

void DeclareCertificatePrints(Module& m)
{
    m.demo(SignedLetters);
}

} // namespace corvan::db
