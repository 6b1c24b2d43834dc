/*
 * Calls the stored functions that give budget positions and cuts their answers into named parts.
 * Each call builds one argument list, inputs first and then "?" places for outputs, and reads the
 * results back from the same list by position. The offsets therefore have to follow the signature
 * of the function called. Amounts stay wire texts until they are shown or worked out, when Value
 * turns them into Amount.
 */
#include "movements/BudgetPosition.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "values/Formats.h"

#include <QLabel>

namespace corvan::movements {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

std::optional<Amount> Value(const QString& text)
{
    // An empty text is a valid 0, while a text that cannot be parsed gives nothing, so callers can
    // tell the two apart.
    return text.trimmed().isEmpty() ? std::optional<Amount>(Amount()) : Amount::parse(text);
}

void AddOutputs(QStringList& args, int count)
{
    for (int i = 0; i < count; ++i)
        args << L("?");
}

} // namespace

std::optional<Amount> ChapterPosition::Attuale() const
{
    const auto a = Value(stanziato), i = Value(aumenti), d = Value(diminuzioni);
    if (!a || !i || !d)
        return std::nullopt;
    // With 1000,00 appropriated, 200,00 of increases and 50,00 of decreases this gives 1150,00; a
    // total of 900,00 then leaves 250,00 in Disponibile.
    return *a + *i - *d;
}

std::optional<Amount> ChapterPosition::Disponibile() const
{
    const auto attuale = Attuale();
    const auto t = Value(totale);
    if (!attuale || !t)
        return std::nullopt;
    return *attuale - *t;
}

std::optional<ChapterPosition> CallChapterPosition(TCVStoredProc* proc, const QString& package, const QString& function,
                                                   const QString& idCapitolo, bool sessionAndFlag, int classification)
{
    if (!proc)
        return std::nullopt;
    QStringList args{idCapitolo.trimmed()};
    if (sessionAndFlag)
        args << GetSessionCode() << L("S");
    // The outputs start at 1, or at 3 when session and flag are sent. With the flag and five
    // classification texts, these are at 3 to 7 and the four amounts at 8 to 11.
    const int first = int(args.size());
    AddOutputs(args, classification + 4);
    if (!CallStoredFunction(proc, package, function, args))
        return std::nullopt;
    ChapterPosition p;
    p.classification = args.mid(first, classification);
    const int at = first + classification;
    p.stanziato = args.at(at);
    p.aumenti = args.at(at + 1);
    p.diminuzioni = args.at(at + 2);
    p.totale = args.at(at + 3);
    return p;
}

std::optional<HarmonisedPosition> CallHarmonisedPosition(TCVStoredProc* proc, const QString& idCapitolo, bool revenue)
{
    if (!proc)
        return std::nullopt;
    QStringList args{idCapitolo.trimmed(), GetSessionCode()};
    AddOutputs(args, revenue ? 8 : 11);
    if (!CallStoredFunction(proc, revenue ? L("pkGestEntrateAcc") : L("pkGestSpeseImp"),
                            revenue ? L("fnCFAccertamentiCap118") : L("fnCFImpegniCap118"), args))
        return std::nullopt;
    HarmonisedPosition h;
    // The labels and what follows them must add up to the outputs asked for above: 7 and the cash
    // figure make 8 for revenue, 9 with cash and COFOG make 11 for expenditure.
    const int labels = revenue ? 7 : 9;
    h.labels = args.mid(2, labels);
    h.cassa = args.at(2 + labels);
    if (!revenue)
        h.cofog = args.at(3 + labels);
    return h;
}

std::optional<QStringList> CallCommitmentTotals(TCVStoredProc* proc, const QString& idImp)
{
    if (!proc || idImp.trimmed().isEmpty())
        return std::nullopt;
    QStringList args{idImp.trimmed()};
    AddOutputs(args, 6);
    if (!CallStoredFunction(proc, L("pkGestSpeseImp"), L("fnCfImpegniTot"), args))
        return std::nullopt;
    return args.mid(1, 6);
}

std::optional<QStringList> CallDestinationTotals(TCVStoredProc* proc, const QString& package, const QString& function,
                                                 const QString& idDestUso)
{
    if (!proc || idDestUso.trimmed().isEmpty())
        return std::nullopt;
    QStringList args{idDestUso.trimmed()};
    AddOutputs(args, 5);
    if (!CallStoredFunction(proc, package, function, args))
        return std::nullopt;
    return args.mid(1, 5);
}

std::optional<QStringList> CallChapterDestinedTotals(TCVStoredProc* proc, TCVOraSession* session, const QString& idCapitoloE,
                                                     int* destinations)
{
    // Set before any early return, and to the real count once the uses are read. A caller that
    // gets nothing back can so tell a chapter without destinations (0) from a failed call (more
    // than 0).
    if (destinations)
        *destinations = 0;
    const QString chapter = idCapitoloE.trimmed();
    if (!session || chapter.isEmpty())
        return std::nullopt;
    QStringList uses;
    TCVOraQuery q(session, L("SELECT IDDESTUSO FROM VWFRMCFDESTUSO WHERE IDCAPITOLOE = :IDCAPITOLO ORDER BY IDDESTUSO"));
    q.paramByName(L("IDCAPITOLO")).setValue(chapter.toLongLong());
    q.open();
    for (q.first(); q.active() && !q.eof(); q.next())
        uses << q.fieldByName(L("IDDESTUSO"))->asString();
    if (destinations)
        *destinations = int(uses.size());
    if (uses.isEmpty())
        return std::nullopt;
    // chapter, assessments, collection orders, commitments, payment orders
    constexpr bool perUse[] = {true, false, false, true, true};
    qint64 sums[5] = {0, 0, 0, 0, 0};
    for (int u = 0; u < uses.size(); ++u) {
        // One failed call gives up the whole result, as a sum over only some of the uses would
        // look like a complete one.
        const std::optional<QStringList> t = CallDestinationTotals(proc, L("PkGestEntrateAcc"), L("fnCFAccertamentiTotVinc"), uses.at(u));
        if (!t)
            return std::nullopt;
        for (int i = 0; i < 5; ++i) {
            const std::optional<Amount> a = Value(t->value(i));
            if (!a)
                return std::nullopt;
            // Chapter-wide figures are taken from the first use only. Two uses giving 100, 10, 5,
            // 30, 20 and 50, 10, 5, 15, 0 result in 150, 10, 5, 45, 20.
            if (perUse[i] || u == 0)
                sums[i] += a->cents();
        }
    }
    QStringList out;
    for (qint64 cents : sums)
        out << Amount::fromCents(cents).toWireText();
    return out;
}

void ShowChapterDestinedTotals(TCVStoredProc* proc, TCVOraSession* session, const QString& idCapitoloE, const QList<QLabel*>& labels)
{
    // A failed call empties the labels just as a missing chapter does, so figures of the chapter
    // shown before do not remain.
    const std::optional<QStringList> totals = idCapitoloE.trimmed().isEmpty() ? std::nullopt : CallChapterDestinedTotals(proc, session, idCapitoloE);
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setText(totals ? FormatCurrency(Value(totals->value(i)).value_or(Amount())) : QString());
}

void ShowWireAmount(controls::TCVCurrencyEdit* edit, const QString& wire)
{
    if (const std::optional<Amount> a = Value(wire))
        edit->SetAmount(*a);
}

} // namespace corvan::movements
