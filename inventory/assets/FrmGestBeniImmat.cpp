/*
 * Lists, shows, enters, changes and deletes intangible assets of three kinds, told apart by an
 * index: 0 securities and shareholdings, 1 debts and credits, 2 deposited goods. That index picks
 * the query, the controls, the record page and the server functions, so the arrays share one
 * order. The tree narrows the list through the query's SQL, then the search panel filters the
 * result. ImpostaModo() changes the mode, taking the row's lock for MODIFICA and giving it up on
 * leaving, and abilita() sets the controls to match. A save checks the card, calls the server,
 * then reads list and card again.
 */
#include "inventory/assets/FrmGestBeniImmat.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/common/RecordTexts.h"
#include "inventory/common/RegisterFrame.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/controls/ScrollPage.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FrmLookUp.h"
#include "creditors/FramCredDeb.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDmImmateriali.h"
#include "inventory/assets/FrmStampaModulo8.h"
#include "inventory/common/InventorySql.h"
#include "movements/DMGestGenerale.h"
#include "values/TextHelpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <limits>
#include <utility>

namespace corvan::inventory {

using creditors::TFramCredDeb;

namespace {

// One dialog for the whole program, shared by the form's instances. Dettaglio() tests it before
// each call, so without it a row can't be entered or changed, and it takes a result of 1 as the
// sign to read the detail rows again.
TFormGestBeniImmat::DetailDialog g_detail;

// Asked for at each use and not stored, so nothing here holds a session of its own.
TCVOraSession* Session() { return sql::MainSession(); }

// By kind: the entity of pkInventImmat, the key, the subjects' caption.
const char* const kEntity[] = { "PITitPartObb", "PIDebCred", "PIBeniDepos" };
// Key column by kind, in the order of kEntity. CaricaRecord() and Conferma() locate rows by it, so
// an entry out of step would search one kind's query by another kind's column.
const char* const kKey[] = { "IDTITPARTOBB", "IDDEBCRED", "IDBENEDEPOS" };
// Marked for the translators here and translated in retranslateUi(), so the captions follow a
// change of language.
const char* const kSubject[] = { QT_TRANSLATE_NOOP("corvan::inventory::TFormGestBeniImmat", "Emittente"),
    QT_TRANSLATE_NOOP("corvan::inventory::TFormGestBeniImmat", "Cred/Deb"),
    QT_TRANSLATE_NOOP("corvan::inventory::TFormGestBeniImmat", "Depositante") };

// Each date that valori() sends goes through here, so the server calls get their dates in one
// form.
QString Date(const controls::TCVDBDateTime* d) { return BlankEmptyDate(d->GetText()); }

} // namespace

// Meant to be called before a detail row is entered or changed. A later call replaces the dialog,
// and an empty function turns it off.
void TFormGestBeniImmat::SetDetailDialog(DetailDialog dialog) { g_detail = std::move(dialog); }

// The data module is made in the initializer list because the builders, run from inside
// buildFrame(), hand its sources to grids and combos.
TFormGestBeniImmat::TFormGestBeniImmat(const QString& caption, const QString& user, const QString& rights, QWidget* parent)
    : TRegister("FormGestBeniImmat", caption, user, rights, parent), m_dm(std::make_unique<TDMImmateriali>(Session()))
{
    buildFrame(tr, "PCImmateriali", { .search = "btnRicerche", .captions = { QT_TR_NOOP("Ricerche"), QT_TR_NOOP("Inserimento"), QT_TR_NOOP("Abbandona") } }, {}, {},
        [this](QStackedWidget* pages) {
            // The list must be built first: it becomes page 0, and the record page of kind k
            // becomes page k + 1, which is how ImpostaModo() finds them. buildRecords() also needs
            // the grids that buildList() makes.
            Pages = pages;
            buildList();
            buildRecords();
        });

    // The subject frames are made by buildRecords(), so they can get their session only after
    // buildFrame() has run the builders.
    for (int k = 0; k < 3; ++k) {
        FramCredDeb[k]->SetSession(Session());
        FramCredDeb[k]->Inizializza(L("T"));
    }
    // The mode is set before the kind, because ImpostaGestione() ends, through ApplicaAlbero() and
    // ApplicaRicerca(), in abilita(), which reads the mode.
    ImpostaModo(ModeViste);
    ImpostaGestione(0);
    // Comes last since it writes on widgets of both builders: the combo rows, the tab titles and
    // the subject captions have no text until now.
    retranslateUi();
}

// The frames are closed before the data module's queries, and a null frame is skipped.
TFormGestBeniImmat::~TFormGestBeniImmat()
{
    for (TFramCredDeb* f : FramCredDeb)
        if (f)
            f->Chiudi();
    m_dm->CloseAll();
}

// Each kind gets a page with its tree on the left and its search panel and grid on the right. The
// grids stay without data here: buildRecords() connects them to their queries.
void TFormGestBeniImmat::buildList()
{
    auto* page = new QWidget(Pages);
    auto* lay = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    row->addWidget(TrCaption(new QLabel(page), QT_TR_NOOP("Gestione Beni Immateriali : "), tr));
    CBGestione = Named(new QComboBox(page), "CBGestione");
    // Three blank rows hold the places, as the row index is the kind. retranslateUi() writes the
    // texts over them, so a change of language keeps the choice.
    CBGestione->addItems({ QString(), QString(), QString() });
    row->addWidget(CBGestione, 1);
    lay->addLayout(row);
    PCRicImmateriali = Named(new QStackedWidget(page), "PCRicImmateriali");
    lay->addWidget(PCRicImmateriali, 1);
    const char* const grids[] = { "DBGridTitPartObb", "DBGridDebCred", "DBGridBeniDepos" };
    const char* const trees[] = { "DBTreeSoggTPO", "DbTreeSoggDC", "DBTreeSoggBD" };
    const char* const all[] = { "BtnViewAllTPO", "BtnViewAllDebCred", "BtnViewAllBeniDepos" };
    const char* const numbers[] = { "EdtProgTPORic", "EdtProgDebCredRic", "EdtProgBeniDeposRic" };
    for (int k = 0; k < 3; ++k) {
        auto* kindPage = new QWidget(PCRicImmateriali);
        auto* kl = new QHBoxLayout(kindPage);
        Trees[k] = Named(new QTreeWidget(kindPage), trees[k]);
        Trees[k]->setHeaderHidden(true);
        if (k < 2)
            kl->addWidget(Trees[k], 1);
        else {
            // deposited goods by depositor or by category and class
            TabsBeniDepos = Named(new QTabWidget(kindPage), "PCBeniDepos");
            DBTreeClassBD = Named(new QTreeWidget(TabsBeniDepos), "DBTreeClassBD");
            DBTreeClassBD->setHeaderHidden(true);
            // addTab() takes Trees[k] over from kindPage. The order of the tabs is a rule: index 0
            // is the tree by depositor and index 1 the one by class, and ImpostaGestione(),
            // ApplicaAlbero() and MostraAlberoBeniDepos() test for 1.
            TabsBeniDepos->addTab(Trees[k], QString());
            TabsBeniDepos->addTab(DBTreeClassBD, QString());
            kl->addWidget(TabsBeniDepos, 1);
            connect(DBTreeClassBD, &QTreeWidget::currentItemChanged, this, [this] { ApplicaAlbero(); });
            // Connected after both tabs are in: the first tab added to an empty QTabWidget becomes
            // current and emits currentChanged, which must not reach the slot while the page is
            // half built.
            connect(TabsBeniDepos, &QTabWidget::currentChanged, this, [this](int tab) { MostraAlberoBeniDepos(tab); });
        }
        auto* right = new QVBoxLayout;
        auto* search = TrCaption(new QGroupBox(kindPage), QT_TR_NOOP(" Ricerca - Inserire il dato da ricercare e premere il tasto \"Applica Ricerca\" "), tr);
        auto* form = new QFormLayout(search);
        EdtProgRic[k] = Named(new controls::TCVEdit(search), numbers[k]);
        EdtProgRic[k]->setMaxLength(9);
        // Digits only, with '_' for a blank place. ApplicaRicerca() still converts the text itself
        // and adds no condition when that fails, as on an empty field.
        EdtProgRic[k]->setInputMask(L("999999999;_"));
        form->addRow(TrCaption(new QLabel(search), QT_TR_NOOP("Progr.Inv."), tr), EdtProgRic[k]);
        // Caption and code of each choice. The empty code of the first adds no condition in
        // ApplicaRicerca().
        const std::vector<std::pair<const char*, const char*>> states = { { QT_TR_NOOP("Tutti"), "" }, { QT_TR_NOOP("Predisposti"), "P" },
            { QT_TR_NOOP("In Inventario"), "I" }, { QT_TR_NOOP("Fuori inventario"), "F" } };
        // Captions and codes are filled side by side, so the position of a choice gives its code.
        // The first choice is preselected, which for these groups means no restriction.
        const auto radio = [&](const char* name, const std::vector<std::pair<const char*, const char*>>& items) {
            auto* r = Named(new controls::TCVRadioGroup(search), name);
            QStringList captions, values;
            for (const auto& [c, v] : items) {
                captions << tr(c);
                values << L(v);
            }
            r->SetItems(captions);
            r->Values = values;
            r->SetItemIndex(0);
            form->addRow(r);
            return r;
        };
        if (k == 0)
            RGStatoRicTPO = radio("RGStatoRicTPO", states);
        if (k == 1) {
            GbStatoDebCred = radio("GbStatoDebCred", states);
            RGDebCredRic = radio("RGDebCredRic", { { QT_TR_NOOP("Tutti"), "T" }, { QT_TR_NOOP("Debiti"), "D" }, { QT_TR_NOOP("Crediti"), "C" } });
        }
        BtnViewAll[k] = TrCaption(Named(new QPushButton(search), all[k]), QT_TR_NOOP("Visualizza tutti"), tr);
        BtnViewAll[k]->setCheckable(true);
        auto* apply = TrCaption(new QPushButton(search), QT_TR_NOOP("Applica Ricerca"), tr);
        // The member keeps the first kind's button alone; those of the other kinds work through
        // their connection below.
        if (k == 0)
            BtnApplicaRicerca = apply;
        form->addRow(BtnViewAll[k], apply);
        right->addWidget(search);
        Grids[k] = Named(new controls::TCVwwDBGrid(kindPage), grids[k]);
        right->addWidget(Grids[k], 1);
        kl->addLayout(right, 3);
        PCRicImmateriali->addWidget(kindPage);
        connect(apply, &QPushButton::clicked, this, [this] { ApplicaRicerca(); });
        // toggled also fires when code calls setChecked(), which is why Inserimento() blocks it.
        // With the button down the trees have no say: they are disabled and ApplicaAlbero() drops
        // their condition. For deposited goods the tab bar is locked too, since a change of tab
        // would fill a tree that is not in use.
        connect(BtnViewAll[k], &QPushButton::toggled, this, [this, k] {
            Trees[k]->setEnabled(!BtnViewAll[k]->isChecked());
            if (k == 2) {
                DBTreeClassBD->setEnabled(!BtnViewAll[k]->isChecked());
                TabsBeniDepos->tabBar()->setEnabled(!BtnViewAll[k]->isChecked());
            }
            ApplicaAlbero();
        });
        connect(Trees[k], &QTreeWidget::currentItemChanged, this, [this] { ApplicaAlbero(); });
        // In the list, Ricerche() loads the current row and opens its card.
        connect(Grids[k], &controls::TCVwwDBGrid::doubleClicked, this, [this] { Ricerche(); });
    }
    Pages->addWidget(page);
    // The kind may change in the list only, as a card's controls and lock belong to one kind. The
    // index test drops the -1 a combo gives when nothing is current.
    connect(CBGestione, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int k) {
        if (m_mode == ModeViste && k >= 0)
            ImpostaGestione(k);
    });
}

// Builds one page per kind, with the rows a kind lacks left out. Object names matter here: the
// look-ups reach a control by its name, so renaming one means changing the strings in buildLinks()
// and cercaClasse() as well.
void TFormGestBeniImmat::buildRecords()
{
    const char* const pages[] = { "TSTitPartObb", "TSDebCred", "TbBeniDepos" };
    const char* const suffix[] = { "TPO", "DebCred", "BeniDepos" };
    for (int k = 0; k < 3; ++k) {
        auto* page = Named(new QWidget(Pages), pages[k]);
        auto* lay = new QVBoxLayout(page);
        auto* group = new QGroupBox(page);
        auto* form = new QFormLayout(group);
        const auto label = [&](const char* text) { return TrCaption(new QLabel(group), text, tr); };
        // Zero digits means no limit on the length.
        const auto edit = [&](const QString& name, int digits) {
            auto* e = Named(new controls::TCVEdit(group), name.toUtf8().constData());
            if (digits)
                e->setMaxLength(digits);
            return e;
        };
        const auto date = [&](const QString& name) { return Named(new controls::TCVDBDateTime(group), name.toUtf8().constData()); };
        // These memos hold multi-language text: the card reads and writes them with GetMLText()
        // and SetMLText(), and controlli() has to look past the marks in it.
        const auto memo = [&](const QString& name) {
            auto* m = Named(new controls::TCVMemo(group), name.toUtf8().constData());
            m->SetMultiLanguage(true);
            m->setMaximumHeight(60);
            return m;
        };
        const QString s = L(suffix[k]);
        if (k == 0) {
            CBTipoBeneTPO = Named(new controls::TCVDBLookupCombo(group), "CBTipoBeneTPO");
            CBTipoBeneTPO->SetLookupTable(m_dm->DSTipiBene);
            CBTipoBeneTPO->SetLookupField(L("IDTIPOBENE"));
            CBTipoBeneTPO->SetSelected({ L("DESTIPOBENE\t40\t") });
            form->addRow(label(QT_TR_NOOP("Tipo Bene")), CBTipoBeneTPO);
        }
        if (k == 1) {
            RGDebCred = Named(new controls::TCVRadioGroup(group), "RGDebCred");
            RGDebCred->SetItems({ tr("Debiti"), tr("Crediti") });
            // In the order of the items above: D for debts, C for credits.
            RGDebCred->Values = { L("D"), L("C") };
            form->addRow(RGDebCred);
            CbNaturaBene = Named(new controls::TCVDBLookupCombo(group), "CbNaturaBene");
            CbNaturaBene->SetLookupTable(m_dm->DSNatBene);
            CbNaturaBene->SetLookupField(L("IDNATBENE"));
            CbNaturaBene->SetSelected({ L("DESTIPOBENE\t40\t"), L("FLDEBCRED\t3\t") });
            form->addRow(label(QT_TR_NOOP("Natura bene")), CbNaturaBene);
            // the subject is one of the nature's side of the register, or of both sides
            connect(CbNaturaBene, &controls::TCVDBLookupCombo::OnChange, this, [this] {
                TCVOraQuery* natures = m_dm->PiNatBene;
                const QString nature = CbNaturaBene->LookupValue().trimmed();
                // With no nature, a closed query or a nature outside the present filter, the
                // subjects keep the filter they had. The frame is tested as well because it is
                // made further down, after this connection.
                if (nature.isEmpty() || !natures->active() || !natures->locate(L("IDNATBENE"), nature.toLongLong()) || !FramCredDeb[1])
                    return;
                // A nature marked D gives "(( FLCREDDEB = 'D' ) OR ( FLCREDDEB = 'E' ))"; one with
                // any other mark gives the same with C.
                const QString side = natures->fieldByName(L("FLDEBCRED"))->asString() == QLatin1String("D") ? L("D") : L("C");
                FramCredDeb[1]->ImpostaFiltro(L("(( FLCREDDEB = '%1' ) OR ( FLCREDDEB = 'E' ))").arg(side));
            });
            // The side chosen narrows the natures on offer. The condition is part of the query's
            // SQL, so it takes effect only when the query is closed and opened again.
            connect(RGDebCred, &controls::TCVRadioGroup::OnChange, this, [this] {
                m_dm->PiNatBene->setFilterSql(L("FLDEBCRED = '") + (RGDebCred->GetValue() == QLatin1String("C") ? L("C") : L("D")) + L("'"));
                m_dm->PiNatBene->close();
                m_dm->PiNatBene->open();
            });
        }
        // Names are the stem and the kind's suffix, such as EdtProgInvTPO for kind 0. Deposited
        // goods break the pattern twice, with EdtProgInventBeniDepos here and BtnProgInvBeniDep
        // for the button, so both are spelled out.
        EdtProgInv[k] = edit(k == 2 ? L("EdtProgInventBeniDepos") : L("EdtProgInv") + s, 9);
        BtnProgInv[k] = Named(new QPushButton(L("..."), group), (k == 2 ? L("BtnProgInvBeniDep") : L("BtnProgInv") + s).toUtf8().constData());
        TrCaption(BtnProgInv[k], QT_TR_NOOP("Calcola N° Progressivo"), tr, CaptionRole::ToolTip);
        auto* number = new QHBoxLayout;
        number->addWidget(EdtProgInv[k]);
        number->addWidget(BtnProgInv[k]);
        form->addRow(label(QT_TR_NOOP("Progr. Inv.")), number);
        connect(BtnProgInv[k], &QPushButton::clicked, this, [this] { CalcolaProgressivo(); });
        MDescr[k] = memo(L("MDescr") + s);
        form->addRow(label(QT_TR_NOOP("Descrizione")), MDescr[k]);
        if (k == 2) {
            MScopo = memo(L("MScopo"));
            form->addRow(label(QT_TR_NOOP("Scopo")), MScopo);
        }
        MNote[k] = memo(L("MNote") + s);
        form->addRow(label(QT_TR_NOOP("Note")), MNote[k]);
        if (k < 2) {
            // Made here but put on the form by buildLinks(), in one row with its link and the two
            // account labels.
            EdtCollConEc[k] = edit(L("EdtCollConEc") + s, 9);
            EdtDtaProv[k] = date(L("EdtDtaProv") + s);
            form->addRow(label(QT_TR_NOOP("Data Provenienza")), EdtDtaProv[k]);
            EdtDtaRilev[k] = date(L("EdtDtaRilev") + s);
            form->addRow(label(QT_TR_NOOP("Data Rilevazione")), EdtDtaRilev[k]);
        }
        if (k == 1) {
            EdtModPagRisc = memo(L("EdtModPagRisc"));
            form->addRow(label(QT_TR_NOOP("Mod.pag.risc.")), EdtModPagRisc);
        }
        if (k == 2) {
            EdtDtaDep = date(L("EdtDtaDep"));
            form->addRow(label(QT_TR_NOOP("Data Deposito")), EdtDtaDep);
            EdtDtaRest = date(L("EdtDtaRest"));
            form->addRow(label(QT_TR_NOOP("Data Restituzione")), EdtDtaRest);
        }
        // Called at this point for two reasons: it uses EdtCollConEc, made above, and its rows are
        // to stand between the dates and the amount.
        buildLinks(k, group, form);
        const char* const amounts[] = { "EdtImportoTPO", "EdtImpDebCred", "EdtImpValDep" };
        EdtImporto[k] = Named(new controls::TCVCurrencyEdit(group), amounts[k]);
        EdtImporto[k]->SetMandatory(true);
        form->addRow(label(k == 0 ? QT_TR_NOOP("Importo originale unitario") : k == 1 ? QT_TR_NOOP("Importo") : QT_TR_NOOP("Valore al deposito")),
            EdtImporto[k]);
        if (k == 0) {
            EdtQuantitaTPO = Named(new QSpinBox(group), "EdtQuantitaTPO");
            // A QSpinBox stops at 99 by default, so a stored quantity of 250 would be cut to 99 on
            // loading and saved that way. The full range shows what is stored, and controlli()
            // refuses a quantity of zero or less.
            EdtQuantitaTPO->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            form->addRow(label(QT_TR_NOOP("Quantita'")), EdtQuantitaTPO);
        }
        if (k == 2) {
            EdtImpValRest = Named(new controls::TCVCurrencyEdit(group), "EdtImpValRest");
            form->addRow(label(QT_TR_NOOP("Valore alla restituzione")), EdtImpValRest);
        }
        const char* const frames[] = { "FramCredDebTitPartObb", "FramCredDebDC", "FramCredDebBeniDepos" };
        FramCredDeb[k] = Named(new TFramCredDeb(group), frames[k]);
        form->addRow(FramCredDeb[k]);
        if (k < 2) {
            EdtDtaCess[k] = date(L("EdtDtaCess") + s);
            form->addRow(label(QT_TR_NOOP("Data Cessazione")), EdtDtaCess[k]);
            EdtCodStato[k] = edit(L("EdtCodStato") + s, 1);
            // The hidden field is the state itself: controlli(), abilita() and valori() read the
            // code from it, while the user sees the label and the box.
            EdtCodStato[k]->hide();
            LblCodStato[k] = Named(new QLabel(group), (L("LblCodStato") + s).toUtf8().constData());
            ChkBenePred[k] = TrCaption(Named(new QCheckBox(group), (L("ChkBenePred") + s).toUtf8().constData()), QT_TR_NOOP("Bene Predisposto "), tr);
            form->addRow(LblCodStato[k], ChkBenePred[k]);
            // clicked answers the user alone, so the setChecked() in mostraStato() does not come
            // back here. Ticking empties the inventory number, as a prepared asset has none, and
            // sets P; unticking sets I. abilita() then opens or closes the number and the
            // provenance date.
            connect(ChkBenePred[k], &QCheckBox::clicked, this, [this, k](bool on) {
                if (m_mode != ModeInserimento && m_mode != ModeModifica)
                    return;
                if (on)
                    EdtProgInv[k]->SetText(QString());
                mostraStato(k, on ? L("P") : L("I"));
                abilita();
            });
        }
        lay->addWidget(group);
        // Only the first two kinds have rows under the asset: the movements of securities and the
        // instalments of a debt or credit.
        if (k < 2) {
            DetailGrid[k] = Named(new controls::TCVwwDBGrid(page), k == 0 ? "DBGridDettTPO" : "DbGridRateDebCred");
            DetailGrid[k]->SetDataSource(k == 0 ? m_dm->DSTitPartObbDett : m_dm->DSDebCredRate);
            lay->addWidget(DetailGrid[k], 1);
            auto* buttons = new QHBoxLayout;
            const char* const names[2][3] = { { "BtnUpdDettTPO", "BtnDelDettTPO", "BtnInsDettTPO" }, { "BtnRateUpd", "BtnRateDel", "BtnRateIns" } };
            BtnDettUpd[k] = TrCaption(Named(new QPushButton(page), names[k][0]), QT_TR_NOOP("Modifica"), tr);
            BtnDettDel[k] = TrCaption(Named(new QPushButton(page), names[k][1]), QT_TR_NOOP("Cancella"), tr);
            BtnDettIns[k] = TrCaption(Named(new QPushButton(page), names[k][2]), QT_TR_NOOP("Inserimento"), tr);
            for (QPushButton* b : { BtnDettUpd[k], BtnDettDel[k], BtnDettIns[k] })
                buttons->addWidget(b);
            buttons->addStretch();
            lay->addLayout(buttons);
            connect(BtnDettIns[k], &QPushButton::clicked, this, [this] { Dettaglio(ModeInserimento); });
            connect(BtnDettUpd[k], &QPushButton::clicked, this, [this] { Dettaglio(ModeModifica); });
            // Not a mode: Dettaglio() takes any action other than the two above as a delete.
            connect(BtnDettDel[k], &QPushButton::clicked, this, [this] { Dettaglio(L("CANCELLA")); });
        } else {
            lay->addStretch(1);
        }
        Pages->addWidget(page);
        controls::ScrollPageContents(page);
    }
    // These grids come from buildList(), which must have run by now.
    Grids[0]->SetDataSource(m_dm->DsTitPartObb);
    Grids[1]->SetDataSource(m_dm->DsDebCred);
    Grids[2]->SetDataSource(m_dm->DsBeniDepos);
    Grids[0]->SetColumns({ L("PROGRINVENT"), L("DESTIPOBENE"), L("DESCRIZIONE"), L("DTARILEV"), L("DTAPROVEN"), L("DTACESSAZ"), L("QTAORI"), L("IMPORIUNIT") });
    Grids[1]->SetColumns({ L("PROGRINVENT"), L("FLDEBCRED"), L("DESCRIZIONE"), L("DTARILEV"), L("DTAPROVEN"), L("DTACESSAZ"), L("IMPORTO") });
    Grids[2]->SetColumns({ L("PROGRINVENT"), L("DESCRIZIONE"), L("DTADEP"), L("IMPVALDEP"), L("IMPVALREST") });
    // The titles are marked under the context corvan::ColumnTitles and not this form's, so they
    // have to be looked up under that one too.
    Grids[0]->SetColumnTitles({ { "PROGRINVENT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Progr.") }, { "DESTIPOBENE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo Bene") }, { "DESCRIZIONE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione") }, { "DTARILEV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Rilev.") }, { "DTAPROVEN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Proven.") }, { "DTACESSAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Dta Cessaz.") }, { "QTAORI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Quantità") }, { "IMPORIUNIT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo Unit.") } });
    Grids[1]->SetColumnTitles({ { "PROGRINVENT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Progr. Invent") }, { "FLDEBCRED", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Deb/Cred") }, { "DESCRIZIONE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione") }, { "DTARILEV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Dta Rilev.") }, { "DTAPROVEN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Dta  Proven.") }, { "DTACESSAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Dta Cessaz.") }, { "IMPORTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo") } });
    Grids[2]->SetColumnTitles({ { "PROGRINVENT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Progr.Inv.") }, { "DESCRIZIONE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione") }, { "DTADEP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Dep.") }, { "IMPVALDEP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Val. Dep.") }, { "IMPVALREST", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Val. Rest.") } });
    DetailGrid[0]->SetColumns({ L("QUANTITA"), L("NOTE"), L("DTAINI"), L("DTAFIN"), L("IMPNOMUNIT") });
    DetailGrid[0]->SetColumnTitles({ { "QUANTITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Quantità") }, { "NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "NOTE") }, { "DTAINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Inizio") }, { "DTAFIN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Fine") }, { "IMPNOMUNIT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo Unitario") } });
    DetailGrid[1]->SetColumns({ L("NUMRATA"), L("DTASCADRATA"), L("FLRISCPAG"), L("IMPQUOTACAPIT"), L("IMPQUOTAINTER") });
    DetailGrid[1]->SetColumnTitles({ { "NUMRATA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero") }, { "DTASCADRATA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Scad.") }, { "FLRISCPAG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Riscosso-Pagato") }, { "IMPQUOTACAPIT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Quota Cap.") }, { "IMPQUOTAINTER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Quota Inter.") } });
}

namespace {

// A caption that opens a look-up, drawn as a link.
QPushButton* LinkLabel(QWidget* parent, const char* name)
{
    auto* b = Named(new QPushButton(parent), name);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // The look of a link belongs to the enabled state, so a link that abilita() turns off reads as
    // a plain caption.
    b->setStyleSheet(L("QPushButton { text-align: left; } QPushButton:enabled { color: red; text-decoration: underline; }"));
    return b;
}

// An ISO date as the forms show it.
QString ShownDate(const QString& iso)
{
    // The first ten characters are the date: "2024-03-05T00:00:00" becomes "05/03/2024". Text that
    // is no ISO date, the empty one included, comes back unchanged.
    const QDate d = QDate::fromString(iso.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(L("dd/MM/yyyy")) : iso;
}

} // namespace

// Adds the rows whose value is a code picked from another register. In each, the code field is the
// only source: whether a look-up, a loaded record or a clear button changes it, its textChanged
// handler rewrites what is shown beside it. No other method needs to fill those labels and memos.
void TFormGestBeniImmat::buildLinks(int k, QWidget* group, QFormLayout* form)
{
    // The control is given by name and its present value read through the form, so the name must
    // match the one set by Named().
    const auto lookUp = [this](const char* control, const char* field, TDataSource* source, const char* direction) {
        table::TPar p;
        p.AddParam(L(control), L(field), table::ReadControlValue(this, L(control)).trimmed(), L(direction));
        table::ShowLookUp(this, p, source, m_caption, m_user);
    };
    if (k < 2) {
        const char* const s = k == 0 ? "TPO" : "DebCred";
        LkCollConEc[k] = TrCaption(LinkLabel(group, (L("LkCollConEc") + L(s)).toUtf8().constData()), QT_TR_NOOP("Coll.Cont.Ec."), tr);
        LMastro[k] = Named(new QLabel(group), (L("LMastro") + L(s)).toUtf8().constData());
        LConto[k] = Named(new QLabel(group), (L("LConto") + L(s)).toUtf8().constData());
        auto* row = new QHBoxLayout;
        row->addWidget(EdtCollConEc[k]);
        row->addWidget(LMastro[k], 1);
        row->addWidget(LConto[k], 1);
        form->addRow(LkCollConEc[k], row);
        // This name is put together at run time, so the connection keeps it as a QString. The
        // bytes made on a click live until lookUp() returns.
        const QString control = EdtCollConEc[k]->objectName();
        connect(LkCollConEc[k], &QPushButton::clicked, this, [=, this] { lookUp(control.toUtf8().constData(), "IDBMCOLLCONTEC", m_dm->DSBMSpecie, "INOUT"); });
        // Both labels are emptied first, so an unknown code, or one typed halfway, never keeps the
        // account of the one before.
        connect(EdtCollConEc[k], &QLineEdit::textChanged, this, [this, k] {
            LMastro[k]->clear();
            LConto[k]->clear();
            const QString code = EdtCollConEc[k]->GetText().trimmed();
            if (!code.isEmpty() && m_dm->PIBMSpecie->active() && m_dm->PIBMSpecie->locate(L("IDBMCOLLCONTEC"), code)) {
                LMastro[k]->setText(Shown(m_dm->PIBMSpecie, "DESMASTRO"));
                LConto[k]->setText(Shown(m_dm->PIBMSpecie, "DESCONTO"));
            }
        });
    }
    // a hidden key picked through its link label and emptied by its clear button, what shows it between them
    struct KeyLink {
        controls::TCVEdit* key;
        QPushButton *link, *clear;
        QHBoxLayout* row;
    };
    const auto keyLink = [&](const char* keyName, const char* linkName, const char* caption, const char* clearName, const char* field,
                             TDataSource* source) {
        const KeyLink l { Named(new controls::TCVEdit(group), keyName), TrCaption(LinkLabel(group, linkName), caption, tr),
            TrCaption(Named(new QPushButton(L("X"), group), clearName), QT_TR_NOOP("Cancella codice associato"), tr, CaptionRole::ToolTip),
            new QHBoxLayout };
        // The user sees the text beside the key, not the key, but the field stays the one that the
        // look-up writes and valori() reads.
        l.key->hide();
        l.row->addWidget(l.key);
        // The connection outlives this call, so it copies lookUp and the name pointers. Those
        // pointers stay valid because the callers pass string literals.
        connect(l.link, &QPushButton::clicked, this, [=] { lookUp(keyName, field, source, "INOUT"); });
        // Emptying the key fires its textChanged, which also blanks the description.
        connect(l.clear, &QPushButton::clicked, this, [key = l.key] { key->SetText(QString()); });
        return l;
    };
    // Fills the given deed's widgets and returns its key field, which the caller keeps in a member
    // of its own.
    const auto deed = [&](Deed& d, const char* keyName, const char* linkName, const char* caption, const char* memoName, const char* clearName) {
        const KeyLink l = keyLink(keyName, linkName, caption, clearName, "IDATTOPROPR", m_dm->DSAttiPr);
        d.key = l.key;
        d.link = l.link;
        d.clear = l.clear;
        d.memo = Named(new controls::TCVMemo(group), memoName);
        d.memo->setReadOnly(true);
        d.memo->setMaximumHeight(40);
        l.row->addWidget(d.memo, 1);
        l.row->addWidget(d.clear);
        form->addRow(d.link, l.row);
        // Copied once the pointers are all set, so the handler holds the widgets themselves and
        // not the parameter d.
        const Deed copy = d;
        connect(d.key, &QLineEdit::textChanged, this, [this, copy] {
            TCVOraQuery* deeds = m_dm->PIAttiPr;
            const QString id = copy.key->GetText().trimmed();
            // The deeds' query may be closed even while its kind is in use, because
            // ImpostaGestione() lets its opening fail. The memo then stays blank and the key is
            // kept.
            if (id.isEmpty() || !deeds->active() || !deeds->locate(L("IDATTOPROPR"), id)) {
                copy.memo->SetMLText(QString());
                return;
            }
            copy.memo->SetMLText(
                DescriviAtto(Field(deeds, "NUMATTOPROPR"), ShownDate(Field(deeds, "DTAATTOPROPR")),
                    Shown(deeds, "DESTIPOATTOPR"), Shown(deeds, "OGGETTO")));
        });
        return d.key;
    };
    if (k == 1)
        EdtIdAttoPrDebCred = deed(AttoDebCred, "EdtIdAttoPrDebCred", "LkAttoPrDebCred", QT_TR_NOOP("Atto Proprietà"), "MAttoProprDebCred", "BtnDelAttoPrDebCred");
    // What follows is for deposited goods alone: category, class, and a deed and a report each for
    // the deposit and the return.
    if (k != 2)
        return;
    // One flag serves both pairs of code and combo below. It refers to a member, so it lives on
    // for the handlers after this call ends.
    bool& syncing = m_syncing;
    // The link, field and combo are references to the form's members, which are filled here.
    const auto code = [&](QPushButton*& link, const char* linkName, const char* caption, controls::TCVEdit*& e, const char* editName,
                          controls::TCVDBLookupCombo*& combo, const char* comboName, TDataSource* source, const char* key, const char* shown) {
        link = TrCaption(LinkLabel(group, linkName), caption, tr);
        e = Named(new controls::TCVEdit(group), editName);
        e->setMaxLength(9);
        e->SetMandatory(true);
        combo = table::Combo(group, comboName, source, key, { L(shown) });
        auto* row = new QHBoxLayout;
        row->addWidget(e);
        row->addWidget(combo, 1);
        form->addRow(link, row);
    };
    code(LkCategoria, "LkCategoria", QT_TR_NOOP("Categoria"), EdtCategoria, "EdtCategoria", EdtLkpCategoria, "EdtLkpCategoria", m_dm->DSCategorie,
        "IDBMCATEGORIA", "DESBMCATEGORIA\t40\tDescrizione");
    code(LkClasse, "LkClasse", QT_TR_NOOP("Classe"), EdtClasse, "EdtClasse", EdtLkpClasse, "EdtLkpClasse", m_dm->DSClassi, "IDBMCLASSE",
        "DESBMCLASSE\t40\tDescrizione");
    // a new category empties the class
    table::MirrorCodeAndCombo(
        this, EdtCategoria, EdtLkpCategoria, syncing, [this] { EdtLkpClasse->SetLookupValue(QString()); });
    table::MirrorCodeAndCombo(this, EdtClasse, EdtLkpClasse, syncing);
    connect(LkCategoria, &QPushButton::clicked, this, [=, this] { lookUp("EdtCategoria", "IDBMCATEGORIA", m_dm->DSCategorie, "OUT"); });
    // The class has a method of its own, since its list depends on the category typed.
    connect(LkClasse, &QPushButton::clicked, this, [this] { cercaClasse(); });
    EdtIdAttoProprDep = deed(AttoDep, "EdtIdAttoProprDep", "LkAttoProprDep", QT_TR_NOOP("Atto Prop.Dep"), "MAttoProprDep", "BtnDelAttoPrDep");
    EdtIdAttoPropRest = deed(AttoRes, "EdtIdAttoPropRest", "LkAttoProprRes", QT_TR_NOOP("Atto Prop.Res"), "MAttoProprRes", "BtnDelAttoRes");
    // Works as deed() does, with three labels in place of the memo.
    const auto report = [&](Report& r, const char* keyName, const char* linkName, const char* caption, const char* clearName) {
        const KeyLink l = keyLink(keyName, linkName, caption, clearName, "IDVERBALE", m_dm->DSVerbali);
        r.key = l.key;
        r.link = l.link;
        r.clear = l.clear;
        r.number = new QLabel(group);
        r.type = new QLabel(group);
        r.date = new QLabel(group);
        l.row->addWidget(r.number);
        l.row->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Tipo"), tr));
        l.row->addWidget(r.type, 1);
        l.row->addWidget(r.date);
        l.row->addWidget(r.clear);
        form->addRow(r.link, l.row);
        // Taken after the labels are made, for the same reason as the deed's copy.
        const Report copy = r;
        connect(r.key, &QLineEdit::textChanged, this, [this, copy] {
            // Emptied before the search, so a report that is not found leaves no trace of the last
            // one.
            for (QLabel* l : { copy.number, copy.type, copy.date })
                l->clear();
            TCVOraQuery* reports = m_dm->PIVerbali;
            const QString id = copy.key->GetText().trimmed();
            if (id.isEmpty() || !reports->active() || !reports->locate(L("IDVERBALE"), id))
                return;
            copy.number->setText(Field(reports, "NUMVERBALE"));
            copy.date->setText(ShownDate(Field(reports, "DTAVERBALE")));
            copy.type->setText(Field(reports, "IDTIPOVERBALE") + L(" ") + Shown(reports, "DESTIPOVERBALE"));
        });
        return r.key;
    };
    EdtIdVerbDep = report(VerbDep, "EdtIdVerbDep", "LkVerbDep", QT_TR_NOOP("Verbale Dep."), "BtnDelVerbDep");
    EdtIdVerbRest = report(VerbRes, "EdtIdVerbRest", "LkVerbRes", QT_TR_NOOP("Verbale Res."), "BtnDelVerbRes");
}

// Opens the look-up of the classes, limited to the category when one is given. The limit is put on
// the same query that feeds the class combo, so it has to be lifted again before the method ends.
void TFormGestBeniImmat::cercaClasse()
{
    TCVOraQuery* classes = m_dm->PIClassi;
    const QString category = EdtCategoria->GetText().trimmed();
    bool number = false;
    // Only the converted number goes into the SQL text: "12" gives cl.IDBMCATEGORIA = 12. An empty
    // or non-numeric category takes the other branch.
    const qint64 id = category.toLongLong(&number);
    table::TPar p;
    if (number) {
        // the classes of the category
        classes->setFilterSql(L("cl.IDBMCATEGORIA = %1").arg(id));
        p.AddParam(L("EdtClasse"), L("IDBMCLASSE"), EdtClasse->GetText().trimmed(), L("OUT"));
    } else {
        // every class: the one chosen also sets its category
        classes->setFilterSql(QString());
        // The category stands before the class because a new category empties the class; written
        // the other way round, the class chosen would be lost.
        p.AddParam(L("EdtLkpCategoria"), L("IDBMCATEGORIA"), QString(), L("OUT"));
        p.AddParam(L("EdtLkpClasse"), L("IDBMCLASSE"), QString(), L("OUT"));
    }
    // The new condition counts only once the query is read again.
    table::RefreshKeepingPosition(classes);
    table::ShowLookUp(this, p, m_dm->DSClassi, m_caption, m_user);
    // the combo of the class lists every class again
    classes->setFilterSql(QString());
    table::RefreshKeepingPosition(classes);
    // The combo's list has just been reloaded, so its choice is set again from the code field.
    EdtLkpClasse->SetLookupValue(EdtClasse->GetText().trimmed());
}

// RetranslateCaptions() covers the widgets registered through TrCaption(); the texts set by hand
// below are those that have no such entry.
void TFormGestBeniImmat::retranslateUi()
{
    RetranslateCaptions(this);
    CBGestione->setItemText(0, tr("Titoli Partecipazioni Obbligazioni"));
    CBGestione->setItemText(1, tr("Debiti e Crediti "));
    CBGestione->setItemText(2, tr("Beni Depositati"));
    for (int k = 0; k < 3; ++k)
        FramCredDeb[k]->LCredDeb->setText(tr(kSubject[k]));
    TabsBeniDepos->setTabText(0, tr("Depositante"));
    TabsBeniDepos->setTabText(1, tr("Classificazione"));
    // This button's text depends on the mode. ImpostaModo() sets it by the same rule, so the two
    // lines must change together.
    BtnRicerche->setText(m_mode == ModeViste ? tr("Visualizza") : tr("Ricerche"));
    StatusBar->Panel(1)->setText(tr("UTENTE :  ") + m_user);
}

// The main query of the current kind, which list, card, lock and save work on.
TCVOraQuery* TFormGestBeniImmat::Main() const
{
    return m_kind == 0 ? m_dm->PiTitPartObb : m_kind == 1 ? m_dm->PiDebCred : m_dm->PiBeniDepos;
}

// Server function names are built from this: for kind 1 a save calls fnPIDebCredIns or
// fnPIDebCredUpd and a delete fnPIDebCredDel.
QString TFormGestBeniImmat::entity() const { return L(kEntity[m_kind]); }
QString TFormGestBeniImmat::key() const { return L(kKey[m_kind]); }
// blocca() and CaricaRecord() take an empty result as no current record and return false.
QString TFormGestBeniImmat::currentKey() const { return Field(Main(), kKey[m_kind]); }

// Changes the kind: closes the queries that only the other kinds use, opens those of this one,
// then fills its tree and runs its list.
void TFormGestBeniImmat::ImpostaGestione(int kind)
{
    m_kind = kind;
    // A query may stand in two rows: PIBMSpecie serves kinds 0 and 1, PIAttiPr kinds 1 and 2.
    const QList<TCVOraQuery*> open[] = {
        { m_dm->PITipiBene, m_dm->PIBMSpecie, m_dm->PiTitPartObb, m_dm->PiTitPartObbDett, m_dm->CICredDebTPO },
        { m_dm->PiNatBene, m_dm->PiDebCredRate, m_dm->PIBMSpecie, m_dm->PIAttiPr, m_dm->PiDebCred, m_dm->CICredDebDC },
        { m_dm->PIAttiPr, m_dm->PICategorie, m_dm->PIClassi, m_dm->PIVerbali, m_dm->PiBeniDepos, m_dm->CICredDebBeniDep },
    };
    // A shared query is left open: going from kind 0 to 1 closes PITipiBene but not PIBMSpecie. A
    // query added to the form has to be entered in the table above, or it is neither opened nor
    // closed here.
    for (int k = 0; k < 3; ++k)
        if (k != kind)
            for (TCVOraQuery* q : open[k])
                if (!open[kind].contains(q))
                    q->close();
    for (TCVOraQuery* q : open[kind])
        if (!q->active()) {
            // For the other queries an error on opening goes on to the caller; the deeds' alone is
            // caught.
            if (q != m_dm->PIAttiPr) {
                q->open();
                continue;
            }
            // the deeds are a register of their own, missing where the real estate is not installed
            try {
                q->open();
            } catch (const EDatabaseError&) {
            }
        }
    // When the call comes from code the combo has to follow, with its signal blocked, as its
    // handler would call this method again.
    if (CBGestione->currentIndex() != kind) {
        const QSignalBlocker block(CBGestione);
        CBGestione->setCurrentIndex(kind);
    }
    PCRicImmateriali->setCurrentIndex(kind);
    fillTree();
    // The class tree is filled only while its tab is in front; otherwise MostraAlberoBeniDepos()
    // fills it when the tab is chosen.
    if (kind == 2 && TabsBeniDepos->currentIndex() == 1)
        fillClassTree();
    // The trees are filled with their signals blocked, so the list has to be run here, once.
    ApplicaAlbero();
}

// Shows one of the two trees of the deposited goods and runs the list on it. It does nothing on a
// card or for another kind.
void TFormGestBeniImmat::MostraAlberoBeniDepos(int tab)
{
    if (m_mode != ModeViste || m_kind != 2)
        return;
    // True when code asks for the tab; on a click the tab has changed already. The signal is
    // blocked so that this method is not entered a second time.
    if (TabsBeniDepos->currentIndex() != tab) {
        const QSignalBlocker block(TabsBeniDepos);
        TabsBeniDepos->setCurrentIndex(tab);
    }
    if (tab == 1)
        fillClassTree();
    else
        fillTree();
    ApplicaAlbero();
}

// Builds two levels, categories with their classes below, both read afresh. ApplicaAlbero() tells
// them apart by whether a node has a parent, so a third level would need a change there.
void TFormGestBeniImmat::fillClassTree()
{
    // Clearing the tree and setting the current node would each run the list through
    // currentItemChanged. The callers run ApplicaAlbero() once when the tree is ready.
    const QSignalBlocker block(DBTreeClassBD);
    DBTreeClassBD->clear();
    TCVOraQuery *categories = m_dm->PICategorie, *classes = m_dm->PIClassi;
    table::RefreshKeepingPosition(categories);
    table::RefreshKeepingPosition(classes);
    QHash<QString, QTreeWidgetItem*> byCategory;
    for (categories->first(); !categories->eof(); categories->next()) {
        auto* item = new QTreeWidgetItem(DBTreeClassBD, { Field(categories, "IDBMCATEGORIA") + L(" ") + Shown(categories, "DESBMCATEGORIA") });
        item->setData(0, Qt::UserRole, Field(categories, "IDBMCATEGORIA"));
        byCategory.insert(Field(categories, "IDBMCATEGORIA"), item);
    }
    // A class whose category is not in the tree gets no node.
    for (classes->first(); !classes->eof(); classes->next())
        if (QTreeWidgetItem* parent = byCategory.value(Field(classes, "IDBMCATEGORIA"))) {
            // The node shows the class's code but stores its key, as the list's condition is on
            // IDBMCLASSE.
            auto* item = new QTreeWidgetItem(parent, { Field(classes, "CODBMCLASSE") + L(" ") + Shown(classes, "DESBMCLASSE") });
            item->setData(0, Qt::UserRole, Field(classes, "IDBMCLASSE"));
        }
    // Without a current node ApplicaAlbero() would set no condition and list the assets of every
    // class.
    if (DBTreeClassBD->topLevelItemCount() > 0)
        DBTreeClassBD->setCurrentItem(DBTreeClassBD->topLevelItem(0));
}

// Fills the current kind's tree with its subjects and goes back to the first of them. Conferma()
// and Cancella() call it too, since a save or a delete can add or remove a subject.
void TFormGestBeniImmat::fillTree()
{
    QTreeWidget* tree = Trees[m_kind];
    const QSignalBlocker block(tree);
    tree->clear();
    TCVOraQuery* subjects = m_kind == 0 ? m_dm->CICredDebTPO : m_kind == 1 ? m_dm->CICredDebDC : m_dm->CICredDebBeniDep;
    table::RefreshKeepingPosition(subjects);
    for (subjects->first(); !subjects->eof(); subjects->next()) {
        auto* item = new QTreeWidgetItem(tree, { Field(subjects, "IDCREDDEB") + L(" ") + Field(subjects, "DENOMINAZIONE") });
        item->setData(0, Qt::UserRole, Field(subjects, "IDCREDDEB"));
    }
    if (tree->topLevelItemCount() > 0)
        tree->setCurrentItem(tree->topLevelItem(0));
}

// Puts the tree's node into the query's SQL, which means running it again, and then lays the
// search panel's filter over the result. With "Visualizza tutti" down, or no current node, the
// condition is empty and the whole kind is read.
void TFormGestBeniImmat::ApplicaAlbero()
{
    TCVOraQuery* q = Main();
    QString condition;
    const bool byClass = m_kind == 2 && TabsBeniDepos->currentIndex() == 1;
    if (!BtnViewAll[m_kind]->isChecked())
        if (QTreeWidgetItem* item = (byClass ? DBTreeClassBD : Trees[m_kind])->currentItem()) {
            bool number = false;
            const qint64 id = item->data(0, Qt::UserRole).toString().toLongLong(&number);
            // Subject 250 gives "IDCREDDEB = 250"; on the class tab, category 3 gives
            // "IDBMCATEGORIA = 3" and class 17 under it "IDBMCLASSE = 17".
            const char* column = !byClass ? "IDCREDDEB" : item->parent() ? "IDBMCLASSE" : "IDBMCATEGORIA";
            if (number)
                condition = L("%1 = %2").arg(L(column)).arg(id);
        }
    q->setFilterSql(condition);
    q->close();
    q->open();
    ApplicaRicerca();
}

// Rebuilds the filter from scratch out of the panel's fields, without running the query again.
void TFormGestBeniImmat::ApplicaRicerca()
{
    // the values are checked here: a number of digits and the codes of the radio groups
    QStringList parts;
    bool number = false;
    const qint64 progr = EdtProgRic[m_kind]->GetText().trimmed().toLongLong(&number);
    if (number)
        parts << L("PROGRINVENT = %1").arg(progr);
    // Only the three known codes pass; the empty one of the first choice adds nothing.
    const auto state = [&](controls::TCVRadioGroup* r) {
        const QString v = r->GetValue();
        if (v == QLatin1String("P") || v == QLatin1String("I") || v == QLatin1String("F"))
            parts << L("CODSTATO = '%1'").arg(v);
    };
    if (m_kind == 0)
        state(RGStatoRicTPO);
    if (m_kind == 1) {
        // The code T, for both sides, adds no condition.
        const QString side = RGDebCredRic->GetValue();
        if (side == QLatin1String("D") || side == QLatin1String("C"))
            parts << L("FLDEBCRED = '%1'").arg(side);
        state(GbStatoDebCred);
    }
    TCVOraQuery* q = Main();
    // For kind 0, number 12 and state P give "PROGRINVENT = 12 and CODSTATO = 'P'". With no parts
    // the filter is switched off.
    q->setFilter(parts.join(L(" and ")));
    q->setFiltered(!parts.isEmpty());
    // The current row may now be another, and abilita() reads from it.
    abilita();
}

// Fixes the server package. The arguments work both ways: an entry passed as "?" holds the
// server's answer afterwards, which is how Conferma() gets the new key.
bool TFormGestBeniImmat::call(const char* function, QStringList& args) { return TRegisterForm::call("pkInventImmat", function, args); }

// Asks for the lock on the current row, sending the TMSLOCK read with it. With no row it returns
// false and ImpostaModo() refuses MODIFICA.
bool TFormGestBeniImmat::blocca()
{
    const QString id = currentKey();
    if (id.isEmpty())
        return false;
    return bloccaRiga("pkInventImmat", entity(), id, Field(Main(), "TMSLOCK"));
}

// The one place where the mode changes. On false the mode, the page and the controls stay as they
// were.
bool TFormGestBeniImmat::ImpostaModo(const QString& mode)
{
    // Giving the lock up here spares the callers: Abbandona(), Ricerche() and Dettaglio() just ask
    // for another mode.
    if (m_mode == ModeModifica && mode != ModeModifica)
        rilascia();
    if (mode == ModeInserimento && !m_rights.insert)
        return false;
    // The right to delete is enough, because Cancella() works from MODIFICA. blocca() stands last
    // so that no lock is asked for without the rights.
    if (mode == ModeModifica && (!(m_rights.modify || m_rights.del) || !blocca()))
        return false;
    m_mode = mode;
    // A new asset has no rows under it until it is saved, so the detail query is closed for an
    // insert and opened again by the next mode. Deposited goods have none.
    TCVOraQuery* detail = m_kind == 0 ? m_dm->PiTitPartObbDett : m_kind == 1 ? m_dm->PiDebCredRate : nullptr;
    if (detail) {
        if (mode == ModeInserimento)
            detail->close();
        else if (!detail->active())
            detail->open();
    }
    // Page 0 is the list and the record pages follow in the order of the kinds.
    Pages->setCurrentIndex(mode == ModeViste ? 0 : m_kind + 1);
    StatusBar->Panel(2)->setText(mode);
    BtnRicerche->setText(mode == ModeViste ? tr("Visualizza") : tr("Ricerche"));
    abilita();
    return true;
}

// Sets the controls from the mode, the stored state and the state on the card. It has to run again
// whenever one of these changes, which is why loading, emptying and the box of prepared assets all
// end in it.
void TFormGestBeniImmat::abilita()
{
    const bool editing = m_mode == ModeInserimento || m_mode == ModeModifica;
    abilitaComandi();
    abilitaNavigazione();
    CBGestione->setEnabled(m_mode == ModeViste);
    const int k = m_kind;
    if (k < 2) {
        // During an insert the current row is some other asset, so its state must not count.
        const QString state = m_mode == ModeInserimento ? QString() : Field(Main(), "CODSTATO");
        // Two sources on purpose: whether the asset is out comes from the stored row, whether it
        // is prepared from the card, where the box changes it before any save.
        const bool out = state == QLatin1String("F"), prepared = EdtCodStato[k]->GetText() == QLatin1String("P");
        for (QWidget* w : std::initializer_list<QWidget*> { MDescr[k], MNote[k], FramCredDeb[k], EdtImporto[k], EdtCollConEc[k], LkCollConEc[k],
                 EdtDtaRilev[k] })
            w->setEnabled(editing && !out);
        // A prepared asset has no inventory number and no provenance date yet; controlli() asks
        // for neither in that state.
        for (QWidget* w : std::initializer_list<QWidget*> { EdtProgInv[k], BtnProgInv[k], EdtDtaProv[k] })
            w->setEnabled(editing && !out && !prepared);
        // Open during a change only, as valori() sends no cessation date for a new asset. Unlike
        // the other fields it stays open on an asset out of the inventory.
        EdtDtaCess[k]->setEnabled(m_mode == ModeModifica && !prepared);
        // During a change the box is open only while the stored row has no number: an asset once
        // numbered can't go back to being prepared.
        ChkBenePred[k]->setEnabled((m_mode == ModeInserimento && !out) ||
                                   (m_mode == ModeModifica && !out && Field(Main(), "PROGRINVENT").isEmpty()));
        if (k == 0) {
            CBTipoBeneTPO->setEnabled(editing && !out);
            EdtQuantitaTPO->setEnabled(editing && !out);
        } else {
            RGDebCred->setEnabled(editing && !out);
            CbNaturaBene->setEnabled(editing && !out);
            EdtModPagRisc->setEnabled(editing && !out);
            AttoDebCred.link->setEnabled(editing && !out);
        }
        // Open while viewing as well: Dettaglio() takes the record's lock itself when it needs to.
        const bool details = m_mode == ModeRicerca || m_mode == ModeModifica;
        for (QPushButton* b : { BtnDettIns[k], BtnDettUpd[k], BtnDettDel[k] })
            b->setEnabled(details);
    } else {
        // Deposited goods have no state code, so the mode alone decides.
        for (QWidget* w : std::initializer_list<QWidget*> { EdtProgInv[2], BtnProgInv[2], MDescr[2], MScopo, MNote[2], EdtCategoria, EdtClasse,
                 EdtLkpCategoria, EdtLkpClasse, FramCredDeb[2], EdtDtaDep, EdtDtaRest, EdtImporto[2], EdtImpValRest, AttoDep.link, AttoRes.link,
                 VerbDep.link, VerbRes.link })
            w->setEnabled(editing);
    }
}

// Keeps the three signs of the state together: the hidden code, the coloured label and the box.
// Change the state through here, or the code sent by the save may differ from what the user sees.
void TFormGestBeniImmat::mostraStato(int k, const QString& code)
{
    EdtCodStato[k]->SetText(code);
    const QString text = TDMInventario::StateText(code);
    // Code A is the one state whose text is not shown.
    LblCodStato[k]->setText(code == QLatin1String("A") ? QString() : text);
    const char* colour = code == QLatin1String("P") ? "green" : code == QLatin1String("I") ? "navy" : code == QLatin1String("F") ? "maroon" : "";
    LblCodStato[k]->setStyleSheet(*colour ? L("color: %1").arg(L(colour)) : QString());
    // Any other code leaves the box as it was.
    if (code == QLatin1String("P") || code == QLatin1String("I") || code == QLatin1String("F"))
        ChkBenePred[k]->setChecked(code == QLatin1String("P"));
}

// Fills the card from a row of the current kind, and returns false with the card untouched when
// there is no such row.
bool TFormGestBeniImmat::CaricaRecord()
{
    TCVOraQuery* q = Main();
    // After an insert the row wanted is the one whose key the server returned, so Conferma() has
    // to call this before it leaves INSERIMENTO.
    const QString wanted = m_mode == ModeInserimento ? m_inserted[m_kind] : currentKey();
    if (wanted.isEmpty() || !q->locate(key(), wanted))
        return false;
    const int k = m_kind;
    EdtProgInv[k]->SetText(Field(q, "PROGRINVENT"));
    MDescr[k]->SetMLText(Field(q, "DESCRIZIONE"));
    MNote[k]->SetMLText(Field(q, "NOTE"));
    // Setting the code and calling the frame's change step go together, here and in svuota().
    FramCredDeb[k]->EdtIdCredDeb->SetText(Field(q, "IDCREDDEB"));
    FramCredDeb[k]->EdtIdCredDebChange();
    EdtImporto[k]->SetAmount(AmountOf(q, k == 0 ? "IMPORIUNIT" : k == 1 ? "IMPORTO" : "IMPVALDEP"));
    if (k < 2) {
        if (k == 1) {
            // The side goes before the nature, as the natures on offer are those of the side. A
            // side other than C is shown as D.
            RGDebCred->SetValue(Field(q, "FLDEBCRED") == QLatin1String("C") ? L("C") : L("D"));
            CbNaturaBene->SetLookupValue(Field(q, "IDNATBENE"));
            EdtModPagRisc->SetMLText(Field(q, "MODPAGRISC"));
            EdtIdAttoPrDebCred->SetText(Field(q, "IDATTOPROPR"));
        } else {
            CBTipoBeneTPO->SetLookupValue(Field(q, "IDTIPOBENE"));
            EdtQuantitaTPO->setValue(Field(q, "QTAORI").toInt());
        }
        EdtCollConEc[k]->SetText(Field(q, "IDBMCOLLCONTEC"));
        EdtDtaProv[k]->SetText(Shown(q, "DTAPROVEN"));
        EdtDtaRilev[k]->SetText(Shown(q, "DTARILEV"));
        EdtDtaCess[k]->SetText(Shown(q, "DTACESSAZ"));
        mostraStato(k, Field(q, "CODSTATO"));
    } else {
        MScopo->SetMLText(Field(q, "SCOPO"));
        // Category first: a change of category empties the class, so in the reverse order the
        // class just loaded would be wiped.
        EdtCategoria->SetText(Field(q, "IDBMCATEGORIA"));
        EdtClasse->SetText(Field(q, "IDBMCLASSE"));
        EdtDtaDep->SetText(Shown(q, "DTADEP"));
        EdtDtaRest->SetText(Shown(q, "DTAREST"));
        // a good not yet given back has no value of its return
        if (Field(q, "IMPVALREST").isEmpty())
            EdtImpValRest->SetText(QString());
        else
            EdtImpValRest->SetAmount(AmountOf(q, "IMPVALREST"));
        // Setting the keys is enough; their handlers write the descriptions of the deeds and
        // reports.
        EdtIdAttoProprDep->SetText(Field(q, "IDATTOPROPRDEP"));
        EdtIdAttoPropRest->SetText(Field(q, "IDATTOPROPRREST"));
        EdtIdVerbDep->SetText(Field(q, "IDVERBALEDEP"));
        EdtIdVerbRest->SetText(Field(q, "IDVERBALEREST"));
    }
    // Needed at the end, as the state code read by abilita() has only now been loaded.
    abilita();
    return true;
}

// Empties the current kind's card for a new asset. Like CaricaRecord() it has to name each field,
// so a field added to the card belongs in both, or it carries the last asset's value into the new
// one.
void TFormGestBeniImmat::svuota()
{
    const int k = m_kind;
    EdtProgInv[k]->SetText(QString());
    MDescr[k]->SetMLText(QString());
    MNote[k]->SetMLText(QString());
    FramCredDeb[k]->EdtIdCredDeb->SetText(QString());
    FramCredDeb[k]->EdtIdCredDebChange();
    EdtImporto[k]->SetText(QString());
    if (k < 2) {
        if (k == 0) {
            CBTipoBeneTPO->SetLookupValue(QString());
            EdtQuantitaTPO->setValue(0);
        } else {
            // A new entry starts on the debts' side.
            RGDebCred->SetValue(L("D"));
            CbNaturaBene->SetLookupValue(QString());
            EdtModPagRisc->SetMLText(QString());
            EdtIdAttoPrDebCred->SetText(QString());
        }
        EdtCollConEc[k]->SetText(QString());
        for (controls::TCVDBDateTime* d : { EdtDtaProv[k], EdtDtaRilev[k], EdtDtaCess[k] })
            d->SetText(QString());
        // A new asset starts in the inventory, so controlli() asks for its number and provenance
        // date unless the box is ticked.
        mostraStato(k, L("I"));
        ChkBenePred[k]->setChecked(false);
    } else {
        MScopo->SetMLText(QString());
        // Emptying these keys also blanks the descriptions beside them.
        for (controls::TCVEdit* e : { EdtCategoria, EdtClasse, EdtIdAttoProprDep, EdtIdAttoPropRest, EdtIdVerbDep, EdtIdVerbRest })
            e->SetText(QString());
        EdtDtaDep->SetText(QString());
        EdtDtaRest->SetText(QString());
        EdtImpValRest->SetText(QString());
    }
    // ImpostaModo() ran abilita() while the last card's state was still there. Had that asset been
    // prepared, the number and the provenance date would stay closed without this second run.
    abilita();
}

// Works both ways: from a card back to the list, giving up a lock on the way, and from the list to
// the current row's card. With no row the list stays.
void TFormGestBeniImmat::Ricerche()
{
    if (m_mode != ModeViste) {
        ImpostaModo(ModeViste);
        return;
    }
    if (CaricaRecord())
        ImpostaModo(ModeRicerca);
}

// Lifts the tree's condition, the number and the state before the entry, since Conferma() looks
// for the new row in this same list.
void TFormGestBeniImmat::Inserimento()
{
    // Blocked so that pressing the button below does not run the list by itself; the tree is
    // disabled by hand and the list run once.
    const QSignalBlocker block(BtnViewAll[m_kind]);
    EdtProgRic[m_kind]->SetText(QString());
    if (m_kind == 0)
        RGStatoRicTPO->SetItemIndex(0);
    if (m_kind == 1)
        GbStatoDebCred->SetItemIndex(0);
    BtnViewAll[m_kind]->setChecked(true);
    Trees[m_kind]->setEnabled(false);
    ApplicaAlbero();
    // The card is emptied only when the mode was granted, so a refusal leaves its contents alone.
    if (ImpostaModo(ModeInserimento))
        svuota();
}

void TFormGestBeniImmat::Modifica()
{
    // The card is filled from the same row whose TMSLOCK blocca() then sends. When the lock is
    // refused the mode stays as it was.
    if (CaricaRecord())
        ImpostaModo(ModeModifica);
}

void TFormGestBeniImmat::Cancella()
{
    // A delete works on a locked record, and m_locked is the key it sends.
    if (m_mode != ModeModifica)
        return;
    if (ShowMsgDlg(m_caption, tr("Sei sicuro di voler cancellare il bene con tutte le informazioni ad esso collegate?"), IconDel, BtnSi | BtnNo) ==
        ResultYes) {
        QStringList args { m_locked, GetSessionCode() };
        // When the server refuses, m_locked keeps its value and the change of mode below releases
        // the lock.
        if (call(("fn" + entity() + L("Del")).toUtf8().constData(), args))
            m_locked.clear(); // the delete ended the lock
        table::RefreshKeepingPosition(Main());
        fillTree();
        // With no row left there is no card to show, so the form goes back to the list.
        if (Main()->isEmpty()) {
            ImpostaModo(ModeViste);
            return;
        }
        // Shows the row on which the refresh has left the query.
        CaricaRecord();
    }
    // Reached whatever the answer: saying no to the delete ends the change as well.
    ImpostaModo(ModeRicerca);
}

void TFormGestBeniImmat::Abbandona()
{
    if (ShowMsgDlg(m_caption, tr("Sicuro di voler abbandonare?"), IconWarning, BtnSi | BtnNo) != ResultYes)
        return;
    if (m_mode == ModeModifica) {
        // Puts the stored values back over what was typed, then the change of mode releases the
        // lock.
        CaricaRecord();
        ImpostaModo(ModeRicerca);
    } else if (m_mode == ModeInserimento) {
        table::RefreshKeepingPosition(Main());
        ImpostaModo(ModeViste);
    }
}

// Checks what each kind requires before any call to the server, and gives one message whichever
// field fails.
bool TFormGestBeniImmat::controlli()
{
    const int k = m_kind;
    // The U+2021 marks of a multi-language text are taken out first, so a description made of them
    // and blanks alone counts as empty.
    bool ok = !MDescr[k]->GetMLText().remove(QChar(0x2021)).trimmed().isEmpty() && !FramCredDeb[k]->EdtIdCredDeb->GetText().trimmed().isEmpty() &&
              EdtImporto[k]->GetValue4() > 0;
    // An asset in the inventory needs its number and provenance date; a prepared one, state P,
    // gets them later.
    if (k < 2 && EdtCodStato[k]->GetText() != QLatin1String("P"))
        ok = ok && !EdtProgInv[k]->GetText().trimmed().isEmpty() && !EdtDtaProv[k]->IsEmpty();
    if (k == 0)
        ok = ok && !CBTipoBeneTPO->LookupValue().trimmed().isEmpty() && EdtQuantitaTPO->value() > 0;
    if (k == 1)
        ok = ok && !CbNaturaBene->LookupValue().trimmed().isEmpty();
    if (k == 2)
        ok = ok && !EdtClasse->GetText().trimmed().isEmpty() && !EdtDtaDep->IsEmpty();
    if (!ok)
        ShowMsgDlg(m_caption, tr("Dati obbligatori non inseriti o errati."), IconWarning, BtnOk);
    return ok;
}

// The card's values in the order of the server's parameters: 12 for kind 0, 18 for kind 1 and 14
// for kind 2. They are matched by position, so a value added, dropped or moved here has to agree
// with the insert and the update function alike.
QStringList TFormGestBeniImmat::valori() const
{
    const int k = m_kind;
    const QString number = EdtProgInv[k]->GetText().trimmed(), subject = FramCredDeb[k]->EdtIdCredDeb->GetText();
    const QString description = MDescr[k]->GetMLText().trimmed(), notes = MNote[k]->GetMLText().trimmed();
    // A new asset can't have ended yet, so its cessation date goes out empty.
    const bool insert = m_mode == ModeInserimento;
    if (k == 0)
        return { CBTipoBeneTPO->LookupValue().trimmed(), number, EdtCodStato[0]->GetText(), subject, Date(EdtDtaProv[0]), Date(EdtDtaRilev[0]),
            insert ? QString() : Date(EdtDtaCess[0]), QString::number(EdtQuantitaTPO->value()), EdtImporto[0]->GetText(),
            EdtCollConEc[0]->GetText().trimmed(), description, notes };
    if (k == 1)
        // the links to real estate are sent empty: the server keeps what it holds
        return { CbNaturaBene->LookupValue().trimmed(), number, EdtCodStato[1]->GetText(), EdtIdAttoPrDebCred->GetText().trimmed(), subject,
            Date(EdtDtaProv[1]), Date(EdtDtaRilev[1]), insert ? QString() : Date(EdtDtaCess[1]), EdtImporto[1]->GetText(), description,
            EdtModPagRisc->GetMLText().trimmed(), notes, EdtCollConEc[1]->GetText().trimmed(), QString(), QString(), QString(), QString(), QString() };
    return { EdtClasse->GetText().trimmed(), number, subject, Date(EdtDtaDep), EdtIdVerbDep->GetText().trimmed(), EdtIdAttoProprDep->GetText().trimmed(),
        EdtImporto[2]->GetText(), Date(EdtDtaRest), EdtIdVerbRest->GetText().trimmed(), EdtIdAttoPropRest->GetText().trimmed(), EdtImpValRest->GetText(),
        description, MScopo->GetMLText().trimmed(), notes };
}

// Saves the card. After the checks it calls the insert or update function of the kind, reads list
// and tree again and shows the saved record in RICERCA.
bool TFormGestBeniImmat::Conferma()
{
    if ((m_mode != ModeInserimento && m_mode != ModeModifica) || !controlli())
        return false;
    QStringList args = valori();
    const bool insert = m_mode == ModeInserimento;
    // Both calls carry two values beyond those of valori(): an insert ends with the session and a
    // "?" for the new key, an update starts with the locked key and ends with the session. For
    // kind 0 that makes 14 either way.
    if (insert)
        args << GetSessionCode() << L("?");
    else
        args = QStringList { m_locked } + args + QStringList { GetSessionCode() };
    // a refused save keeps what was typed, the mode and the lock
    if (!call(("fn" + entity() + (insert ? L("Ins") : L("Upd"))).toUtf8().constData(), args))
        return false;
    // The server's answer has replaced the "?", so the last argument is now the new asset's key.
    if (insert)
        m_inserted[m_kind] = args.constLast();
    else
        m_locked.clear(); // the update ended the lock
    // Refreshed before the search, as the new row is not in the list until then.
    table::RefreshKeepingPosition(Main());
    fillTree();
    if (insert)
        Main()->locate(key(), m_inserted[m_kind]);
    // Has to come before the change of mode: while the mode is still INSERIMENTO it loads the row
    // by the key just returned.
    CaricaRecord();
    ImpostaModo(ModeRicerca);
    return true;
}

// Only proposes a number in the field; the user can still change it, and it goes to the server
// with the save.
void TFormGestBeniImmat::CalcolaProgressivo() { EdtProgInv[m_kind]->SetText(m_dm->ProssimoProgressivo(m_kind)); }

// Enters, changes or deletes a row under the asset. The asset's own lock is needed for each, so
// from RICERCA it is taken first; when it is refused no row is touched.
void TFormGestBeniImmat::Dettaglio(const QString& action)
{
    if (m_kind > 1 || (m_mode != ModeRicerca && m_mode != ModeModifica))
        return;
    TCVOraQuery* detail = m_kind == 0 ? m_dm->PiTitPartObbDett : m_dm->PiDebCredRate;
    // A change or a delete needs a current row; an insert does not.
    if (action != ModeInserimento && (!detail->active() || detail->isEmpty()))
        return;
    const QString master = currentKey();
    if (m_mode == ModeModifica || ImpostaModo(ModeModifica)) {
        // With the asset's key this column identifies the row: the movement's number for
        // securities, the instalment's number for debts and credits.
        const char* rowKey = m_kind == 0 ? "PROGRDETT" : "NUMRATA";
        const QByteArray entityName = m_kind == 0 ? "PITitPartObbDett" : "PIDebCredRate";
        // Locks the current row under its parent, for instance through fnPIDebCredRateRLkDph. The
        // row is read when this runs, so the query must not move between the lock and the action.
        const auto lockRow = [&] {
            QStringList args { master, Field(detail, rowKey), GetSessionCode(), Field(detail, "TMSLOCK"), L("?") };
            return call(("fn" + entityName + "RLkDph").constData(), args);
        };
        if (action == ModeInserimento) {
            // A new row has nothing to lock but its parent.
            if (g_detail && g_detail(m_kind, ModeInserimento, master) == 1)
                table::RefreshKeepingPosition(detail);
        } else if (action == ModeModifica) {
            if (lockRow() && g_detail && g_detail(m_kind, ModeModifica, master) == 1)
                table::RefreshKeepingPosition(detail);
        } else if (lockRow()) {
            // The question comes after the lock, so the user is asked only about a row that can be
            // deleted.
            if (ShowMsgDlg(tr("Gestione Spese"), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) == ResultYes) {
                QStringList args { master, Field(detail, rowKey), GetSessionCode() };
                if (call(("fn" + entityName + "Del").constData(), args))
                    table::RefreshKeepingPosition(detail);
            } else {
                // Answering no gives back the row lock taken above.
                QStringList args { master, Field(detail, rowKey), GetSessionCode() };
                call(("fn" + entityName + "Rls").constData(), args);
            }
        }
    }
    // a detail action ends in RICERCA, which releases the record
    ImpostaModo(ModeRicerca);
}

bool TFormGestBeniImmat::chiediAbbandono()
{
    // Only asks: leaving the card is up to the caller.
    return ShowMsgDlg(m_caption, tr("Sicuro di voler abbandonare?"), IconWarning, BtnSi | BtnNo) == ResultYes;
}

// Has to run before the menu is used, as it ties the command's name to the function that opens the
// form. The name must stay equal to the one the menu sends.
void RegisterIntangibleAssetsForms()
{
    RegisterMenuForm("TFormGestBeniImmat.ShowForm", &TFormGestBeniImmat::ShowForm);
    RegisterModulo8Form();
}

} // namespace corvan::inventory
