#pragma once
// The catalogue panel beside the main window's menu: the reports linked to the current menu node,
// with the runner's parameter entry, preview, print, cover page, export and save.
//
// The main window embeds it without including this header: the app hands it CreateCatalogueFrame as
// a factory, and the window calls the invokable operations by name:
//     QWidget* frame = factory(parent);
//     QMetaObject::invokeMethod(frame, "Inizializza", Q_ARG(QStatusBar*, statusBar));
//     QMetaObject::invokeMethod(frame, "MostraPerNodo", Q_ARG(qint64, idMenu));
//     QMetaObject::invokeMethod(frame, "Chiudi");

#include "print/catalogue/CatalogueEngine.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace corvan {

// The entries of a COLLMENU text, split at ";" and sorted.
QStringList DividiCollMenu(const QString& collMenu);

class TFrameFrasko : public QWidget {
    Q_OBJECT
public:
    explicit TFrameFrasko(QWidget* parent = nullptr);

    // When the main window shows: its status bar (for the wait frame); opens the catalogue.
    Q_INVOKABLE void Inizializza(QStatusBar* statusBar);
    // On every change of the main menu tree, with the IDMENU of the node chosen.
    Q_INVOKABLE void MostraPerNodo(qint64 nodeId);
    // When the main window closes.
    Q_INVOKABLE void Chiudi();

    void BtnExpCollClick();
    void CaricaElencoNodo();
    // Codes of the reports listed for the current node, in tree order.
    QStringList reportCodes() const;
    qint64 CurrentNode() const { return m_node; }
    bool DataPanelOpen() const { return m_open; }
    catalogue::TCatalogueEngine* Engine() const { return m_engine; }

    QToolButton* BtnExpColl = nullptr;
    QWidget* PnlDati = nullptr;
    QWidget* PnlDettagli = nullptr;
    QPushButton* BtnAnteprima = nullptr;
    QPushButton* BtnStampa = nullptr;
    QPushButton* BtnEsporta = nullptr;

private:
    catalogue::TCatalogueEngine* m_engine = nullptr;
    qint64 m_node = 0;
    bool m_usable = true;
    bool m_open = false; // the data panel is unfolded
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

// The factory the app gives the main window.
QWidget* CreateCatalogueFrame(QWidget* parent);

} // namespace corvan
