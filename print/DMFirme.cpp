/*
 * Adds the signature blocks of the officials in charge on a document's date to a band of its
 * report. The public methods choose one of five queries and the column that holds the date, then
 * imposta() reads the date, runs the query and places the title, name and line of each role. The
 * queries share one SQL text and differ in the KIND parameter, fixed when they are built.
 * SetSession() must have given them a session before the first document is printed.
 */
#include "print/DMFirme.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "platform/report/ReportModel.h"

#include <QDate>
#include <algorithm>

namespace corvan::print {

namespace {

// Points to the first TDMFirme built and does not own it.
TDMFirme* g_instance = nullptr;

// The blocks of one kind of document valid on a date, one row per role, the largest name and titles
// of each role.
QString FirmeSql()
{
    // Grouping by role, with only roles 1 and 2 let in, leaves at most one row each. Both ends of
    // the validity period count: a block ending on the document's date still signs it.
    return QStringLiteral(
        "SELECT RUOLO, MAX(FIRMA) AS FIRMA, MAX(TITOLO) AS TITOLO, MAX(TITOLO__0) AS TITOLO__0, MAX(TITOLO__1) AS TITOLO__1 "
        "FROM VWFIRME WHERE DESCRATTO = :KIND AND RUOLO IN (1, 2) AND DATAINIZIO <= :DTAINI AND DATAFINE >= :DTAFIN "
        "GROUP BY RUOLO ORDER BY RUOLO");
}

// Millimetres in an inch: positions are written in inches and converted here, so 0.7 becomes
// 17.78.
constexpr double Inch = 25.4;

report::Component Label(const QString& name, double x, double y, double w, const QString& text)
{
    report::Component c;
    c.kind = report::ComponentKind::Label;
    c.name = name;
    c.rect = QRectF(x * Inch, y * Inch, w * Inch, 0.1354 * Inch);
    c.font.family = QStringLiteral("Tahoma");
    c.font.size = 8;
    c.align = Qt::AlignHCenter | Qt::AlignVCenter;
    c.text = text;
    return c;
}

// The line runs along the top edge of its rectangle, so y is the height at which it is drawn.
report::Component Line(const QString& name, double x, double y)
{
    report::Component c;
    c.kind = report::ComponentKind::Line;
    c.name = name;
    c.rect = QRectF(x * Inch, y * Inch, 2.8 * Inch, 0.1354 * Inch);
    c.lineSide = QStringLiteral("top");
    c.penWidth = 0.25;
    return c;
}

} // namespace

QString DocumentIsoDate(TDataSource* source, const QString& column)
{
    TDataSet* ds = source ? source->dataSet() : nullptr;
    if (!ds || !ds->active() || ds->isEmpty())
        return {};
    TField* f = ds->findField(column);
    if (!f || f->isNull())
        return {};
    QDate d;
    // A real date column needs no parsing. For text, the first ten characters drop a time, so
    // "2024-03-05 00:00:00" reads as 2024-03-05. The day-first form is tried next on the whole
    // text, so "05/03/2024" is accepted but with a time after it gives "".
    if (f->dataType() == FieldType::Date) {
        d = f->asDate();
    } else {
        const QString t = f->asString().trimmed();
        d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    }
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

TDMFirme::TDMFirme(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DMFirme"));
    // Each query is a child of this object and is deleted with it. It starts without a session,
    // and RUOLO is declared an integer because imposta() compares it with 1 and 2.
    auto make = [this](const char* name, const char* kind) {
        auto* q = new TCVOraQuery(nullptr, FirmeSql(), this);
        q->setObjectName(QString::fromLatin1(name));
        q->paramByName(QStringLiteral("KIND")).setAsString(QString::fromLatin1(kind));
        q->setColumnType(QStringLiteral("RUOLO"), FieldType::Integer);
        return q;
    };
    CFFirmeDistMand = make("CFFirmeDistMand", "DISTMAND");
    CFFirmeDistRev = make("CFFirmeDistRev", "DISTREV");
    CFFirmeMand = make("CFFirmeMand", "MANDATI");
    CFFirmeRev = make("CFFirmeRev", "REVERSALI");
    CFFirmeOrdine = make("CFFirmeOrdine", "ORDINE");
    // A second instance leaves the first one registered; the destructor likewise clears the
    // pointer only for the registered one.
    if (!g_instance)
        g_instance = this;
}

TDMFirme::~TDMFirme()
{
    if (g_instance == this)
        g_instance = nullptr;
}

TDMFirme* TDMFirme::instance() { return g_instance; }

void TDMFirme::SetSession(TCVOraSession* session)
{
    // Each query is closed before its session changes, so no open result outlives the session it
    // came from. KIND is untouched and stays valid for the new session.
    for (TCVOraQuery* q : {CFFirmeDistMand, CFFirmeDistRev, CFFirmeMand, CFFirmeRev, CFFirmeOrdine}) {
        q->close();
        q->setSession(session);
    }
}

// Both kinds of list keep their date in DTADISTINTA. A kind other than 'E' or 'S' returns 0 and
// leaves the band as it was.
int TDMFirme::ImpostaFirmeDistinta(TDataSource* source, report::ReportDefinition& report, QChar kind, bool bilingual, report::Band& band)
{
    if (kind == QLatin1Char('E'))
        return imposta(CFFirmeDistRev, QStringLiteral("DTADISTINTA"), source, report, bilingual, band);
    if (kind == QLatin1Char('S'))
        return imposta(CFFirmeDistMand, QStringLiteral("DTADISTINTA"), source, report, bilingual, band);
    return 0;
}

// Unlike the lists, the two orders name their date differently: DTAREV for collections, DTA for
// payments.
int TDMFirme::ImpostaFirmeMandRev(TDataSource* source, report::ReportDefinition& report, QChar kind, bool bilingual, report::Band& band)
{
    if (kind == QLatin1Char('E'))
        return imposta(CFFirmeRev, QStringLiteral("DTAREV"), source, report, bilingual, band);
    if (kind == QLatin1Char('S'))
        return imposta(CFFirmeMand, QStringLiteral("DTA"), source, report, bilingual, band);
    return 0;
}

int TDMFirme::ImpostaFirmeOrdine(TDataSource* source, report::ReportDefinition& report, report::Band& band)
{
    return imposta(CFFirmeOrdine, QStringLiteral("DTAORDINE"), source, report, false, band);
}

// Blocks are appended and nothing earlier is removed, so a second call on the same band would
// print them twice.
int TDMFirme::imposta(TCVOraQuery* query, const QString& dateColumn, TDataSource* source, report::ReportDefinition& report,
                      bool bilingual, report::Band& band)
{
    // A document without a date has no signatures: nothing is added.
    const QString date = DocumentIsoDate(source, dateColumn);
    if (date.isEmpty())
        return 0;
    query->close();
    query->paramByName(QStringLiteral("DTAINI")).setAsString(date);
    query->paramByName(QStringLiteral("DTAFIN")).setAsString(date);
    query->open();
    // Closes the query on each way out of the function, an exception included.
    struct Closer { TCVOraQuery* q; ~Closer() { q->close(); } } closer{query};

    if (query->recordCount() > 2) {
        if (bilingual)
            band.visible = false;
        return 0;
    }
    // The right block moves out to 7.2667 inches only on a landscape page in one language. In the
    // other cases it starts at 4.5, clear of the left block, which ends at 3.2667 at most.
    const double rightX = !bilingual && report.page.landscape ? 7.2667 : 4.5;
    int added = 0;
    for (query->first(); !query->eof(); query->next()) {
        const qint64 role = query->fieldByName(QStringLiteral("RUOLO"))->asInteger();
        const QString firma = query->fieldByName(QStringLiteral("FIRMA"))->asString();
        // A role without a name gets no title and no line either, and is not counted.
        if ((role != 1 && role != 2) || firma.trimmed().isEmpty())
            continue;
        const double x = role == 1 ? 0.2667 : rightX;
        // The role ends each component's name, as in FirmaNome1 and FirmaNome2, which keeps the
        // two blocks apart.
        const QString n = QString::number(role);
        // Labels are 0.1354 high, so the Italian title at 0.1208 ends at 0.2562, before the German
        // one at 0.28, which ends at 0.4154, before the name at 0.43.
        if (bilingual) {
            band.components.push_back(Label(QStringLiteral("FirmaTitoloIta") + n, x, 0.1208, 2.8,
                                            query->fieldByName(QStringLiteral("TITOLO__0"))->asString()));
            band.components.push_back(Label(QStringLiteral("FirmaTitoloDeu") + n, x, 0.28, 2.8,
                                            query->fieldByName(QStringLiteral("TITOLO__1"))->asString()));
            band.components.push_back(Label(QStringLiteral("FirmaNome") + n, x, 0.43, 2.8, firma));
            band.components.push_back(Line(QStringLiteral("FirmaLinea") + n, x, 0.7));
        } else {
            band.components.push_back(Label(QStringLiteral("FirmaTitolo") + n, x, 0.1208, role == 1 ? 3 : 2.8,
                                            query->fieldByName(QStringLiteral("TITOLO"))->asString()));
            band.components.push_back(Label(QStringLiteral("FirmaNome") + n, x, 0.26, 2.8, firma));
            band.components.push_back(Line(QStringLiteral("FirmaLinea") + n, x, 0.55));
        }
        ++added;
    }
    // the band grows to hold the blocks, so that nothing is clipped
    if (added)
        band.height = std::max(band.height, (bilingual ? 0.7 : 0.55) * Inch + 1);
    return added;
}

} // namespace corvan::print
