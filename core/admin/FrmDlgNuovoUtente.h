#pragma once
// The four-page wizard that creates a user, and the dialog that creates or edits a group.

#include <QDialog>

class QLineEdit;
class QComboBox;
class QCheckBox;
class QPushButton;
class QStackedWidget;
class QLabel;
class QTreeWidget;

namespace corvan {
namespace controls {
class TCVEdit;
}

class TFormDlgNuovoUtente : public QDialog {
    Q_OBJECT
public:
    explicit TFormDlgNuovoUtente(QWidget* parent = nullptr);

    int step() const { return m_step; }
    qint64 groupId() const { return m_group; }
    // Chooses the group (what "&Seleziona" does once a group is picked).
    void selectGroup(qint64 group);
    void Avanti();
    void Indietro();
    // "&Seleziona": the group picker; on OK the chosen group.
    void Seleziona();
    // The new user's id after a successful insert.
    QString newUserId() const { return m_newId; }

private:
    void fillTypes();
    void updatePwdExpiry();
    void updateUserExpiry();

    int m_step = 0;
    qint64 m_group = 0;
    int m_typeStart = 3;
    QString m_newId;
    QStackedWidget* m_pages = nullptr;
    QLineEdit *m_nome = nullptr, *m_email = nullptr, *m_pwd = nullptr, *m_conf = nullptr;
    controls::TCVEdit* m_descr = nullptr;
    QComboBox *m_gruppo = nullptr, *m_tipo = nullptr, *m_mesi = nullptr;
    QCheckBox *m_scadUtente = nullptr, *m_scadPwd = nullptr, *m_richiedi = nullptr;
    QLineEdit *m_utCreaz = nullptr, *m_utScad = nullptr, *m_pwdCreaz = nullptr, *m_pwdScad = nullptr;
    QLabel* m_riepilogo = nullptr;
    QPushButton *m_avanti = nullptr, *m_indietro = nullptr, *m_annulla = nullptr, *m_seleziona = nullptr;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

class TFormNuovoGruppo : public QDialog {
    Q_OBJECT
public:
    explicit TFormNuovoGruppo(QWidget* parent = nullptr);
    void Nuovo();
    void Proprieta(qint64 group);
    void Aggiorna();
    bool isNew() const { return m_group < 0; }
    qint64 groupId() const { return m_group; }

    // "A&ggiungi": the picker of the users of no group; "Nessun Utente disponibile!" when there are none.
    void Aggiungi();
    // What the picker's OK does: the user joins the group, keeping its type.
    bool AggiungiMembro(qint64 userId);
    // "&Rimuovi": the selected member goes back to group 0, without asking.
    bool Rimuovi();
    void Profili();
    QStringList Membri() const;
    bool selectMembro(const QString& name);

private:
    void loadMembers();

    qint64 m_group = -1;
    QLineEdit* m_nome = nullptr;
    controls::TCVEdit* m_descr = nullptr;
    QString m_storedDescr; // every language of the stored description
    QTreeWidget* m_membri = nullptr;
    QPushButton *m_aggiungi = nullptr, *m_rimuovi = nullptr, *m_profili = nullptr;
};

} // namespace corvan
