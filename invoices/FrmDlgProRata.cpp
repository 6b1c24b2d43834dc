/*
 * Edits the yearly percentages of one section over CiProRata, a table of the TDMIva that the
 * caller passes in. Open filters the table to the section and places the edits on the current
 * year; from then on scrolling the list copies its row into the edits. Conferma and Cancella work
 * on the year in the edit, not on the selected row, and reread the list after a successful call.
 * The destructor closes the table, so the TDMIva must outlive the dialog.
 */
#include "invoices/FrmDlgProRata.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/SharedSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/GridColours.h"
#include "database/invoices/VatTableCalls.h"
#include "invoices/DMIva.h"
#include "invoices/VatTableForms.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::invoices {

namespace {
// Latin-1 decoding suits the plain ASCII names passed here; an accented letter in a UTF-8 source
// would come out as two wrong characters.
QString L(const char* s)
{
    return QString::fromLatin1(s);
}
}

// dm is used without a null test, here and in the destructor, so the caller must pass a live one.
TFormDlgProRata::TFormDlgProRata(TDMIva* dm, const QString& sectionId, const QString& mode, QWidget* parent)
    : TAttributeDialog(QStringLiteral("FormDlgProRata"), parent), m_dm(dm), m_section(sectionId.trimmed()), m_mode(mode)
{
    auto* root = new QVBoxLayout(this);
    auto* group = TrCaption(new QGroupBox(this), QT_TR_NOOP("Prorata del Sezionale"), tr);
    auto* g = new QGridLayout(group);
    EdtAnno = CodeEdit(group, "EdtAnno", QStringLiteral("9999"));
    EdtPercent = new controls::TCVCurrencyEdit(group);
    EdtPercent->setObjectName(QStringLiteral("EdtPercent"));
    EdtPercent->SetPercentage(true);
    // A percentage above 100 has no meaning for a pro-rata.
    EdtPercent->SetMaxValue(100);
    m_yearLabel = TrCaption(new QLabel(group), QT_TR_NOOP("Anno"), tr);
    m_yearLabel->setBuddy(EdtAnno);
    m_percentLabel = TrCaption(new QLabel(group), QT_TR_NOOP("Percentuale prorata"), tr);
    m_percentLabel->setBuddy(EdtPercent);
    g->addWidget(m_yearLabel, 0, 0);
    g->addWidget(EdtAnno, 0, 1);
    g->addWidget(m_percentLabel, 1, 0);
    g->addWidget(EdtPercent, 1, 1);
    g->setColumnStretch(2, 1);
    DBGrid = ListGrid(group, "DBGrid", dm->DsCIProRata, {L("ESER"), L("PERCENT")});
    g->addWidget(DBGrid, 2, 0, 1, 3);
    root->addWidget(group, 1);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    const auto button = [&](const char* name, const char* caption) {
        auto* b = TrCaption(new QPushButton(this), caption, tr);
        b->setObjectName(L(name));
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    BtnConferma = button("BtnConferma", QT_TR_NOOP("Conferma"));
    BtnCancella = button("BtnCancella", QT_TR_NOOP("Cancella"));
    BtnAnnulla = button("BtnAnnulla", QT_TR_NOOP("Annulla"));
    root->addLayout(bar);
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->AddPanel();
    StatusBar->Panel(0)->setText(table::ModeModifica);
    root->addWidget(StatusBar);

    // only a dialog opened for inserting writes
    BtnConferma->setEnabled(m_mode == table::ModeInserimento);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { Cancella(); });
    // 2 is the modal result of giving up, which ShowForm hands to its caller.
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { done(2); });
    connect(dm->DsCIProRata, &TDataSource::scrolled, this, [this] { showRow(); });
    retranslateUi();
    forms::ApplySessionLanguage(this);
    resize(420, 380);
}

// closing closes the list of the section's years
TFormDlgProRata::~TFormDlgProRata() { m_dm->CiProRata->close(); }

int TFormDlgProRata::ShowForm(TDMIva* dm, const QString& sectionId, const QString& mode, QWidget* parent)
{
    TFormDlgProRata dialog(dm, sectionId, mode, parent);
    dialog.Open();
    return dialog.run();
}

// Must run after the constructor and before the window is shown, as ShowForm does. With ESERCORSO
// at 2024, a 2024 row of the section is located and shown; if there is none, the edits propose
// 2024 with 0, ready to be confirmed. With no option row the year stays empty.
void TFormDlgProRata::Open()
{
    TCVOraTable* rows = m_dm->CiProRata;
    rows->close();
    // The filter brings the parameter IDSEZIVA with it, so it is set before the parameter gets its
    // value, and both before the table opens.
    rows->setFilterSql(L("IDSEZIVA = :IDSEZIVA"));
    rows->paramByName(L("IDSEZIVA")).setValue(m_section.toLongLong());
    rows->open();
    setColumnTitles();
    TCVOraQuery option(m_dm->CiProRata->session(), L("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"));
    option.open();
    const QString year = option.isEmpty() ? QString() : option.fieldByName(L("OPZIONE"))->asString().trimmed();
    option.close();
    if (!year.isEmpty() && rows->locate(L("IDSEZIVA;ESER"), {m_section.toLongLong(), year.toLongLong()}))
        showRow();
    else {
        // Overwrites whatever a scroll during the opening may have put into the edits.
        EdtAnno->SetText(year);
        EdtPercent->SetValue4(0);
    }
}

void TFormDlgProRata::showRow()
{
    TCVOraTable* rows = m_dm->CiProRata;
    // The scroll signal can also arrive while the table is closed or empty; the edits then keep
    // their contents.
    if (!rows->active() || rows->isEmpty())
        return;
    EdtAnno->SetText(table::Field(rows, "ESER"));
    EdtPercent->SetValue4(FieldValue4(rows, "PERCENT"));
}

// Returns true only when the year was written. The dialog stays open either way.
bool TFormDlgProRata::Conferma()
{
    if (m_mode != table::ModeInserimento || !table::CheckMandatoryEdits(this))
        return false;
    const QString year = EdtAnno->GetText().trimmed();
    // One function serves both cases: a year not yet in the section is added, an existing one gets
    // the new percentage.
    if (!Call<sf::fnCIProrataInsUpd>(SharedProc(),
            { .IDSEZIVA = sf::Integer::entered(m_section),
                .ESER = sf::Integer::entered(year),
                .PERCENT = sf::Rate::entered(EdtPercent->GetText()) }))
        return false; // what was typed stays
    // The refresh keeps the old position, which may be another year, hence the search that
    // follows. ESER alone is enough for it, as the table is filtered to one section.
    table::RefreshKeepingPosition(m_dm->CiProRata);
    // the year just written is the one the list shows
    if (m_dm->CiProRata->locate(L("ESER"), year.toLongLong()))
        showRow();
    return true;
}

// Deletes the year typed: with the list on 2023 and 2021 in the edit, 2021 is the one that goes.
// Unlike Conferma it does not depend on the mode.
bool TFormDlgProRata::Cancella()
{
    if (!table::CheckMandatoryEdits(this))
        return false;
    if (ShowMsgDlg(windowTitle(), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    if (!Call<sf::fnCIProrataDel>(SharedProc(),
            { .IDSEZIVA = sf::Integer::entered(m_section),
                .ESER = sf::Integer::entered(EdtAnno->GetText().trimmed()) }))
        return false;
    table::RefreshKeepingPosition(m_dm->CiProRata);
    // Shows the row that is current after the deletion; if no year is left, showRow returns early
    // and the edits are not touched.
    showRow();
    return true;
}

// The titles are labels on the fields of the table, so a field that is not found is skipped.
void TFormDlgProRata::setColumnTitles()
{
    if (TField* f = m_dm->CiProRata->findField(L("ESER")))
        f->setDisplayLabel(tr("Esercizio"));
    if (TField* f = m_dm->CiProRata->findField(L("PERCENT")))
        f->setDisplayLabel(tr("Percentuale prorata"));
}

void TFormDlgProRata::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(tr("Percentuale prorata"));
    // The constructor calls this before Open, when the table may still be closed; Open then sets
    // the titles itself.
    if (m_dm->CiProRata->active())
        setColumnTitles();
}

} // namespace corvan::invoices
