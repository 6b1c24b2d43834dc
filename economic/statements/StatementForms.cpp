/*
 * Runs a three-page wizard over one already formed statement: conto economico, conto del
 * patrimonio or prospetto di conciliazione. TS1 chooses the year and the centre or side, TS2
 * corrects single rows under a server lock, and TS3 previews, prints, exports as XML or resets the
 * print rows. Control passes through BtnNextClick and BtnPriorClick to pageEntered, which loads
 * the page, and refreshButtons, which derives what is enabled. The state text, the lock flag and
 * the direction of the last move are shared by these steps. The server must be asked for the lock
 * before a correction, and the lock given back before the data sets close.
 */
#include "economic/statements/StatementForms.h"

#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/RightsPanel.h"
#include "economic/DMEconomica.h"
#include "economic/statements/StatementOpen.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Render.h"
#include "print/FormTemplates.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::economic {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// One driver serves all three statement kinds: Run hands it to RunStatementForm, and it stays in
// force until SetDriver replaces it.
TFormStatement::Driver g_driver;

// Each text is both the state tested by the code and the words shown in the third panel of the
// status bar. It is compared as it stands, so it is not passed through tr().
const QString kRicerca = QStringLiteral("RICERCA");
const QString kModifica = QStringLiteral("MODIFICA");

// The amount of an edit as it travels ("1234,56").
QString AmountText(const controls::TCVCurrencyEdit* e) { return Amount::fromCents(e->GetValue4() / 100).toWireText(); }

// Ties an amount's data set field to the object name of its edit and to the caption's source text.
// The caption is stored untranslated and turned into the current language when the label is built
// or retranslated.
struct AmountColumn {
    const char* field;
    const char* name;
    const char* caption;
};

// The amount edits of each statement, in the order of the update's arguments.
const std::vector<AmountColumn>& AmountColumns(TFormStatement::Kind kind)
{
    // The position in these lists is a contract. The constructor creates the edits in this order,
    // loadEditBox reads the fields by the same index, and BtnConfermaModClick sends the amounts by
    // position. Moving an entry would send an amount as another argument without any error on the
    // client.
    static const std::vector<AmountColumn> income{{"IMPORTO", "EdImporto", QT_TRANSLATE_NOOP("corvan::economic::TFormStatement", "Importo")}};
    static const std::vector<AmountColumn> balance{
        {"IMPPAR", "EdtImpPar", QT_TRANSLATE_NOOP("corvan::economic::TFormStatement", "Importo Parziale")},
        {"IMPCONSINI", "EdtImpConsIni", QT_TRANSLATE_NOOP("corvan::economic::TFormStatement", "Consistenza Iniziale")},
        {"IMPVARFINAUM", "EdtImpFinAum", QT_TRANSLATE_NOOP("corvan::economic::TFormStatement", "Variazioni da C/Finanziario (+)")},
        {"IMPVARFINDIM", "EdtImpFinDim", QT_TRANSLATE_NOOP("corvan::economic::TFormStatement", "Variazioni da C/Finanziario (-)")},
        {"IMPALTRVARAUM", "EdtAltrAum", QT_TRANSLATE_NOOP("corvan::economic::TFormStatement", "Variazioni da Altre Cause (+)")},
        {"IMPALTRVARDIM", "EdtAltrDim", QT_TRANSLATE_NOOP("corvan::economic::TFormStatement", "Variazioni da Altre Cause (-)")}};
    static const std::vector<AmountColumn> reconciliation{
        {"IMPACCIMP", "EdtImpAccImp", QT_TRANSLATE_NOOP("corvan::economic::TFormStatement", "Acc/Imp fin. di comp.")},
        {"IMPRISCONTIINI", "EdtImpRPI", QT_TRANSLATE_NOOP("corvan::economic::TFormStatement", "Risconti iniziali (+)")},
        {"IMPRISCONTIFIN", "EdtImpRPF", QT_TRANSLATE_NOOP("corvan::economic::TFormStatement", "Risconti finali (-)")},
        {"IMPRATEIINI", "EdtImpRAI", QT_TRANSLATE_NOOP("corvan::economic::TFormStatement", "Ratei iniziali (+)")},
        {"IMPRATEIFIN", "EdtImpRAF", QT_TRANSLATE_NOOP("corvan::economic::TFormStatement", "Ratei finali (-)")},
        {"IMPRETTIFICHE", "EdtImpRettifiche", QT_TRANSLATE_NOOP("corvan::economic::TFormStatement", "Rettifiche")},
        {"IMPCESOMMA", "EdtImpCESomma", QT_TRANSLATE_NOOP("corvan::economic::TFormStatement", "1+2-3-4+5-6")},
        {"IMPCPATTIVO", "EdtAttivo", QT_TRANSLATE_NOOP("corvan::economic::TFormStatement", "Attivo")},
        {"IMPCPPASSIVO", "EdtPassivo", QT_TRANSLATE_NOOP("corvan::economic::TFormStatement", "Passivo")}};
    return kind == TFormStatement::Kind::ContoEconomico ? income : kind == TFormStatement::Kind::ContoPatrimonio ? balance : reconciliation;
}

} // namespace

// The grids' titles are the statement's own, never the views' column names.
void TFormStatement::setGridTitles()
{
    // QT_TRANSLATE_NOOP only marks the texts for translation under the context
    // corvan::ColumnTitles; the strings handed over here are still the source texts. An empty
    // title leaves the description column without a heading text.
    switch (m_kind) {
    case Kind::ContoEconomico:
        AccountsGrid->SetColumnTitles({{"MASTRO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Mastro")}, {"CONTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Conto")}, {"DESCONTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")}, {"IMPORTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}});
        wwDBGrid2->SetColumnTitles({{"DESCR", ""}, {"PARZIALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Parziale")}, {"TOTALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Totale")}, {"COMPLESSIVO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Complessivo")}});
        break;
    case Kind::ContoPatrimonio:
        AccountsGrid->SetColumnTitles({{"MASTRO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Mastro")}, {"CONTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Conto")}, {"DESCONTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")}, {"IMPPAR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Parziale")},
            {"IMPCONSINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cons.Iniziale")}, {"IMPVARFINAUM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Finanziario(+)")}, {"IMPVARFINDIM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Finanziario(-)")},
            {"IMPALTRVARAUM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var(+)")}, {"IMPALTRVARDIM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var(-)")}});
        wwDBGrid2->SetColumnTitles({{"DESCRIZIONE", ""}, {"IMPPAR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo\nParziale")}, {"IMPCONSINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Consistenza\nIniziale")},
            {"IMPVARFINAUM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var. C/Fin.\n+")}, {"IMPVARFINDIM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var. C/Fin.\n-")},
            {"IMPALTRVARAUM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var. altre cause\n+")}, {"IMPALTRVARDIM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var. altre cause\n-")},
            {"IMPCONSFIN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Consistenza\nFinale")}});
        break;
    case Kind::Conciliazione:
        // Both grids show the same data set for this kind, so one list serves both. The grid on
        // TS3 is given just the description and the amounts, so the titles of the RIF columns and
        // of NOTE matter to the grid on TS2.
        for (controls::TCVwwDBGrid* grid : {AccountsGrid, wwDBGrid2})
            grid->SetColumnTitles({{"DES", ""}, {"IMPACCIMP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Acc/Imp finanziari")}, {"IMPRISCONTIINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Risconti Attivi/Passivi\nIniziali (+)")},
            {"IMPRISCONTIFIN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Risconti Attivi/Passivi\nFinali (-)")}, {"IMPRATEIINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Ratei Pass/Attivi\nIniziali (+)")},
            {"IMPRATEIFIN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Ratei Pass/Attivi\nFinali (-)")}, {"IMPRETTIFICHE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Rettifiche del risultato finanziario")},
            {"RIFCE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Al conto economico\nRif. C.E.")}, {"IMPCESOMMA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Al conto economico\n(1+2-3-4+5-6)")}, {"NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Note")},
            {"RIFCPATTIVO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Al Conto del Patrimonio\nRif CP Att.")}, {"IMPCPATTIVO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Al Conto del Patrimonio\nAttivo")},
            {"RIFCPPASSIVO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Al Conto del Patrimonio\nRif CP Pas.")}, {"IMPCPPASSIVO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Al Conto del Patrimonio\nPassivo")}});
        break;
    }
}

// Swaps the driver and returns the old one, so that a caller can put it back afterwards. The
// moved-from g_driver is assigned at once, because a std::function has no specified content after
// a move.
TFormStatement::Driver TFormStatement::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

// Passes the kind and the current driver to the shared opening template, which also receives the
// caption, user and rights that the constructor keeps.
void TFormStatement::Run(Kind kind, const QString& caption, const QString& user, const QString& rights)
{
    RunStatementForm<TFormStatement>(kind, caption, user, rights, g_driver);
}

// The three ShowForm methods differ in nothing but the kind. That value selects the queries,
// widgets, server functions and report templates everywhere else.
void TFormContoEconomico::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    Run(Kind::ContoEconomico, caption, user, rights);
}
void TFormContoPatrimonio::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    Run(Kind::ContoPatrimonio, caption, user, rights);
}
void TFormProspConciliazione::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    Run(Kind::Conciliazione, caption, user, rights);
}

// Builds the data sets first, since the grids on TS2 and TS3 are bound to them, then the pages,
// then the wizard frame around them. No query is opened here: FormShow opens the choices, and
// restrict opens the rows once a year is known. Widgets that belong to one kind are created for
// that kind alone, which is why later methods test such pointers or the kind before using them.
TFormStatement::TFormStatement(Kind kind, TDMEconomica* dm, const QString& caption, const QString& user, const QString& rights, QWidget* parent)
    : print::TPrintWizard(kind == Kind::ContoEconomico ? L("FormContoEconomico") : kind == Kind::ContoPatrimonio ? L("FormContoPatrimonio")
                                                                                                               : L("FormProspConciliazione"),
                          dm->Session(), parent),
      m_kind(kind), m_dm(dm), m_caption(caption), m_user(user), m_rights(rights), m_state(kRicerca)
{
    setWindowTitle(caption);
    // the statement's data sets
    const auto query = [this](const char* name, const QString& sql, TDataSource** source, const QStringList& languages) {
        // Query and data source both get the form as their parent, so they go with it. The source
        // is handed back through the pointer argument because the grids need it and the query
        // separately.
        auto* q = new TCVOraQuery(m_dm->Session(), sql, this);
        q->setObjectName(L(name));
        q->setMultiLanguageFields(languages);
        *source = new TDataSource(q, this);
        return q;
    };
    QStringList amounts;
    // The same field names serve twice: below they type the columns as amounts, and later they
    // form the amount columns of the grids.
    for (const AmountColumn& a : AmountColumns(kind))
        amounts << L(a.field);
    switch (kind) {
    case Kind::ContoEconomico:
        // The text carries no condition, so it would return all years. The year and the centre are
        // added by restrict before the query is opened.
        Accounts = query("CEContoEconomico", L("SELECT * FROM VWFRMCECECDESCONTO ORDER BY MASTRO, CONTO"), &DSAccounts, {L("DESCONTO")});
        PrintRows = query("CEStampaContoEc", L("SELECT * FROM VWPRNCESTAMPACONTOEC ORDER BY ESER, IDCESTCONTOEC"), &DSPrintRows,
                          {L("DESCR"), L("DESCDC")});
        // The print view has its own amount columns, which are not in AmountColumns, so they are
        // typed here.
        for (const char* f : {"PARZIALE", "TOTALE", "COMPLESSIVO"})
            PrintRows->setColumnType(L(f), FieldType::Amount);
        break;
    case Kind::ContoPatrimonio:
        Accounts = query("CEContoPatrimonio", L("SELECT * FROM VWFRMCECONTPATRDESCONTO ORDER BY MASTRO, CONTO"), &DSAccounts, {L("DESCONTO")});
        // For the balance the print rows belong to the data module, not to the form. The form
        // types their columns and filters them, but done() does not close them.
        PrintRows = m_dm->CEStampaContoPat;
        DSPrintRows = m_dm->DSStampaContoPat;
        for (const char* f : {"IMPPAR", "IMPCONSINI", "IMPVARFINAUM", "IMPVARFINDIM", "IMPALTRVARAUM", "IMPALTRVARDIM", "IMPCONSFIN"})
            PrintRows->setColumnType(L(f), FieldType::Amount);
        break;
    case Kind::Conciliazione:
        Accounts = query("CEPropConciliazione", L("SELECT * FROM VWPRNCFSTAMPAPROSPCONCIL ORDER BY NUMRIGA"), &DSAccounts,
                         {L("DES"), L("NOTE"), L("RIFCE"), L("RIFCPATTIVO"), L("RIFCPPASSIVO")});
        // The reconciliation prints the very rows it corrects, so both pointers name one data set.
        // Restricting or refreshing PrintRows therefore also renews what TS2 shows.
        PrintRows = Accounts;
        DSPrintRows = DSAccounts;
        break;
    }
    for (const QString& a : amounts)
        Accounts->setColumnType(a, FieldType::Amount);

    // TS1: the choice
    TS1 = new QWidget(this);
    TS1->setObjectName(L("TS1"));
    auto* v1 = new QVBoxLayout(TS1);
    m_title = new QLabel(TS1);
    m_title->setObjectName(L("LblTitolo"));
    v1->addWidget(m_title);
    auto* yearRow = new QHBoxLayout;
    m_yearLabel = TrCaption(new QLabel(TS1), QT_TR_NOOP("Anno P.E.G."), tr);
    EdtAnno = new controls::TCVDBLookupCombo(TS1);
    EdtAnno->setObjectName(L("EdtAnno"));
    EdtAnno->SetLookupTable(m_dm->DSAnno);
    EdtAnno->SetLookupField(L("ESER"));
    m_yearLabel->setBuddy(EdtAnno);
    yearRow->addWidget(m_yearLabel);
    yearRow->addWidget(EdtAnno);
    yearRow->addStretch(1);
    v1->addLayout(yearRow);
    if (kind == Kind::ContoEconomico) {
        auto* box = TrCaption(new QGroupBox(TS1), QT_TR_NOOP("Conto Economico per Centro di Costo"), tr);
        auto* g = new QGridLayout(box);
        ChkCdc = TrCaption(new QCheckBox(box), QT_TR_NOOP("Conto Economico per Centro di Costo"), tr);
        ChkCdc->setObjectName(L("ChkCdc"));
        EdtCodCdC = new controls::TCVEdit(box);
        EdtCodCdC->setObjectName(L("EdtCodCdC"));
        EdtCodCdC->SetEditMask(L("9999"));
        EdtCodCdC->SetLookupSource(m_dm->DSCentriCostoRicavo);
        EdtCodCdC->SetLookupField(L("CODCDC"));
        LkDesCdC = new controls::TCVDBLookupCombo(box);
        LkDesCdC->setObjectName(L("LkDesCdC"));
        LkDesCdC->SetLookupTable(m_dm->DSCentriCostoRicavo);
        LkDesCdC->SetLookupField(L("CODCDC"));
        LkDesCdC->SetMultiLanguage(true);
        g->addWidget(ChkCdc, 0, 0, 1, 2);
        g->addWidget(EdtCodCdC, 1, 0);
        g->addWidget(LkDesCdC, 1, 1);
        v1->addWidget(box);
        connect(ChkCdc, &QCheckBox::clicked, this, &TFormStatement::ChkCdcClick);
        // Code and combo follow each other. The comparison in each handler ends the exchange:
        // typing 0012 sets the combo, whose change handler finds 0012 already in the edit and does
        // nothing. Without it the two handlers would keep calling each other's setters. The edit's
        // text is trimmed so that blanks do not count as a difference.
        connect(LkDesCdC, &controls::TCVDBLookupCombo::OnChange, this, [this] {
            if (EdtCodCdC->GetText().trimmed() != LkDesCdC->LookupValue())
                EdtCodCdC->SetText(LkDesCdC->LookupValue());
        });
        connect(EdtCodCdC, &QLineEdit::textChanged, this, [this] {
            if (LkDesCdC->LookupValue() != EdtCodCdC->GetText().trimmed())
                LkDesCdC->SetLookupValue(EdtCodCdC->GetText().trimmed());
        });
    }
    if (kind == Kind::Conciliazione) {
        RGApp = new controls::TCVRadioGroup(TS1);
        RGApp->setObjectName(L("RGApp"));
        RGApp->SetItems({tr("Entrata"), tr("Spesa")});
        // Values runs parallel to the items: index 0, Entrata, gives E and index 1, Spesa, gives
        // S. Side() sends these letters to the server, so the order of both lists must change
        // together.
        RGApp->Values = {L("E"), L("S")};
        RGApp->SetItemIndex(0);
        v1->addWidget(RGApp);
    }
    v1->addStretch(1);

    // TS2: the accounts and their edit box
    TS2 = new QWidget(this);
    TS2->setObjectName(L("TS2"));
    auto* v2 = new QVBoxLayout(TS2);
    auto* yearLine2 = new QHBoxLayout;
    yearLine2->addWidget(TrCaption(new QLabel(TS2), QT_TR_NOOP("Anno:"), tr));
    LblAnno2 = new QLabel(TS2);
    LblAnno2->setObjectName(L("LblAnno2"));
    yearLine2->addWidget(LblAnno2, 1);
    v2->addLayout(yearLine2);
    StatusBar = table::NewRightsStatusBar(TS2, {.rightsWidth = 220, .userWidth = 200, .modeWidth = 120});
    v2->addWidget(StatusBar);
    AccountsGrid = new controls::TCVwwDBGrid(TS2);
    AccountsGrid->setObjectName(kind == Kind::ContoEconomico ? L("DBGridCeCec") : kind == Kind::ContoPatrimonio ? L("DBGridCeContPat")
                                                                                                                 : L("DBGridProspConcil"));
    AccountsGrid->SetDataSource(DSAccounts);
    if (kind == Kind::Conciliazione)
        AccountsGrid->SetColumns(QStringList{L("DES")} + amounts + QStringList{L("RIFCE"), L("RIFCPATTIVO"), L("RIFCPPASSIVO"), L("NOTE")});
    else
        AccountsGrid->SetColumns(QStringList{L("MASTRO"), L("CONTO"), L("DESCONTO")} + amounts);
    v2->addWidget(AccountsGrid, 1);
    auto* box = new QGroupBox(TS2);
    auto* g = new QGridLayout(box);
    LblDescrizione = new QLabel(box);
    LblDescrizione->setObjectName(L("LblDescrizione"));
    g->addWidget(LblDescrizione, 0, 0, 1, 4);
    int n = 0;
    // Label and edit pairs are laid three to a row below the description. The fifth amount has n =
    // 4, so its row is 1 + 4/3 = 2 and its columns are 2 and 3. The reconciliation's nine amounts
    // end at row 3, which leaves rows 5 to 7 free for the references, the note and the buttons.
    for (const AmountColumn& a : AmountColumns(kind)) {
        auto* e = new controls::TCVCurrencyEdit(box);
        e->setObjectName(L(a.name));
        auto* l = TrCaptionIn(new QLabel(box), a.caption, "corvan::economic::TFormStatement");
        l->setBuddy(e);
        g->addWidget(l, 1 + n / 3, (n % 3) * 2);
        g->addWidget(e, 1 + n / 3, (n % 3) * 2 + 1);
        Amounts << e;
        ++n;
    }
    if (kind == Kind::Conciliazione) {
        // The edit is taken by reference to its pointer, so the lambda fills the member itself.
        // These fields carry text in more than one language, hence SetMultiLanguage.
        const auto text = [&](controls::TCVEdit*& e, const char* name, const char* caption, int row, int col) {
            e = new controls::TCVEdit(box);
            e->setObjectName(L(name));
            e->SetMultiLanguage(true);
            auto* l = TrCaption(new QLabel(box), caption, tr);
            l->setBuddy(e);
            g->addWidget(l, row, col);
            g->addWidget(e, row, col + 1);
        };
        text(EdtRifCE, "EdtRifCE", QT_TR_NOOP("Rif. CE"), 5, 0);
        text(EdtRifCPAttivo, "EdtRifCPAttivo", QT_TR_NOOP("Rif. CP Attivo"), 5, 2);
        text(EdtRifCPPassivo, "EdtRifCPPassivo", QT_TR_NOOP("Rif. CP Passivo"), 5, 4);
        MNote = new controls::TCVMemo(box);
        MNote->setObjectName(L("MNote"));
        MNote->setMaximumHeight(50);
        g->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("Note"), tr), 6, 0);
        g->addWidget(MNote, 6, 1, 1, 5);
    }
    auto* editButtons = new QHBoxLayout;
    const auto button = [&](QPushButton*& b, const char* name, const char* caption) {
        b = TrCaption(new QPushButton(box), caption, tr);
        b->setObjectName(L(name));
        // In a QDialog a focused auto-default button takes the Enter key. Turning this off keeps
        // Enter with BtnNext, which is made the default further down.
        b->setAutoDefault(false);
        editButtons->addWidget(b);
    };
    button(BtnModifica, "BtnModifica", QT_TR_NOOP("Modifica"));
    button(BtnAnnullaMod, "BtnAnnullaMod", QT_TR_NOOP("Annulla"));
    button(BtnConfermaMod, "BtnConfermaMod", QT_TR_NOOP("Conferma"));
    g->addLayout(editButtons, 7, 0, 1, 6);
    v2->addWidget(box);
    // The reconciliation's rows have no MASTRO and CONTO to search by, so its search fields stay
    // null and pageEntered tests for that.
    if (kind != Kind::Conciliazione) {
        auto* searchBox = TrCaption(new QGroupBox(TS2), QT_TR_NOOP(" Ricerca "), tr);
        auto* sg = new QHBoxLayout(searchBox);
        EdtMastroRic = new controls::TCVEdit(searchBox);
        EdtMastroRic->setObjectName(L("EdtMastroRic"));
        EdtContoRic = new controls::TCVEdit(searchBox);
        EdtContoRic->setObjectName(L("EdtContoRic"));
        sg->addWidget(TrCaption(new QLabel(searchBox), QT_TR_NOOP("Mastro"), tr));
        sg->addWidget(EdtMastroRic);
        sg->addWidget(TrCaption(new QLabel(searchBox), QT_TR_NOOP("Conto"), tr));
        sg->addWidget(EdtContoRic);
        v2->addWidget(searchBox);
        // The search runs when the focus leaves either field, and it reads both fields each time.
        connect(EdtMastroRic, &controls::TCVEdit::OnExit, this, &TFormStatement::search);
        connect(EdtContoRic, &controls::TCVEdit::OnExit, this, &TFormStatement::search);
    }
    auto* exportMenu = new QMenu(AccountsGrid);
    exportMenu->setObjectName(L("PMExport"));
    // The menu text is also the argument that Export compares, so it is not translated. The lambda
    // copies the pointer k, which stays valid because it points to a string literal.
    for (const char* k : {"Html", "Excel", "Testo"})
        connect(exportMenu->addAction(L(k)), &QAction::triggered, this, [this, k] { Export(L(k)); });
    AccountsGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(AccountsGrid, &QWidget::customContextMenuRequested, this, [this, exportMenu](const QPoint& p) { exportMenu->popup(AccountsGrid->mapToGlobal(p)); });
    // A double click takes the same path as the button. It arrives even when the button is
    // disabled or hidden, so the checks are inside BtnModificaClick.
    connect(AccountsGrid, &QAbstractItemView::doubleClicked, this, &TFormStatement::BtnModificaClick);
    // The edit box follows the current row while browsing. During a correction a scroll must not
    // reload it, or the amounts typed so far would be overwritten.
    connect(DSAccounts, &TDataSource::scrolled, this, [this] {
        if (m_state == kRicerca)
            loadEditBox();
    });

    // TS3: the print rows
    TS3 = new QWidget(this);
    TS3->setObjectName(L("TS3"));
    auto* v3 = new QVBoxLayout(TS3);
    auto* yearLine3 = new QHBoxLayout;
    yearLine3->addWidget(TrCaption(new QLabel(TS3), QT_TR_NOOP("Anno : "), tr));
    LblAnno = new QLabel(TS3);
    LblAnno->setObjectName(L("LblAnno"));
    yearLine3->addWidget(LblAnno, 1);
    v3->addLayout(yearLine3);
    auto* bars = new QHBoxLayout;
    ToolBarPrint = new QToolBar(TS3);
    ToolBarPrint->setObjectName(L("ToolBarPrint"));
    SBtnAnteprima = TrCaption(ToolBarPrint->addAction(QString()), QT_TR_NOOP("Anteprima"), tr);
    SBtnAnteprima->setObjectName(L("SBtnAnteprima"));
    SBtnStampa = TrCaption(ToolBarPrint->addAction(QString()), QT_TR_NOOP("Stampa"), tr);
    SBtnStampa->setObjectName(L("SBtnStampa"));
    Stampacopertina1 = TrCaption(ToolBarPrint->addAction(QString()), QT_TR_NOOP("Stampa copertina"), tr);
    Stampacopertina1->setObjectName(L("Stampacopertina1"));
    bars->addWidget(ToolBarPrint);
    // The XML actions have a toolbar of their own because ChkCdcClick hides them together when a
    // single centre is chosen: the certificate is asked for by year, with no centre.
    ToolBarXml = new QToolBar(TS3);
    ToolBarXml->setObjectName(L("ToolBarXml"));
    BtnAnteprimaXml = TrCaption(ToolBarXml->addAction(QString()), QT_TR_NOOP("Anteprima Xml"), tr);
    BtnAnteprimaXml->setObjectName(L("BtnAnteprimaXml"));
    BrtnSalvaXml = TrCaption(ToolBarXml->addAction(QString()), QT_TR_NOOP("Salva Xml su file"), tr);
    BrtnSalvaXml->setObjectName(L("BrtnSalvaXml"));
    BtnValidaXml = TrCaption(ToolBarXml->addAction(QString()), QT_TR_NOOP("Valida Xml"), tr);
    BtnValidaXml->setObjectName(L("BtnValidaXml"));
    bars->addWidget(ToolBarXml);
    // The reset exists for the two kinds that BtnAzzeraImportiClick can serve. For the balance the
    // pointer stays null, and both refreshButtons and the click handler test it.
    if (kind != Kind::ContoPatrimonio) {
        auto* reset = new QToolBar(TS3);
        BtnAzzeraImporti = TrCaption(reset->addAction(QString()), QT_TR_NOOP("Azzera importi"), tr);
        BtnAzzeraImporti->setObjectName(L("BtnAzzeraImporti"));
        bars->addWidget(reset);
        connect(BtnAzzeraImporti, &QAction::triggered, this, &TFormStatement::BtnAzzeraImportiClick);
    }
    bars->addStretch(1);
    v3->addLayout(bars);
    wwDBGrid2 = new controls::TCVwwDBGrid(TS3);
    wwDBGrid2->setObjectName(kind == Kind::Conciliazione ? L("DBGridPropConc") : L("wwDBGrid2"));
    wwDBGrid2->SetDataSource(DSPrintRows);
    if (kind == Kind::ContoEconomico)
        wwDBGrid2->SetColumns({L("DESCR"), L("PARZIALE"), L("TOTALE"), L("COMPLESSIVO")}, {40});
    else if (kind == Kind::ContoPatrimonio)
        wwDBGrid2->SetColumns({L("DESCRIZIONE"), L("IMPPAR"), L("IMPCONSINI"), L("IMPVARFINAUM"), L("IMPVARFINDIM"), L("IMPALTRVARAUM"),
                               L("IMPALTRVARDIM"), L("IMPCONSFIN")},
                              {40});
    else
        wwDBGrid2->SetColumns(QStringList{L("DES")} + amounts, {40});
    // the descriptions take the room the amounts leave
    AccountsGrid->SetFillColumn(kind == Kind::Conciliazione ? L("DES") : L("DESCONTO"));
    wwDBGrid2->SetFillColumn(kind == Kind::ContoEconomico ? L("DESCR")
            : kind == Kind::ContoPatrimonio               ? L("DESCRIZIONE")
                                                          : L("DES"));
    setGridTitles();
    wwDBGrid2->setEnabled(true);
    v3->addWidget(wwDBGrid2, 1);
    connect(SBtnAnteprima, &QAction::triggered, this, &TFormStatement::Anteprima);
    connect(SBtnStampa, &QAction::triggered, this, &TFormStatement::Stampa);
    connect(Stampacopertina1, &QAction::triggered, this, &TFormStatement::StampaCopertina);
    connect(BtnAnteprimaXml, &QAction::triggered, this, &TFormStatement::AnteprimaXml);
    connect(BrtnSalvaXml, &QAction::triggered, this, &TFormStatement::SalvaXml);
    connect(BtnValidaXml, &QAction::triggered, this, &TFormStatement::ValidaXml);

    BtnFine = TrCaption(new QPushButton(this), QT_TR_NOOP("&Fine"), tr);
    BtnFine->setObjectName(L("BtnFine"));
    BtnFine->setAutoDefault(false);
    buildFrame({TS1, TS2, TS3}, QString());
    // Relies on buildFrame leaving its row of buttons as the last item of the form's layout. If
    // that item is not a box layout the cast gives null and BtnFine is not added to a row.
    if (auto* row = qobject_cast<QBoxLayout*>(layout()->itemAt(layout()->count() - 1)->layout()))
        row->addWidget(BtnFine);
    BtnNext->setDefault(true);
    connect(BtnFine, &QPushButton::clicked, this, &TFormStatement::BtnFineClick);
    connect(BtnModifica, &QPushButton::clicked, this, &TFormStatement::BtnModificaClick);
    connect(BtnConfermaMod, &QPushButton::clicked, this, &TFormStatement::BtnConfermaModClick);
    connect(BtnAnnullaMod, &QPushButton::clicked, this, &TFormStatement::BtnAnnullaModClick);
    if (kind == Kind::ContoPatrimonio)
        setWindowFlag(Qt::WindowCloseButtonHint, true);
    // Comes last because it writes to the labels, both status bars and the radio group, which must
    // all exist by now.
    retranslateUi();
}

TFormStatement::~TFormStatement() = default;

void TFormStatement::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(m_caption);
    m_title->setText(m_kind == Kind::ContoEconomico ? tr("Conto Economico") : m_kind == Kind::ContoPatrimonio ? tr("Conto del Patrimonio")
                                                                                                              : tr("Prospetto di Conciliazione"));
    if (RGApp) {
        // The items are replaced by their new translations, so the chosen index is kept and set
        // again; otherwise a language change could alter the side that Side() returns.
        const int chosen = RGApp->ItemIndex();
        RGApp->SetItems({tr("Entrata"), tr("Spesa")});
        RGApp->SetItemIndex(chosen);
    }
    StatusInfo->Panel(0)->setText(table::UserPanelText(m_user));
    table::ShowRightsAndUser(StatusBar, m_rights, m_user);
    StatusBar->Panel(2)->setText(m_state);
    // The labels with the year and APPROVATO are filled by pageEntered, so the current page is
    // entered again once a year has been chosen.
    if (!Year().isEmpty())
        pageEntered(WizardPages->currentWidget());
}

// Does its work once; m_shown turns later calls into no-ops, so a chosen year is not reset. The
// lookup data sets are opened before a value is set in the combos that read them.
void TFormStatement::FormShow()
{
    if (m_shown)
        return;
    m_shown = true;
    m_dm->CFAnno->open();
    if (m_kind == Kind::ContoEconomico) {
        m_dm->CfCentriCostoRicavo->open();
        // Brings the centre fields and the XML toolbar into line with the box before the user has
        // touched it.
        ChkCdcClick();
    }
    // Must be read before the buttons are refreshed, since Approved() depends on it and decides
    // whether corrections are offered.
    m_closedYear = StatementOption("ESERCONSCHIUSO");
    m_dm->CFAnno->first();
    // The first year of the list is a fallback. The option ESERCORSO, read next, replaces it when
    // it has a value.
    if (!m_dm->CFAnno->isEmpty())
        EdtAnno->SetLookupValue(m_dm->CFAnno->fieldValue(L("ESER")).toString());
    const QString current = StatementOption("ESERCORSO");
    if (!current.isEmpty())
        EdtAnno->SetLookupValue(current);
    setState(kRicerca);
    // setState has already refreshed the buttons, but for whichever page was current then. They
    // also depend on the page, so they are refreshed again after TS1 is set.
    WizardPages->setCurrentWidget(TS1);
    refreshButtons();
}

// The third character of the rights string decides: 001 allows changes, 110 does not. A string
// shorter than three characters yields an empty piece and so no right.
bool TFormStatement::CanChange() const { return m_rights.mid(2, 1) == QLatin1String("1"); }

QString TFormStatement::Year() const { return EdtAnno->LookupValue().trimmed(); }
// Empty stands for the whole body. It is also the result when the box is checked but no code was
// given, a case BtnNextClick refuses before any query is made.
QString TFormStatement::Centre() const { return ChkCdc && ChkCdc->isChecked() ? EdtCodCdC->GetText().trimmed() : QString(); }
QString TFormStatement::Side() const { return RGApp ? RGApp->GetValue() : QString(); }

// The years are compared as text, which orders four-digit years as numbers would. With 2022
// closed, 2021 and 2022 are approved and 2023 is not.
bool TFormStatement::Approved() const
{
    // a year is approved when it is not after the last closed one; without the option none is
    return !m_closedYear.isEmpty() && Year() <= m_closedYear;
}

// Clearing the box empties both centre fields, so that a code chosen earlier cannot stay behind
// unseen.
void TFormStatement::ChkCdcClick()
{
    const bool on = ChkCdc->isChecked();
    EdtCodCdC->setEnabled(on);
    LkDesCdC->setEnabled(on);
    if (!on) {
        EdtCodCdC->SetText(QString());
        LkDesCdC->SetLookupValue(QString());
    }
    ToolBarXml->setVisible(!on);
}

// Shared by the accounts and the print rows, so both pages show the same choice. The query is
// closed, given its condition, bound and reopened in that order, since the parameters come from
// the new condition.
void TFormStatement::restrict(TCVOraQuery* q) const
{
    // the values bound, never written into the text
    q->close();
    QString condition = L("ESER = :ESER");
    // The body's rows have a null CODCDC, which an equality test would never match in SQL. So no
    // centre gives ESER = :ESER AND CODCDC IS NULL, and centre 0012 gives ESER = :ESER AND CODCDC
    // = :CODCDC with 0012 bound.
    if (m_kind == Kind::ContoEconomico)
        condition += Centre().isEmpty() ? L(" AND CODCDC IS NULL") : L(" AND CODCDC = :CODCDC");
    if (m_kind == Kind::Conciliazione)
        condition += L(" AND APP = :APP");
    q->setFilterSql(condition);
    q->paramByName(L("ESER")).setAsInteger(Year().toLongLong());
    // Bound under the same test that put the placeholder into the text; the two conditions must
    // stay in step.
    if (m_kind == Kind::ContoEconomico && !Centre().isEmpty())
        q->paramByName(L("CODCDC")).setAsString(Centre());
    if (m_kind == Kind::Conciliazione)
        q->paramByName(L("APP")).setAsString(Side());
    q->open();
}

// The one way to the server's functions from here. The callers take false as a refusal and stop
// before they change page, state or lock flag.
bool TFormStatement::call(const QString& package, const QString& function, QStringList args)
{
    return CallStoredFunction(m_dm->Proc(), package, function, args);
}

// The page being left goes on the history before the switch, as BtnPriorClick returns to it from
// there. pageEntered runs after the switch because refreshButtons reads the current page. Callers
// must have set m_back already.
void TFormStatement::goTo(QWidget* page)
{
    m_history << WizardPages->currentWidget();
    WizardPages->setCurrentWidget(page);
    pageEntered(page);
}

// From TS1 it checks the choice, loads the rows and, for the reconciliation, takes the lock; from
// TS2 it has the print rows rebuilt. Any refusal returns before goTo, so the user stays on the
// same page. The test of the button makes a direct call obey the same rules as a click.
void TFormStatement::BtnNextClick()
{
    if (!BtnNext->isEnabled())
        return;
    m_back = false;
    QWidget* page = WizardPages->currentWidget();
    if (page == TS1) {
        if (ChkCdc && ChkCdc->isChecked() && Centre().isEmpty()) {
            ShowMsgDlg(windowTitle(), tr("Bisogna Selezionare un centro di costro o deselezionare la scelta relativa"), IconWarning, BtnOk);
            return;
        }
        // No rows for the choice means the statement has not been formed yet, and there would be
        // nothing to correct or print.
        restrict(Accounts);
        if (Accounts->isEmpty()) {
            const QString text = m_kind == Kind::ContoEconomico
                                     ? tr(" Non è stato ancora generato il conto economico per l'anno e/o Centro di Costo scelto/i")
                                 : m_kind == Kind::ContoPatrimonio ? tr(" Non è stato ancora generato il conto patrimonio per l'anno scelto ")
                                                                   : tr(" Non è stato ancora generato il prospetto di conciliazione per l'anno scelto ");
            ShowMsgDlg(windowTitle(), text, IconWarning, BtnOk);
            return;
        }
        // The reconciliation is locked as a whole, by year and side, on leaving TS1. The other two
        // kinds lock one account at a time in BtnModificaClick.
        if (m_kind == Kind::Conciliazione) {
            if (!call(L("pkStampeChiusura"), L("fnCFStampaProspConcilRLkDph"), {Year(), Side(), L("S"), GetSessionCode(), QString(), QString()}))
                return;
            m_locked = true;
        }
        goTo(TS2);
    } else if (page == TS2) {
        // an approved statement prints as it was approved: its rows are not rebuilt
        if (m_kind == Kind::ContoEconomico && !Approved() && !call(L("pkEcon"), L("fnCEStampaContoEconomico"), {Year(), Centre(), L("N"), L("?")}))
            return;
        if (m_kind == Kind::ContoPatrimonio && !Approved() && !call(L("pkEcon"), L("fnCEStampaContoPatrimoniale"), {Year(), L("N"), L("?")}))
            return;
        // The rebuild has to be finished by now, because entering TS3 reads the print rows. The
        // reconciliation needs none: it prints the rows of TS2 themselves.
        goTo(TS3);
    }
}

// Takes the last page off the history. m_back must be set before pageEntered, which does different
// work on the way back.
void TFormStatement::BtnPriorClick()
{
    if (!BtnPrior->isEnabled() || m_history.isEmpty())
        return;
    m_back = true;
    QWidget* page = m_history.takeLast();
    WizardPages->setCurrentWidget(page);
    pageEntered(page);
}

// Loads what a page needs when it becomes current, then refreshes the buttons. The direction
// matters: going back to TS1 gives up the reconciliation's lock, since year and side may now
// change.
void TFormStatement::pageEntered(QWidget* page)
{
    if (page == TS1 && m_back && m_kind == Kind::Conciliazione)
        release();
    // On the way back the accounts page is left as it was, except for the balance, whose labels,
    // edit box and search fields are set again.
    if (page == TS2 && (!m_back || m_kind == Kind::ContoPatrimonio)) {
        LblAnno2->setText(Year() + (Approved() ? L("     APPROVATO") : QString()));
        loadEditBox();
        if (EdtMastroRic) {
            EdtMastroRic->SetText(QString());
            EdtContoRic->SetText(QString());
        }
        table::ShowRightsPanel(StatusBar->Panel(0), m_rights);
        StatusBar->Panel(2)->setText(m_state);
    }
    // The rows are read afresh on the way forward, after BtnNextClick has had them rebuilt where
    // the year is not approved.
    if (page == TS3 && !m_back) {
        restrict(PrintRows);
        LblAnno->setText(Year() + (Approved() ? L("    APPROVATO") : QString()));
    }
    refreshButtons();
}

// The one place that decides what is enabled, from the page, the state, the approval and the
// rights. It must be called after a change to any of these, or the widgets keep the old picture.
void TFormStatement::refreshButtons()
{
    QWidget* page = WizardPages->currentWidget();
    const bool browsing = m_state == kRicerca;
    // Both ways out of the page are shut during a correction, so the page cannot be left through
    // them with a row still open for change.
    BtnPrior->setEnabled(page != TS1 && browsing);
    BtnNext->setEnabled(page != TS3 && browsing);
    BtnFine->setEnabled(page == TS3);
    // a correction needs the right to change (Modifica)
    bool editable = !Approved() && browsing && CanChange();
    // Here each row says for itself whether it may be corrected: FLMODIFICA must begin with S. The
    // answer can change with the current row, which is why loadEditBox ends with a refresh.
    if (m_kind == Kind::Conciliazione)
        editable = editable && Accounts->active() && !Accounts->isEmpty() && Accounts->fieldValue(L("FLMODIFICA")).toString().startsWith(QLatin1Char('S'));
    BtnModifica->setEnabled(editable);
    // For an approved year the button disappears altogether; in other cases it is shown but may be
    // disabled.
    BtnModifica->setVisible(!Approved());
    if (BtnAzzeraImporti)
        BtnAzzeraImporti->setEnabled(!Approved() && CanChange());
    BtnAnnullaMod->setEnabled(!browsing);
    BtnConfermaMod->setEnabled(!browsing);
    // During a correction the grid is disabled so that clicks and keys in it cannot move the
    // current row, from which the confirmation reads its key.
    AccountsGrid->setEnabled(page == TS2 && browsing);
    for (controls::TCVCurrencyEdit* e : Amounts)
        e->setEnabled(!browsing);
    // The casts give the list a single element type. The four widgets exist for the reconciliation
    // alone, hence the test for null.
    for (QWidget* w : {static_cast<QWidget*>(EdtRifCE), static_cast<QWidget*>(EdtRifCPAttivo), static_cast<QWidget*>(EdtRifCPPassivo),
                       static_cast<QWidget*>(MNote)})
        if (w)
            w->setEnabled(!browsing);
}

// State, panel text and buttons change together here. Setting m_state alone would leave the edits
// and the navigation as they were.
void TFormStatement::setState(const QString& state)
{
    m_state = state;
    StatusBar->Panel(2)->setText(state);
    refreshButtons();
}

// Copies the current row into the edits. Without rows it leaves the edits untouched and skips the
// refresh.
void TFormStatement::loadEditBox()
{
    if (!Accounts->active() || Accounts->isEmpty())
        return;
    const auto& columns = AmountColumns(m_kind);
    // The data set holds whole cents and the edit counts in ten-thousandths. 1234,56 is 123456 in
    // the field and 12345600 in the edit; AmountText divides by 100 again on the way out. Amounts
    // was filled from the same column list, so the indexes match.
    for (int i = 0; i < Amounts.size(); ++i)
        Amounts[i]->SetValue4(Accounts->fieldValue(L(columns[size_t(i)].field)).toLongLong() * 100);
    if (m_kind == Kind::Conciliazione) {
        // The label shows the text before the first U+2021 character, or the whole text when there
        // is none. The edits and the note below receive the full field, as a confirmation sends
        // their content back.
        LblDescrizione->setText(Accounts->fieldValue(L("DES")).toString().section(QChar(0x2021), 0, 0));
        EdtRifCE->SetText(Accounts->fieldValue(L("RIFCE")).toString());
        EdtRifCPAttivo->SetText(Accounts->fieldValue(L("RIFCPATTIVO")).toString());
        EdtRifCPPassivo->SetText(Accounts->fieldValue(L("RIFCPPASSIVO")).toString());
        MNote->SetMLText(Accounts->fieldValue(L("NOTE")).toString());
    } else {
        LblDescrizione->setText(Accounts->fieldValue(L("MASTRO")).toString() + L(" / ") + Accounts->fieldValue(L("CONTO")).toString() + L("  ") +
                                Accounts->fieldValue(L("DESCONTO")).toString().section(QChar(0x2021), 0, 0));
    }
    refreshButtons();
}

// The leading arguments of the lock, update and release functions, in this order. They are read
// from the current row, so the row must be the same one from the lock to the release. The conto
// economico adds the centre, which is empty for the body.
QStringList TFormStatement::accountKey() const
{
    QStringList key{Accounts->fieldValue(L("ESER")).toString(), Accounts->fieldValue(L("MASTRO")).toString(), Accounts->fieldValue(L("CONTO")).toString()};
    if (m_kind == Kind::ContoEconomico)
        key << Centre();
    return key;
}

// Asks the server for the row's lock and enters the correction only when it is granted. All three
// checks are needed because a double click in the grid also ends up here.
void TFormStatement::BtnModificaClick()
{
    if (!BtnModifica->isEnabled() || !BtnModifica->isVisible() || WizardPages->currentWidget() != TS2)
        return;
    // No call is needed: the lock on the whole prospetto was taken when TS1 was left.
    if (m_kind == Kind::Conciliazione) {
        setState(kModifica);
        return;
    }
    const QString package = L("pkEcon");
    const QString function = m_kind == Kind::ContoEconomico ? L("fnCECecRlkDph") : L("fnCEContPatrRlkDph");
    // TMSLOCK is sent back as it was read with the row, next to the session code that identifies
    // who asks for the lock.
    QStringList args = accountKey() + QStringList{GetSessionCode(), Accounts->fieldValue(L("TMSLOCK")).toString(), QString()};
    if (!call(package, function, args)) {
        if (m_kind == Kind::ContoPatrimonio)
            ShowMsgDlg(windowTitle(), tr("Non è possibile modificare il record"), IconWarning, BtnOk);
        return;
    }
    m_locked = true;
    setState(kModifica);
}

// Gives back what is held. The reconciliation is released by year and side, whatever m_locked
// says; the other kinds return true at once when nothing is locked.
bool TFormStatement::release()
{
    if (m_kind == Kind::Conciliazione) {
        m_locked = false;
        return call(L("pkStampeChiusura"), L("fnCFStampaProspConcilRls"), {Year(), Side(), GetSessionCode()});
    }
    if (!m_locked)
        return true;
    const bool ok = call(L("pkEcon"), m_kind == Kind::ContoEconomico ? L("fnCECecRls") : L("fnCEContPatrRls"), accountKey() + QStringList{GetSessionCode()});
    // The flag is cleared only on success, so after a refusal done() will try once more.
    if (ok)
        m_locked = false;
    return ok;
}

// Sends the edits to the server, rereads the rows, gives up the account's lock and returns to
// browsing. When the update is refused the method stops there, with the typed values and the
// correction state kept, so that the user can correct them or cancel.
void TFormStatement::BtnConfermaModClick()
{
    if (m_state != kModifica)
        return;
    QStringList amounts;
    for (const controls::TCVCurrencyEdit* e : Amounts)
        amounts << AmountText(e);
    bool ok = false;
    if (m_kind == Kind::Conciliazione) {
        // The references and the note sit between the amounts, so these are passed one by one:
        // a[0] to a[5] run from IMPACCIMP to IMPRETTIFICHE, a[6] is IMPCESOMMA, a[7] IMPCPATTIVO
        // and a[8] IMPCPPASSIVO. IMPCESOMMA goes out as it stands in its edit; no sum is worked
        // out here.
        const QStringList a = amounts;
        ok = call(L("pkStampeChiusura"), L("fnCFStampaProspConcilUpd"),
                  {Accounts->fieldValue(L("ESER")).toString(), Accounts->fieldValue(L("APP")).toString(), Accounts->fieldValue(L("NUMRIGA")).toString(),
                   a[0], a[1], a[2], a[3], a[4], a[5], EdtRifCE->GetText(), a[6], MNote->GetMLText(), EdtRifCPAttivo->GetText(), a[7],
                   EdtRifCPPassivo->GetText(), a[8], GetSessionCode()});
    } else {
        ok = call(L("pkEcon"), m_kind == Kind::ContoEconomico ? L("fnCECecUpd") : L("fnCEContPatrUpd"), accountKey() + amounts + QStringList{GetSessionCode()});
    }
    if (!ok)
        return;
    // Taken before the refresh, because accountKey reads the current row and the release below
    // must name the row that was locked.
    const QStringList key = m_kind == Kind::Conciliazione ? QStringList() : accountKey();
    table::RefreshKeepingPosition(Accounts);
    if (m_kind != Kind::Conciliazione) {
        // the update gave the lock back; the release confirms it
        QStringList args = key + QStringList{GetSessionCode()};
        if (!call(L("pkEcon"), m_kind == Kind::ContoEconomico ? L("fnCECecRls") : L("fnCEContPatrRls"), args))
            return;
        m_locked = false;
    }
    // Scrolls during the refresh were ignored because the state was still MODIFICA, so the edit
    // box is loaded explicitly from the row as the server now has it.
    setState(kRicerca);
    loadEditBox();
}

// Nothing but an explicit Si counts as consent; another answer keeps the correction open.
bool TFormStatement::askAbandon()
{
    return ShowMsgDlg(windowTitle(), tr(" Sicuri di voler abbandonare le modifiche? "), IconWarning, BtnSi | BtnNo) == ResultYes;
}

// Drops the correction by rereading the rows and loading the edits again. The reconciliation keeps
// its lock, which covers the whole page and not the one row.
void TFormStatement::BtnAnnullaModClick()
{
    if (m_state != kModifica || !askAbandon())
        return;
    if (m_kind != Kind::Conciliazione && !release())
        return;
    table::RefreshKeepingPosition(Accounts);
    setState(kRicerca);
    loadEditBox();
}

// Leaves the wizard. An open correction is asked about first, and a refused release keeps the form
// open. The reconciliation's lock is left to done(), so it is not released twice.
void TFormStatement::BtnAnnullaClick()
{
    if (m_state == kModifica) {
        if (!askAbandon())
            return;
        if (m_kind != Kind::Conciliazione && !release())
            return;
        setState(kRicerca);
    }
    done(QDialog::Rejected);
}

void TFormStatement::BtnFineClick()
{
    // refreshButtons enables BtnFine on TS3 alone, so a call from an earlier page does nothing.
    if (BtnFine->isEnabled())
        done(QDialog::Accepted);
}

void TFormStatement::reject()
{
    // the close box and Escape: as "Annulla"
    if (!m_closing)
        BtnAnnullaClick();
}

// All ways of closing meet here, and m_closing lets the work run once. The release comes before
// the data sets are closed, because accountKey reads the account from the current row of Accounts.
void TFormStatement::done(int result)
{
    if (m_closing)
        return;
    m_closing = true;
    // whatever closes the form gives back what it holds
    if (m_locked || m_kind == Kind::Conciliazione)
        release();
    m_dm->CFAnno->close();
    m_dm->CfCentriCostoRicavo->close();
    Accounts->close();
    // Closes the conto economico's own print query. The reconciliation's rows were closed just
    // above as Accounts, and the balance's belong to the data module.
    if (PrintRows != Accounts && m_kind == Kind::ContoEconomico)
        PrintRows->close();
    print::TPrintWizard::done(result);
}

// Moves the current row and filters nothing. Part of the code is enough and case does not matter:
// Mastro 12 with an empty Conto looks for a MASTRO that begins with 12. With both filled the two
// fields must match together. The move then loads the edit box through the scrolled signal.
void TFormStatement::search()
{
    const QString ledger = EdtMastroRic->GetText().trimmed(), account = EdtContoRic->GetText().trimmed();
    if (ledger.isEmpty() && account.isEmpty())
        return;
    const LocateOptions how = LocateCaseInsensitive | LocatePartialKey;
    if (!ledger.isEmpty() && !account.isEmpty())
        Accounts->locate(L("MASTRO;CONTO"), {ledger, account}, how);
    else if (!ledger.isEmpty())
        Accounts->locate(L("MASTRO"), ledger, how);
    else
        Accounts->locate(L("CONTO"), account, how);
}

// Has the server clear the amounts of the whole choice, year and centre or year and side, after a
// confirmation. The print rows are reread only when the call succeeds; for the reconciliation
// these are also the rows of TS2.
void TFormStatement::BtnAzzeraImportiClick()
{
    if (!BtnAzzeraImporti || !BtnAzzeraImporti->isEnabled())
        return;
    const QString question = m_kind == Kind::ContoEconomico
                                 ? tr("Questa operazione cancellerà tutti gli importi del conto.Sicuri di voler continuare? ")
                                 : tr("Questa operazione cancellerà tutti gli importi del prospetto.Sicuri di voler continuare? ");
    if (ShowMsgDlg(windowTitle(), question, IconWarning, BtnSi | BtnNo) != ResultYes)
        return;
    const bool ok = m_kind == Kind::ContoEconomico
                        ? call(L("pkEcon"), L("fnCEStampaContoEcAzzera"), {Year(), Centre(), GetSessionCode()})
                        : call(L("pkStampeChiusura"), L("fnCFStampaProspConcilAzzera"), {Year(), Side(), GetSessionCode()});
    if (ok)
        table::RefreshKeepingPosition(PrintRows);
}

// Fills the template's fixed labels, then runs it over the rows already open on TS3, so the print
// shows the same selection as the screen. An empty pointer is returned when the template cannot be
// loaded or the run fails; the run's error is shown here first.
std::shared_ptr<report::Document> TFormStatement::StatementDocument()
{
    const QString file = m_kind == Kind::ContoEconomico ? L("RptContoEconomico.rtm") : m_kind == Kind::ContoPatrimonio ? L("RptContoPatrimonio.rtm")
                                                                                                                    : L("RptProspConc.rtm");
    std::shared_ptr<report::ReportDefinition> t = print::LoadFormTemplate(this, file, QLatin1Char('0'), false);
    if (!t)
        return {};
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(QLatin1Char('0'));
    // Each label is looked up by name and filled if found, so a template without one of them still
    // prints.
    for (const char* heading : {"LabelComune", "LabelComuneItaReport"})
        if (auto* c = t->component(L(heading)))
            c->text = print::GetIntestazioneEnteLingue(options, false, &menu).value(0);
    if (auto* c = t->component(L("StemmaFirstPageComuneReport")))
        print::CaricaStemma(options, *c);
    if (auto* c = t->component(L("LblDtaPiePa")))
        c->text = DMMain ? DMMain->WorkDate : QString();
    // the body's place before "lì"; the year heads every page, rows or none
    if (auto* c = t->component(L("LblLuogo")))
        c->text = print::GetNomeEnteLingue(options, false, &menu).value(0) + L(", ") + c->text;
    if (auto* c = t->component(L("LblEsercizio")))
        c->text = Year();
    print::ApplicaFormatoValuta(*t);
    // The pipeline and the runner are local, and the runner is given the pipeline's address; both
    // have to live until run() has returned. The finished document is all that leaves the method.
    report::DataSetPipeline rows(L("ppDBPipeline1"), PrintRows);
    report::ReportRunner runner(t);
    runner.setPipeline(&rows);
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

// The cover has a template of its own and needs no rows: just the work date and the year are
// filled in. Without a main data module the date stays blank.
std::shared_ptr<report::Document> TFormStatement::CoverDocument()
{
    const QString file = m_kind == Kind::ContoEconomico ? L("CopContoEconomico.rtm") : m_kind == Kind::ContoPatrimonio ? L("CopContoPatrimonio.rtm")
                                                                                                                    : L("CopProspConc.rtm");
    std::shared_ptr<report::ReportDefinition> t = print::LoadFormTemplate(this, file, QLatin1Char('0'), false);
    if (!t)
        return {};
    return print::RunCover(this, t, QLatin1Char('0'),
                           {{L("ppLblDtaLavoro"), DMMain ? DMMain->WorkDate : QString()}, {L("LlbEsercizioP"), Year()}});
}


// Notes that the last output went to the preview, which StampaCopertina consults later. The flags
// are set before sending, so an attempt counts even if it fails.
bool TFormStatement::Anteprima()
{
    m_lastToPrinter = false;
    m_printed = true;
    return print::SendDocument(this, StatementDocument(), false);
}

bool TFormStatement::Stampa()
{
    // Grid and report read the same data set, so the grid is disabled while the report runs and
    // enabled again whatever the result.
    wwDBGrid2->setEnabled(false);
    m_lastToPrinter = true;
    m_printed = true;
    const bool ok = print::SendDocument(this, StatementDocument(), true);
    wwDBGrid2->setEnabled(true);
    return ok;
}

// After Stampa the cover goes to the printer; a later Anteprima turns it back to the preview.
bool TFormStatement::StampaCopertina()
{
    // the device of the statement's last print; before any, the preview
    return print::SendDocument(this, CoverDocument(), m_printed && m_lastToPrinter);
}

// Exports the accounts grid of TS2, not the print rows. Html and Excel are recognised by name,
// Excel being written in the Slk format, and any other kind gives plain text. Without rows the
// result is an empty string.
QString TFormStatement::Export(const QString& kind)
{
    if (!Accounts->active() || Accounts->isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        return {};
    }
    const table::GridExportKind k = kind == QLatin1String("Html") ? table::GridExportKind::Html
                                    : kind == QLatin1String("Excel") ? table::GridExportKind::Slk
                                                                     : table::GridExportKind::Text;
    return table::ExportGridNamed(AccountsGrid, k);
}

// The reconciliation has two certificates, one for each side: S selects the expenditure one and
// any other value the revenue one.
print::XmlCertificate TFormStatement::Certificate() const
{
    const QString kind = print::GetSiglaTipoEnte(print::PrintOptions());
    const print::EconomicStatement s = m_kind == Kind::ContoEconomico    ? print::EconomicStatement::ContoEconomico
                                       : m_kind == Kind::ContoPatrimonio ? print::EconomicStatement::ContoPatrimonio
                                       : Side() == QLatin1String("S")    ? print::EconomicStatement::ConciliazioneSpese
                                                                         : print::EconomicStatement::ConciliazioneEntrate;
    return print::EconomicCertificate(s, kind);
}

// Common path of preview, save and validation, which differ in the writer's member function passed
// in. The lines come from a server function through a callback that the writer receives. The
// callback holds references to locals of this method, so it must not be kept beyond the call.
bool TFormStatement::certificate(bool (print::TXmlCertificateWriter::*action)(const print::XmlCertificate&, const print::CoverValues&,
                                                                                 const print::TXmlCertificateWriter::Build&))
{
    const QString function = m_kind == Kind::ContoEconomico    ? L("fnVWXMLContoEcon")
                             : m_kind == Kind::ContoPatrimonio ? L("fnVWXMLContoPatr")
                                                               : L("fnVWXMLProspConc");
    // The centre is not among the arguments, in keeping with the XML toolbar being hidden when a
    // centre is chosen.
    const QStringList args = m_kind == Kind::Conciliazione ? QStringList{Year(), Side()} : QStringList{Year()};
    print::TXmlCertificateWriter writer(this, print::PrintOptions());
    return (writer.*action)(Certificate(), print::CertificateCover(m_dm->Session(), Year()),
                            [&] { return print::CertificateViewLines(m_dm->Proc(), m_dm->Session(), function, args); });
}

bool TFormStatement::AnteprimaXml() { return certificate(&print::TXmlCertificateWriter::Anteprima); }
bool TFormStatement::SalvaXml() { return certificate(&print::TXmlCertificateWriter::Salva); }
bool TFormStatement::ValidaXml() { return certificate(&print::TXmlCertificateWriter::Valida); }

} // namespace corvan::economic
