/*
 * Imports loan instalments from a .cdp file through stored functions, in a modal dialog where the
 * user picks the lender and the file. Importa takes a hold on three loan tables, reads the file,
 * shows its heading and lines in the grid and checks them; only a file that passes and has at
 * least one line goes on to send. That method passes the lines in sets, between an opening and a
 * closing call to the server. Once taken, the hold is given back by HeldTables on an early return,
 * or by hand before the final messages. The data module belongs to the caller and must outlive the
 * form, whose destructor closes the lender query.
 */
#include "loans/FrmImportMutui.h"

#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "loans/CdpFile.h"
#include "loans/DMMutui.h"
#include "loans/FrmEntiMut.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <numeric>

namespace corvan::loans {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Each name is followed by the separator, the last one included. The taking and the releasing
// calls both pass this same text.
const QString kTables = QString::fromUtf8("MUANAGRMUTUI\u00a7MUPIANIAMMORT\u00a7MUMANDMUTUI\u00a7");

// Releases the three tables however the import ends.
struct HeldTables {
    // While false, the destructor does nothing; Importa sets it only after the server has granted
    // the hold.
    bool held = false;
    ~HeldTables()
    {
        if (!held)
            return;
        QStringList args{kTables, S("3"), GetSessionCode()};
        CallStoredFunction(LoansProc(), S("PKUtilityCont"), S("fnRlsTables"), args);
        // An early return from Importa skips its own clean-up, so the wait frame has to be taken
        // down here too.
        forms::HideWaitFrame();
    }
};

} // namespace

TFormImportMutui::TFormImportMutui(TDMMutui* dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(S("FormImportMutui"));
    auto* v = new QVBoxLayout(this);
    // QT_TR_NOOP only marks the text for extraction; tr is handed over as a function, so the
    // caption can be translated again when the language changes.
    v->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Scaricare i file dal sito della Cassa Depositi e Prestiti  - Definire l'ente mutuante (CDP)  - "
                                                         "Selezionare il file da importare e fare click su importa"),
                           tr));
    auto* g = new QGridLayout;
    CBEnteMutuante = new controls::TCVDBLookupCombo(this);
    CBEnteMutuante->setObjectName(S("CBEnteMutuante"));
    CBEnteMutuante->SetLookupTable(m_dm->DSMUENTIMUTUANTI);
    CBEnteMutuante->SetLookupField(S("IDENTEMUTUANTE"));
    CBEnteMutuante->SetSelected({S("DESENTEMUTUANTE\t40\tEnte mutuante"), S("IDCREDDEB\t10\tEnte")});
    EdtFileName = new QLineEdit(this);
    EdtFileName->setObjectName(S("EdtFileName"));
    BtnFile = new QPushButton(S("..."), this);
    BtnFile->setObjectName(S("BtnFile"));
    BtnImporta = TrCaption(new QPushButton(this), QT_TR_NOOP("Importa"), tr);
    BtnImporta->setObjectName(S("BtnImporta"));
    g->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Ente mutuante"), tr), 0, 0);
    g->addWidget(CBEnteMutuante, 0, 1, 1, 2);
    g->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("File per l'importazione"), tr), 1, 0);
    g->addWidget(EdtFileName, 1, 1);
    g->addWidget(BtnFile, 1, 2);
    g->addWidget(BtnImporta, 1, 3);
    v->addLayout(g);
    auto* box = TrCaption(new QGroupBox(this), QT_TR_NOOP("Risultato dell'importazione"), tr);
    auto* bl = new QVBoxLayout(box);
    GridImport = new QTableWidget(box);
    GridImport->setObjectName(S("GridImport"));
    GridImport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bl->addWidget(GridImport);
    v->addWidget(box, 1);
    StatusBar = new controls::TCVStatusBar(this);
    v->addWidget(StatusBar);
    connect(BtnFile, &QPushButton::clicked, this, [this] { ScegliFile(); });
    connect(BtnImporta, &QPushButton::clicked, this, [this] { Importa(); });
    // Comes last, because the captions it goes over belong to the widgets created above.
    retranslateUi();
}

TFormImportMutui::~TFormImportMutui() { m_dm->MUENTIMUTUANTI->close(); }

void TFormImportMutui::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(tr("Importazione mutui"));
}

void TFormImportMutui::Open()
{
    m_dm->MUENTIMUTUANTI->open();
    forms::HideWaitFrame();
}

void TFormImportMutui::ScegliFile()
{
    // The chooser starts from the path already in the field. Cancelling returns an empty string,
    // and the earlier path then stays.
    const QString file = QFileDialog::getOpenFileName(this, windowTitle(), EdtFileName->text(), tr("Cdp files (*.cdp)"));
    if (!file.isEmpty())
        EdtFileName->setText(file);
}

namespace {

// The lines as the set calls take them: a JSON array of each line's chosen fields.
QString LinesText(const std::vector<QStringList>& records, size_t from, size_t n, const std::vector<int>& fields)
{
    // Fields go out by position, without names, in the order given by the caller. Each record must
    // reach the highest index asked for, since at() does not tolerate an index out of range.
    QJsonArray lines;
    for (size_t i = from; i < from + n; ++i) {
        QJsonArray line;
        for (int k : fields)
            line.append(records[i].at(k).trimmed());
        lines.append(line);
    }
    return QString::fromUtf8(QJsonDocument(lines).toJson(QJsonDocument::Compact));
}

// Lines sent a call: few calls for a long file, each one of a size the server reads at once.
constexpr size_t kLinesPerCall = 500;

} // namespace

bool TFormImportMutui::send(const std::vector<QStringList>& records, const QString& lender)
{
    TCVStoredProc* proc = LoansProc();
    QStringList args{GetSessionCode()};
    // When this opening call fails nothing has been started, so the closing call is skipped as
    // well.
    if (!CallStoredFunction(proc, S("pkMutui"), S("fnImportMutuiDisabil"), args))
        return false;
    bool ok = true;
    // every line announced (position, instalment, due date), then every line given, a set a call
    for (size_t from = 0; ok && from < records.size(); from += kLinesPerCall) {
        // The last set takes what is left: 1200 lines go as 500, 500 and 200, starting at 0, 500
        // and 1000. A refused set clears ok and ends the loop.
        args = {LinesText(records, from, std::min(kLinesPerCall, records.size() - from), {0, 7, 8}), GetSessionCode()};
        ok = CallStoredFunction(proc, S("pkMutui"), S("fnImportMutuiDelRighe"), args);
    }
    // Holds 0 to CdpFieldCount - 1, so that the second pass sends whole lines in file order.
    std::vector<int> all(CdpFieldCount);
    std::iota(all.begin(), all.end(), 0);
    for (size_t from = 0; ok && from < records.size(); from += kLinesPerCall) {
        args = {lender, LinesText(records, from, std::min(kLinesPerCall, records.size() - from), all), GetSessionCode()};
        ok = CallStoredFunction(proc, S("pkMutui"), S("fnImportMutuiInsRighe"), args);
    }
    // the lines are written here, all of them or, when one was refused, none
    args = {GetSessionCode()};
    // Called even after a refused set, so that what the opening call began is also ended on
    // failure. Success needs both flags: a good closing call does not make up for a refused set.
    const bool closed = CallStoredFunction(proc, S("pkMutui"), S("fnImportMutuiAbil"), args);
    // the closing call says how many lines it read and booked
    if (ok && closed)
        ShowMsgDlg(windowTitle(), tr("IMPORTAZIONE TERMINATA CORRETTAMENTE!") + QLatin1Char('\n') + proc->lastNote(), IconInfo, BtnOk);
    return ok && closed;
}

bool TFormImportMutui::Importa()
{
    const QString lender = CBEnteMutuante->LookupValue().trimmed();
    const QString path = EdtFileName->text().trimmed();
    if (lender.isEmpty() || path.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati obbligatori non inseriti o errati."), IconInfo, BtnOk);
        return false;
    }
    QStringList args{kTables, S("3"), GetSessionCode()};
    if (!CallStoredFunction(LoansProc(), S("PKUtilityCont"), S("fnRlkTables"), args))
        return false;
    // Must stand before the first return that follows the hold, or an unreadable file would leave
    // the tables held.
    HeldTables held{true};
    forms::ShowWaitFrame(StatusBar, forms::WaitWorking);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMsgDlg(windowTitle(), tr("Impossibile leggere il file %1: %2").arg(path, file.errorString()), IconError, BtnOk);
        return false;
    }
    CdpFile cdp = ReadCdp(file.readAll());
    GridImport->clear();
    GridImport->setColumnCount(CdpFieldCount + 1);
    // Row 0 carries the file's heading and column 0 stays blank, hence one more row and column
    // than the data: record 0, field 0 lands in row 1, column 1.
    GridImport->setRowCount(int(cdp.records.size()) + 1);
    GridImport->horizontalHeader()->hide();
    const auto fill = [this](int row, const QStringList& fields) {
        GridImport->setItem(row, 0, new QTableWidgetItem(QString()));
        for (int k = 0; k < fields.size(); ++k)
            GridImport->setItem(row, k + 1, new QTableWidgetItem(fields.at(k)));
    };
    fill(0, cdp.heading);
    const CdpCheck check = CheckCdp(cdp.records);
    // The lines are shown whatever the check found, so the user can look up a faulty one in the
    // grid.
    for (size_t r = 0; r < cdp.records.size(); ++r)
        fill(int(r) + 1, cdp.records[r]);
    bool imported = false;
    // a file with no line after its heading books nothing: refused, never told as imported
    const bool empty = cdp.records.empty();
    // The check has covered the whole file by now, so one bad line keeps every line from being
    // sent.
    if (check.ok() && !empty)
        imported = send(cdp.records, lender);
    // Disarms the guard before the release by hand, otherwise the destructor would release a
    // second time. Releasing here keeps the tables from staying held while the messages below wait
    // for the user.
    held = {};
    QStringList releaseArgs{kTables, S("3"), GetSessionCode()};
    CallStoredFunction(LoansProc(), S("PKUtilityCont"), S("fnRlsTables"), releaseArgs);
    forms::HideWaitFrame();
    if (empty)
        ShowMsgDlg(windowTitle(), tr("ATTENZIONE:IMPORTAZIONE FALLITA!Il file non contiene rate da importare."), IconInfo, BtnOk);
    // Tested apart from the number error, so a file with both faults gets both messages.
    if (check.formatError())
        ShowMsgDlg(windowTitle(),
                   tr("ATTENZIONE:IMPORTAZIONE FALLITA!Il Tracciato potrebbe essere errato o corrotto") + QLatin1Char('\n') +
                       tr("Riga %1, campo %2: '%3'").arg(check.formatLine).arg(check.formatField).arg(check.formatText),
                   IconInfo, BtnOk);
    if (check.numberError)
        ShowMsgDlg(windowTitle(),
                   tr("ATTENZIONE:IMPORTAZIONE FALLITA!Nel Tracciato è stata trovata una rata con numero negativo o zero, si prega contattare la Cassa "
                      "Depositi e Prestiti."),
                   IconInfo, BtnOk);
    return imported;
}

void TFormImportMutui::ShowForm()
{
    // Declared before the form and so destroyed after it, as the form's destructor still uses the
    // lender query.
    TDMMutui dm(DMMain ? DMMain->Connection : nullptr);
    TFormImportMutui form(&dm);
    form.Open();
    form.exec();
}

} // namespace corvan::loans
