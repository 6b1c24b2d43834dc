/*
 * Prints one creditor's commitments of a year, optionally narrowed by a range of numbers and by an
 * act, with a protocol number and date typed for the print. The year combo narrows the commitments
 * look-up, and PreparaDati turns the criteria into bound conditions on the print view. Adapt then
 * goes through the same view to total it and writes the typed values into the template, so the
 * view must be open by then. The year and creditor queries belong to the form; the other data sets
 * are borrowed from the data modules.
 */
#include "expenditure/prints/FrmStampaComunicazImp.h"

#include "values/Formats.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/table/FrmLookUp.h"
#include "core/data/CVOraSession.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FormTable.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace corvan::expenditure {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
movements::TDMGestGenerale* General() { return movements::TDMGestGenerale::instance(); }

// "0" is no act, as an empty key is not
bool NamesAnAct(const QString& key) { return !key.isEmpty() && key != QLatin1String("0"); }
} // namespace

void TFormStampaComunicazImp::ShowForm(const QString& caption, const QString& user)
{
    RestoreLookUps();
    RunOn<TFormStampaComunicazImp, TDMGestSpese>(caption, user);
}

TFormStampaComunicazImp::TFormStampaComunicazImp(TDMGestSpese* data, QWidget* parent)
    : TRegisterPrintForm("FormStampaComunicazImp", true, L("pkGestStampeSpese"), parent), m_data(data)
{
    UseTr(&TFormStampaComunicazImp::tr);
    // The queries and sources created here take the form as their parent, so Qt deletes them with
    // it. `data` is borrowed, must not be null and has to outlive the form.
    CFAnno = new TCVOraQuery(Session(), L("SELECT ESER AS ID, ESER FROM VWFRMESERPEG ORDER BY ESER"), this);
    CFAnno->setObjectName(L("CFAnno"));
    // IDCREDDEB is selected twice, as ID and under its own name, because the code edit and its
    // look-up ask for it by its own name.
    CFAnagrCred = new TCVOraQuery(Session(),
                                  L("SELECT IDCREDDEB AS ID, DENOMINAZIONE, IDCREDDEB, CODFISC, PARTIVA, INDATTIVO, FLCREDDEB FROM VWFRMCFDESANCREDDEB "
                                    "WHERE FLCREDDEB IN ('C', 'E') ORDER BY DENOMINAZIONE"),
                                  this);
    CFAnagrCred->setObjectName(L("CFAnagrCred"));
    auto* creditors = new TDataSource(CFAnagrCred, this);
    creditors->setObjectName(L("DSAnagrCred"));

    QGridLayout* year = AddBox(QT_TR_NOOP(" Esercizio "), "GBEsercizio");
    LkpEsercizio = new controls::TCVDBLookupCombo(year->parentWidget());
    LkpEsercizio->setObjectName(L("LkpEsercizio"));
    LkpEsercizio->SetLookupTable(new TDataSource(CFAnno, this));
    LkpEsercizio->SetLookupField(L("ESER"));
    LkpEsercizio->SetSelected({L("ESER\t6\tEsercizio")});
    year->addWidget(LkpEsercizio, 0, 0);

    QGridLayout* numbers = AddBox(QT_TR_NOOP(" Impegni "), "GBImpegni");
    const auto numberLookUp = [this](controls::TCVEdit* edit, QLabel* label, QWidget* next) {
        // The year is read at the click, so the look-up uses the one then chosen in the combo.
        LookUpInto(m_data->DSImpegni, {{edit, "NUMIMP"}, {label, "OGGETTO"}}, next, {{"ESER", LkpEsercizio->LookupValue().trimmed()}});
    };
    // The handler names EdtImpFine, which the next call has yet to create. That works because
    // members are reached through `this` at click time, not copied when the lambda is made.
    Pair(numbers, 0, "LKImpInizio", QT_TR_NOOP("Da"), EdtImpInizio, "EdtImpInizio", 9, false, m_data->DSImpegni, "NUMIMP", &LblDesImpInizio,
         "LblDesImpInizio", "DESESTESA", [=, this] { numberLookUp(EdtImpInizio, LblDesImpInizio, EdtImpFine); });
    Pair(numbers, 1, "LKImpFine", QT_TR_NOOP("A"), EdtImpFine, "EdtImpFine", 9, false, m_data->DSImpegni, "NUMIMP", &LblDesImpFine, "LblDesImpFine",
         "DESESTESA", [=, this] { numberLookUp(EdtImpFine, LblDesImpFine, EdtImpInizio); });

    QGridLayout* creditor = AddBox(QT_TR_NOOP(" Codice Creditore  "), "GBCreditore");
    Pair(creditor, 0, "LkCodCred", QT_TR_NOOP("Cod"), EdtCodCred, "EdtCodCred", 9, true, creditors, "IDCREDDEB", &LblDesCred, "LblDesCred",
         "DENOMINAZIONE", [=, this] { LookUpInto(creditors, {{EdtCodCred, "IDCREDDEB"}, {LblDesCred, "DENOMINAZIONE"}}); });

    QGridLayout* act = AddBox(QT_TR_NOOP(" Atto "), "GBAtto");
    ActChoice(act, QT_TR_NOOP("Atto"), General() ? General()->DSAtti : nullptr);

    QGridLayout* printed = AddBox(QT_TR_NOOP("Dati da Inserire sulla Stampa"), "GBDatiStampa");
    AddLabel(printed, 0, 0, "LblProtocollo", QT_TR_NOOP("Protocollo"));
    EdtNumProt = AddEdit(printed, 0, 1, "EdtNumProt", 0, false);
    EdtData = DateEdit(printed, 0, 2, "LblData", QT_TR_NOOP("Data"), "EdtData");
    Criteria()->addStretch(1);

    connect(LkpEsercizio, &controls::TCVDBLookupCombo::OnChange, this, [this] { YearChanged(); });
    retranslateUi();
    ClosedAfterPrint({m_data->VwPRNComunicaImpegni});
}

TFormStampaComunicazImp::~TFormStampaComunicazImp() { done(QDialog::Rejected); }

QString TFormStampaComunicazImp::TemplateName() const { return L("RptComunicaImpegni.rtm"); }

void TFormStampaComunicazImp::OnShow()
{
    // The look-ups are opened before Abbandona, which sets the combo to a year that CFAnno has to
    // supply.
    CFAnno->open();
    m_data->CfImpegni->open();
    CFAnagrCred->open();
    if (movements::TDMGestGenerale* g = General())
        g->CfAtti->open();
    Abbandona();
}

void TFormStampaComunicazImp::Abbandona()
{
    // only the year and, when empty, the date are proposed; the rest stays as typed
    const int year = CurrentYearOption();
    // Without a current year nothing is proposed, the date included.
    if (year <= 0)
        return;
    LkpEsercizio->SetLookupValue(QString::number(year));
    // The direct call makes the narrowing independent of whether a value set from code raises
    // OnChange; running it twice for the same year only sets the same filter again.
    YearChanged();
    if (EdtData->IsEmpty())
        EdtData->SetDate(CurrentWorkDate());
}

// A year that cannot be read becomes 0 and does not lift the filter, so the look-up does not fall
// back to the commitments of all years.
void TFormStampaComunicazImp::YearChanged()
{
    bool ok = false;
    const int year = LkpEsercizio->LookupValue().trimmed().toInt(&ok);
    Narrow(m_data->CfImpegni, L("ESER = :ESERSTAMPA"), {{L("ESERSTAMPA"), ok ? year : 0}});
}

bool TFormStampaComunicazImp::Check() { return table::CheckMandatoryEdits(this); }

bool TFormStampaComunicazImp::PreparaDati()
{
    // the criteria enter as numbers bound to the query, never as typed text
    QStringList conditions{L("ESER = :ESER"), L("IDCREDDEB = :IDCREDDEB")};
    // Each condition and its value go in as a pair under one name; a condition added without its
    // value would leave a parameter unset.
    QVariantHash values{{L("ESER"), LkpEsercizio->LookupValue().trimmed().toLongLong()},
                        {L("IDCREDDEB"), EdtCodCred->GetText().trimmed().toLongLong()}};
    // Each end of the range counts only when typed. With 5 in the first edit and nothing in the
    // second, the condition gains NUMIMP >= :IMPDA alone and the range is open upwards.
    if (const QString from = EdtImpInizio->GetText().trimmed(); !from.isEmpty()) {
        conditions << L("NUMIMP >= :IMPDA");
        values.insert(L("IMPDA"), from.toLongLong());
    }
    if (const QString to = EdtImpFine->GetText().trimmed(); !to.isEmpty()) {
        conditions << L("NUMIMP <= :IMPA");
        values.insert(L("IMPA"), to.toLongLong());
    }
    if (const QString act = EdtIdAtto->GetText().trimmed(); NamesAnAct(act)) {
        conditions << L("IDATTO = :IDATTO");
        values.insert(L("IDATTO"), act.toLongLong());
    }
    TCVOraQuery* view = m_data->VwPRNComunicaImpegni;
    // The types are set before the view is narrowed and read; IMPEGNATO is one of the amounts
    // because Adapt totals it through asAmount.
    view->setColumnType(L("IMPORTOT"), FieldType::Amount);
    view->setColumnType(L("IMPEGNATO"), FieldType::Amount);
    view->setColumnType(L("DATAIMP"), FieldType::Date);
    view->setColumnType(L("DTAATTO"), FieldType::Date);
    Narrow(view, conditions.join(L(" AND ")), values);
    if (movements::TDMGestGenerale* g = General()) {
        // VwFirme is shared with other prints, so it is closed and reopened for the parameter of
        // this one to take effect.
        g->VwFirme->close();
        g->VwFirme->paramByName(L("descratto")).setValue(L("COMUNICAIMP"));
        g->VwFirme->open();
    }
    return true;
}

bool TFormStampaComunicazImp::HasData() { return m_data->VwPRNComunicaImpegni->active() && !m_data->VwPRNComunicaImpegni->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaComunicazImp::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBReport"), m_data->VwPRNComunicaImpegni));
    if (movements::TDMGestGenerale* g = General())
        p.push_back(std::make_unique<report::DataSetPipeline>(L("DBFirme"), g->VwFirme));
    return p;
}

void TFormStampaComunicazImp::Adapt(report::ReportDefinition& t)
{
    // An empty text is written too: with no protocol number typed, the label is blanked and does
    // not keep the template's wording.
    const auto set = [&](const char* name, const QString& text) {
        if (report::Component* c = t.component(L(name)))
            c->text = text;
    };
    set("LblNumProt", EdtNumProt->GetText().trimmed());
    set("LblData", EdtData->GetText());
    set("LblIdAtto", EdtIdAtto->GetText().trimmed());
    // one creditor a run: its total is the sum of the rows
    qint64 total = 0;
    TCVOraQuery* view = m_data->VwPRNComunicaImpegni;
    // The sum is kept in whole cents, so no rounding creeps in: 100.10 and 200.20 add as 10010 +
    // 20020 = 30030, printed as 300.30. A view that is closed or empty gives a total of zero.
    if (view->active())
        for (view->first(); !view->eof(); view->next())
            total += view->fieldByName(L("IMPEGNATO"))->asAmount().cents();
    // The loop leaves the view past its last row, and the report reads the same view, so it is put
    // back on the first.
    if (view->active())
        view->first();
    set("LblTotale", FormatAmount(Amount::fromCents(total)));
    // Here an absent option leaves the template's text, unlike the typed values above.
    if (const std::optional<QString> name = print::PrintOptions().option(L("NOMENTE")))
        set("LabelNomeEnte", *name);
    // the opening paragraph with the act's line, or without it
    const bool act = NamesAnAct(EdtIdAtto->GetText().trimmed());
    // Exactly one of the two regions is shown: an act key of "15" shows ppRegion1, while "0" or an
    // empty key shows ppRegion2. Components are matched by the start of their name, so one called
    // ppRegion10 would follow ppRegion1; other names keep their visibility. The loop takes
    // references so that the change reaches the definition itself.
    for (report::Band* b : t.allBands())
        for (report::Component& c : b->components) {
            if (c.name.startsWith(L("ppRegion1")))
                c.visible = act;
            else if (c.name.startsWith(L("ppRegion2")))
                c.visible = !act;
        }
}

void TFormStampaComunicazImp::CloseData()
{
    // The print view is not closed by name below, because the constructor handed it to
    // ClosedAfterPrint.
    AfterPrint();
    CFAnno->close();
    CFAnagrCred->close();
    m_data->CfImpegni->close();
    if (movements::TDMGestGenerale* g = General())
        g->VwFirme->close();
}

} // namespace corvan::expenditure
