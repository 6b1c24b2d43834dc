/*
 * Lets the user type or look up one payment code and hands it back, and supplies two parts that
 * other choosers build on. AddCodeRow lays out a code edit, a description combo and a clear button
 * on one grid row, and OpenLookups holds data sets open for a scope. ShowForm opens the look-up
 * before it builds the dialog, then writes the caller's string only when run returns 1.
 */
#include "expenditure/FrmDlgCodVers.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "expenditure/data/DMGestSpese.h"

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::expenditure {

CodeRow AddCodeRow(QWidget* owner, QGridLayout* grid, int row, const char* edit, const char* combo, const char* clear,
                   int maxLength, TDataSource* source, const char* key, const QStringList& shown)
{
    CodeRow r;
    r.label = new QLabel(owner);
    r.edit = new controls::TCVEdit(owner);
    r.edit->setObjectName(QString::fromLatin1(edit));
    r.edit->setMaxLength(maxLength);
    // With maxLength 10 the pattern is [A-Za-z0-9]{0,10}: an empty code passes, so a code can be
    // taken away, while blanks and punctuation cannot be typed.
    r.edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,%1}").arg(maxLength)), r.edit));
    r.combo = new controls::TCVDBLookupCombo(owner);
    r.combo->setObjectName(QString::fromLatin1(combo));
    r.combo->SetLookupTable(source);
    r.combo->SetLookupField(QString::fromLatin1(key));
    r.combo->SetSelected(shown);
    r.clear = new QToolButton(owner);
    r.clear->setObjectName(QString::fromLatin1(clear));
    r.clear->setText(QStringLiteral("X"));
    // The lambda copies r because the local struct is gone by the time of a click; the widgets it
    // points to belong to owner, which is also the context that ends the connection.
    QObject::connect(r.clear, &QToolButton::clicked, owner, [r] {
        r.edit->SetText(QString());
        r.combo->SetLookupValue(QString());
    });
    grid->addWidget(r.label, row, 0);
    grid->addWidget(r.edit, row, 1);
    grid->addWidget(r.combo, row, 2);
    grid->addWidget(r.clear, row, 3);
    grid->setColumnStretch(2, 1);
    return r;
}

OpenLookups::OpenLookups(std::initializer_list<TCVOraQuery*> lookups)
{
    // Null entries are skipped, so a caller may pass nullptr when there is no data module. A query
    // that was already open joins the list too and is closed by the destructor like the others.
    for (TCVOraQuery* q : lookups)
        if (q) {
            m_lookups << q;
            if (!q->active())
                q->open();
        }
}

OpenLookups::~OpenLookups()
{
    for (TCVOraQuery* q : m_lookups)
        q->close();
}

TFormDlgCodVers::TFormDlgCodVers(QWidget* parent) : TAttributeDialog(QStringLiteral("FormDlgCodVers"), parent)
{
    TDMGestSpese* dm = TDMGestSpese::instance();
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const CodeRow r = AddCodeRow(this, grid, 0, "EdtCodVers", "DbLkDesCodVers", "BtnDelCodVers", 10, dm ? dm->DSCodVersamenti : nullptr,
                                 "CODVERS", {QStringLiteral("DESVERS\t40\tDescrizione")});
    LblCodVers = r.label;
    EdtCodVers = r.edit;
    DbLkDesCodVers = r.combo;
    BtnDelCodVers = r.clear;
    outer->addLayout(grid);
    addButtons(outer);
    linkCode(EdtCodVers, DbLkDesCodVers);
    forms::ApplySessionLanguage(this);
    // Comes last because it writes to LblCodVers and BtnDelCodVers, which must be set by then.
    retranslateUi();
}

void TFormDlgCodVers::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Modifica codice di versamento"));
    LblCodVers->setText(tr("Codice Versamento"));
    BtnDelCodVers->setToolTip(tr("Cancella codice associato"));
}

int TFormDlgCodVers::ShowForm(QString& codVers)
{
    TDMGestSpese* dm = TDMGestSpese::instance();
    // Declared before the dialog so that it is destroyed after it: the look-up closes once the
    // combo that shows it is gone.
    const OpenLookups open{dm ? dm->CFCodVersamenti : nullptr};
    TFormDlgCodVers dialog;
    dialog.EdtCodVers->SetText(codVers.trimmed());
    const int result = dialog.run();
    if (result == 1)
        codVers = dialog.EdtCodVers->GetText().trimmed();
    return result;
}

} // namespace corvan::expenditure
