// The search of the revenue form: each typed field adds one test, its value bound, in the order the
// search group lists them; a movement matches an act on its head or on any of its details.

#include "revenue/RevenueSearch.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

#include <QCoreApplication>
#include <QDate>

namespace corvan::revenue {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The names of one kind inside the condition.
struct KindNames {
    // detailTable is what the debtor test reads: for orders it is the same view as detailView, for
    // assessments the table CFDETTACCERTAMENTI itself.
    QString id, number, date, detailView, headView, detailTable;
};

KindNames NamesOf(int mode)
{
    if (mode == RevenueSearchInput::CollectionOrders)
        return {L("IDREV"), L("NUMREV"), L("DTAREV"), L("VWFRMCFDETTREV"), L("VWFRMCFREV"), L("VWFRMCFDETTREV")};
    return {L("IDACC"), L("NUMACC"), L("DTAACC"), L("VWFRMCFDETTACC"), L("VWFRMCFACC"), L("CFDETTACCERTAMENTI")};
}

// The digits of a masked edit's text (its mask pads with blanks and "_").
QString Digits(const QString& text)
{
    // Every character that is no digit is dropped, not only the mask's: "12__" gives "12", but
    // "-12" gives "12" as well.
    QString digits;
    for (const QChar ch : text)
        if (ch.isDigit())
            digits += ch;
    return digits;
}

// Binds the number and returns true, or binds nothing and returns false when the text has no
// digits or the number overflows 64 bits. Callers add their test only on true, so the condition
// never names a parameter without a value.
bool BindInteger(BoundCondition& c, const char* name, const QString& text)
{
    bool ok = false;
    const qlonglong n = Digits(text).toLongLong(&ok);
    if (ok)
        c.bind(L(name), n);
    return ok;
}

QString Translated(const char* text) { return QCoreApplication::translate("RevenueSearch", text); }

} // namespace

QString SearchDate(const QString& typed)
{
    const QString t = typed.trimmed();
    // The length is tested first, so that a half-filled date adds no condition. "05/03/2015"
    // becomes "2015-03-05"; "31/02/2015" has the right length but is no real day and gives an
    // empty text.
    if (t.size() != 10)
        return QString();
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

BoundCondition BuildRevenueSearchFilter(const RevenueSearchInput& in)
{
    const bool orders = in.mode == RevenueSearchInput::CollectionOrders;
    const KindNames k = NamesOf(in.mode);
    // Wraps a test on the detail view so that it selects heads by their id. The tests below join
    // it with OR to the head's own column, and the parameter they share is bound once and named
    // twice in the text.
    const auto detail = [&k](const QString& test) { return movements::DetailSubquery(k.id, k.detailView, k.headView, test); };
    BoundCondition c;
    if (BindInteger(c, "FLTNUM", in.number))
        c.add(k.number + L(" = :FLTNUM"));
    if (const QString d = SearchDate(in.date); !d.isEmpty()) {
        c.bind(L("FLTDATA"), d);
        c.add(k.date + L(" = :FLTDATA"));
    }
    if (const QString d = SearchDate(in.actDate); !d.isEmpty()) {
        c.bind(L("FLTDATAATTO"), d);
        c.add(QStringLiteral("( DTAATTO = :FLTDATAATTO OR %1)").arg(detail(k.detailView + L(".DTAATTO = :FLTDATAATTO"))));
    }
    if (BindInteger(c, "FLTNUMATTO", in.actNumber))
        c.add(QStringLiteral("( NUMATTO = :FLTNUMATTO OR %1)").arg(detail(k.detailView + L(".NUMATTO = :FLTNUMATTO"))));
    if (BindInteger(c, "FLTTIPOATTO", in.actTypeId)) {
        // the details carry their type through their act: a detail's act of the type counts as the
        // head's does (testing the head's type again would find nothing new)
        c.add(QStringLiteral("( IDTIPOATTO = :FLTTIPOATTO OR %1 IN ( SELECT zd.%1 FROM %2 zd, CFATTI za WHERE za.IDATTO = zd.IDATTO "
                             "AND za.IDTIPOATTO = :FLTTIPOATTO))")
                  .arg(k.id, k.detailView));
    }
    // The amount is bound in whole cents, so 12,50 is compared as 1250 with no rounding. Zero
    // means that nothing was typed, so heads with a zero amount cannot be searched for.
    if (in.amount.cents() != 0) {
        c.bind(L("FLTIMPORTO"), qlonglong(in.amount.cents()));
        c.add(L("IMPINI = :FLTIMPORTO"));
    }
    // The percent signs are part of the bound value, not of the SQL text, so a quote in the
    // subject needs no escaping. Both sides go through UPPER, which makes the match ignore case.
    if (const QString s = in.subject.trimmed(); !s.isEmpty()) {
        c.bind(L("FLTOGGETTO"), L("%") + s + L("%"));
        c.add(QStringLiteral("(( UPPER(OGGETTO) LIKE UPPER(:FLTOGGETTO) ) OR (%1))")
                  .arg(detail(QStringLiteral("UPPER(%1.OGGETTO) LIKE UPPER(:FLTOGGETTO)").arg(k.detailView))));
    }
    if (BindInteger(c, "FLTDEB", in.debtorId)) {
        // correlated with the list's own table, so each head looks only at its own details
        const QString link = IsSqlIdentifier(in.headView) ? QStringLiteral("zd.%1 = %2.%1 AND ").arg(k.id, in.headView) : QString();
        c.add(QStringLiteral("%1 IN ( SELECT zd.%1 FROM %2 zd WHERE %3zd.IDCREDDEB = :FLTDEB)").arg(k.id, k.detailTable, link));
    }
    if (orders && in.cancelledOnly)
        c.add(L("DTAANN IS NOT NULL"));
    // Assessments shown as residuals get no year test. Orders keep theirs whatever the residuals
    // flag says.
    if ((orders || !in.residuals) && BindInteger(c, "FLTESER", in.year))
        c.add(L("ESER = :FLTESER"));
    if (!orders && in.reservedOnly) {
        // An assessment counts as reserved when it has no detail row. With a usable headView the
        // details are counted for each head; otherwise the ids are compared with those of the
        // whole detail table.
        c.add(IsSqlIdentifier(in.headView)
                  ? QStringLiteral("( SELECT COUNT(*) FROM CFDETTACCERTAMENTI WHERE CFDETTACCERTAMENTI.IDACC = %1.IDACC ) = 0").arg(in.headView)
                  : L("IDACC NOT IN ( SELECT CFDETTACCERTAMENTI.IDACC FROM CFDETTACCERTAMENTI )"));
    }
    if (orders && in.listChoice == RevenueSearchInput::ListGiven) {
        c.add(L("NUMDISTINTA IS NOT NULL"));
        // Without a number the test above stands alone and any order already in a list is found.
        if (BindInteger(c, "FLTNUMDIST", in.listNumber))
            c.add(L("NUMDISTINTA = :FLTNUMDIST"));
    } else if (orders && in.listChoice == RevenueSearchInput::ListNone) {
        c.add(L("NUMDISTINTA IS NULL"));
    }
    if (orders && in.printChoice == RevenueSearchInput::PrintGiven) {
        c.add(L("DTASTAMPA IS NOT NULL"));
        if (const QString d = SearchDate(in.printDate); !d.isEmpty()) {
            c.bind(L("FLTDATASTAMPA"), d);
            c.add(L("DTASTAMPA = :FLTDATASTAMPA"));
        }
    } else if (orders && in.printChoice == RevenueSearchInput::PrintNone) {
        c.add(L("DTASTAMPA IS NULL"));
    }
    return c;
}

BoundCondition RevenueChapterNodeFilter(const QString& idCapitolo)
{
    BoundCondition c;
    if (BindInteger(c, "TREECAP", idCapitolo))
        c.add(L("IDCAPITOLO = :TREECAP"));
    return c;
}

BoundCondition RevenueManagerNodeFilter(const QString& codResp)
{
    BoundCondition c;
    if (const QString code = codResp.trimmed(); !code.isEmpty()) {
        c.bind(L("TREERESP"), code);
        c.add(L("CODRESP = :TREERESP"));
    }
    return c;
}

BoundCondition RevenueChapterTreeFilter(int mode, const QString& chapter, const QString& article, const QString& codResp,
                                        bool allChapters, bool residuals)
{
    BoundCondition c;
    // The article is looked at only under a chapter: typed alone it adds no test, because the call
    // that binds it is never reached.
    if (BindInteger(c, "FLTCAP", chapter)) {
        c.add(L("CAP = :FLTCAP"));
        if (BindInteger(c, "FLTART", article))
            c.add(L("ART = :FLTART"));
    }
    if (mode == RevenueSearchInput::Assessments && !allChapters && !residuals)
        c.add(L("FLCONACC = 'S'"));
    if (const QString code = codResp.trimmed(); !code.isEmpty()) {
        c.bind(L("FLTRESP"), code);
        c.add(L("CODRESP = :FLTRESP"));
    }
    return c;
}

QString RevenueResidualDate(const QString& year)
{
    bool ok = false;
    const int y = year.trimmed().toInt(&ok);
    return ok ? L("31/12/") + QString::number(y - 1) : QString();
}

QString RevenueResidualTitle(const QString& year)
{
    const QString date = RevenueResidualDate(year);
    // Cuts the six characters of "31/12/" and keeps the year: "31/12/2014" leaves "2014". When the
    // year was no number the date is empty, mid gives an empty text and the title ends after the
    // slash.
    return Translated(QT_TRANSLATE_NOOP("RevenueSearch", "residui al 31/12/")) + date.mid(6);
}

QString RevenueAssessedColumnTitle(bool residuals)
{
    return residuals ? Translated(QT_TRANSLATE_NOOP("RevenueSearch", "Acc. Residuo"))
                     : Translated(QT_TRANSLATE_NOOP("RevenueSearch", "Accertato"));
}

QString RevenueResidualHeadSql(const QString& view)
{
    if (!IsSqlIdentifier(view))
        return QString();
    // Shorter than AssessmentHeadColumns: IMPDEST, DISPIMPDEST, IMPSTORNO, CODSES and the title,
    // category, entry and management codes are not selected. Code that serves both lists must not
    // count on those fields here.
    return L("SELECT ID, IDACC, ESER, NUMACC, DTAACC, IDATTO, NUMATTO, DTAATTO, DESESTESA, IDTIPOATTO, OGGETTO, NUMCDR, CODRESP, "
             "CODCDR, IDCAPITOLO, CAP, ART, IMPINI, IMPRES, TMSLOCK FROM ") +
        view;
}

QString RevenueSelectAllFrom(const QString& view) { return IsSqlIdentifier(view) ? L("SELECT * FROM ") + view : QString(); }

QString RevenueResidualChapterFilter() { return L("IDCAPITOLO = :IDCAPITOLO"); }

} // namespace corvan::revenue
