/*
 * Lets the user pick a year and a layout, then has the database form that year's account in two
 * stored function calls. The constructor builds the widgets and leaves the layout choices and the
 * explanation without text until retranslateUi fills them. showEvent limits and opens the year
 * list of the data module, preselects a year and resets the layout choice. btnEseguiClick asks for
 * confirmation, runs the two calls in order and refreshes the options and the state frame whatever
 * the result. The data module is borrowed and must outlive the form, whose destructor closes its
 * year query.
 */
#include "final_accounts/FrmGestBilCons.h"

#include "budget/preparation/FrQuadroConsuntivo.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "final_accounts/DMConsuntivo.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvan::final_accounts {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// These are only marked for extraction here; the lookup happens in retranslateUi. The context
// string must stay equal to the class whose tr() is used there, or the translations are not found.
const char* const kExplanation[] = {
    QT_TRANSLATE_NOOP("corvan::final_accounts::TFormGestBilCons", "Attraverso questa funzionalità è possibile eseguire il calcolo dei dati relativi a:"),
    QT_TRANSLATE_NOOP("corvan::final_accounts::TFormGestBilCons", "1. Conto del Bilancio"),
    QT_TRANSLATE_NOOP("corvan::final_accounts::TFormGestBilCons", "2. Quadro Riassuntivo di Gestione"),
    QT_TRANSLATE_NOOP("corvan::final_accounts::TFormGestBilCons", "3. Quadro Generale Riassuntivo "),
    QT_TRANSLATE_NOOP("corvan::final_accounts::TFormGestBilCons", "4. Conto del Tesoriere"),
    QT_TRANSLATE_NOOP("corvan::final_accounts::TFormGestBilCons", "5. Elenco delle Risorse"),
    QT_TRANSLATE_NOOP("corvan::final_accounts::TFormGestBilCons", "per l'esercizio scelto."),
};

} // namespace

TFormGestBilCons::TFormGestBilCons(TDMConsuntivo* dm, QWidget* parent) : TFormYearService(parent), m_dm(dm)
{
    setObjectName(L("FormGestBilCons"));
    BtnEsegui->setObjectName(L("btnEsegui"));
    BtnEsci->setObjectName(L("btnAbbandona"));
    TrCaption(BtnEsci, QT_TR_NOOP("Chiudi"), tr);
    StatusBar->setObjectName(L("fcStatusBar1"));

    auto* row = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* year = new QHBoxLayout;
    year->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Esercizio"), tr));
    EdtEsercizio = new controls::TCVDBLookupCombo(this);
    EdtEsercizio->setObjectName(L("EdtEsercizio"));
    EdtEsercizio->SetLookupTable(m_dm->DSAnno);
    EdtEsercizio->SetLookupField(L("ESER"));
    year->addWidget(EdtEsercizio);
    year->addStretch(1);
    left->addLayout(year);
    RGDL = new controls::TCVRadioGroup(this);
    RGDL->setObjectName(L("RGDL"));
    RGDL->SetColumns(2);
    // The two blank items create the buttons that retranslateUi addresses as ItemButton(0) and
    // ItemButton(1). Their order matters: index 0 is what btnEseguiClick takes as the D.P.R.
    // 194/1996 layout.
    RGDL->SetItems({QString(), QString()});
    RGDL->SetItemIndex(0);
    left->addWidget(RGDL);
    GBTipoDL = new QGroupBox(this);
    GBTipoDL->setObjectName(L("GBTipoDL"));
    auto* texts = new QVBoxLayout(GBTipoDL);
    for (const char* text : kExplanation) {
        auto* label = new QLabel(GBTipoDL);
        // The Italian source is kept beside the label because its visible text is replaced by a
        // translation and could not serve as the key for the next one.
        label->setProperty("source", L(text));
        texts->addWidget(label);
        m_texts << label;
    }
    left->addWidget(GBTipoDL);
    row->addLayout(left, 1);
    FrQuadroConsuntivo = new budget::TFrQuadroConsuntivo(this);
    FrQuadroConsuntivo->setObjectName(L("FrQuadroConsuntivo"));
    row->addWidget(FrQuadroConsuntivo, 0, Qt::AlignTop);
    Body()->addLayout(row);

    fcStatusBarDown = new controls::TCVStatusBar(this);
    fcStatusBarDown->setObjectName(L("fcStatusBarDown"));
    fcStatusBarDown->AddPanel(L("Hint"));
    layout()->addWidget(fcStatusBarDown);

    // the explanation belongs to the first layout only
    connect(RGDL, &controls::TCVRadioGroup::OnChange, this, [this] { GBTipoDL->setVisible(RGDL->ItemIndex() == 0); });
    connect(BtnEsegui, &QPushButton::clicked, this, [this] { btnEseguiClick(); });
    forms::ApplySessionLanguage(this);
    // Called explicitly, since the labels and radio items made above have no text yet. Within a
    // constructor the virtual call resolves to this class's version.
    retranslateUi();
}

TFormGestBilCons::~TFormGestBilCons()
{
    m_dm->CFAnno->close();
}

void TFormGestBilCons::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    // Declared before the form so that it is destroyed after it: the form's destructor still uses
    // it.
    TDMConsuntivo dm;
    TFormGestBilCons form(&dm);
    form.Setup(caption, user, rights, false);
    form.exec();
}

void TFormGestBilCons::retranslateUi()
{
    TFormYearService::retranslateUi();
    // The default title is only for a form opened without a caption.
    if (m_caption.isEmpty())
        setWindowTitle(tr("Formazione Consuntivo"));
    RGDL->ItemButton(0)->setText(tr("D.P.R. 194/1996 "));
    RGDL->ItemButton(1)->setText(tr("D.lgs. 118/2011"));
    GBTipoDL->setTitle(tr("D.P.R. 194/1996 "));
    for (QLabel* label : m_texts)
        label->setText(tr(label->property("source").toString().toUtf8().constData()));
}

void TFormGestBilCons::showEvent(QShowEvent* event)
{
    TFormYearService::showEvent(event);
    // the years after the last approved account, latest first, starting on the first of them
    const std::optional<int> closed = OptionYear(L("ESERCONSCHIUSO"));
    // The condition has to be in place before the query opens. With 2022 as the last approved year
    // the list starts at 2023, and 2023 is preselected; with none approved the empty condition
    // sets no limit.
    m_dm->SetYearCondition(closed ? L("where eser >= %1").arg(*closed + 1) : QString());
    m_dm->CFAnno->open();
    if (closed)
        EdtEsercizio->SetLookupValue(QString::number(*closed + 1));
    else if (!m_dm->CFAnno->isEmpty()) {
        // no account approved yet: the working year when it has chapters, else the latest
        const QString latest = m_dm->CFAnno->fieldByName(L("ESER"))->asString();
        // The latest year was read from the first row beforehand, because a successful locate
        // moves the cursor. An empty list leaves the chooser as it is.
        const QString working = QString::number(CurrentWorkDate().year());
        EdtEsercizio->SetLookupValue(m_dm->CFAnno->locate(L("ESER"), working) ? working : latest);
    }
    FrQuadroConsuntivo->MostraStatoConsuntivo();
    RGDL->SetItemIndex(0);
    GBTipoDL->setVisible(true);
}

QString TFormGestBilCons::Year() const { return EdtEsercizio->LookupValue().trimmed(); }

// Returns false both when the question is declined and when either part fails.
bool TFormGestBilCons::btnEseguiClick()
{
    if (ShowMsgDlg(windowTitle(), tr("ATTENZIONE : Le eventuali Formazioni precedenti verranno cancellate. Si desidera continuare?"), IconWarning,
                   BtnSi | BtnNo) != ResultYes)
        return false;
    forms::ShowWaitFrame(fcStatusBarDown, forms::WaitWorking);
    QString user;
    if (DMMain && DMMain->CFUtenti) {
        if (!DMMain->CFUtenti->active())
            DMMain->CFUtenti->open();
        // Without a match the user code stays empty and the formation still goes ahead.
        if (DMMain->CFUtenti->locate(L("DESUTENTE"), m_user, LocateCaseInsensitive))
            user = DMMain->CFUtenti->fieldByName(L("IDRUTENTE"))->asString();
    }
    const QString workDate = DMMain ? DMMain->WorkDate : QString();
    // the revenue part first; the expenditure part only when it was formed
    const bool traditional = RGDL->ItemIndex() == 0;
    const QString session = GetSessionCode();
    // The argument list follows the layout: year, work date and user for the first, year, session
    // code and "?" for the second. The function names chosen below must come from the same layout.
    const auto part = [&](const char* function) {
        QStringList args = traditional ? QStringList{Year(), workDate, user} : QStringList{Year(), session, L("?")};
        return CallStoredFunction(budget::BudgetProc(), L("PKSTAMPECHIUSURA"), L(function), args);
    };
    const bool formed = traditional ? part("fnPRNConsEntr") && part("fnPRNConsSpese") : part("fnPrnConsE118") && part("fnPrnConsS118");
    // Refreshed after a failure too, since the revenue part may have been formed although the
    // expenditure part was not.
    RefreshOptions();
    FrQuadroConsuntivo->MostraStatoConsuntivo();
    // No return lies between showing the wait frame and this call; an early exit added there would
    // have to hide the frame itself.
    forms::HideWaitFrame();
    if (formed)
        ShowMsgDlg(windowTitle(), tr("Formazione del consuntivo %1 terminata.").arg(Year()), IconInfo, BtnOk);
    return formed;
}

} // namespace corvan::final_accounts
