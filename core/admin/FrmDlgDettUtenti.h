#pragma once
// "Proprietà" of one user: the validity periods, the password reset and the save.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace corvan {

// The fifteen-text update of a user from its stored row, with another group ("0": out of its group).
bool UpdateUserGroup(qint64 userId, const QString& group);

class TFormDlgDettUtenti : public QDialog {
    Q_OBJECT
public:
    explicit TFormDlgDettUtenti(qint64 userId, QWidget* parent = nullptr);

    void Carica();
    void Aggiorna();
    // Asks, resets and shows the one-time password once; answers it (empty when not reset).
    QString RipristinaPassword();

private:
    void updatePwdExpiry();

    qint64 m_user;
    QLineEdit *m_nome = nullptr, *m_rinnovo = nullptr, *m_scadenza = nullptr;
    QCheckBox *m_scadPwd = nullptr, *m_richiedi = nullptr;
    QComboBox* m_mesi = nullptr;
    bool m_loading = false;
};

} // namespace corvan
