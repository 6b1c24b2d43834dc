/*
 * Builds the frame that print wizards share and leaves page contents and navigation to the derived
 * form. The constructor creates the two filter queries, the derived form makes its pages with the
 * help of buildImage, buildChoice and buildFilters, and buildFrame then stacks them and wires the
 * buttons to the derived handlers. Nothing that reads WizardPages may run before buildFrame, nor
 * Reprint before buildChoice. Showing the dialog leads to FormShow, while lists that fill later
 * queue fitLists, which widens the window.
 */
#include "print/PrintWizard.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "print/FrmStampaTabBase.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace corvan::print {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
}

// The data sources must exist before buildFilters binds the combos to them, so they are made here
// and not with the pages.
TPrintWizard::TPrintWizard(const QString& name, TCVOraSession* session, QWidget* parent) : QDialog(parent)
{
    setObjectName(name);
    // the wizard is left by its own buttons
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const auto query = [&](TCVOraQuery*& q, TDataSource*& source, const char* objectName, const QString& sql) {
        q = new TCVOraQuery(session, sql, this);
        q->setObjectName(QString::fromLatin1(objectName));
        source = new TDataSource(q, this);
    };
    query(CfUtentiPerFiltri, DsUtentiPerFiltri, "CfUtentiPerFiltri", L("SELECT IDRUTENTE, DESUTENTE FROM CFUTENTI ORDER BY DESUTENTE"));
    query(CfGruppiPerFiltri, DsGruppiPerFiltri, "CfGruppiPerFiltri", L("SELECT IDRGRUTENTI, DESGRUTENTI FROM CFGRUTENTI ORDER BY DESGRUTENTI"));
}

QWidget* TPrintWizard::CurrentPage() const { return WizardPages->currentWidget(); }

// Compares with the value buildChoice pairs with the second button: index 0 gives "N" and false,
// index 1 gives "S" and true.
bool TPrintWizard::Reprint() const { return CVRGScelta->GetValue() == QLatin1String("S"); }

// Call it once, with pages that already hold their trees: a tree added to a page afterwards is not
// connected to fitLists.
void TPrintWizard::buildFrame(const QList<QWidget*>& pages, const QString& secondPanel, QWidget* beforeStretch)
{
    auto* root = new QVBoxLayout(this);
    WizardPages = new QStackedWidget(this);
    WizardPages->setObjectName(L("WizardPages"));
    for (QWidget* page : pages)
        WizardPages->addWidget(page);
    // Stretch 1 gives the pages the spare height; the status bar and the buttons keep theirs.
    root->addWidget(WizardPages, 1);

    StatusInfo = new controls::TCVStatusBar(this);
    StatusInfo->setObjectName(L("StatusInfo"));
    StatusInfo->AddPanel(L("Utente"), 250);
    StatusInfo->AddPanel(secondPanel);
    root->addWidget(StatusInfo);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](QPushButton*& b, const char* name, const char* caption) {
        b = TrCaption(new QPushButton(this), caption, tr);
        b->setObjectName(QString::fromLatin1(name));
        // Without this a QPushButton in a dialog is auto-default, and Enter pressed in a field
        // could trigger it.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(BtnInfo, "BtnInfo", QT_TR_NOOP("I&nformazioni"));
    BtnInfo->setEnabled(false); // no help file comes with the program
    if (beforeStretch)
        buttons->addWidget(beforeStretch);
    buttons->addStretch(1);
    button(BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Annulla"));
    button(BtnPrior, "BtnPrior", QT_TR_NOOP("< &Indietro"));
    button(BtnNext, "BtnNext", QT_TR_NOOP("&Avanti >"));
    root->addLayout(buttons);
    // the lists of the pages (the orders of a range) show their rows whole as they fill
    for (QWidget* page : pages)
        for (controls::TCVDBTreeView* tree : page->findChildren<controls::TCVDBTreeView*>()) {
            // Queued, so the measuring waits until control is back in the event loop: a direct
            // call would run in the middle of the fill, on rows that may not have their text yet.
            connect(tree->model(), &QAbstractItemModel::modelReset, this, &TPrintWizard::fitLists,
                Qt::QueuedConnection);
            connect(tree->model(), &QAbstractItemModel::rowsInserted, this, &TPrintWizard::fitLists,
                Qt::QueuedConnection);
        }
    // The handlers are virtual, so each click reaches the derived form's override.
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { BtnAnnullaClick(); });
    connect(BtnPrior, &QPushButton::clicked, this, [this] { BtnPriorClick(); });
    connect(BtnNext, &QPushButton::clicked, this, [this] { BtnNextClick(); });
}

// What the widest of the shown lists lacks to show its rows whole.
int TPrintWizard::listsLack() const
{
    // Starting from 0 keeps the result from going negative: 0 means that every visible list
    // already fits.
    int lack = 0;
    for (controls::TCVDBTreeView* tree : WizardPages->findChildren<controls::TCVDBTreeView*>()) {
        // Trees on the pages not currently shown are invisible and have no say in the width.
        if (!tree->isVisible())
            continue;
        int widest = 0;
        // The iterator also visits children of collapsed nodes, so opening a node later needs no
        // new fit.
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            int depth = 0;
            for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
                ++depth;
            const QFontMetrics metrics(tree->NodeFont(*it, false));
            widest = qMax(widest, metrics.horizontalAdvance((*it)->text(0)) + depth * tree->indentation());
        }
        // One more indentation covers the root level and 4 pixels are spare. A text of 300 at
        // depth 1 with indentation 20 needs 320 + 20 + 4 = 344; in a viewport of 250 the lack is
        // 94.
        lack = qMax(lack, widest + tree->indentation() + 4 - tree->viewport()->width());
    }
    return lack;
}

void TPrintWizard::fitLists()
{
    // A queued call can arrive while the form is hidden, when sizes mean nothing yet.
    if (!WizardPages || !isVisible() || !layout())
        return;
    // the window grows by what its lists lack, as far as the screen has room; the rest of the page
    // may take its share first
    const int room
        = screen() ? screen()->availableGeometry().width() - (frameGeometry().width() - width()) : width();
    // One resize may not do, as the list gets only part of the added width. If it gets half, a
    // lack of 100 falls to 50, 25, 12 and about 6 in four rounds; the limit also ends the loop
    // when a list doesn't grow at all.
    for (int round = 0; round < 4; ++round) {
        const int lack = listsLack();
        if (lack <= 0 || width() >= room)
            break;
        resize(qMin(width() + lack, room), height());
        // Layouts normally settle later, through events. Activating them now, the window's first
        // and then those inside the page, lets the next listsLack read the new viewport widths.
        layout()->activate();
        for (QWidget* w : WizardPages->currentWidget()->findChildren<QWidget*>())
            if (w->layout())
                w->layout()->activate();
    }
}

// When the file isn't found the label is still made and returned, just without a picture, so the
// page layout can rely on it.
QLabel* TPrintWizard::buildImage(QWidget* page, const QString& file)
{
    Image = new QLabel(page);
    Image->setObjectName(L("Image"));
    const QString picture = FindProgramFile(file);
    if (!picture.isEmpty())
        Image->setPixmap(QPixmap(picture));
    return Image;
}

controls::TCVRadioGroup* TPrintWizard::buildChoice(QWidget* page)
{
    CVRGScelta = new controls::TCVRadioGroup(page);
    CVRGScelta->setObjectName(L("CVRGScelta"));
    TrCaption(CVRGScelta, QT_TR_NOOP(" Scelta "), tr);
    // Two empty items create the buttons first; their captions are then set one by one through
    // TrCaption.
    CVRGScelta->SetItems({QString(), QString()});
    TrCaption(CVRGScelta->ItemButton(0), QT_TR_NOOP("Stampa"), tr);
    TrCaption(CVRGScelta->ItemButton(1), QT_TR_NOOP("Ristampa"), tr);
    // Parallel to the items: the order must follow the buttons, because Reprint looks at the value
    // and not at the index.
    CVRGScelta->Values = {L("N"), L("S")};
    CVRGScelta->SetItemIndex(0);
    return CVRGScelta;
}

// The combos are only bound here; openFilters has to be called for their queries to be opened.
QGridLayout* TPrintWizard::buildFilters(QWidget* page)
{
    auto* filters = new QGridLayout;
    const auto combo = [&](controls::TCVDBLookupCombo*& c, const char* name, const char* caption, TDataSource* source,
                           const char* key, const char* shown, int row) {
        filters->addWidget(TrCaption(new QLabel(page), caption, tr), row, 0);
        c = new controls::TCVDBLookupCombo(page);
        c->setObjectName(QString::fromLatin1(name));
        c->SetLookupTable(source);
        c->SetLookupField(QString::fromLatin1(key));
        c->SetSelected({QString::fromLatin1(shown)});
        filters->addWidget(c, row, 1);
        // the filter is optional: a button empties it
        auto* clear = TrCaption(new QPushButton(page), QT_TR_NOOP("Nessun filtro"), tr);
        // The name derives from the combo's, for example "CBUtenteVuoto" beside "CBUtente".
        clear->setObjectName(c->objectName() + L("Vuoto"));
        clear->setAutoDefault(false);
        // `c` is a reference to the member; the lambda keeps a copy of the pointer, since it
        // outlives this call. The combo is also the connection's context, so the connection ends
        // with it.
        controls::TCVDBLookupCombo* target = c;
        connect(clear, &QPushButton::clicked, target, [target] { target->SetLookupValue(QString()); });
        filters->addWidget(clear, row, 2);
    };
    combo(CBUtente, "CBUtente", QT_TR_NOOP("Utente"), DsUtentiPerFiltri, "IDRUTENTE", "DESUTENTE\t35\tUtente", 0);
    combo(CbGruppo, "CbGruppo", QT_TR_NOOP("Gruppi"), DsGruppiPerFiltri, "IDRGRUTENTI", "DESGRUTENTI\t35\tGruppo", 1);
    return filters;
}

// The base class never calls this itself: the derived form decides when the names are read.
void TPrintWizard::openFilters()
{
    CfUtentiPerFiltri->open();
    CfGruppiPerFiltri->open();
}

void TPrintWizard::closeFilters()
{
    CfUtentiPerFiltri->close();
    CfGruppiPerFiltri->close();
}

// With a driver the dialog is never shown here, so FormShow is called by hand before the driver
// runs. The closing done() leaves the result at Rejected, whatever the driver did.
void TPrintWizard::runModal(const std::function<void()>& driver)
{
    if (driver) {
        FormShow();
        driver();
        done(QDialog::Rejected);
    } else {
        exec();
    }
}

void TPrintWizard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can receive several show events. This class only reads m_shown; the derived form
    // has to set it, or FormShow would run again at the next one.
    if (!m_shown)
        FormShow();
}

void TPrintWizard::changeEvent(QEvent* event)
{
    // retranslateUi renews the derived form's texts; the event still goes on to QDialog.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Keys are compared as trimmed text: " 12 " and "12" count once, "012" and "12" are two. A row
// without the field gives an empty text, which is not a number and is left out.
QStringList SelectedKeys(const controls::TCVDBTreeView* tree, const QString& key)
{
    QStringList ids;
    for (QTreeWidgetItem* item : tree->selectedItems()) {
        const QString id = tree->NodeOf(item).values.value(key).toString().trimmed();
        bool number = false;
        id.toLongLong(&number);
        if (number && !ids.contains(id))
            ids << id;
    }
    return ids;
}

// The old selection is dropped first, so an empty `keys` leaves nothing selected. Keys with no row
// left in the tree are passed over, and the same trimming as in SelectedKeys makes its result fit
// here.
void SelectKeys(controls::TCVDBTreeView* tree, const QString& key, const QStringList& keys)
{
    tree->clearSelection();
    for (int i = 0; i < tree->NodeCount(); ++i)
        if (keys.contains(tree->NodeOf(tree->NodeAt(i)).values.value(key).toString().trimmed()))
            tree->NodeAt(i)->setSelected(true);
}

} // namespace corvan::print
