#include "expenditure/PlurDialogs.h"

#include "core/base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

namespace corvan::expenditure {

void MirrorCodeAndCombo(QObject* owner, controls::TCVEdit* edit, controls::TCVDBLookupCombo* combo, bool& syncing)
{
    QObject::connect(edit, &QLineEdit::textChanged, owner, [edit, combo, &syncing] {
        if (syncing)
            return;
        syncing = true;
        combo->SetLookupValue(edit->GetText().trimmed());
        syncing = false;
    });
    QObject::connect(combo, &controls::TCVDBLookupCombo::OnChange, owner, [edit, combo, &syncing] {
        if (syncing)
            return;
        syncing = true;
        edit->SetText(combo->LookupValue());
        syncing = false;
    });
}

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

} // namespace corvan::expenditure
