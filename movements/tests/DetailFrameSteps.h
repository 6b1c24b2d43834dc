#pragma once
// The steps a clerk takes in the new-movement wizards of both sides: the chapter chosen on the page
// by chapter, a subject's row through the detail editor, an incomplete row refused and the removal
// of a row, which asks first.

#include "budget/structure/FramCapArt.h"
#include "values/Amount.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "creditors/FramCredDeb.h"
#include "expenditure/FrameDettImp.h"
#include "testing/ScriptedResponder.h"

#include <functional>
#include <gtest/gtest.h>

namespace corvan::movements::testing {

// The chapter `cap`/1 as a clerk chooses it on the page by chapter, with the first item whose code
// starts with `ueb`, within the act's centre and manager.
inline void ChooseChapterIn(budget::TFramCapArt* f, const QString& cap, const char* ueb)
{
    for (auto [edit, text] : {std::pair{f->EdtCapImp2, cap}, {f->EdtArtImp2, QStringLiteral("1")}}) {
        edit->SetText(text);
        edit->Validate();
        emit edit->OnExit();
    }
    for (int i = 0; i < f->EdtUeb2->count(); ++i)
        if (f->EdtUeb2->itemData(i, Qt::UserRole).toString().startsWith(QLatin1String(ueb))) {
            f->EdtUeb2->setCurrentIndex(i);
            emit f->EdtUeb2->activated(i);
        }
}

// A row of `subject` through "Inserimento" and "Conferma"; whether it was taken.
inline bool AddDetailRow(expenditure::TFrameDettImp* d, const QString& subject, qint64 cents)
{
    d->BtnInsImpClick();
    d->FramCredDebNewImp->EdtIdCredDeb->SetText(subject);
    d->FramCredDebNewImp->EdtIdCredDebChange();
    d->EdtImportoImpImp->SetAmount(Amount::fromCents(cents));
    return d->BtnConfermaImpClick();
}

// "Conferma" of an incomplete row is refused before any call, with the warning; the row is still
// being inserted.
inline void RefusedAsIncomplete(expenditure::TFrameDettImp* d, corvan::testing::ScriptedResponder& boxes, const QString& missing)
{
    boxes.clear();
    EXPECT_FALSE(d->BtnConfermaImpClick());
    ASSERT_EQ(boxes.count(), 1);
    // the fields missing are named under "Dettagli >>"
    EXPECT_EQ(boxes.last().text.toStdString(), QStringLiteral("Attenzione : Campi obbligatori non inseriti o errati (%1)").arg(missing).toStdString());
    EXPECT_TRUE(boxes.last().buttons & BtnDettagli);
    EXPECT_EQ(boxes.last().icon, int(IconWarning));
    EXPECT_EQ(d->Mode(), QStringLiteral("INSERIMENTO"));
}

// "Cancella" of the row shown asks; "No" keeps the row and goes back to "RICERCA", "Yes" removes it.
// `rows` counts the rows stored, `stored` of them before.
inline void DeletionAsksFirst(expenditure::TFrameDettImp* d, corvan::testing::ScriptedResponder& boxes, const std::function<int()>& rows,
                              int stored)
{
    d->BtnUpdImpClick();
    boxes.push(ResultNo);
    d->BtnDelImpClick();
    EXPECT_EQ(boxes.last().text, QStringLiteral("Confermi la cancellazione ?"));
    EXPECT_EQ(rows(), stored);
    EXPECT_EQ(d->Mode(), QStringLiteral("RICERCA"));
    d->BtnUpdImpClick();
    boxes.push(ResultYes);
    d->BtnDelImpClick();
    EXPECT_EQ(rows(), stored - 1);
}

} // namespace corvan::movements::testing
