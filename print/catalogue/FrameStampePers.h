#pragma once
// The catalogue panel beside the main window's menu: the reports linked to the current menu node.

#include <QStringList>
#include <QWidget>

class QToolButton;
class QTreeWidget;
class QStatusBar;

namespace corvan {

// The entries of a COLLMENU text, split at ";" and sorted.
QStringList DividiCollMenu(const QString& collMenu);

class TFrameFrasko : public QWidget {
public:
    explicit TFrameFrasko(QWidget* parent = nullptr);

    void Inizializza(QStatusBar* statusBar);
    void MostraPerNodo(qint64 nodeId);
    void Chiudi();
    void BtnExpCollClick();
    // Codes of the reports listed for the current node, in tree order.
    QStringList reportCodes() const;

private:
    void CaricaElencoNodo();

    QToolButton* m_button = nullptr;
    QWidget* m_data = nullptr;
    QTreeWidget* m_tree = nullptr;
    QStatusBar* m_status = nullptr;
    qint64 m_node = 0;
    bool m_usable = false;
    bool m_open = false; // the data panel is unfolded
};

} // namespace corvan
