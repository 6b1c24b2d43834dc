/*
 * Runs a wizard that turns the planned rows of one year into commitments. Start takes a hold on
 * the year and loads the rows tied to this session; the user selects some, the server matches them
 * with chapters, and a second command generates the commitments and shows them on the last page.
 * The flags m_associated and m_held and the visible page decide which commands are open and
 * whether a release is still owed. The hold is given back when the wizard ends, whichever way it
 * ends, and the shared lists are closed.
 */
#include "expenditure/FrmGeneraImpegniPlur.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "expenditure/GestSpesaCalls.h"
#include "expenditure/PlurDialogs.h"
#include "expenditure/data/DMGestPlur.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace corvan::expenditure {

namespace {

using calls::Call;
using table::TrimmedField;
QString L(const char* s) { return QString::fromUtf8(s); }

TFormGeneraImpegniPlur::Driver g_driver;

const QColor kGreen(0x00, 0x80, 0x00);
const QColor kRed(0xC0, 0x00, 0x00);

// What a label shows of a field of the current row.
QString Shown(TDataSet* d, const char* field)
{
    // A missing list, a closed one and an empty one all give an empty text, so the labels can be
    // refreshed at any moment of the wizard.
    if (!d || !d->active() || d->isEmpty())
        return {};
    return table::ShownText(d->findField(L(field))).trimmed();
}

// An amount of the current row in the Italian format ("" without a row).
QString Money(TDataSet* d, const char* field)
{
    // A null amount stays blank instead of appearing as zero, which would read as a real value.
    if (!d || !d->active() || d->isEmpty() || !d->findField(L(field)) || d->fieldByName(L(field))->isNull())
        return {};
    return FormatCurrency(d->fieldByName(L(field))->asAmount());
}

// Two fields of the current row with a blank between, or the first alone.
QString Pair(TDataSet* d, const char* a, const char* b)
{
    const QString first = Shown(d, a), second = Shown(d, b);
    return second.isEmpty() ? first : first + L(" ") + second;
}

} // namespace

// Returns the driver installed before, so that it can be put back after use.
TFormGeneraImpegniPlur::Driver TFormGeneraImpegniPlur::SetDriver(Driver driver) { return std::exchange(g_driver, std::move(driver)); }

// The data module may be absent; the form can still be built, but Start then fails and ShowForm
// ends before the commands can be reached.
TFormGeneraImpegniPlur::TFormGeneraImpegniPlur(QWidget* parent) : QDialog(parent), m_data(TDMGestPlur::instance())
{
    setObjectName(L("FormGeneraImpegniPlur"));
    // no border icons: the wizard ends through its own buttons
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const TrFunction t = &TFormGeneraImpegniPlur::tr;
    auto* main = new QVBoxLayout(this);
    PCWizard = new QTabWidget(this);
    PCWizard->setObjectName(L("PCWizard"));
    // With the tab bar hidden the user cannot switch pages by hand, so the page always reflects
    // how far the work has gone.
    PCWizard->tabBar()->hide();
    main->addWidget(PCWizard, 1);

    // Builds a two-column grid of caption and value. Each value label is created here and stored
    // through the pointer given, so the label members are usable only after their box has passed
    // through this helper.
    auto labels = [&](QGroupBox* box, std::initializer_list<std::pair<const char*, QLabel**>> rows) {
        auto* g = new QGridLayout(box);
        int r = 0;
        for (const auto& [caption, target] : rows) {
            g->addWidget(TrCaption(new QLabel(box), caption, t), r, 0, Qt::AlignTop);
            *target = new QLabel(box);
            (*target)->setWordWrap(true);
            (*target)->setTextInteractionFlags(Qt::TextSelectableByMouse);
            g->addWidget(*target, r++, 1);
        }
        // The value column takes the spare width, and the empty row after the last one takes the
        // spare height, which keeps the captions together at the top.
        g->setColumnStretch(1, 1);
        g->setRowStretch(r, 1);
    };

    // --- first page: the rows to generate
    TSMovimenti = new QWidget(PCWizard);
    TSMovimenti->setObjectName(L("TSMovimenti"));
    TrCaption(TSMovimenti, QT_TR_NOOP("Movimenti gestione pluriennale"), t, CaptionRole::TabTitle);
    PCWizard->addTab(TSMovimenti, QString());
    {
        auto* v = new QVBoxLayout(TSMovimenti);
        auto* top = new QHBoxLayout;
        top->addWidget(TrCaption(new QLabel(TSMovimenti), QT_TR_NOOP("Esercizio"), t));
        EdtEsercizio = new controls::TCVEdit(TSMovimenti);
        EdtEsercizio->setObjectName(L("EdtEsercizio"));
        EdtEsercizio->setReadOnly(true);
        EdtEsercizio->setMaximumWidth(80);
        top->addWidget(EdtEsercizio);
        top->addStretch();
        BtnSelectAllM = new QToolButton(TSMovimenti);
        BtnSelectAllM->setObjectName(L("BtnSelectAllM"));
        // Checkable because BtnSelectAllMClick reads the state of the button to tell selecting
        // from clearing.
        BtnSelectAllM->setCheckable(true);
        TrCaption(BtnSelectAllM, QT_TR_NOOP("Seleziona tutti"), t);
        top->addWidget(BtnSelectAllM);
        BtnAssociaCap = TrCaption(new QPushButton(TSMovimenti), QT_TR_NOOP("Associa Capitoli"), t);
        BtnAssociaCap->setObjectName(L("BtnAssociaCap"));
        top->addWidget(BtnAssociaCap);
        BtnGeneraImp = TrCaption(new QPushButton(TSMovimenti), QT_TR_NOOP("Genera Impegni"), t);
        BtnGeneraImp->setObjectName(L("BtnGeneraImp"));
        top->addWidget(BtnGeneraImp);
        v->addLayout(top);
        auto* body = new QHBoxLayout;
        DBTreeImpDaGen = new controls::TCVDBTreeView(TSMovimenti);
        DBTreeImpDaGen->setObjectName(L("DBTreeImpDaGen"));
        // In this mode each click toggles one row and leaves the others as they are, so a group
        // can be put together without modifier keys.
        DBTreeImpDaGen->setSelectionMode(QAbstractItemView::MultiSelection);
        body->addWidget(DBTreeImpDaGen, 3);
        GBMovimento = new QGroupBox(TSMovimenti);
        GBMovimento->setObjectName(L("GBMovimento"));
        TrCaption(GBMovimento, QT_TR_NOOP(" Dati del movimento"), t);
        labels(GBMovimento, {{QT_TR_NOOP("Num Rif."), &LNumRif},
                             {QT_TR_NOOP("Data cessazione"), &LDtaCessaz},
                             {QT_TR_NOOP("Esercizio"), &LEser},
                             {QT_TR_NOOP("Oggetto"), &LOggetto},
                             {QT_TR_NOOP("Atto"), &LAtto},
                             {QT_TR_NOOP("Cap./Art."), &LCapArt},
                             {QT_TR_NOOP("C. di R."), &LCdr},
                             {QT_TR_NOOP("Ueb"), &LUeb},
                             {QT_TR_NOOP("Voce Economica"), &LVoce},
                             {QT_TR_NOOP("Resp."), &LResp},
                             {QT_TR_NOOP("Importo"), &LImporto}});
        body->addWidget(GBMovimento, 2);
        v->addLayout(body, 1);
    }

    // --- last page: the commitments generated
    TSImpegniGen = new QWidget(PCWizard);
    TSImpegniGen->setObjectName(L("TSImpegniGen"));
    TrCaption(TSImpegniGen, QT_TR_NOOP("Impegni Generati"), t, CaptionRole::TabTitle);
    PCWizard->addTab(TSImpegniGen, QString());
    {
        auto* h = new QHBoxLayout(TSImpegniGen);
        DBTreeImpGen = new controls::TCVDBTreeView(TSImpegniGen);
        DBTreeImpGen->setObjectName(L("DBTreeImpGen"));
        h->addWidget(DBTreeImpGen, 3);
        auto* side = new QVBoxLayout;
        GBImpegno = new QGroupBox(TSImpegniGen);
        GBImpegno->setObjectName(L("GBImpegno"));
        TrCaption(GBImpegno, QT_TR_NOOP(" Dati del movimento"), t);
        labels(GBImpegno, {{QT_TR_NOOP("Esercizio"), &LEserGen},
                           {QT_TR_NOOP("Numero"), &LNumImp},
                           {QT_TR_NOOP("Data"), &LDtaImp},
                           {QT_TR_NOOP("Importo"), &LImpGen},
                           {QT_TR_NOOP("Oggetto"), &LOggGen}});
        side->addWidget(GBImpegno);
        GBCapitolo = new QGroupBox(TSImpegniGen);
        GBCapitolo->setObjectName(L("GBCapitolo"));
        TrCaption(GBCapitolo, QT_TR_NOOP("Dati del Capitolo"), t);
        labels(GBCapitolo, {{QT_TR_NOOP("Capitolo/Art"), &LCapArtPeg},
                            {QT_TR_NOOP("Ueb"), &LUebPeg},
                            {QT_TR_NOOP("Centro di Resp."), &LCdrPeg},
                            {QT_TR_NOOP("Esercizio"), &LEserPeg},
                            {QT_TR_NOOP("Responsabile"), &LRespPeg},
                            {QT_TR_NOOP("Voce Economica"), &LVocePeg}});
        side->addWidget(GBCapitolo);
        h->addLayout(side, 2);
    }

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption) {
        auto* b = TrCaption(new QPushButton(this), caption, t);
        b->setObjectName(L(name));
        buttons->addWidget(b);
        return b;
    };
    BtnInformazioni = button("BtnInformazioni", QT_TR_NOOP("I&nformazioni"));
    BtnInformazioni->hide();
    buttons->addStretch();
    BtnAnnulla = button("BtnAnnulla", QT_TR_NOOP("Annulla"));
    BtnIndietro = button("BtnIndietro", QT_TR_NOOP("< &Indietro"));
    BtnAvanti = button("BtnAvanti", QT_TR_NOOP("&Avanti >"));
    BtnFine = button("BtnFine", QT_TR_NOOP("&Fine"));
    main->addLayout(buttons);
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(L("StatusBar"));
    StatusBar->AddPanel(L("Hint"));
    main->addWidget(StatusBar);

    if (m_data) {
        // The list alternates captions with the fields that follow them, which makes up the text
        // of a node. The handlers below also read other fields from a node's values, such as
        // IDIMPPLUR and FLSELIMPPLUR.
        DBTreeImpDaGen->SetDataSource(m_data->DsImpegniDaGen, {controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Rif. n:")), L("NUMRIF"), controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Cap.")), L("CAP"), controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "- Art.")), L("ART"),
                                                               controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Importo")), L("IMPINI"), controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Oggetto")), L("OGGETTO")});
        DBTreeImpGen->SetDataSource(m_data->DsImpegniGen, {controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Imp. n:")), L("NUMIMP"), controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Del.")), L("DTAIMP"), controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Oggetto")),
                                                           L("OGGETTOGEN"), controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Importo")), L("IMPGEN")});
        // Moving in a tree's list refreshes the labels beside it. Passing this as context ties the
        // connection to the dialog, so it ends with the dialog even if the data source lives on.
        connect(m_data->DsImpegniDaGen, &TDataSource::scrolled, this, [this] { showRow(); });
        connect(m_data->DsImpegniGen, &TDataSource::scrolled, this, [this] { showCommitment(); });
    }
    // while the tree is disabled after the association: green with the year's chapter, red without
    DBTreeImpDaGen->SetOnDrawNode([this](const controls::TCVDBTreeView::Node& node, bool, QFont&, QColor& color) {
        // While rows can still be chosen they keep their normal colours. Afterwards a row with a
        // value in IDCAPITOLO is green, a row flagged S without one is red, and a row with neither
        // stays as it was.
        if (DBTreeImpDaGen->isEnabled())
            return;
        const QVariant chapter = node.values.value(L("IDCAPITOLO"));
        if (chapter.isValid() && !chapter.isNull() && !chapter.toString().trimmed().isEmpty())
            color = kGreen;
        else if (node.values.value(L("FLSELIMPPLUR")).toString() == QLatin1String("S"))
            color = kRed;
    });
    connect(BtnSelectAllM, &QToolButton::clicked, this, [this] { BtnSelectAllMClick(); });
    connect(BtnAssociaCap, &QPushButton::clicked, this, [this] { BtnAssociaCapClick(); });
    connect(BtnGeneraImp, &QPushButton::clicked, this, [this] { BtnGeneraImpClick(); });
    connect(BtnFine, &QPushButton::clicked, this, [this] { BtnFineClick(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { BtnAnnullaClick(); });
    retranslateUi();
    forms::ApplySessionLanguage(this);
    resize(900, 560);
}

TFormGeneraImpegniPlur::~TFormGeneraImpegniPlur()
{
    // however the wizard went, the session does not keep the year's rows
    releaseYear();
    closeLists();
}

void TFormGeneraImpegniPlur::retranslateUi()
{
    RetranslateCaptions(this);
    // The index counts from zero, so the first page reads as step 1 and the last as step 2.
    const int step = PCWizard->currentIndex() + 1;
    setWindowTitle(tr("Generazione impegni da gestione pluriennale") + L(" - ") + tr("Passo - ") + QString::number(step));
}

void TFormGeneraImpegniPlur::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TFormGeneraImpegniPlur::reject()
{
    // Esc stands for "Annulla" where it is offered
    if (BtnAnnulla->isEnabled() && !m_busy)
        BtnAnnullaClick();
}

void TFormGeneraImpegniPlur::setBusy(bool on)
{
    // Calls must come in pairs, because override cursors stack up: a missing second call would
    // leave the wait cursor on the whole application. m_busy is what reject tests.
    m_busy = on;
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        forms::ShowWaitFrame(StatusBar, forms::WaitWorking);
    } else {
        forms::HideWaitFrame();
        QApplication::restoreOverrideCursor();
    }
}

bool TFormGeneraImpegniPlur::Start(const QString& year)
{
    // Resets the wizard to its first page, takes the hold and loads the rows. False means that
    // there is no data module or that the hold was refused, and then no list is opened.
    m_year = year.trimmed();
    m_associated = m_generated = false;
    EdtEsercizio->SetText(m_year);
    PCWizard->setCurrentWidget(TSMovimenti);
    if (!m_data)
        return false;
    // the lists read nothing yet, so the stamp sent is empty: the hold is of the year, not of a row
    QStringList args { m_year, GetSessionCode(), TrimmedField(m_data->CfImpegniDaGen, "TMSLOCK"), L("S"),
        L("?") };
    if (!Call(L("pkGestPlur"), L("fnCFImpPlurGenRLkDph"), args))
        return false;
    // Set only after the server has granted the hold, so a refused start never releases a year it
    // does not have.
    m_held = true;
    TCVOraQuery* rows = m_data->CfImpegniDaGen;
    rows->close();
    // The filter brings in the CODSES parameter, so it has to be set before that parameter is
    // given a value. It limits the list to the rows marked with this session's code.
    rows->setFilterSql(L("vwfrmcfimpplur.CODSES = :CODSES"));
    rows->paramByName(L("ESER")).setAsInteger(m_year.toLongLong());
    rows->paramByName(L("CODSES")).setAsInteger(GetSessionCode().toLongLong());
    try {
        rows->open();
        m_data->CFCapitoliPeg->open();
    } catch (const EDatabaseError& e) {
        // A failed read is reported, yet Start still returns true: the hold exists by now and is
        // given back when the wizard ends.
        ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
    }
    // the tree makes its current row selected: nothing is chosen until the user chooses
    DBTreeImpDaGen->clearSelection();
    UpdateButtons();
    // Called directly so that the labels match the list from the start, without waiting for a
    // scroll.
    showRow();
    return true;
}

void TFormGeneraImpegniPlur::UpdateButtons()
{
    // Works out the state of the buttons from the page and m_associated alone, so it has to be
    // called after either changes. Before the association the tree and its commands are open;
    // after it they are locked and only the generation is offered.
    const bool first = PCWizard->currentWidget() == TSMovimenti;
    DBTreeImpDaGen->setEnabled(!m_associated);
    BtnAssociaCap->setEnabled(!m_associated);
    BtnSelectAllM->setEnabled(!m_associated);
    BtnGeneraImp->setEnabled(m_associated);
    // Back and forward stay disabled on both pages, because it is the generation itself that moves
    // the wizard on.
    BtnIndietro->setEnabled(false);
    BtnAvanti->setEnabled(false);
    // The two ways out exclude each other: "Annulla" on the first page, "Fine" on the last.
    BtnFine->setEnabled(!first);
    BtnAnnulla->setEnabled(first);
    BtnInformazioni->hide();
    // The window title holds the step number, so it is rebuilt whenever the page may have changed.
    retranslateUi();
}

QStringList TFormGeneraImpegniPlur::selectedIds() const
{
    // Reads the selection from the nodes and not from the server flag, so it is what the user sees
    // now, in tree order.
    QStringList ids;
    for (int i = 0; i < DBTreeImpDaGen->NodeCount(); ++i) {
        QTreeWidgetItem* item = DBTreeImpDaGen->NodeAt(i);
        if (item->isSelected())
            ids << DBTreeImpDaGen->NodeOf(item).values.value(L("IDIMPPLUR")).toString();
    }
    return ids;
}

void TFormGeneraImpegniPlur::BtnSelectAllMClick()
{
    // The button has already toggled when clicked arrives, so a checked state means that the user
    // has just asked for all rows.
    if (BtnSelectAllM->isChecked())
        DBTreeImpDaGen->selectAll();
    else
        DBTreeImpDaGen->clearSelection();
}

void TFormGeneraImpegniPlur::BtnAssociaCapClick()
{
    // The association takes up to three server calls, each made only if the one before succeeded:
    // unflag the rows left out, flag the chosen ones, then match the session's rows with their
    // chapters. If any of them fails m_associated stays false, so the tree remains open for
    // another try.
    const QStringList ids = selectedIds();
    if (ids.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Non sono state selezionati movimenti"), IconWarning, BtnOk);
        return;
    }
    setBusy(true);
    // a row chosen in an earlier try and left out now is not generated; each list in one call
    TDataSet* rows = m_data->CfImpegniDaGen;
    // Suppose rows 10 and 11 were flagged S in an earlier try and the user now selects 11 and 12.
    // Row 10 is left out and sent with N, then "11,12" is sent with S. Row 11 is simply flagged
    // again.
    const QSet<QString> chosen(ids.begin(), ids.end());
    QStringList leftOut;
    for (int i = 0; i < DBTreeImpDaGen->NodeCount(); ++i) {
        const QVariantHash values = DBTreeImpDaGen->NodeOf(DBTreeImpDaGen->NodeAt(i)).values;
        const QString id = values.value(L("IDIMPPLUR")).toString();
        if (values.value(L("FLSELIMPPLUR")).toString() == QLatin1String("S") && !chosen.contains(id))
            leftOut << id;
    }
    bool selected = true;
    // On a first try there is normally nothing to unflag, and the call with N is skipped instead
    // of being sent with an empty list.
    if (!leftOut.isEmpty()) {
        QStringList args{leftOut.join(QLatin1Char(',')), L("N")};
        selected = Call(L("pkGestPlur"), L("fnCFImpPlurGenSelListaUpd"), args);
    }
    if (selected) {
        QStringList args{ids.join(QLatin1Char(',')), L("S")};
        selected = Call(L("pkGestPlur"), L("fnCFImpPlurGenSelListaUpd"), args);
    }
    if (selected) {
        QStringList args{GetSessionCode()};
        m_associated = Call(L("pkGestPlur"), L("fnCFImpPlurCollCapCDC"), args);
    }
    // the rows as the server left them: selected, and with their chapter when found
    table::RefreshKeepingPosition(rows);
    // The selection is set again from the server's flag once the rows have been read anew, so the
    // tree shows what was really stored, including after a failed call.
    for (int i = 0; i < DBTreeImpDaGen->NodeCount(); ++i) {
        QTreeWidgetItem* item = DBTreeImpDaGen->NodeAt(i);
        item->setSelected(DBTreeImpDaGen->NodeOf(item).values.value(L("FLSELIMPPLUR")).toString() == QLatin1String("S"));
    }
    UpdateButtons();
    if (m_associated) {
        // UpdateButtons has just disabled the tree, and the node colours depend on that, so the
        // rows are painted again.
        DBTreeImpDaGen->viewport()->update();
        DBTreeImpDaGen->setFocus();
    }
    setBusy(false);
}

void TFormGeneraImpegniPlur::BtnGeneraImpClick()
{
    // Generation works on rows already matched with a chapter, so without a completed association
    // it does nothing.
    if (!m_associated)
        return;
    bool any = false;
    // Looks at the stored flag, not at the selection on screen, and stops at the first row flagged
    // S.
    for (int i = 0; !any && i < DBTreeImpDaGen->NodeCount(); ++i)
        any = DBTreeImpDaGen->NodeOf(DBTreeImpDaGen->NodeAt(i)).values.value(L("FLSELIMPPLUR")).toString() == QLatin1String("S");
    if (!any) {
        ShowMsgDlg(windowTitle(), tr("Non sono stati selezionati movimenti"), IconWarning, BtnOk);
        return;
    }
    // Any answer other than yes leaves everything as it was, with the association still in place.
    if (ShowMsgDlg(windowTitle(), tr("Verranno generati gli impegni solo per i movimenti contrassegnati in verde.Procedere?"), IconWarning,
                   BtnSi | BtnNo) != ResultYes)
        return;
    setBusy(true);
    QStringList args{GetSessionCode()};
    // Only the session code is sent: the server finds the rows to generate through the flags and
    // the session mark written earlier, not through a list of ids.
    m_generated = Call(L("pkGestPlur"), L("fnCFImpPlurGenImp"), args);
    if (m_generated) {
        TCVOraQuery* made = m_data->CfImpegniGen;
        made->close();
        // Restricts the list to this session's rows that have received a generated commitment,
        // leaving out those for which IDIMPGEN is still null.
        made->setFilterSql(L("vwfrmcfimpplur.CODSES = :CODSES AND vwfrmcfimpplur.IDIMPGEN IS NOT NULL"));
        made->paramByName(L("CODSES")).setAsInteger(GetSessionCode().toLongLong());
        try {
            made->open();
            // If the server call succeeds but no row has a commitment, the wizard stays on the
            // first page, where "Annulla" is still available.
            if (!made->isEmpty()) {
                PCWizard->setCurrentWidget(TSImpegniGen);
                showCommitment();
            }
        } catch (const EDatabaseError& e) {
            ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
        }
    }
    // Runs after the page change, so that the exits switch from "Annulla" to "Fine" and the title
    // moves to step 2.
    UpdateButtons();
    setBusy(false);
}

void TFormGeneraImpegniPlur::showRow()
{
    TDataSet* row = m_data ? m_data->CfImpegniDaGen : nullptr;
    LNumRif->setText(Shown(row, "NUMRIF"));
    LDtaCessaz->setText(Shown(row, "DTACESSAZ"));
    LEser->setText(Shown(row, "ESER"));
    LOggetto->setText(Shown(row, "OGGETTO"));
    LAtto->setText(Shown(row, "DESESTESA"));
    // Chapter 1200 with article 3 reads 1200/3. Without a chapter the label is blank, so that a
    // lone slash never appears.
    const QString cap = Shown(row, "CAP");
    LCapArt->setText(cap.isEmpty() ? QString() : cap + L("/") + Shown(row, "ART"));
    LCdr->setText(Pair(row, "NUMCDR", "DESCDR"));
    LUeb->setText(Shown(row, "UEB"));
    // Drops the first three characters of the code: 0101234 is shown as 1234, and a code of three
    // characters or fewer gives a blank label. The last page shows its CODVOCE in full.
    LVoce->setText(Shown(row, "CODVOCE").mid(3));
    LResp->setText(Pair(row, "CODRESP", "DESRESP"));
    LImporto->setText(Money(row, "IMPINI"));
}

void TFormGeneraImpegniPlur::showCommitment()
{
    // Fills two boxes from two lists: the commitment from the current row of CfImpegniGen, the
    // chapter from the current row of CFCapitoliPeg. An empty list just blanks its own labels.
    TDataSet* row = m_data ? m_data->CfImpegniGen : nullptr;
    LEserGen->setText(Shown(row, "ESERGEN"));
    LNumImp->setText(Shown(row, "NUMIMP"));
    LDtaImp->setText(Shown(row, "DTAIMP"));
    LImpGen->setText(Money(row, "IMPGEN"));
    LOggGen->setText(Shown(row, "OGGETTOGEN"));
    TDataSet* chapter = m_data ? m_data->CFCapitoliPeg : nullptr;
    const QString cap = Shown(chapter, "CAP");
    LCapArtPeg->setText(cap.isEmpty() ? QString() : cap + L("/") + Shown(chapter, "ART") + L(" ") + Shown(chapter, "DESANAGRCAP"));
    LUebPeg->setText(Shown(chapter, "UEB"));
    LCdrPeg->setText(Pair(chapter, "NUMCDR", "DESCDR"));
    LEserPeg->setText(Shown(chapter, "ESER"));
    LRespPeg->setText(Pair(chapter, "CODRESP", "DESRESP"));
    LVocePeg->setText(Shown(chapter, "CODVOCE"));
}

void TFormGeneraImpegniPlur::releaseYear()
{
    if (!m_held)
        return;
    // Cleared before the call, so the release is sent at most once for each hold, even though the
    // buttons, ShowForm and the destructor all come through here. A failed release is not tried
    // again.
    m_held = false;
    QStringList args{m_year, GetSessionCode(), L("S")};
    Call(L("pkGestPlur"), L("fnCFImpPlurGenRls"), args);
}

void TFormGeneraImpegniPlur::release(int result)
{
    // The year is released before the dialog ends. This goes through done and not reject, which
    // would lead back to the cancel command.
    releaseYear();
    done(result);
}

void TFormGeneraImpegniPlur::BtnFineClick() { release(1); }

void TFormGeneraImpegniPlur::BtnAnnullaClick() { release(2); }

void TFormGeneraImpegniPlur::closeLists()
{
    if (!m_data)
        return;
    // The lists belong to the data module and not to the dialog, so they are closed explicitly;
    // otherwise the session's rows would stay loaded after the wizard is gone.
    for (TDataSet* d : std::initializer_list<TDataSet*>{m_data->CfImpegniDaGen, m_data->CfImpegniGen, m_data->CFCapitoliPeg})
        d->close();
}

int TFormGeneraImpegniPlur::ShowForm(const QString& year)
{
    TFormGeneraImpegniPlur wizard;
    // A refused hold returns 2, the same value as "Annulla", so the caller cannot tell the two
    // apart by the result.
    if (!wizard.Start(year))
        return 2; // the hold was refused: nothing else happens
    const int result = RunDialog(wizard, g_driver);
    // Covers a run that ended without either exit button, for instance through a driver; after a
    // normal exit it does nothing.
    wizard.releaseYear();
    wizard.closeLists();
    return result;
}

} // namespace corvan::expenditure
