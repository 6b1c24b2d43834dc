#include "expenditure/FrmDlgAnnullaStampaMandato.h"

#include "core/base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FrmLookUp.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace corvan::expenditure {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
const QString kPackage = QStringLiteral("pkGestSpeseMand");

template <class T>
T* Named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

TFormDlgAnnullaStampaMandato::TFormDlgAnnullaStampaMandato(QWidget* parent) : TAttributeDialog(L("FormDlgAnnullaStampaMandato"), parent)
{
    auto* outer = new QVBoxLayout(this);
    RgAnnulla = Named(new QGroupBox(this), "RgAnnulla");
    auto* rg = new QHBoxLayout(RgAnnulla);
    RbSingolo = Named(new QRadioButton(RgAnnulla), "RbSingolo");
    RbGruppo = Named(new QRadioButton(RgAnnulla), "RbGruppo");
    rg->addWidget(RbSingolo);
    rg->addWidget(RbGruppo);
    outer->addWidget(RgAnnulla);
    connect(RbGruppo, &QRadioButton::toggled, this, [this] { showGroup(); });

    CFElencoMandati = lookup("CFElencoMandati", L("SELECT m.*, m.IDMAND AS ID FROM CFMANDATI m"), {L("OGGETTO")}, &DSElencoMandati,
                             L("IDMAND"));
    DSElencoMandati->setObjectName(L("DSElencoMandati"));

    GrpMandati = Named(new QGroupBox(this), "GrpMandati");
    auto* g = new QGridLayout(GrpMandati);
    const auto row = [&](int r, const char* label, const char* edit, const char* des, QLabel*& l, controls::TCVEdit*& e, QLabel*& d) {
        l = Named(new QLabel(GrpMandati), label);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        e = Named(new controls::TCVEdit(GrpMandati), edit);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]*")), e));
        d = Named(new QLabel(GrpMandati), des);
        connect(e, &QLineEdit::textChanged, this, [this, e, d] { describe(e, d); });
        g->addWidget(l, r, 0);
        g->addWidget(e, r, 1);
        g->addWidget(d, r, 2);
    };
    row(0, "LblDa", "EdtDa", "LblDesDa", LblDa, EdtDa, LblDesDa);
    row(1, "LblA", "EdtA", "LblDesA", LblA, EdtA, LblDesA);
    g->setColumnStretch(2, 1);
    outer->addWidget(GrpMandati);
    addButtons(outer);
    // "Conferma" closes only after a cancellation
    disconnect(BtnConferma, nullptr, this, nullptr);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

void TFormDlgAnnullaStampaMandato::retranslateUi()
{
    setWindowTitle(tr("Gestione Annullamento Stampa Mandato"));
    RgAnnulla->setTitle(tr("Annullamento Stampa"));
    RbSingolo->setText(tr("Mandato singolo"));
    RbGruppo->setText(tr("Gruppo Mandati"));
    GrpMandati->setTitle(tr("Mandati"));
    LblDa->setText(tr("Da"));
    LblA->setText(tr("A"));
    BtnConferma->setText(tr("Conferma"));
    BtnAnnulla->setText(tr("Esci"));
}

bool TFormDlgAnnullaStampaMandato::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == LblDa)
            LblDaClick();
        else if (watched == LblA)
            LblAClick();
    }
    return TAttributeDialog::eventFilter(watched, event);
}

QString TFormDlgAnnullaStampaMandato::Group() const { return RbGruppo->isChecked() ? L("S") : L("N"); }

void TFormDlgAnnullaStampaMandato::showGroup() { GrpMandati->setVisible(RbGruppo->isChecked()); }

void TFormDlgAnnullaStampaMandato::open(const QString& idMand, const QString& eser, const QString& printDate)
{
    m_idMand = idMand.trimmed();
    m_eser = eser.trimmed();
    m_printDate = printDate.trimmed();
    // the year is bound, never spelled into the text
    CFElencoMandati->close();
    CFElencoMandati->setFilterSql(L("ESER = :ESER"));
    CFElencoMandati->paramByName(L("ESER")).setValue(m_eser.toLongLong());
    CFElencoMandati->open();
    RbSingolo->setChecked(true);
    showGroup();
}

bool TFormDlgAnnullaStampaMandato::describe(controls::TCVEdit* edit, QLabel* label)
{
    const QString number = edit->GetText().trimmed();
    const bool found = !number.isEmpty() && CFElencoMandati->active() && locateText(CFElencoMandati, L("NUMMAND"), number);
    const auto* ora = static_cast<TCVOraDataSet*>(CFElencoMandati);
    label->setText(found ? ora->languageDisplayText(CFElencoMandati->fieldByName(L("OGGETTO"))->asString()) : QString());
    return found;
}

void TFormDlgAnnullaStampaMandato::lookUp(controls::TCVEdit* edit, QLabel* label)
{
    if (!RbGruppo->isChecked())
        return;
    table::TPar par;
    par.AddParam(edit->objectName(), L("NUMMAND"), edit->GetText(), L("OUT"));
    table::ShowLookUp(this, par, DSElencoMandati, table::LastLookUpCaption(), table::LastLookUpUser());
    describe(edit, label);
}

void TFormDlgAnnullaStampaMandato::LblDaClick() { lookUp(EdtDa, LblDesDa); }
void TFormDlgAnnullaStampaMandato::LblAClick() { lookUp(EdtA, LblDesA); }

bool TFormDlgAnnullaStampaMandato::confirmGroup()
{
    // both numbers must be orders of the year, the first not above the last
    for (auto [edit, label] : {std::pair{EdtDa, LblDesDa}, {EdtA, LblDesA}})
        if (!describe(edit, label)) {
            ShowMsgDlg(windowTitle(), tr("Il mandato n. %1 non esiste nell'esercizio %2.").arg(edit->GetText().trimmed(), m_eser), IconError,
                       BtnOk);
            return false;
        }
    const qint64 first = EdtDa->GetText().toLongLong(), last = EdtA->GetText().toLongLong();
    if (first > last) {
        ShowMsgDlg(windowTitle(), tr("Il numero iniziale non può superare quello finale."), IconError, BtnOk);
        return false;
    }
    // one order: its own print date decides, not that of the order the dialog was opened on
    if (first == last && (describe(EdtDa, LblDesDa), CFElencoMandati->fieldByName(L("DTASTAMPA"))->asString().isEmpty())) {
        ShowMsgDlg(windowTitle(), tr("Il mandato non è stato stampato."), IconInfo, BtnOk);
        return false;
    }
    QStringList args{m_eser, QString::number(first), QString::number(last), QString(), GetSessionCode(), L("?")};
    if (!CallStoredFunction(proc(), kPackage, L("fnCFMandAnnullaDtaStampaUpd"), args)) {
        ShowMsgDlg(windowTitle(), tr("Annullamento Stampa Mandato non eseguita."), IconWarning, BtnOk);
        return false;
    }
    ShowMsgDlg(windowTitle(), tr("Annullamento Stampa Mandato terminata correttamente."), IconWarning, BtnOk);
    return true;
}

void TFormDlgAnnullaStampaMandato::BtnConfermaClick()
{
    if (RbGruppo->isChecked()) {
        if (confirmGroup())
            done(1);
        return;
    }
    if (m_printDate.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Il mandato non è stato stampato."), IconInfo, BtnOk);
        return;
    }
    QStringList args{m_idMand, QString(), GetSessionCode()};
    if (CallStoredFunction(proc(), kPackage, L("fnCFMandatiDtaStampaUpd"), args))
        done(1);
}

int TFormDlgAnnullaStampaMandato::ShowForm(const QString& idMand, const QString& eser, const QString& printDate)
{
    TFormDlgAnnullaStampaMandato dialog;
    dialog.open(idMand, eser, printDate);
    const int result = dialog.run();
    dialog.CFElencoMandati->close();
    return result;
}

} // namespace corvan::expenditure
