/*
 * Produces one public-finance file for a year, of the type picked in the radio group. The
 * constructor builds the widgets and ties the date's visibility to the type, and FormShow sets the
 * defaults and brings the date in line with them. Esegui first has the server stage the records
 * and then writes the staged lines of this form's kind to the chosen path. Both steps must succeed
 * before the closing message appears.
 */
#include "treasury/FrmTracciatiFinPub.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/DataFiles.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "database/treasury/BudgetFileCalls.h"
#include "treasury/CashSupport.h"
#include "treasury/FrmTracciatiCommon.h"
#include "values/TextHelpers.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

TFormTracciatiFinPub::Driver g_driver;

// The kind of the public-finance lines (database/treasury/BudgetFiles.h).
const char* const kKind = "FP";

} // namespace

// Returns the driver that was in force, so that a test can restore it; with an empty one the form
// runs modally.
TFormTracciatiFinPub::Driver TFormTracciatiFinPub::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

void TFormTracciatiFinPub::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormTracciatiFinPub form;
    // Setup goes first: it stores the caption, user and rights and sets the title, which was still
    // empty when the constructor ran.
    form.Setup(caption, user, rights);
    Run(form, g_driver);
}

TFormTracciatiFinPub::TFormTracciatiFinPub(QWidget* parent) : TFormTracciatiBase(parent)
{
    setObjectName(L("FormTracciatiFinPub"));
    auto* root = new QVBoxLayout(this);
    LblTitolo = TrCaption(new QLabel(this), QT_TR_NOOP("Tracciati Finanza Pubblica"), tr);
    LblTitolo->setObjectName(L("LblTitolo"));
    root->addWidget(LblTitolo);

    auto* g = new QGridLayout;
    g->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Esercizio"), tr), 0, 0);
    EdtEsercizio = tracciati::NewYearEdit(this, "EdtEsercizio");
    g->addWidget(EdtEsercizio, 0, 1);
    RGTipo = new controls::TCVRadioGroup(this);
    RGTipo->setObjectName(L("RGTipo"));
    TrCaption(RGTipo, QT_TR_NOOP(" Tipo tracciato "), tr);
    RGTipo->SetItems({ QString(), QString(), QString() });
    TrCaption(RGTipo->ItemButton(0), QT_TR_NOOP("Bilancio di previsione annuale/pluriennale"), tr);
    TrCaption(RGTipo->ItemButton(1), QT_TR_NOOP("Verbale di chiusura"), tr);
    TrCaption(RGTipo->ItemButton(2), QT_TR_NOOP("Conto del bilancio"), tr);
    // Matched to the buttons by position: 0 is B, 1 is V and 2 is C. TipoChange also relies on
    // this order, because it takes index 0 as the type without a date.
    RGTipo->Values = { L("B"), L("V"), L("C") };
    g->addWidget(RGTipo, 1, 0, 1, 3);
    LblData = TrCaption(new QLabel(this), QT_TR_NOOP("Data di Riferimento Contabile"), tr);
    LblData->setObjectName(L("LblData"));
    g->addWidget(LblData, 2, 0);
    EdtData = new controls::TCVEdit(this);
    EdtData->setObjectName(L("EdtData"));
    EdtData->SetEditMask(L("!99/99/9999"));
    g->addWidget(EdtData, 2, 1);
    g->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Cartella"), tr), 3, 0);
    EdtCartella = tracciati::NewPathEdit(this, "EdtCartella");
    g->addWidget(EdtCartella, 3, 1);
    BtnCartella = TrCaption(new QPushButton(this), QT_TR_NOOP("..."), tr);
    BtnCartella->setObjectName(L("BtnCartella"));
    BtnCartella->setAutoDefault(false);
    BtnCartella->setMaximumWidth(40);
    g->addWidget(BtnCartella, 3, 2);
    g->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("File"), tr), 4, 0);
    EdtFile = tracciati::NewPathEdit(this, "EdtFile");
    g->addWidget(EdtFile, 4, 1);
    g->setColumnStretch(1, 1);
    root->addLayout(g);
    root->addStretch(1);
    root->addLayout(ConfirmCancelRow(this, QT_TR_NOOP("Esegui"), QT_TR_NOOP("Esci"), tr, &BtnEsegui, &BtnEsci));
    BtnEsegui->setObjectName(L("BtnEsegui"));
    BtnEsci->setObjectName(L("BtnEsci"));
    StatusBar = tracciati::NewRightsStatusBar(this);
    // Hands the bar to the base class, whose retranslateUi writes the rights and the user into it.
    // A null pointer there would leave the bar without them.
    m_statusBar = StatusBar;
    root->addWidget(StatusBar);

    // each item, so that the date follows the choice also while the form is not yet showing
    for (int i = 0; i < 3; ++i)
        connect(RGTipo->ItemButton(i), &QRadioButton::toggled, this, [this] { TipoChange(); });
    connect(BtnCartella, &QPushButton::clicked, this, [this] { tracciati::ChooseFolder(this, EdtCartella); });
    connect(BtnEsegui, &QPushButton::clicked, this, [this] { Esegui(); });
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::reject);

    forms::ApplySessionLanguage(this);
    retranslateUi();
}

void TFormTracciatiFinPub::FormShow()
{
    // Set at the start so that showEvent runs these defaults once; a later show keeps what the
    // user entered.
    m_shown = true;
    const QDate work = CurrentWorkDate();
    // Without a valid work date the year stays blank and the user has to type it.
    EdtEsercizio->SetText(work.isValid() ? QString::number(work.year()) : QString());
    EdtFile->SetText(L("EspTraccFinPub.txt"));
    RGTipo->SetItemIndex(0);
    // The buttons call this only when one of them changes, so the explicit call settles the date's
    // visibility even if item 0 was already chosen.
    TipoChange();
    forms::HideWaitFrame();
}

// A new choice switches one button off and another on, and both report it, so this can run twice
// for one click. It works from the current index alone, so the repeat changes nothing.
void TFormTracciatiFinPub::TipoChange()
{
    // Index 0, the forecast, hides the label and the edit; 1 and 2 show them.
    const bool dated = RGTipo->ItemIndex() > 0;
    LblData->setVisible(dated);
    EdtData->setVisible(dated);
}

bool TFormTracciatiFinPub::Esegui()
{
    const QString sessionCode = GetSessionCode();
    // If the server refuses, the method returns before the writer is called, so a file of that
    // name from an earlier run is left as it was.
    if (!Call<sf::fnTracFinPub>(TreasuryProc(),
            { .ESER = sf::Integer::entered(EdtEsercizio->GetText().trimmed()),
                .TIPOFILE = RGTipo->GetValue(),
                .DTARIF = sf::Date::entered(BlankEmptyDate(EdtData->GetText()).trimmed()) }))
        return false;
    // its own kind only: lines another form of the session left staged are no part of this file
    if (!datafiles::EsportaRigheTracciato(this, TreasurySession(), L(kKind), sessionCode.toLongLong(),
            tracciati::FilePath(EdtCartella->GetText(), EdtFile->GetText()), false))
        return false;
    ShowMsgDlg(windowTitle(), tr("Elaborazione Terminata"), IconNone, BtnOk);
    return true;
}

} // namespace corvan::treasury
