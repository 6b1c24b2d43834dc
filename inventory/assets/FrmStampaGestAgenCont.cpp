/*
 * Holds two print dialogs for inventory goods. The first sends a year, a kind of intangible goods
 * and a number range to a stored function, opens the resulting view and feeds it to a report
 * template. The second leaves that route: its own button handlers call Schede, which selects
 * movable assets by the criteria, has a card rendered for each and joins the cards into one
 * document to preview or print. In the second dialog the category governs the class list, so the
 * class can be chosen only after a category.
 */
#include "inventory/assets/FrmStampaGestAgenCont.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/FormTable.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMStampeInv.h"
#include "inventory/assets/SchedaBeneMobile.h"
#include "inventory/common/InventorySql.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"
#include "platform/report/Render.h"
#include "platform/report/ReportPreview.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::inventory {

using controls::TCVDBLookupCombo;
using sql::L;

namespace {

// The kinds of intangible goods the account offers, with the type each stands for.
const std::pair<const char*, const char*> kKinds[] = { { "", "" }, { QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaGestAgenCont", "Titoli"), "7" },
    { QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaGestAgenCont", "Partecipazioni"), "8" },
    { QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaGestAgenCont", "Obbligazioni"), "9" },
    { QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaGestAgenCont", "Diritti"), "10" } };

// A document's pages after another's: fonts and numberings of each part kept apart.
void Append(report::Document& into, const report::Document& part)
{
    // The counts are taken before the inserts, since they are the offsets for the added part. With
    // 3 fonts and 2 scopes already in place, font 0 of the new part becomes 3 and its scope 1
    // becomes 3. Read after the inserts, they would point past the right entries.
    const int fonts = int(into.fonts.size()), scopes = int(into.scopePages.size());
    into.fonts.insert(into.fonts.end(), part.fonts.begin(), part.fonts.end());
    into.scopePages.insert(into.scopePages.end(), part.scopePages.begin(), part.scopePages.end());
    // Each page is a copy, because the part is const and its indexes have to be shifted; the
    // shifted copy is then moved in.
    for (report::Page p : part.pages) {
        p.scope += scopes;
        for (report::DrawItem& it : p.items)
            it.font += fonts;
        into.pages.push_back(std::move(p));
    }
}

} // namespace

// --- the agent's account

TFormStampaGestAgenCont::TFormStampaGestAgenCont(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : print::TPrintForm("FormStampaGestAgenCont", true, session, proc, L("pkInventStampe"), parent)
{
    UseTr(&TFormStampaGestAgenCont::tr);
    HeadingLabel = L("LabelComune");
    TDataSource* numbers = nullptr;
    // This list serves twice: as the source of the two number edits, and as the table searched for
    // the description shown beside each number. Goods with a null CODSTATO are left out too, as
    // SQL does not count that comparison as true.
    QProgressivi = sql::Make(this, session, "QProgressivi",
        L("SELECT t.PROGRINVENT AS ID, t.PROGRINVENT, t.IDTITPARTOBB, ") + sql::Joined(L("t"), L("DESCRIZIONE"), L("DESCR")) +
            L(", t.CODSTATO FROM PITITPARTOBB t") + sql::Separator() +
            L(" WHERE t.CODSTATO <> 'F' AND t.PROGRINVENT IS NOT NULL ORDER BY t.PROGRINVENT"),
        &numbers, { L("DESCR") }, "ID", "DSProgressivi");
    Query = new TCVOraTable(session, QString(), this);
    Query->setObjectName(L("Query"));
    QGridLayout* kind = AddBox(QT_TR_NOOP(" Tipo Beni Immateriali "), "GBTipoBenImm");
    CBTipoBenImm = new QComboBox(kind->parentWidget());
    CBTipoBenImm->setObjectName(L("CBTipoBenImm"));
    // The loop only creates one blank entry per kind, so that combo positions match kKinds;
    // retranslateUi puts in the captions.
    for ([[maybe_unused]] const auto& k : kKinds)
        CBTipoBenImm->addItem(QString());
    kind->addWidget(CBTipoBenImm, 0, 0);
    kind->setColumnStretch(1, 1);
    QGridLayout* range = AddBox(QT_TR_NOOP(" Progressivo Inventario "), "GBProgressivo");
    for (auto [row, label, caption, number, description, numberEdit, descriptionEdit] :
        { std::tuple { 0, "LblDa", QT_TR_NOOP("Da"), "EdtProgInvDa", "EdtDesProgInvDA", &EdtProgInvDa, &EdtDesProgInvDA },
            { 1, "LblA", QT_TR_NOOP("A"), "EdtProgInvA", "EdtDesProgInvA", &EdtProgInvA, &EdtDesProgInvA } }) {
        // The tuple carries addresses of the pointer members, so the same three statements fill
        // the fields of both the first and the second row.
        AddLabel(range, row, 0, label, caption);
        *numberEdit = AddEdit(range, row, 1, number, 9, false, numbers, "PROGRINVENT");
        *descriptionEdit = AddEdit(range, row, 2, description, 0, false);
        (*descriptionEdit)->setReadOnly(true);
    }
    range->setColumnStretch(2, 1);
    QGridLayout* year = AddBox(QT_TR_NOOP(" Esercizio "), "GBEsercizio");
    EdtEser = AddEdit(year, 0, 0, "EdtEser", 4, true);
    year->setColumnStretch(1, 1);
    Criteria()->addStretch(1);
    // the description beside a number is the one the list gives it
    for (auto [edit, description] : { std::pair { EdtProgInvDa, EdtDesProgInvDA }, { EdtProgInvA, EdtDesProgInvA } })
        connect(edit, &controls::TCVEdit::OnExit, this, [this, edit, description] {
            // Runs when the user leaves the edit. The empty test comes before the search because
            // an empty text would convert to 0. An empty number, a closed list or a number not
            // found clears the description, so an old one never stays beside a new number.
            const QString n = edit->GetText().trimmed();
            description->SetText(!n.isEmpty() && QProgressivi->active() && QProgressivi->locate(L("PROGRINVENT"), n.toLongLong())
                                     ? QProgressivi->fieldByName(L("DESCR"))->displayText()
                                     : QString());
        });
    // Needed here because the kinds were added without text, and Qt sends a language change event
    // only when the language really changes.
    retranslateUi();
    ClosedAfterPrint({Query});
}

// Closing comes first, while Query, QProgressivi and this class's overrides can still be used.
TFormStampaGestAgenCont::~TFormStampaGestAgenCont() { done(QDialog::Rejected); }

void TFormStampaGestAgenCont::ShowForm(const QString& caption, const QString& user)
{
    RunForm<TFormStampaGestAgenCont>(caption, user, sql::MainSession(), sql::MainProc());
}

QString TFormStampaGestAgenCont::TemplateName() const { return L("RptGestAgenCont.rtm"); }

void TFormStampaGestAgenCont::retranslateUi()
{
    TPrintForm::retranslateUi();
    // Starts at 1 because entry 0 is the blank choice that sets no kind. The second bound keeps
    // the index inside kKinds.
    for (int i = 1; i < CBTipoBenImm->count() && i < int(std::size(kKinds)); ++i)
        CBTipoBenImm->setItemText(i, tr(kKinds[i].first));
}

void TFormStampaGestAgenCont::changeEvent(QEvent* event)
{
    // The base handles the event first. A language change while the form is open then renews the
    // captions of the kinds, which are set by code and would otherwise keep the old language.
    TPrintForm::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

QString TFormStampaGestAgenCont::Kind() const
{
    // The blank entry at 0, and the -1 Qt gives when nothing is selected, both return an empty
    // string, so no kind is passed on. Position 2 returns "8".
    const int i = CBTipoBenImm->currentIndex();
    return i > 0 && i < int(std::size(kKinds)) ? L(kKinds[i].second) : QString();
}

void TFormStampaGestAgenCont::OnShow()
{
    // The list must be open before a description can be looked up in it.
    QProgressivi->open();
    // the working year until a closed one says otherwise
    EdtEser->SetText(QString::number(CurrentWorkDate().year()));
    // Called after the working year is set, because it replaces the year only when it finds a
    // usable closed one. With working year 2025 and closed year 2023 the edit ends at 2024; with
    // no closed year it stays at 2025.
    Abbandona();
}

// the year after the last closed one, when the body has closed one; the numbers stay as typed
void TFormStampaGestAgenCont::Abbandona()
{
    CBTipoBenImm->setCurrentIndex(0);
    const std::optional<QString> closed = print::PrintOptions().option(L("ESERCONSCHIUSO"));
    bool ok = false;
    // A missing option leaves ok false, and text that is not a number makes it false, so in both
    // cases the year in the edit is kept. Zero and negative years are refused as well.
    const int year = closed ? closed->trimmed().toInt(&ok) : 0;
    if (ok && year > 0)
        EdtEser->SetText(QString::number(year + 1));
}

bool TFormStampaGestAgenCont::Check()
{
    // A year made of blanks counts as missing, since PreparaDati trims it before sending it.
    if (EdtEser->GetText().trimmed().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    return table::CheckMandatoryEdits(this);
}

bool TFormStampaGestAgenCont::PreparaDati()
{
    // Positions count from 0: year, kind, the two numbers, the session code, then the placeholder
    // at 5, which is the position given to the call. An empty kind or number is sent as an empty
    // string.
    QStringList args { EdtEser->GetText().trimmed(), Kind(), EdtProgInvDa->GetText().trimmed(), EdtProgInvA->GetText().trimmed(), GetSessionCode(),
        L("?") };
    if (!CallPrintFunction(L("fnVwPRNGestAgenCont"), args, { 5 }, { Query }))
        return false;
    TypeColumns(Query, { L("VAL01GEN"), L("VAL31DIC") }, {}, { L("PROGRINVENT"), L("QUANT01GEN"), L("QUANT31DIC") });
    return OpenOnView(Query, Views().value(0), L("PROGRINVENT"), L("IDTITPARTOBB"), { L("DESBENE"), L("NOTE") });
}

// The active test comes first so that a table not yet opened is never asked whether it is empty.
bool TFormStampaGestAgenCont::HasData() { return Query->active() && !Query->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaGestAgenCont::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBPipeline"), Query));
    return p;
}

// the layout of both languages in a bilingual installation, the Italian one otherwise
bool TFormStampaGestAgenCont::BilingualTemplate() const { return print::IsInstallazioneBilingue(print::PrintOptions()); }

void TFormStampaGestAgenCont::Adapt(report::ReportDefinition& t)
{
    // A template without this component is left as it is. The text is the same trimmed year that
    // PreparaDati sends, so heading and figures agree as long as the edit is unchanged.
    if (report::Component* c = t.component(L("ppAnno")))
        c->text = EdtEser->GetText().trimmed();
}

void TFormStampaGestAgenCont::CloseData()
{
    Query->close();
    QProgressivi->close();
}

// --- the cards of movable assets

TFormStampaSchedeBeniMob::TFormStampaSchedeBeniMob(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : print::TPrintForm("FormStampaSchedeBeniMob", false, session, proc, L("PkInventStampe"), parent),
      m_inv(std::make_unique<TDMInventario>(session)), m_prints(std::make_unique<TDMStampeInv>(session))
{
    UseTr(&TFormStampaSchedeBeniMob::tr);
    // Each query below fills one of these sources, and the controls further down take them, so the
    // queries have to be made first.
    TDataSource *numbers = nullptr, *categories = nullptr, *classes = nullptr, *types = nullptr;
    // Unlike the list of the first dialog, this one does not filter on CODSTATO, and neither does
    // the selection in Schede.
    QProgressivi = sql::Make(this, session, "QProgressivi",
        L("SELECT b.PROGRINVENT AS ID, b.PROGRINVENT, ") + sql::Joined("b", "DESBENEMOBILE") + L(" FROM PIBENIMOBILI b") + sql::Separator() +
            L(" WHERE b.PROGRINVENT IS NOT NULL ORDER BY b.PROGRINVENT"),
        &numbers, { L("DESBENEMOBILE") }, "ID", "DSProgressivi");
    PICategorie = sql::LookUp(this, session, "PICategorie", "PIBMCATEGORIE", "IDBMCATEGORIA", "DESBMCATEGORIA", &categories);
    // This query needs a category before it can run; EdtCategoriaChange sets the parameter and
    // opens it.
    PIClassi = sql::Make(this, session, "PIClassi",
        L("SELECT c.IDBMCLASSE AS ID, c.IDBMCLASSE, c.CODBMCLASSE, c.IDBMCATEGORIA, ") + sql::Joined("c", "DESBMCLASSE") + L(" FROM PIBMCLASSI c") +
            sql::Separator() + L(" WHERE c.IDBMCATEGORIA = :IDBMCATEGORIA ORDER BY c.CODBMCLASSE"),
        &classes, { L("DESBMCLASSE") }, "IDBMCLASSE");
    // ORDER BY 3 sorts on the third selected column, the description, so a column added before it
    // would change the order of the list.
    PITipiBene = sql::Make(this, session, "PITipiBene",
        L("SELECT t.IDTIPOBENE AS ID, t.IDTIPOBENE, ") + sql::Joined("t", "DESTIPOBENE") + L(" FROM PITIPIBENE t") + sql::Separator() +
            L(" WHERE t.GRUPPOTIPOBENE = 'BM' ORDER BY 3"),
        &types, { L("DESTIPOBENE") }, "IDTIPOBENE");

    QGridLayout* range = AddBox(QT_TR_NOOP(" Progressivo Inventario "), "GBProgressivo");
    AddRange(range, 0, {"LblDa", QT_TR_NOOP("Da"), &EdtProgI, "EdtProgI"},
        {"LblA", QT_TR_NOOP("A"), &EdtProgF, "EdtProgF"}, 9, numbers, "PROGRINVENT");
    QGridLayout* cls = AddBox(QT_TR_NOOP(" Classe/Categoria "), "GBClasse");
    // Builds one row of label, code edit and combo, setting the members through the reference
    // parameters. It wires only the way from combo to edit; the way back is connected below,
    // because a category change has more to do than a class change.
    const auto coded = [&](int row, const char* link, const char* caption, controls::TCVEdit*& edit, const char* editName, TCVDBLookupCombo*& combo,
                           const char* comboName, TDataSource* source, const char* key, const char* shown) {
        QLabel* l = AddLabel(cls, row, 0, link, caption);
        edit = AddEdit(cls, row, 1, editName, 9, false, source, key);
        combo = new TCVDBLookupCombo(cls->parentWidget());
        combo->setObjectName(L(comboName));
        combo->SetLookupTable(source);
        combo->SetLookupField(L(key));
        combo->SetSelected({ L(shown) + L("\t40\tDescrizione") });
        cls->addWidget(combo, row, 2);
        // The handler gets its own copies of the two pointers, as it runs long after this lambda's
        // parameters are gone.
        controls::TCVEdit* e = edit;
        TCVDBLookupCombo* c = combo;
        // The comparison stops the two controls from setting each other in turn. Choosing 12 in
        // the combo writes 12 in the edit; the edit's handler then finds 12 already in the combo
        // and leaves it alone.
        connect(c, &TCVDBLookupCombo::OnChange, e, [e, c] {
            if (e->GetText().trimmed() != c->LookupValue())
                e->SetText(c->LookupValue());
        });
        return l;
    };
    coded(0, "LblCategoria", QT_TR_NOOP("Categoria"), EdtCategoria, "EdtCategoria", EdtLkpCategoria, "EdtLkpCategoria", categories, "IDBMCATEGORIA",
        "DESBMCATEGORIA");
    QLabel* classLabel =
        coded(1, "LblClasse", QT_TR_NOOP("Classe"), EdtClasse, "EdtClasse", EdtLkpClasse, "EdtLkpClasse", classes, "IDBMCLASSE", "DESBMCLASSE");
    cls->setColumnStretch(2, 1);
    // In Qt textChanged also fires when code sets the text, so a choice made in the combo reloads
    // the classes just as typing does.
    connect(EdtCategoria, &QLineEdit::textChanged, this, [this] { EdtCategoriaChange(); });
    connect(EdtClasse, &QLineEdit::textChanged, this, [this] {
        if (EdtLkpClasse->LookupValue() != EdtClasse->GetText().trimmed())
            EdtLkpClasse->SetLookupValue(EdtClasse->GetText().trimmed());
    });
    // EdtCategoriaChange finds the label by this name, so the two must stay the same.
    classLabel->setObjectName(L("LblClasse"));
    QGridLayout* type = AddBox(QT_TR_NOOP(" Tipo di Bene "), "GBTipoBene");
    EdtLkpTipoBene = new TCVDBLookupCombo(type->parentWidget());
    EdtLkpTipoBene->setObjectName(L("EdtLkpTipoBene"));
    EdtLkpTipoBene->SetLookupTable(types);
    EdtLkpTipoBene->SetLookupField(L("IDTIPOBENE"));
    EdtLkpTipoBene->SetSelected({ L("DESTIPOBENE\t40\t") });
    TrCaption(EdtLkpTipoBene, QT_TR_NOOP("Tipo Bene"), &TFormStampaSchedeBeniMob::tr, CaptionRole::ToolTip);
    type->addWidget(EdtLkpTipoBene, 0, 0);
    BtnDelAlleg = new QToolButton(type->parentWidget());
    BtnDelAlleg->setObjectName(L("BtnDelAlleg"));
    BtnDelAlleg->setText(L("X"));
    TrCaption(BtnDelAlleg, QT_TR_NOOP("Cancella codice associato"), &TFormStampaSchedeBeniMob::tr, CaptionRole::ToolTip);
    type->addWidget(BtnDelAlleg, 0, 1);
    type->setColumnStretch(0, 1);
    connect(BtnDelAlleg, &QToolButton::clicked, this, [this] { EdtLkpTipoBene->SetLookupValue(QString()); });
    Criteria()->addStretch(1);
    // Run once by hand so that the class row starts disabled. It comes after the label has its
    // name, otherwise the label would not be found.
    EdtCategoriaChange();

    // the cards are printed one by one, as the register prints one: the commands run them
    for (QPushButton* b : { BtnAnteprima, BtnStampa })
        b->disconnect(this);
    // The new handlers are connected after the disconnect above, which cuts the buttons' existing
    // links to this form; done the other way round, it would cut these too. An empty result from
    // Schede shows no preview.
    connect(BtnAnteprima, &QPushButton::clicked, this, [this] {
        if (std::shared_ptr<report::Document> doc = Schede())
            report::showPreview(doc, this);
    });
    connect(BtnStampa, &QPushButton::clicked, this, [this] {
        if (std::shared_ptr<report::Document> doc = Schede()) {
            // Only a failed print that comes with a text brings up a message; other outcomes end
            // quietly.
            QString error;
            if (report::printDocument(*doc, this, true, &error) == report::PrintOutcome::Failed && !error.isEmpty())
                ShowMsgDlg(windowTitle(), error, IconError, BtnOk);
        }
    });
}

// Ends the dialog while m_inv still exists, because CloseData uses it.
TFormStampaSchedeBeniMob::~TFormStampaSchedeBeniMob() { done(QDialog::Rejected); }

void TFormStampaSchedeBeniMob::ShowForm(const QString& caption, const QString& user)
{
    RunForm<TFormStampaSchedeBeniMob>(caption, user, sql::MainSession(), sql::MainProc());
}

QString TFormStampaSchedeBeniMob::TemplateName() const { return L("RptSchedaBeniMobili.rtm"); }

void TFormStampaSchedeBeniMob::OnShow()
{
    // PIClassi is not opened here, as it has no category to run with yet.
    for (TCVOraQuery* q : { PITipiBene, PICategorie, QProgressivi })
        q->open();
    Abbandona();
}

void TFormStampaSchedeBeniMob::Abbandona()
{
    // Clearing a filled category sets off EdtCategoriaChange, which also closes the class list and
    // disables the class row.
    for (controls::TCVEdit* e : { EdtProgI, EdtProgF, EdtCategoria, EdtClasse })
        e->SetText(QString());
    EdtLkpCategoria->SetLookupValue(QString());
    EdtLkpClasse->SetLookupValue(QString());
    EdtLkpTipoBene->SetLookupValue(QString());
}

// the classes are those of the category; without one there is no class to choose
void TFormStampaSchedeBeniMob::EdtCategoriaChange()
{
    const QString category = EdtCategoria->GetText().trimmed();
    if (EdtLkpCategoria->LookupValue() != category)
        EdtLkpCategoria->SetLookupValue(category);
    // A class belongs to one category, so the old choice is dropped before the list is reloaded.
    // Otherwise a class of the former category could stay in the criteria.
    EdtClasse->SetText(QString());
    EdtLkpClasse->SetLookupValue(QString());
    PIClassi->close();
    // The query is closed above, given its new parameter, then opened again. With no category it
    // stays closed.
    if (!category.isEmpty()) {
        PIClassi->paramByName(L("IDBMCATEGORIA")).setValue(category.toLongLong());
        PIClassi->open();
    }
    // The list names QWidget* outright because its elements have different types. The label is
    // searched for by name and may be null, hence the test in the loop.
    for (QWidget* w : std::initializer_list<QWidget*> { EdtClasse, EdtLkpClasse, findChild<QWidget*>(L("LblClasse")) })
        if (w)
            w->setEnabled(!category.isEmpty());
}

std::shared_ptr<report::Document> TFormStampaSchedeBeniMob::Schede()
{
    // every value is a number the edits took, and goes in bound
    QString where;
    // Holds the values in the order of their question marks, since they are bound by position.
    QVariantList values;
    // Adds a condition and its value together, so each condition must hold exactly one question
    // mark. With 10 and 20 as the range and nothing else, the text becomes WHERE b.PROGRINVENT >=
    // ? AND b.PROGRINVENT <= ? with the values 10 and 20. A blank criterion adds nothing; if all
    // are blank, there is no WHERE and assets are not filtered.
    const auto add = [&](const char* condition, const QString& value) {
        if (value.trimmed().isEmpty())
            return;
        where += (where.isEmpty() ? L(" WHERE ") : L(" AND ")) + L(condition);
        values << value.trimmed().toLongLong();
    };
    add("b.PROGRINVENT >= ?", EdtProgI->GetText());
    add("b.PROGRINVENT <= ?", EdtProgF->GetText());
    // A class in a disabled edit is ignored, so it counts only while a category is set.
    add("b.IDBMCLASSE = ?", EdtClasse->isEnabled() ? EdtClasse->GetText() : QString());
    // The category is stored on the class, not on the asset. The left join keeps assets without a
    // class in the selection, but this condition, once added, leaves them out.
    add("cl.IDBMCATEGORIA = ?", EdtCategoria->GetText());
    add("b.IDTIPOBENE = ?", EdtLkpTipoBene->LookupValue());
    QSqlQuery q(Session()->database());
    // The asset's own key as second sort column gives a fixed order to assets whose number is
    // equal or missing.
    q.prepare(L("SELECT b.IDBENEMOBILE FROM PIBENIMOBILI b LEFT JOIN PIBMCLASSI cl ON cl.IDBMCLASSE = b.IDBMCLASSE") + where +
        L(" ORDER BY b.PROGRINVENT, b.IDBENEMOBILE"));
    for (const QVariant& v : values)
        q.addBindValue(v);
    // The keys are read in full before the first card is made, so the query is not being stepped
    // through while cards are built.
    QStringList keys;
    if (q.exec())
        while (q.next())
            keys << q.value(0).toString();
    if (keys.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        return {};
    }
    auto all = std::make_shared<report::Document>();
    for (const QString& key : keys) {
        // A card that cannot be made ends the whole run with an empty result, so a document with
        // missing cards is never shown or printed.
        const std::shared_ptr<report::Document> card = StampaSchedaBeneMobile(m_inv.get(), m_prints.get(), key, PrintLanguage(), windowTitle());
        if (!card)
            return {};
        // Append copies pages, fonts and scopes but not the title, template name or size, so these
        // are taken from the first card. While no pages have been added, a later card sets them
        // again.
        if (all->pages.empty()) {
            all->title = card->title;
            all->templateName = card->templateName;
            all->width = card->width;
            all->height = card->height;
        }
        Append(*all, *card);
    }
    return all;
}

bool TFormStampaSchedeBeniMob::Check() { return true; }

// This and its neighbours fill the base class's interface; the two buttons call Schede instead, so
// there is no table to prepare and no pipeline to hand over.
bool TFormStampaSchedeBeniMob::PreparaDati() { return false; }

bool TFormStampaSchedeBeniMob::HasData() { return false; }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaSchedeBeniMob::Pipelines() { return {}; }

void TFormStampaSchedeBeniMob::CloseData()
{
    // PIClassi is closed here although OnShow does not open it, because choosing a category may
    // have done so. The module used for the cards is closed last.
    for (TCVOraQuery* q : { PITipiBene, PIClassi, PICategorie, QProgressivi })
        q->close();
    m_inv->CloseAll();
}

void RegisterAgentAndCardPrints()
{
    // ShowForm is static, so its address can be stored under the text name. That name is a plain
    // string, so the compiler will not catch it if the class is renamed.
    print::RegisterPrintForms({
        {"TFormStampaGestAgenCont.ShowForm", &TFormStampaGestAgenCont::ShowForm},
        {"TFormStampaSchedeBeniMob.ShowForm", &TFormStampaSchedeBeniMob::ShowForm}});
}

} // namespace corvan::inventory
