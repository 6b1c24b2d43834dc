#include "treasury/FrmDlgMovContab.h"

#include "core/base/Formats.h"
#include "core/base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "treasury/CashSupport.h"

#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

TFormDlgMovContab::Driver g_movDriver;
TFormDlgAttoContStip::Driver g_actDriver;
QString g_codGest;

QLineEdit* Edit(QWidget* parent, const char* name, int digits = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(L(name));
    if (digits > 0)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), e));
    return e;
}

// One value of the body's session, or the empty text.
QString Lookup(const QString& sql, const QVariantList& values)
{
    TCVOraQuery q(TreasurySession(), sql);
    for (int i = 0; i < values.size(); ++i)
        q.paramByName(QStringLiteral("P%1").arg(i)).setValue(values.at(i));
    q.open();
    const QString v = q.isEmpty() ? QString() : q.fieldAt(0)->asString();
    q.close();
    return v.section(QChar(0x2021), 0, 0);
}

QString CurrentYear()
{
    const QString y = Lookup(L("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = :P0"), {L("ESERCORSO")}).trimmed();
    return y.isEmpty() ? QString::number(QDate::currentDate().year()) : y;
}

} // namespace

TFormDlgMovContab::Driver TFormDlgMovContab::SetDriver(Driver driver)
{
    Driver old = std::move(g_movDriver);
    g_movDriver = std::move(driver);
    return old;
}

void TFormDlgMovContab::SetCurrentCodGest(const QString& code) { g_codGest = code; }

int TFormDlgMovContab::ShowForm(const QString& mode, const TMovimentoContesto& ctx, qint64& id, QWidget* parent)
{
    TFormDlgMovContab dialog(mode, ctx, parent);
    const int result = g_movDriver ? g_movDriver(dialog) : dialog.exec();
    if (result == QDialog::Accepted)
        id = dialog.WrittenId();
    return result;
}

TFormDlgMovContab::TFormDlgMovContab(const QString& mode, const TMovimentoContesto& ctx, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_ctx(ctx)
{
    setObjectName(L("FormDlgMovContab"));
    auto* root = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    LblTitolo = new QLabel(this);
    LblTitolo->setObjectName(L("LblTitolo"));
    LblModo = new QLabel(this);
    LblModo->setObjectName(L("LblModo"));
    head->addWidget(LblTitolo);
    head->addStretch(1);
    head->addWidget(LblModo);
    root->addLayout(head);
    auto* kinds = new QHBoxLayout;
    RbImpAcc = new QRadioButton(this);
    RbImpAcc->setObjectName(L("RbImpAcc"));
    RbCap = TrCaption(new QRadioButton(this), QT_TR_NOOP("Movimentazione da capitolo"), tr);
    RbCap->setObjectName(L("RbCap"));
    kinds->addWidget(RbImpAcc);
    kinds->addWidget(RbCap);
    root->addLayout(kinds);
    auto* g = new QGridLayout;
    int row = 0;
    const auto line = [&](const char* caption, QWidget* a, QWidget* b = nullptr) {
        g->addWidget(TrCaption(new QLabel(this), caption, tr), row, 0);
        g->addWidget(a, row, 1);
        if (b)
            g->addWidget(b, row, 2);
        ++row;
    };
    EdtCap = Edit(this, "EdtCap", 7);
    EdtArt = Edit(this, "EdtArt", 3);
    line(QT_TR_NOOP("Capitolo / Articolo"), EdtCap, EdtArt);
    EdtAnno = Edit(this, "EdtAnno", 4);
    EdtNumAccImp = Edit(this, "EdtNumAccImp", 9);
    LblImpAcc = new QLabel(this);
    LblImpAcc->setObjectName(L("LblImpAcc"));
    g->addWidget(LblImpAcc, row, 0);
    g->addWidget(EdtAnno, row, 1);
    g->addWidget(EdtNumAccImp, row++, 2);
    EdtCredDeb = Edit(this, "EdtCredDeb", 9);
    LblCredDeb = new QLabel(this);
    LblCredDeb->setObjectName(L("LblCredDeb"));
    g->addWidget(LblCredDeb, row, 0);
    g->addWidget(EdtCredDeb, row++, 1);
    EdtCdc = Edit(this, "EdtCdc", 4);
    line(QT_TR_NOOP("Centro di costo"), EdtCdc);
    EdtIdAtto = Edit(this, "EdtIdAtto", 9);
    line(QT_TR_NOOP("Atto Esecutivo"), EdtIdAtto);
    EdtCodGest = Edit(this, "EdtCodGest");
    EdtCodGest->setMaxLength(10);
    line(QT_TR_NOOP("Cod. Gest."), EdtCodGest);
    EdtDtaScad = Edit(this, "EdtDtaScad");
    EdtDtaScad->setInputMask(L("99/99/9999"));
    line(QT_TR_NOOP("Data Scadenza"), EdtDtaScad);
    EdtImporto = new controls::TCVCurrencyEdit(this);
    EdtImporto->setObjectName(L("EdtImporto"));
    line(QT_TR_NOOP("Importo"), EdtImporto);
    MemoCausale = new QPlainTextEdit(this);
    MemoCausale->setObjectName(L("MemoCausale"));
    line(QT_TR_NOOP("Causale"), MemoCausale);
    root->addLayout(g);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnConferma = TrCaption(new QPushButton(this), QT_TR_NOOP("Conferma"), tr);
    BtnConferma->setObjectName(L("BtnConferma"));
    BtnAnnulla = TrCaption(new QPushButton(this), QT_TR_NOOP("Annulla"), tr);
    BtnAnnulla->setObjectName(L("BtnAnnulla"));
    buttons->addWidget(BtnConferma);
    buttons->addWidget(BtnAnnulla);
    root->addLayout(buttons);
    connect(BtnConferma, &QPushButton::clicked, this, [this] {
        if (Conferma())
            accept();
    });
    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    const auto kindChanged = [this] {
        const bool onMovement = RbImpAcc->isChecked();
        EdtAnno->setEnabled(onMovement);
        EdtNumAccImp->setEnabled(onMovement);
        // on a commitment the chapter is the commitment's
        EdtCap->setEnabled(!onMovement);
        EdtArt->setEnabled(!onMovement);
    };
    connect(RbImpAcc, &QRadioButton::toggled, this, kindChanged);
    EdtCodGest->setText(g_codGest);
    if (m_mode == QLatin1String("MODIFICA") && m_ctx.movements)
        showRow();
    else
        RbCap->setChecked(true);
    if (!RbImpAcc->isChecked() && !RbCap->isChecked())
        RbCap->setChecked(true);
    kindChanged();
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

void TFormDlgMovContab::showRow()
{
    TDataSet* m = m_ctx.movements;
    const auto text = [m](const char* f) {
        const TField* x = m->findField(L(f));
        return x && !x->isNull() ? x->asString().trimmed() : QString();
    };
    const bool onMovement = !text("IDACCIMP").isEmpty() || (!text("NUMACCIMP").isEmpty() && !text("ESERACCIMP").isEmpty());
    (onMovement ? RbImpAcc : RbCap)->setChecked(true);
    EdtCap->setText(text("CAP"));
    EdtArt->setText(text("ART"));
    EdtAnno->setText(text("ESERACCIMP"));
    EdtNumAccImp->setText(text("NUMACCIMP"));
    EdtCredDeb->setText(text("IDDEBBEN"));
    EdtCdc->setText(text("CODCDC"));
    EdtIdAtto->setText(text("IDATTO"));
    EdtCodGest->setText(text("CODGEST"));
    const QDate due = m->fieldByName(L("DTASCADENZA"))->asDate();
    if (due.isValid())
        EdtDtaScad->setText(FormatDate(due));
    EdtImporto->SetAmount(m->fieldByName(L("IMPMANREV"))->asAmount());
    MemoCausale->setPlainText(text("DESELAB"));
}

QString TFormDlgMovContab::movementId() const
{
    if (!RbImpAcc->isChecked() || EdtAnno->text().trimmed().isEmpty() || EdtNumAccImp->text().trimmed().isEmpty())
        return QString();
    const bool revenue = m_ctx.side == QLatin1String("E");
    return Lookup(revenue ? L("SELECT IDACC FROM CFACCERTAMENTI WHERE ESER = :P0 AND NUMACC = :P1")
                          : L("SELECT IDIMP FROM CFIMPEGNI WHERE ESER = :P0 AND NUMIMP = :P1"),
                  {EdtAnno->text().trimmed().toLongLong(), EdtNumAccImp->text().trimmed().toLongLong()});
}

QString TFormDlgMovContab::chapterId() const
{
    if (RbImpAcc->isChecked()) {
        const QString m = movementId();
        if (m.isEmpty())
            return QString();
        const bool revenue = m_ctx.side == QLatin1String("E");
        return Lookup(revenue ? L("SELECT IDCAPITOLO FROM CFACCERTAMENTI WHERE IDACC = :P0") : L("SELECT IDCAPITOLO FROM CFIMPEGNI WHERE IDIMP = :P0"),
                      {m.toLongLong()});
    }
    if (EdtCap->text().trimmed().isEmpty() || EdtArt->text().trimmed().isEmpty())
        return QString();
    return Lookup(L("SELECT IDCAPITOLO FROM CFCAPITOLIPEG WHERE ESER = :P0 AND APP = :P1 AND CAP = :P2 AND ART = :P3"),
                  {CurrentYear().toLongLong(), m_ctx.side, EdtCap->text().trimmed().toLongLong(), EdtArt->text().trimmed().toLongLong()});
}

QString TFormDlgMovContab::subjectName() const
{
    if (EdtCredDeb->text().trimmed().isEmpty())
        return QString();
    return Lookup(L("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = :P0"), {EdtCredDeb->text().trimmed().toLongLong()});
}

bool TFormDlgMovContab::Conferma()
{
    const QString chapter = chapterId(), movement = movementId(), name = subjectName();
    const bool onMovement = RbImpAcc->isChecked();
    const bool complete = (!onMovement || !movement.isEmpty()) && !chapter.isEmpty() && !EdtCredDeb->text().trimmed().isEmpty() &&
        !name.isEmpty() && EdtImporto->GetAmount().cents() != 0;
    if (!complete) {
        ShowMsgDlg(windowTitle(), tr("Dati errati o incompleti"), IconWarning, BtnOk);
        return false;
    }
    const QString cdc = EdtCdc->text().trimmed();
    const QString cdcName = cdc.isEmpty() ? QString() : Lookup(L("SELECT DESCDC FROM CFCENTRIDICOSTORICAVO WHERE CODCDC = :P0"), {cdc});
    QString due = EdtDtaScad->text();
    if (due.trimmed() == QLatin1String("//"))
        due.clear();
    const QString amount = EdtImporto->GetText().isEmpty() ? L("0,00") : EdtImporto->GetText();
    QString cap = EdtCap->text().trimmed(), art = EdtArt->text().trimmed();
    if (onMovement) {
        const QString c = Lookup(L("SELECT CAP FROM CFCAPITOLIPEG WHERE IDCAPITOLO = :P0"), {chapter.toLongLong()});
        const QString a = Lookup(L("SELECT ART FROM CFCAPITOLIPEG WHERE IDCAPITOLO = :P0"), {chapter.toLongLong()});
        cap = c;
        art = a;
    }
    // a movement on a chapter alone: kind A sends no commitment; E and P the chapter's year
    QStringList commitment{movement, onMovement ? EdtNumAccImp->text().trimmed() : QString(),
                           onMovement ? EdtAnno->text().trimmed() : (m_ctx.kind == 1 ? QString() : CurrentYear())};
    QStringList fields{chapter, m_ctx.side, cap, art, EdtCodGest->text().trimmed(), cdc, cdcName};
    fields << commitment << name << EdtCredDeb->text().trimmed() << due.trimmed() << amount << MemoCausale->toPlainText()
           << EdtIdAtto->text().trimmed();
    const QString session = GetSessionCode();
    if (m_mode == QLatin1String("MODIFICA")) {
        const qint64 id = m_ctx.movements->fieldByName(L("IDDISPONIB"))->asInteger();
        QStringList args{QString::number(id), m_ctx.movements->fieldByName(L("CODANNOGRUPPOCONT"))->asString()};
        args << fields << m_ctx.movements->fieldByName(L("FLSELEZIONE"))->asString() << session;
        if (!CallStoredFunction(TreasuryProc(), m_ctx.package, L("fnCPDisponibMandRevUpd"), args))
            return false;
        m_id = id;
        return true;
    }
    QStringList args;
    if (m_ctx.kind != 1) {
        QString year = m_ctx.year;
        if (m_ctx.movements && m_ctx.movements->active() && !m_ctx.movements->isEmpty())
            year = m_ctx.movements->fieldByName(L("CODANNOGRUPPOCONT"))->asString();
        args << year << m_ctx.group;
    }
    args << fields << session << L("?");
    if (!CallStoredFunction(TreasuryProc(), m_ctx.package, L("fnCPDisponibMandRevIns"), args))
        return false;
    m_id = args.last().toLongLong();
    return true;
}

void TFormDlgMovContab::retranslateUi()
{
    RetranslateCaptions(this);
    const bool revenue = m_ctx.side == QLatin1String("E");
    setWindowTitle(revenue ? tr("Movimento di Entrata") : tr("Movimento di Spesa"));
    LblTitolo->setText(windowTitle());
    LblModo->setText(m_mode);
    RbImpAcc->setText(revenue ? tr("Movimentazione da accertamento") : tr("Movimentazione da impegno"));
    LblImpAcc->setText(revenue ? tr("Accertamento (anno, numero)") : tr("Impegno (anno, numero)"));
    LblCredDeb->setText(revenue ? tr("Debitore") : tr("Creditore"));
}

void TFormDlgMovContab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// ---------------------------------------------------------------- TFormDlgAttoContStip

TFormDlgAttoContStip::Driver TFormDlgAttoContStip::SetDriver(Driver driver)
{
    Driver old = std::move(g_actDriver);
    g_actDriver = std::move(driver);
    return old;
}

int TFormDlgAttoContStip::ShowForm(QString& act, QString& clearAct, QString& clearDate, QString& due, bool withDate, QWidget* parent)
{
    TFormDlgAttoContStip dialog(withDate, parent);
    const int result = g_actDriver ? g_actDriver(dialog) : dialog.exec();
    act = dialog.EdtIdAttoEsec->text().trimmed();
    clearAct = dialog.ChkCancAtto->isChecked() ? L("S") : L("N");
    clearDate = dialog.ChkCancDta->isChecked() ? L("S") : L("N");
    due = dialog.EdtDtaScad->text().trimmed() == QLatin1String("//") ? QString() : dialog.EdtDtaScad->text().trimmed();
    return result;
}

TFormDlgAttoContStip::TFormDlgAttoContStip(bool withDate, QWidget* parent) : QDialog(parent)
{
    setObjectName(L("FormDlgAttoContStip"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Selezionare l'Atto Esecutivo da assegnare a tutti i Movimenti scelti"), tr));
    auto* g = new QGridLayout;
    EdtIdAttoEsec = Edit(this, "EdtIdAttoEsec", 9);
    LblAtto = new QLabel(this);
    LblAtto->setObjectName(L("LblAtto"));
    LblAtto->setWordWrap(true);
    g->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Atto Esecutivo"), tr), 0, 0);
    g->addWidget(EdtIdAttoEsec, 0, 1);
    g->addWidget(LblAtto, 1, 0, 1, 2);
    ChkCancAtto = TrCaption(new QCheckBox(this), QT_TR_NOOP("Cancellazione atto nei movimenti selezionati"), tr);
    ChkCancAtto->setObjectName(L("ChkCancAtto"));
    g->addWidget(ChkCancAtto, 2, 0, 1, 2);
    EdtDtaScad = Edit(this, "EdtDtaScad");
    EdtDtaScad->setInputMask(L("99/99/9999"));
    g->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP(" Data Scadenza "), tr), 3, 0);
    g->addWidget(EdtDtaScad, 3, 1);
    ChkCancDta = TrCaption(new QCheckBox(this), QT_TR_NOOP("Cancellazione data scadenza nei movimenti selezionati"), tr);
    ChkCancDta->setObjectName(L("ChkCancDta"));
    g->addWidget(ChkCancDta, 4, 0, 1, 2);
    EdtDtaScad->setVisible(withDate);
    ChkCancDta->setVisible(withDate);
    root->addLayout(g);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnConferma = TrCaption(new QPushButton(this), QT_TR_NOOP("Conferma"), tr);
    BtnConferma->setObjectName(L("BtnConferma"));
    BtnAnnulla = TrCaption(new QPushButton(this), QT_TR_NOOP("Annulla"), tr);
    BtnAnnulla->setObjectName(L("BtnAnnulla"));
    buttons->addWidget(BtnConferma);
    buttons->addWidget(BtnAnnulla);
    root->addLayout(buttons);
    connect(BtnConferma, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(ChkCancAtto, &QCheckBox::toggled, this, [this](bool on) {
        EdtIdAttoEsec->setEnabled(!on);
        if (on)
            EdtIdAttoEsec->clear();
    });
    connect(ChkCancDta, &QCheckBox::toggled, this, [this](bool on) {
        EdtDtaScad->setEnabled(!on);
        if (on)
            EdtDtaScad->clear();
    });
    connect(EdtIdAttoEsec, &QLineEdit::textChanged, this, [this](const QString& id) {
        LblAtto->setText(id.trimmed().isEmpty() ? QString()
                                                : Lookup(L("SELECT DESESTESA FROM VWFRMCFATTI WHERE IDATTO = :P0"), {id.trimmed().toLongLong()}));
    });
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

void TFormDlgAttoContStip::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(tr("Modifica Atto"));
}

void TFormDlgAttoContStip::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::treasury
