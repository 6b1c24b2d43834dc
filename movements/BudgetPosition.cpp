#include "movements/BudgetPosition.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/data/StoredCall.h"

namespace corvan::movements {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

std::optional<Amount> Value(const QString& text)
{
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

void ShowWireAmount(controls::TCVCurrencyEdit* edit, const QString& wire)
{
    if (const std::optional<Amount> a = Value(wire))
        edit->SetAmount(*a);
}

} // namespace corvan::movements
