/*
 * Shared mechanics of the multi-year dialogs, from the next reference number to the code a dialog
 * closes with. A derived dialog has to call addYearsBox() before an update goes through
 * writeRange(), which reads the tick of that box, and has to create both buttons before
 * connectButtons(). A successful write closes with 1 and "Annulla" with 2, the two results
 * RunDialog() tells apart.
 */
#include "expenditure/PlurDialogs.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/FormTable.h"
#include "expenditure/PlurYears.h"
#include "expenditure/data/DMGestPlur.h"
#include "movements/DMGestGenerale.h"

#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::expenditure {

// On an empty table MAX gives null, which COALESCE turns into 0, so the first number is 1; with 41
// as the highest stored, the result is 42.
QString NextReferenceNumber(TCVOraSession* session)
{
    TCVOraQuery q(session, QStringLiteral("SELECT COALESCE(MAX(NUMRIF), 0) + 1 AS MAXNUMRIF FROM CFIMPEGNIPLUR"));
    try {
        q.open();
        return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("MAXNUMRIF"))->asString();
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(AppMessageCaption, e.message(), IconError, BtnOk);
        return {};
    }
}

TPlurDialog::TPlurDialog(QWidget* parent, const char* name)
    : QDialog(parent), m_data(TDMGestPlur::instance()), m_dm(movements::TDMGestGenerale::instance())
{
    setObjectName(QString::fromLatin1(name));
}

void TPlurDialog::BtnAnnullaClick() { done(2); }

void TPlurDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TPlurDialog::addYearsBox(QVBoxLayout* main)
{
    GBEsercizio = new TPlurYearsBox(this);
    main->addWidget(GBEsercizio);
}

void TPlurDialog::connectButtons()
{
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { BtnAnnullaClick(); });
}

bool TPlurDialog::writeRange(const char* insert, const char* update, QStringList args, QString& key)
{
    // The two functions differ in shape: the insert takes one more argument at the end, a "?"
    // whose place holds the new key after the call, while the update takes "S" or "N" ahead of the
    // range. `args` is a copy, so the caller's list stays as it was.
    const bool inserting = m_mode == table::ModeInserimento;
    if (inserting)
        args << QStringLiteral("?");
    else
        args.prepend(GBEsercizio->AllYearsFlag());
    TCVStoredProc* proc = m_dm ? m_dm->Proc() : nullptr;
    if (!proc || !CallStoredFunction(proc, QStringLiteral("PkGestPlur"), QString::fromLatin1(inserting ? insert : update), args))
        return false;
    if (inserting)
        key = args.last();
    done(1);
    return true;
}

} // namespace corvan::expenditure
