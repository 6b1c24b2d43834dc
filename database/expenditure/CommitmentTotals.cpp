// The figures of one commitment that its summaries show: what its details hold, what the petty-cash
// vouchers charged on it spent, its variations, what is still free of it, the payment orders issued on
// it and those its liquidations still wait for. Annulled movements count for nothing.

#include "database/budget/structure/ChapterPosition.h"
#include "database/budget/structure/MovementSql.h"
#include "database/engine/Function.h"
#include "database/engine/Sql.h"

#include <QSqlQuery>
#include <vector>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
Amount Cents(const QVariant& v) { return Amount::fromCents(v.isNull() ? 0 : v.toLongLong()); }

} // namespace

void RegisterCommitmentTotalsFunction()
{
    RegisterFunction(S("pkGestSpeseImp"), S("fnCfImpegniTot"),
        { In(S("IDIMP"), ParamType::Integer), Out(S("TOTIMP")), Out(S("TOTBEC")), Out(S("TOTSTORNI")), Out(S("DISPIMP")),
            Out(S("TOTMANDEM")), Out(S("TOTMANDDAEM")) },
        [](CallContext& c) {
            SqlRunner& sql = c.sql();
            const std::optional<qint64> id = c.integer(S("IDIMP"));
            if (!id)
                return c.fail(S("Impegno non specificato."));
            if (!sql.exists(S("SELECT 1 FROM CFIMPEGNI WHERE IDIMP = ? AND DTAANN IS NULL"), { *id }))
                return c.fail(S("L'impegno %1 non esiste o è annullato.").arg(*id));
            using namespace movementsql;
            const Amount vouchers = Cents(sql.scalar(
                S("SELECT %1 FROM CFIMPEGNI i WHERE i.IDIMP = ?").arg(figures::VouchersToSettle(figures::Side::Expenditure, S("i"))), { *id }));
            const Amount free = Cents(sql.scalar(
                S("SELECT %1 FROM CFIMPEGNI i WHERE i.IDIMP = ?").arg(figures::FreeForVouchers(figures::Side::Expenditure, S("i"))), { *id }));
            // every variation of the commitment, its header's among them
            const Amount variations = Cents(sql.scalar(S("SELECT %1 FROM CFIMPEGNI i WHERE i.IDIMP = ?").arg(CommitmentVariations(S("i"))), { *id }));
            const Amount issued = Cents(sql.scalar(S("SELECT %1 FROM CFIMPEGNI i WHERE i.IDIMP = ?")
                                                       .arg(figures::Ordered(figures::Side::Expenditure, S("i"))),
                { *id }));
            // liquidated and not yet ordered
            const Amount toIssue = Cents(sql.scalar(S("SELECT COALESCE(SUM(zl.IMPINI - %1), 0) FROM CFDETTLIQUIDAZIONI zl "
                                                      "JOIN CFLIQUIDAZIONI zh ON zh.IDLIQ = zl.IDLIQ "
                                                      "WHERE zh.DTAANN IS NULL AND zl.IDIMP = ?")
                                                        .arg(Ordered(S("zl.IDLIQ"), S("zl.NUMDETTLIQ"))),
                { *id }));
            // the commitment's committed figure, its header's variations among it
            const Amount committed = Cents(sql.scalar(
                S("SELECT %1 FROM CFIMPEGNI i WHERE i.IDIMP = ?").arg(figures::Committed(figures::Side::Expenditure, S("i"))), { *id }));
            c.setOutput(S("TOTIMP"), committed.toWireText());
            c.setOutput(S("TOTBEC"), vouchers.toWireText());
            c.setOutput(S("TOTSTORNI"), variations.toWireText());
            // what is still free for new details or vouchers; a voucher line once refunded counts
            // through its order's detail
            c.setOutput(S("DISPIMP"), free.toWireText());
            c.setOutput(S("TOTMANDEM"), issued.toWireText());
            c.setOutput(S("TOTMANDDAEM"), toIssue.toWireText());
            return 1;
        });
}

void RegisterCostCentreTotalsFunction(const QString& package, const QString& name, const QString& app)
{
    // A cost centre's figures in the chapter's year: what the chapters of the side and year that it is
    // the centre of have appropriated, what the movement details charged to it hold (commitments or
    // assessments not annulled, with their variations), and the rest.
    const bool revenue = app == QLatin1String("E");
    RegisterFunction(package, name,
        { In(S("IDCAPITOLO"), ParamType::Integer), In(S("CODCDC")), Out(S("TOTASS")), Out(S("TOTIMP")), Out(S("DISPIMP")) },
        [=](CallContext& c) {
            SqlRunner& sql = c.sql();
            const std::optional<qint64> chapter = c.integer(S("IDCAPITOLO"));
            const QString cdc = c.text(S("CODCDC")).trimmed();
            if (!chapter || cdc.isEmpty())
                return c.fail(S("Indicare il capitolo e il centro di costo."));
            const QVariant year = sql.scalar(S("SELECT ESER FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ? AND APP = ?"), { *chapter, app });
            if (year.isNull())
                return c.fail(revenue ? S("Il capitolo %1 non esiste o non è di entrata.").arg(*chapter)
                                      : S("Il capitolo %1 non esiste o non è di spesa.").arg(*chapter));
            Amount assigned;
            std::vector<qint64> chapters;
            QSqlQuery q = sql.query(S("SELECT IDCAPITOLO FROM CFCAPITOLIPEG WHERE ESER = ? AND APP = ? AND CODCDC = ?"), { year, app, cdc });
            while (q.next())
                chapters.push_back(q.value(0).toLongLong());
            for (const qint64 id : chapters)
                if (const auto p = ReadChapterPosition(sql, id, revenue ? ChapterTotal::Assessments : ChapterTotal::Commitments))
                    assigned += p->appropriation + p->increases - p->decreases;
            using namespace movementsql;
            const QString detailSql = revenue
                ? S("SELECT COALESCE(SUM(%1), 0) FROM CFDETTACCERTAMENTI zd JOIN CFACCERTAMENTI zi ON zi.IDACC = zd.IDACC "
                    "WHERE zi.ESER = ? AND zi.DTAANN IS NULL AND zd.CODCDC = ?").arg(AssessmentDetailAmount(S("zd")))
                : S("SELECT COALESCE(SUM(%1), 0) FROM CFDETTIMPEGNI zd JOIN CFIMPEGNI zi ON zi.IDIMP = zd.IDIMP "
                    "WHERE zi.ESER = ? AND zi.DTAANN IS NULL AND zd.CODCDC = ?").arg(CommitmentDetailAmount(S("zd")));
            const Amount committed = Cents(sql.scalar(detailSql, { year, cdc }));
            c.setOutput(S("TOTASS"), assigned.toWireText());
            c.setOutput(S("TOTIMP"), committed.toWireText());
            c.setOutput(S("DISPIMP"), (assigned - committed).toWireText());
            return 1;
        });
}

} // namespace corvan::db
