/*
 * Prints the notices for a range of one year's payment or collection orders, and can hand a
 * payment selection to an e-mail dialog. One form serves both kinds: the constructor reduces the
 * kind to a number, and Payments() then decides the controls, table, template and data set. The
 * typed criteria become a condition with bound values in NoticeSelection, PreparaDati opens the
 * rows with it, Pipelines passes them to the report and Adapt fills in the issuing body's texts.
 * The data sets belong to data modules outside the form, so CloseData has to close them and undo
 * the links made on the shared ones.
 */
#include "expenditure/prints/FrmStampaAvvisoPag.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "database/budget/structure/Figures.h"
#include "expenditure/data/DMGestSpese.h"
#include "expenditure/prints/FrmDlgMailAvvPag.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"
#include "print/FrmStampaTabBase.h"
#include "print/LanguageOrderBar.h"
#include "print/PrintClass.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

namespace corvan::expenditure {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
movements::TDMGestGenerale* General() { return movements::TDMGestGenerale::instance(); }

// Both kinds of notice use these two lists: PreparaDati types the columns with them before it
// opens the rows.
const QStringList kAmounts{L("IMPINI"), L("IMPDETT"), L("IMPLORDO"), L("IMPRIT"), L("IMPFIN"), L("SUMIMPINI")};
const QStringList kDates{L("DTAMAND"), L("DTAREV"), L("DTANASQTZ"), L("DTAFAT")};

// The invoices a payment-order detail finances, each less the credit notes that refer to it.
const char* const kInvoicesSql =
    "SELECT f.NUMFAT, f.DTAFAT, ff.IDMAND, ff.NUMDETTMAND, CAST(COALESCE(ff.IMPFIN, 0) - (SELECT COALESCE(SUM(COALESCE(nc.IMPFATT, 0)), 0) "
    "FROM CIFATTURE nc WHERE nc.IDFATTCRED = f.IDFATT) AS BIGINT) AS IMPFIN FROM CIFATTURE f JOIN CFFATFIN ff ON ff.IDFATT = f.IDFATT "
    "WHERE ff.IDMAND = :IDMAND AND ff.NUMDETTMAND = :NUMDETTMAND";

// The static sits inside the function so that it is constructed on first use, even when a maker is
// registered while other static objects are still being built. It is empty until
// SetCollectionNoticesMaker fills it.
TFormStampaAvvisoPag::CollectionNoticesMaker& CollectionNoticesSlot()
{
    static TFormStampaAvvisoPag::CollectionNoticesMaker maker;
    return maker;
}

} // namespace

// The kind is trimmed and compared without regard to case, and whatever is not "I" counts as
// payments: " i " opens the collection notices, while "M" and an empty text open the payment
// notices.
void TFormStampaAvvisoPag::ShowForm(const QString& caption, const QString& user, const QString& kind)
{
    movements::TDMGestGenerale* g = General();
    TCVOraSession* session = g ? g->Session() : nullptr;
    const bool payments = kind.trimmed().toUpper() != QLatin1String("I");
    if (payments) {
        // The data module is declared before the form, so the form is destroyed first and its
        // pointer into the module stays valid up to its own destructor.
        TDMGestSpese spese(session);
        if (g)
            g->RipristinaQuery();
        TFormStampaAvvisoPag form(L("M"), &spese);
        Run(form, caption, user);
        return;
    }
    // Without a registered maker no form opens. With one, the form lives entirely inside the
    // callback, because the revenue data it points to last only as long as the maker's call.
    if (const CollectionNoticesMaker& maker = CollectionNoticesSlot())
        maker(session, [&](const CollectionNotices& entrata) {
            if (g)
                g->RipristinaQuery();
            TFormStampaAvvisoPag form(L("I"), nullptr, entrata);
            Run(form, caption, user);
        });
}

void TFormStampaAvvisoPag::SetCollectionNoticesMaker(CollectionNoticesMaker maker)
{
    CollectionNoticesSlot() = std::move(maker);
}

// A payment form needs a non-null `spese`, which is dereferenced during construction; a collection
// form leaves it null and works on `entrata`, whose pointers it copies but does not own.
TFormStampaAvvisoPag::TFormStampaAvvisoPag(
    const QString& kind, TDMGestSpese* spese, const CollectionNotices& entrata, QWidget* parent)
    : TSidePrintForm("FormStampaAvvisoPag", true, L("pkGestStampeSpese"), parent)
    , m_spese(spese)
    , m_entrata(entrata)
    , m_kind(kind.trimmed().toUpper() == QLatin1String("I") ? 3 : 6)
{
    UseTr(&TFormStampaAvvisoPag::tr);
    // the order look-ups: numbers, lists, year, print date and subject
    m_orders = Payments() ? m_spese->CfMandRidotta : m_entrata.orders;
    m_ordersSource = Payments() ? m_spese->DsMandRidotta : m_entrata.ordersSource;
    const char* number = Payments() ? "NUMMAND" : "NUMREV";

    QGridLayout* year = AddBox(QT_TR_NOOP("Esercizio"), "GBEsercizio");
    EdtEsercizio = AddEdit(year, 0, 0, "EdtEsercizio", 4, true);

    // The year is read when the link is clicked, so the look-up follows the year then in the edit.
    // The label is optional: the list look-ups pass null because they have no description beside
    // them.
    const auto lookUp = [this](controls::TCVEdit* edit, QLabel* label, const char* field, QWidget* next) {
        table::TPar par;
        par.AddParam(EdtEsercizio->objectName(), L("ESER"), EdtEsercizio->GetText().trimmed(), L("IN"), true);
        Entry(par, edit, field);
        if (label)
            Entry(par, label, "OGGETTO");
        LookUp(m_ordersSource, par, next);
    };
    QGridLayout* orders = AddBox(Payments() ? QT_TR_NOOP(" Mandati ") : QT_TR_NOOP(" Reversali "), "GBRevMand", &GBRevMand);
    // The click handlers outlive the constructor, so they copy the locals `lookUp` and `number`.
    // The copies stay good because `lookUp` holds just `this` and `number` points to a string
    // literal, while the edits and labels are members read through `this` at click time.
    AddLink(orders, 0, 0, "LblDa", QT_TR_NOOP("Da"), [=, this] { lookUp(EdtRevMandInizio, LblDesMandInizio, number, EdtRevMandFine); });
    EdtRevMandInizio = AddEdit(orders, 0, 1, "EdtRevMandInizio", 9, true, m_ordersSource, number);
    LblDesMandInizio = AddLabel(orders, 0, 2, "LblDesMandInizio");
    AddLink(orders, 1, 0, "LblA", QT_TR_NOOP("A"), [=, this] { lookUp(EdtRevMandFine, LblDesMandFine, number, EdtRevMandInizio); });
    EdtRevMandFine = AddEdit(orders, 1, 1, "EdtRevMandFine", 9, true, m_ordersSource, number);
    LblDesMandFine = AddLabel(orders, 1, 2, "LblDesMandFine");
    orders->setColumnStretch(2, 1);
    // Both ends of the range show OGGETTO in their label, the same field the look-up writes there,
    // so a typed number and a chosen one are described alike.
    for (auto [e, l] : {std::pair{EdtRevMandInizio, LblDesMandInizio}, std::pair{EdtRevMandFine, LblDesMandFine}}) {
        e->SetShowLabel(l);
        e->ShowField = L("OGGETTO");
        e->FastRevalidate = true;
    }
    // The controls made in this branch stay null on a collection form, as RGOrdRev does on a
    // payment form. Code that touches the lists, the carbonless box or RGOrdMand must therefore
    // test Payments() first, as the methods below do.
    if (Payments()) {
        QGridLayout* lists = AddBox(QT_TR_NOOP(" Distinte"), "GrpDistinte", &GrpDistinte);
        AddLink(lists, 0, 0, "LblDistDa", QT_TR_NOOP("Da"), [=, this] { lookUp(EdtDistInizio, nullptr, "NUMDISTINTA", EdtRevMandFine); });
        EdtDistInizio = AddEdit(lists, 0, 1, "EdtDistInizio", 9, false);
        AddLink(lists, 1, 0, "LblDistA", QT_TR_NOOP("A"), [=, this] { lookUp(EdtDistFine, nullptr, "NUMDISTINTA", EdtRevMandFine); });
        EdtDistFine = AddEdit(lists, 1, 1, "EdtDistFine", 9, false);
        QGridLayout* paper = AddBox(QT_TR_NOOP(" Carta "), "GBCarta");
        CBStampaChimica = TrCaption(new QCheckBox(paper->parentWidget()), QT_TR_NOOP("Stampa su carta chimica"), &TFormStampaAvvisoPag::tr);
        CBStampaChimica->setObjectName(L("CBStampaChimica"));
        paper->addWidget(CBStampaChimica, 0, 0);
        // The values look like sort lists but do not reach the query: PreparaDati compares the
        // chosen one and picks a sort text of its own.
        RGOrdMand = AddRadio(QT_TR_NOOP(" Ordimento "), "RGOrdMand", {{QT_TR_NOOP("Creditore"), "CREDITORE,NUMMAND"}, {QT_TR_NOOP("Mandato"), "NUMMAND,CREDITORE"}});
        // The carbonless box starts unticked and toggled fires only on a change, so the matching
        // start state has to be set by hand.
        RGOrdMand->setEnabled(false);
        // carbonless paper is ordered as chosen and takes no range of lists
        connect(CBStampaChimica, &QCheckBox::toggled, this, [this](bool on) {
            RGOrdMand->setEnabled(on);
            GrpDistinte->setEnabled(!on);
            // the carbonless template is always the standard one
            if (on)
                ChkStpPers->setChecked(false);
            ChkStpPers->setEnabled(!on);
        });
        // a bilingual installation chooses its paper and order; the others print on plain paper
        const bool bilingual = print::IsInstallazioneBilingue(print::PrintOptions());
        // While the paper box is hidden the user cannot tick it, so TemplateName keeps to the
        // plain template and PreparaDati to the order by creditor key.
        paper->parentWidget()->setVisible(bilingual);
        RGOrdMand->setVisible(bilingual);
        // the order of the two languages of the notices, beside the language frame
        LanguageOrder = print::MakeLanguageOrderBar(this, bilingual);
        ToolBarLang = LanguageOrder.bar;
        AddBesideLanguageFrame(ToolBarLang);
        BtnEMail = TrCaption(new QPushButton(this), QT_TR_NOOP("eMail"), &TFormStampaAvvisoPag::tr);
        BtnEMail->setObjectName(L("BtnEMail"));
        SetTrCaption(BtnEMail, QT_TR_NOOP("Invia Mail per gli avvisi di pagamento filtrati"), &TFormStampaAvvisoPag::tr, CaptionRole::ToolTip);
        BtnEMail->setAutoDefault(false);
        QGridLayout* special = AddBox(QT_TR_NOOP("Funzioni Speciali"), "GBFunzioniSpeciali");
        special->addWidget(BtnEMail, 0, 0);
        connect(BtnEMail, &QPushButton::clicked, this, [this] { EMail(); });
    } else {
        RGOrdRev = AddRadio(QT_TR_NOOP("Ordinamento"), "RGOrdRev", {{QT_TR_NOOP("Debitore"), "DEBITORE;NUMREV"}, {QT_TR_NOOP("Reversale"), "NUMREV;DEBITORE"}});
    }
    Criteria()->addStretch(1);
    // Leaving the year unchanged keeps the range as typed; a changed year replaces both ends,
    // since the old numbers belong to another year's orders.
    connect(EdtEsercizio, &controls::TCVEdit::OnExit, this, [this] {
        if (EdtEsercizio->IsModified())
            ImpostaIntervalloOrdinativi();
    });
    retranslateUi();
}

// done() is called here and not left to a base destructor, because virtual calls reach this
// class's overrides only until this destructor ends.
TFormStampaAvvisoPag::~TFormStampaAvvisoPag() { done(QDialog::Rejected); }

QString TFormStampaAvvisoPag::TemplateName() const
{
    if (!Payments())
        return L("RptAvvisoInc.rtm");
    return CBStampaChimica->isChecked() ? L("RptAvvisoPagChim.rtm") : L("RptAvvisoPag.rtm");
}

// VwFirme belongs to the shared module and may still be open with another print's parameter, so it
// is closed, given the value for this kind and opened again. The criteria are then reset through
// Abbandona.
void TFormStampaAvvisoPag::OnShow()
{
    if (movements::TDMGestGenerale* g = General()) {
        g->VwFirme->close();
        g->VwFirme->paramByName(L("descratto")).setValue(Payments() ? L("AVVISIPAGAM") : L("AVVISIINC"));
        g->VwFirme->setLanguageFields({L("TITOLO")});
        g->VwFirme->open();
    }
    Abbandona();
}

// Resets the year and the order range; the lists and the paper choice keep what was entered. When
// ESERCORSO is missing or not a number, the year stays empty.
void TFormStampaAvvisoPag::Abbandona()
{
    EdtEsercizio->SetText(QString());
    bool ok = false;
    const int year = print::PrintOptions().option(L("ESERCORSO")).value_or(QString()).trimmed().toInt(&ok);
    if (ok)
        EdtEsercizio->SetText(QString::number(year));
    // The exit handler of the year edit runs only when the user leaves it, so a year set from code
    // needs this call to bring the range and the look-up filter into line.
    ImpostaIntervalloOrdinativi();
}

void TFormStampaAvvisoPag::ImpostaIntervalloOrdinativi()
{
    // the look-ups offer the year's orders printed and carried by a treasury list
    const int year = YearOf(EdtEsercizio);
    // The filter text goes in before the parameter is set, because it is this text that introduces
    // :ESERSTAMPA.
    m_orders->close();
    m_orders->setFilterSql(L("ESER = :ESERSTAMPA AND NUMDISTINTA IS NOT NULL AND DTASTAMPA IS NOT NULL"));
    m_orders->paramByName(L("ESERSTAMPA")).setValue(year);
    // the range proposed: the first and last of them, "0" to "0" when there is none
    const QString table = Payments() ? L("CFMANDATI") : L("CFREVERSALI");
    const QString number = Payments() ? L("NUMMAND") : L("NUMREV");
    // MIN and MAX without GROUP BY return one row even when no order matches, with both values
    // null, so the fields can be read without testing for an empty result. With printed and listed
    // orders 12, 15 and 40 the range proposed is 12 to 40. The table and column names come from
    // the literals above; the year is bound.
    TCVOraQuery edges(Session(), L("SELECT MIN(%1) AS PRIMO, MAX(%1) AS ULTIMO FROM %2 WHERE ESER = :ESER AND NUMDISTINTA IS NOT NULL "
                                   "AND DTASTAMPA IS NOT NULL")
                                     .arg(number, table));
    edges.paramByName(L("ESER")).setValue(year);
    edges.open();
    for (auto [edit, field] : {std::pair{EdtRevMandInizio, "PRIMO"}, std::pair{EdtRevMandFine, "ULTIMO"}}) {
        const TField* value = edges.fieldByName(L(field));
        edit->SetText(value->isNull() ? L("0") : QString::number(value->asInteger()));
        edit->Validate();
    }
}

bool TFormStampaAvvisoPag::Check() { return table::CheckMandatoryEdits(this); }

// Returns the condition and puts the values it names into `values`, under the same names as the
// parameters. Both ends of a range are included: 10 to 25 on payments gives NUMMAND >= :NUMDA AND
// NUMMAND <= :NUMA with 10 and 25 bound. The typed texts pass through toLongLong, so they reach
// the query as numbers, and a text that is not a number counts as 0.
QString TFormStampaAvvisoPag::NoticeSelection(QVariantHash& values) const
{
    const QString number = Payments() ? L("NUMMAND") : L("NUMREV");
    values.insert(L("ESERSEL"), EdtEsercizio->GetText().trimmed().toLongLong());
    values.insert(L("NUMDA"), EdtRevMandInizio->GetText().trimmed().toLongLong());
    values.insert(L("NUMA"), EdtRevMandFine->GetText().trimmed().toLongLong());
    QString condition = L("ESER = :ESERSEL AND %1 >= :NUMDA AND %1 <= :NUMA").arg(number);
    // the lists narrow the notices only when both are given, and never on carbonless paper
    if (Payments() && !EdtDistInizio->GetText().trimmed().isEmpty() && !EdtDistFine->GetText().trimmed().isEmpty() &&
        !CBStampaChimica->isChecked()) {
        values.insert(L("DISTDA"), EdtDistInizio->GetText().trimmed().toLongLong());
        values.insert(L("DISTA"), EdtDistFine->GetText().trimmed().toLongLong());
        condition += L(" AND NUMDISTINTA >= :DISTDA AND NUMDISTINTA <= :DISTA");
    }
    // A creditor given to SetCreditor stays in force for later preparations too, so a caller that
    // wants the whole selection again has to set a null one.
    if (!m_creditor.isNull()) {
        values.insert(L("CREDSEL"), m_creditor);
        condition += L(" AND IDCREDDEB = :CREDSEL");
    }
    return condition;
}

bool TFormStampaAvvisoPag::PreparaDati()
{
    QVariantHash values;
    const QString where = NoticeSelection(values);
    if (!Payments()) {
        // The collection rows are opened here and the method returns, because the rest works on
        // m_spese, which ShowForm leaves null for this kind.
        TCVOraTable* rows = m_entrata.notices;
        // the two orders the choice offers, never a text of its own
        const QString order = RGOrdRev->GetValue() == QLatin1String("NUMREV;DEBITORE") ? L("NUMREV;DEBITORE") : L("DEBITORE;NUMREV");
        TypeColumns(rows, kAmounts, kDates);
        return OpenOnView(rows, L("VWPRNAVVISIINCASSO"), order, L("NUMREV"), {L("OGGETTO"), L("DESCITTA")}, where, values);
    }
    TCVOraQuery* rows = m_spese->Qtestata;
    // The notices are the master of the invoices and the assignee below, so Qtestata itself must
    // follow no other data set; a link left on it is cut before the new SQL goes in.
    rows->close();
    rows->setMasterSource(nullptr);
    // On plain paper the creditor's key comes first, which keeps the rows of one creditor
    // together. On carbonless paper the radio choice leads: by order number, the rows of order 12
    // precede those of 13 whoever the creditors are. IDMAND and NUMDETTMAND close each order so
    // that the rows of one detail stay adjacent.
    const QString order = !CBStampaChimica->isChecked()                                ? L("CREDID, IDMAND, NUMDETTMAND")
                          : RGOrdMand->GetValue() == QLatin1String("NUMMAND,CREDITORE") ? L("NUMMAND, CREDITORE, CREDID, IDMAND, NUMDETTMAND")
                                                                                         : L("CREDITORE, NUMMAND, CREDID, IDMAND, NUMDETTMAND");
    // a notice's total: each detail of the creditor's orders in the selection once, however many
    // payment-way rows it has
    const QString selected = L("(SELECT * FROM VWPRNAVVISIPAGAMENTO WHERE %1)").arg(where);
    // The condition sits inside the subquery, so the totals cover the selected rows alone: a
    // detail of 100 with two payment-way rows adds 100, not 200. Passing both texts to one arg
    // call fills %1 and %2 in a single pass, so nothing inside the first text is taken for a place
    // marker.
    rows->setSql(L("%1 ORDER BY %2").arg(db::figures::NoticeTotals(db::figures::Side::Expenditure, selected), order));
    // NoticeSelection adds a value only together with the condition that names it, so each key
    // here has its parameter in the SQL.
    for (auto v = values.constBegin(); v != values.constEnd(); ++v)
        rows->paramByName(v.key()).setValue(v.value());
    rows->setLanguageFields({L("OGGETTO"), L("DESCITTA"), L("DESTIPOPAG"), L("DESCITTAQTZ"), L("DESBANCA"), L("DESAGENZIA"), L("DESCOMUNE")});
    for (const QString& a : kAmounts)
        rows->setColumnType(a, FieldType::Amount);
    for (const QString& d : kDates)
        rows->setColumnType(d, FieldType::Date);
    rows->open();
    // The invoices follow the current notice row: :IDMAND and :NUMDETTMAND come from it through
    // DSQtestata, which is why the notices are opened first. An invoice financed for 1000 with
    // credit notes of 200 shows 800, and one without credit notes shows its full 1000.
    TCVOraQuery* invoices = m_spese->Query;
    invoices->close();
    invoices->setSql(L(kInvoicesSql));
    invoices->setMasterSource(m_spese->DSQtestata);
    invoices->setColumnType(L("IMPFIN"), FieldType::Amount);
    invoices->setColumnType(L("DTAFAT"), FieldType::Date);
    invoices->open();
    if (movements::TDMGestGenerale* g = General()) {
        // the assignee of the credit of the current row
        TCVOraQuery* assignee = g->CfAnagrCred;
        // This query is shared, so its default text is restored before the filter is put on.
        // :IDCREDDEBCC then comes from the current notice row, and CloseData takes the link and
        // the filter off again.
        assignee->close();
        assignee->setSql(g->DefaultSql(assignee));
        assignee->setFilterSql(L("IDCREDDEB = :IDCREDDEBCC"));
        assignee->setMasterSource(m_spese->DSQtestata);
        assignee->open();
    }
    // True says that the queries were opened, not that they found something; HasData tells an
    // empty selection.
    return true;
}

TDataSet* TFormStampaAvvisoPag::Notices() const
{
    if (Payments())
        return m_spese->Qtestata;
    return m_entrata.notices;
}
TCVOraQuery* TFormStampaAvvisoPag::Invoices() const { return Payments() ? m_spese->Query : nullptr; }

bool TFormStampaAvvisoPag::HasData() { return Notices()->active() && !Notices()->isEmpty(); }

// The caller receives ownership of the pipelines, while the data sets stay with their modules.
// DBFatture and DBCessione need no positioning of their own, as their queries are linked to the
// row on which DBReport stands.
std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaAvvisoPag::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBReport"), Notices()));
    if (Payments()) {
        p.push_back(std::make_unique<report::DataSetPipeline>(L("DBFatture"), m_spese->Query));
        if (movements::TDMGestGenerale* g = General())
            p.push_back(std::make_unique<report::DataSetPipeline>(L("DBCessione"), g->CfAnagrCred));
    }
    if (movements::TDMGestGenerale* g = General())
        p.push_back(std::make_unique<report::DataSetPipeline>(L("DBFirme"), g->VwFirme));
    return p;
}

QChar TFormStampaAvvisoPag::BiLanguage() const { return LanguageOrder.FirstLanguage(); }

void TFormStampaAvvisoPag::SetGermanFirst(bool on) { LanguageOrder.SetGermanFirst(on); }

bool TFormStampaAvvisoPag::BilingualTemplate() const
{
    // the payment notices of a bilingual installation speak both languages, but on carbonless paper;
    // a session that reads one language alone has no second version to print
    return Payments() && !CBStampaChimica->isChecked() && print::IsInstallazioneBilingue(print::PrintOptions()) && Session() &&
           !Session()->multiLangOrd().isEmpty();
}

void TFormStampaAvvisoPag::Adapt(report::ReportDefinition& t)
{
    // carbonless paper carries no heading of the body
    if (Payments() && CBStampaChimica->isChecked())
        return;
    const print::OptionSource& options = print::PrintOptions();
    if (BilingualTemplate()) {
        // each language's text in its own twin; the chosen order then puts them in their places
        const print::LanguageMenu both = print::LanguageMenu::standard();
        // Index 0 goes to the component ending in "Ita" and index 1 to the one ending in "Deu", so
        // "LblPartIva" fills LblPartIvaIta and LblPartIvaDeu. A missing component is skipped, and
        // a missing or empty text leaves what the template holds, since value(i) beyond the list
        // gives an empty string.
        const auto twins = [&](const char* name, const QStringList& texts) {
            for (int i = 0; i < 2; ++i)
                if (auto* c = t.component(L(name) + (i == 0 ? L("Ita") : L("Deu"))); c && !texts.value(i).isEmpty())
                    c->text = texts.value(i);
        };
        const QString fiscal = options.option(L("CODFISCENTE")).value_or(QString()), vat = options.option(L("PARTIVAENTE")).value_or(QString());
        twins("LblCodFisc", {fiscal, fiscal});
        twins("LblPartIva", {vat, vat});
        twins("LblIndirizzo", print::GetIndirizzoEnteLingue(options, true, &both));
        twins("LblTesoreria", print::GetTesoreriaLingue(options, true, &both));
        twins("LblNomeEnte", print::GetNomeEnteLingue(options, true, &both));
        twins("LblTipoEnte", print::GetTipoEnteLingue(options, true, &both));
        // The twins were filled Italian then German whatever the user chose; the chosen order
        // enters only with this call, so it must come after them.
        print::AdattaReportBilingue(options, t, BiLanguage());
        return;
    }
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    // An empty text leaves the template's own in place. The lists below are read with value(0),
    // which is empty for an empty list, so a missing option ends in the same way.
    const auto set = [&](const char* name, const QString& text) {
        if (auto* c = t.component(L(name)); c && !text.isEmpty())
            c->text = text;
    };
    set("LblCodFisc", options.option(L("CODFISCENTE")).value_or(QString()));
    set("LblPartIva", options.option(L("PARTIVAENTE")).value_or(QString()));
    set("LblIndirizzo", print::GetIndirizzoEnteLingue(options, false, &menu).value(0));
    set("LblTesoreria", print::GetTesoreriaLingue(options, false, &menu).value(0));
    set("LblNomeEnte", print::GetNomeEnteLingue(options, false, &menu).value(0));
    set("LblTipoEnte", print::GetTipoEnteLingue(options, false, &menu).value(0));
}

QString TFormStampaAvvisoPag::SelectionDescription() const
{
    // One arg call with three texts replaces the places in a single pass, so a "%2" typed into an
    // edit would stay as typed and not be filled in.
    QString text = L("Esercizio = %1 da Mandato %2 a mandato %3")
                       .arg(EdtEsercizio->GetText().trimmed(), EdtRevMandInizio->GetText().trimmed(), EdtRevMandFine->GetText().trimmed());
    if (Payments() && !EdtDistInizio->GetText().trimmed().isEmpty() && !EdtDistFine->GetText().trimmed().isEmpty())
        text += L(" da distinta %1 a  distinta  %2").arg(EdtDistInizio->GetText().trimmed(), EdtDistFine->GetText().trimmed());
    return text;
}

// The rows are opened before the dialog, which receives the form itself and not a copy of the
// selection. Collection notices and a failed check of the mandatory edits end here without a
// dialog.
void TFormStampaAvvisoPag::EMail()
{
    if (!Payments() || !PrepareNotices())
        return;
    TFormDlgMailAvvPag::ShowForm(QString(), SelectionDescription(), CustomPrint(), *this);
}

void TFormStampaAvvisoPag::CloseData()
{
    if (Payments()) {
        for (TCVOraQuery* q : {m_spese->Qtestata, m_spese->Query})
            q->close();
    } else {
        m_entrata.notices->close();
    }
    m_orders->close();
    if (movements::TDMGestGenerale* g = General()) {
        g->VwFirme->close();
        if (Payments()) {
            // CfAnagrCred outlives this form, while the source it was linked to goes with m_spese
            // when ShowForm returns. Left in place, the link would dangle and the filter would
            // narrow the next user's creditors. m_spese->Query can keep its link because both its
            // ends live in m_spese.
            g->CfAnagrCred->close();
            g->CfAnagrCred->setMasterSource(nullptr);
            g->CfAnagrCred->setFilterSql(QString());
        }
    }
}

} // namespace corvan::expenditure
