/*
 * Lets the user pick a certificate, a year and a framework, has the server stage its lines under
 * the session code, then saves those lines to a file. Setup() comes before the first show: it
 * fixes the proposed certificate, and showEvent() then reads the two proposed years and fills the
 * year field. btnEseguiClick() drives a run in order: file name, stored function, then
 * writeStaged(), and a failure at one step ends the run before the next. The save settings in
 * m_offer carry over between runs of the same form. Captions are set apart from construction, so a
 * change of language can set them again.
 */
#include "final_accounts/FrmTracciatiCert.h"

#include "budget/preparation/CycleFormParts.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataFiles.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::final_accounts {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Holds the one replacement for the save dialog that all forms share. It returns a reference so
// that SetSaveName() can assign through it; while the function is empty, btnEseguiClick() opens
// the real dialog.
TFormTracciatiCert::SaveName& SaveNameHook()
{
    static TFormTracciatiCert::SaveName ask;
    return ask;
}

// The order is tied to the numbers in the captions: the server receives the combo's index plus 1,
// so the third entry, index 2, goes out as "3". The texts are only marked for translation here;
// retranslateUi() translates them.
const char* const kActs[] = {QT_TRANSLATE_NOOP("corvan::final_accounts::TFormTracciatiCert", "1 - atto del consiglio comunale"),
                             QT_TRANSLATE_NOOP("corvan::final_accounts::TFormTracciatiCert", "2 - atto del commissario straordinario"),
                             QT_TRANSLATE_NOOP("corvan::final_accounts::TFormTracciatiCert", "3 - atto del commissario prefettizio"),
                             QT_TRANSLATE_NOOP("corvan::final_accounts::TFormTracciatiCert", "4 - atto della commissione straordinaria")};

} // namespace

// Positions matter, because SaveOffer::filterIndex counts from 1 in this list: btnEseguiClick()
// sets 3 for XML, which is read back as value(3 - 1). A new filter placed before the XML one would
// shift that number.
const QStringList& TFormTracciatiCert::Filters()
{
    static const QStringList filters{L("*.txt (*.txt)"), L("*.dat (*.dat)"), L("*.xml (*.xml)")};
    return filters;
}

// Returns the previous function so that the caller can put it back when finished. Passing an empty
// one brings the dialog back.
TFormTracciatiCert::SaveName TFormTracciatiCert::SetSaveName(SaveName ask)
{
    SaveName old = SaveNameHook();
    SaveNameHook() = std::move(ask);
    return old;
}

TFormTracciatiCert::TFormTracciatiCert(QWidget* parent) : QDialog(parent)
{
    setObjectName(L("FormTracciatiCert"));
    auto* root = new QVBoxLayout(this);
    budget::AddCycleMenu(this);
    root->addLayout(budget::NewCycleToolRow(this));
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    auto* side = new QVBoxLayout;
    m_side = new QLabel(this);
    m_side->setObjectName(L("LblTracciati"));
    QFont bold = m_side->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    m_side->setFont(bold);
    // the heading wraps above the picture rather than widen the side
    m_side->setWordWrap(true);
    m_side->setMaximumWidth(160);
    side->addWidget(m_side);
    auto* picture = new QLabel(this);
    picture->setObjectName(L("Image"));
    const QString file = print::FindProgramFile(L("Immagini/AutoComposLittle.jpg"));
    const QPixmap pixmap(file);
    // A picture that is missing or can't be loaded gives a null pixmap; the label is then hidden
    // and takes no room in the side column.
    if (!file.isEmpty() && !pixmap.isNull())
        picture->setPixmap(pixmap);
    else
        picture->hide();
    side->addWidget(picture);
    side->addStretch(1);
    body->addLayout(side);

    auto* main = new QVBoxLayout;
    body->addLayout(main, 1);
    m_heading = new QLabel(this);
    m_heading->setObjectName(L("LblGenerazione"));
    m_heading->setFont(bold);
    main->addWidget(m_heading);
    auto* yearRow = new QHBoxLayout;
    m_yearLabel = new QLabel(this);
    EdtEser = new QLineEdit(this);
    EdtEser->setObjectName(L("EdtEser"));
    EdtEser->setMaximumWidth(80);
    m_yearLabel->setBuddy(EdtEser);
    yearRow->addWidget(m_yearLabel);
    yearRow->addWidget(EdtEser);
    yearRow->addStretch(1);
    main->addLayout(yearRow);
    RGFlTipCert = new controls::TCVRadioGroup(this);
    RGFlTipCert->setObjectName(L("RGFlTipCert"));
    // Values pair with the items by position: "P" is the budget and "C" the final account, the
    // codes that Kind() returns. The items set in retranslateUi() must keep this order.
    RGFlTipCert->Values = {L("P"), L("C")};
    RGFlTipCert->SetColumns(2);
    main->addWidget(RGFlTipCert);
    RGDL = new controls::TCVRadioGroup(this);
    RGDL->setObjectName(L("RGDL"));
    RGDL->SetColumns(2);
    main->addWidget(RGDL);

    Pnl118 = new QWidget(this);
    Pnl118->setObjectName(L("Pnl118"));
    auto* grid = new QGridLayout(Pnl118);
    grid->setContentsMargins(0, 0, 0, 0);
    m_codeLabel = new QLabel(Pnl118);
    EdtCodEnte = new controls::TCVEdit(Pnl118);
    EdtCodEnte->setObjectName(L("EdtCodEnte"));
    EdtCodEnte->SetMandatory(true);
    EdtCodEnte->setMaxLength(20);
    m_codeLabel->setBuddy(EdtCodEnte);
    grid->addWidget(m_codeLabel, 0, 0);
    grid->addWidget(EdtCodEnte, 0, 1);
    m_actLabel = new QLabel(Pnl118);
    CBoxAtto = new QComboBox(Pnl118);
    CBoxAtto->setObjectName(L("CBoxAtto"));
    // The entries are added blank and get their text by index in retranslateUi(). Setting the text
    // in place keeps the chosen act when the language changes.
    for (int i = 0; i < 4; ++i)
        CBoxAtto->addItem(QString());
    m_actLabel->setBuddy(CBoxAtto);
    grid->addWidget(m_actLabel, 1, 0);
    grid->addWidget(CBoxAtto, 1, 1);
    RGTipo = new controls::TCVRadioGroup(Pnl118);
    RGTipo->setObjectName(L("RGTipo"));
    RGTipo->Values = {L("S"), L("N")};
    RGTipo->SetColumns(2);
    grid->addWidget(RGTipo, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // Hidden at first, because the older framework is preset; RGDLClick() shows the panel once the
    // harmonised one is chosen.
    Pnl118->hide();
    main->addWidget(Pnl118);
    main->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnEsegui = new QPushButton(this);
    btnEsegui->setObjectName(L("btnEsegui"));
    // Dialog buttons are auto-default in Qt, so without this Enter in the year field could start
    // an extraction.
    btnEsegui->setAutoDefault(false);
    BitBtn2 = new QPushButton(this);
    BitBtn2->setObjectName(L("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    buttons->addWidget(btnEsegui);
    buttons->addWidget(BitBtn2);
    root->addLayout(buttons);
    fcStatusBar1 = table::NewRightsStatusBar(this, { .modePanel = {} }, L("fcStatusBar1"));
    root->addWidget(fcStatusBar1);

    // The items have to exist before an index is chosen on them, and the signals are connected
    // after that, so these presets don't run the click handlers while the form is still being
    // built.
    retranslateUi();
    RGDL->SetItemIndex(0);
    CBoxAtto->setCurrentIndex(0);
    RGTipo->SetItemIndex(0);
    connect(RGFlTipCert, &controls::TCVRadioGroup::OnChange, this, &TFormTracciatiCert::RGFlTipCertClick);
    connect(RGDL, &controls::TCVRadioGroup::OnChange, this, &TFormTracciatiCert::RGDLClick);
    connect(btnEsegui, &QPushButton::clicked, this, [this] { btnEseguiClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TFormTracciatiCert::~TFormTracciatiCert() = default;

// Runs the form modally and destroys it on return. The save settings go with it, so the next
// opening proposes "movimenti" with the txt suffix again.
void TFormTracciatiCert::ShowForm(const QString& caption, const QString& user, const QString& rights, const QString& kind)
{
    TFormTracciatiCert form;
    form.Setup(caption, user, rights, kind);
    form.exec();
}

void TFormTracciatiCert::Setup(const QString& caption, const QString& user, const QString& rights, const QString& kind)
{
    m_caption = caption;
    m_rights = rights;
    setWindowTitle(caption);
    table::ShowRightsAndUser(fcStatusBar1, rights, user, table::UserBlanks::One);
    const QSignalBlocker quiet(RGFlTipCert);
    // The caller's code for the budget is "B" while the group uses "P"; blanks and case are
    // ignored, and anything else, an empty string included, selects the final account. The signal
    // is blocked because the years aren't read yet; showEvent() fills the year later.
    RGFlTipCert->SetValue(kind.trimmed().toUpper() == QLatin1String("B") ? L("P") : L("C"));
}

void TFormTracciatiCert::retranslateUi()
{
    m_side->setText(tr("Tracciati Certificati"));
    m_heading->setText(tr("Generazione tracciati per i certificati"));
    m_yearLabel->setText(tr("Esercizio :"));
    // The choices are read before SetItems() replaces the texts and are put back afterwards, so
    // that new captions don't lose them.
    const int kind = RGFlTipCert->ItemIndex(), law = RGDL->ItemIndex(), mode = RGTipo->ItemIndex();
    RGFlTipCert->SetItems({tr("Bilancio di previsione"), tr("Conto consuntivo")});
    RGDL->SetItems({tr("D.P.R. 194/1996 "), tr("D.lgs. 118/2011")});
    RGTipo->SetItems({tr("Ricalcolo e estrai XML"), tr("Estrai XML")});
    for (auto [group, index] : {std::pair{RGFlTipCert, kind}, std::pair{RGDL, law}, std::pair{RGTipo, mode}}) {
        // Without the blocker, restoring the certificate could run RGFlTipCertClick() and replace
        // a year the user had typed with the proposed one.
        const QSignalBlocker quiet(group);
        group->SetItemIndex(index);
    }
    m_codeLabel->setText(tr("Codice Ente"));
    m_actLabel->setText(tr("Tipo di Atto"));
    for (int i = 0; i < 4; ++i)
        CBoxAtto->setItemText(i, tr(kActs[i]));
    btnEsegui->setText(tr("Esegui"));
    BitBtn2->setText(tr("Esci"));
}

void TFormTracciatiCert::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void TFormTracciatiCert::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The set-up belongs to the first show. Repeating it when the form is shown again would
    // overwrite the year the user typed.
    if (m_shown)
        return;
    m_shown = true;
    // Both years are read before RGFlTipCertClick() below, which copies one of them into the
    // field. An option that isn't set becomes an empty string, and the year field then starts
    // empty.
    m_currentYear = print::PrintOptions().option(L("ESERCORSO")).value_or(QString()).trimmed();
    m_closedYear = print::PrintOptions().option(L("ESERCONSCHIUSO")).value_or(QString()).trimmed();
    RGFlTipCertClick();
    RGDLClick();
    forms::HideWaitFrame();
}

QString TFormTracciatiCert::Kind() const { return RGFlTipCert->GetValue(); }
bool TFormTracciatiCert::Harmonised() const { return RGDL->ItemIndex() == 1; }

// Proposes the last closed year for the final account and the current year for the budget. It
// replaces the field's text on each change of certificate, so a typed year doesn't survive a
// switch.
void TFormTracciatiCert::RGFlTipCertClick() { EdtEser->setText(Kind() == QLatin1String("C") ? m_closedYear : m_currentYear); }

void TFormTracciatiCert::RGDLClick() { Pnl118->setVisible(Harmonised()); }

// Saves the lines staged for this kind and session, and returns false after a message when they
// can't be read or there are none. The lines are read here just to test for that; the export is
// given the kind and session, not the list.
bool TFormTracciatiCert::writeStaged(const QString& kind, const QString& path)
{
    const qint64 session = GetSessionCode().toLongLong();
    // a certificate without lines is no file: nothing is written and nothing is said done
    QStringList lines;
    try {
        lines = datafiles::SelectStagedLines(budget::BudgetSession(), kind, session);
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
        return false;
    }
    if (lines.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        return false;
    }
    return datafiles::EsportaRigheTracciato(this, budget::BudgetSession(), kind, session, path, false);
}

bool TFormTracciatiCert::btnEseguiClick()
{
    const bool budget = Kind() == QLatin1String("P");
    if (Harmonised() && !budget) {
        // the harmonised final account has no certificate: said at once rather than after a dialog
        ShowMsgDlg(windowTitle(), tr("Per il conto consuntivo secondo il D.lgs. 118/2011 non è previsto alcun certificato."), IconInfo, BtnOk);
        return false;
    }
    // The trim matters for the proposed name, which takes two characters by position: "2024" gives
    // "24" and so "CP2401", while a leading blank would give "02".
    const QString year = Harmonised() ? EdtEser->text().trimmed() : EdtEser->text();
    if (Harmonised()) {
        // Set on each harmonised run, so the XML filter, suffix and name replace whatever the
        // previous run left in the offer.
        m_offer.filterIndex = 3;
        m_offer.defaultSuffix = L("xml");
        m_offer.fileName = L("CP") + year.mid(2, 2) + L("01");
    }
    QString path;
    // A replacement receives the offer but doesn't change it; the offer is updated from the user's
    // answer only in the dialog branch.
    if (SaveNameHook()) {
        path = SaveNameHook()(this, m_offer);
    } else {
        QFileDialog dialog(this, windowTitle(), QDir::currentPath(), Filters().join(L(";;")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(m_offer.defaultSuffix);
        dialog.selectNameFilter(Filters().value(m_offer.filterIndex - 1));
        dialog.selectFile(m_offer.fileName);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().first();
        // the dialog keeps what the user chose for the next run
        if (!path.isEmpty()) {
            // Name and suffix are kept apart because the dialog adds the default suffix itself:
            // "prova.txt" is stored as "prova" and "txt". The filter index goes back to counting
            // from 1, so the second filter is stored as 2.
            m_offer.fileName = QFileInfo(path).completeBaseName();
            m_offer.filterIndex = int(Filters().indexOf(dialog.selectedNameFilter())) + 1;
            m_offer.defaultSuffix = QFileInfo(path).suffix();
        }
    }
    // An empty path means the user cancelled. Stopping here, before the stored function is called,
    // leaves the server untouched.
    if (path.isEmpty())
        return false;
    // "B" is the staged kind of both budget certificates, and the final account changes it to "C"
    // below. These codes differ from the "P" and "C" of Kind(), so the two sets can't be
    // interchanged. The harmonised branch can count on the budget, since the final account already
    // returned above.
    QString function, kind = L("B"), done;
    QStringList args;
    if (Harmonised()) {
        if (EdtCodEnte->GetText().trimmed().isEmpty()) {
            ShowMsgDlg(windowTitle(), tr("Campi obbligatori non inseriti o errati"), IconWarning, BtnOk);
            return false;
        }
        function = L("fnCFCertificatiPrevIns");
        // The arguments are positional, so their order has to match the server function. The act
        // goes out as its number, from "1" to "4", and RGTipo as "S" to compute again before
        // extracting or "N" to extract only.
        args = {year, EdtCodEnte->GetText().trimmed(), QString::number(CBoxAtto->currentIndex() + 1), RGTipo->GetValue(), GetSessionCode(), L("?")};
        done = tr("tracciati XML Bilancio previsione ");
    } else if (budget) {
        function = L("fnCFCertBilPrev");
        args = {year, GetSessionCode()};
        done = tr("Bilancio previsione ");
    } else {
        function = L("fnCFCertContBil");
        args = {year, GetSessionCode()};
        kind = L("C");
        done = tr("Certificato al conto");
    }
    // The order of the test is essential: writeStaged() runs only if the server call succeeded, so
    // a failed call doesn't export lines that an earlier run may have left for the session.
    // Neither failure reaches the closing message.
    if (!CallStoredFunction(budget::BudgetProc(), L("pkCertificati"), function, args) || !writeStaged(kind, path))
        return false;
    ShowMsgDlg(windowTitle(), tr("Elaborazione ") + done + tr(" terminata"), IconInfo, BtnOk);
    return true;
}

} // namespace corvan::final_accounts
