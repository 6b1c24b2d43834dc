#pragma once
// The calls behind every budget panel of the movement forms: the position of a chapter (its
// classification, appropriation, variations and what the movements of a kind already hold), its
// harmonised classification, the totals of a commitment and what is destined to uses. Each returns what the server gave,
// or nothing when the call failed (its diagnostics have been shown); the two sums of a chapter
// are worked here, in cents.

#include "values/Amount.h"
#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QString>
#include <QStringList>
#include <optional>

class QLabel;

namespace corvan::movements {

struct ChapterPosition {
    QStringList classification; // UEB, title, function (category), service (resource), [intervention,] item
    QString stanziato, aumenti, diminuzioni, totale; // as the server returned them
    // Stanziato + aumenti - diminuzioni; nothing when one of them is not a number (empty counts 0).
    std::optional<Amount> Attuale() const;
    // Attuale - totale.
    std::optional<Amount> Disponibile() const;
};

// package.function(chapter id, [session, "S",] outputs): `classification` texts, then the four amounts.
std::optional<ChapterPosition> CallChapterPosition(TCVStoredProc* proc, const QString& package, const QString& function,
                                                   const QString& idCapitolo, bool sessionAndFlag, int classification);

struct HarmonisedPosition {
    QStringList labels; // nine of expenditure, seven of revenue
    QString cassa;      // "Assestato di Cassa"
    QString cofog;      // expenditure only
};
// fnCFImpegniCap118 (pkGestSpeseImp) or fnCFAccertamentiCap118 (pkGestEntrateAcc) of a chapter.
std::optional<HarmonisedPosition> CallHarmonisedPosition(TCVStoredProc* proc, const QString& idCapitolo, bool revenue);

// pkGestSpeseImp.fnCfImpegniTot: imputed, petty-cash vouchers, variations, availability, payment
// orders issued and to issue, as wire texts.
std::optional<QStringList> CallCommitmentTotals(TCVStoredProc* proc, const QString& idImp);

// package.function(destination of use, five outputs): what is destined on the chapter, on the
// assessments, on the collection orders, on the commitments and on the payment orders, as wire texts.
std::optional<QStringList> CallDestinationTotals(TCVStoredProc* proc, const QString& package, const QString& function,
                                                 const QString& idDestUso);
// The same five figures of a revenue chapter over all its destinations of use: what the chapter, the
// commitments and the payment orders hold is summed over them, what the chapter's assessments and
// their collection orders hold is the chapter's and counted once. Nothing when the chapter has no
// destination or a call failed; `destinations` receives how many the chapter has.
std::optional<QStringList> CallChapterDestinedTotals(TCVStoredProc* proc, TCVOraSession* session, const QString& idCapitoloE,
                                                     int* destinations = nullptr);

// A revenue chapter's destined totals (CallChapterDestinedTotals) into their five labels, in the
// call's order; emptied when the chapter has none.
void ShowChapterDestinedTotals(TCVStoredProc* proc, TCVOraSession* session, const QString& idCapitoloE, const QList<QLabel*>& labels);

// A wire amount into a currency edit; empty counts 0, a text that is no number leaves it as it was.
void ShowWireAmount(controls::TCVCurrencyEdit* edit, const QString& wire);

} // namespace corvan::movements
