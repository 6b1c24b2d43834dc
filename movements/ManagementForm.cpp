#include "movements/ManagementForm.h"

#include "movements/MovementFormTools.h"

#include "core/data/DataSet.h"

#include <QCloseEvent>
#include <QEvent>

namespace corvan::movements::form {

bool TManagementForm::Right(int position) const { return RightAt(FormRights, position); }

namespace {

void Move(TDataSet* list, void (TDataSet::*step)())
{
    if (HasRows(list))
        (list->*step)();
}

} // namespace

void TManagementForm::BtnFirstClick()
{
    Move(navigationList(), &TDataSet::first);
    afterNavigation();
}

void TManagementForm::BtnPriorClick()
{
    Move(navigationList(), &TDataSet::prior);
    afterNavigation();
}

void TManagementForm::BtnNextClick()
{
    Move(navigationList(), &TDataSet::next);
    afterNavigation();
}

void TManagementForm::BtnLastClick()
{
    Move(navigationList(), &TDataSet::last);
    afterNavigation();
}

void TManagementForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TManagementForm::closeEvent(QCloseEvent* event)
{
    if (!m_closing && !FormClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TManagementForm::reject()
{
    if (!m_closing && !FormClose())
        return;
    QDialog::reject();
}

void TManagementForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

TCVOraSession* TManagementForm::session() const { return GeneralSession(); }

TCVStoredProc* TManagementForm::proc() const { return GeneralProc(); }

void TManagementForm::readOptions() { m_options = ReadOptions(session()); }

QString TManagementForm::option(const QString& name) const { return m_options.value(name.toUpper()); }

} // namespace corvan::movements::form
