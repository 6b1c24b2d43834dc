#pragma once
// TFrmMain: the main window. The menu tree of the user, the commands of the chosen node, the to-do
// list, the working date, the user's status and the language frame; choosing a command runs the
// command dispatcher. Closing it logs the session out.

#include "core/menu/DBMenu.h"

#include <QMainWindow>
#include <memory>

class QAction;
class QLabel;
class QTableView;
class QToolBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvan {
class DataSetModel;
namespace controls {
class TCVDBDateTime;
class TCVLabel;
class TCVStatusBar;
}
namespace forms {
class TFrmFramLang;
}

class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmMain(QWidget* parent = nullptr);
    ~TFrmMain() override;

    TDBMenu* MenuModel = nullptr;
    QString CurrentUserName;

    void FormShow();
    void ShowSessionInfo();
    void TreeViewChange(QTreeWidgetItem* node);
    void ListViewClick();
    void RunSelectedCommand();
    void DtaLavoroExit();
    void LanguageChanged(QChar digit);
    // Asks, logs out and closes the data sets; false when the user cancelled.
    bool FormClose();

    QTreeWidget* TreeView = nullptr;
    QTreeWidget* ListView = nullptr;
    QTreeWidget* WebLinks = nullptr;
    QToolBox* OutlookBar = nullptr;
    QTableView* DBTodoList = nullptr;
    controls::TCVDBDateTime* DtaLavoro = nullptr;
    controls::TCVStatusBar* StatusUtente = nullptr;
    controls::TCVStatusBar* StatusBarScadenze = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;
    controls::TCVStatusBar* fcStatusBar1 = nullptr;
    controls::TCVLabel* LComune = nullptr;
    controls::TCVLabel* LComuneCitta = nullptr;
    QLabel* Stemma = nullptr;
    QLabel* ImgFlt = nullptr;
    forms::TFrmFramLang* FrameLang = nullptr;
    QAction* ActCambioPassword = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildUi();
    void retranslateUi();
    void refreshToDo();
    void switchToDoColumns();
    void toDoAction(const QString& which);

    bool m_shown = false;
    bool m_closing = false;
    DataSetModel* m_toDoModel = nullptr;
    QLabel* m_dateLabel = nullptr;
    QLabel* m_footer = nullptr;
    QList<QAction*> m_actions;
};

} // namespace corvan
