// The CSV files of the body's buildings and land (package "pkTracPatrimonio"): one line per asset of
// the inventory staged in CTTRACCIATI under the caller's session, the layout in LAYOUTS.md. The client
// joins the parts as they are, so separators and line ends are written here.

#include "database/inventory/tables/TracPatrimonio.h"

#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

#include <QDate>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = S("pkTracPatrimonio");

// A text field: quoted when it holds the separator, a quote or a line end; quotes doubled.
QString Text(const QVariant& v)
{
    QString t = v.toString();
    if (!t.contains(QLatin1Char(';')) && !t.contains(QLatin1Char('"')) && !t.contains(QLatin1Char('\r')) && !t.contains(QLatin1Char('\n')))
        return t;
    return QLatin1Char('"') + t.replace(QLatin1Char('"'), S("\"\"")) + QLatin1Char('"');
}

// Cents with the decimal comma and no grouping; nothing for no amount.
QString Cents(const QVariant& v)
{
    if (v.isNull())
        return {};
    const qint64 c = v.toLongLong(), a = c < 0 ? -c : c;
    return S("%1%2,%3").arg(c < 0 ? S("-") : QString()).arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

// An ISO date as dd/mm/yyyy; nothing for no date.
QString Date(const QVariant& v)
{
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(S("dd/MM/yyyy")) : QString();
}

enum class Kind { Text, Number, Amount, Date };

struct Column {
    const char* name;
    const char* heading;
    Kind kind;
};

struct Layout {
    const char* indTrac;
    const char* table;
    const char* key;
    std::vector<Column> columns;
};

const Layout& Buildings()
{
    static const Layout l { "U", "PIFABBRICATI", "IDFABBRICATO",
        { { "PROGRINVENT", "Progr.Inv.", Kind::Number }, { "DENOMINAZ", "Denominazione", Kind::Text },
            { "DESFABBRICATO", "Descrizione", Kind::Text }, { "CODSTATO", "Stato", Kind::Text }, { "ANNOCOSTRUZ", "Anno costruzione", Kind::Number },
            { "DTAPROVEN", "Data provenienza", Kind::Date }, { "IMPACQUCOSTR", "Valore acquisto/costruzione", Kind::Amount },
            { "IMPVALMERCATO", "Valore di mercato", Kind::Amount }, { "RENDITAPATRIM", "Rendita patrimoniale", Kind::Amount } } };
    return l;
}

const Layout& Land()
{
    static const Layout l { "T", "PITERRENI", "IDTERRENO",
        { { "PROGRINVENT", "Progr.Inv.", Kind::Number }, { "DENOMINAZ", "Denominazione", Kind::Text }, { "DESTERRENO", "Descrizione", Kind::Text },
            { "DESINTESTATARIO", "Intestatario", Kind::Text }, { "CODSTATO", "Stato", Kind::Text },
            { "DTAPROVEN", "Data provenienza", Kind::Date }, { "IMPACQUISTO", "Valore acquisto", Kind::Amount },
            { "IMPVALMERCATO", "Valore di mercato", Kind::Amount }, { "RENDITAPATRIM", "Rendita patrimoniale", Kind::Amount } } };
    return l;
}

// The line split into TRACCIATO and its continuation.
void Stage(CallContext& c, const QString& kind, qint64 num, const QString& line)
{
    if (line.size() > 1000 + 4000)
        c.refuse(S("La riga %1 del file supera i 5000 caratteri.").arg(num));
    c.sql().later(S("INSERT INTO CTTRACCIATI (CODSES, INDTRAC, NUM, NUMDETT, CODORD, TRACCIATO, TRACCIATO1) VALUES (?, ?, ?, 0, 0, ?, ?)"),
        { c.sessionCode(), kind, num, line.left(1000), line.size() > 1000 ? QVariant(line.mid(1000)) : NullValue() });
}

int StageFile(CallContext& c, const Layout& l)
{
    if (!FindTable(S(l.table)))
        return c.fail(S("Il registro dei beni immobili non è presente."));
    const QString kind = S(l.indTrac);
    // a new file of the session replaces the lines of the last one
    c.sql().exec(S("DELETE FROM CTTRACCIATI WHERE CODSES = ? AND INDTRAC = ?"), { c.sessionCode(), kind });
    QStringList headings, names;
    for (const Column& col : l.columns) {
        headings << S(col.heading);
        names << S(col.name);
    }
    qint64 num = 0;
    // the assets of the inventory: neither prepared nor out of it
    QSqlQuery q = c.sql().query(S("SELECT %1 FROM %2 WHERE PROGRINVENT IS NOT NULL AND COALESCE(CODSTATO, 'I') NOT IN ('P', 'F') ORDER BY PROGRINVENT, %3")
                                    .arg(names.join(S(", ")), S(l.table), S(l.key)));
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < int(l.columns.size()); ++i) {
            const QVariant v = q.value(i);
            switch (l.columns[i].kind) {
            case Kind::Text: fields << Text(v); break;
            case Kind::Number: fields << (v.isNull() ? QString() : QString::number(v.toLongLong())); break;
            case Kind::Amount: fields << Cents(v); break;
            case Kind::Date: fields << Date(v); break;
            }
        }
        if (num == 0)
            Stage(c, kind, ++num, headings.join(QLatin1Char(';')) + S("\r\n"));
        Stage(c, kind, ++num, fields.join(QLatin1Char(';')) + S("\r\n"));
    }
    c.sql().flush();
    return 1;
}

} // namespace

void RegisterTracPatrimonioFunctions()
{
    const char* staging = "righe di CTTRACCIATI della sessione";
    RegisterFunction(kPackage, S("fnTracFabbricati"), { SessionParam() }, [](CallContext& c) { return StageFile(c, Buildings()); })
        .withoutLock(S(staging));
    RegisterFunction(kPackage, S("fnTracTerreni"), { SessionParam() }, [](CallContext& c) { return StageFile(c, Land()); }).withoutLock(S(staging));
}

} // namespace corvan::db
