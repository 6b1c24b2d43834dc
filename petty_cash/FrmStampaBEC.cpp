/*
 * Prints the single vouchers of the spending or the revenue side, chosen by party, by number range
 * or by date range within a year. SceltaChanged() presets the criteria for the chosen kind of
 * search, and Check() tests them. PreparaDati() passes them to a server function and opens
 * CFTestata on the view of the headers and CFDettaglio on that of the lines. Adapt() links the two
 * through the voucher's key and fills the labels, either in both languages or in one. A voucher
 * number given to the constructor fixes the search on that voucher and disables the year.
 */
#include "petty_cash/FrmStampaBEC.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FormTable.h"
#include "petty_cash/PettyCashForms.h"
#include "print/DataSetPipeline.h"
#include "print/FrmStampaTabBase.h"
#include "print/LanguageOrderBar.h"
#include "print/PrintClass.h"

#include <QDate>
#include <QGridLayout>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvan::petty_cash {

using controls::TCVEdit;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The format is strict: an empty edit or a half-filled mask gives an invalid QDate, which Check()
// relies on to refuse it.
QDate DateOf(const TCVEdit* e) { return QDate::fromString(e->GetText().trimmed(), L("dd/MM/yyyy")); }

} // namespace

TFormStampaBEC::TFormStampaBEC(bool revenue, const QString& number, const QString& year, QWidget* parent)
    : print::TPrintForm(revenue ? "FormStampaBECEn" : "FormStampaBEC", true, PettyCashSession(), PettyCashProc(),
          revenue ? L("pkEconomatoEntrate") : L("pkEconomatoSpese"), parent),
      m_revenue(revenue), m_number(number.trimmed()), m_year(year.trimmed())
{
    UseTr(&TFormStampaBEC::tr);
    CFTestata = new TCVOraTable(Session(), QString(), this);
    CFTestata->setObjectName(L("CFTestata"));
    CFDettaglio = new TCVOraTable(Session(), QString(), this);
    CFDettaglio->setObjectName(L("CFDettaglio"));
    // The lists name the columns of both sides, such as IDBECSPESA and IDBECENTRATA, so the same
    // declaration serves whichever view is opened.
    TypeColumns(CFTestata,
        { L("IMPORTO"), L("DISPONIBILITAINI"), L("RIMBORSI"), L("BUONIEMESSI"), L("DISPONIBILITA"),
            L("TOTCASSA"), L("BUONIREINT") },
        { L("DTABEC") }, { L("NUMERO"), L("IDCASSA"), L("IDBECSPESA"), L("IDBECENTRATA") });
    // the voucher's key links its lines: read alike on both sides
    TypeColumns(CFDettaglio, { L("IMPORTO") }, { L("DTAFAT"), L("DTAIMP"), L("DTAACC") },
        { L("CAP"), L("ART"), L("NUMIMP"), L("NUMACC"), L("IDBECSPESA"), L("IDBECENTRATA") });
    RGScelta = AddRadio(QT_TR_NOOP(" Ricerca per "), "RGScelta",
        { { revenue ? QT_TR_NOOP("Debitore") : QT_TR_NOOP("Creditore"), "C" }, { QT_TR_NOOP("Numero"), "N" }, { QT_TR_NOOP("Data"), "D" } });
    RGScelta->SetColumns(3);
    QGridLayout* yearBox = AddBox(QT_TR_NOOP(" Esercizio "), "GBEser");
    CBEser = AddEdit(yearBox, 0, 1, "CBEser", 4, true);
    QGridLayout* party = AddBox(revenue ? QT_TR_NOOP(" Debitore ") : QT_TR_NOOP(" Creditore "), "GBCred");
    AddLabel(party, 0, 0, "LkCred", QT_TR_NOOP("Cod."));
    // The member is the same on both sides but the object name isn't: EdtDeb for revenue, EdtCred
    // for spending. Code that finds the edit by name has to allow for both.
    EdtCred = AddEdit(party, 0, 1, revenue ? "EdtDeb" : "EdtCred", 9, true);
    QGridLayout* numbers = AddBox(QT_TR_NOOP(" Numero Buono Ec. "), "GBNum");
    AddLabel(numbers, 0, 0, "LblNumIn", QT_TR_NOOP("Da"));
    EdtNumIn = AddEdit(numbers, 0, 1, "EdtNumIn", 9, true);
    AddLabel(numbers, 0, 2, "LblNumFin", QT_TR_NOOP("A"));
    EdtNumFin = AddEdit(numbers, 0, 3, "EdtNumFin", 9, true);
    QGridLayout* dates = AddBox(QT_TR_NOOP(" Data Buono Ec. "), "GBData");
    AddLabel(dates, 0, 0, "LblDataIn", QT_TR_NOOP("Dal"));
    EdtDataIn = AddEdit(dates, 0, 1, "EdtDataIn", 0, false);
    AddLabel(dates, 0, 2, "LblDataFin", QT_TR_NOOP("Al"));
    EdtDataFin = AddEdit(dates, 0, 3, "EdtDataFin", 0, false);
    for (TCVEdit* e : { EdtDataIn, EdtDataFin })
        e->SetEditMask(L("99/99/9999"));
    WarnOfIncoherentDates(this, EdtDataIn, EdtDataFin);
    QGridLayout* box = AddBox(QT_TR_NOOP(" Cassa "), "GBCassa");
    EdtCassa = AddEdit(box, 0, 1, "EdtCassa", 9, false);
    // Connected after the edits are created, because SceltaChanged() writes to them without
    // testing the pointers.
    connect(RGScelta, &controls::TCVRadioGroup::OnChange, this, [this] { SceltaChanged(); });
    Criteria()->addStretch(1);

    // the order of the two languages on the voucher, beside the language frame, in a bilingual
    // installation only
    LanguageOrder = print::MakeLanguageOrderBar(this, print::IsInstallazioneBilingue(print::PrintOptions()));
    ToolBarLang = LanguageOrder.bar;
    AddBesideLanguageFrame(ToolBarLang);
}

// Run from this destructor so that virtual calls made by done() still find the overrides of this
// class.
TFormStampaBEC::~TFormStampaBEC() { done(QDialog::Rejected); }

void TFormStampaBEC::ShowForm(const QString& caption, const QString& user)
{
    TFormStampaBEC form(false);
    Run(form, caption, user);
}

void TFormStampaBEC::ShowFormEn(const QString& caption, const QString& user)
{
    TFormStampaBEC form(true);
    Run(form, caption, user);
}

void TFormStampaBEC::ShowVoucher(bool revenue, const QString& caption, const QString& user, const QString& number, const QString& year)
{
    TFormStampaBEC form(revenue, number, year);
    Run(form, caption, user);
}

QString TFormStampaBEC::TemplateName() const { return m_revenue ? L("RptBECE.rtm") : L("RptBECS.rtm"); }

// Opening and resetting the form are the same operation, so a preset voucher comes back after a
// reset as well.
void TFormStampaBEC::OnShow() { Abbandona(); }

void TFormStampaBEC::Abbandona()
{
    {
        // Setting the value would fire OnChange and run SceltaChanged() a first time. The signal
        // is held back and the method called once below, which also covers the case where the
        // value doesn't change.
        const QSignalBlocker quiet(RGScelta);
        RGScelta->SetValue(m_number.isEmpty() ? L("C") : L("N"));
    }
    CBEser->setEnabled(m_number.isEmpty());
    SceltaChanged();
}

void TFormStampaBEC::SceltaChanged()
{
    const QString head = m_revenue ? L("ECBECENTRATA") : L("ECBECSPESA");
    const QString choice = RGScelta->GetValue();
    const QString latest = FirstValue(Session(), L("SELECT MAX(ESER) FROM %1").arg(head));
    // The preset year wins, then the newest year with vouchers, then the working year. This runs
    // on each change of the kind of search, so a year typed by hand is replaced at that moment.
    CBEser->SetText(!m_year.isEmpty() ? m_year : latest.isEmpty() ? QString::number(CurrentWorkDate().year()) : latest);
    // All the criteria are emptied first, so just the chosen kind of search is filled in
    // afterwards.
    for (TCVEdit* e : { EdtCred, EdtNumIn, EdtNumFin, EdtDataIn, EdtDataFin })
        e->SetText(QString());
    // Read back after CBEser has been set, since the lookups below must use the year now shown.
    const QVariantList year { CBEser->GetText().toLongLong() };
    if (choice == QLatin1String("C")) {
        EdtCred->SetText(FirstValue(Session(), L("SELECT MIN(IDCREDDEB) FROM %1 WHERE ESER = :ESER").arg(head), year));
    } else if (choice == QLatin1String("N")) {
        // A preset number goes into both ends, so number 57 becomes the range 57 to 57. Otherwise
        // the range spans the lowest and highest number of the year.
        EdtNumIn->SetText(m_number.isEmpty() ? FirstValue(Session(), L("SELECT MIN(NUMERO) FROM %1 WHERE ESER = :ESER").arg(head), year) : m_number);
        EdtNumFin->SetText(m_number.isEmpty() ? FirstValue(Session(), L("SELECT MAX(NUMERO) FROM %1 WHERE ESER = :ESER").arg(head), year) : m_number);
    } else {
        const QString y = CBEser->GetText().trimmed();
        const QDate work = CurrentWorkDate();
        // For the year 2024 the range offered is 01/01/2024 to 31/12/2024, which passes the test
        // of the year in Check().
        EdtDataIn->SetText(y.isEmpty() ? L("01/01/%1").arg(work.year()) : L("01/01/") + y);
        EdtDataFin->SetText(y.isEmpty() ? work.toString(L("dd/MM/yyyy")) : L("31/12/") + y);
    }
    EdtCred->setEnabled(choice == QLatin1String("C"));
    EdtNumIn->setEnabled(choice == QLatin1String("N"));
    EdtNumFin->setEnabled(choice == QLatin1String("N"));
    EdtDataIn->setEnabled(choice == QLatin1String("D"));
    EdtDataFin->setEnabled(choice == QLatin1String("D"));
}

bool TFormStampaBEC::Check()
{
    if (!table::CheckMandatoryEdits(this))
        return false;
    const int year = YearOf(CBEser);
    bool ok = year > 0;
    // The dates count only when the search is by date. Both must be valid and fall in the chosen
    // year: with 2024, a range starting on 15/12/2023 is refused.
    if (ok && RGScelta->GetValue() == QLatin1String("D")) {
        const QDate from = DateOf(EdtDataIn), to = DateOf(EdtDataFin);
        ok = from.isValid() && to.isValid() && from.year() == year && to.year() == year;
    }
    if (!ok)
        ShowMsgDlg(windowTitle(), tr("Campi obbligatori non inseriti o errati"), IconWarning, BtnOk | BtnDettagli);
    return ok;
}

bool TFormStampaBEC::PreparaDati()
{
    const QString choice = RGScelta->GetValue();
    // Gives the edit's text for the kind of search in use and an empty string for the others, so
    // the server function receives each argument in its place but just one kind of criterion
    // filled.
    const auto used = [&](const char* mode, TCVEdit* e) { return choice == QLatin1String(mode) ? e->GetText().trimmed() : QString(); };
    QStringList args { EdtCassa->GetText().trimmed(), CBEser->GetText().trimmed(), used("N", EdtNumIn), used("N", EdtNumFin), used("D", EdtDataIn),
        used("D", EdtDataFin), used("C", EdtCred), GetSessionCode(), L("?"), L("?") };
    // The arguments go by position, counted from 0: box, year, two numbers, two dates, party,
    // session, and then the two outputs at 8 and 9. Adding an argument before them means moving
    // the pair { 8, 9 } as well.
    if (!CallPrintFunction(m_revenue ? L("fnVwFRMECBEcEntrata") : L("fnVwFRMECBEcSpesa"), args, { 8, 9 }, { CFTestata, CFDettaglio }))
        return false;
    const QString key = m_revenue ? L("IDBECENTRATA") : L("IDBECSPESA");
    QStringList headLanguages { L("DESCASSA"), L("DESCITTA"), L("OGGETTO") };
    if (!m_revenue)
        headLanguages << L("DESCDR");
    // The lines are opened only if the headers opened. Their order starts with the voucher's key,
    // which keeps the lines of one voucher together, and then follows the line number.
    return OpenOnView(CFTestata, Views().value(0), L("IDCASSA;NUMERO"), key, headLanguages)
        && OpenOnView(CFDettaglio, Views().value(1), key + L(";NUMDETTBEC"), key + L(";NUMDETTBEC"),
            { L("DESCAUSALE"), L("OGGETTO") });
}

void TFormStampaBEC::SetGermanFirst(bool on) { LanguageOrder.SetGermanFirst(on); }

QChar TFormStampaBEC::BiLanguage() const { return LanguageOrder.FirstLanguage(); }

bool TFormStampaBEC::BilingualTemplate() const
{
    // a session that reads one language alone has no second version to print
    return print::IsInstallazioneBilingue(print::PrintOptions()) && Session() && !Session()->multiLangOrd().isEmpty();
}

void TFormStampaBEC::Adapt(report::ReportDefinition& report)
{
    const print::OptionSource& options = print::PrintOptions();
    // each voucher's lines come from the lines read once and linked by the voucher, rather than from
    // a query per voucher; a custom copy of a template without the link gets it too
    const QString key = m_revenue ? L("IDBECENTRATA") : L("IDBECSPESA");
    // Just the nested reports on DBDettaglio with an empty link are touched, so a template that
    // has its own link keeps it. On the spending side the link becomes IDBECSPESA=IDBECSPESA.
    for (report::Band* b : report.allBands())
        for (report::Component& c : b->components)
            if (c.sub && c.link.isEmpty() && c.pipeline.compare(L("DBDettaglio"), Qt::CaseInsensitive) == 0)
                c.link = key + L("=") + key;
    // each label only where the body has the option; the codes are the same in every language
    const auto set = [&](const QString& name, const char* option, QChar language, const QString& prefix) {
        // When the option or the label is absent nothing is written, and the label keeps the text
        // of the template.
        const std::optional<QString> v = options.option(L(option), language);
        if (report::Component* c = report.component(name); c && v)
            c->text = prefix + *v;
    };
    if (BilingualTemplate()) {
        if (report::Component* c = report.component(L("StemmaComuneBL")))
            print::CaricaStemma(options, *c);
        const print::LanguageMenu both = print::LanguageMenu::standard();
        // Both lists are read by index below, Italian at 0 and German at 1. value() gives an empty
        // string when a list is shorter, where at() would fail.
        const QStringList names = print::GetNomeEnteLingue(options, true, &both), kinds = print::GetTipoEnteLingue(options, true, &both);
        for (int i = 0; i < 2; ++i) {
            const QString suffix = i == 0 ? L("Ita") : L("Deu");
            const QChar language = i == 0 ? QLatin1Char('0') : QLatin1Char('1');
            if (report::Component* c = report.component(L("LabelComune") + suffix))
                c->text = names.value(i);
            if (report::Component* c = report.component(L("LabelTipoEnte") + suffix))
                c->text = kinds.value(i);
            // the address in the language, or the one it is kept in
            const QString address = options.option(L("INDENTE"), language).value_or(QString());
            // The address is looked for in three steps: the option in the language, then that
            // language's part of the undivided option, then its first part. With "A‡B" the German
            // label falls back on B; with just "A", section 1 is empty and the label gets A.
            const QString plain = options.option(L("INDENTE")).value_or(QString());
            const QString version = plain.section(QChar(0x2021), i, i);
            if (report::Component* c = report.component(L("IndEnte") + suffix); c && options.option(L("INDENTE")))
                c->text = !address.isEmpty() ? address : !version.isEmpty() ? version : plain.section(QChar(0x2021), 0, 0);
            set(L("CodFiscEnte") + suffix, "CODFISCENTE", QLatin1Char('0'), i == 0 ? L("Cod.Fisc. ") : L("Steuernr. "));
            set(L("PAEnte") + suffix, "PARTIVAENTE", QLatin1Char('0'), i == 0 ? L("Partita I.V.A. ") : L("Mwst. Nr. "));
        }
        // The return keeps the one-language labels and the change of the amount's field below away
        // from the bilingual template.
        print::AdattaReportBilingue(options, report, BiLanguage());
        return;
    }
    const bool german = PrintLanguage() == QLatin1Char('1');
    set(L("IndEnte"), "INDENTE", PrintLanguage(), QString());
    set(L("CodFisc"), "CODFISCENTE", QLatin1Char('0'), german ? L("Steuernr. ") : L("Cod.Fisc. "));
    set(L("PAEnte"), "PARTIVAENTE", QLatin1Char('0'), german ? L("MwSt. Nr. ") : L("Partita I.V.A. "));
    // The field is swapped on the loaded definition, in whichever band it stands. The comparison
    // is case-sensitive, unlike the one on the pipeline name above.
    if (german)
        for (report::Band* b : report.allBands())
            for (report::Component& c : b->components)
                if (c.field == QLatin1String("IMPLETTITALIANO"))
                    c.field = L("IMPLETTTEDESCO");
}

bool TFormStampaBEC::HasData() { return CFTestata->active() && !CFTestata->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaBEC::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBTestata"), CFTestata));
    // This name must remain the one Adapt() looks for when it links the nested report of the
    // lines.
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBDettaglio"), CFDettaglio));
    return p;
}

void TFormStampaBEC::CloseData()
{
    // Closed in the reverse order of opening, lines before headers.
    CFDettaglio->close();
    CFTestata->close();
}

} // namespace corvan::petty_cash
