#pragma once
// The frame the movement management forms share: the user, rights and caption they were opened with,
// the body's options as they read them, the first show that fills them, the closing question asked
// before any close (the window's button and Escape alike) and the captions set again on a change of
// language.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QDialog>
#include <QHash>
#include <QString>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QToolBox;
class QToolButton;
class QWidget;

namespace corvan::creditors {
class TFramCredDeb;
}

namespace corvan::movements::form {

class TManagementForm : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // The show handler, run once on the first show.
    virtual void FormShow() = 0;
    // The closing question and the releases; false when the form stays open.
    virtual bool FormClose() = 0;

    QString FormRights, FormCaption, FormUser;
    // Position `position` (1-based) of the rights holds "1"; a shorter string does not grant it.
    bool Right(int position) const;

    // The navigation buttons: the list that navigation moves goes to its first, prior, next or last
    // row (an empty one stays), then the form shows where it stands.
    void BtnFirstClick();
    void BtnPriorClick();
    void BtnNextClick();
    void BtnLastClick();

protected:
    virtual void retranslateUi() = 0;
    virtual TDataSet* navigationList() const = 0;
    virtual void afterNavigation() = 0;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    // The session and call object of the general module.
    TCVOraSession* session() const;
    TCVStoredProc* proc() const;
    // The body's options read again, and one of them by name ("" when the body has none).
    void readOptions();
    QString option(const QString& name) const;

    bool m_shown = false;
    // set by FormClose once it lets the form go: the close that follows asks nothing again
    bool m_closing = false;
    QHash<QString, QString> m_options;
};

} // namespace corvan::movements::form
