/*
 * Exports up to two budget files for one year and one part of the budget. The constructor lays out
 * the widgets, FormShow puts in the defaults when the form first shows, and Esegui does the work
 * from what the edits then hold. For each checked file Esegui has the server stage the records and
 * then writes the rows of that file's kind to disk, passing the session code to the writer. The
 * first failure ends the run, so a file written before it stays on disk.
 */
#include "treasury/FrmTracciatiBil.h"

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

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

TFormTracciatiBil::Driver g_driver;

} // namespace

// The old driver is moved out before the new one goes in, so a test can put it back when it ends.
// Setting an empty driver brings back the modal loop, because Run tests the driver before it uses
// it.
TFormTracciatiBil::Driver TFormTracciatiBil::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

void TFormTracciatiBil::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    // The form lives on the stack and goes with its widgets when this method returns. Setup must
    // come before Run, since it stores the caption, user and rights that the title and status bar
    // show.
    TFormTracciatiBil form;
    form.Setup(caption, user, rights);
    Run(form, g_driver);
}

TFormTracciatiBil::TFormTracciatiBil(QWidget* parent) : TFormTracciatiBase(parent)
{
    setObjectName(L("FormTracciatiBil"));
    auto* root = new QVBoxLayout(this);
    LblTitolo = TrCaption(new QLabel(this), QT_TR_NOOP("Generazione tracciati di bilancio"), tr);
    LblTitolo->setObjectName(L("LblTitolo"));
    root->addWidget(LblTitolo);

    auto* top = new QHBoxLayout;
    top->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Esercizio"), tr));
    EdtEsercizio = tracciati::NewYearEdit(this, "EdtEsercizio");
    top->addWidget(EdtEsercizio);
    RGParte = new controls::TCVRadioGroup(this);
    RGParte->setObjectName(L("RGParte"));
    TrCaption(RGParte, QT_TR_NOOP(" Parte del bilancio "), tr);
    // The items start empty because their captions are set on the buttons themselves, where a
    // language change can set them again.
    RGParte->SetItems({ QString(), QString(), QString() });
    RGParte->SetColumns(3);
    TrCaption(RGParte->ItemButton(0), QT_TR_NOOP("Competenza"), tr);
    TrCaption(RGParte->ItemButton(1), QT_TR_NOOP("Residuo"), tr);
    TrCaption(RGParte->ItemButton(2), QT_TR_NOOP("Entrambi"), tr);
    // The values run parallel to the buttons above: index 0 gives C, 1 gives R and 2 gives E.
    // Esegui sends this letter to the server, so reordering the buttons means reordering this list
    // too.
    RGParte->Values = { L("C"), L("R"), L("E") };
    top->addWidget(RGParte, 1);
    root->addLayout(top);

    // one file: its check box, its folder with the browser and its name
    const auto file = [this, root](QCheckBox*& box, const char* boxName, const char* caption, controls::TCVEdit*& folder, const char* folderName,
                          QPushButton*& browse, const char* browseName, controls::TCVEdit*& name, const char* nameName) {
        auto* group = new QGroupBox(this);
        auto* g = new QGridLayout(group);
        box = TrCaption(new QCheckBox(group), caption, tr);
        box->setObjectName(L(boxName));
        g->addWidget(box, 0, 0, 1, 4);
        g->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Cartella"), tr), 1, 0);
        folder = tracciati::NewPathEdit(group, folderName);
        g->addWidget(folder, 1, 1);
        browse = TrCaption(new QPushButton(group), QT_TR_NOOP("..."), tr);
        browse->setObjectName(L(browseName));
        // Push buttons in a dialog are auto-default, so without this Enter pressed in an edit
        // could open the folder browser.
        browse->setAutoDefault(false);
        browse->setMaximumWidth(40);
        g->addWidget(browse, 1, 2);
        g->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("File"), tr), 2, 0);
        name = tracciati::NewPathEdit(group, nameName);
        g->addWidget(name, 2, 1);
        g->setColumnStretch(1, 1);
        root->addWidget(group);
        connect(box, &QCheckBox::toggled, this, [this] { AbilitaTracciati(); });
        // The capture copies the pointer that folder refers to, so this line must come after the
        // edit is created; a pointer copied earlier would still be null.
        connect(browse, &QPushButton::clicked, this, [this, folder] { tracciati::ChooseFolder(this, folder); });
    };
    file(CBVoci, "CBVoci", QT_TR_NOOP("Trasmissione Voci Bilancio Entrata/Spesa"), EdtDirVoci, "EdtDirVoci", BtnDirVoci, "BtnDirVoci", EdtFileVoci,
        "EdtFileVoci");
    file(CBImporti, "CBImporti", QT_TR_NOOP("Trasm. Importi Bilancio Entrata/Spesa"), EdtDirImporti, "EdtDirImporti", BtnDirImporti,
        "BtnDirImporti", EdtFileImporti, "EdtFileImporti");
    root->addStretch(1);
    root->addLayout(ConfirmCancelRow(this, QT_TR_NOOP("Esegui"), QT_TR_NOOP("Esci"), tr, &BtnEsegui, &BtnEsci));
    BtnEsegui->setObjectName(L("BtnEsegui"));
    BtnEsci->setObjectName(L("BtnEsci"));
    connect(BtnEsegui, &QPushButton::clicked, this, [this] { Esegui(); });
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::reject);
    StatusBar = tracciati::NewRightsStatusBar(this);
    // The base class knows the bar only through this pointer. It must be set before retranslateUi
    // runs below, which skips the rights and the user when it is null.
    m_statusBar = StatusBar;
    root->addWidget(StatusBar);

    forms::ApplySessionLanguage(this);
    retranslateUi();
}

void TFormTracciatiBil::FormShow()
{
    // Marks the defaults as done, so that showEvent does not run this again and overwrite what the
    // user typed when the window is hidden and shown once more.
    m_shown = true;
    const QDate work = CurrentWorkDate();
    EdtEsercizio->SetText(work.isValid() ? QString::number(work.year()) : QString());
    RGParte->SetItemIndex(0);
    CBVoci->setChecked(false);
    CBImporti->setChecked(true);
    EdtFileVoci->SetText(L("EspVociBil.txt"));
    EdtFileImporti->SetText(L("EspImportiBil.txt"));
    // Called outright because toggled fires only when a box changes its state; this way the edits
    // match the boxes whatever state these had before.
    AbilitaTracciati();
    forms::HideWaitFrame();
}

void TFormTracciatiBil::AbilitaTracciati()
{
    for (QWidget* w : std::initializer_list<QWidget*> { EdtDirVoci, BtnDirVoci, EdtFileVoci })
        w->setEnabled(CBVoci->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*> { EdtDirImporti, BtnDirImporti, EdtFileImporti })
        w->setEnabled(CBImporti->isChecked());
}

bool TFormTracciatiBil::Esegui()
{
    const bool items = CBVoci->isChecked(), amounts = CBImporti->isChecked();
    // With neither box checked the loop below would do nothing and the closing message would still
    // report success, so the run stops here.
    if (!items && !amounts) {
        ShowMsgDlg(windowTitle(), tr("Selezionare almeno un tipo di tracciato"), IconInfo, BtnOk);
        return false;
    }
    const QString sessionCode = GetSessionCode();
    const QString year = EdtEsercizio->GetText().trimmed();
    const QString part = RGParte->GetValue();
    using Stage = bool (*)(const sf::fnTracBilVoci::In&);
    // One row per file, in the order they are run. Both stage calls must share one argument type,
    // or the second function would not convert to Stage, and one set of ESER and PARTE then serves
    // either file.
    struct File {
        bool wanted;
        Stage stage;
        const char* kind;
        controls::TCVEdit *folder, *name;
    };
    const File files[] = { { items,
                               [](const sf::fnTracBilVoci::In& in) {
                                   return Call<sf::fnTracBilVoci>(TreasuryProc(), in).has_value();
                               },
                               "V", EdtDirVoci, EdtFileVoci },
        { amounts,
            [](const sf::fnTracBilImpo::In& in) {
                return Call<sf::fnTracBilImpo>(TreasuryProc(), in).has_value();
            },
            "I", EdtDirImporti, EdtFileImporti } };
    // Staging and writing go file by file. If both boxes are checked and the server refuses the
    // amounts, the items file is already written, the method returns false and no closing message
    // appears.
    for (const File& f : files) {
        if (!f.wanted)
            continue;
        if (!f.stage({ .ESER = sf::Integer::entered(year), .PARTE = part }))
            return false;
        if (!datafiles::EsportaRigheTracciato(this, TreasurySession(), L(f.kind), sessionCode.toLongLong(),
                tracciati::FilePath(f.folder->GetText(), f.name->GetText()), false))
            return false;
    }
    // joined as its pieces come: "Elaborazione Voci  Terminata" with the items file alone
    ShowMsgDlg(windowTitle(), tr("Elaborazione ") + (items ? tr("Voci ") : QString()) + (amounts ? tr("Importi") : QString()) + tr(" Terminata"),
        IconNone, BtnOk);
    return true;
}

} // namespace corvan::treasury
