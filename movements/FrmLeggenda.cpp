/*
 * Builds a small fixed-size dialog from one constant table: each entry becomes a grid row with a
 * sample text in the entry's colour, a title and an explanation. The constructor creates the
 * labels without text, and retranslateUi fills them by index from the same table, both at
 * construction and on a language change. ShowForm runs the dialog modally, unless a driver has
 * been set, which then gets the dialog instead.
 */
#include "movements/FrmLeggenda.h"

#include "core/forms/FrameGestAttesa.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace corvan::movements {

namespace {
TFormLeggenda::Driver g_driver;

// title and explanation keep the untranslated source text, so that tr can look them up again after
// a language change.
struct Row {
    QColor color;
    bool struck;
    const char* title;
    const char* explanation;
};

// The order here is the order of the grid rows and the index into Samples, Titles and
// Explanations. The macro only marks a text for translation; its context must stay the class name,
// because tr of the class searches there.
const Row kRows[] = {
    {TFormLeggenda::ColorToPost(), false, QT_TRANSLATE_NOOP("corvan::movements::TFormLeggenda", "MOVIMENTI DA CONTABILIZZARE"),
     QT_TRANSLATE_NOOP("corvan::movements::TFormLeggenda", "Movimenti per quali si possono\ngenerare dei mandati o reversali.")},
    {TFormLeggenda::ColorPosted(), true, QT_TRANSLATE_NOOP("corvan::movements::TFormLeggenda", "MOVIMENTI CONTABILIZZATI"),
     QT_TRANSLATE_NOOP("corvan::movements::TFormLeggenda", "Movimenti per quali sono già\nstati generati dei mandati o\nreversali.")},
    {TFormLeggenda::ColorIncongruous(), false, QT_TRANSLATE_NOOP("corvan::movements::TFormLeggenda", "MOVIMENTI INCONGRUI"),
     QT_TRANSLATE_NOOP("corvan::movements::TFormLeggenda", "Movimenti con informazioni\nincongrue.")},
    {TFormLeggenda::ColorNegative(), false, QT_TRANSLATE_NOOP("corvan::movements::TFormLeggenda", "MOVIMENTI NEGATIVI"),
     QT_TRANSLATE_NOOP("corvan::movements::TFormLeggenda", "Movimenti con importi negativi.")},
    {TFormLeggenda::ColorNotLinked(), false, QT_TRANSLATE_NOOP("corvan::movements::TFormLeggenda", "MOVIMENTI NON COLLEGATI"),
     QT_TRANSLATE_NOOP("corvan::movements::TFormLeggenda", "Movimenti che non sono stati\nassociati al capitolo scelto.")},
};
} // namespace

// An empty driver brings the modal loop back, and the returned one lets the caller restore what
// was set before.
TFormLeggenda::Driver TFormLeggenda::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

TFormLeggenda::TFormLeggenda(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormLeggenda"));
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    int r = 0;
    for (const Row& row : kRows) {
        auto* sample = new QLabel(this);
        QFont font = sample->font();
        font.setBold(true);
        font.setStrikeOut(row.struck);
        sample->setFont(font);
        // A QLabel draws its text with the WindowText role, so changing that role colours the
        // sample alone.
        QPalette palette = sample->palette();
        palette.setColor(QPalette::WindowText, row.color);
        sample->setPalette(palette);
        auto* title = new QLabel(this);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        auto* explanation = new QLabel(this);
        grid->addWidget(sample, r, 0, Qt::AlignTop);
        grid->addWidget(title, r, 1, Qt::AlignTop);
        grid->addWidget(explanation, r, 2, Qt::AlignTop);
        Samples << sample;
        Titles << title;
        Explanations << explanation;
        ++r;
    }
    root->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnChiudi = new QPushButton(this);
    BtnChiudi->setObjectName(QStringLiteral("BtnChiudi"));
    connect(BtnChiudi, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(BtnChiudi);
    root->addLayout(buttons);
    // The language comes before the texts and the texts before the size: sizeHint measures the
    // labels as they are filled at that moment.
    forms::ApplySessionLanguage(this);
    retranslateUi();
    // a fixed size, centred on the desktop
    adjustSize();
    setFixedSize(sizeHint());
    // The top left corner is the screen's centre less half the dialog: with 1920x1040 available
    // from 0,0 and a 400x300 dialog, (959,519) - (199,149) gives (760,370).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFormLeggenda::ShowForm(QWidget* parent)
{
    TFormLeggenda dialog(parent);
    if (g_driver) {
        g_driver(dialog);
        return;
    }
    dialog.exec();
}

void TFormLeggenda::retranslateUi()
{
    setWindowTitle(tr("Leggenda"));
    for (int i = 0; i < Titles.size(); ++i) {
        Samples[i]->setText(tr("ABC..."));
        Titles[i]->setText(tr(kRows[i].title));
        Explanations[i]->setText(tr(kRows[i].explanation));
    }
    BtnChiudi->setText(tr("Chiudi"));
}

void TFormLeggenda::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::movements
