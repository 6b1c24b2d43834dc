/*
 * Loads one chapter's classification and amounts and offers them as a callable function,
 * registered separately for each side. A call checks the id, reads the chapter, compares its side
 * with the registered one and only then writes the outputs. The movements total is summed afresh
 * at each call, while the other amounts come from the chapter row. Outputs are written by
 * position, so the declared parameters and the list of values must keep the same order.
 */
#include "database/expenditure/ChapterPosition.h"

#include "database/engine/Function.h"

namespace corvan::db {

namespace {

QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }
// Amounts are whole cents, so 12345 is 123.45. Null counts as zero, which covers SUM over a
// chapter with no movements.
Amount Cents(const QVariant& v) { return Amount::fromCents(v.isNull() ? 0 : v.toLongLong()); }

} // namespace

std::optional<ChapterPosition> ReadChapterPosition(SqlRunner& sql, qint64 idCapitolo, const QString& movementTable)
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
    // With CODFNZ 04 and CODCAT 01 on the chapter, expenditure gets 04 and revenue 01; the
    // expenditure value still leaves under the output name CODCAT.
    p.level2 = revenue ? Text(r.at(3)) : Text(r.at(4));
    p.level3 = revenue ? Text(r.at(5)) : Text(r.at(6));
    p.intervention = revenue ? QString() : Text(r.at(7));
    p.economicItem = Text(r.at(8));
    // STANZINI alone, without the variations, which are returned beside it.
    p.appropriation = Cents(r.at(9));
    p.increases = Cents(r.at(10));
    p.decreases = Cents(r.at(11));
    // movementTable is one of two fixed names, never input.
    p.movements = Cents(sql.scalar(QStringLiteral("SELECT SUM(IMPINI) FROM %1 WHERE IDCAPITOLO = ? AND DTAANN IS NULL")
                                       .arg(movementTable),
        { idCapitolo }));
    return p;
}

void RegisterChapterPositionFunction(const QString& package, const QString& name, const QString& app)
{
    const bool revenue = app == QLatin1String("E");
    std::vector<Param> params { In(QStringLiteral("IDCAPITOLO"), ParamType::Integer), SessionParam(),
        In(QStringLiteral("FLAG"), ParamType::Flag), Out(QStringLiteral("UEB")), Out(QStringLiteral("CODTIT")),
        Out(QStringLiteral("CODCAT")), Out(revenue ? QStringLiteral("CODRIS") : QStringLiteral("CODSER")) };
    if (!revenue)
        params.push_back(Out(QStringLiteral("CODINT")));
    for (const char* out : { "CODVOCE", "STANZIATO", "VARAUM", "VARDIM", revenue ? "IMPACC" : "IMPIMP" })
        params.push_back(Out(QString::fromLatin1(out)));
    const QString movementTable = revenue ? QStringLiteral("CFACCERTAMENTI") : QStringLiteral("CFIMPEGNI");

    // Captures by value, because the handler runs after the registration call and its reference
    // parameters are gone.
    RegisterFunction(package, name, params, [=](CallContext& c) {
        const std::optional<qint64> id = c.integer(QStringLiteral("IDCAPITOLO"));
        if (!id)
            return c.fail(QStringLiteral("Capitolo non specificato."));
        const std::optional<ChapterPosition> p = ReadChapterPosition(c.sql(), *id, movementTable);
        if (!p)
            return c.fail(QStringLiteral("Il capitolo %1 non esiste.").arg(*id));
        // The movement table was fixed at registration, so a chapter of the other side would have
        // been summed on the wrong one.
        if (p->app != app)
            return c.fail(revenue ? QStringLiteral("Il capitolo non è di entrata.") : QStringLiteral("Il capitolo non è di spesa."));
        QStringList values { p->ueb, p->title, p->level2, p->level3 };
        if (!revenue)
            values << p->intervention;
        values << p->economicItem << p->appropriation.toWireText() << p->increases.toWireText()
               << p->decreases.toWireText() << p->movements.toWireText();
        // Positions 0 to 2 are the inputs. Revenue fills 3 to 11 and expenditure, with its
        // intervention, 3 to 12.
        for (int i = 0; i < values.size(); ++i)
            c.setOutput(3 + i, values.at(i));
        return 1;
    });
}

} // namespace corvan::db
