#include "budget/structure/FrmStampaProgrammi.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "core/base/MsgDlg.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

#include <QPushButton>

namespace corvan::budget {

namespace {
QString L(const char* s) { return QString::fromLatin1(s); }
}

TFormStampaProgrammiBase::TFormStampaProgrammiBase(TDMPEG* peg, const QString& rows, const QStringList& languages, QWidget* parent)
    : TFormStampaCentriBase(parent), m_peg(peg), m_rows(rows), m_languages(languages)
{
    m_print = new TCVOraQuery(BudgetSession(), QString(), this);
    m_print->setObjectName(QStringLiteral("DSStampa"));
    BtnAbbandona->disconnect(this);
    connect(BtnAbbandona, &QPushButton::clicked, this, [this] { AbbandonaCentri(); });
}

TFormStampaProgrammiBase::~TFormStampaProgrammiBase()
{
    RestoreSql(m_print);
    m_print->close();
}

bool TFormStampaProgrammiBase::Open()
{
    for (TCVOraQuery* q : {m_peg->CFProgrammi, m_peg->CfProgetti})
        if (!q->active())
            q->open();
    TCVOraQuery count(BudgetSession(), QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(m_rows));
    count.open();
    if (count.fieldByName(L("N"))->asInteger() == 0) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        return false;
    }
    SetRicerca(0);
    return true;
}

TDataSet* TFormStampaProgrammiBase::PrintData() { return PrintQuery(m_print, m_rows, m_languages); }

TFormStampaPrgm::TFormStampaPrgm(TDMPEG* peg, int year, QWidget* parent)
    : TFormStampaProgrammiBase(peg,
                               year > 0 ? QStringLiteral("(SELECT * FROM VWFRMCFPROGRAMMI WHERE ESER = %1) p").arg(year)
                                        : QStringLiteral("VWFRMCFPROGRAMMI"),
                               {L("NOMPGM"), L("DESCRI")}, parent)
{
    setObjectName(QStringLiteral("FormStampaPrgm"));
    AddRange(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", " Esercizio "), "EdtEserInizio", "EdtEserFine", m_rows, L("ESER"), L("''"), 4,
             QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "tutti"), nullptr, false);
    AddRange(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", " Programmi "), "EdtNumPgmInizio", "EdtNumPgmFine", m_rows, L("NUMPGM"),
             L("NOMPGM"), 4, QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "tutti"), peg->DSProgrammi, false);
    AddOrdering(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "Numero Programma"), QString());
    AddOrdering(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "Nome Programma"), QString());
    AddChoice(0, {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaCentriBase", "Esercizio"), L("RptEsPrgm.rtm"),
                  {L("ESER, NUMPGM, NOMPGM"), L("ESER, NOMPGM, NUMPGM")}, true});
    AddChoice(1, {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaCentriBase", "Num. Programma"), L("RptPrgmEs.rtm"),
                  {L("NUMPGM, ESER, NOMPGM"), L("NOMPGM, ESER, NUMPGM")}, true});
}

void TFormStampaPrgm::ShowForm(TDMPEG* peg, int year, const QString& caption, const QString& user)
{
    TFormStampaPrgm form(peg, year);
    form.Setup(caption, user);
    if (form.Open())
        form.exec();
}

TFormStampaPrgt::TFormStampaPrgt(QWidget* parent)
    : TFormStampaProgrammiBase(new TDMPEG, QStringLiteral("(SELECT * FROM VWPRNCFPROGETTI WHERE NUMPGT <> 0) t"),
                               {L("NOMPGT"), L("NOMPGM"), L("DESCRI")}, parent)
{
    m_own.reset(m_peg);
    setObjectName(QStringLiteral("FormStampaPrgt"));
    AddRange(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", " Programmi "), "EdtNumPgmInizio", "EdtNumPgmFine", m_rows, L("NUMPGM"),
             L("NOMPGM"), 4, QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "tutti"), m_peg->DSProgrammi, false);
    AddRange(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", " Progetti "), "EdtNumPgtInizio", "EdtNumPgtFine", m_rows, L("NUMPGT"),
             L("NOMPGT"), 4, QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "tutti"), m_peg->DsProgetti, false);
    AddOrdering(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "Numero Programma/Progetto"), QString());
    AddOrdering(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "Nome Programma/Progetto"), QString());
    AddChoice(0, {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaCentriBase", "Num. Programma"), L("RptPgmPgt.rtm"),
                  {L("ESER, NUMPGM, NUMPGT"), L("ESER, NOMPGM, NUMPGM, NOMPGT")}, true});
    AddChoice(1, {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaCentriBase", "Num. Progetto"), L("RptPgtPgm.rtm"),
                  {L("ESER, NUMPGT, NUMPGM"), L("ESER, NOMPGT, NUMPGT, NOMPGM")}, true});
}

TFormStampaPrgt::~TFormStampaPrgt() = default;

void TFormStampaPrgt::ShowForm(const QString& caption, const QString& user)
{
    TFormStampaPrgt form;
    form.Setup(caption, user);
    if (form.Open())
        form.exec();
}

} // namespace corvan::budget
