#include "movements/WizardParts.h"

#include "print/PrintClass.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace corvan::movements {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
constexpr const char* kContext = "corvan::movements::WizardButtons";

QPushButton* Button(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(L(name));
    return b;
}

} // namespace

QSize TVerticalLabel::sizeHint() const { return QSize(QLabel::sizeHint().height(), QLabel::sizeHint().width()); }

void TVerticalLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.translate(0, height());
    p.rotate(-90);
    p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text());
}

WizardButtons AddWizardButtons(QWidget* wizard, QBoxLayout* layout)
{
    auto* line = new QFrame(wizard);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    WizardButtons b;
    b.BtnInfo = Button(wizard, "BtnInfo");
    b.BtnAnnulla = Button(wizard, "BtnAnnulla");
    b.BtnPrior = Button(wizard, "BtnPrior");
    b.BtnNext = Button(wizard, "BtnNext");
    b.BtnFine = Button(wizard, "BtnFine");
    auto* row = new QHBoxLayout;
    row->addWidget(b.BtnInfo);
    row->addStretch();
    row->addWidget(b.BtnAnnulla);
    row->addSpacing(12);
    row->addWidget(b.BtnPrior);
    row->addWidget(b.BtnNext);
    row->addSpacing(12);
    row->addWidget(b.BtnFine);
    b.BtnPrior->setEnabled(false);
    b.BtnFine->setEnabled(false);
    b.BtnNext->setDefault(true);
    layout->addLayout(row);
    RetranslateWizardButtons(b);
    return b;
}

void RetranslateWizardButtons(const WizardButtons& b)
{
    const std::pair<QPushButton*, const char*> captions[] = {
        {b.BtnInfo, QT_TRANSLATE_NOOP("corvan::movements::WizardButtons", "I&nformazioni")},
        {b.BtnAnnulla, QT_TRANSLATE_NOOP("corvan::movements::WizardButtons", "Annulla")},
        {b.BtnPrior, QT_TRANSLATE_NOOP("corvan::movements::WizardButtons", "< &Indietro")},
        {b.BtnNext, QT_TRANSLATE_NOOP("corvan::movements::WizardButtons", "&Avanti >")},
        {b.BtnFine, QT_TRANSLATE_NOOP("corvan::movements::WizardButtons", "&Fine")}};
    for (auto [button, text] : captions)
        if (button)
            button->setText(QCoreApplication::translate(kContext, text));
}

QLabel* NewWizardPicture(QWidget* parent, const char* name, int width, int height)
{
    auto* image = new QLabel(parent);
    image->setObjectName(L(name));
    image->setFixedSize(width, height);
    image->setScaledContents(true);
    image->setFrameShape(QFrame::StyledPanel);
    const QString file = print::FindProgramFile(L("Immagini/AutoComposizione.jpg"));
    const QPixmap picture(file);
    if (!file.isEmpty() && !picture.isNull())
        image->setPixmap(picture);
    return image;
}

} // namespace corvan::movements
