/*
 * Prints the rows of consolidated pacts for a year, up to a chosen day and optionally for a range
 * of centres, and can have the server delete a consolidated pact. Opening the form fills the year
 * list, which drives the annex list, and sets the defaults. The criteria are validated before the
 * query is built, because the query converts them without testing them again. The queries belong
 * to a shared data module, and the opened result feeds both the test for data and the report's
 * pipeline.
 */
#include "final_accounts/pact/FrmStampaPattoStab.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "final_accounts/pact/DMPattoStabilita.h"
#include "print/DataSetPipeline.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace corvan::final_accounts::pact {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Gives an invalid date for an incomplete or impossible day such as 31/02/2024, which is what
// Check tests for.
QDate Day(const QString& text) { return QDate::fromString(text.trimmed(), L("dd/MM/yyyy")); }

} // namespace

TFormStampaPattoStab::TFormStampaPattoStab(QWidget* parent)
    : print::TPrintForm("FormStampaPattoStab", false, budget::BudgetSession(), budget::BudgetProc(), L("pkPattoStab"), parent)
{
    // QT_TR_NOOP only marks the label texts, so the lookup has to go through this class's tr, the
    // context they are extracted under.
    UseTr(&TFormStampaPattoStab::tr);
    // Must come before the two centre edits, which are given this module's data source.
    m_dm = TDMPattoStabilita::For(this);
    QGridLayout* grid = AddBox(QT_TR_NOOP("Patto consolidato"), "GBPatto");
    AddLabel(grid, 0, 0, "LblEsercizio", QT_TR_NOOP("  Esercizio "));
    EdtEsercizio = new QComboBox(this);
    EdtEsercizio->setObjectName(L("EdtEsercizio"));
    grid->addWidget(EdtEsercizio, 0, 1);
    AddLabel(grid, 1, 0, "LblAllegato", QT_TR_NOOP(" Allegato "));
    EdtDesAllegato = new QComboBox(this);
    EdtDesAllegato->setObjectName(L("EdtDesAllegato"));
    grid->addWidget(EdtDesAllegato, 1, 1, 1, 3);
    AddLabel(grid, 2, 0, "LblDataFine", QT_TR_NOOP("Data di riferimento della generazione del patto"));
    EdtDataFine = new QLineEdit(this);
    EdtDataFine->setObjectName(L("EdtDataFine"));
    EdtDataFine->setInputMask(L("99/99/9999"));
    grid->addWidget(EdtDataFine, 2, 1);
    ChkCdr = new QCheckBox(this);
    ChkCdr->setObjectName(L("ChkCdr"));
    grid->addWidget(ChkCdr, 3, 0, 1, 2);
    AddLabel(grid, 4, 0, "LblCdrInizio", QT_TR_NOOP("Inizio"));
    EdtCdrInizio = AddEdit(grid, 4, 1, "EdtCdrInizio", 4, true, m_dm->DSVWCFCentriResp, "NUMCDR");
    AddLabel(grid, 5, 0, "LblCdrFine", QT_TR_NOOP("Fine"));
    EdtCdrFine = AddEdit(grid, 5, 1, "EdtCdrFine", 4, true, m_dm->DSVWCFCentriResp, "NUMCDR");
    grid->setColumnStretch(3, 1);
    BtnCancellaPatto = new QPushButton(this);
    BtnCancellaPatto->setObjectName(L("BtnCancellaPatto"));
    Criteria()->addWidget(BtnCancellaPatto);
    Criteria()->addStretch(1);
    connect(EdtEsercizio, &QComboBox::currentIndexChanged, this, [this] { loadAnnexes(); });
    // Either change of the box empties both centres, so a range left over from before can't reach
    // the query or the deletion.
    connect(ChkCdr, &QCheckBox::toggled, this, [this](bool on) {
        for (controls::TCVEdit* e : {EdtCdrInizio, EdtCdrFine}) {
            e->SetText(QString());
            e->setEnabled(on);
        }
    });
    connect(BtnCancellaPatto, &QPushButton::clicked, this, &TFormStampaPattoStab::CancellaPatto);
    retranslateOwn();
}

// Closing here, while the object is still of this class, lets virtual calls made by done reach the
// overrides below; from the base destructor they would not.
TFormStampaPattoStab::~TFormStampaPattoStab() { done(QDialog::Rejected); }

void TFormStampaPattoStab::ShowForm(const QString& caption, const QString& user)
{
    // Declared before the form so that it is destroyed after it: the form's destructor still runs
    // with the module alive.
    TDMPattoStabilita dm;
    TFormStampaPattoStab form;
    Run(form, caption, user);
}

void TFormStampaPattoStab::changeEvent(QEvent* event)
{
    print::TPrintForm::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateOwn();
}

// The box and the button are created without text, so the constructor needs this call as much as a
// language change does.
void TFormStampaPattoStab::retranslateOwn()
{
    ChkCdr->setText(tr("Centro di Responsabilità "));
    BtnCancellaPatto->setText(tr("Cancella Patto Consolidati"));
}

void TFormStampaPattoStab::OnShow()
{
    EdtEsercizio->clear();
    // The first year added to the empty combo becomes current and already triggers loadAnnexes;
    // Abbandona then moves to the default year.
    TDMPattoStabilita::ForEach(m_dm->CFAnno, {}, [this](TCVOraQuery& q) { EdtEsercizio->addItem(q.fieldValue(L("ESER")).toString()); });
    TDMPattoStabilita::Reopen(m_dm->VWCFCentriResp);
    Abbandona();
}

void TFormStampaPattoStab::loadAnnexes()
{
    EdtDesAllegato->clear();
    // Each entry carries two values: the default role holds the annex id that the deletion sends,
    // the next role the trimmed INDALLEG that Check compares.
    TDMPattoStabilita::ForEach(m_dm->CFAllegati, {{L("ESER"), EdtEsercizio->currentText().toLongLong()}}, [this](TCVOraQuery& q) {
        EdtDesAllegato->addItem(q.fieldByName(L("DESALLEG"))->displayText(), q.fieldValue(L("IDALLEGATO")));
        EdtDesAllegato->setItemData(EdtDesAllegato->count() - 1, q.fieldValue(L("INDALLEG")).toString().trimmed(), Qt::UserRole + 1);
    });
}

void TFormStampaPattoStab::Abbandona()
{
    // the current year of the body's options, as the other pact forms read it
    QSqlQuery option(Session()->database());
    option.exec(L("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"));
    // Without an option row the criteria stay as they are.
    if (!option.next())
        return;
    const std::optional<QString> year = option.value(0).toString();
    // A year missing from the list gives index -1, hence an empty year, which Check refuses.
    EdtEsercizio->setCurrentIndex(EdtEsercizio->findText(year->trimmed()));
    // Called explicitly because setting the index that is already current emits no signal.
    loadAnnexes();
    // Today's day and month with the option's year: on 5 March with option 2024 this gives
    // 05/03/2024.
    EdtDataFine->setText(QDate::currentDate().toString(L("dd/MM/")) + year->trimmed());
    EdtDesAllegato->setCurrentIndex(EdtDesAllegato->count() > 0 ? 0 : -1);
    ChkCdr->setChecked(false);
    // Repeated here because toggled isn't emitted when the box was already unchecked, as on first
    // opening.
    for (controls::TCVEdit* e : {EdtCdrInizio, EdtCdrFine}) {
        e->SetText(QString());
        e->setEnabled(false);
    }
}

bool TFormStampaPattoStab::validCentre(const QString& number) const
{
    const QString n = number.trimmed();
    // The centre list must be open, which OnShow sees to; otherwise every number is refused.
    return !n.isEmpty() && m_dm->VWCFCentriResp->active() && m_dm->VWCFCentriResp->locate(L("NUMCDR"), n.toLongLong());
}

bool TFormStampaPattoStab::Check()
{
    const QDate day = Day(EdtDataFine->text());
    const bool centres = !ChkCdr->isChecked() || (validCentre(EdtCdrInizio->GetText()) && validCentre(EdtCdrFine->GetText()));
    // The day may fall after the chosen year but not before it: for 2024, 15/01/2025 passes and
    // 31/12/2023 is refused.
    if (!day.isValid() || EdtEsercizio->currentText().isEmpty() || day.year() < EdtEsercizio->currentText().toInt() || !centres) {
        ShowMsgDlg(windowTitle(), tr("Dati errati incompleti o errati"), IconWarning, BtnOk);
        return false;
    }
    // Matches the fixed INDALLEG = 'A' of the query. With no annex selected the data is empty and
    // is refused too.
    if (EdtDesAllegato->currentData(Qt::UserRole + 1).toString() != L("A")) {
        ShowMsgDlg(windowTitle(), tr("Allegato non gestito "), IconWarning, BtnOk);
        return false;
    }
    return true;
}

bool TFormStampaPattoStab::PreparaDati()
{
    TCVOraQuery* q = m_dm->CFTestata;
    q->close();
    const QString year = EdtEsercizio->currentText();
    // every value bound; the day compared as an ISO date
    QString where = L("ESER = :ESER AND DTARIF >= :DAL AND DTARIF <= :AL AND INDALLEG = 'A' AND FLDEF = 'S' AND ");
    where += ChkCdr->isChecked() ? L("NUMCDR >= :CDRINI AND NUMCDR <= :CDRFIN") : L("NUMCDR IS NULL");
    // Without the centre box only rows with no centre are read, not the rows of all centres.
    q->setSql(L("SELECT * FROM VWPRNCFSTAMPAPATSTAB WHERE ") + where + L(" ORDER BY NUMCDR, DTARIF, INDALLEG, INDVOCE"));
    for (const char* amount : {"IMPESER", "IMPESERMIN"})
        q->setColumnType(L(amount), FieldType::Amount);
    // The range starts on 1 January of the chosen year: 2024 with 15/01/2025 reads from 2024-01-01
    // to 2025-01-15.
    QVariantMap values{{L("ESER"), year.toLongLong()},
                       {L("DAL"), QDate(year.toInt(), 1, 1).toString(Qt::ISODate)},
                       {L("AL"), Day(EdtDataFine->text()).toString(Qt::ISODate)}};
    // These two placeholders exist only in the condition for centres, so this test must stay the
    // same as the one that builds the text.
    if (ChkCdr->isChecked()) {
        values.insert(L("CDRINI"), EdtCdrInizio->GetText().trimmed().toLongLong());
        values.insert(L("CDRFIN"), EdtCdrFine->GetText().trimmed().toLongLong());
    }
    TDMPattoStabilita::Reopen(q, values);
    return true;
}

bool TFormStampaPattoStab::HasData() { return m_dm->CFTestata->active() && !m_dm->CFTestata->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaPattoStab::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBPipelineFlussi"), m_dm->CFTestata));
    return p;
}

void TFormStampaPattoStab::Adapt(report::ReportDefinition& t)
{
    // A layout without this component is left unchanged.
    if (auto* c = t.component(L("StemmaComune")))
        print::CaricaStemma(print::PrintOptions(), *c);
}

bool TFormStampaPattoStab::CancellaPatto()
{
    const QString question = tr("Attenzione!Tutte le elaborazioni del patto scelto consolidate del ") + EdtDataFine->text() +
                             tr(" verranno cancellate.") + L("\n\r") + tr("Sicuri di voler continuare?");
    if (ShowMsgDlg(windowTitle(), question, IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    // The arguments carry no names, so their order matters. The day goes as typed, and the centres
    // are empty strings when the box is off.
    QStringList args{EdtDesAllegato->currentData().toString(), EdtDataFine->text(), EdtCdrInizio->GetText().trimmed(), EdtCdrFine->GetText().trimmed(),
                     GetSessionCode()};
    return CallStoredFunction(Proc(), L("pkPattoStab"), L("fnCFStampaPatStabDel"), args);
}

void TFormStampaPattoStab::CloseData()
{
    for (TCVOraQuery* q : {m_dm->VWCFCentriResp, m_dm->CFAnno, m_dm->CFAllegati, m_dm->CFTestata})
        q->close();
}

} // namespace corvan::final_accounts::pact
