/*
 * Collects the answers a bulk generation needs and hands them back to the caller. ShowForm builds
 * the dialog for one kind, hides the rows that kind does not use, loads the default stamp-duty
 * mode, runs the dialog and copies the answers out. The mode lives in g_mode, shared by the whole
 * run rather than held by the dialog: the "Bollo" link changes it, the label shows it and
 * CurrentMode reads it afterwards. Until ShowForm has reloaded it, g_mode still holds the value of
 * the previous opening.
 */
#include "expenditure/FrmConfermaGen.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVMemo.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmBolloMand.h"
#include "movements/StampDuty.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::expenditure {

namespace {

// Kept for the run: the mode of the last generation confirmed or not.
QString g_mode;

// Heights of the panels, so that the window's height by kind fits them: 231 holds them all.
constexpr int kSubjectHeight = 122, kStampHeight = 30, kDestHeight = 39, kButtonsHeight = 40;
// 122 + 30 + 39 + 40 = 231. ShowForm also has 192 and 231 as literals, so a changed panel height
// has to be carried over there.
constexpr int kDesignHeight = kSubjectHeight + kStampHeight + kDestHeight + kButtonsHeight;

// The height is fixed so that hiding a panel frees exactly the pixels ShowForm subtracts for it.
QWidget* Panel(QWidget* parent, const char* name, int height)
{
    auto* p = new QWidget(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setFixedHeight(height);
    return p;
}

QLabel* Label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

TFormConfermaGen::TFormConfermaGen(const QString& kind, QWidget* parent)
    : TAttributeDialog(QStringLiteral("FormConfermaGen"), parent), m_kind(kind)
{
    // With CustomizeWindowHint Qt adds no default title bar hints, and none is asked for here, so
    // no title or close button is requested.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    POggetto = Panel(this, "POggetto", kSubjectHeight);
    auto* subject = new QVBoxLayout(POggetto);
    LblDesc = Label(POggetto, "LblDesc");
    LblDesc2 = Label(POggetto, "LblDesc2");
    LblOggetto = Label(POggetto, "LblOggetto");
    EdtOggetto = new controls::TCVMemo(POggetto);
    EdtOggetto->setObjectName(QStringLiteral("EdtOggetto"));
    EdtOggetto->SetMultiLanguage(true);
    // Tab leaves the memo instead of typing a tab character; with ClickFocus below, the keyboard
    // does not tab into it either.
    EdtOggetto->setTabChangesFocus(true);
    EdtOggetto->setFocusPolicy(Qt::ClickFocus);
    subject->addWidget(LblDesc);
    subject->addWidget(LblDesc2);
    auto* subjectRow = new QHBoxLayout;
    subjectRow->addWidget(LblOggetto, 0, Qt::AlignTop);
    subjectRow->addWidget(EdtOggetto, 1);
    subject->addLayout(subjectRow, 1);
    outer->addWidget(POggetto);

    Panel3 = Panel(this, "Panel3", kStampHeight);
    auto* stampRow = new QHBoxLayout(Panel3);
    LblBolloLnk = Label(Panel3, "LblBolloLnk");
    LblBolloLnk->setCursor(Qt::PointingHandCursor);
    LblBolloLnk->setTextFormat(Qt::RichText);
    // linkActivated fires only for an anchor inside the label's text, so the caption set in
    // retranslateUi has to be a link, not plain text.
    connect(LblBolloLnk, &QLabel::linkActivated, this, [this] { LblBolloLnkClick(); });
    LblBollo = Label(Panel3, "LblBollo");
    stampRow->addWidget(LblBolloLnk);
    stampRow->addWidget(LblBollo, 1);
    outer->addWidget(Panel3);

    PDest = Panel(this, "PDest", kDestHeight);
    auto* destRow = new QHBoxLayout(PDest);
    LblDest = Label(PDest, "LblDest");
    // Filled by lookup through its out parameter, so the query must be created before
    // SetLookupTable is called. ShowForm opens the query just before the dialog runs.
    TDataSource* destinations = nullptr;
    CfDestinazioni = lookup("CfDestinazioni", QStringLiteral("Select * from VwFrmCfDestinaz ORDER BY DESDEST"),
                            {QStringLiteral("DESDEST"), QStringLiteral("DESTIPODEST")}, &destinations, QStringLiteral("ID"));
    EdtDest = new controls::TCVDBLookupCombo(PDest);
    EdtDest->setObjectName(QStringLiteral("EdtDest"));
    EdtDest->SetLookupTable(destinations);
    EdtDest->SetLookupField(QStringLiteral("IDDEST"));
    EdtDest->SetSelected({QStringLiteral("DESDEST\t40\tDestinazione")});
    EdtDest->SetMultiLanguage(true);
    auto* del = new QToolButton(PDest);
    del->setObjectName(QStringLiteral("BtnDel"));
    del->setText(QStringLiteral("X"));
    BtnDel = del;
    // the hint promises it: a chosen destination can be taken back
    connect(BtnDel, &QAbstractButton::clicked, this, [this] { EdtDest->SetLookupValue(QString()); });
    destRow->addWidget(LblDest);
    destRow->addWidget(EdtDest, 1);
    destRow->addWidget(BtnDel);
    outer->addWidget(PDest);

    Panel2 = Panel(this, "Panel2", kButtonsHeight);
    auto* buttons = new QVBoxLayout(Panel2);
    buttons->setContentsMargins(0, 0, 0, 0);
    // Must come before retranslateUi, which sets tooltips on BtnAnnulla and BtnConferma without
    // checking them for null.
    addButtons(buttons);
    outer->addWidget(Panel2);

    forms::ApplySessionLanguage(this);
    retranslateUi();
    setFixedSize(460, kDesignHeight);
}

// Picks the texts by m_kind, which ShowForm has already trimmed and put in upper case. "E", "T"
// and "C" speak of collection orders; any other kind falls back to the payment-order wording. The
// constructor calls it last, once the labels and buttons it dereferences exist.
void TFormConfermaGen::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    const bool revenue = m_kind == QLatin1String("E") || m_kind == QLatin1String("T") || m_kind == QLatin1String("C");
    if (m_kind == QLatin1String("S"))
        LblDesc->setText(tr("Da tutti i movimenti scelti verranno generati dei Mandati con il seguente oggetto."));
    else if (revenue)
        LblDesc->setText(tr("Da tutti i movimenti scelti verranno generati Reversali con il seguente oggetto."));
    else
        LblDesc->setText(tr("Da tutti i movimenti scelti verranno generati dei mandati con il seguente oggetto."));
    if (m_kind == QLatin1String("T")) {
        LblDesc2->setText(tr("Se nessun oggetto viene specificato,verrà inserito quello dell'Accertamento."));
        LblDesc2->setContentsMargins(40, 0, 0, 0);
    } else {
        LblDesc2->setText(tr("Se nessun oggetto viene specificato, verrà inserito quello presente nei dati"));
    }
    LblOggetto->setText(tr("Oggetto"));
    LblBolloLnk->setText(LinkCaption(tr("Bollo"), true));
    LblDest->setText(tr("Destinazione"));
    BtnDel->setToolTip(tr("Cancella destinazione"));
    BtnAnnulla->setToolTip(tr("Annulla Generazione"));
    BtnConferma->setToolTip(tr("Genera Movimenti"));
    // the design caption until the opening has loaded the mode
    if (m_modeLoaded)
        refreshModeLabel();
    else
        LblBollo->setText(movements::StampDutyCaptions(movements::StampCaption::ModeLabel).first());
}

// Runs when ShowForm has loaded the default, after a confirmed choice in the stamp-duty dialog,
// and on a retranslation once the mode is loaded.
void TFormConfermaGen::refreshModeLabel()
{
    if (!LblBollo)
        return;
    // The lookup writes into this variable by reference, so it starts with the text already on
    // screen.
    QString caption = LblBollo->text();
    // a code outside the table keeps the caption shown
    movements::StampDutyCaption(g_mode, movements::StampCaption::ModeLabel, caption);
    LblBollo->setText(caption);
}

void TFormConfermaGen::LblBolloLnkClick()
{
    // The stamp-duty dialog works on a copy, so any result other than 1 leaves g_mode as it was.
    // The charge it returns is dropped; only the mode is kept.
    QString stamp = g_mode, charge;
    if (movements::TFormBolloMand::ShowFormBollo(false, stamp, charge) != 1)
        return;
    g_mode = stamp;
    refreshModeLabel();
}

QString TFormConfermaGen::CurrentMode() { return g_mode; }

// The kind is normalised first, so " c " behaves as "C". The outputs are filled after a cancel
// too, hence the caller must look at the result before using them.
int TFormConfermaGen::ShowForm(QString& subject, QString& second, QString& stamp, QString& destination, const QString& kind)
{
    const QString k = kind.trimmed().toUpper();
    TFormConfermaGen dialog(k);
    dialog.PDest->setVisible(k == QLatin1String("C"));
    // "E" gets 231 - 39 = 192 without the destination row, "C" the full 231. "S" and "T" take the
    // fixed values that follow.
    int height = kDesignHeight - (k == QLatin1String("C") ? 0 : kDestHeight);
    if (k == QLatin1String("S"))
        height = 192;
    else if (k == QLatin1String("T"))
        height = 231;
    // This exact text stands for a subject the user is not asked about. The height then drops by
    // 122, to 70 for "S" and "E" and 109 for "C". The memo is still filled and read back, though
    // hidden.
    if (subject == QLatin1String("Oggetto Fittizio") &&
        (k == QLatin1String("S") || k == QLatin1String("E") || k == QLatin1String("C"))) {
        dialog.POggetto->hide();
        height -= kSubjectHeight;
    }
    dialog.setFixedHeight(height);

    // Every opening starts from the option; without the option row the orders get no stamp duty
    // rather than whatever the previous generation of the run chose.
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    // "E" asks for its own default, the other kinds for that of "S". Without a data module a null
    // session is passed.
    g_mode = movements::DefaultStampDuty(dm ? dm->Session() : nullptr, k == QLatin1String("E") ? k : QStringLiteral("S"));
    // From here a retranslation shows the loaded mode instead of the design caption.
    dialog.m_modeLoaded = true;
    dialog.refreshModeLabel();
    dialog.EdtOggetto->SetMLText(subject);

    dialog.CfDestinazioni->open();
    const int result = dialog.run();
    second.clear();
    subject = dialog.EdtOggetto->GetMLText().trimmed();
    // Read while the destinations query is still open; the kinds without that row return an empty
    // text.
    destination = k == QLatin1String("C") ? dialog.EdtDest->LookupValue() : QString();
    // Holds the default loaded above unless the "Bollo" link replaced it while the dialog ran.
    stamp = g_mode;
    dialog.CfDestinazioni->close();
    return result;
}

} // namespace corvan::expenditure
