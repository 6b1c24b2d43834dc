#pragma once
// TFrmMain: the main window. The menu tree of the user, the commands of the chosen node, the to-do
// list, the working date, the user's status and the language frame; choosing a command runs the
// command dispatcher. Closing it logs the session out.

#include "core/menu/DBMenu.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QStatusBar;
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

// The report-catalogue panel beside the command list. It lives in the print framework, which the core
// does not link: the program installs a factory, and without one the window has no panel.
class TCatalogueFrame {
public:
    virtual ~TCatalogueFrame() = default;
    // The panel's widget, owned by the parent given to the factory.
    virtual QWidget* Widget() = 0;
    virtual void Inizializza(QStatusBar* statusBar) = 0;
    virtual void MostraPerNodo(qint64 nodeId) = 0;
    virtual void Chiudi() = 0;
};
using CatalogueFrameFactory = std::function<std::unique_ptr<TCatalogueFrame>(QWidget* parent)>;
void SetCatalogueFrameFactory(CatalogueFrameFactory factory);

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
    // A node was collapsed: the list shows its commands, the caption and panel the selected node.
    void TreeViewCollapsed(QTreeWidgetItem* node);
    // The help file of the Aiuto button; a missing one is reported.
    static QString HelpFile();
    void Aiuto();
    // The Situazione Finanziaria button and menu item.
    void SituazioneFinanziaria();
    // A title of the to-do list was clicked: the rows sort by that column (again: the other way).
    void SortToDo(int column);
    void ListViewClick();
    void RunSelectedCommand();
    void DtaLavoroExit();
    void LanguageChanged(QChar digit);
    // An item of the to-do list's menu: "Eseguito", "Da Fare", "Aggiungi", "Modifica", "Cancella".
    void ToDoMenu(const QString& which);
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
    // The report catalogue of the chosen node (none when the program installed no factory).
    std::unique_ptr<TCatalogueFrame> FrameFrasko;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildUi();
    void retranslateUi();
    void refreshToDo();
    void showUserPanels(bool colours);
    void showYearPanel();
    void refillPanels();
    void setNodePicture(QTreeWidgetItem* node, int picture);
    // The list shows the commands of the node, its first column widened to the longest caption.
    void listCommands(QTreeWidgetItem* node);
    void switchToDoColumns();
    // The digit whose to-do texts are shown: the checked language of the frame, "0" when none.
    QChar toDoLanguage() const;
    bool bilingual() const;

    bool m_shown = false;
    bool m_closing = false;
    DataSetModel* m_toDoModel = nullptr;
    QLabel* m_dateLabel = nullptr;
    QLabel* m_footer = nullptr;
    QTreeWidgetItem* m_pegWeb = nullptr;
    QTreeWidgetItem* m_remoteAssistance = nullptr;
    QList<QAction*> m_actions;
    QAction* m_menuEsci = nullptr;
};

} // namespace corvan
