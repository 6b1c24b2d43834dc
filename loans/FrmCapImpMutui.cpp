/*
 * Links the capital and interest quotas of loans to chapters, commitments, cost centres and
 * destinations, through three modal dialogs. In the first, the user ticks loans in a grid and
 * picks values per quota; a change of chapter or commitment text runs quotaChanged, which
 * refreshes the descriptions and what may be picked next, and Assegna then sends the same set of
 * flags and values to the server for one ticked loan after another. The other two duplicate links
 * from a chosen year or due date: they lock the loans table, call one stored function and release
 * the lock. Data changes go through stored functions, while the SQL here just reads. The first two
 * dialogs need Open before they are shown, because it fills their lists.
 */
#include "loans/FrmCapImpMutui.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "loans/FrmEntiMut.h"
#include "loans/QuotaPickers.h"
#include "movements/MovementFormTools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvan::loans {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kPackage = S("PkMutui");

// The years of the instalments' due dates, newest first.
void FillYears(QComboBox* box)
{
    // Clearing and refilling moves the box's current index, which in the assignment dialog runs
    // yearChanged. The first item added becomes the current one, so the newest year starts out
    // selected.
    box->clear();
    // Due dates are taken as text that begins with the year: 20240630 gives 2024. Rows without a
    // due date are left out, so no blank year reaches the list.
    TCVOraQuery q(DMMain ? DMMain->Connection : nullptr,
                  S("SELECT DISTINCT SUBSTR(DTASCADRATA, 1, 4) AS ESER FROM MUPIANIAMMORT WHERE DTASCADRATA IS NOT NULL ORDER BY 1 DESC"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        box->addItem(q.fieldByName(S("ESER"))->asString());
    q.close();
}

} // namespace

TFormCapImpMutui::TFormCapImpMutui(QWidget* parent) : QDialog(parent)
{
    setObjectName(S("FormCapImpMutui"));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Esercizio"), tr));
    CBEserFlt = new QComboBox(this);
    CBEserFlt->setObjectName(S("CBEserFlt"));
    top->addWidget(CBEserFlt);
    BtnSelTutti = TrCaption(new QPushButton(this), QT_TR_NOOP("Seleziona tutti"), tr);
    BtnSelTutti->setObjectName(S("BtnSelTutti"));
    BtnSelTutti->setCheckable(true);
    top->addWidget(BtnSelTutti);
    top->addStretch(1);
    v->addLayout(top);
    DBGridCap = new QTreeWidget(this);
    DBGridCap->setObjectName(S("DBGridCap"));
    DBGridCap->setRootIsDecorated(false);
    DBGridCap->setSortingEnabled(true);
    v->addWidget(DBGridCap, 1);
    // The first index of every array is the quota (0 capital, 1 interest), the second the line in
    // this order. Parts and the tests on l below depend on that order, so a line can't be moved
    // here alone. QT_TR_NOOP marks the texts for translation but leaves them as they are until tr
    // is applied.
    const char* quotas[2] = {QT_TR_NOOP("Quota Capitale"), QT_TR_NOOP("Quota Interessi")};
    const char* lines[4] = {QT_TR_NOOP("Capitolo"), QT_TR_NOOP("Impegno"), QT_TR_NOOP("C.di C."), QT_TR_NOOP("Destinazione capitolo")};
    const char* assign[4] = {QT_TR_NOOP("Assegna Cap."), QT_TR_NOOP("Assegna Imp."), QT_TR_NOOP("Assegna C.di C."), QT_TR_NOOP("Assegna Dest.")};
    const char* remove[4] = {QT_TR_NOOP("Cancella Cap."), QT_TR_NOOP("Cancella Imp."), QT_TR_NOOP("Cancella C.di C."), QT_TR_NOOP("Cancella Dest.")};
    // The look-ups hand these object names to the pickers in place of the edits themselves, so
    // each must stay unique between the two quotas and tied to its own line.
    const char* names[2][4] = {{"EdtIdQC", "EdtIdImpQC", "LblCdcCap", "EdtDestQC"}, {"EdtIdQI", "EdtIdImpQI", "LblCdcInt", "EdtDestQI"}};
    auto* boxes = new QHBoxLayout;
    for (int q = 0; q < 2; ++q) {
        auto* box = TrCaption(new QGroupBox(this), quotas[q], tr);
        auto* g = new QGridLayout(box);
        for (int l = 0; l < 4; ++l) {
            Lkp[q][l] = TrCaption(new QLabel(box), lines[l], tr);
            // The label's name comes from the edit's: EdtIdQC gives LkpIdQC and LblCdcCap gives
            // LkpCdcCap. The description's name is made the same way with LDes.
            Lkp[q][l]->setObjectName(S(names[q][l]).replace(S("Edt"), S("Lkp")).replace(S("Lbl"), S("Lkp")));
            g->addWidget(Lkp[q][l], l, 0);
            Value[q][l] = new controls::TCVEdit(box);
            Value[q][l]->setObjectName(S(names[q][l]));
            // every value is chosen through its look-up, never typed; the destination shows as text only
            Value[q][l]->setReadOnly(true);
            // The fourth edit is hidden but still in use: it holds the destination's value that
            // Parts sends, while the user sees the text in Shown.
            Value[q][l]->setVisible(l < 3);
            g->addWidget(Value[q][l], l, 1);
            Shown[q][l] = new QLabel(box);
            Shown[q][l]->setObjectName(S(names[q][l]).replace(S("Edt"), S("LDes")).replace(S("Lbl"), S("LDes")));
            g->addWidget(Shown[q][l], l, 2);
            Assign[q][l] = TrCaption(new QCheckBox(box), assign[l], tr);
            Remove[q][l] = TrCaption(new QCheckBox(box), remove[l], tr);
            g->addWidget(Assign[q][l], l, 3);
            g->addWidget(Remove[q][l], l, 4);
            // the two boxes of a line exclude each other; removing empties the line's value
            QCheckBox *a = Assign[q][l], *r = Remove[q][l];
            controls::TCVEdit* e = Value[q][l];
            // Each handler acts when its box is ticked and ignores the untick it causes in the
            // other, so the pair can't call each other endlessly. Both boxes may be off, which
            // leaves the line unflagged.
            connect(a, &QCheckBox::toggled, this, [r](bool on) {
                if (on)
                    r->setChecked(false);
            });
            connect(r, &QCheckBox::toggled, this, [a, e](bool on) {
                if (!on)
                    return;
                a->setChecked(false);
                // Emptying a chapter or a commitment passes through textChanged to quotaChanged,
                // so the quota's destination goes as well.
                e->SetText(QString());
            });
            // Descriptions follow the edits through this signal, whoever changes the text. For
            // cost centre and destination only the emptying is handled here, since their
            // description is set when they are picked; an emptied destination also loses its
            // identifier.
            connect(e, &QLineEdit::textChanged, this, [this, q, l](const QString& t) {
                if (l < 2)
                    quotaChanged(q, l);
                else if (t.trimmed().isEmpty()) {
                    Shown[q][l]->clear();
                    if (l == 3)
                        IdDest[q].clear();
                }
            });
        }
        g->setColumnStretch(2, 1);
        movements::form::OnLabelClick(Lkp[q][0], [this, q] { ScegliCapitolo(q); });
        movements::form::OnLabelClick(Lkp[q][1], [this, q] { ScegliImpegno(q); });
        movements::form::OnLabelClick(Lkp[q][2], [this, q] { ScegliCdc(q); });
        movements::form::OnLabelClick(Lkp[q][3], [this, q] { ScegliDest(q); });
        boxes->addWidget(box);
    }
    v->addLayout(boxes);
    // Has to exist before the first change of text, because quotaChanged uses it without a null
    // test.
    Pickers = new TQuotaPickers(DMMain ? DMMain->Connection : nullptr, this);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    BtnChiudi = TrCaption(new QPushButton(this), QT_TR_NOOP("Chiudi"), tr);
    BtnChiudi->setObjectName(S("BtnChiudi"));
    BtnAssegna = TrCaption(new QPushButton(this), QT_TR_NOOP("Assegna/Cancella"), tr);
    BtnAssegna->setObjectName(S("BtnAssegna"));
    row->addWidget(BtnChiudi);
    row->addWidget(BtnAssegna);
    v->addLayout(row);
    connect(BtnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnAssegna, &QPushButton::clicked, this, [this] { Assegna(); });
    connect(BtnSelTutti, &QPushButton::toggled, this, [this](bool on) { SelezionaTutti(on); });
    connect(CBEserFlt, &QComboBox::currentIndexChanged, this, [this] { yearChanged(); });
    retranslateUi();
}

void TFormCapImpMutui::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(tr("Assegnazione Capitoli/Impegni"));
    // The headings follow the order of the texts given to each row in Open. Column 0 must remain
    // the position, because Chosen reads it from there.
    DBGridCap->setHeaderLabels({tr("Pos."), tr("Descrizione"), tr("Data Conc."), tr("Data Inizio"), tr("Cod.Ente Mut."), tr("Capit. Nominale"),
                                tr("Durata(Anni)"), tr("Saggio")});
}

void TFormCapImpMutui::Open()
{
    // The pickers open before anything that may run quotaChanged, which looks up descriptions in
    // their queries and asks them for destinations. Filling the years can already lead there
    // through yearChanged.
    Pickers->Open();
    Pickers->OpenDestinations();
    FillYears(CBEserFlt);
    DBGridCap->clear();
    TCVOraQuery q(DMMain ? DMMain->Connection : nullptr,
                  S("SELECT POSIZIONE, DESTIPOOPERA, DTACONCESSIONE, DTAINIZIO, IDENTEMUTUANTE, IMPCAPITALENOM, NUMDURATA, PERCSAGGIO "
                    "FROM MUANAGRMUTUI ORDER BY POSIZIONE"));
    // The type is declared before the query opens, so that the capital is read as an amount and
    // can go to FormatAmount.
    q.setColumnType(S("IMPCAPITALENOM"), FieldType::Amount);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const auto text = [&q](const char* f) { return q.fieldByName(S(f))->asString(); };
        // Cells hold text ready for display: dates are turned from their stored form and a rate of
        // 3.25 shows as 3,25.
        auto* item = new QTreeWidgetItem(DBGridCap, {text("POSIZIONE"), text("DESTIPOOPERA"), IsoDateToDisplay(text("DTACONCESSIONE")),
                                                      IsoDateToDisplay(text("DTAINIZIO")), text("IDENTEMUTUANTE"),
                                                      FormatAmount(q.fieldByName(S("IMPCAPITALENOM"))->asAmount()), text("NUMDURATA"),
                                                      text("PERCSAGGIO").replace(QLatin1Char('.'), QLatin1Char(','))});
        // A tree item has a check box only once a check state is set, so even the unticked state
        // must be given.
        item->setCheckState(0, Qt::Unchecked);
    }
    q.close();
    DBGridCap->sortByColumn(0, Qt::AscendingOrder);
    // Empty edits raise no change signal, so the first state is set by hand: with neither chapter
    // nor commitment, the cost centre and destination labels are disabled. One call per quota is
    // enough, as quotaChanged reads both values whatever line it is given.
    for (int quota = 0; quota < 2; ++quota)
        quotaChanged(quota, 0);
}

// Gives 0 when no year is selected or the text is not a number.
int TFormCapImpMutui::year() const { return CBEserFlt->currentText().trimmed().toInt(); }

// The picker is given the name of the edit, and its result decides the flag: a look-up that ends
// without a choice unticks the chapter's box. Ticking it unticks the removal box of the same line
// through the handlers of the constructor.
void TFormCapImpMutui::ScegliCapitolo(int q)
{
    const bool chosen = Pickers->ScegliCapitolo(this, year(), Value[q][0]->objectName());
    Assign[q][0]->setChecked(chosen);
    if (chosen) {
        // a chapter of its own leaves no commitment of another
        Value[q][1]->SetText(QString());
        Assign[q][1]->setChecked(false);
    }
}

// Both edit names are passed, the commitment's and the chapter's. After a choice the chapter is
// unflagged, yet Parts still sends whatever text stands in its edit, with N before it.
void TFormCapImpMutui::ScegliImpegno(int q)
{
    const bool chosen = Pickers->ScegliImpegno(this, year(), Value[q][1]->objectName(), Value[q][0]->objectName());
    Assign[q][1]->setChecked(chosen);
    // the commitment brings its chapter: the chapter goes alone only without one
    Assign[q][0]->setChecked(!chosen);
}

void TFormCapImpMutui::ScegliCdc(int q)
{
    if (Value[q][0]->GetText().trimmed().isEmpty())
        return; // no centre without a chapter
    Assign[q][2]->setChecked(true);
    Pickers->ScegliCdc(this, Value[q][0]->GetText(), Value[q][2]->objectName(), Shown[q][2]->objectName());
}

void TFormCapImpMutui::ScegliDest(int q)
{
    // The label's enabled state carries the conditions worked out in quotaChanged: a chapter, no
    // commitment, and destinations to choose from.
    if (!Lkp[q][3]->isEnabled() || Value[q][0]->GetText().trimmed().isEmpty())
        return; // no destination without a chapter
    // The present value goes in as the starting choice and the same variable is read back as the
    // new one.
    QString use = Value[q][3]->GetText().trimmed(), text;
    if (!Pickers->ScegliDestinazione(Value[q][0]->GetText(), use, IdDest[q], text))
        return;
    // Kept aside because setting an empty value runs the textChanged handler, which clears IdDest
    // for this quota. The description is written after SetText for the same reason.
    const QString dest = IdDest[q];
    Value[q][3]->SetText(use);
    IdDest[q] = dest;
    Shown[q][3]->setText(text);
    // An accepted look-up that returns no value leaves the line unflagged.
    Assign[q][3]->setChecked(!use.isEmpty());
}

void TFormCapImpMutui::quotaChanged(int q, int line)
{
    TCVOraQuery* source = line == 0 ? Pickers->CfCapitoliPeg : Pickers->CFImpegni;
    const QString id = Value[q][line]->GetText().trimmed();
    const auto field = [source](const char* name) { return table::Field(source, name); };
    QString shown;
    // The fields are read from the row where locate stops, so they are touched only after it
    // succeeds. An empty value, a closed query or an identifier not found gives a blank
    // description. Parts are joined by two spaces, so a commitment reads like 2024  315
    // 31/12/2024.
    if (!id.isEmpty() && source->active() && source->locate(line == 0 ? S("IDCAPITOLO") : S("IDIMP"), id.toLongLong()))
        shown = line == 0 ? QStringList{field("ESER"), field("UEB"), field("NUMCDR"), field("CAP") + S("/") + field("ART"),
                                        table::ShownText(source->findField(S("DESANAGRCAP")))}.join(S("  "))
                          : QStringList{field("ESER"), field("NUMIMP"), source->findField(S("DTAIMP"))->asDate().toString(S("dd/MM/yyyy"))}.join(S("  "));
    Shown[q][line]->setText(shown);
    const bool chapter = !Value[q][0]->GetText().trimmed().isEmpty(), commitment = !Value[q][1]->GetText().trimmed().isEmpty();
    // Both values are read afresh, not just the changed one: emptying the commitment while a
    // chapter remains keeps the cost centre available.
    Lkp[q][2]->setEnabled(chapter || commitment);
    // a destination of the chapter's own, when it has any; a commitment brings its own
    Lkp[q][3]->setEnabled(chapter && !commitment && Pickers->HasDestinations(Value[q][0]->GetText()));
    Value[q][3]->SetText(QString());
    Assign[q][3]->setChecked(false);
}

// A new year empties the chapters and commitments of both quotas and their boxes.
void TFormCapImpMutui::yearChanged()
{
    for (int q = 0; q < 2; ++q)
        for (int l = 0; l < 2; ++l) {
            // Emptying a value that was set runs quotaChanged, so the destination is dropped here
            // too.
            Value[q][l]->SetText(QString());
            Assign[q][l]->setChecked(false);
            Remove[q][l]->setChecked(false);
        }
}

// Works on the rows' check states alone, which Chosen reads later; rows can still be ticked or
// unticked one at a time afterwards.
void TFormCapImpMutui::SelezionaTutti(bool on)
{
    for (int i = 0; i < DBGridCap->topLevelItemCount(); ++i)
        DBGridCap->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// Positions come out in the grid's present sort order, which is therefore the order in which
// Assegna updates the loans.
QStringList TFormCapImpMutui::Chosen() const
{
    QStringList out;
    for (int i = 0; i < DBGridCap->topLevelItemCount(); ++i)
        if (DBGridCap->topLevelItem(i)->checkState(0) == Qt::Checked)
            out << DBGridCap->topLevelItem(i)->text(0);
    return out;
}

// Builds 16 strings, a flag and a value for each of four lines and two quotas. With chapter 120
// assigned to the capital quota and the interest commitment removed, the list begins S, 120, N,
// empty, N, empty, S, empty. A removal is thus a flag S with an empty value. The server receives
// them by place, so the nesting of the loops must not be swapped.
QStringList TFormCapImpMutui::Parts() const
{
    QStringList parts;
    // chapter, commitment, cost centre and destination, the capital quota's before the interest's
    for (int l = 0; l < 4; ++l)
        for (int q = 0; q < 2; ++q) {
            const bool flagged = Assign[q][l]->isChecked() || Remove[q][l]->isChecked();
            parts << (flagged ? S("S") : S("N")) << (Remove[q][l]->isChecked() ? QString() : Value[q][l]->GetText().trimmed());
        }
    return parts;
}

// Returns true only when every ticked loan was accepted. The dialog stays open either way, so
// another assignment can follow.
bool TFormCapImpMutui::Assegna()
{
    const QString year = CBEserFlt->currentText().trimmed();
    if (year.isEmpty())
        return false;
    const QStringList loans = Chosen();
    if (loans.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Nessun mutuo selezionato: scegliere i mutui da assegnare."), IconWarning, BtnOk);
        return false;
    }
    const QStringList parts = Parts();
    QStringList done;
    for (const QString& position : loans) {
        // Position, year, the 16 parts and the session code, 19 arguments in all, in the order of
        // the stored function's parameters.
        QStringList args = QStringList{position, year} + parts + QStringList{GetSessionCode()};
        // The first refusal ends the run: with loans 1, 2 and 3 ticked and 2 refused, the message
        // names 1 and loan 3 is not tried.
        if (!CallStoredFunction(LoansProc(), kPackage, S("fnMUMandMutuiAssegnaCI"), args)) {
            // what was done before the refusal stays: the user is told which loans
            ShowMsgDlg(windowTitle(),
                       done.isEmpty() ? tr("Nessun mutuo è stato aggiornato.") : tr("Sono stati aggiornati soltanto i mutui: %1").arg(done.join(S(", "))),
                       IconWarning, BtnOk);
            return false;
        }
        done << position;
    }
    ShowMsgDlg(windowTitle(), tr("Operazione terminata con successo"), IconInfo, BtnOk);
    return true;
}

void TFormCapImpMutui::ShowForm(QWidget* parent)
{
    TFormCapImpMutui form(parent);
    form.Open();
    form.exec();
}

TFormDlgDuplCapMutui::TFormDlgDuplCapMutui(QWidget* parent) : QDialog(parent)
{
    setObjectName(S("FormDlgDuplCapMutui"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Selezionare l'esercizio a partire dal quale verranno duplicati i capitoli "), tr));
    v->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("per l'esercizio successivo"), tr));
    auto* row = new QHBoxLayout;
    row->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Esercizio"), tr));
    CBEser = new QComboBox(this);
    CBEser->setObjectName(S("CBEser"));
    row->addWidget(CBEser);
    v->addLayout(row);
    auto* options = TrCaption(new QGroupBox(this), QT_TR_NOOP("Opzioni"), tr);
    auto* ov = new QVBoxLayout(options);
    // Radio buttons with the same parent exclude each other, so both must belong to the group box.
    // One is ticked from the start, so Duplica always finds a choice.
    RBRiporta = TrCaption(new QRadioButton(options), QT_TR_NOOP("Riporta i collegamenti presenti"), tr);
    RBRiporta->setObjectName(S("RBRiporta"));
    RBCancella = TrCaption(new QRadioButton(options), QT_TR_NOOP("Cancella i collegamenti presenti"), tr);
    RBCancella->setObjectName(S("RBCancella"));
    RBRiporta->setChecked(true);
    ov->addWidget(RBRiporta);
    ov->addWidget(RBCancella);
    v->addWidget(options);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnAnnulla = TrCaption(new QPushButton(this), QT_TR_NOOP("Annulla"), tr);
    BtnDuplica = TrCaption(new QPushButton(this), QT_TR_NOOP("Duplica"), tr);
    buttons->addWidget(BtnAnnulla);
    buttons->addWidget(BtnDuplica);
    v->addLayout(buttons);
    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnDuplica, &QPushButton::clicked, this, [this] { Duplica(); });
    retranslateUi();
}

void TFormDlgDuplCapMutui::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(tr("Duplicazione Capitoli"));
}

void TFormDlgDuplCapMutui::Open() { FillYears(CBEser); }

// Refusals before the lock return at once, as there is nothing to release. The dialog closes only
// on success; after a failure it stays open with the user's choices.
bool TFormDlgDuplCapMutui::Duplica()
{
    const QString year = CBEser->currentText().trimmed();
    if (year.isEmpty())
        return false;
    const bool remove = RBCancella->isChecked();
    // removing the next year's links is asked first
    if (remove && ShowMsgDlg(windowTitle(), tr("Cancellare i collegamenti delle rate dell'esercizio %1?").arg(year.toInt() + 1), IconWarning,
                             BtnSi | BtnNo) != ResultYes)
        return false;
    QStringList lock{S("MUAnagrMutui"), GetSessionCode()};
    if (!CallStoredFunction(LoansProc(), S("PKUtilityCont"), S("fnRLkTab"), lock))
        return false;
    QStringList args{year, remove ? S("C") : S("N"), GetSessionCode()};
    // The result is kept rather than returned at once, because the lock has to be released after a
    // failure as well. The outcome of the release does not alter it.
    const bool ok = CallStoredFunction(LoansProc(), kPackage, S("fnMUMandMutuiDuplicaCap"), args);
    QStringList release{S("MUAnagrMutui"), GetSessionCode()};
    CallStoredFunction(LoansProc(), S("PKUtilityCont"), S("fnRlsTab"), release);
    if (ok)
        accept();
    return ok;
}

void TFormDlgDuplCapMutui::ShowForm(QWidget* parent)
{
    TFormDlgDuplCapMutui form(parent);
    form.Open();
    form.exec();
}

TFormDlgDuplCdcZorakMutui::TFormDlgDuplCdcZorakMutui(QWidget* parent) : QDialog(parent)
{
    setObjectName(S("FormDlgDuplCdcZorakMutui"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Selezionare la data di scadenza a partire dal quale verranno duplicati i centri di costo zorak "), tr));
    auto* row = new QHBoxLayout;
    row->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Data Scadenza"), tr));
    EdtDataScad = new controls::TCVDBDateTime(this);
    EdtDataScad->setObjectName(S("EdtDataScad"));
    EdtDataScad->SetMandatory(true);
    row->addWidget(EdtDataScad);
    v->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnAnnulla = TrCaption(new QPushButton(this), QT_TR_NOOP("Annulla"), tr);
    BtnDuplica = TrCaption(new QPushButton(this), QT_TR_NOOP("Duplica"), tr);
    buttons->addWidget(BtnAnnulla);
    buttons->addWidget(BtnDuplica);
    v->addLayout(buttons);
    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnDuplica, &QPushButton::clicked, this, [this] { Duplica(); });
    retranslateUi();
}

void TFormDlgDuplCdcZorakMutui::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(tr("Duplicazione Cdc Zorak"));
}

// Follows the same lock, call and release sequence as the duplication of chapters, with a due date
// in place of the year and no question first.
bool TFormDlgDuplCdcZorakMutui::Duplica()
{
    // without a due date nothing is asked of the server
    if (EdtDataScad->Date().isNull())
        return false;
    QStringList lock{S("MUAnagrMutui"), GetSessionCode()};
    if (!CallStoredFunction(LoansProc(), S("PKUtilityCont"), S("fnRLkTab"), lock))
        return false;
    // The date travels as the text shown in the edit; Date() serves just to test that one was
    // entered.
    QStringList args{EdtDataScad->GetText().trimmed(), GetSessionCode(), S("?")};
    const bool ok = CallStoredFunction(LoansProc(), kPackage, S("fnDuplicaCdcZorak"), args);
    QStringList release{S("MUAnagrMutui"), GetSessionCode()};
    CallStoredFunction(LoansProc(), S("PKUtilityCont"), S("fnRlsTab"), release);
    // Closing comes after the release, so the table is not held while the dialog ends.
    if (ok)
        accept();
    return ok;
}

// There is no list to load, so the dialog is shown without an Open step.
void TFormDlgDuplCdcZorakMutui::ShowForm(QWidget* parent)
{
    TFormDlgDuplCdcZorakMutui form(parent);
    form.exec();
}

} // namespace corvan::loans
