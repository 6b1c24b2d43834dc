/*
 * Lets the user choose a treasury account by code or description, take the one flagged as default
 * for the side, or clear the choice. The dialog owns its own data module, whose account list is
 * opened in the constructor before the caller's account is set, and closed in the destructor.
 * ShowForm() returns the combo's value to the caller on result 1.
 */
#include "movements/FrmDlgContoTesor.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "movements/DMGestGenerale.h"
#include "movements/DMTesoreria.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::movements {

namespace {
QString L(const char* s) { return QString::fromLatin1(s); }
}

TFormDlgContoTesor::TFormDlgContoTesor(const QString& account, QChar side, QWidget* parent)
    : forms::TAttributeDialog(QStringLiteral("FormDlgContoTesor"), parent)
    , m_side(side.toUpper())
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    // The session is null when there is no general data module. The dialog is the parent of DM and
    // so deletes it.
    DM = new TDMTesoreria(dm ? dm->Session() : nullptr, this);
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    EdtCod = new controls::TCVEdit(this);
    EdtCod->setObjectName(QStringLiteral("EdtCod"));
    EdtCod->setMaxLength(10);
    DbLkDes = new controls::TCVDBLookupCombo(this);
    DbLkDes->setObjectName(QStringLiteral("DbLkDes"));
    DbLkDes->SetLookupTable(DM->DSContiTesoreria);
    DbLkDes->SetLookupField(L("CODCONTO"));
    DbLkDes->SetSelected({L("DESCONTO\t40\tDescrizione")});
    BtnDefault = new QPushButton(this);
    BtnDefault->setObjectName(QStringLiteral("BtnDefault"));
    // Keeps Enter in an edit field from pressing this button, which would replace the account.
    BtnDefault->setAutoDefault(false);
    BtnCancellaDest = new QPushButton(this);
    BtnCancellaDest->setObjectName(QStringLiteral("BtnCancellaDest"));
    BtnCancellaDest->setAutoDefault(false);
    row->addWidget(EdtCod);
    row->addWidget(DbLkDes, 1);
    row->addWidget(BtnDefault);
    row->addWidget(BtnCancellaDest);
    outer->addLayout(row);
    addButtons(outer);
    linkCode(EdtCod, DbLkDes);
    connect(BtnDefault, &QPushButton::clicked, this, [this] { Default(); });
    connect(BtnCancellaDest, &QPushButton::clicked, this, [this] { Clear(); });
    forms::ApplySessionLanguage(this);
    DM->CFContiTesoreria->open();
    DM->retranslate();
    retranslateUi();
    EdtCod->SetText(account.trimmed());
}

// DM is still alive here: child objects are deleted by the base class destructors, which run after
// this body.
TFormDlgContoTesor::~TFormDlgContoTesor() { DM->CFContiTesoreria->close(); }

void TFormDlgContoTesor::retranslateUi()
{
    forms::TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Modifica conto di tesoreria"));
    BtnDefault->setText(tr("DEFAULT"));
    BtnCancellaDest->setText(tr("Cancella"));
    BtnCancellaDest->setToolTip(tr("Cancella destinazione associata"));
}

// The column name is built from the side: 'S' reads FLDEFAULTS and 'E' reads FLDEFAULTE. The first
// row with "S" in it, in either case, wins; a closed list, a missing column or no flagged row ends
// in Clear().
void TFormDlgContoTesor::Default()
{
    TCVOraQuery* accounts = DM->CFContiTesoreria;
    const QString flag = QStringLiteral("FLDEFAULT") + m_side;
    if (accounts->active() && accounts->findField(flag))
        for (accounts->first(); !accounts->eof(); accounts->next())
            if (accounts->fieldByName(flag)->asString().trimmed().compare(L("S"), Qt::CaseInsensitive) == 0) {
                DbLkDes->SetLookupValue(accounts->fieldByName(L("CODCONTO"))->asString());
                return;
            }
    Clear();
}

// Empties the code and the combo; ShowForm() takes its result from the combo.
void TFormDlgContoTesor::Clear()
{
    EdtCod->SetText(QString());
    DbLkDes->SetLookupValue(QString());
}

// account changes only on result 1, and an empty value is then a valid answer.
int TFormDlgContoTesor::ShowForm(QString& account, QChar side)
{
    TFormDlgContoTesor dialog(account, side);
    const int result = dialog.run();
    if (result == 1)
        account = dialog.DbLkDes->LookupValue();
    return result;
}

} // namespace corvan::movements
