// The layout of the invoice form: the list face with the year, the side tree of parties, the search
// group and the two list grids; the invoice face with the invoice tab (its header groups and the
// detail rows) and the tabs of the links; the side bar, the tool row, the menu and the status bar;
// the captions, set again on a language change, and the differences between purchases and sales.

#include "invoices/FrmFatture.h"
#include "core/controls/CommandBar.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/table/DialogHelpers.h"
#include "core/table/RightsPanel.h"
#include "creditors/FramCredDeb.h"
#include "invoices/DMIva.h"
#include "invoices/DMVwGestFatture.h"
#include "movements/MovementFormTools.h"
#include "movements/PagePairs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::invoices
{

namespace form = corvan::movements::form;

namespace
{

// buildUi makes the widgets once and stores them in the form's members; the other methods then
// work on those members without testing them, so it has to run first. Captions are handed over as
// source texts together with the form's translation function, which lets retranslateUi set them
// again later. What depends on the side is settled afterwards: applyKind shows or hides widgets
// and sets the number mask, and retranslateUi gives the texts that differ. Widgets are laid out
// hidden or empty where their content depends on the invoice, and the code that shows an invoice
// fills them.
QString L(const char* s)
{
    return QString::fromUtf8(s);
}

using movements::page::BarGroup;
using movements::page::Button;
using movements::page::Grid;
using movements::page::Page;
using movements::page::Panel;
using table::Combo;
using table::Named;

// A maximum length of 0 means that none is set and the control keeps its own default.
controls::TCVEdit* Edit(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* e = Named(new controls::TCVEdit(parent), name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

controls::TCVDBDateTime* Date(QWidget* parent, const char* name)
{
    return Named(new controls::TCVDBDateTime(parent), name);
}

controls::TCVCurrencyEdit* Money(QWidget* parent, const char* name, bool readOnly)
{
    auto* e = Named(new controls::TCVCurrencyEdit(parent), name);
    e->setReadOnly(readOnly);
    return e;
}

// A label for values that are shown and never typed; its text can be selected with the mouse, so
// the user can copy a protocol number or a file name.
QLabel* Value(QWidget* parent, const char* name)
{
    auto* l = Named(new QLabel(parent), name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

void TFormFatture::buildUi()
{
    // The form's own tr goes to each helper, so that texts marked with QT_TR_NOOP in this class
    // are looked up in the class's translation context.
    const TrFunction t = &TFormFatture::tr;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    // The menu is built before the layout takes it: setMenuBar needs the finished bar and keeps it
    // above the rows.
    buildMenu();
    root->setMenuBar(m_menuBar);

    auto* row = new QHBoxLayout;
    btnExit = ToolRowButton(this, row, "btnExit", QT_TR_NOOP("Esci"), t);
    BtnHelp = ToolRowButton(this, row, "BtnHelp", QT_TR_NOOP("Aiuto"), t);
    btnStampa = ToolRowButton(this, row, "btnStampa", QT_TR_NOOP("Stampa"), t);
    btnRefresh = ToolRowButton(this, row, "btnRefresh", QT_TR_NOOP("Aggiorna"), t);
    BtnEsporta = ToolRowButton(this, row, "BtnEsporta", QT_TR_NOOP("Esporta in Excel"), t);
    row->addSpacing(12);
    btnFirst = ToolRowButton(this, row, "btnFirst", QT_TR_NOOP("|<"), t, QT_TR_NOOP("Primo"));
    btnPrior = ToolRowButton(this, row, "btnPrior", QT_TR_NOOP("<"), t, QT_TR_NOOP("Precedente"));
    btnNext = ToolRowButton(this, row, "btnNext", QT_TR_NOOP(">"), t, QT_TR_NOOP("Successivo"));
    btnLast = ToolRowButton(this, row, "btnLast", QT_TR_NOOP(">|"), t, QT_TR_NOOP("Ultimo"));
    row->addStretch();
    root->addLayout(row);

    auto* body = new QHBoxLayout;
    body->addWidget(buildSideBar());
    // Both faces sit in one column with the same stretch. A hidden widget takes no room in a Qt
    // box layout, so the face that is visible gets the whole height.
    auto* faces = new QVBoxLayout;
    PView = buildListFace();
    faces->addWidget(PView, 1);
    PCFatture = Named(new QTabWidget(this), "PCFatture");
    TSFatture = Named(new QWidget(PCFatture), "TSFatture");
    // The tab has no text yet because it differs by side; retranslateUi gives it.
    PCFatture->addTab(TSFatture, QString());
    {
        auto* l = new QVBoxLayout(TSFatture);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(buildInvoiceTab(), 1);
    }
    // the tabs of the links, the image and the calculated rows come with their own work
    TSImage = Page(PCFatture, "TSImage", QT_TR_NOOP("Immagine"), t);
    TSFinanziaria = Page(PCFatture, "TSFinanziaria", QT_TR_NOOP("Collegamento con finanziaria"), t);
    TSOrdini = Page(PCFatture, "TSOrdini", QT_TR_NOOP("Ordini"), t);
    TSInventario = Page(PCFatture, "TSInventario", QT_TR_NOOP("Inventario"), t);
    {
        // The assets grid is made here, with the page; what else the tab holds is added by the
        // code of the links.
        auto* l = new QVBoxLayout(TSInventario);
        DBGridBeni = Grid(TSInventario, "DBGridBeni");
        l->addWidget(DBGridBeni);
    }
    TSSpeseCalc = Page(PCFatture, "TSSpeseCalc", QT_TR_NOOP("Spese a calcolo"), t);
    // A hidden tab keeps its page and its index, so indexOf still finds it when the tab has to be
    // shown for an invoice.
    for (QWidget* p : { TSImage, TSFinanziaria, TSOrdini, TSInventario, TSSpeseCalc })
        PCFatture->setTabVisible(PCFatture->indexOf(p), false);
    faces->addWidget(PCFatture, 1);
    body->addLayout(faces, 1);
    root->addLayout(body, 1);

    // Panels 1 and 2 of this bar are written by retranslateUi: the user, and the current mode.
    StatusBar = table::NewRightsStatusBar(this, {.userWidth = 200});
    root->addWidget(StatusBar);
}

void TFormFatture::buildMenu()
{
    const TrFunction t = &TFormFatture::tr;
    m_menuBar = new QMenuBar(this);
    // The action starts without text and TrCaption gives it one, so that the text can be set again
    // on a language change. The object name is the fixed handle, the same in every language.
    const auto item = [&](QMenu* menu, const char* name, const char* caption) {
        QAction* a = TrCaption(menu->addAction(QString()), caption, t);
        a->setObjectName(L(name));
        return a;
    };
    QMenu* file = TrCaption(m_menuBar->addMenu(QString()), QT_TR_NOOP("&File"), t);
    Esci1 = item(file, "Esci1", QT_TR_NOOP("&Esci"));
    QMenu* gestione = TrCaption(m_menuBar->addMenu(QString()), QT_TR_NOOP("&Gestione"), t);
    Trova1 = item(gestione, "Trova1", QT_TR_NOOP("&Trova"));
    Inserimento1 = item(gestione, "Inserimento1", QT_TR_NOOP("Inserimento"));
    Modifica1 = item(gestione, "Modifica1", QT_TR_NOOP("&Modifica"));
    Cancella1 = item(gestione, "Cancella1", QT_TR_NOOP("&Cancella"));
    Abbandona1 = item(gestione, "Abbandona1", QT_TR_NOOP("&Abbandona"));
    Conferma1 = item(gestione, "Conferma1", QT_TR_NOOP("C&onferma"));
    QMenu* help = TrCaption(m_menuBar->addMenu(QString()), QT_TR_NOOP("&?"), t);
    Guida1 = item(help, "Guida1", QT_TR_NOOP("&Guida al prodotto"));
    Guida1->setShortcut(QKeySequence(Qt::Key_F1));
}

QWidget* TFormFatture::buildSideBar()
{
    const TrFunction t = &TFormFatture::tr;
    MainBar = Named(new QToolBox(this), "MainBar");
    // The width is held between 170 and 210 pixels, so the bar neither cuts its captions short nor
    // takes room from the faces when the window grows.
    FitBarToTitles(MainBar);
    MainBar->setMinimumWidth(170);
    MainBar->setMaximumWidth(210);
    // BarGroup receives the address of each button member and fills it in, so these pointers are
    // usable once the call has returned and not before.
    MGestione = BarGroup(MainBar, "MGestione", QT_TR_NOOP("Menù Gestione"), t,
        { { &BtnInserimento, "BtnInserimento", QT_TR_NOOP("Inserimento") },
            { &BtnModifica, "BtnModifica", QT_TR_NOOP("Modifica") },
            { &btnRicerche, "btnRicerche", QT_TR_NOOP("Ricerche") },
            { &BtnConferma, "BtnConferma", QT_TR_NOOP("Conferma") },
            { &BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Abbandona") },
            { &BtnCancella, "BtnCancella", QT_TR_NOOP("Cancella") } });
    // the commands that cancel or remove a protocolled invoice
    MFuncSpec = BarGroup(MainBar, "MFuncSpec", QT_TR_NOOP("Funzioni Speciali"), t,
        { { &BtnAnnullaFattura, "BtnAnnullaFattura", QT_TR_NOOP("Annulla Fattura") },
            { &BtnCancellaCompatta, "BtnCancellaCompatta", QT_TR_NOOP("Cancella e compatta") } });
    // The registry button starts with the purchases caption; retranslateUi changes it to "Anagr.
    // Debitori" for sales.
    MTabelle = BarGroup(MainBar, "MTabelle", QT_TR_NOOP("Tabelle collegate"), t,
        { { &BtnPrimaNota, "BtnPrimaNota", QT_TR_NOOP("Prima Nota") },
            { &BtnAnagrCred, "BtnAnagrCred", QT_TR_NOOP("Anagr. Creditori") } });
    return MainBar;
}

QWidget* TFormFatture::buildListFace()
{
    const TrFunction t = &TFormFatture::tr;
    auto* face = Named(new QWidget(this), "PView");
    auto* v = new QVBoxLayout(face);
    v->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(TrCaption(new QLabel(face), QT_TR_NOOP("Esercizio di registrazione :"), t));
    DBLKEser = Named(new controls::TCVDBLookupCombo(face), "DBLKEser");
    // Room for about fourteen characters is kept even while the list of years is still empty.
    DBLKEser->setMinimumContentsLength(14);
    top->addWidget(DBLKEser);
    top->addStretch();
    v->addLayout(top);

    // A splitter takes in its children as they are created; adding the two panes again below fixes
    // their order, with the tree on the left.
    auto* split = new QSplitter(Qt::Horizontal, face);
    DBTreeCredDeb = Named(new controls::TCVDBTreeView(split), "DBTreeCredDeb");
    DBTreeCredDeb->setMinimumWidth(220);
    auto* right = new QWidget(split);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    GrpRicerca = TrCaption(Named(new QGroupBox(right), "GrpRicerca"),
        QT_TR_NOOP("Digitare il valore da ricercare e premere \"Applica Ricerca\""), t);
    {
        auto* g = new QGridLayout(GrpRicerca);
        const auto caption = [&](const char* c, int r, int col) {
            g->addWidget(TrCaption(new QLabel(GrpRicerca), c, t), r, col);
        };
        caption(QT_TR_NOOP("N° Prot."), 0, 0);
        EdtNumProtFlt = Edit(GrpRicerca, "EdtNumProtFlt");
        // Nine optional digits, without literals in the stored text. This keeps the value well
        // inside the 64-bit number that SearchCondition reads from it.
        EdtNumProtFlt->SetEditMask(L("999999999;0;_"));
        g->addWidget(EdtNumProtFlt, 0, 1);
        caption(QT_TR_NOOP("N° Prot.Gen."), 0, 2);
        EdtNumProtGenFlt = Edit(GrpRicerca, "EdtNumProtGenFlt", 15);
        g->addWidget(EdtNumProtGenFlt, 0, 3);
        caption(QT_TR_NOOP("N° Fatt."), 0, 4);
        EdtNumFatFlt = Edit(GrpRicerca, "EdtNumFatFlt", 32);
        g->addWidget(EdtNumFatFlt, 0, 5);
        caption(QT_TR_NOOP("Data Fatt."), 1, 0);
        EdtDataFatFlt = Date(GrpRicerca, "EdtDataFatFlt");
        g->addWidget(EdtDataFatFlt, 1, 1);
        caption(QT_TR_NOOP("Scadenza"), 1, 2);
        EdtScadenzaFlt = Date(GrpRicerca, "EdtScadenzaFlt");
        g->addWidget(EdtScadenzaFlt, 1, 3);
        caption(QT_TR_NOOP("Importo"), 1, 4);
        // Can be typed, unlike most amounts of the invoice face. Left at zero, it does not filter.
        EdtImportoFlt = Money(GrpRicerca, "EdtImportoFlt", false);
        g->addWidget(EdtImportoFlt, 1, 5);
        caption(QT_TR_NOOP("Oggetto"), 2, 0);
        EdtOggettoFlt = Edit(GrpRicerca, "EdtOggettoFlt");
        g->addWidget(EdtOggettoFlt, 2, 1, 1, 3);
        caption(QT_TR_NOOP("Ufficio IPA"), 2, 4);
        EdtUffIPAFlt = Edit(GrpRicerca, "EdtUffIPAFlt", 15);
        g->addWidget(EdtUffIPAFlt, 2, 5);
        caption(QT_TR_NOOP("Sezionale"), 3, 0);
        // The code is an aid beside the combo; the search takes the section from the combo's key.
        EdtCodSezFlt = Edit(GrpRicerca, "EdtCodSezFlt", 9);
        g->addWidget(EdtCodSezFlt, 3, 1);
        DBLkSezFlt = Named(new controls::TCVDBLookupCombo(GrpRicerca), "DBLkSezFlt");
        g->addWidget(DBLkSezFlt, 3, 2, 1, 2);
        ChkAnnullate
            = TrCaption(Named(new QCheckBox(GrpRicerca), "ChkAnnullate"), QT_TR_NOOP("Annullate"), t);
        g->addWidget(ChkAnnullate, 3, 4);
        FramCredDebFlt = Named(new creditors::TFramCredDeb(GrpRicerca), "FramCredDebFlt");
        g->addWidget(FramCredDebFlt, 4, 0, 1, 6);
        // No layout is passed, so the button is not placed by the helper and is put into the grid
        // by the next call.
        BtnRicerca = Button(GrpRicerca, nullptr, "BtnRicerca", QT_TR_NOOP("Applica Ricerca"), t);
        g->addWidget(BtnRicerca, 5, 4);
        BtnViewAll
            = TrCaption(Named(new QToolButton(GrpRicerca), "BtnViewAll"), QT_TR_NOOP("Visualizza tutti"), t);
        // The checked state is the setting itself: SearchCondition and TreeChanged read it
        // directly, with no separate flag to keep in step.
        BtnViewAll->setCheckable(true);
        g->addWidget(BtnViewAll, 5, 5);
    }
    rv->addWidget(GrpRicerca);
    // The two lists share one place below the search group. applyKind shows one and hides the
    // other, so the visible one fills the whole space.
    DBGridFattAcq = Grid(right, "DBGridFattAcq");
    DBGridFattVen = Grid(right, "DBGridFattVen");
    rv->addWidget(DBGridFattAcq, 1);
    rv->addWidget(DBGridFattVen, 1);
    split->addWidget(DBTreeCredDeb);
    split->addWidget(right);
    // Only the right pane has a stretch, so the width gained when the window grows goes to the
    // search group and the list, while the tree keeps its size.
    split->setStretchFactor(1, 3);
    v->addWidget(split, 1);
    return face;
}

QWidget* TFormFatture::buildInvoiceTab()
{
    const TrFunction t = &TFormFatture::tr;
    auto* tab = new QWidget(TSFatture);
    // Three columns and four rows: the protocol strip over the full width, the invoice data with
    // the protocols to the right, then totals, linked data and texts side by side, and the detail
    // tabs over the full width at the bottom.
    auto* grid = new QGridLayout(tab);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    // the groups are close together, so that the detail rows below stay in sight on a small screen
    const auto tight = [](QGridLayout* g) {
        g->setContentsMargins(6, 2, 6, 4);
        g->setVerticalSpacing(3);
        return g;
    };

    // the protocol strip
    auto* strip = new QHBoxLayout;
    strip->addWidget(TrCaption(new QLabel(tab), QT_TR_NOOP("Esercizio I.V.A."), t));
    strip->addSpacing(4);
    LEserIva = Value(tab, "LEserIva");
    strip->addWidget(LEserIva);
    strip->addSpacing(16);
    strip->addWidget(TrCaption(new QLabel(tab), QT_TR_NOOP("N° di protocollo ufficio ragioneria -"), t));
    strip->addSpacing(4);
    LNumProt = Value(tab, "LNumProt");
    // The bold font is derived from the label's own, so it keeps the family and size of the form;
    // the stamping state uses the same one.
    QFont bold = LNumProt->font();
    bold.setBold(true);
    LNumProt->setFont(bold);
    strip->addWidget(LNumProt);
    strip->addStretch();
    LStatoBollatura = Value(tab, "LStatoBollatura");
    LStatoBollatura->setFont(bold);
    LStatoBollatura->setAutoFillBackground(true);
    strip->addWidget(LStatoBollatura);
    grid->addLayout(strip, 0, 0, 1, 3);

    GrpDatiFattura
        = TrCaption(Named(new QGroupBox(tab), "GrpDatiFattura"), QT_TR_NOOP("Dati della fattura"), t);
    {
        auto* g = tight(new QGridLayout(GrpDatiFattura));
        // The label is returned so that a caller can keep it. LDichIva and LCapModPagXML are kept
        // this way, because applyKind hides them together with their fields for sales.
        const auto caption = [&](const char* c, int r, int col) {
            QLabel* l = TrCaption(new QLabel(GrpDatiFattura), c, t);
            g->addWidget(l, r, col);
            return l;
        };
        caption(QT_TR_NOOP("N° Fattura"), 0, 0);
        auto* number = new QHBoxLayout;
        EdtNumFat = Edit(GrpDatiFattura, "EdtNumFat", 32);
        // The number, the invoice date and the registration date are the three fields of this tab
        // marked as mandatory.
        EdtNumFat->SetMandatory(true);
        number->addWidget(EdtNumFat, 1);
        // The caption goes to the tool tip, where it is translated; the three dots on the button
        // itself are set by hand and are the same in every language.
        BtnCalcNumFat = Button(GrpDatiFattura, nullptr, "BtnCalcNumFat",
            QT_TR_NOOP("Calcola il numero fattura successivo"), t, CaptionRole::ToolTip);
        BtnCalcNumFat->setText(L("..."));
        BtnCalcNumFat->setMaximumWidth(32);
        number->addWidget(BtnCalcNumFat);
        g->addLayout(number, 0, 1, 1, 2);
        caption(QT_TR_NOOP("Data"), 0, 3);
        EdtDataFat = Date(GrpDatiFattura, "EdtDataFat");
        EdtDataFat->SetMandatory(true);
        g->addWidget(EdtDataFat, 0, 4);
        caption(QT_TR_NOOP("Scadenza"), 0, 5);
        EdtDataScad = Date(GrpDatiFattura, "EdtDataScad");
        g->addWidget(EdtDataScad, 0, 6);
        // The party's frame takes columns 0 to 5 of the seven, which leaves the last one for the
        // detail button on the same row.
        FramCredDebFatt = Named(new creditors::TFramCredDeb(GrpDatiFattura), "FramCredDebFatt");
        g->addWidget(FramCredDebFatt, 1, 0, 1, 6);
        BtnDettCredDeb = Button(GrpDatiFattura, nullptr, "BtnDettCredDeb", QT_TR_NOOP("Dettaglio"), t);
        g->addWidget(BtnDettCredDeb, 1, 6);
        auto* flags = new QHBoxLayout;
        ChkEsigib = TrCaption(
            Named(new QCheckBox(GrpDatiFattura), "ChkEsigib"), QT_TR_NOOP("Esigib. immediata"), t);
        flags->addWidget(ChkEsigib);
        // No caption is registered for this box, because its words depend on the side;
        // retranslateUi writes them.
        ChkSpeseCalc = Named(new QCheckBox(GrpDatiFattura), "ChkSpeseCalc");
        flags->addWidget(ChkSpeseCalc);
        // Created for both sides, then shown by applyKind for sales alone.
        BtnDettFreccia
            = Button(GrpDatiFattura, nullptr, "BtnDettFreccia", QT_TR_NOOP("Dettaglio freccia"), t);
        flags->addWidget(BtnDettFreccia);
        ChkNotula = TrCaption(Named(new QCheckBox(GrpDatiFattura), "ChkNotula"), QT_TR_NOOP("Notula"), t);
        flags->addWidget(ChkNotula);
        ChkSplit
            = TrCaption(Named(new QCheckBox(GrpDatiFattura), "ChkSplit"), QT_TR_NOOP("Split Payment"), t);
        flags->addWidget(ChkSplit);
        flags->addStretch();
        g->addLayout(flags, 2, 0, 1, 7);
        LDichIva = caption(QT_TR_NOOP("Tipo dichiarazione"), 3, 0);
        // The key column is named apart from the visible ones. Each visible column is one text
        // with field, width and heading separated by tabs: here a description 30 wide and a code 4
        // wide.
        DBLkTipoDich = Combo(GrpDatiFattura, "DBLkTipoDich", nullptr, "IDTIPIDICHIVA",
            { L("DESTIPIDICHIVA\t30\tDescrizione"), L("IDTIPIDICHIVA\t4\tCod.") });
        g->addWidget(DBLkTipoDich, 3, 1, 1, 2);
        caption(QT_TR_NOOP("Regime Fiscale"), 3, 3);
        auto* regime = new QHBoxLayout;
        // The code and the combo beside it stand for the same IDREGFISC, and fillHeaderFromRow
        // sets both from that one column.
        EdtRegFisc = Edit(GrpDatiFattura, "EdtRegFisc", 4);
        // letters and digits: "RF01"
        EdtRegFisc->SetEditMask(L(">aaaa;0;_"));
        EdtRegFisc->setFixedWidth(60);
        regime->addWidget(EdtRegFisc);
        DBLkRegFisc = Combo(
            GrpDatiFattura, "DBLkRegFisc", nullptr, "IDREGFISC", { L("DESREGFISC\t30\tDescrizione") });
        regime->addWidget(DBLkRegFisc, 1);
        g->addLayout(regime, 3, 4, 1, 3);
        LModPagXML = Value(GrpDatiFattura, "LModPagXML");
        // a long payment text of the electronic invoice never widens the window; it is whole in its tip
        LModPagXML->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        LCapModPagXML = caption(QT_TR_NOOP("Modalità Pag. in Fattura"), 4, 0);
        g->addWidget(LModPagXML, 4, 1, 1, 2);
        caption(QT_TR_NOOP("Codice IPA"), 4, 3);
        auto* ipa = new QHBoxLayout;
        // a public office's code has 6 characters, a private addressee's 7
        EdtCodIPA = Edit(GrpDatiFattura, "EdtCodIPA", 7);
        EdtCodIPA->SetEditMask(L(">aaaaaaa;0;_"));
        EdtCodIPA->setFixedWidth(80);
        ipa->addWidget(EdtCodIPA);
        DBLkUffIPA = Combo(GrpDatiFattura, "DBLkUffIPA", nullptr, "CODUFFIPA",
            { L("NOME\t30\tUfficio"), L("CODUFFIPA\t8\tCod.") });
        ipa->addWidget(DBLkUffIPA, 1);
        g->addLayout(ipa, 4, 4, 1, 3);
        // The columns where fields end share the spare width; the caption columns stay as narrow
        // as their texts.
        g->setColumnStretch(2, 1);
        g->setColumnStretch(4, 1);
        g->setColumnStretch(6, 1);
    }
    grid->addWidget(GrpDatiFattura, 1, 0, 1, 2);

    auto* protocols = new QVBoxLayout;
    protocols->setSpacing(2);
    GrpProtRag = TrCaption(Named(new QGroupBox(tab), "GrpProtRag"), QT_TR_NOOP("Protocollo ragioneria"), t);
    {
        auto* g = tight(new QGridLayout(GrpProtRag));
        g->addWidget(TrCaption(new QLabel(GrpProtRag), QT_TR_NOOP("Documento"), t), 0, 0);
        DBLkTipDoc = Combo(GrpProtRag, "DBLkTipDoc", nullptr, "IDTIPDOC",
            { L("DESTIPDOC\t30\tDescrizione"), L("IDTIPDOC\t4\tCod.") });
        g->addWidget(DBLkTipDoc, 0, 1, 1, 2);
        // Cannot be typed: it shows the document type code stored on the invoice's row, beside the
        // type chosen in the combo.
        EdtTipDocXML = Edit(GrpProtRag, "EdtTipDocXML", 4);
        EdtTipDocXML->setReadOnly(true);
        EdtTipDocXML->setMaximumWidth(60);
        g->addWidget(EdtTipDocXML, 0, 3);
        g->addWidget(TrCaption(new QLabel(GrpProtRag), QT_TR_NOOP("Sezionale"), t), 1, 0);
        // This field shows CODAERARIA, while the combo's key is IDSEZIVA. They are two columns of
        // the same section, so one cannot be copied into the other; the combo lists the code as
        // its second column.
        EdtCodSez = Edit(GrpProtRag, "EdtCodSez", 9);
        EdtCodSez->setMaximumWidth(80);
        g->addWidget(EdtCodSez, 1, 1);
        DBLkSez = Combo(GrpProtRag, "DBLkSez", nullptr, "IDSEZIVA",
            { L("DESSEZ\t30\tSezionale"), L("CODAERARIA\t6\tCod."), L("DESREG\t30\tRegistro") });
        g->addWidget(DBLkSez, 1, 2);
        BtnCambiaSez = Button(GrpProtRag, nullptr, "BtnCambiaSez", QT_TR_NOOP("Cambia"), t);
        g->addWidget(BtnCambiaSez, 1, 3);
        g->addWidget(TrCaption(new QLabel(GrpProtRag), QT_TR_NOOP("del"), t), 2, 0);
        EdtDataReg = Date(GrpProtRag, "EdtDataReg");
        EdtDataReg->SetMandatory(true);
        g->addWidget(EdtDataReg, 2, 1);
        ChkRilIva = TrCaption(Named(new QCheckBox(GrpProtRag), "ChkRilIva"), QT_TR_NOOP("Ril. IVA"), t);
        // The box just reports the FLRILIVA flag of the row, so it is disabled from the start.
        ChkRilIva->setEnabled(false);
        g->addWidget(ChkRilIva, 2, 2);
        g->setColumnStretch(2, 1);
    }
    protocols->addWidget(GrpProtRag);
    GrpProtGen = TrCaption(Named(new QGroupBox(tab), "GrpProtGen"), QT_TR_NOOP("Protocollo generale"), t);
    {
        auto* g = tight(new QGridLayout(GrpProtGen));
        g->addWidget(TrCaption(new QLabel(GrpProtGen), QT_TR_NOOP("N°"), t), 0, 0);
        EdtNumProtGen = Edit(GrpProtGen, "EdtNumProtGen", 9);
        g->addWidget(EdtNumProtGen, 0, 1);
        g->addWidget(TrCaption(new QLabel(GrpProtGen), QT_TR_NOOP("del"), t), 0, 2);
        EdtDataProtGen = Date(GrpProtGen, "EdtDataProtGen");
        g->addWidget(EdtDataProtGen, 0, 3);
        g->addWidget(TrCaption(new QLabel(GrpProtGen), QT_TR_NOOP("CDR :"), t), 1, 0);
        EdtCdr = Edit(GrpProtGen, "EdtCdr");
        // Digits only, like the key NUMCDR that this field shares with the combo beside it.
        EdtCdr->SetEditMask(L("999999999;0;_"));
        g->addWidget(EdtCdr, 1, 1);
        DBLkCdr = Combo(
            GrpProtGen, "DBLkCdr", nullptr, "NUMCDR", { L("DESCDR\t30\tDescrizione"), L("NUMCDR\t6\tN°") });
        g->addWidget(DBLkCdr, 1, 2, 1, 2);
        g->setColumnStretch(3, 1);
    }
    protocols->addWidget(GrpProtGen);
    // The stretch keeps the two protocol groups together at the top when the invoice data on the
    // left is taller.
    protocols->addStretch();
    grid->addLayout(protocols, 1, 2);

    GrpTotali = TrCaption(Named(new QGroupBox(tab), "GrpTotali"), QT_TR_NOOP("Totali Fattura"), t);
    {
        auto* g = tight(new QGridLayout(GrpTotali));
        // The member is passed by address because the field is created inside. The caption goes to
        // column c and the field to c + 1: "Imponibile", called with row 0 and column 2, has its
        // field in column 3.
        const auto amount = [&](controls::TCVCurrencyEdit** e, const char* name, const char* caption, int r,
                                int c, bool readOnly) {
            g->addWidget(TrCaption(new QLabel(GrpTotali), caption, t), r, c);
            *e = Money(GrpTotali, name, readOnly);
            g->addWidget(*e, r, c + 1);
        };
        // These five amounts are read only: they are sums of the detail rows or come from the
        // invoice's row. In this group only the stamp duty can be typed.
        amount(&EdtTotale, "EdtTotale", QT_TR_NOOP("Totale"), 0, 0, true);
        amount(&EdtImponibile, "EdtImponibile", QT_TR_NOOP("Imponibile"), 0, 2, true);
        amount(&EdtRitenute, "EdtRitenute", QT_TR_NOOP("Ritenute"), 1, 0, true);
        amount(&EdtPagatoIva, "EdtPagatoIva", QT_TR_NOOP("Pagato ai fini I.V.A."), 1, 2, true);
        amount(&EdtPagato, "EdtPagato", QT_TR_NOOP("Pagato"), 2, 2, true);
        // The object name must stay as it is: ShowStampColour colours this panel through the style
        // selector "#PnlBollo", and with another name the colour would silently stop appearing.
        PnlBollo = Named(new QWidget(GrpTotali), "PnlBollo");
        PnlBollo->setAutoFillBackground(true);
        auto* b = new QHBoxLayout(PnlBollo);
        b->setContentsMargins(2, 1, 2, 1);
        LBollo = TrCaption(Named(new QLabel(PnlBollo), "LBollo"), QT_TR_NOOP("Bollo Virtuale"), t);
        b->addWidget(LBollo);
        // Shown even when it is zero; an amount above zero makes ShowStampColour mark the panel
        // and its label.
        EdtBollo = Money(PnlBollo, "EdtBollo", false);
        EdtBollo->setMinimumWidth(80);
        b->addWidget(EdtBollo, 1);
        BtnBollo = Button(PnlBollo, b, "BtnBollo", QT_TR_NOOP("Bollo"), t);
        g->addWidget(PnlBollo, 2, 0, 1, 2);
        BtnPagamenti = Button(GrpTotali, nullptr, "BtnPagamenti", QT_TR_NOOP("Pagamenti"), t);
        g->addWidget(BtnPagamenti, 3, 3);
    }
    grid->addWidget(GrpTotali, 2, 0);

    // the note's invoice, the payment method of a sale and the electronic file: never all three at once
    auto* others = new QVBoxLayout;
    others->setSpacing(2);
    GrpFattColl = TrCaption(Named(new QGroupBox(tab), "GrpFattColl"), QT_TR_NOOP("Fattura Collegata"), t);
    {
        auto* g = tight(new QGridLayout(GrpFattColl));
        LFatturaN = TrCaption(Named(new QLabel(GrpFattColl), "LFatturaN"), QT_TR_NOOP("Fattura n°"), t);
        // The hand cursor tells the user that this label can be clicked like a link.
        LFatturaN->setCursor(Qt::PointingHandCursor);
        g->addWidget(LFatturaN, 0, 0);
        LNumFatCred = Value(GrpFattColl, "LNumFatCred");
        g->addWidget(LNumFatCred, 0, 1);
        g->addWidget(TrCaption(new QLabel(GrpFattColl), QT_TR_NOOP("Prot."), t), 0, 2);
        LNumProtCred = Value(GrpFattColl, "LNumProtCred");
        g->addWidget(LNumProtCred, 0, 3);
        g->addWidget(TrCaption(new QLabel(GrpFattColl), QT_TR_NOOP("del"), t), 0, 4);
        LDataFatCred = Value(GrpFattColl, "LDataFatCred");
        g->addWidget(LDataFatCred, 0, 5);
        LNoteFatCred = Value(GrpFattColl, "LNoteFatCred");
        g->addWidget(LNoteFatCred, 1, 0, 1, 6);
        ChkNCSenzaFatt = TrCaption(
            Named(new QCheckBox(GrpFattColl), "ChkNCSenzaFatt"), QT_TR_NOOP("N.C. senza fattura"), t);
        g->addWidget(ChkNCSenzaFatt, 2, 0, 1, 3);
        // Never visible: it carries the key of the linked invoice. fillHeaderFromRow writes it and
        // showLinkedInvoice reads it to decide whether the labels above may be filled.
        EdtIdFattCred = Edit(GrpFattColl, "EdtIdFattCred");
        EdtIdFattCred->hide();
    }
    others->addWidget(GrpFattColl);

    GrpModPag = TrCaption(Named(new QGroupBox(tab), "GrpModPag"), QT_TR_NOOP("Modalità di pagamento"), t);
    {
        auto* g = new QHBoxLayout(GrpModPag);
        g->setContentsMargins(6, 2, 6, 4);
        DBLkModPag = Combo(
            GrpModPag, "DBLkModPag", nullptr, "IDMODALITAPAG", { L("DESMODALITAPAG\t40\tDescrizione") });
        g->addWidget(DBLkModPag, 1);
        LCodModPagXML = Value(GrpModPag, "LCodModPagXML");
        // the room of a code (MP01...MP23) is kept from the start, so that showing one resizes nothing
        LCodModPagXML->setMinimumWidth(LCodModPagXML->fontMetrics().horizontalAdvance(L("MP00")) + 4);
        g->addWidget(LCodModPagXML);
    }
    others->addWidget(GrpModPag);

    GrpFattEl = TrCaption(Named(new QGroupBox(tab), "GrpFattEl"), QT_TR_NOOP("Fattura Elettronica"), t);
    {
        auto* g = tight(new QGridLayout(GrpFattEl));
        LNomeFile = Value(GrpFattEl, "LNomeFile");
        g->addWidget(LNomeFile, 0, 0, 1, 3);
        g->addWidget(TrCaption(new QLabel(GrpFattEl), QT_TR_NOOP("Id. S.d.I."), t), 1, 0);
        // Twelve characters and twelve optional digits in the mask: the two limits have to stay
        // equal.
        EdtIdSdi = Edit(GrpFattEl, "EdtIdSdi", 12);
        EdtIdSdi->SetEditMask(L("999999999999;0;_"));
        g->addWidget(EdtIdSdi, 1, 1);
        g->setColumnStretch(2, 1);
    }
    others->addWidget(GrpFattEl);
    others->addStretch();
    grid->addLayout(others, 2, 1);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    {
        auto* box = TrCaption(new QGroupBox(tab), QT_TR_NOOP("Causale"), t);
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(6, 2, 6, 4);
        MNote = Named(new controls::TCVMemo(box), "MNote");
        // The reason for the invoice can be kept in several languages, so it is filled through
        // SetMLText; the annotations below are plain text.
        MNote->SetMultiLanguage(true);
        // Both memos are held to 42 pixels, so that long texts scroll inside them and do not push
        // the detail rows off the screen.
        MNote->setMaximumHeight(42);
        l->addWidget(MNote);
        texts->addWidget(box);
    }
    {
        auto* box = TrCaption(new QGroupBox(tab), QT_TR_NOOP("Annotazioni"), t);
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(6, 2, 6, 4);
        MAnnotaz = Named(new controls::TCVMemo(box), "MAnnotaz");
        MAnnotaz->setMaximumHeight(42);
        l->addWidget(MAnnotaz);
        texts->addWidget(box);
    }
    grid->addLayout(texts, 2, 2);
    // a combo is as wide as its place, not as its longest description
    for (auto* c : tab->findChildren<controls::TCVDBLookupCombo*>()) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(8);
    }
    // Must follow the loop, which has just given every combo a minimum of 8 characters; set
    // earlier, this wider minimum would be lost.
    DBLkModPag->setMinimumContentsLength(20);
    grid->addWidget(buildDetailTabs(tab), 3, 0, 1, 3);
    // The detail row is the only one with a stretch, so added height goes to the grids and the
    // groups above keep theirs.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 2);
    // Spare width is shared 2 : 2 : 3, which favours the column with the protocols and the texts.
    grid->setColumnStretch(2, 3);
    return tab;
}

QWidget* TFormFatture::buildDetailTabs(QWidget* parent)
{
    const TrFunction t = &TFormFatture::tr;
    PCFattDett = Named(new QTabWidget(parent), "PCFattDett");
    // Makes one detail tab: a grid that takes the width and a column of buttons at its right. The
    // members are passed by reference or address because they are filled in here. Only ins is
    // tested, so the three buttons must be given together or not at all. The button column is
    // returned without its closing stretch, so that a caller can still add to it.
    const auto rows = [&](QWidget*& page, const char* name, const char* caption, controls::TCVwwDBGrid** grid,
                          const char* gridName, QPushButton** ins, const char* insName, QPushButton** mod,
                          const char* modName, QPushButton** del, const char* delName) {
        page = Page(PCFattDett, name, caption, t);
        auto* l = new QHBoxLayout(page);
        *grid = Grid(page, gridName);
        l->addWidget(*grid, 1);
        auto* b = new QVBoxLayout;
        if (ins) {
            *ins = Button(page, b, insName, QT_TR_NOOP("Inserisci"), t);
            *mod = Button(page, b, modName, QT_TR_NOOP("Modifica"), t);
            *del = Button(page, b, delName, QT_TR_NOOP("Cancella"), t);
        }
        l->addLayout(b);
        return b;
    };
    // The stretch added to the returned column pushes the three buttons to the top of the tab.
    rows(TSAliquote, "TSAliquote", QT_TR_NOOP("  Aliquote  "), &DBGridAliq, "DBGridAliq", &BtnInsAliq,
        "BtnInsAliq", &BtnModAliq, "BtnModAliq", &BtnDelAliq, "BtnDelAliq")
        ->addStretch();
    rows(TSCigCup, "TSCigCup", QT_TR_NOOP("  CIG/CUP  "), &DBGridCigCup, "DBGridCigCup", &BtnInsCigCup,
        "BtnInsCigCup", &BtnModCigCup, "BtnModCigCup", &BtnDelCigCup, "BtnDelCigCup")
        ->addStretch();
    // The column is kept because a fourth button follows; the stretch is added after it, otherwise
    // the button would end up at the bottom edge.
    QVBoxLayout* withholdings = rows(TSRitenute, "TSRitenute", QT_TR_NOOP("Ritenute Split/Reverse"),
        &DBGridRit, "DBGridRit", &BtnInsRit, "BtnInsRit", &BtnModRit, "BtnModRit", &BtnDelRit, "BtnDelRit");
    BtnInsSplit
        = Button(TSRitenute, withholdings, "BtnInsSplit", QT_TR_NOOP("Inserisci per Split/Reverse"), t);
    withholdings->addStretch();
    rows(TSArticoli, "TSArticoli", QT_TR_NOOP("  Articoli  "), &DBGridArt, "DBGridArt", &BtnInsArt,
        "BtnInsArt", &BtnModArt, "BtnModArt", &BtnDelArt, "BtnDelArt")
        ->addStretch();
    // No buttons: the list is there to be read, and the notes are handled as invoices of their
    // own. showDetailTabs shows the tab if the invoice is not itself a note and has some.
    rows(TSNoteCred, "TSNoteCred", QT_TR_NOOP("Note di Credito/Debitori"), &DBGridNoteCred, "DBGridNoteCred",
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // the petty-cash vouchers that take the invoice, read-only; the cost centres come with their subsystem
    rows(TSBuoni, "TSBuoni", QT_TR_NOOP("Buoni Economali"), &DBGridBuoni, "DBGridBuoni", nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr);
    TSCentriCosto = Page(PCFattDett, "TSCentriCosto", QT_TR_NOOP("Centri di Costo"), t);
    // Hidden from the start: the vouchers tab appears through showDetailTabs when its query has
    // rows, so an invoice without any does not offer an empty tab.
    for (QWidget* p : { TSBuoni, TSCentriCosto })
        PCFattDett->setTabVisible(PCFattDett->indexOf(p), false);
    return PCFattDett;
}

// Each grid gets its titles first and its columns after. Titles are tied to field names, so their
// order is free; columns and widths are two lists matched by position, so a field added to one
// needs its width at the same place in the other. QT_TRANSLATE_NOOP only marks a title for the
// translators; the text passed on is still the source one.
void TFormFatture::setListColumns()
{
    // the grid of the kind shows the list; the other stays hidden
    form::SetColumnTitles(DBGridFattAcq,
        { { "ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser. IVA") },
            { "DTAREG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Reg.") },
            { "CODAERARIA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Sez.") },
            { "NUMREGDEF", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "n° Reg. IVA") },
            { "DTAPROTGEN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Prot.Gen.") },
            { "NUMPROTGEN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Prot. Gen.") },
            { "NUMPROT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Prot.") },
            { "NUMFAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Fatt.") },
            { "DTAFAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Fat.") },
            { "DTASCAD", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Scadenza") },
            { "NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Causale") },
            { "IMPFATT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo") },
            { "PAGATO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Pagato") },
            { "DAPAGARE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Da Pagare") } });
    // Fourteen fields and fourteen widths: NOTE is the eleventh field and takes the eleventh
    // width, 30, the widest, while the three amounts at the end take 12 each.
    DBGridFattAcq->SetColumns({ L("ESER"), L("DTAREG"), L("CODAERARIA"), L("NUMREGDEF"), L("DTAPROTGEN"),
                                  L("NUMPROTGEN"), L("NUMPROT"), L("NUMFAT"), L("DTAFAT"), L("DTASCAD"),
                                  L("NOTE"), L("IMPFATT"), L("PAGATO"), L("DAPAGARE") },
        { 6, 10, 5, 6, 10, 8, 7, 12, 10, 10, 30, 12, 12, 12 });
    // The sales list has the registration year where purchases have the registration date, and a
    // few fields are named for this side: NOTE reads "Oggetto" here and "Causale" there.
    form::SetColumnTitles(DBGridFattVen,
        { { "ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser. IVA") },
            { "ESERREG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser. Registrazione") },
            { "NUMREGDEF", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "n° Reg. IVA") },
            { "CODAERARIA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Sez.") },
            { "DTAPROTGEN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Prot.Gen.") },
            { "NUMPROT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Prot.") },
            { "NUMPROTGEN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Prot. Gen.") },
            { "NUMFAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Fatt.") },
            { "DTAFAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data") },
            { "DTASCAD", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Scadenza") },
            { "NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto") },
            { "IMPFATT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo") },
            { "PAGATO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Pagato") },
            { "DAPAGARE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Da Pagare") } });
    // The order differs from the purchases list, and the widths differ with it: NUMPROT comes
    // before NUMPROTGEN here, so 7 stands before 8, the reverse of the other grid.
    DBGridFattVen->SetColumns({ L("ESER"), L("ESERREG"), L("NUMREGDEF"), L("CODAERARIA"), L("DTAPROTGEN"),
                                  L("NUMPROT"), L("NUMPROTGEN"), L("NUMFAT"), L("DTAFAT"), L("DTASCAD"),
                                  L("NOTE"), L("IMPFATT"), L("PAGATO"), L("DAPAGARE") },
        { 6, 8, 6, 5, 10, 7, 8, 12, 10, 10, 30, 12, 12, 12 });
    form::SetColumnTitles(DBGridAliq,
        { { "IDALIQ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. IVA") },
            { "DESALIQ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Aliquota") },
            { "IMPONIBILE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imponibile") },
            { "IMPOSTA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imposta") },
            { "VALSCARTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Scarto") } });
    // IMPONIBILE and IMPOSTA are the two columns that TotaleFattura adds up, so the header total
    // can be checked against what this grid shows.
    DBGridAliq->SetColumns(
        { L("IDALIQ"), L("DESALIQ"), L("IMPONIBILE"), L("IMPOSTA"), L("VALSCARTO") }, { 6, 30, 12, 12, 8 });
    form::SetColumnTitles(DBGridCigCup,
        { { "NUMRIGA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N°") },
            { "DESXML", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipologia") },
            { "DOCRIF", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Doc. Rif.") },
            { "DTADOCRIF", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Doc. Rif.") },
            { "CODCIG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "CIG") },
            { "CODCUP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "CUP") } });
    DBGridCigCup->SetColumns(
        { L("NUMRIGA"), L("DESXML"), L("DOCRIF"), L("DTADOCRIF"), L("CODCIG"), L("CODCUP") },
        { 4, 12, 20, 10, 20, 15 });
    // Two columns carry the title "Ritenuta": RITENUTA, 24 wide, and the amount IMPRIT. IMPORTO is
    // titled "Imponibile" here, while in the articles grid the same field name reads "Importo":
    // titles belong to each grid.
    form::SetColumnTitles(DBGridRit,
        { { "IDTIPORIT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod.") },
            { "RITENUTA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Ritenuta") },
            { "IMPORTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imponibile") },
            { "IMPNSOGG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Assogg.") },
            { "IMPRIT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Ritenuta") },
            { "IMPINPS", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "I.N.P.S.") },
            { "IMPREG1", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Add. Reg.") },
            { "IMPPROV1", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Add. Prov.") },
            { "IMPCOM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Add. Com.") } });
    // The last five columns, from IMPRIT to IMPCOM, are the ones that TotaleRitenute sums.
    DBGridRit->SetColumns({ L("IDTIPORIT"), L("RITENUTA"), L("IMPORTO"), L("IMPNSOGG"), L("IMPRIT"),
                              L("IMPINPS"), L("IMPREG1"), L("IMPPROV1"), L("IMPCOM") },
        { 5, 24, 11, 11, 11, 10, 10, 10, 10 });
    form::SetColumnTitles(DBGridArt,
        { { "CODART", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Articolo") },
            { "DESDETTART", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione") },
            { "IDALIQ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Aliquota") },
            { "IMPUNI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Unitario") },
            { "QUANTITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Quantità") },
            { "IMPORTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo") } });
    // The description is the wide column. IDALIQ shows the code of the rate, 6 wide, and not its
    // description as the rates grid also does.
    DBGridArt->SetColumns(
        { L("CODART"), L("DESDETTART"), L("IDALIQ"), L("IMPUNI"), L("QUANTITA"), L("IMPORTO") },
        { 10, 30, 6, 12, 8, 12 });
    form::SetColumnTitles(DBGridNoteCred,
        { { "ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.") },
            { "NUMFAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Fattura") },
            { "NUMPROT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Prot") },
            { "DTAFAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Fattura") },
            { "NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Note") },
            { "IMPFATT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo") } });
    // A short form of the invoice list: six of its fields, enough to recognise a note, with the
    // text again the widest.
    DBGridNoteCred->SetColumns({ L("ESER"), L("NUMFAT"), L("NUMPROT"), L("DTAFAT"), L("NOTE"), L("IMPFATT") },
        { 6, 12, 7, 10, 30, 12 });
    form::SetColumnTitles(DBGridBuoni,
        { { "ESERBEC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.") }, { "NUMERO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N°") },
            { "DTABEC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data") },
            { "NUMDETTBEC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Dettaglio") },
            { "ESERMANDREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser. Mand/Rev") },
            { "NUMMANDREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Mand/Rev") },
            { "DTAMANDREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Mand/Rev") },
            { "OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto") },
            { "IMPCOLLEG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo") } });
    // Nine fields and nine widths. The year, number and date appear twice, first for the voucher
    // and then for the order it ended in, so the two groups must not be mixed when columns are
    // moved.
    DBGridBuoni->SetColumns({ L("ESERBEC"), L("NUMERO"), L("DTABEC"), L("NUMDETTBEC"), L("ESERMANDREV"), L("NUMMANDREV"), L("DTAMANDREV"),
                                L("OGGETTO"), L("IMPCOLLEG") },
        { 6, 8, 10, 6, 6, 8, 10, 30, 12 });
}

// Purchases and sales differ in captions, in what is shown and in the number field.
void TFormFatture::applyKind()
{
    // The side is read once and decides everything below. Each widget is given an explicit state
    // for both cases, so the result does not depend on what was visible before.
    const bool purchases = Purchases();
    DBGridFattAcq->setVisible(purchases);
    DBGridFattVen->setVisible(!purchases);
    // A purchase carries the supplier's number, which may hold letters and signs, so the mask is
    // removed; a sale's number takes digits only. The mask has to be cleared explicitly, or one
    // set earlier would stay.
    if (purchases)
        EdtNumFat->SetEditMask(QString());
    else
        EdtNumFat->SetEditMask(L("99999999999999999999999999999999;1;_"));
    // The box, the payment text of the electronic invoice and the declaration type belong to
    // purchases. The captions are in the list too, since a label left alone would stand beside an
    // empty place.
    for (QWidget* w :
        std::initializer_list<QWidget*> { ChkNotula, LCapModPagXML, LModPagXML, DBLkTipoDich, LDichIva })
        w->setVisible(purchases);
    BtnDettFreccia->setVisible(!purchases);
    // Two conditions: the invoice is a sale, and the option MODNUMFAT is "3". With any other value
    // the button stays hidden.
    BtnCalcNumFat->setVisible(!purchases && Option(L("MODNUMFAT")) == QLatin1String("3"));
    // Withholdings and articles exclude each other: a purchase shows the first tab, a sale the
    // second.
    PCFattDett->setTabVisible(PCFattDett->indexOf(TSRitenute), purchases);
    PCFattDett->setTabVisible(PCFattDett->indexOf(TSArticoli), !purchases);
    GrpModPag->setVisible(!purchases);
}

void TFormFatture::retranslateUi()
{
    // The registered captions come first, because some of them hold the purchases wording; the
    // texts that depend on side or mode are written over them below. The other way round, a
    // language change would bring "Anagr. Creditori" back on a sales form.
    RetranslateCaptions(this);
    // Without a caption from the caller the window keeps the title it has, and is not given an
    // empty one.
    if (!FormCaption.isEmpty())
        setWindowTitle(FormCaption);
    const bool purchases = Purchases();
    PCFatture->setTabText(
        PCFatture->indexOf(TSFatture), purchases ? tr("Fatture di Acquisto  ") : tr("Fatture di Vendita  "));
    PCFatture->setTabText(
        PCFatture->indexOf(TSSpeseCalc), purchases ? tr("Spese a calcolo") : tr("Freccia/Entrata a Calcolo"));
    ChkSpeseCalc->setText(purchases ? tr("Spesa a Calcolo") : tr("Freccia/Entr. a Calc."));
    // One button, two directions: on the list face it opens the chosen invoice, elsewhere it
    // returns to the list, as BtnRicercheClick does. The text therefore follows Mode and has to be
    // set again whenever the mode changes.
    btnRicerche->setText(Mode == ModeViste ? tr("Visualizza") : tr("Ricerche"));
    BtnAnagrCred->setText(purchases ? tr("Anagr. Creditori") : tr("Anagr. Debitori"));
    DBTreeCredDeb->setHeaderLabels({ purchases ? tr("Creditori") : tr("Debitori") });
    StatusBar->Panel(1)->setText(table::UserPanelText(FormUser, table::UserBlanks::Two));
    // The mode is shown as its own word, the same text that the code compares, and is not
    // translated.
    StatusBar->Panel(2)->setText(Mode);
    // The year combo's column is set only when the data module exists. Its heading is joined in
    // after the field and the width, because a translated part cannot sit in the fixed text.
    if (m_iva) {
        DBLKEser->SetSelected({ L("DESANNO\t16\t") + tr("Esercizio") });
        // The stamping state is written with tr at the moment it is shown and is not a registered
        // caption, so it has to be worked out again for the new language, once there is a form on
        // view.
        if (m_shown) {
            MostraStatoBollatura();
            AbilitaComandi();
        }
    }
}

} // namespace corvan::invoices
