/*
 * Builds the dialog that assigns part of a draw or deposit to a spending box and saves it through
 * a stored function. The constructor fills the controls from datasets of the shared data module,
 * and fillMovements reloads the movement list when the side changes. Conferma joins the key fixed
 * by the caller with the one picked on screen, and closes the dialog with 1 once the stored call
 * succeeds. In "MODIFICA" the constructor reads the current row of the caller's list, so that
 * dataset has to be open and positioned on the share before ShowForm is called.
 */
#include "petty_cash/FrmDlgDettCassa.h"

#include "values/Formats.h"
#include "core/controls/CVCalcButton.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "petty_cash/PettyCashForms.h"
#include "petty_cash/data/DMEconomato.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace corvan::petty_cash {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
// When set, ShowForm shows the dialog without a modal loop and takes the result from this
// function.
TFormDlgQuota::Driver g_driver;
}

// Hands back the earlier driver so that a caller can restore it afterwards; an empty driver brings
// back the modal run.
TFormDlgQuota::Driver TFormDlgQuota::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

TFormDlgQuota::TFormDlgQuota(Fixed fixed, TDMEconomato* dm, const QString& year, const QString& key, const QString& side, const QString& mode)
    : m_fixed(fixed), m_dm(dm), m_year(year), m_key(key), m_mode(mode)
{
    setObjectName(fixed == Fixed::Movement ? L("FormDlgDettCassa") : L("FormDlgDettPrel"));
    auto* root = new QVBoxLayout(this);
    auto* box = TrCaption(new QGroupBox(this), fixed == Fixed::Movement ? QT_TR_NOOP("Dati della Cassa") : QT_TR_NOOP("Dati del Prelievo"), tr);
    auto* g = new QGridLayout(box);
    RGTipo = new controls::TCVRadioGroup(box);
    RGTipo->setObjectName(L("RGTipo"));
    // The two blank items come first so that ItemButton has buttons to return; translatable
    // captions are put on them below. Values pairs with the items by position: item 0 is "S", item
    // 1 is "E".
    RGTipo->SetItems({QString(), QString()});
    RGTipo->SetColumns(2);
    RGTipo->Values = {L("S"), L("E")};
    RbPrelievo = TrCaption(RGTipo->ItemButton(0), QT_TR_NOOP("PRELIEVO"), tr);
    RbVersamento = TrCaption(RGTipo->ItemButton(1), QT_TR_NOOP("VERSAMENTO"), tr);
    // Any side other than "E" counts as "S", as in side(). The toggled signal is connected further
    // down, so this first setting does not run fillMovements while DBLkPrel is still null.
    RGTipo->SetValue(side == QLatin1String("E") ? L("E") : L("S"));
    EdtCodCassa = new controls::TCVEdit(box);
    EdtCodCassa->setObjectName(L("EdtCodCassa"));
    DBLkCassa = new controls::TCVDBLookupCombo(box);
    DBLkCassa->setObjectName(L("DBLkCassa"));
    DBLkPrel = new controls::TCVDBLookupCombo(box);
    DBLkPrel->setObjectName(L("DBLkPrel"));
    EdtImporto = new controls::TCVCurrencyEdit(box);
    EdtImporto->setObjectName(fixed == Fixed::Movement ? L("EdtImpCassa") : L("EdtImpPrel"));
    EdtImporto->SetText(L("0,00"));
    // Both sets of controls exist in either case and the unneeded ones are just hidden, so the
    // shared code below can use them without null checks.
    if (fixed == Fixed::Movement) {
        g->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("Cassa"), tr), 0, 0);
        g->addWidget(EdtCodCassa, 0, 1);
        g->addWidget(DBLkCassa, 0, 2);
        RGTipo->hide();
        DBLkPrel->hide();
    } else {
        g->addWidget(RGTipo, 0, 0, 1, 3);
        g->addWidget(DBLkPrel, 1, 0, 1, 3);
        EdtCodCassa->hide();
        DBLkCassa->hide();
    }
    g->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("Importo"), tr), 2, 0);
    g->addWidget(EdtImporto, 2, 1);
    Calc = new controls::TCVCalcButton(box);
    Calc->setObjectName(L("Calc"));
    Calc->SetEdit(EdtImporto);
    SetTrCaption(Calc, QT_TR_NOOP("Calcolatrice"), tr, CaptionRole::ToolTip);
    g->addWidget(Calc, 2, 2, Qt::AlignLeft);
    root->addWidget(box);
    root->addLayout(ConfirmCancelRow(this, QT_TR_NOOP("Conferma"), QT_TR_NOOP("Annulla"), &TFormDlgQuota::tr, &BtnConferma, &BtnAnnulla));
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(L("StatusBar"));
    StatusBar->AddPanel(QString(), 120);
    StatusBar->AddPanel(QString());
    StatusBar->Panel(1)->setText(mode);
    root->addWidget(StatusBar);

    // the user's spending boxes, for draws and deposits alike
    TCVOraQuery* boxes = dm->VWFRMECCASSES;
    // The data module is shared, so a list that is already open is left as it stands.
    if (!boxes->active())
        boxes->open();
    DBLkCassa->SetLookupTable(dm->DSVWFRMECCASSES);
    DBLkCassa->SetLookupField(L("IDCASSA"));
    DBLkCassa->SetSelected({L("DESCASSA\t30\tCassa"), L("IDCASSA\t9\tCodice")});
    // the code and the list follow each other
    connect(EdtCodCassa, &QLineEdit::textChanged, this, [this] {
        // exchange sets the flag and returns its old value. A typed code moves the list, and if
        // the list reports that change, its handler finds true and returns instead of rewriting
        // the text being typed.
        if (std::exchange(m_syncing, true))
            return;
        DBLkCassa->SetLookupValue(EdtCodCassa->GetText().trimmed());
        m_syncing = false;
    });
    connect(DBLkCassa, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (std::exchange(m_syncing, true))
            return;
        EdtCodCassa->SetText(DBLkCassa->LookupValue());
        m_syncing = false;
    });
    // The two buttons exclude each other, so this one toggles on a change in either direction and
    // a single connection is enough.
    connect(RbPrelievo, &QRadioButton::toggled, this, [this] { fillMovements(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { done(2); });
    fillMovements();

    // Has to follow fillMovements, which ends by clearing the movement picked. Below, this->side()
    // is spelled out because the constructor parameter of the same name hides the method.
    if (mode == QLatin1String("MODIFICA")) {
        // the current share of the caller's list
        TCVOraQuery* shares = this->side() == QLatin1String("E") ? dm->VWFRMECVERSREVCAS : dm->VWFRMECPRELMANDCAS;
        if (shares->active() && !shares->isEmpty()) {
            EdtCodCassa->SetText(table::Field(shares, "IDCASSA"));
            DBLkPrel->SetLookupValue(table::Field(shares, "IDPRELMAND"));
            EdtImporto->SetAmount(shares->fieldByName(L("IMPASS"))->asAmount());
        }
        // The locked controls still supply values: Conferma passes the box or movement shown here
        // to the update as well.
        for (QWidget* w : std::initializer_list<QWidget*>{EdtCodCassa, DBLkCassa, RGTipo, DBLkPrel})
            w->setEnabled(false);
    }
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormDlgQuota::~TFormDlgQuota()
{
    // the deposits are opened for this dialog only
    if (m_fixed == Fixed::Box)
        m_dm->VWFRMECVERSREV->close();
}

QString TFormDlgQuota::side() const { return RGTipo->GetValue() == QLatin1String("E") ? L("E") : L("S"); }

void TFormDlgQuota::fillMovements()
{
    // the draws or the deposits of the year
    TCVOraQuery* movements = side() == QLatin1String("E") ? m_dm->VWFRMECVERSREV : m_dm->VWFRMECPRELMAND;
    // The year is a parameter of the filter, so the order is close, set the filter, bind the year,
    // open.
    movements->close();
    movements->setFilterSql(L("ESERPREL = :FESERPREL"));
    movements->paramByName(L("FESERPREL")).setValue(m_year.toInt());
    movements->open();
    DBLkPrel->SetLookupTable(side() == QLatin1String("E") ? m_dm->DsVWFRMECVERSREV : m_dm->DsVWFRMECPRELMAND);
    DBLkPrel->SetLookupField(L("IDPRELMAND"));
    DBLkPrel->SetSelected({L("DTAPREL\t10\tData"), L("IMPPREL\t14\tImporto")});
    // A movement picked from the other side's list means nothing in this one, so the choice starts
    // empty.
    DBLkPrel->SetLookupValue(QString());
}

bool TFormDlgQuota::Conferma()
{
    // the stored functions decide on an empty box or movement and on an amount beyond the movement
    const QString movement = m_fixed == Fixed::Movement ? m_key : DBLkPrel->currentData().toString();
    const QString box = m_fixed == Fixed::Box ? m_key : EdtCodCassa->GetText().trimmed();
    // The arguments go by position, the same for insert and update: with box "7" fixed, movement
    // "120" picked and year "2024", the list starts 120, 7, 2024. The amount is sent as the text
    // shown, not as a converted number.
    QStringList args{movement, box, m_year, EdtImporto->GetText().trimmed(), GetSessionCode()};
    const QString fn = m_mode == QLatin1String("MODIFICA") ? L("fnECPrelMandCasUpd") : L("fnECPrelMandCasIns");
    // On failure the dialog stays open with its entries, so the user can change them and confirm
    // again.
    if (!CallStoredFunction(PettyCashProc(), L("pkGestCassaEcon"), fn, args))
        return false;
    done(1);
    return true;
}

void TFormDlgQuota::retranslateUi()
{
    setWindowTitle(m_fixed == Fixed::Movement ? tr("Dettaglio Cassa") : tr("Dettaglio Prelievo"));
    RetranslateCaptions(this);
}

void TFormDlgQuota::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

int TFormDlgQuota::ShowForm(Fixed fixed, const QString& year, const QString& key, const QString& side, const QString& mode)
{
    TDMEconomato* dm = TDMEconomato::instance();
    // The constructor uses the data module's datasets at once, so without a module the call ends
    // like a cancel.
    if (!dm)
        return 2;
    TFormDlgQuota form(fixed, dm, year, key, side, mode);
    const int r = g_driver ? (form.show(), g_driver(form)) : form.exec();
    // Esc makes exec return 0, which becomes 2 here just like "Annulla"; callers see either 1 or
    // 2.
    return r == 1 ? 1 : 2;
}

} // namespace corvan::petty_cash
