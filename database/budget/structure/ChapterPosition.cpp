/*
 * Reads the classification, appropriation and movement total of a budget chapter and registers the
 * functions that return them, in the older classification or the harmonised one. Each registered
 * function takes the chapter id, refuses a missing chapter or one of the wrong side, and only then
 * reads the data. Results go out by position: the list of values must match the declared outputs
 * one for one, and both change shape between revenue and expenditure.
 */
#include "database/budget/structure/ChapterPosition.h"

#include "database/budget/structure/Figures.h"
#include "database/budget/structure/MovementSql.h"
#include "database/engine/Function.h"

#include <algorithm>

namespace corvan::db {

namespace {

// Null becomes an empty string and outer blanks are dropped, so a padded code still equals its
// literal in comparisons.
QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }
Amount Cents(const QVariant& v) { return Amount::fromCents(v.isNull() ? 0 : v.toLongLong()); }

// Refuses a missing chapter or one of the other side.
void CheckSide(CallContext& c, qint64 id, const QString& app)
{
    const auto row = c.sql().firstRow(QStringLiteral("SELECT APP FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), { id });
    // The lines after a refusal use the row without testing it again, so this relies on refuse not
    // returning.
    if (!row)
        c.refuse(QStringLiteral("Il capitolo %1 non esiste.").arg(id));
    if (Text(row->at(0)) != app)
        c.refuse(app == QLatin1String("E") ? QStringLiteral("Il capitolo non è di entrata.") : QStringLiteral("Il capitolo non è di spesa."));
}

// Reads the number before the first U+2021 character, or the whole text when there is none:
// "2024‡x" gives 2024. Null or text that is not a number gives 0.
qint64 Integer(const QVariant& v) { return v.isNull() ? 0 : Text(v).section(QChar(0x2021), 0, 0).trimmed().toLongLong(); }

// The year the office works on (option ESERCORSO); 0 when none.
qint64 YearInCourse(SqlRunner& sql)
{
    // Without the options table the answer is 0, which drops out of the maximum taken in
    // ReadChapterPosition and leaves the chapter's own year.
    if (!sql.tableExists(QStringLiteral("CFOPZIONI")))
        return 0;
    return Integer(sql.scalar(QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCORSO'")));
}

// Gives the id or refuses the call, so callers can use the result without a test.
qint64 ChapterId(CallContext& c)
{
    const std::optional<qint64> id = c.integer(QStringLiteral("IDCAPITOLO"));
    if (!id)
        c.refuse(QStringLiteral("Capitolo non specificato."));
    return *id;
}

} // namespace

// Builds the SQL for one kind of total, with the side fixed by the kind. ReadChapterPosition
// passes no `chapter` and binds the id instead.
QString ChapterTotalSql(ChapterTotal total, const QString& chapter)
{
    using figures::Side;
    switch (total) {
    case ChapterTotal::Commitments:
        return figures::ChapterCommitted(Side::Expenditure, chapter);
    case ChapterTotal::Liquidations:
        return figures::ChapterLiquidated(chapter);
    case ChapterTotal::PaymentOrders:
        return figures::ChapterOrdered(Side::Expenditure, chapter);
    case ChapterTotal::Assessments:
        return figures::ChapterCommitted(Side::Revenue, chapter);
    case ChapterTotal::CollectionOrders:
        return figures::ChapterOrdered(Side::Revenue, chapter);
    }
    // Reached only by a value outside the cases above; a new kind of total needs its own case, or
    // it ends here with empty SQL.
    return QString();
}

// Returns nullopt for a missing chapter. The side is taken from the chapter's own APP, and it
// decides which of the selected columns fill the levels.
std::optional<ChapterPosition> ReadChapterPosition(SqlRunner& sql, qint64 idCapitolo, ChapterTotal total)
{
    // The chapter keeps its classification; a level it leaves empty is its unit's. Increases and
    // decreases are the ones kept on the chapter: no variation of the budget is recorded elsewhere.
    const auto row = sql.firstRow(
        QStringLiteral("SELECT c.APP, c.UEB, COALESCE(c.CODTIT, u.CODTIT), COALESCE(c.CODCAT, u.CODCAT), "
                       "COALESCE(c.CODFNZ, c.CODCAT, u.CODCAT), COALESCE(c.CODRIS, u.CODRIS), COALESCE(c.CODSER, u.CODSER), "
                       "COALESCE(c.CODINT, u.CODINT), COALESCE(c.CODVOCE, u.CODVOCE), c.STANZINI, c.VARAUM, c.VARDIM "
                       "FROM CFCAPITOLIPEG c LEFT JOIN CFANAGRAFICAUEB u ON u.UEB = c.UEB "
                       "WHERE c.IDCAPITOLO = ?"),
        { idCapitolo });
    if (!row)
        return std::nullopt;
    const QVariantList& r = *row;
    ChapterPosition p;
    p.app = Text(r.at(0));
    const bool revenue = p.app == QLatin1String("E");
    p.ueb = Text(r.at(1));
    p.title = Text(r.at(2));
    // For expenditure the second level is CODFNZ, and CODCAT stands in when the chapter has none:
    // first the chapter's, then the unit's. Revenue uses CODCAT directly.
    p.level2 = revenue ? Text(r.at(3)) : Text(r.at(4));
    p.level3 = revenue ? Text(r.at(5)) : Text(r.at(6));
    p.intervention = revenue ? QString() : Text(r.at(7));
    p.economicItem = Text(r.at(8));
    p.appropriation = Cents(r.at(9));
    p.increases = Cents(r.at(10));
    p.decreases = Cents(r.at(11));
    // Totals of orders are bound to a year, the later of the chapter's and the year in course. A
    // 2022 chapter read while the office works on 2024 shows the orders of 2024; with no option
    // set it shows those of 2022. The side comes from the chapter, not from which of the two order
    // totals was passed.
    if (total == ChapterTotal::PaymentOrders || total == ChapterTotal::CollectionOrders) {
        // a chapter of an earlier year shows what the year in course ordered on its residues
        const qint64 year = std::max(Integer(sql.scalar(QStringLiteral("SELECT ESER FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), { idCapitolo })),
                                     YearInCourse(sql));
        p.movements = Cents(sql.scalar(figures::ChapterOrderedInYear(revenue ? figures::Side::Revenue : figures::Side::Expenditure,
                                                                     QStringLiteral("?"), QStringLiteral("?")),
                                       { idCapitolo, year }));
    } else {
        p.movements = Cents(sql.scalar(ChapterTotalSql(total), { idCapitolo }));
    }
    return p;
}

// Registers the position function for one side. Expenditure has one output more than revenue,
// CODINT, placed between the third level and CODVOCE.
void RegisterChapterPositionFunction(const QString& package, const QString& name, const QString& app, ChapterTotal total,
    bool sessionAndFlag)
{
    const bool revenue = app == QLatin1String("E");
    std::vector<Param> params { In(QStringLiteral("IDCAPITOLO"), ParamType::Integer) };
    if (sessionAndFlag)
        params.insert(params.end(), { SessionParam(), In(QStringLiteral("FLAG"), ParamType::Flag) });
    // Taken before the outputs are added, so it is the index of the first one: 1 with the chapter
    // alone, 3 with session and flag. Any new input must be added above this line.
    const int first = int(params.size());
    for (const char* out : { "UEB", "CODTIT", "CODCAT" })
        params.push_back(Out(QString::fromLatin1(out)));
    params.push_back(Out(revenue ? QStringLiteral("CODRIS") : QStringLiteral("CODSER")));
    if (!revenue)
        params.push_back(Out(QStringLiteral("CODINT")));
    for (const char* out : { "CODVOCE", "STANZIATO", "VARAUM", "VARDIM", "TOTALE" })
        params.push_back(Out(QString::fromLatin1(out)));

    RegisterFunction(package, name, params, [=](CallContext& c) {
        const qint64 id = ChapterId(c);
        // Must come before the read below: it refuses a missing chapter, which is why `p` is used
        // without a test.
        CheckSide(c, id, app);
        const std::optional<ChapterPosition> p = ReadChapterPosition(c.sql(), id, total);
        QStringList values { p->ueb, p->title, p->level2, p->level3 };
        if (!revenue)
            values << p->intervention;
        // Same order as the output names declared above, from CODVOCE to TOTALE; a change in one
        // list needs the same change in the other.
        values << p->economicItem << p->appropriation.toWireText() << p->increases.toWireText()
               << p->decreases.toWireText() << p->movements.toWireText();
        for (int i = 0; i < values.size(); ++i)
            c.setOutput(first + i, values.at(i));
        return 1;
    });
}

// Registers the harmonised position for one side. With `orderDetail` the call also names a row of
// a collection or payment order, whose own codes take precedence over the chapter's.
void RegisterHarmonisedPositionFunction(const QString& package, const QString& name, const QString& app, bool orderDetail)
{
    const bool revenue = app == QLatin1String("E");
    std::vector<Param> params { In(QStringLiteral("IDCAPITOLO"), ParamType::Integer) };
    const QString orderKey = revenue ? QStringLiteral("IDREV") : QStringLiteral("IDMAND");
    const QString detailKey = revenue ? QStringLiteral("NUMDETTREV") : QStringLiteral("NUMDETTMAND");
    if (orderDetail) {
        params.push_back(In(orderKey, ParamType::Integer));
        params.push_back(In(detailKey, ParamType::Integer));
    }
    params.push_back(SessionParam());
    // Counts the inputs declared above: chapter and session make 2, order and detail number bring
    // it to 4. It is written by hand, so it must change with them.
    const int first = orderDetail ? 4 : 2;
    const QStringList outs = revenue
        ? QStringList { QStringLiteral("UEB118"), QStringLiteral("TITOLO"), QStringLiteral("TIPOLOGIA"), QStringLiteral("CATEGORIA"),
              QStringLiteral("CODPFIN"), QStringLiteral("DESPFIN"), QStringLiteral("RICORRENTE"), QStringLiteral("CASSA") }
        : QStringList { QStringLiteral("UEB118"), QStringLiteral("MISSIONE"), QStringLiteral("PROGRAMMA"), QStringLiteral("TITOLO"),
              QStringLiteral("MACROAGGR"), QStringLiteral("CODPFIN"), QStringLiteral("DESPFIN"), QStringLiteral("COPFPV"),
              QStringLiteral("FPV"), QStringLiteral("CASSA"), QStringLiteral("COFOG") };
    for (const QString& o : outs)
        params.push_back(Out(o));

    RegisterFunction(package, name, params, [=](CallContext& c) {
        const qint64 id = ChapterId(c);
        CheckSide(c, id, app);
        // The harmonised unit names its levels from the top: mission, programme, title and
        // macro-aggregate for expenditure, title, type and category for revenue.
        const auto row = c.sql().firstRow(
            QStringLiteral("SELECT c.UEB118, k1.CODICE, k2.CODICE, k3.CODICE, k4.CODICE, c.CODESTESO, c.IDDESPFIN, "
                           "c.FLCOPFPLUR, c.FLFONDOPLUR, c.FLENTRNORICOR, "
                           "COALESCE(c.IMPCASSA, 0) + COALESCE(c.VARAUMCAS, 0) - COALESCE(c.VARDIMCAS, 0), f.SIGLACOFOG_F "
                           "FROM CFCAPITOLIPEG c LEFT JOIN CFANAGRAFICAUEB118 u ON u.UEB118 = c.UEB118 "
                           "LEFT JOIN CFCLASSIF118 k1 ON k1.ID = u.IDCLASS1 LEFT JOIN CFCLASSIF118 k2 ON k2.ID = u.IDCLASS2 "
                           "LEFT JOIN CFCLASSIF118 k3 ON k3.ID = u.IDCLASS3 LEFT JOIN CFCLASSIF118 k4 ON k4.ID = u.IDCLASS4 "
                           "LEFT JOIN CFCOFOG f ON f.IDCOFOG = c.IDCOFOG WHERE c.IDCAPITOLO = ?"),
            { id });
        // CheckSide has already refused a missing chapter, and the left joins keep the row when
        // unit, classification or COFOG are not found; those fields then come out empty.
        const QVariantList& r = *row;
        // Only "S" counts as yes; null and anything else count as no.
        const auto yes = [](const QVariant& v) { return Text(v) == QLatin1String("S"); };
        QStringList values { Text(r.at(0)), Text(r.at(1)), Text(r.at(2)), Text(r.at(3)) };
        // Revenue has three levels below the unit and expenditure four, so from here on the same
        // field sits one position later for expenditure.
        if (!revenue)
            values << Text(r.at(4));
        values << Text(r.at(5)) << Text(r.at(6));
        if (revenue) {
            // A null flag reads as recurring revenue, since only "S" marks it as not recurring.
            values << (yes(r.at(9)) ? QStringLiteral("Entrata non ricorrente") : QStringLiteral("Entrata ricorrente"));
        } else {
            // A flag that is not set still adds an empty string, because leaving it out would
            // shift the cash figure and COFOG to the wrong outputs.
            values << (yes(r.at(7)) ? QStringLiteral("Coperto da F.P.V.") : QString())
                   << (yes(r.at(8)) ? QStringLiteral("Capitolo di F.P.V.") : QString());
        }
        // Cash is the initial figure plus increases less decreases, each null counted as zero:
        // 100000 + 20000 - 5000 cents gives 1150.00.
        values << Cents(r.at(10)).toWireText();
        if (!revenue)
            values << Text(r.at(11));
        // The row's own code replaces the chapter's only when the row exists and the code is not
        // blank. The fixed indexes follow the order of `outs`, so an output inserted before them
        // moves them.
        if (orderDetail && revenue) {
            const auto own = c.sql().firstRow(QStringLiteral("SELECT IDDESPFIN FROM CFDETTREVERSALI WHERE IDREV = ? AND NUMDETTREV = ?"),
                                              { c.value(orderKey), c.value(detailKey) });
            if (own && !Text(own->at(0)).isEmpty())
                values[4] = Text(own->at(0));
        } else if (orderDetail) {
            const auto own = c.sql().firstRow(QStringLiteral("SELECT IDDESPFIN, SIGLACOFOG FROM CFDETTMANDATI WHERE IDMAND = ? AND NUMDETTMAND = ?"),
                                              { c.value(orderKey), c.value(detailKey) });
            if (own && !Text(own->at(0)).isEmpty())
                values[5] = Text(own->at(0));
            // Position 10 is COFOG, the last of the expenditure outputs; it is tested apart from
            // the code above, so a row may replace either one alone.
            if (own && !Text(own->at(1)).isEmpty())
                values[10] = Text(own->at(1));
        }
        for (int i = 0; i < values.size(); ++i)
            c.setOutput(first + i, values.at(i));
        return 1;
    });
}

} // namespace corvan::db
