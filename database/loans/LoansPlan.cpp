// The plan of constant instalments, the residual debt, the unlocking of an imported loan and the
// assignments of an instalment's capital and interest quotas.

#include "database/loans/LoansDatabase.h"

#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

#include <QDate>
#include <QSqlQuery>
#include <cmath>

namespace corvan::db::loans {

namespace {

// The literals hold accented letters, as in "già", so they are read as UTF-8 whatever the
// platform's local encoding.
QString S(const char* s) { return QString::fromUtf8(s); }

// A rate column or argument in ten-thousandths of a percent.
qint64 Rate4(const QVariant& v) { return v.isNull() ? 0 : qRound64(v.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble() * 10000); }

// Guards the recalculation: a plan is frozen as soon as one of its capital quotas, or one interest
// assignment, carries a payment order. The two tables are asked in one query because capital
// orders sit on the plan row and interest orders in MUMANDMUTUI.
void RefuseAnOrderedInstalment(CallContext& c, const QVariant& position)
{
    if (c.sql().exists(S("SELECT 1 FROM MUPIANIAMMORT WHERE POSIZIONE = ? AND IDMANDQUOTACAPIT IS NOT NULL "
                         "UNION ALL SELECT 1 FROM MUMANDMUTUI WHERE POSIZIONE = ? AND IDMANDQUOTAINTER IS NOT NULL"),
                       {position, position}))
        c.refuse(S("Il piano della posizione %1 ha rate già pagate con mandato: non si può ricalcolare.").arg(position.toString()));
}

// fnMuPianiAmmRateCost: the loan's capital repaid in constant instalments, n a year for its years, at
// rate/n a period on the residual; each instalment rounded to the cent, its interest rounded on the
// residual and the capital the rest, the last instalment's capital whatever is left (its interest
// taking the rounding). Instalments keep their quota assignments; those past the new count go.
int ConstantInstalments(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QString position = c.text(S("POSIZIONE")).trimmed();
    // An argument that is absent comes back without a value and is refused like one out of range,
    // so the divisions by perYear further down are never by zero.
    const std::optional<qint64> perYear = c.integer(S("NUMRATE"));
    if (!perYear || *perYear < 1 || *perYear > 12)
        return c.fail(S("Attenzione: il numero di rate annuali da rimborsare deve essere compreso fra 1 e 12."));
    // The row is read with the runner's forUpdate clause because everything computed below rests
    // on these five columns.
    const auto loan = sql.firstRow(S("SELECT IMPCAPITALENOM, PERCSAGGIO, NUMDURATA, DTAINIZIO, DTACONCESSIONE FROM MUANAGRMUTUI WHERE POSIZIONE = ?") +
                                       sql.forUpdate(),
                                   {position});
    if (!loan)
        return c.fail(S("La posizione %1 non esiste.").arg(position));
    // another session changing the loan keeps it
    CheckNotHeldByOthers(sql, kLoans, LockKey({position}), c.sessionCode());
    // Asked before anything is written: the loop overwrites the quotas of existing instalments and
    // the deletes at the end remove rows, which would alter amounts already ordered.
    RefuseAnOrderedInstalment(c, position);
    const qint64 capital = loan->at(0).toLongLong();
    // The column is read as text with comma or point: "4,5" becomes 45000. A null rate becomes 0
    // and takes the branch without interest.
    const qint64 rate4 = Rate4(loan->at(1));
    const qint64 years = loan->at(2).toLongLong();
    // The start of repayment is preferred; the date of concession stands in when it is missing or
    // unreadable. The loan is refused only if neither is a valid date.
    QDate start = QDate::fromString(loan->at(3).toString(), Qt::ISODate);
    if (!start.isValid())
        start = QDate::fromString(loan->at(4).toString(), Qt::ISODate);
    if (capital <= 0)
        return c.fail(S("Il capitale nominale della posizione %1 deve essere maggiore di zero.").arg(position));
    // With no years the count would be 0, and both ways of computing the instalment would divide
    // by zero.
    if (years <= 0)
        return c.fail(S("La durata in anni della posizione %1 deve essere maggiore di zero.").arg(position));
    if (!start.isValid())
        return c.fail(S("La posizione %1 non ha la data di inizio ammortamento.").arg(position));
    const qint64 count = years * *perYear;
    // The ceiling bounds the loop and the number of rows written, and keeps the narrowing of n to
    // int in the due date within range.
    if (count > 100000)
        return c.fail(S("Troppe rate: %1.").arg(count));
    // The divisor is 10000 for the four decimals times 100 for the percent. A rate of 4.5 with two
    // instalments a year gives 45000 / 1000000 / 2 = 0.0225 a period.
    const long double i = static_cast<long double>(rate4) / 1000000.0L / static_cast<long double>(*perYear);
    // The usual annuity formula, capital * i / (1 - (1 + i)^-count), which would be 0/0 at rate
    // zero; there the capital is split evenly and rounded up, so 1000 cents over 3 give 334. For
    // 100000 cents at 5% over 2 yearly instalments the formula gives 53780.49, rounded to 53780.
    const qint64 instalment = i == 0 ? (capital + count - 1) / count
                                     : std::llround(static_cast<long double>(capital) * i / (1.0L - std::pow(1.0L + i, -static_cast<long double>(count))));
    // The distance between due dates: 4 a year gives 3 months, 12 a year gives 1.
    const int months = int(12 / *perYear);
    // The numbers already in the plan decide between update and insert below. Rows are updated
    // rather than deleted and written again because the update leaves the chapter, commitment and
    // cost centre columns alone. The inner block ends the query before the writing starts.
    QHash<qint64, bool> existing;
    {
        QSqlQuery q = sql.query(S("SELECT NUMRATA FROM MUPIANIAMMORT WHERE POSIZIONE = ?"), {position});
        while (q.next())
            existing.insert(q.value(0).toLongLong(), true);
    }
    const Table& plan = *FindTable(kPlan);
    RowInserts added(sql, plan);
    qint64 residual = capital;
    for (qint64 n = 1; n <= count; ++n) {
        // Interest is taken on the residual as it stands before this instalment repays anything.
        // With the 53780 above, the first one has 5000 of interest and 48780 of capital, leaving
        // 51220.
        const qint64 interest = std::llround(static_cast<long double>(residual) * i);
        qint64 share = instalment - interest;
        qint64 interestQuota = interest;
        // The last instalment clears the residual, so the capital quotas add up to exactly the
        // nominal capital. In the same example it repays 51220 and its interest becomes 53780 -
        // 51220 = 2560 instead of the computed 2561, which keeps the instalment constant. If that
        // difference is not positive, the computed interest stands.
        if (n == count) {
            share = residual;
            interestQuota = instalment - residual > 0 ? instalment - residual : interest;
        } else if (share > residual) {
            // Rounding up can exhaust the capital before the last instalment; the cap keeps the
            // residual from going below zero.
            share = residual;
        }
        // Lowered before the row is written: IMPDEBITORES holds the debt left after this
        // instalment, 0 on the last.
        residual -= share;
        // Each date is counted from the start, not from the previous due date. From 31 January
        // monthly dates fall on 28 or 29 February and then 31 March again, where adding to the
        // previous one would stay on the 28th or 29th.
        const QString due = start.addMonths(int(n) * months).toString(Qt::ISODate);
        if (existing.contains(n))
            sql.later(S("UPDATE MUPIANIAMMORT SET DTASCADRATA = ?, IMPDEBITORES = ?, IMPQUOTACAPIT = ?, IMPQUOTAINTER = ?, CODSES = ?, TMSLOCK = ? "
                        "WHERE POSIZIONE = ? AND NUMRATA = ?"),
                      {due, residual, share, interestQuota, c.sessionCode(), NewLockStamp(), position, n});
        else
            added.add({{S("POSIZIONE"), position}, {S("NUMRATA"), n}, {S("DTASCADRATA"), due}, {S("IMPDEBITORES"), residual},
                       {S("IMPQUOTACAPIT"), share}, {S("IMPQUOTAINTER"), interestQuota}, {S("CODSES"), c.sessionCode()}});
    }
    added.flush();
    // When the new plan is shorter, the interest assignments of the dropped instalments go first,
    // so that none is left naming an instalment that no longer exists.
    sql.exec(S("DELETE FROM MUMANDMUTUI WHERE POSIZIONE = ? AND NUMRATA > ?"), {position, count});
    sql.exec(S("DELETE FROM MUPIANIAMMORT WHERE POSIZIONE = ? AND NUMRATA > ?"), {position, count});
    return 1;
}

// fnMUPianiAmmortDebitoRes: the nominal capital less the capital quotas of the instalments due before
// the date and less the quota given; the second output is what those instalments repaid.
int ResidualDebt(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QString position = c.text(S("POSIZIONE")).trimmed();
    const auto loan = sql.firstRow(S("SELECT IMPCAPITALENOM FROM MUANAGRMUTUI WHERE POSIZIONE = ?"), {position});
    if (!loan)
        return c.fail(S("La posizione %1 non esiste.").arg(position));
    // Compared with a null date no instalment would match, and the debt would come out as if
    // nothing had been repaid.
    if (c.isNull(S("DTASCADRATA")))
        return c.fail(S("Indicare la data di scadenza della rata."));
    // The comparison is strict: an instalment due on the very date is not counted here, its
    // capital being what IMPQUOTACAPIT passes in. With no earlier instalments the sum is 0.
    const qint64 repaid = sql.scalar(S("SELECT CAST(COALESCE(SUM(IMPQUOTACAPIT), 0) AS BIGINT) FROM MUPIANIAMMORT WHERE POSIZIONE = ? AND DTASCADRATA < ?"),
                                     {position, c.value(S("DTASCADRATA"))})
                              .toLongLong();
    // A quota left empty counts as zero. With 100000 cents of capital, 48780 repaid and a quota of
    // 51220, the debt is 0.
    const qint64 quota = c.amount(S("IMPQUOTACAPIT")).value_or(Amount()).cents();
    c.setOutput(S("IMPDEBITORES"), Amount::fromCents(loan->at(0).toLongLong() - repaid - quota).toWireText());
    c.setOutput(S("IMPRIMBORSATO"), Amount::fromCents(repaid).toWireText());
    return 1;
}

// fnMUAnagrMutuiSblocca: an imported loan becomes an ordinary one, under this session's lock.
int Unlock(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QString position = c.text(S("POSIZIONE")).trimmed();
    // The lock is required before the write; the flag's present value is not looked at, so a loan
    // already ordinary simply stays so.
    RequireHeldLock(sql, kLoans, {position}, c.sessionCode());
    // the stamp stays, so that the lock the form holds stays good for its release
    sql.exec(S("UPDATE MUANAGRMUTUI SET FLIMPORT = 'N', CODSES = ? WHERE POSIZIONE = ?"), {c.sessionCode(), position});
    return 1;
}

// What a quota's chapter and commitment must be: an expenditure chapter, a commitment on it.
void CheckChapterAndCommitment(CallContext& c, const QVariant& chapter, const QVariant& commitment)
{
    SqlRunner& sql = c.sql();
    if (!chapter.isNull() && !sql.exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ? AND APP = 'S'"), {chapter}))
        c.refuse(S("Il capitolo %1 non è un capitolo di spesa.").arg(chapter.toString()));
    // The commitment is optional; without one only the chapter's kind is checked.
    if (commitment.isNull())
        return;
    const auto imp = sql.firstRow(S("SELECT IDCAPITOLO FROM CFIMPEGNI WHERE IDIMP = ?"), {commitment});
    // The row is read just below without another test, so this relies on refuse not returning.
    if (!imp)
        c.refuse(S("L'impegno %1 non esiste.").arg(commitment.toString()));
    // Compared as texts, since the argument and the column may arrive as different variant types.
    if (!chapter.isNull() && imp->at(0).toString() != chapter.toString())
        c.refuse(S("L'impegno non è sul capitolo indicato."));
}

// The instalment's row, under this session's lock of its loan.
void RequireInstalment(CallContext& c, const QString& position, const QVariant& number)
{
    // The lock is on the whole loan, not on the instalment, so it is asked by position alone.
    RequireHeldLock(c.sql(), kLoans, {position}, c.sessionCode());
    if (!c.sql().exists(S("SELECT 1 FROM MUPIANIAMMORT WHERE POSIZIONE = ? AND NUMRATA = ?"), {position, number}))
        c.refuse(S("La rata %1 della posizione %2 non esiste.").arg(number.toString(), position));
}

// fnMUPianiAmmortQCIns / Upd: the capital quota's assignment; one that is ordered keeps its chapter,
// commitment and cost centre.
int WriteCapitalQuota(CallContext& c, bool insert)
{
    // Insert and update both write to the plan row that already exists; the insert flag only adds
    // the demand that no chapter is assigned yet.
    SqlRunner& sql = c.sql();
    const QString position = c.text(S("POSIZIONE")).trimmed();
    const QVariant number = c.value(S("NUMRATA"));
    RequireInstalment(c, position, number);
    // The row is used without a test because RequireInstalment has just found it.
    const auto row = sql.firstRow(S("SELECT IDCAPQUOTACAPIT, IDIMPQUOTACAPIT, IDMANDQUOTACAPIT, CODCDCQUOTACAPIT FROM MUPIANIAMMORT "
                                    "WHERE POSIZIONE = ? AND NUMRATA = ?"),
                                  {position, number});
    if (insert && !row->at(0).isNull())
        return c.fail(S("La quota capitale della rata %1 ha già il suo capitolo.").arg(number.toString()));
    const QVariant chapter = c.value(S("IDCAPQUOTACAPIT")), commitment = c.value(S("IDIMPQUOTACAPIT"));
    // The chapter is what marks a quota as assigned: the insert test above looks for it, and so
    // does the view of quotas by chapter.
    if (chapter.isNull())
        return c.fail(S("Indicare il capitolo della quota capitale."));
    // A null reads as an empty text here, so a commitment or cost centre empty on both sides
    // counts as unchanged.
    if (!row->at(2).isNull() && (row->at(0).toString() != chapter.toString() || row->at(1).toString() != commitment.toString() ||
                                 row->at(3).toString() != c.text(S("CODCDCQUOTACAPIT"))))
        return c.fail(S("La quota capitale della rata %1 è già pagata con mandato: capitolo, impegno e centro di costo restano.").arg(number.toString()));
    CheckChapterAndCommitment(c, chapter, commitment);
    sql.exec(S("UPDATE MUPIANIAMMORT SET IDCAPQUOTACAPIT = ?, IDIMPQUOTACAPIT = ?, CODCDCQUOTACAPIT = ?, IDDESTUSOQUCAPIT = ?, CODSES = ? "
               "WHERE POSIZIONE = ? AND NUMRATA = ?"),
             {chapter, commitment, c.value(S("CODCDCQUOTACAPIT")), c.value(S("IDDESTUSOQUCAPIT")), c.sessionCode(), position, number});
    return 1;
}

// Clears the assignment columns and keeps the row, since the instalment with its amounts and due
// date belongs to the plan.
int DeleteCapitalQuota(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QString position = c.text(S("POSIZIONE")).trimmed();
    const QVariant number = c.value(S("NUMRATA"));
    RequireInstalment(c, position, number);
    if (sql.exists(S("SELECT 1 FROM MUPIANIAMMORT WHERE POSIZIONE = ? AND NUMRATA = ? AND IDMANDQUOTACAPIT IS NOT NULL"), {position, number}))
        return c.fail(S("La quota capitale della rata %1 è già pagata con mandato.").arg(number.toString()));
    sql.exec(S("UPDATE MUPIANIAMMORT SET IDCAPQUOTACAPIT = NULL, IDIMPQUOTACAPIT = NULL, CODCDCQUOTACAPIT = NULL, IDDESTUSOQUCAPIT = NULL, "
               "CODSES = ? WHERE POSIZIONE = ? AND NUMRATA = ?"),
             {c.sessionCode(), position, number});
    return 1;
}

// The interest assignments of an instalment may not pay more than its interest quota.
void CheckInterestTotal(CallContext& c, const QString& position, const QVariant& number, const QVariant& except, qint64 amount)
{
    SqlRunner& sql = c.sql();
    const qint64 quota = sql.scalar(S("SELECT IMPQUOTAINTER FROM MUPIANIAMMORT WHERE POSIZIONE = ? AND NUMRATA = ?"), {position, number}).toLongLong();
    // The assignment being changed is left out, or its old amount would count beside the new one.
    // For a new one the id is null and -1 is used, because a comparison with NULL matches no row
    // and the sum would always be 0.
    const qint64 others = sql.scalar(S("SELECT CAST(COALESCE(SUM(IMPCAPQUOTAINTER), 0) AS BIGINT) FROM MUMANDMUTUI WHERE POSIZIONE = ? AND NUMRATA = ? "
                                       "AND IDMANDMUTUO <> ?"),
                                     {position, number, except.isNull() ? QVariant(qint64(-1)) : except})
                             .toLongLong();
    if (amount <= 0)
        c.refuse(S("L'importo della quota interessi deve essere maggiore di zero."));
    // Reaching the quota exactly is allowed: with a quota of 5000 and 3000 already assigned, 2000
    // passes and 2001 is refused.
    if (others + amount > quota)
        c.refuse(S("Le quote interessi assegnate (%1) superano la quota interessi della rata (%2).")
                     .arg(Amount::fromCents(others + amount).toWireText(), Amount::fromCents(quota).toWireText()));
}

// Unlike the capital quota, the interest of an instalment can be split over several rows of
// MUMANDMUTUI, each with its own chapter and amount; hence the check on their total.
int WriteInterestQuota(CallContext& c, bool insert)
{
    SqlRunner& sql = c.sql();
    const QString position = c.text(S("POSIZIONE")).trimmed();
    const QVariant number = c.value(S("NUMRATA"));
    RequireInstalment(c, position, number);
    const QVariant chapter = c.value(S("IDCAPQUOTAINTER")), commitment = c.value(S("IDIMPQUOTAINTER"));
    if (chapter.isNull())
        return c.fail(S("Indicare il capitolo della quota interessi."));
    const QVariant id = insert ? QVariant() : c.value(S("IDMANDMUTUO"));
    if (!insert) {
        const auto row = sql.firstRow(S("SELECT IDCAPQUOTAINTER, IDIMPQUOTAINTER, IDMANDQUOTAINTER, CODCDCQUOTAINTER, POSIZIONE, NUMRATA "
                                        "FROM MUMANDMUTUI WHERE IDMANDMUTUO = ?"),
                                      {id});
        // The id alone is not enough: the lock held covers the given position, so an assignment of
        // another loan or instalment is treated as gone.
        if (!row || row->at(4).toString() != position || row->at(5).toString() != number.toString())
            return c.fail(S("L'assegnazione %1 della quota interessi non esiste più: aggiornare i dati.").arg(id.toString()));
        if (!row->at(2).isNull() && (row->at(0).toString() != chapter.toString() || row->at(1).toString() != commitment.toString() ||
                                     row->at(3).toString() != c.text(S("CODCDCQUOTAINTER"))))
            return c.fail(S("La quota interessi è già pagata con mandato: capitolo, impegno e centro di costo restano."));
    }
    CheckChapterAndCommitment(c, chapter, commitment);
    // A missing amount becomes 0, which CheckInterestTotal refuses.
    const qint64 amount = c.amount(S("IMPCAPQUOTAINTER")).value_or(Amount()).cents();
    CheckInterestTotal(c, position, number, id, amount);
    if (insert) {
        // The key is drawn only after the checks have passed, and returned so that the caller can
        // address the new row.
        const qint64 key = c.nextId(kInterest);
        InsertRow(sql, *FindTable(kInterest),
                  {{S("IDMANDMUTUO"), key}, {S("POSIZIONE"), position}, {S("NUMRATA"), number}, {S("IDCAPQUOTAINTER"), chapter},
                   {S("IDIMPQUOTAINTER"), commitment}, {S("CODCDCQUOTAINTER"), c.value(S("CODCDCQUOTAINTER"))},
                   {S("IDDESTUSOQUINTER"), c.value(S("IDDESTUSOQUINTER"))}, {S("IMPCAPQUOTAINTER"), amount}, {S("CODSES"), c.sessionCode()}});
        c.setOutput(S("IDMANDMUTUO"), QString::number(key));
        return 1;
    }
    sql.exec(S("UPDATE MUMANDMUTUI SET IDCAPQUOTAINTER = ?, IDIMPQUOTAINTER = ?, CODCDCQUOTAINTER = ?, IDDESTUSOQUINTER = ?, IMPCAPQUOTAINTER = ?, "
               "CODSES = ?, TMSLOCK = ? WHERE IDMANDMUTUO = ?"),
             {chapter, commitment, c.value(S("CODCDCQUOTAINTER")), c.value(S("IDDESTUSOQUINTER")), amount, c.sessionCode(), NewLockStamp(), id});
    return 1;
}

// The instalment number is not needed: the id finds the assignment, and the position in the query
// ties it to the loan whose lock is held.
int DeleteInterestQuota(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QString position = c.text(S("POSIZIONE")).trimmed();
    RequireHeldLock(sql, kLoans, {position}, c.sessionCode());
    const auto row = sql.firstRow(S("SELECT IDMANDQUOTAINTER FROM MUMANDMUTUI WHERE IDMANDMUTUO = ? AND POSIZIONE = ?"), {c.value(S("IDMANDMUTUO")), position});
    if (!row)
        return c.fail(S("L'assegnazione della quota interessi non esiste più: aggiornare i dati."));
    if (!row->at(0).isNull())
        return c.fail(S("La quota interessi è già pagata con mandato."));
    sql.exec(S("DELETE FROM MUMANDMUTUI WHERE IDMANDMUTUO = ?"), {c.value(S("IDMANDMUTUO"))});
    return 1;
}

} // namespace

void RegisterPlanFunctions()
{
    const Param pos = In(S("POSIZIONE")), num = In(S("NUMRATA"), ParamType::Integer), ses = SessionParam();
    const QString why = S("sotto il blocco della posizione");
    RegisterFunction(kPackage, S("fnMuPianiAmmRateCost"), {pos, In(S("NUMRATE")), ses}, [](CallContext& c) {
        // NUMRATE is declared without an integer type and parsed here, so that a text that is no
        // number gets the same message as a number out of range.
        const QString n = c.text(S("NUMRATE")).trimmed();
        bool ok = false;
        const int v = n.toInt(&ok);
        if (!ok || v < 1 || v > 12)
            return c.fail(S("Attenzione: il numero di rate annuali da rimborsare deve essere compreso fra 1 e 12."));
        return ConstantInstalments(c);
    });
    RegisterFunction(kPackage, S("fnMUPianiAmmortDebitoRes"),
                     {pos, In(S("DTASCADRATA"), ParamType::Date), In(S("IMPQUOTACAPIT"), ParamType::Amount), Out(S("IMPDEBITORES")),
                      Out(S("IMPRIMBORSATO"))},
                     ResidualDebt);
    RegisterFunction(kPackage, S("fnMUAnagrMutuiSblocca"), {pos, ses}, Unlock).underHeldLock();
    const std::vector<Param> capital{pos, num, In(S("IDCAPQUOTACAPIT"), ParamType::Integer), In(S("IDIMPQUOTACAPIT"), ParamType::Integer),
                                     In(S("CODCDCQUOTACAPIT")), In(S("IDDESTUSOQUCAPIT"), ParamType::Integer),
                                     In(S("IDMANDQUOTACAPIT"), ParamType::Integer), ses};
    RegisterFunction(kPackage, S("fnMUPianiAmmortQCIns"), capital, [](CallContext& c) { return WriteCapitalQuota(c, true); });
    RegisterFunction(kPackage, S("fnMUPianiAmmortQCUpd"), capital, [](CallContext& c) { return WriteCapitalQuota(c, false); })
        .underHeldLock(why);
    RegisterFunction(kPackage, S("fnMUPianiAmmortQCDel"), {pos, num, ses}, DeleteCapitalQuota).underHeldLock(why);
    std::vector<Param> interest{pos, num, In(S("IDCAPQUOTAINTER"), ParamType::Integer), In(S("IDIMPQUOTAINTER"), ParamType::Integer),
                                In(S("CODCDCQUOTAINTER")), In(S("IDDESTUSOQUINTER"), ParamType::Integer), In(S("IDMANDQUOTAINTER"), ParamType::Integer),
                                In(S("IMPCAPQUOTAINTER"), ParamType::Amount), ses};
    // Copied before the id is added to the shared list: the insert returns IDMANDMUTUO as its last
    // parameter, while the update takes it as its first.
    std::vector<Param> ins = interest;
    ins.push_back(Out(S("IDMANDMUTUO")));
    RegisterFunction(kPackage, S("fnMUMandMutuiQIIns"), ins, [](CallContext& c) { return WriteInterestQuota(c, true); });
    interest.insert(interest.begin(), In(S("IDMANDMUTUO"), ParamType::Integer));
    RegisterFunction(kPackage, S("fnMUMandMutuiQIUpd"), interest, [](CallContext& c) { return WriteInterestQuota(c, false); })
        .underHeldLock(why);
    RegisterFunction(kPackage, S("fnMUMandMutuiQIDel"), {In(S("IDMANDMUTUO"), ParamType::Integer), pos, ses}, DeleteInterestQuota)
        .underHeldLock(why);
}

} // namespace corvan::db::loans
