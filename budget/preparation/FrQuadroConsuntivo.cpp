/*
 * Shows a small status box with two faces, one for the last final account and one for the budget,
 * each giving the approved year, the generated year and the generation date. The constructor
 * stacks both panels in one grid cell, and the two Mostra methods pick the visible one and fill
 * its values. Those values come from the options held by DMMain, except the generated budget year,
 * which is queried from the database. Each Mostra method refreshes the options once, with its
 * first read, and takes the others from the refreshed set.
 */
#include "budget/preparation/FrQuadroConsuntivo.h"

#include "core/data/CVOraQuery.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QLabel>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The options as they are now: a stored call may have just changed them.
QString FreshOption(const char* name)
{
    if (!DMMain)
        return {};
    // An open option set is reread in place, keeping its current row; a closed one is opened only
    // when there is a connection. With neither, the text is whatever OptionText gives without a
    // reload.
    if (DMMain->CFOpzioni->active())
        table::RefreshKeepingPosition(DMMain->CFOpzioni);
    else if (DMMain->Connection->connected())
        DMMain->CFOpzioni->open();
    return DMMain->OptionText(L(name));
}

// Reads without refreshing, so call it after FreshOption when the value may have changed.
QString Option(const char* name) { return DMMain ? DMMain->OptionText(L(name)) : QString(); }

// The latest year of the generated budget; empty when none is generated.
QString LatestGeneratedYear()
{
    if (!DMMain)
        return {};
    // MAX without GROUP BY returns one row even over an empty table, with a null year, so that
    // case passes the isEmpty test and depends on the field's text for null.
    TCVOraQuery query(DMMain->Connection, L("SELECT MAX(ESER) AS ANNOBILGEN FROM CFBILANCIOPREVISIONE"));
    query.open();
    const QString year = query.isEmpty() ? QString() : query.fieldByName(L("ANNOBILGEN"))->asString();
    query.close();
    return year;
}

QLabel* Text(QWidget* parent, const char* name, bool title = false)
{
    auto* label = new QLabel(L("----"), parent);
    label->setObjectName(L(name));
    if (title) {
        label->setAlignment(Qt::AlignCenter);
        // The label's own style sheet wins over the white-less QLabel rule that Panel sets on the
        // parent.
        label->setStyleSheet(L("color: #ffffff; font-weight: bold;"));
        // With no blur, the shadow is a sharp copy of the letters, 2 pixels left and 2 down. The
        // label takes ownership of the effect.
        auto* outline = new QGraphicsDropShadowEffect(label);
        outline->setColor(QColor(0x00, 0x4f, 0x9d));
        outline->setOffset(-2, 2);
        outline->setBlurRadius(0);
        label->setGraphicsEffect(outline);
    }
    return label;
}

QFrame* Panel(QWidget* parent, const char* name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(L(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    // QLabel derives from QFrame, so the background rule names the panel's object; a plain QFrame
    // selector would also match the labels inside.
    panel->setStyleSheet(L("QFrame#%1 { background-color: #cad2d2; } QLabel { color: #496c7a; font-weight: bold; }").arg(L(name)));
    return panel;
}

// The title across the panel, then a caption and its value on each row (alone across, without one).
void Rows(QFrame* panel, QLabel* title, std::initializer_list<std::pair<QLabel*, QLabel*>> rows)
{
    auto* grid = new QGridLayout(panel);
    grid->addWidget(title, 0, 0, 1, 2);
    int row = 1;
    for (const auto& [caption, value] : rows) {
        // A null value lets the caption span both columns, as the date heading and the date text
        // of the budget panel do.
        grid->addWidget(caption, row, 0, 1, value ? 1 : 2);
        if (value)
            grid->addWidget(value, row, 1);
        ++row;
    }
}

} // namespace

TFrQuadroConsuntivo::TFrQuadroConsuntivo(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(L("FrQuadroConsuntivo"));
    auto* root = new QGridLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    PnlConsuntivo = Panel(this, "PnlConsuntivo");
    LblDes = Text(PnlConsuntivo, "LblDes", true);
    Label7 = Text(PnlConsuntivo, "Label7");
    LblEserApp = Text(PnlConsuntivo, "LblEserApp");
    Label3 = Text(PnlConsuntivo, "Label3");
    LblEserGen = Text(PnlConsuntivo, "LblEserGen");
    Label5 = Text(PnlConsuntivo, "Label5");
    LblDtaGen = Text(PnlConsuntivo, "LblDtaGen");
    Rows(PnlConsuntivo, LblDes, {{Label7, LblEserApp}, {Label3, LblEserGen}, {Label5, LblDtaGen}});

    PnlBilancio = Panel(this, "PnlBilancio");
    fcLabel1 = Text(PnlBilancio, "fcLabel1", true);
    Label8 = Text(PnlBilancio, "Label8");
    LblBilApp = Text(PnlBilancio, "LblBilApp");
    Label1 = Text(PnlBilancio, "Label1");
    LblBilGen = Text(PnlBilancio, "LblBilGen");
    Label2 = Text(PnlBilancio, "Label2");
    LblDate = Text(PnlBilancio, "LblDate");
    LblDate->setWordWrap(true);
    LblDate->setText(L("PREVISIONE --/--/---- PLURIENNALE --/--/----"));
    Rows(PnlBilancio, fcLabel1, {{Label8, LblBilApp}, {Label1, LblBilGen}, {Label2, nullptr}, {LblDate, nullptr}});

    // both faces in the same place; the host shows one
    root->addWidget(PnlConsuntivo, 0, 0);
    root->addWidget(PnlBilancio, 0, 0);
    // Leaves the budget face visible until a Mostra method is called.
    PnlConsuntivo->hide();
    // Must come after all the labels exist, since it writes to captions on both panels and
    // measures the font of LblDate.
    retranslateUi();
}

void TFrQuadroConsuntivo::retranslateUi()
{
    // Only captions and the date's width are set here; the values keep the text last given to
    // them.
    LblDes->setText(tr("ULTIMO CONSUNTIVO"));
    Label7->setText(tr("APPROVATO"));
    Label3->setText(tr("GENERATO"));
    Label5->setText(tr("IN DATA"));
    fcLabel1->setText(tr("BILANCIO"));
    Label8->setText(tr("APPROVATO"));
    Label1->setText(tr("GENERATO"));
    Label2->setText(tr("DATA GENERAZIONE "));
    // narrow enough that the multi-year date of "both" wraps onto its own line
    QFont bold = LblDate->font();
    // Measured in bold because the panel's style sheet draws its labels in bold. The width depends
    // on the translated word, so it is worked out again at each language change.
    bold.setBold(true);
    LblDate->setFixedWidth(QFontMetrics(bold).horizontalAdvance(tr("PLURIENNALE ") + L("00/00/0000")) + 16);
}

void TFrQuadroConsuntivo::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void TFrQuadroConsuntivo::MostraStatoConsuntivo()
{
    // Read first, since this call refreshes the options that the two plain reads below rely on.
    const QString closed = FreshOption("ESERCONSCHIUSO");
    PnlBilancio->hide();
    PnlConsuntivo->show();
    LblEserApp->setText(closed);
    LblEserGen->setText(Option("ESERCONSGEN"));
    // the date of the generation with its time, unlike the budget's
    LblDtaGen->setText(Option("DTAGENPRNCONS"));
}

void TFrQuadroConsuntivo::MostraStatoBilancio(qint16 kind)
{
    // Refreshes the options before the two generation dates are read from them; the generated year
    // comes from its own query.
    const QString approved = FreshOption("ANNOAPPBIL");
    PnlBilancio->show();
    PnlConsuntivo->hide();
    LblBilApp->setText(approved);
    LblBilGen->setText(LatestGeneratedYear());
    // the date part of a stored date and time
    const QString annual = tr("PREVISIONE ") + Option("DTAGENBILPREV").left(10);
    const QString multiYear = tr("PLURIENNALE ") + Option("DTAGENBILPLUR").left(10);
    // 1 shows the annual date and 2 the multi-year date; any other value, 0 included, shows both,
    // separated by a space where the label can wrap.
    if (kind == 1)
        LblDate->setText(annual);
    else if (kind == 2)
        LblDate->setText(multiYear);
    else
        LblDate->setText(annual + L(" ") + multiYear);
}

} // namespace corvan::budget
