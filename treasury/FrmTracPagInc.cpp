/*
 * Takes a return file of payments and collections from disk to booked movements. Importa reads the
 * file and stages its lines, Contabilizza books what was staged, and showResults then fills two
 * grids, one with the movements booked and one with the others and their reason. The flags
 * m_imported, m_complete and m_booked hold the state, and applyState derives the buttons from
 * them, so a change of flag must be followed by a call to it. Closing by either button ends in
 * done(), which makes the server's closing call once.
 */
#include "treasury/FrmTracPagInc.h"

#include "base/MsgDlg.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataFiles.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/GridColours.h"
#include "database/treasury/ReturnFileCalls.h"
#include "treasury/CashSupport.h"
#include "treasury/DataFileStaging.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The kind under which AnnullaImportazione clears the staged rows.
const QString kKind = QStringLiteral("X");
const QString kPackage = QStringLiteral("pkTracRitorno");

// Both are empty in normal use; ShowForm and Sfoglia test them and fall back to the modal loop and
// the file dialog.
TFormTracPagInc::Driver g_driver;
TFormTracPagInc::FileChooser g_chooser;

// Field and title of each column, in display order. The order is tied to the widths in
// SetResultColumns, so a column added or moved here needs its width changed there.
const char* const kColumns[][2] = {
    {"NUMPROG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Progr.")},
    {"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Esercizio")},
    {"NUMMOV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num.Mand./Rev.")},
    {"DETTMOV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num. Dett.")},
    {"DTAPAGRISC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
    {"IMPPAGRISC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")},
    {"TIPO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo")},
    {"DESMOTIVO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Motivo")},
};

// Builds the query of one result list without opening it. The flag is a literal of this file and
// goes into the text ('S' for booked, 'N' for not booked); the session code stays a parameter,
// which showResults sets just before opening.
TCVOraQuery* ResultQuery(QObject* owner, const char* name, const char* flag)
{
    auto* q = new TCVOraQuery(TreasurySession(),
                              L("SELECT IDTRACRITORNO ID, VWFRMCTTRACRITORNO.* FROM VWFRMCTTRACRITORNO "
                                "WHERE FLCONTAB = '%1' AND CODSES = :CODSES ORDER BY NUMPROG")
                                  .arg(L(flag)),
                              owner);
    q->setObjectName(L(name));
    q->setKeyFields(L("IDTRACRITORNO"));
    for (const char* d : {"DTAPAGRISC", "DTAEMIS", "DTARIF"})
        q->setColumnType(L(d), FieldType::Date);
    q->setColumnType(L("IMPPAGRISC"), FieldType::Amount);
    return q;
}

// The columns of a result grid, laid out again once its data set is open (before, it has none).
void SetResultColumns(controls::TCVwwDBGrid* grid, bool withReason)
{
    QStringList columns;
    QHash<QString, QByteArray> titles;
    for (const auto& c : kColumns) {
        // The booked movements have no reason to show, so their grid gets seven columns instead of
        // eight.
        if (!withReason && qstrcmp(c[0], "DESMOTIVO") == 0)
            continue;
        columns << L(c[0]);
        titles.insert(L(c[0]), QByteArray(c[1]));
    }
    grid->Model()->setColumnTitles(titles);
    // One width for each entry of kColumns: 6 for NUMPROG, 9 for ESER, down to 40 for DESMOTIVO.
    // The reason has to stay last, or leaving it out would shift the widths of the columns after
    // it.
    grid->SetColumns(columns, {6, 9, 14, 9, 12, 14, 4, 40});
    // the reason takes the room that is left
    grid->horizontalHeader()->setStretchLastSection(withReason);
}

controls::TCVwwDBGrid* ResultGrid(QWidget* parent, const char* name, TDataSource* source, bool withReason)
{
    auto* grid = new controls::TCVwwDBGrid(parent);
    grid->setObjectName(L(name));
    grid->SetDataSource(source);
    SetResultColumns(grid, withReason);
    table::ApplyGridColours(grid);
    return grid;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = TrCaptionIn(new QPushButton(parent), caption, "corvan::treasury::TFormTracPagInc");
    b->setObjectName(L(name));
    // In a dialog a push button is auto-default unless told otherwise, and Enter in the file name
    // could then press one, starting an import by accident.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Installs what ShowForm runs in place of exec() and hands back the previous one, so a test can
// restore it. An empty function brings the modal loop back.
TFormTracPagInc::Driver TFormTracPagInc::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

// The same exchange for the file dialog of Sfoglia.
TFormTracPagInc::FileChooser TFormTracPagInc::SetFileChooser(FileChooser chooser)
{
    FileChooser old = std::move(g_chooser);
    g_chooser = std::move(chooser);
    return old;
}

void TFormTracPagInc::ShowForm()
{
    TFormTracPagInc form;
    forms::HideWaitFrame();
    if (g_driver) {
        g_driver(form);
        // A driver may return without closing the form. Closing it here makes sure that the
        // server's closing call is made and the queries are closed, as after the modal loop.
        if (!form.m_closed)
            form.done(QDialog::Rejected);
    } else {
        form.exec();
    }
}

TFormTracPagInc::TFormTracPagInc(QWidget* parent) : QDialog(parent)
{
    setObjectName(L("FormTracPagInc"));
    QContab = ResultQuery(this, "QContab", "S");
    DSContab = new TDataSource(QContab, this);
    DSContab->setObjectName(L("DSContab"));
    QNonContab = ResultQuery(this, "QNonContab", "N");
    DSNonContab = new TDataSource(QNonContab, this);
    DSNonContab->setObjectName(L("DSNonContab"));

    auto* root = new QVBoxLayout(this);
    LblTitolo = TrCaption(new QLabel(this), QT_TR_NOOP("Tracciati di ritorno Pagamenti/Incassi"), tr);
    LblTitolo->setObjectName(L("LblTitolo"));
    QFont big = LblTitolo->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    LblTitolo->setFont(big);
    root->addWidget(LblTitolo);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("File da importare"), tr));
    EdtNomeFile = new QLineEdit(this);
    EdtNomeFile->setObjectName(L("EdtNomeFile"));
    fileRow->addWidget(EdtNomeFile, 1);
    BtnSfoglia = new QToolButton(this);
    BtnSfoglia->setObjectName(L("BtnSfoglia"));
    BtnSfoglia->setText(L("..."));
    SetTrCaption(BtnSfoglia, QT_TR_NOOP("Scegli il file"), tr, CaptionRole::ToolTip);
    fileRow->addWidget(BtnSfoglia);
    root->addLayout(fileRow);

    auto* buttons = new QHBoxLayout;
    BtnImporta = Button(this, "BtnImporta", QT_TR_NOOP("Importa"));
    BtnContabilizza = Button(this, "BtnContabilizza", QT_TR_NOOP("Contabilizza"));
    BtnAnnullaImportazione = Button(this, "BtnAnnullaImportazione", QT_TR_NOOP("Annulla Importazione"));
    BtnAnnulla = Button(this, "BtnAnnulla", QT_TR_NOOP("Annulla"));
    BtnChiudi = Button(this, "BtnChiudi", QT_TR_NOOP("Chiudi"));
    for (QPushButton* b : {BtnImporta, BtnContabilizza, BtnAnnullaImportazione})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(BtnAnnulla);
    buttons->addWidget(BtnChiudi);
    root->addLayout(buttons);

    // Builds one result box: the grid with its two export buttons beneath. Grid and buttons are
    // passed by reference to the pointers, so the call also fills the form's members, which the
    // connections and applyState use later.
    const auto resultBox = [&](const char* caption, controls::TCVwwDBGrid*& grid, const char* gridName, TDataSource* source, bool withReason,
                               QPushButton*& html, const char* htmlName, QPushButton*& excel, const char* excelName) {
        auto* box = TrCaption(new QGroupBox(this), caption, tr);
        auto* v = new QVBoxLayout(box);
        grid = ResultGrid(box, gridName, source, withReason);
        v->addWidget(grid, 1);
        auto* exports = new QHBoxLayout;
        exports->addStretch(1);
        html = Button(box, htmlName, QT_TR_NOOP("Html"));
        excel = Button(box, excelName, QT_TR_NOOP("Excel"));
        exports->addWidget(html);
        exports->addWidget(excel);
        v->addLayout(exports);
        root->addWidget(box, 1);
    };
    resultBox(QT_TR_NOOP("Movimenti contabilizzati"), DBGridContab, "DBGridContab", DSContab, false, BtnHtmlContab, "BtnHtmlContab", BtnExcelContab,
              "BtnExcelContab");
    resultBox(QT_TR_NOOP("Movimenti non contabilizzati in automatico"), DBGridNonContab, "DBGridNonContab", DSNonContab, true, BtnHtmlNonContab,
              "BtnHtmlNonContab", BtnExcelNonContab, "BtnExcelNonContab");

    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(L("StatusBar"));
    // Panel 0 carries the progress of the import, then the note of the booking.
    StatusBar->AddPanel(L("Righe"), 260);
    StatusBar->AddPanel(L("Hint"));
    root->addWidget(StatusBar);

    connect(BtnSfoglia, &QToolButton::clicked, this, [this] { Sfoglia(); });
    connect(BtnImporta, &QPushButton::clicked, this, [this] { Importa(); });
    connect(BtnContabilizza, &QPushButton::clicked, this, [this] { Contabilizza(); });
    connect(BtnAnnullaImportazione, &QPushButton::clicked, this, [this] { AnnullaImportazione(); });
    // Annulla and Chiudi differ in route: reject() can be refused while lines are being staged,
    // accept() cannot, but Chiudi is enabled only after the booking. Both arrive at done().
    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnChiudi, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnHtmlContab, &QPushButton::clicked, this, [this] { Esporta(true, false); });
    connect(BtnExcelContab, &QPushButton::clicked, this, [this] { Esporta(true, true); });
    connect(BtnHtmlNonContab, &QPushButton::clicked, this, [this] { Esporta(false, false); });
    connect(BtnExcelNonContab, &QPushButton::clicked, this, [this] { Esporta(false, true); });

    forms::ApplySessionLanguage(this);
    // The window title is set nowhere else, so the constructor needs this call; later changes of
    // language come through changeEvent.
    retranslateUi();
    // Comes after all the buttons exist, since it touches each of them.
    applyState();
    resize(860, 640);
}

TFormTracPagInc::~TFormTracPagInc() = default;

// Three states: at the start only Importa can run; with a file staged, Contabilizza and Annulla
// Importazione; once booked, Chiudi and the four exports. Nothing resets m_booked, so one opening
// of the form books one file, and a further file needs a new form.
void TFormTracPagInc::applyState()
{
    const bool start = !m_imported && !m_booked, imported = m_imported && !m_booked;
    BtnImporta->setEnabled(start);
    // only a file staged whole is booked: a line left behind would be a payment never recorded
    BtnContabilizza->setEnabled(imported && m_complete);
    BtnAnnullaImportazione->setEnabled(imported);
    BtnAnnulla->setEnabled(!m_booked);
    BtnChiudi->setEnabled(m_booked);
    BtnSfoglia->setEnabled(!m_booked);
    for (QPushButton* b : {BtnHtmlContab, BtnExcelContab, BtnHtmlNonContab, BtnExcelNonContab})
        b->setEnabled(m_booked);
}

void TFormTracPagInc::Sfoglia()
{
    const QString name = g_chooser ? g_chooser(this) : QFileDialog::getOpenFileName(this, QString(), QString(), tr("All files (*)"));
    // An empty name means the choice was cancelled; the name already in the edit is kept.
    if (!name.isEmpty())
        EdtNomeFile->setText(name);
}

bool TFormTracPagInc::Importa()
{
    const QString name = EdtNomeFile->text().trimmed();
    if (name.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Attenzione. Bisogna specificare il nome del file di importazione"), IconWarning, BtnOk);
        return false;
    }
    QString error;
    const QStringList lines = datafiles::LeggiRigheImport(name, &error);
    // Failure is told by the error text, not by an empty list.
    if (!error.isEmpty()) {
        // nothing was staged: the form stays as it was
        ShowMsgDlg(windowTitle(), error, IconError, BtnOk);
        return false;
    }
    // Disabling the buttons does not stop Esc or the window's close box, which go to reject();
    // this flag does.
    m_busy = true;
    for (QPushButton* b : {BtnImporta, BtnContabilizza, BtnAnnullaImportazione, BtnAnnulla})
        b->setEnabled(false);
    BtnSfoglia->setEnabled(false);
    forms::ShowWaitFrame(StatusBar, forms::WaitWorking);
    // Reports progress line by line through the callback: with 40 of 200 lines done, the panel
    // reads "Righe caricate: 40 di 200".
    const bool staged = staging::StageFileLines(kPackage, QString(), lines, [this](int done, int total) {
        StatusBar->Panel(0)->setText(tr("Righe caricate: %1 di %2").arg(done).arg(total));
        // the call holds the window's thread
        StatusBar->repaint();
    });
    forms::HideWaitFrame();
    m_busy = false;
    // a refused line stages none: the form stays as it was before the import
    m_imported = staged;
    m_complete = staged;
    // The buttons were switched off by hand above, outside the state; this sets them again from
    // the flags, after success and refusal alike.
    applyState();
    if (!staged) {
        // The callback may have left a count such as 37 of 200 on the panel. As a refusal keeps no
        // line, it is put back to 0 of 200.
        StatusBar->Panel(0)->setText(tr("Righe caricate: %1 di %2").arg(0).arg(lines.size()));
        ShowMsgDlg(windowTitle(), tr("Il file non è stato caricato: nessuna sua riga è stata registrata. Correggere il file e importarlo di nuovo."),
                   IconWarning, BtnOk);
    }
    return m_complete;
}

// Books the staged lines in three steps: lock, booking, results. A failure in the first two
// returns with the flags untouched, so the form stays in its imported state, where the booking can
// be tried again or the import cancelled.
bool TFormTracPagInc::Contabilizza()
{
    const QString session = GetSessionCode();
    QStringList lock{L("CTTRACRITORNO"), session};
    // Asked for before the booking call; if it is refused, nothing has been booked.
    if (!CallStoredFunction(TreasuryProc(), L("PKUtilityCont"), L("fnRLkTab"), lock))
        return false;
    forms::ShowWaitFrame(StatusBar, forms::WaitWorking);
    const bool ok = Call<sf::fnContabPagInc>(TreasuryProc(), {}).has_value();
    forms::HideWaitFrame();
    if (!ok)
        return false;
    // the records read against those booked; the others are listed with their reason
    StatusBar->Panel(0)->setText(TreasuryProc()->lastNote());
    showResults(QContab);
    showResults(QNonContab);
    // Set only after both lists are filled, and final for this form: from here on Annulla is off
    // and Chiudi on.
    m_booked = true;
    applyState();
    return true;
}

// Opens a result list the first time and refreshes it after that. The session code limits the rows
// to those of this session.
void TFormTracPagInc::showResults(TCVOraQuery* query)
{
    if (query->active()) {
        table::RefreshKeepingPosition(query);
        return;
    }
    query->paramByName(L("CODSES")).setAsInteger(GetSessionCode().toLongLong());
    query->open();
    // The query decides both the grid and whether the reason column is included, so the two cannot
    // get out of step.
    SetResultColumns(query == QContab ? DBGridContab : DBGridNonContab, query == QNonContab);
}

bool TFormTracPagInc::AnnullaImportazione()
{
    // Clears the rows of this kind for this session alone. If that fails the flags stay, so the
    // buttons still match what is staged; if it succeeds the form is back at its start, with the
    // file name still in the edit.
    if (!datafiles::ClearStagedKind(TreasurySession(), kKind, GetSessionCode().toLongLong()))
        return false;
    m_imported = false;
    m_complete = false;
    StatusBar->Panel(0)->clear();
    applyState();
    return true;
}

QString TFormTracPagInc::Esporta(bool booked, bool excel)
{
    // The two flags give four names: not booked and Excel, for example, makes "Mov_NonContab.slk".
    const QString name = L(booked ? "Mov_Contab" : "Mov_NonContab") + L(excel ? ".slk" : ".html");
    return table::ExportGrid(booked ? DBGridContab : DBGridNonContab, name, excel ? table::GridExportKind::Slk : table::GridExportKind::Html);
}

void TFormTracPagInc::reject()
{
    // not while lines are being staged: the closing would clear them under the staging
    if (m_busy)
        return;
    QDialog::reject();
}

void TFormTracPagInc::done(int result)
{
    if (!m_closed) {
        // Marked before the work, so a second call, such as the one ShowForm may make after a
        // driver, skips it and goes straight to the base. The result of the server's call is not
        // examined: the dialog closes either way.
        m_closed = true;
        Call<sf::fnChiusuraForm>(TreasuryProc(), {});
        QContab->close();
        QNonContab->close();
    }
    QDialog::done(result);
}

void TFormTracPagInc::retranslateUi()
{
    // Covers the captions registered through TrCaption and its kin; the window title is not one of
    // them and is set by hand.
    RetranslateCaptions(this);
    setWindowTitle(tr("Tracciati di ritorno Pag./Inc."));
}

void TFormTracPagInc::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::treasury
