#pragma once
// The body's options (CFOPZIONI): hidden ones ("0") only for type M, those of code "3" changed only by type M.

#include <QDialog>

class QTableWidget;
class QLineEdit;
class QPushButton;

namespace corvan {

class TFormPersonalizzazioni : public QDialog {
    Q_OBJECT
public:
    TFormPersonalizzazioni(const QString& rights, QWidget* parent = nullptr);
    // True when an option was written.
    static bool ShowForm(const QString& caption, const QString& user, const QString& rights);

    QString mode() const { return m_mode; }
    bool SetMode(const QString& mode); // false when the rights do not allow it
    int rowCount() const;
    bool selectOption(const QString& name);
    bool canModify() const; // "Modifica" enabled
    bool Conferma();
    bool written() const { return m_written; }

private:
    void reload();
    void showCurrent();
    void updateControls();

    QString m_rights; // positions 2..20 of the menu rights: read, insert, modify, delete, print ...
    QString m_mode = QStringLiteral("RICERCA");
    bool m_superUser = false;
    bool m_written = false;
    QTableWidget* m_grid = nullptr;
    QLineEdit *m_label = nullptr, *m_value = nullptr, *m_descr = nullptr;
    QPushButton *m_ins = nullptr, *m_mod = nullptr, *m_ok = nullptr;
};

} // namespace corvan
