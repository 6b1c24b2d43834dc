/*
 * Registers the open procedures of the treasury's table forms and holds the helpers they share.
 * RunTableForm is the one place that chooses between the modal loop and the driver held in
 * g_driver. The other helpers work on a form already built: they align its menu with its buttons,
 * redirect the double click, add captioned edits and read the type of the current user.
 */
#include "treasury/TreasuryTableForms.h"

#include "core/controls/Captions.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/FormTable.h"
#include "treasury/FrmContiTesoreria.h"
#include "treasury/FrmDecodificaCodici.h"
#include "treasury/FrmTipiPagOrdinativi.h"
#include "treasury/FrmTipiPagTesoreria.h"
#include "treasury/FrmTipiRiscossione.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace corvan::treasury {

namespace {
// Shared by the whole process; while it is empty, forms run modally.
TableFormDriver g_driver;
}

void RegisterTreasuryTableForms()
{
    auto& d = CommandDispatcher::instance();
    const auto withRights = [&d](const char* name, void (*show)(const QString&, const QString&, const QString&)) {
        d.RegisterShowForm(QString::fromLatin1(name), [show](const ShowFormArgs& a) {
            show(a.caption, a.user, a.rights);
            return QVariant();
        });
    };
    withRights("TFormTipiPagOrdinativi.ShowForm", &TFormTipiPagOrdinativi::ShowForm);
    withRights("TFormTipiPagTesoreria.ShowForm", &TFormTipiPagTesoreria::ShowForm);
    withRights("TFormContiTesoreria.ShowForm", &TFormContiTesoreria::ShowForm);
    withRights("TFormTipiRiscossione.ShowForm", &TFormTipiRiscossione::ShowForm);
    withRights("TFormDecodificaCodici.ShowForm", &TFormDecodificaCodici::ShowForm);
}

// Returning the old driver lets a caller put it back afterwards; an empty one restores the modal
// loop.
TableFormDriver SetTableFormDriver(TableFormDriver driver)
{
    TableFormDriver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

void RunTableForm(table::TFormTable& form)
{
    if (!g_driver) {
        form.exec();
        return;
    }
    form.show();
    g_driver(form);
    // The driver may have closed the form itself, in which case it must not be rejected a second
    // time.
    if (form.isVisible())
        form.reject();
}

// Pairs menu items and buttons by position only: "Gestione" must be the second menu of the bar,
// and its first six actions must follow the order of the array below. A separator or a new item
// among them would shift the pairs. Without a menu bar or a second menu nothing happens.
void SyncGestioneMenu(table::TFormTable& form)
{
    auto* bar = form.findChild<QMenuBar*>();
    const QList<QAction*> menus = bar ? bar->actions() : QList<QAction*>();
    QMenu* gestione = menus.size() > 1 ? menus.at(1)->menu() : nullptr;
    if (!gestione)
        return;
    const QPushButton* buttons[] = {form.BtnLookUp, form.BtnInserimento, form.BtnModifica, form.BtnCancella, form.BtnAnnulla, form.BtnConferma};
    const QList<QAction*> items = gestione->actions();
    for (int i = 0; i < 6 && i < items.size(); ++i)
        items.at(i)->setEnabled(buttons[i]->isEnabled());
}

void DoubleClickAsModifica(table::TFormTable& form)
{
    // Removes every connection from this signal of the grid to the form, whatever its slot, so
    // that a double click does not also run an earlier handler. Connections made to other
    // receivers stay.
    QObject::disconnect(form.DBGrid, &QAbstractItemView::doubleClicked, &form, nullptr);
    QObject::connect(form.DBGrid, &QAbstractItemView::doubleClicked, &form, [&form] {
        if (form.BtnModifica->isEnabled())
            form.Modifica();
    });
}

// The box is taken from the grid, so the layout must already be installed on its widget. The label
// becomes the edit's buddy, which lets a shortcut in the caption move the focus to the edit.
controls::TCVEdit* AddCaptionedEdit(QGridLayout* grid, int row, const char* caption, const char* context, const char* name)
{
    QWidget* box = grid->parentWidget();
    auto* edit = new controls::TCVEdit(box);
    edit->setObjectName(QString::fromLatin1(name));
    auto* label = TrCaptionIn(new QLabel(box), caption, context);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

// Goes from the session code to the session's row and from there to its user. No session, no code,
// no matching row and a null TIPUTENTE all give an empty text, so callers cannot tell these cases
// apart.
QString CurrentUserType(TCVOraSession* session)
{
    if (!session || GetSessionCode().isEmpty())
        return {};
    TCVOraQuery q(session, QStringLiteral("SELECT COALESCE(u.TIPUTENTE, '') AS TIPUTENTE FROM CFSESSIONI s "
                                          "JOIN CFUTENTI u ON u.IDRUTENTE = s.IDRUTENTE WHERE s.CODSESSIONE = :CODSES"));
    q.paramByName(QStringLiteral("CODSES")).setValue(GetSessionCode().toLongLong());
    q.open();
    const QString type = q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("TIPUTENTE"))->asString().trimmed();
    q.close();
    return type;
}

} // namespace corvan::treasury
