/*
 * Prints programmes, and projects with their programmes, over a row source kept as text in m_rows:
 * a view name or a bracketed SELECT with an alias. The shared base counts the rows of that source
 * before the form is shown and passes it to PrintQuery when printing. The programmes' form fixes
 * its source at construction, from the caller's module and year. The projects' form has a module
 * of its own and rewrites m_rows from its two year edits before each print.
 */
#include "budget/structure/FrmStampaProgrammi.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {
QString L(const char* s) { return QString::fromLatin1(s); }
}

// The row source is placed after FROM, which is why a subselect needs its alias.
TFormStampaProgrammiBase::TFormStampaProgrammiBase(TDMPEG* peg, const QString& rows, const QStringList& languages, QWidget* parent)
    : TFormStampaCentriBase(parent), m_peg(peg), m_rows(rows), m_languages(languages)
{
    m_print = new TCVOraQuery(BudgetSession(), QString(), this);
    m_print->setObjectName(QStringLiteral("DSStampa"));
    // Drops the button's existing connections to this form, so that a click runs AbbandonaCentri
    // in place of the earlier handler.
    BtnAbbandona->disconnect(this);
    connect(BtnAbbandona, &QPushButton::clicked, this, [this] { AbbandonaCentri(); });
}

// PrintQuery rebuilds the query's SQL, so that is put back before the query is closed.
TFormStampaProgrammiBase::~TFormStampaProgrammiBase()
{
    RestoreSql(m_print);
    m_print->close();
}

// Returns false, after a message, when the source has no rows; the form is then not shown.
bool TFormStampaProgrammiBase::Open()
{
    // Only closed lists are opened, so one the caller already has open keeps its state.
    for (TCVOraQuery* q : {m_peg->CFProgrammi, m_peg->CfProgetti})
        if (!q->active())
            q->open();
    // With year 2024 the programmes' form counts over (SELECT * FROM VWFRMCFPROGRAMMI WHERE ESER =
    // 2024) p. COUNT returns a row even for an empty source, so N can be read without a check.
    TCVOraQuery count(BudgetSession(), QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(m_rows));
    count.open();
    if (count.fieldByName(L("N"))->asInteger() == 0) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        return false;
    }
    // Starts on the first range, once the look-up lists are open.
    SetRicerca(0);
    return true;
}

// Reads m_rows at the moment of printing, which lets a derived form change it first.
TDataSet* TFormStampaProgrammiBase::PrintData() { return PrintQuery(m_print, m_rows, m_languages); }

// A year above 0 limits the ranges, the count and the print to that year; 0 or less takes in every
// year.
TFormStampaPrgm::TFormStampaPrgm(TDMPEG* peg, int year, QWidget* parent)
    : TFormStampaProgrammiBase(peg,
                               year > 0 ? QStringLiteral("(SELECT * FROM VWFRMCFPROGRAMMI WHERE ESER = %1) p").arg(year)
                                        : QStringLiteral("VWFRMCFPROGRAMMI"),
                               {L("NOMPGM"), L("DESCRI")}, parent)
{
    setObjectName(QStringLiteral("FormStampaPrgm"));
    // Years have no list to choose from, hence the null look-up source.
    AddRange(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", " Esercizio "), "EdtEserInizio", "EdtEserFine", m_rows, L("ESER"), L("''"), 4,
             QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "tutti"), nullptr, false);
    AddRange(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", " Programmi "), "EdtNumPgmInizio", "EdtNumPgmFine", m_rows, L("NUMPGM"),
             L("NOMPGM"), 4, QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "tutti"), peg->DSProgrammi, false);
    AddOrdering(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "Numero Programma"), QString());
    AddOrdering(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "Nome Programma"), QString());
    // Choice 0 belongs to the first range added and choice 1 to the second. Within each, the two
    // sort lists follow the order of the AddOrdering calls: by number, then by name.
    AddChoice(0, {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaCentriBase", "Esercizio"), L("RptEsPrgm.rtm"),
                  {L("ESER, NUMPGM, NOMPGM"), L("ESER, NOMPGM, NUMPGM")}, true});
    AddChoice(1, {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaCentriBase", "Num. Programma"), L("RptPrgmEs.rtm"),
                  {L("NUMPGM, ESER, NOMPGM"), L("NOMPGM, ESER, NUMPGM")}, true});
}

// The form keeps the pointer to the caller's module, which must stay alive until exec returns.
void TFormStampaPrgm::ShowForm(TDMPEG* peg, int year, const QString& caption, const QString& user)
{
    TFormStampaPrgm form(peg, year);
    form.Setup(caption, user);
    if (form.Open())
        form.exec();
}

// The module is created in the call to the base constructor because the base needs it before this
// class's members exist. Rows with project number 0 are left out of the whole form.
TFormStampaPrgt::TFormStampaPrgt(QWidget* parent)
    : TFormStampaProgrammiBase(new TDMPEG, QStringLiteral("(SELECT * FROM VWPRNCFPROGETTI WHERE NUMPGT <> 0) t"),
                               {L("NOMPGT"), L("NOMPGM"), L("DESCRI")}, parent)
{
    // Takes ownership of the module. Members of this class are destroyed before the base
    // destructor runs, so that destructor must not use m_peg.
    m_own.reset(m_peg);
    setObjectName(QStringLiteral("FormStampaPrgt"));
    // The years are not added as a range because only one of the ranges takes part in the
    // selection, while the years apply with either.
    auto* years = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Esercizio "), tr);
    years->setObjectName(QStringLiteral("GBEsercizio"));
    auto* h = new QHBoxLayout(years);
    // The validator accepts up to four digits and also an empty text, which PrintData then reads
    // as 0.
    for (auto [edit, name, caption] : {std::tuple{&EdtEserInizio, "EdtEserInizio", QT_TR_NOOP("Da")}, std::tuple{&EdtEserFine, "EdtEserFine", QT_TR_NOOP("A")}}) {
        h->addWidget(TrCaption(new QLabel(years), caption, tr));
        *edit = new controls::TCVEdit(years);
        (*edit)->setObjectName(L(name));
        (*edit)->setMaxLength(4);
        (*edit)->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,4}")), *edit));
        (*edit)->SetMandatory(true);
        h->addWidget(*edit);
    }
    h->addStretch();
    qobject_cast<QVBoxLayout*>(layout())->insertWidget(0, years);
    // A second handler on the same button: Qt runs them in the order of connection, so the years
    // are reset after the base's AbbandonaCentri.
    connect(BtnAbbandona, &QPushButton::clicked, this, [this] { ResetYears(); });
    // At this point m_rows still covers all years, since the year limits enter it only in
    // PrintData.
    AddRange(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", " Programmi "), "EdtNumPgmInizio", "EdtNumPgmFine", m_rows, L("NUMPGM"),
             L("NOMPGM"), 4, QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "tutti"), m_peg->DSProgrammi, false);
    AddRange(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", " Progetti "), "EdtNumPgtInizio", "EdtNumPgtFine", m_rows, L("NUMPGT"),
             L("NOMPGT"), 4, QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "tutti"), m_peg->DsProgetti, false);
    AddOrdering(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "Numero Programma/Progetto"), QString());
    AddOrdering(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "Nome Programma/Progetto"), QString());
    // The orderings by name keep the number as well, so programmes that share a name stay apart:
    // ESER, NOMPGM, NUMPGM, NOMPGT.
    AddChoice(0, {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaCentriBase", "Num. Programma"), L("RptPgmPgt.rtm"),
                  {L("ESER, NUMPGM, NUMPGT"), L("ESER, NOMPGM, NUMPGM, NOMPGT")}, true});
    AddChoice(1, {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaCentriBase", "Num. Progetto"), L("RptPgtPgm.rtm"),
                  {L("ESER, NUMPGT, NUMPGM"), L("ESER, NOMPGT, NUMPGT, NOMPGM")}, true});
}

// Defined here, where DMPEG.h is included, so that TDMPEG is a complete type when m_own deletes
// it.
TFormStampaPrgt::~TFormStampaPrgt() = default;

// The years are read only after the base has found rows, so the minimum and maximum exist.
bool TFormStampaPrgt::Open()
{
    if (!TFormStampaProgrammiBase::Open())
        return false;
    ResetYears();
    return true;
}

// Sets the edits to the whole span of the projects: rows from 2019 to 2023 give 2019 and 2023.
void TFormStampaPrgt::ResetYears()
{
    TCVOraQuery years(BudgetSession(), L("SELECT MIN(ESER) AS DA, MAX(ESER) AS A FROM VWPRNCFPROGETTI WHERE NUMPGT <> 0"));
    years.open();
    EdtEserInizio->SetText(years.fieldByName(L("DA"))->asString());
    EdtEserFine->SetText(years.fieldByName(L("A"))->asString());
}

// Rebuilds the source from the years on screen, both included: 2021 and 2023 give ESER >= 2021 AND
// ESER <= 2023. The number or name range is applied on top by PrintQuery.
TDataSet* TFormStampaPrgt::PrintData()
{
    m_rows = QStringLiteral("(SELECT * FROM VWPRNCFPROGETTI WHERE NUMPGT <> 0 AND ESER >= %1 AND ESER <= %2) t")
                 .arg(EdtEserInizio->GetText().trimmed().toInt())
                 .arg(EdtEserFine->GetText().trimmed().toInt());
    return TFormStampaProgrammiBase::PrintData();
}

// The ordering text follows the language of the print, which can differ from that of the screen,
// so it is chosen here and not through tr.
TablePrintSetup TFormStampaPrgt::PrintSetup() const
{
    const bool german = PrintLanguage() == QLatin1Char('1');
    const bool byName = CBOrdinamento->currentIndex() == 1;
    QString text;
    if (byName)
        text = german ? L("nach Beschr. Projekt/Programm geordnet") : L("Ordinato per descr. Progetto/Programma");
    else
        text = german ? L("nach Kenn. Projekt/Programm geordnet") : L("Ordinato per cod. Progetto/Programma");
    TablePrintSetup setup;
    setup.labels.insert(L("LabelOrdinamento"), text);
    return setup;
}

void TFormStampaPrgt::ShowForm(const QString& caption, const QString& user)
{
    TFormStampaPrgt form;
    form.Setup(caption, user);
    if (form.Open())
        form.exec();
}

} // namespace corvan::budget
