#pragma once
// "Gestione Utenti": the groups and their users as a tree, with the commands on them.

#include "core/admin/AdminSupport.h"
#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;
class QAction;
class QLabel;
class QMenu;

namespace corvan {
namespace forms {
class TError;
}

class TFormUtenti : public QDialog {
    Q_OBJECT
public:
    explicit TFormUtenti(QWidget* parent = nullptr);

    // The open procedure of UTENTI. A plain user (type U) sees its own record alone; without a user of the
    // session nothing opens.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // The text of that refusal.
    static QString RefusedText();
    // The image of a node (UserImageKey / GroupImageKey) is kept under this role.
    static constexpr int UserImageRole = Qt::UserRole + 2;

    void Aggiorna();
    const UsersActions& actions() const { return m_actions; }
    // Selects the node of a group (user < 0) or of a user.
    bool selectNode(qint64 group, qint64 user = -1);

    void Crea();
    void CreaGr();
    void Elimina();
    void Escludi();
    void Abilita();
    void Disabilita();
    void Proprieta();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void recompute();
    bool selectedUser(AdminUser& out, qint64& group) const;
    bool userUpdate(qint64 userId, const QString& newGroup);

    QTreeWidget* m_tree = nullptr;
    void updateStatus();

    QLabel* m_status = nullptr;
    QLabel *m_statusGruppo = nullptr, *m_scadUtente = nullptr, *m_scadPwd = nullptr;
    AdminUser m_logged;
    UsersActions m_actions;
    QAction *m_crea = nullptr, *m_creaGr = nullptr, *m_elimina = nullptr, *m_escludi = nullptr, *m_abilita = nullptr,
            *m_disabilita = nullptr, *m_proprieta = nullptr, *m_popEliminaUtente = nullptr, *m_popCancellaGruppo = nullptr;
    QMenu* m_popup = nullptr;
    forms::TError* m_error = nullptr;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan
